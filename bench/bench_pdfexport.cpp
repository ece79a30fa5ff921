// The plain PDF export of a handout of 10, 50 and 100 pages, 40 strokes on
// every page, beside the raster floor measured in the same run: poppler
// drawing the same pages at the export's 300 dpi into JPEG files
// ("pdftoppm -r 300 -jpeg"), which is what the export must do at least. The
// goal is at most 1.3 times the floor ("x_floor"), at every size.

#include "OvBenchPdf.h"
#include "OvBenchPeer.h"
#include "importexport/OvExportPDF.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMap>
#include <QStandardPaths>

#include <benchmark/benchmark.h>

using namespace OvBenchPeer;

namespace {

QTemporaryDir *work = nullptr;

struct Handout
{
    OvDocumentProxy *document = nullptr;
    QString pdf;
    double floor = 0;
};

double pdftoppmSeconds(const Handout &handout)
{
    QTemporaryDir pages(work->filePath("pages-XXXXXX"));
    return programSeconds("pdftoppm", {"-r", "300", "-jpeg", handout.pdf, pages.filePath("page")});
}

const Handout &handout(int pages)
{
    static QMap<int, Handout> made;
    if (made.contains(pages))
        return made[pages];
    Handout &h = made[pages];
    h.pdf = work->filePath(QStringLiteral("handout-%1.pdf").arg(pages));
    if (!OvBenchPdf::writeBase(h.pdf, pages))
        return h;
    h.document = OvBenchPdf::inkedDocument(QStringLiteral("handout %1").arg(pages), h.pdf);
    if (!QStandardPaths::findExecutable("pdftoppm").isEmpty())
        h.floor = best([&] { return pdftoppmSeconds(h); });
    return h;
}

void rasterFloor(benchmark::State &state)
{
    const Handout &h = handout(int(state.range(0)));
    timePeer(state, [&] { return pdftoppmSeconds(h); }, "pdftoppm (Debian package poppler-utils) did not run");
}

void plainExport(benchmark::State &state)
{
    const Handout &h = handout(int(state.range(0)));
    if (!h.document) {
        state.SkipWithError("the handout could not be made");
        return;
    }
    double total = 0;
    qint64 peak = 0;
    int count = 0;
    for (auto _ : state) {
        const QString target = work->filePath(QStringLiteral("plain-%1.pdf").arg(++count));
        QElapsedTimer timer;
        bool ok = false;
        peak = qMax(peak, OvBenchPdf::peakGrowth([&] {
            timer.start();
            ok = OvExportPDF::persistsDocument(h.document, target);
        }));
        const double seconds = timer.nsecsElapsed() / 1e9;
        QFile::remove(target);
        if (!ok) {
            state.SkipWithError("the document did not export");
            return;
        }
        total += seconds;
        state.SetIterationTime(seconds);
    }
    state.counters["peak_MiB"] = double(peak) / (1 << 20);
    if (h.floor == 0)
        state.counters["pdftoppm_missing"] = 1;
    reportPeer(state, total, h.floor, "floor_ms", "x_floor");
}

} // namespace

BENCHMARK(rasterFloor)->Arg(10)->Arg(50)->Arg(100)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(plainExport)->Arg(10)->Arg(50)->Arg(100)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);

int main(int argc, char **argv)
{
    return OvBenchPdf::runBenchmarks(argc, argv, work);
}
