// Ink input on a page scene: the cost of one pen or marker segment near the
// start and near the end of a long stroke, and of one eraser segment crossing
// a page full of strokes. Times are per segment.

#include "OvTestEnvironment.h"
#include "app/OvSettings.h"
#include "board/OvBoardServices.h"
#include "board/OvDrawingController.h"
#include "board/OvStylusTool.h"
#include "scene/OvGraphicsScene.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QUndoStack>

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

constexpr int strokeLength = 2000;
constexpr int measuredSegments = 100;

// Handwriting-like: one long wavy line of 3-pixel segments, running on
// beyond the page so that the first and the last segments measured cross the
// same geometry.
QPointF writingPoint(int i)
{
    return QPointF(-3000 + i * 3.0, 12 * std::sin(i * 2 * 3.14159265358979 / 25));
}

void setTool(int tool)
{
    OvDrawingController::drawingController(0)->setStylusTool(tool);
}

// Draws a whole stroke and times the segments from first to first + count.
void drawStroke(benchmark::State &state, int tool, int first)
{
    setTool(tool);
    for (auto _ : state) {
        OvGraphicsScene scene(nullptr);
        scene.inputDevicePress(writingPoint(0), true, 0, 1.0);
        qint64 nanoseconds = 0;
        QElapsedTimer timer;
        for (int i = 1; i <= strokeLength; ++i) {
            const bool measured = i >= first && i < first + measuredSegments;
            if (measured)
                timer.start();
            scene.inputDeviceMove(writingPoint(i), 1.0, 0, 0);
            if (measured)
                nanoseconds += timer.nsecsElapsed();
        }
        scene.inputDeviceRelease(0, 0);
        state.SetIterationTime(nanoseconds / 1e9 / measuredSegments);
    }
}

void penSegmentAtStart(benchmark::State &state)
{
    drawStroke(state, OvStylusTool::Pen, 1);
}

void penSegmentAtEnd(benchmark::State &state)
{
    drawStroke(state, OvStylusTool::Pen, strokeLength - measuredSegments + 1);
}

void markerSegmentAtStart(benchmark::State &state)
{
    drawStroke(state, OvStylusTool::Marker, 1);
}

void markerSegmentAtEnd(benchmark::State &state)
{
    drawStroke(state, OvStylusTool::Marker, strokeLength - measuredSegments + 1);
}

// 1,000 short strokes of 10 segments spread over the page, then one eraser
// pass of 200 segments from corner to corner.
void eraserSegmentOverFullPage(benchmark::State &state)
{
    constexpr int strokes = 1000;
    constexpr int eraserSegments = 200;
    for (auto _ : state) {
        OvGraphicsScene scene(nullptr);
        setTool(OvStylusTool::Pen);
        for (int s = 0; s < strokes; ++s) {
            const QPointF start((s * 37) % 760 - 380, (s * 53) % 500 - 250);
            scene.inputDevicePress(start, true, 0, 1.0);
            for (int i = 1; i <= 10; ++i)
                scene.inputDeviceMove(start + QPointF(2 * i, std::sin(i * 0.7) * 4), 1.0, 0, 0);
            scene.inputDeviceRelease(0, 0);
        }

        setTool(OvStylusTool::Eraser);
        QElapsedTimer timer;
        timer.start();
        scene.inputDevicePress(QPointF(-390, -260), false, 0, 1.0);
        for (int i = 1; i <= eraserSegments; ++i)
            scene.inputDeviceMove(QPointF(-390 + i * 3.9, -260 + i * 2.6), 1.0, 0, 0);
        const qint64 nanoseconds = timer.nsecsElapsed();
        scene.inputDeviceRelease(0, 0);
        OvBoardServices::instance()->undoStack()->clear();
        state.SetIterationTime(nanoseconds / 1e9 / eraserSegments);
    }
}

} // namespace

BENCHMARK(penSegmentAtStart)->UseManualTime()->Iterations(20)->Unit(benchmark::kMicrosecond);
BENCHMARK(penSegmentAtEnd)->UseManualTime()->Iterations(20)->Unit(benchmark::kMicrosecond);
BENCHMARK(markerSegmentAtStart)->UseManualTime()->Iterations(20)->Unit(benchmark::kMicrosecond);
BENCHMARK(markerSegmentAtEnd)->UseManualTime()->Iterations(20)->Unit(benchmark::kMicrosecond);
BENCHMARK(eraserSegmentOverFullPage)->UseManualTime()->Iterations(5)->Unit(benchmark::kMicrosecond);

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The board's ink colours and the undo stack, as in the tests.
    OvTestEnvironment environment;

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();

    environment.stack.clear();
    return 0;
}
