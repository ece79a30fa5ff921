// Exporting and importing a zipped document of 100 pages of pen strokes, with
// their thumbnails and 20 pictures of 1 MB, beside the "zip" and "unzip"
// programs packing the document folder and unpacking the same archive in the
// same run ("x_zip" and "x_unzip" are the times over the program's).
//
// The export is what writing the ".ovz" costs (the archive written aside and
// renamed into place); the unpacking is what an import spends on the archive;
// the whole import also makes a document of the folder (new page identities,
// its metadata, its place in the documents tree).

#include "OvBenchInk.h"
#include "OvBenchPeer.h"
#include "OvTestEnvironment.h"
#include "app/OvSetting.h"
#include "app/OvSettings.h"
#include "documents/OvDocumentProxy.h"
#include "importexport/OvExportDocument.h"
#include "importexport/OvImportDocument.h"
#include "scene/OvGraphicsScene.h"
#include "storage/OvPersistenceManager.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QUuid>

#include <benchmark/benchmark.h>

#include <random>

using namespace OvBenchPeer;

namespace {

QTemporaryDir *work = nullptr;
OvDocumentProxy *document = nullptr;

constexpr int pageCount = 100;
constexpr int strokesPerPage = 60;
constexpr int pictureCount = 20;
constexpr int pictureBytes = 1024 * 1024;

// The document, written once per run through the page writer; the import
// benchmark, the last, removes it.
void makeDocument()
{
    OvPersistenceManager *persistence = OvPersistenceManager::instance();
    document = persistence->createDocument(QStringLiteral("Bench"), QStringLiteral("hundred pages"), false,
                                           QString(), 0, false);
    for (int index = 0; index < pageCount; ++index) {
        OvGraphicsScene *scene = persistence->createDocumentSceneAt(document, index, false);
        OvBenchInk::addStrokes(scene, strokesPerPage, index);
        scene->setModified(true);
        persistence->persistDocumentScene(document, scene, index);
        persistence->sceneCache().removeScene(document, index);
    }
    // Photographs do not compress.
    std::mt19937 random(42);
    const QString images = document->persistencePath() + QStringLiteral("/images");
    QDir().mkpath(images);
    for (int picture = 0; picture < pictureCount; ++picture) {
        QByteArray bytes(pictureBytes, Qt::Uninitialized);
        for (char &byte : bytes)
            byte = char(random());
        QFile file(images + QLatin1Char('/') + QUuid::createUuid().toString() + QStringLiteral(".png"));
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
    }
}

QString archive()
{
    static QString path;
    if (path.isEmpty()) {
        path = work->filePath(QStringLiteral("document.ovz"));
        OvExportDocument exporter;
        exporter.setShowStatusMessages(false);
        exporter.exportDocumentToFile(document, path);
    }
    return path;
}

QString freshPath(const QString &kind)
{
    static int count = 0;
    return work->filePath(QStringLiteral("%1-%2").arg(kind).arg(++count));
}

double zipSeconds()
{
    const QString target = freshPath(QStringLiteral("zipped")) + QStringLiteral(".zip");
    const double seconds = programSeconds(QStringLiteral("zip"), {QStringLiteral("-r"), QStringLiteral("-q"), target,
                                                                   QStringLiteral(".")},
                                          document->persistencePath());
    QFile::remove(target);
    return seconds;
}

double unzipSeconds()
{
    const QString target = freshPath(QStringLiteral("unzipped"));
    const double seconds = programSeconds(
        QStringLiteral("unzip"), {QStringLiteral("-q"), archive(), QStringLiteral("-d"), target}, work->path());
    QDir(target).removeRecursively();
    return seconds;
}

double zipFloor()
{
    static const double seconds = best(zipSeconds);
    return seconds;
}

double unzipFloor()
{
    static const double seconds = best(unzipSeconds);
    return seconds;
}

void zipProgram(benchmark::State &state)
{
    timePeer(state, zipSeconds, "zip (Debian package zip) did not run");
}

void unzipProgram(benchmark::State &state)
{
    archive();
    timePeer(state, unzipSeconds, "unzip (Debian package unzip) did not run");
}

void exportDocument(benchmark::State &state)
{
    const double peer = zipFloor();
    OvExportDocument exporter;
    exporter.setShowStatusMessages(false);
    double total = 0;
    for (auto _ : state) {
        const QString target = freshPath(QStringLiteral("exported")) + QStringLiteral(".ovz");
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
    reportPeer(state, total, peer, "zip_ms", "x_zip");
}

void unpackArchive(benchmark::State &state)
{
    const QString path = archive();
    const double peer = unzipFloor();
    OvImportDocument importer;
    double total = 0;
    for (auto _ : state) {
        const QString base = freshPath(QStringLiteral("unpacked"));
        QString folder;
        QElapsedTimer timer;
        timer.start();
        const bool ok = importer.extractFileToDir(QFile(path), base, folder);
        const double seconds = timer.nsecsElapsed() / 1e9;
        QDir(base).removeRecursively();
        if (!ok) {
            state.SkipWithError("the archive did not unpack");
            return;
        }
        total += seconds;
        state.SetIterationTime(seconds);
    }
    reportPeer(state, total, peer, "unzip_ms", "x_unzip");
}

void importDocument(benchmark::State &state)
{
    const QString path = archive();
    const double peer = unzipFloor();
    OvImportDocument importer;
    OvPersistenceManager *persistence = OvPersistenceManager::instance();
    // The document would take the imported one's name in its folder.
    if (document) {
        persistence->deleteDocument(document);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        document = nullptr;
    }
    double total = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        OvDocumentProxy *imported = importer.importAsDocument(QFile(path), QString());
        const double seconds = timer.nsecsElapsed() / 1e9;
        if (!imported) {
            state.SkipWithError("the archive did not import");
            return;
        }
        // Out of the way of the next import's name.
        persistence->deleteDocument(imported);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        total += seconds;
        state.SetIterationTime(seconds);
    }
    reportPeer(state, total, peer, "unzip_ms", "x_unzip");
}

} // namespace

BENCHMARK(zipProgram)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(exportDocument)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(unzipProgram)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(unpackArchive)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(importDocument)->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The repository and settings of the tests, never the user's.
    OvTestEnvironment environment;
    OvSettings::settings()->dockPaletteTeacherGuideActivatePageZero->set(false);
    QTemporaryDir dir;
    work = &dir;
    makeDocument();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    if (document)
        OvPersistenceManager::instance()->deleteDocument(document);
    return 0;
}
