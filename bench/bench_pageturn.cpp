// Turning the pages of a document of 50 and of 200 pages of 1,000 pen
// strokes each on the board, and of 20 pages of 1,000 strokes drawn through
// the board's pen input (ink as the pen leaves it, a strokes group of 49
// segment polygons each), forward to the end and back again, each turn
// paired with reading one such page file alone right after it: the figure
// is the turn over the read ("x_load"). A turn lasts from the button to the
// end of the board's first paint of the page turned to. What the program
// does after that, until it waits for input again, is the pause between two
// turns: it is timed too, and the turn and its pause together over the read
// are "x_load_with_pause". The resident memory is reported after every 200
// turns: the scene cache (App/PageCacheSize) keeps it flat.

#include "OvBenchInk.h"

#include "app/OvApplication.h"
#include "app/OvApplicationBoardServices.h"
#include "app/OvSettings.h"
#include "board/OvBoardController.h"
#include "board/OvBoardView.h"
#include "board/OvDrawingController.h"
#include "board/OvStylusTool.h"
#include "documents/OvDocumentContainer.h"
#include "documents/OvDocumentFolderNames.h"
#include "documents/OvDocumentProxy.h"
#include "mainwindow/OvMainWindow.h"
#include "scene/OvGraphicsPolygonItem.h"
#include "scene/OvGraphicsScene.h"
#include "scene/OvGraphicsStroke.h"
#include "scene/OvGraphicsStrokesGroup.h"
#include "storage/OvPersistenceManager.h"
#include "storage/OvSvgSubsetAdaptor.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUndoStack>
#include <QtMath>

#include <benchmark/benchmark.h>

#include <random>

#include <unistd.h>

namespace {

constexpr int strokesPerPage = 1000;

// Notes when the board's viewport has finished a paint.
class BenchApplication : public QApplication
{
public:
    using QApplication::QApplication;

    bool notify(QObject *receiver, QEvent *event) override
    {
        const bool paint = event->type() == QEvent::Paint && receiver == boardViewport;
        const bool handled = QApplication::notify(receiver, event);
        if (paint) {
            ++boardPaints;
            lastBoardPaintEnd = clock.nsecsElapsed();
        }
        return handled;
    }

    static QElapsedTimer clock;
    static QObject *boardViewport;
    static int boardPaints;
    static qint64 lastBoardPaintEnd;
};

QElapsedTimer BenchApplication::clock;
QObject *BenchApplication::boardViewport = nullptr;
int BenchApplication::boardPaints = 0;
qint64 BenchApplication::lastBoardPaintEnd = 0;

OvBoardController *board = nullptr;
OvDocumentProxy *document = nullptr;

// A pen stroke of 20 points: one strokes group holding one polygon.
void addStrokes(OvGraphicsScene *scene, int count)
{
    for (int s = 0; s < count; ++s) {
        QPolygonF points;
        for (int p = 0; p < 20; ++p)
            points.append(QPointF((s * 7) % 800 - 400 + 30 * qCos(p * 0.3), (s * 11) % 600 - 300 + p * 2.5));
        auto *group = new OvGraphicsStrokesGroup();
        auto *polygon = new OvGraphicsPolygonItem(points);
        polygon->setColor(Qt::black);
        polygon->setColorOnDarkBackground(Qt::white);
        polygon->setColorOnLightBackground(Qt::black);
        group->addToGroup(polygon);
        polygon->setStrokesGroup(group);
        polygon->setStroke(new OvGraphicsStroke());
        scene->addItem(group, true);
    }
}

// 1,000 strokes of 50 points drawn with the pen through the page's input,
// as a hand draws them.
void drawStrokes(OvGraphicsScene *scene)
{
    OvDrawingController::drawingController(0)->setStylusTool(OvStylusTool::Pen);
    const QSize nominal = scene->nominalSize();
    const QRectF pageRect(-nominal.width() / 2.0, -nominal.height() / 2.0, nominal.width(), nominal.height());
    std::mt19937 random(57);
    for (int s = 0; s < strokesPerPage; ++s) {
        const QVector<QPointF> points = OvBenchInk::randomWalk(random, pageRect, 50);
        scene->inputDevicePress(points.first(), true, 0, 1.0);
        for (int i = 1; i < points.size(); ++i)
            scene->inputDeviceMove(points.at(i), 1.0, 0, 0);
        scene->inputDeviceRelease(0, 0);
    }
    OvApplication::undoStack->clear();
}

void idle();

QString pagePath(const QString &name, int index)
{
    return OvDocumentContainer::pageFilePath(document->persistencePath(), name, index);
}

// The document: its first page drawn and written, the others copies of it.
void makeDocument(int pageCount, bool drawn)
{
    OvPersistenceManager *persistence = OvPersistenceManager::instance();
    OvDocumentProxy *first = persistence->createNewDocument(QString(), QString(), true, QString(), 0, false);
    OvGraphicsScene *scene = persistence->loadDocumentScene(first, 0);
    if (drawn)
        drawStrokes(scene);
    else
        addStrokes(scene, strokesPerPage);
    persistence->persistDocumentScene(first, scene, 0);
    document = first;
    for (int i = 1; i < pageCount; ++i) {
        QFile::copy(pagePath(OvDocumentFolderNames::pageFile, 0), pagePath(OvDocumentFolderNames::pageFile, i));
        QFile::copy(pagePath(OvDocumentFolderNames::thumbnailFile, 0),
                    pagePath(OvDocumentFolderNames::thumbnailFile, i));
    }
    persistence->sceneCache().removeAllScenes(first);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    first->setPageCount(persistence->sceneCount(first));
}

// The board on a document of that many pages, made once per size and kind.
void showDocumentOf(int pageCount, bool drawn)
{
    static int madeWith = 0;
    static bool madeDrawn = false;
    if (madeWith == pageCount && madeDrawn == drawn)
        return;
    makeDocument(pageCount, drawn);
    madeWith = pageCount;
    madeDrawn = drawn;
}

double secondsToLoadAPage()
{
    QElapsedTimer timer;
    timer.start();
    std::unique_ptr<OvGraphicsScene> scene(OvSvgSubsetAdaptor::loadScene(document, 7));
    benchmark::DoNotOptimize(scene.get());
    const double seconds = timer.nsecsElapsed() / 1e9;
    scene.reset();
    idle();
    return seconds;
}

double residentMegabytes()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.value(1).toDouble() * sysconf(_SC_PAGESIZE) / (1024.0 * 1024.0);
}

// The event loop's turn between two user actions: scenes the cache let go
// are deleted then.
void idle()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

// Until the program waits for input again; the scenes let go meanwhile are
// deleted as the event loop deletes them.
void pause()
{
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5000);
    idle();
}

void turnPages(benchmark::State &state, bool drawn)
{
    const int pageCount = int(state.range(0));
    showDocumentOf(pageCount, drawn);
    board->activateDocumentScene(document, 0, false, false);
    idle();
    pause();
    int direction = 1;
    int turns = 0;
    double turning = 0;
    double pausing = 0;
    double loading = 0;
    int foundCached = 0;
    for (auto _ : state) {
        const int target = board->activeSceneIndex() + direction;
        if (OvPersistenceManager::instance()->isSceneCached(document, target))
            ++foundCached;
        const qint64 start = BenchApplication::clock.nsecsElapsed();
        const int paintsBefore = BenchApplication::boardPaints;
        if (direction > 0)
            board->nextScene();
        else
            board->previousScene();
        // The event loop deletes the scenes let go by the turn before it
        // paints.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        while (BenchApplication::boardPaints == paintsBefore
               && BenchApplication::clock.nsecsElapsed() - start < 5000000000LL)
            QCoreApplication::processEvents();
        if (BenchApplication::boardPaints == paintsBefore)
            qFatal("The board did not paint the page turned to");
        const double seconds = (BenchApplication::lastBoardPaintEnd - start) / 1e9;
        turning += seconds;
        state.SetIterationTime(seconds);
        QElapsedTimer pauseTimer;
        pauseTimer.start();
        pause();
        pausing += pauseTimer.nsecsElapsed() / 1e9;
        loading += secondsToLoadAPage();
        ++turns;
        const int index = board->activeSceneIndex();
        if (index == pageCount - 1)
            direction = -1;
        else if (index == 0)
            direction = 1;
        if (turns % 200 == 0)
            state.counters["MB after " + std::to_string(turns) + " turns"] = residentMegabytes();
    }
    state.counters["cached pages"] = OvPersistenceManager::instance()->sceneCache().size();
    state.counters["load_ms"] = loading / turns * 1e3;
    state.counters["pause_ms"] = pausing / turns * 1e3;
    // The share of turns to a page that was in the scene cache already.
    state.counters["found_cached"] = double(foundCached) / turns;
    state.counters["x_load"] = turning / loading;
    state.counters["x_load_with_pause"] = (turning + pausing) / loading;
}

} // namespace

// 400 turns: through the small document four times, through the large one
// to its end and back.
BENCHMARK_CAPTURE(turnPages, placed, false)
    ->Arg(50)
    ->Arg(200)
    ->Iterations(400)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
// 38 turns: through the drawn document to its end and back.
BENCHMARK_CAPTURE(turnPages, drawn, true)->Arg(20)->Iterations(38)->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    // A home of its own: the document repository lives below it.
    QTemporaryDir home;
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_DATA_HOME", (home.path() + "/.local/share").toUtf8());
    qputenv("XDG_CONFIG_HOME", (home.path() + "/.config").toUtf8());
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QStandardPaths::setTestModeEnabled(true);
    BenchApplication app(argc, argv);
    BenchApplication::clock.start();
    OvSettings::settings()->init();

    QUndoStack stack;
    OvApplication::undoStack = &stack;
    auto *window = new OvMainWindow;
    OvApplication::mainWindow = window;
    board = new OvBoardController(window);
    OvApplicationBoardServices services(board);
    OvBoardServices::install(&services);
    OvApplication::boardController = board;
    window->resize(1280, 960);
    board->init();
    // Shown, so that each turn paints the page as the board does.
    window->show();
    BenchApplication::boardViewport = board->controlView()->viewport();
    OvDrawingController::drawingController(0)->setStylusTool(0);

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();

    OvBoardServices::install(nullptr);
    OvApplication::boardController = nullptr;
    delete board;
    OvApplication::mainWindow = nullptr;
    delete window;
    OvApplication::undoStack = nullptr;
    return 0;
}
