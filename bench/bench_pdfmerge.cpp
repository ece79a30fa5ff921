// The annotated PDF export of a handout of 10, 50 and 100 pages, 40 strokes
// drawn with the pen on every page (each a strokes group of its 49 segment
// polygons, as the user leaves them), beside Xournal++ exporting the same
// ink over the same PDF
// ("xournalpp --create-pdf") and qpdf laying the printed overlay over the
// base ("qpdf base.pdf --overlay overlay.pdf -- out.pdf"), in the same run.
//
// wholeExport is the user's export: "x_xournalpp" is its time over
// Xournal++'s (the goal is at most 3, and the same from 10 to 100 pages),
// "peak_MiB" the memory it takes on top of the document (the goal: flat in
// the page count). mergeStep is the merge library's part alone: loading the
// printed overlay and the base, merging and saving, beside qpdf.

#include "OvBenchPdf.h"
#include "OvBenchPeer.h"
#include "app/OvPlatformUtils.h"
#include "importexport/OvExportFullPDF.h"
#include "pdf/merge_lib/PdfMerger.h"
#include "scene/OvGraphicsPDFItem.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QStandardPaths>

#include <benchmark/benchmark.h>

#include <vector>

using namespace OvBenchPeer;

namespace {

QTemporaryDir *work = nullptr;

struct Handout
{
    OvDocumentProxy *document = nullptr;
    QString basePath;
    QString overlayPath;
    QString xoppPath;
    double xournalpp = 0;
    double qpdf = 0;
    // The sizes of the printed overlay and of Xournal++'s file.
    qint64 overlayBytes = 0;
    qint64 xournalppBytes = 0;
};

QString freshPath()
{
    static int count = 0;
    return work->filePath(QStringLiteral("merged-%1.pdf").arg(++count));
}

double xournalppSeconds(const Handout &handout, qint64 *bytes = nullptr)
{
    const QString target = freshPath();
    const double seconds = programSeconds("xournalpp", {"--create-pdf=" + target, handout.xoppPath});
    if (bytes)
        *bytes = QFileInfo(target).size();
    QFile::remove(target);
    return seconds;
}

double qpdfSeconds(const Handout &handout)
{
    const QString target = freshPath();
    const double seconds = programSeconds("qpdf", {handout.basePath, "--overlay", handout.overlayPath, "--", target});
    QFile::remove(target);
    return seconds;
}

// The handout of that many pages, made once, with its peers' times.
const Handout &handout(int pages)
{
    static QMap<int, Handout> made;
    if (made.contains(pages))
        return made[pages];
    Handout &h = made[pages];
    const QString pdf = work->filePath(QStringLiteral("handout-%1.pdf").arg(pages));
    if (!OvBenchPdf::writeBase(pdf, pages))
        return h;
    OvBenchPdf::Ink ink;
    h.document = OvBenchPdf::inkedDocument(QStringLiteral("handout %1").arg(pages), pdf, &ink);
    if (!h.document)
        return h;
    const auto *item = qgraphicsitem_cast<OvGraphicsPDFItem *>(
        OvPersistenceManager::instance()->loadDocumentScene(h.document, 0)->backgroundObject());
    if (!item)
        return h;
    h.basePath = OvExportFullPDF::basePdfPath(h.document->persistencePath(), item->fileUuid());
    h.overlayPath = work->filePath(QStringLiteral("overlay-%1.pdf").arg(pages));
    OvExportFullPDF exporter;
    if (!exporter.saveOverlayPdf(h.document, h.overlayPath))
        h.overlayPath.clear();
    h.xoppPath = work->filePath(QStringLiteral("handout-%1.xopp").arg(pages));
    if (!OvBenchPdf::writeXopp(h.xoppPath, pdf, pages, 72.0 / OvPlatformUtils::meanPhysicalDpi(), &ink))
        h.xoppPath.clear();
    if (!QStandardPaths::findExecutable("xournalpp").isEmpty() && !h.xoppPath.isEmpty())
        h.xournalpp = best([&] { return xournalppSeconds(h, &h.xournalppBytes); });
    h.overlayBytes = QFileInfo(h.overlayPath).size();
    if (!h.overlayPath.isEmpty())
        h.qpdf = best([&] { return qpdfSeconds(h); });
    return h;
}

void xournalppExport(benchmark::State &state)
{
    const Handout &h = handout(int(state.range(0)));
    timePeer(state, [&] { return xournalppSeconds(h); }, "xournalpp (Debian package xournalpp) did not run");
}

void qpdfOverlay(benchmark::State &state)
{
    const Handout &h = handout(int(state.range(0)));
    timePeer(state, [&] { return qpdfSeconds(h); }, "qpdf (Debian package qpdf) did not run");
}

void mergeStep(benchmark::State &state)
{
    const int pages = int(state.range(0));
    const Handout &h = handout(pages);
    const std::string overlay = QFile::encodeName(h.overlayPath).toStdString();
    const std::string base = QFile::encodeName(h.basePath).toStdString();
    const QSizeF a4 = QPageSize(QPageSize::A4).size(QPageSize::Point);
    double total = 0;
    for (auto _ : state) {
        const QString target = freshPath();
        QElapsedTimer timer;
        timer.start();
        try {
            PdfMerger merger;
            merger.loadOverlayDocument(overlay.c_str());
            merger.loadBaseDocument(base.c_str());
            std::vector<PageMergeDescription> descriptions;
            for (int page = 1; page <= pages; ++page)
                descriptions.emplace_back(a4.width(), a4.height(), page, base, merge_lib::TransformationDescription(),
                                          page, merge_lib::TransformationDescription(), false, false);
            merger.mergePages(overlay.c_str(), descriptions);
            merger.saveMerged(QFile::encodeName(target).constData());
        } catch (const std::exception &e) {
            state.SkipWithError(e.what());
            return;
        }
        const double seconds = timer.nsecsElapsed() / 1e9;
        QFile::remove(target);
        total += seconds;
        state.SetIterationTime(seconds);
    }
    reportPeer(state, total, h.qpdf, "qpdf_ms", "x_qpdf");
}

void wholeExport(benchmark::State &state)
{
    const Handout &h = handout(int(state.range(0)));
    if (!h.document) {
        state.SkipWithError("the handout could not be made");
        return;
    }
    OvExportFullPDF exporter;
    exporter.setShowStatusMessages(false);
    double total = 0;
    qint64 peak = 0;
    for (auto _ : state) {
        const QString target = freshPath();
        QElapsedTimer timer;
        bool ok = false;
        const qint64 grown = OvBenchPdf::peakGrowth([&] {
            timer.start();
            ok = exporter.exportDocumentToFile(h.document, target);
        });
        const double seconds = timer.nsecsElapsed() / 1e9;
        QFile::remove(target);
        if (!ok) {
            state.SkipWithError("the document did not export");
            return;
        }
        peak = qMax(peak, grown);
        total += seconds;
        state.SetIterationTime(seconds);
    }
    state.counters["peak_MiB"] = double(peak) / (1 << 20);
    state.counters["overlay_KB"] = h.overlayBytes / 1024.0;
    state.counters["xournalpp_file_KB"] = h.xournalppBytes / 1024.0;
    if (h.xournalpp == 0)
        state.counters["xournalpp_missing"] = 1;
    reportPeer(state, total, h.xournalpp, "xournalpp_ms", "x_xournalpp");
    reportPeer(state, total, h.qpdf, "qpdf_ms", "x_qpdf");
}

} // namespace

BENCHMARK(xournalppExport)->Arg(10)->Arg(50)->Arg(100)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(qpdfOverlay)->Arg(10)->Arg(50)->Arg(100)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(mergeStep)->Arg(10)->Arg(50)->Arg(100)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(wholeExport)->Arg(10)->Arg(50)->Arg(100)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char **argv)
{
    return OvBenchPdf::runBenchmarks(argc, argv, work);
}
