// The board redrawing a busy page: 250 and 1,000 strokes drawn with the pen
// (a strokes group of 49 polygons each), shown at zoom 1 in the main window
// with the page strip beside it, on one screen. Per frame: a scroll of the hand tool, a
// zoom step (in and out again in turn), and a repaint of the whole board.
// The first frame of each gesture is reported apart. Beside them, the floor
// measured in the same run: the same polygons
// painted by a bare painter into a picture of the board's size. The strip's
// counter says how often its live view of the page repainted per frame.

#include "../tests/board/BoardFixture.h"
#include "OvBenchInk.h"

#include "app/OvSettings.h"
#include "board/OvScrollFrame.h"
#include "documents/OvDocumentNavigator.h"
#include "scene/OvGraphicsPolygonItem.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QGraphicsProxyWidget>
#include <QLoggingCategory>
#include <QPainter>
#include <QStandardPaths>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>

namespace {

constexpr int pointsPerStroke = 50;

std::unique_ptr<BoardFixture> board;
int strokesDrawn = 0;

// Paints what is pending, as the event loop does between two moves of the hand.
void settle()
{
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

OvGraphicsScene *page() { return board->board.activeScene(); }
OvBoardView *boardView() { return board->board.controlView(); }

// The board with a page of that many strokes, drawn once per size.
void drawPage(int strokes)
{
    if (strokesDrawn == strokes)
        return;
    board->showNewDocument(1);
    OvGraphicsScene *scene = page();
    const QSize nominal = scene->nominalSize();
    const QRectF pageRect(-nominal.width() / 2.0, -nominal.height() / 2.0, nominal.width(), nominal.height());
    std::mt19937 random(57);
    OvBenchInk::drawWithPen(scene, random, pageRect, strokes, pointsPerStroke);
    board->stack.clear();
    board->board.zoomRestore();
    settle();
    strokesDrawn = strokes;
}

// Counts the paints of the strip's live view of the page.
class PaintCounter : public QObject
{
public:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return QObject::eventFilter(watched, event);
    }
    int paints = 0;
};

QWidget *liveViewport()
{
    OvDocumentNavigator *strip = board->board.navigator();
    if (!strip)
        return nullptr;
    for (const OvThumbnailEntry &entry : strip->entries()) {
        if (auto *proxy = dynamic_cast<QGraphicsProxyWidget *>(entry.thumbnail())) {
            if (auto *view = qobject_cast<QGraphicsView *>(proxy->widget()))
                return view->viewport();
        }
    }
    return nullptr;
}

// The board at rest, as between two gestures: a scroll's kept picture is let go.
void rest()
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < OvScrollFrame::settleMilliseconds + 100)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

// Runs frame once per iteration, timing it with the paint it causes. The
// first frame of the gesture is timed apart ("first_frame_ms"): a scroll
// draws the whole board once at its start.
template <typename Frame>
void timeFrames(benchmark::State &state, Frame frame)
{
    drawPage(int(state.range(0)));
    rest();
    QElapsedTimer first;
    first.start();
    frame(0);
    settle();
    state.counters["first_frame_ms"] = first.nsecsElapsed() / 1e6;
    PaintCounter counter;
    QWidget *live = liveViewport();
    if (live)
        live->installEventFilter(&counter);
    qint64 frames = 1;
    for (auto _ : state) {
        frame(frames++);
        settle();
    }
    if (live)
        live->removeEventFilter(&counter);
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["strip_paints_per_frame"] = double(counter.paints) / std::max<qint64>(1, state.iterations());
    state.counters["strokes"] = double(state.range(0));
}

void scrollFrame(benchmark::State &state)
{
    // Back and forth, 8 pixels a frame, as a hand moving steadily.
    timeFrames(state, [](qint64 frame) { board->board.handScroll((frame / 20) % 2 ? -8 : 8, 0); });
    board->board.zoomRestore();
}

void zoomStep(benchmark::State &state)
{
    timeFrames(state, [](qint64 frame) {
        if (frame % 2)
            board->board.zoomOut(QPointF(0, 0));
        else
            board->board.zoomIn(QPointF(0, 0));
    });
    board->board.zoomRestore();
}

void fullRepaint(benchmark::State &state)
{
    timeFrames(state, [](qint64) { boardView()->viewport()->update(); });
}

// The same polygons by a bare painter, antialiased, at the board's size and zoom.
void floorBarePaint(benchmark::State &state)
{
    drawPage(int(state.range(0)));
    QVector<QPair<QPolygonF, QColor>> polygons;
    for (QGraphicsItem *item : page()->items()) {
        if (auto *polygon = dynamic_cast<OvGraphicsPolygonItem *>(item))
            polygons.append({polygon->mapToScene(polygon->polygon()), polygon->brush().color()});
    }
    QWidget *viewport = boardView()->viewport();
    QImage image(viewport->size(), QImage::Format_ARGB32_Premultiplied);
    const QTransform toView = boardView()->viewportTransform();
    for (auto _ : state) {
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setTransform(toView);
        painter.setPen(Qt::NoPen);
        for (const auto &polygon : qAsConst(polygons)) {
            painter.setBrush(polygon.second);
            painter.drawPolygon(polygon.first);
        }
    }
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["polygons"] = double(polygons.size());
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The board's documents go to a repository of their own.
    QStandardPaths::setTestModeEnabled(true);
    QApplication app(argc, argv);
    OvSettings::settings()->init();
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false"));
    board = std::make_unique<BoardFixture>();
    // The page strip is part of what the board repaints.
    board->board.paletteManager()->leftPalette()->show();
    board->window.resize(1280, 960);
    board->window.show();
    // One screen: the program shows no view for a second one.
    board->board.displayView()->hide();

    benchmark::Initialize(&argc, argv);
    for (const int strokes : {250, 1000}) {
        benchmark::RegisterBenchmark("floorBarePaint", floorBarePaint)->Arg(strokes)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("scrollFrame", scrollFrame)->Arg(strokes)->MinTime(1)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("zoomStep", zoomStep)->Arg(strokes)->MinTime(2)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("fullRepaint", fullRepaint)->Arg(strokes)->MinTime(2)->Unit(benchmark::kMillisecond);
    }
    benchmark::RunSpecifiedBenchmarks();
    // Its views and widgets need the application.
    board.reset();
    return 0;
}
