// Ten fingers drawing with the pen at once, 2,000 moves each: the time of
// one touch move event (ten moved points) through the board view into the
// page scene, beside the same moves given to the scene directly. At 120
// events a second a move event may take at most half of the 8.3 ms between
// two of them, so that most of a core stays free: the budget counter.

#include "OvTestEnvironment.h"
#include "board/OvBoardView.h"
#include "board/OvDrawingController.h"
#include "board/OvStylusTool.h"
#include "scene/OvGraphicsScene.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>
#include <QTouchDevice>
#include <QTouchEvent>
#include <QUndoStack>

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

constexpr int fingers = 10;
constexpr int moves = 2000;
constexpr double budgetMicroseconds = 1e6 / 120 / 2;

OvTestEnvironment *environment = nullptr;

// Finger f's place at move i: a long wave across the board in a row of its own.
QPointF fingerAt(int finger, int move)
{
    return QPointF(400 + 330 * std::sin(move / 200.0 + finger), 40 + 55 * finger + 15 * std::sin(move / 13.0));
}

// Ten strokes of a polygon per move each, and the dot of the press.
bool drewEveryMove(const OvGraphicsScene &scene)
{
    int strokes = 0;
    int polygons = 0;
    const QList<QGraphicsItem *> items = scene.items();
    for (const QGraphicsItem *item : items) {
        if (item->type() == OvGraphicsItemType::StrokeItemType) {
            ++strokes;
            polygons += item->childItems().size();
        }
    }
    return strokes == fingers && polygons == fingers * (moves + 1);
}

QTouchDevice *touchScreen()
{
    static QTouchDevice *device = QTest::createTouchDevice();
    return device;
}

QTouchEvent touchEvent(QEvent::Type type, Qt::TouchPointState state, int move)
{
    QList<QTouchEvent::TouchPoint> points;
    for (int finger = 0; finger < fingers; ++finger) {
        QTouchEvent::TouchPoint point(finger);
        point.setState(state);
        point.setStartPos(fingerAt(finger, 0));
        point.setLastPos(fingerAt(finger, qMax(0, move - 1)));
        point.setPos(fingerAt(finger, move));
        point.setScreenPos(fingerAt(finger, move));
        points << point;
    }
    return QTouchEvent(type, touchScreen(), Qt::NoModifier, state, points);
}

void tenFingersThroughTheView(benchmark::State &state)
{
    for (auto _ : state) {
        OvGraphicsScene scene(nullptr);
        OvBoardView view(nullptr, nullptr, true, false);
        view.setScene(&scene);
        // The whole view on the screen: points beyond every screen are dropped.
        view.resize(800, 600);
        view.show();
        environment->board.control = &view;
        QWidget *surface = view.viewport();

        QTouchEvent begin = touchEvent(QEvent::TouchBegin, Qt::TouchPointPressed, 0);
        QApplication::sendEvent(surface, &begin);
        qint64 nanoseconds = 0;
        QElapsedTimer timer;
        for (int move = 1; move <= moves; ++move) {
            QTouchEvent update = touchEvent(QEvent::TouchUpdate, Qt::TouchPointMoved, move);
            timer.start();
            QApplication::sendEvent(surface, &update);
            nanoseconds += timer.nsecsElapsed();
        }
        QTouchEvent end = touchEvent(QEvent::TouchEnd, Qt::TouchPointReleased, moves);
        QApplication::sendEvent(surface, &end);
        if (!drewEveryMove(scene)) {
            state.SkipWithError("the view did not take every move");
            return;
        }
        environment->board.control = nullptr;
        environment->stack.clear();
        state.SetIterationTime(nanoseconds / 1e9 / moves);
    }
    state.counters["budget_us"] = budgetMicroseconds;
}

// The peer: the same strokes given to the scene without the view.
void tenFingersStraightToTheScene(benchmark::State &state)
{
    for (auto _ : state) {
        OvGraphicsScene scene(nullptr);
        for (int finger = 0; finger < fingers; ++finger)
            scene.inputDevicePress(fingerAt(finger, 0) - QPointF(400, 300), false, finger, 1.0);
        qint64 nanoseconds = 0;
        QElapsedTimer timer;
        for (int move = 1; move <= moves; ++move) {
            timer.start();
            for (int finger = 0; finger < fingers; ++finger)
                scene.inputDeviceMove(fingerAt(finger, move) - QPointF(400, 300), 1.0, 0, finger);
            nanoseconds += timer.nsecsElapsed();
        }
        for (int finger = 1; finger < fingers; ++finger)
            scene.inputDeviceReleaseWithoutUndo(0, finger);
        scene.inputDeviceRelease(0, 0);
        if (!drewEveryMove(scene)) {
            state.SkipWithError("the scene did not take every move");
            return;
        }
        environment->stack.clear();
        state.SetIterationTime(nanoseconds / 1e9 / moves);
    }
    state.counters["budget_us"] = budgetMicroseconds;
}

} // namespace

BENCHMARK(tenFingersThroughTheView)->UseManualTime()->Iterations(3)->Unit(benchmark::kMicrosecond);
BENCHMARK(tenFingersStraightToTheScene)->UseManualTime()->Iterations(3)->Unit(benchmark::kMicrosecond);

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The board's ink colours and the undo stack, as in the tests.
    OvTestEnvironment testEnvironment;
    environment = &testEnvironment;
    OvDrawingController::drawingController(0)->setStylusTool(OvStylusTool::Pen);

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();

    testEnvironment.stack.clear();
    return 0;
}
