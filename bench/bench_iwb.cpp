// Exporting a document of drawn ink as an IWB package, 10 and 100 pages of
// a PDF handout with 40 strokes drawn with the pen on each (each a strokes
// group of its segment polygons, as the teacher leaves them), beside the
// "zip" program packing the same document folder in the same run ("x_zip"
// is the export's time over zip's); importing that package back as a
// document beside the "unzip" program unpacking it ("x_unzip": the best of
// three imports over the best of five unzip runs).
//
// The export reads every page file, writes the package's content file and
// zips it with the media; zip only packs the folder as it is. The import
// unpacks the package, builds every page and stores it with its thumbnail.
// How the ratios grow from 10 to 100 pages shows whether both stay linear.
// "peak_MB" is the most the export held resident above what the process
// held before it: flat from 10 to 100 pages when it works page by page.

#include "OvBenchMemory.h"
#include "OvBenchPdf.h"
#include "OvBenchPeer.h"
#include "OvTestEnvironment.h"
#include "app/OvSetting.h"
#include "app/OvSettings.h"
#include "documents/OvDocumentProxy.h"
#include "importexport/OvImportCFF.h"
#include "iwb/OvCFFAdaptor.h"
#include "scene/OvGraphicsScene.h"
#include "storage/OvPersistenceManager.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLoggingCategory>
#include <QMap>
#include <QTemporaryDir>

#include <algorithm>

#include <benchmark/benchmark.h>

using namespace OvBenchPeer;

namespace {

QTemporaryDir *work = nullptr;
QMap<int, OvDocumentProxy *> documents;

QString freshPath(const QString &kind)
{
    static int count = 0;
    return work->filePath(QStringLiteral("%1-%2").arg(kind).arg(++count));
}

const char *const documentFailed = "the inked handout could not be made";

// The inked handout of that many pages, made once per run; null where it
// could not be made.
OvDocumentProxy *document(int pageCount)
{
    if (OvDocumentProxy *made = documents.value(pageCount))
        return made;
    const QString pdf = freshPath(QStringLiteral("handout")) + QStringLiteral(".pdf");
    if (!OvBenchPdf::writeBase(pdf, pageCount))
        return nullptr;
    OvDocumentProxy *made = OvBenchPdf::inkedDocument(QStringLiteral("%1 pages").arg(pageCount), pdf);
    if (made)
        documents.insert(pageCount, made);
    return made;
}

double zipSeconds(const OvDocumentProxy *of)
{
    const QString target = freshPath(QStringLiteral("zipped")) + QStringLiteral(".zip");
    const double seconds = programSeconds(QStringLiteral("zip"), {QStringLiteral("-r"), QStringLiteral("-q"), target,
                                                                   QStringLiteral(".")},
                                          of->persistencePath());
    QFile::remove(target);
    return seconds;
}

void zipProgram(benchmark::State &state)
{
    const OvDocumentProxy *of = document(int(state.range(0)));
    if (!of) {
        state.SkipWithError(documentFailed);
        return;
    }
    timePeer(state, [&] { return zipSeconds(of); }, "zip (Debian package zip) did not run");
}

void exportIwb(benchmark::State &state)
{
    const OvDocumentProxy *of = document(int(state.range(0)));
    if (!of) {
        state.SkipWithError(documentFailed);
        return;
    }
    const double peer = best([&] { return zipSeconds(of); });
    double total = 0;
    qint64 peak = 0;
    for (auto _ : state) {
        const QString target = freshPath(QStringLiteral("exported")) + QStringLiteral(".iwb");
        const qint64 floor = OvBenchMemory::statusKilobytes("VmRSS:");
        OvBenchMemory::resetPeak();
        QElapsedTimer timer;
        timer.start();
        OvCFFAdaptor adaptor;
        const bool ok = adaptor.convertOVZToIWB(of->persistencePath(), target);
        const double seconds = timer.nsecsElapsed() / 1e9;
        peak = qMax(peak, OvBenchMemory::statusKilobytes("VmHWM:") - floor);
        QFile::remove(target);
        if (!ok) {
            state.SkipWithError("the document did not convert");
            return;
        }
        total += seconds;
        state.SetIterationTime(seconds);
    }
    reportPeer(state, total, peer, "zip_ms", "x_zip");
    state.counters["peak_MB"] = peak / 1024.0;
}

// The package of the document of that many pages, exported once per run.
QMap<int, QString> packages;

QString package(int pageCount)
{
    if (packages.contains(pageCount))
        return packages.value(pageCount);
    const QString target = freshPath(QStringLiteral("package")) + QStringLiteral(".iwb");
    OvCFFAdaptor adaptor;
    const OvDocumentProxy *of = document(pageCount);
    if (!of || !adaptor.convertOVZToIWB(of->persistencePath(), target))
        return QString();
    packages.insert(pageCount, target);
    return target;
}

double unzipSeconds(const QString &of)
{
    const QString target = freshPath(QStringLiteral("unzipped"));
    const double seconds =
        programSeconds(QStringLiteral("unzip"), {QStringLiteral("-q"), of, QStringLiteral("-d"), target});
    QDir(target).removeRecursively();
    return seconds;
}

void unzipProgram(benchmark::State &state)
{
    const QString of = package(int(state.range(0)));
    timePeer(state, [&] { return unzipSeconds(of); }, "unzip (Debian package unzip) did not run");
}

void importIwb(benchmark::State &state)
{
    const QString of = package(int(state.range(0)));
    if (of.isEmpty()) {
        state.SkipWithError("the document did not convert");
        return;
    }
    const double peer = best([&] { return unzipSeconds(of); });
    double total = 0;
    double fastest = 0;
    double first = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        OvImportCFF importer;
        OvDocumentProxy *imported = importer.importAsDocument(QFile(of), QString());
        const double seconds = timer.nsecsElapsed() / 1e9;
        if (!imported) {
            state.SkipWithError("the package did not import");
            return;
        }
        OvPersistenceManager::instance()->deleteDocument(imported);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        total += seconds;
        if (first == 0)
            first = seconds;
        fastest = fastest == 0 ? seconds : std::min(fastest, seconds);
        state.SetIterationTime(seconds);
    }
    // unzip's figure is the best of its runs, so the import's beside it is
    // the best of its own; the mean stays printed as "x_unzip_of_mean", and
    // the first import of the process, which meets its caches cold, as
    // "x_unzip_first".
    reportPeer(state, total, peer, "unzip_ms", "x_unzip_of_mean");
    if (peer > 0) {
        state.counters["x_unzip"] = fastest / peer;
        state.counters["x_unzip_first"] = first / peer;
    }
}

} // namespace

BENCHMARK(zipProgram)->Arg(10)->Arg(100)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(exportIwb)->Arg(10)->Arg(100)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(unzipProgram)->Arg(10)->Arg(100)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(importIwb)->Arg(10)->Arg(100)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The converter's line per element would drown the figures.
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false"));
    // The repository and settings of the tests, never the user's.
    OvTestEnvironment environment;
    OvSettings::settings()->dockPaletteTeacherGuideActivatePageZero->set(false);
    QTemporaryDir dir;
    work = &dir;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    for (OvDocumentProxy *made : qAsConst(documents))
        OvPersistenceManager::instance()->deleteDocument(made);
    return 0;
}
