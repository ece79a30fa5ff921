// Saving and loading page files of many pen strokes: each stroke is a
// strokes group holding one polygon of 50 points, as the page file stores it.

#include "app/OvSettings.h"
#include "documents/OvDocumentProxy.h"
#include "scene/OvGraphicsPolygonItem.h"
#include "scene/OvGraphicsScene.h"
#include "scene/OvGraphicsStroke.h"
#include "scene/OvGraphicsStrokesGroup.h"
#include "storage/OvSvgSubsetAdaptor.h"

#include <QApplication>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtMath>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

QTemporaryDir *folder = nullptr;

void addStrokes(OvGraphicsScene *scene, int count)
{
    for (int s = 0; s < count; ++s) {
        QPolygonF points;
        for (int p = 0; p < 50; ++p)
            points.append(QPointF((s * 7) % 800 - 400 + 30 * qCos(p * 0.13), (s * 11) % 600 - 300 + p * 1.7));
        auto *group = new OvGraphicsStrokesGroup();
        auto *polygon = new OvGraphicsPolygonItem(points);
        polygon->setColor(QColor::fromHsv(s % 360, 220, 200));
        polygon->setColorOnDarkBackground(Qt::white);
        polygon->setColorOnLightBackground(polygon->brush().color());
        group->addToGroup(polygon);
        polygon->setStrokesGroup(group);
        polygon->setStroke(new OvGraphicsStroke());
        scene->addItem(group, true);
    }
}

std::unique_ptr<OvDocumentProxy> documentFor(int strokes)
{
    std::unique_ptr<OvDocumentProxy> document(new OvDocumentProxy(folder->filePath(QString::number(strokes))));
    QDir().mkpath(document->persistencePath());
    return document;
}

void savePage(benchmark::State &state)
{
    const int strokes = int(state.range(0));
    std::unique_ptr<OvDocumentProxy> document = documentFor(strokes);
    auto *scene = new OvGraphicsScene(document.get(), false);
    addStrokes(scene, strokes);
    for (auto _ : state)
        benchmark::DoNotOptimize(OvSvgSubsetAdaptor::persistScene(document.get(), scene, 1));
    state.SetComplexityN(strokes);
}

void loadPage(benchmark::State &state)
{
    const int strokes = int(state.range(0));
    std::unique_ptr<OvDocumentProxy> document = documentFor(strokes);
    auto *scene = new OvGraphicsScene(document.get(), false);
    addStrokes(scene, strokes);
    OvSvgSubsetAdaptor::persistScene(document.get(), scene, 1);
    delete scene;
    for (auto _ : state) {
        std::unique_ptr<OvGraphicsScene> loaded(OvSvgSubsetAdaptor::loadScene(document.get(), 1));
        benchmark::DoNotOptimize(loaded.get());
    }
    state.SetComplexityN(strokes);
}

} // namespace

BENCHMARK(savePage)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
BENCHMARK(loadPage)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The reader stores the page resolution in the settings: keep them apart.
    QStandardPaths::setTestModeEnabled(true);
    QApplication app(argc, argv);
    OvSettings::settings()->init();
    QTemporaryDir dir;
    folder = &dir;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
