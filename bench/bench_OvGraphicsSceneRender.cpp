// Rendering a page into a picture, the way thumbnails and exports do, for
// each render target: the filtering targets paint item by item.

#include "app/OvSettings.h"
#include "scene/OvGraphicsScene.h"
#include "scene/OvItemEnums.h"

#include <QApplication>
#include <QGraphicsRectItem>
#include <QPainter>

#include <benchmark/benchmark.h>

static void renderPage(benchmark::State &state)
{
    OvGraphicsScene scene(nullptr, false);
    scene.setBackground(false, OvPageBackground::Crossed);
    const int itemCount = int(state.range(1));
    for (int i = 0; i < itemCount; ++i) {
        auto *item = new QGraphicsRectItem(0, 0, 30, 20);
        item->setBrush(QColor::fromHsv(i % 360, 200, 200));
        // The remainders wrap the items over the page: item 20 lands at x 360, while item 21 (777
        // % 760 = 17) starts again at -363. Positions stay within -380 to 379 and -250 to 249,
        // inside the rectangle rendered below.
        item->setPos((i * 37) % 760 - 380, (i * 53) % 500 - 250);
        item->setData(OvGraphicsItemData::LayerTypeKey, OvItemLayerType::ObjectLayer);
        item->setData(OvGraphicsItemData::ZLayerScopeKey, OvZLayerScope::ObjectScope);
        scene.addItem(item, true);
    }
    scene.setRenderTarget(int(state.range(0)));
    QImage image(800, 541, QImage::Format_ARGB32);
    for (auto _ : state) {
        QPainter painter(&image);
        // Source and target have the same size, so nothing is scaled; scene point (-400, -270)
        // lands on the picture's top left corner.
        scene.render(&painter, QRectF(0, 0, 800, 541), QRectF(-400, -270, 800, 541));
    }
}
// Six runs: range(0) is the render target, range(1) the item count.
BENCHMARK(renderPage)->ArgsProduct({{OvGraphicsScene::Screen, OvGraphicsScene::Image, OvGraphicsScene::Podcast},
                                    {10, 1000}})
    ->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    // Must precede the QApplication, which picks its platform plugin when constructed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    OvSettings::settings()->init();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
