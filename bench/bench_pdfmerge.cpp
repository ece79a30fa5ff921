// The annotated PDF export of a 50-page document over a 50-page base PDF,
// strokes on every page, beside qpdf laying the same overlay over the same
// base ("qpdf base.pdf --overlay overlay.pdf -- out.pdf") in the same run.
//
// mergeStep is the merge library's part: loading the printed overlay and
// the base, merging the pages and saving the file ("x_qpdf" is its time
// over qpdf's; the goal is at most 1.5). wholeExport adds the printing of
// the overlay, as the user's export does.

#include "OvBenchPeer.h"
#include "OvTestEnvironment.h"
#include "app/OvSetting.h"
#include "app/OvSettings.h"
#include "documents/OvDocumentProxy.h"
#include "importexport/OvDocumentManager.h"
#include "importexport/OvExportFullPDF.h"
#include "pdf/merge_lib/PdfMerger.h"
#include "scene/OvGraphicsPDFItem.h"
#include "scene/OvGraphicsPolygonItem.h"
#include "scene/OvGraphicsScene.h"
#include "storage/OvPersistenceManager.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QtMath>

#include <benchmark/benchmark.h>

#include <vector>

using namespace OvBenchPeer;

namespace {

constexpr int pageCount = 50;
constexpr int strokesPerPage = 40;

QTemporaryDir *work = nullptr;
OvDocumentProxy *document = nullptr;
QString basePath;
QString overlayPath;

// Text and vector drawing on every page, as a lesson's handout has.
bool writeBase(const QString &path)
{
    QPdfWriter writer(path);
    writer.setPdfVersion(QPagedPaintDevice::PdfVersion_1_4);
    writer.setResolution(72);
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    writer.setPageSize(QPageSize(QPageSize::A4));
    QPainter painter(&writer);
    painter.setFont(QFont("DejaVu Sans", 11));
    for (int page = 0; page < pageCount; ++page) {
        if (page > 0)
            writer.newPage();
        for (int line = 0; line < 40; ++line)
            painter.drawText(QPointF(50, 60 + 18 * line),
                             QString("Page %1, line %2: the quick brown fox jumps over the lazy dog")
                                 .arg(page + 1)
                                 .arg(line + 1));
        for (int shape = 0; shape < 30; ++shape)
            painter.drawEllipse(QRectF(40 + 15 * shape, 700 + (shape % 5) * 10, 30, 20));
    }
    return painter.end();
}

void drawStrokes(OvGraphicsScene *scene, int page)
{
    for (int s = 0; s < strokesPerPage; ++s) {
        QPolygonF points;
        for (int p = 0; p < 40; ++p)
            points << QPointF((s * 13 + page) % 600 - 300 + 25 * qCos(p * 0.2), (s * 17) % 800 - 400 + p * 2.5);
        auto *stroke = new OvGraphicsPolygonItem(points);
        stroke->setColor(QColor::fromHsv((s * 29) % 360, 220, 200));
        stroke->setColorOnLightBackground(stroke->brush().color());
        scene->addItem(stroke, true);
    }
}

bool makeDocument()
{
    const QString pdf = work->filePath("handout.pdf");
    if (!writeBase(pdf))
        return false;
    OvPersistenceManager *persistence = OvPersistenceManager::instance();
    document = persistence->createDocument("Bench", "handout", false, QString(), 0, false);
    if (!document || OvDocumentManager::instance()->addFilesToDocument(document, {pdf}) != 1)
        return false;
    for (int index = 0; index < document->pageCount(); ++index) {
        OvGraphicsScene *scene = persistence->loadDocumentScene(document, index);
        drawStrokes(scene, index);
        persistence->persistDocumentScene(document, scene, index);
    }
    const auto *item = qgraphicsitem_cast<OvGraphicsPDFItem *>(persistence->loadDocumentScene(document, 0)->backgroundObject());
    if (!item)
        return false;
    basePath = OvExportFullPDF::basePdfPath(document->persistencePath(), item->fileUuid());
    overlayPath = work->filePath("overlay.pdf");
    OvExportFullPDF exporter;
    return exporter.saveOverlayPdf(document, overlayPath);
}

QString freshPath()
{
    static int count = 0;
    return work->filePath(QStringLiteral("merged-%1.pdf").arg(++count));
}

double qpdfSeconds()
{
    const QString target = freshPath();
    const double seconds = programSeconds("qpdf", {basePath, "--overlay", overlayPath, "--", target});
    QFile::remove(target);
    return seconds;
}

double qpdfFloor()
{
    static const double seconds = best(qpdfSeconds);
    return seconds;
}

void qpdfOverlay(benchmark::State &state)
{
    timePeer(state, qpdfSeconds, "qpdf (Debian package qpdf) did not run");
}

void mergeStep(benchmark::State &state)
{
    const std::string overlay = QFile::encodeName(overlayPath).toStdString();
    const std::string base = QFile::encodeName(basePath).toStdString();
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
            for (int page = 1; page <= pageCount; ++page)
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
    reportPeer(state, total, qpdfFloor(), "qpdf_ms", "x_qpdf");
}

void wholeExport(benchmark::State &state)
{
    OvExportFullPDF exporter;
    exporter.setShowStatusMessages(false);
    double total = 0;
    for (auto _ : state) {
        const QString target = freshPath();
        QElapsedTimer timer;
        timer.start();
        const bool ok = exporter.exportDocumentToFile(document, target);
        const double seconds = timer.nsecsElapsed() / 1e9;
        QFile::remove(target);
        if (!ok) {
            state.SkipWithError("the document did not export");
            return;
        }
        total += seconds;
        state.SetIterationTime(seconds);
    }
    reportPeer(state, total, qpdfFloor(), "qpdf_ms", "x_qpdf");
}

} // namespace

BENCHMARK(qpdfOverlay)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(mergeStep)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(wholeExport)->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The repository and settings of the tests, never the user's.
    OvTestEnvironment environment;
    OvSettings::settings()->dockPaletteTeacherGuideActivatePageZero->set(false);
    QTemporaryDir dir;
    work = &dir;
    if (!makeDocument()) {
        qCritical("the benchmark's document could not be made");
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    OvPersistenceManager::instance()->deleteDocument(document);
    return 0;
}
