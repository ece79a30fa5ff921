// The thumbnail views with many pages: the page grid of documents mode
// filled with page pictures and laid out again at another cell width (what
// the zoom slider does), and the board's page strip rebuilt (what every page
// turn does). Beside them, the floor: the same number of plain picture items
// put into a scene, scaled and placed, with nothing of the grid's own.

#include "../tests/board/BoardFixture.h"

#include "app/OvSetting.h"
#include "app/OvSettings.h"
#include "documents/OvDocumentNavigator.h"
#include "documents/OvDocumentThumbnailWidget.h"
#include "documents/OvSceneThumbnailPixmap.h"

#include <QApplication>
#include <QGraphicsPixmapItem>
#include <QGraphicsScene>
#include <QStandardPaths>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// A stored page thumbnail is 400 pixels wide.
QPixmap pagePicture()
{
    QPixmap picture(400, 300);
    picture.fill(Qt::white);
    return picture;
}

void countPages(benchmark::State &state)
{
    state.SetComplexityN(state.range(0));
    state.counters["per_page"] = benchmark::Counter(double(state.range(0)),
                                                    benchmark::Counter::kIsIterationInvariantRate
                                                        | benchmark::Counter::kInvert);
}

void gridFillAndZoom(benchmark::State &state)
{
    const int pages = int(state.range(0));
    const QPixmap picture = pagePicture();
    OvDocumentProxy document;
    OvDocumentThumbnailWidget grid;
    grid.resize(1000, 700);
    QStringList labels;
    for (int i = 0; i < pages; ++i)
        labels << QStringLiteral("Page %1").arg(i);
    for (auto _ : state) {
        QList<QGraphicsItem *> items;
        for (int i = 0; i < pages; ++i)
            items << new OvSceneThumbnailPixmap(picture, &document, i);
        grid.setGraphicsItems(items, {}, labels);
        grid.setThumbnailWidth(220);
        grid.setThumbnailWidth(150);
    }
    countPages(state);
}

void floorPlainItems(benchmark::State &state)
{
    const int pages = int(state.range(0));
    const QPixmap picture = pagePicture();
    QGraphicsScene scene;
    for (auto _ : state) {
        scene.clear();
        for (int i = 0; i < pages; ++i) {
            auto *item = new QGraphicsPixmapItem(picture);
            scene.addItem(item);
            // Three layouts, as the grid's fill and two widths make.
            for (const qreal width : {150.0, 220.0, 150.0}) {
                item->setTransform(QTransform::fromScale(width / 400, width / 400));
                item->setPos((i % 5) * (width + 20), (i / 5) * (width + 20));
            }
        }
    }
    countPages(state);
}

// The board of the strip benchmark: it goes before the application does.
std::unique_ptr<BoardFixture> stripBoard;

// The board with a document of that many pages, made once per size.
BoardFixture &boardWith(int pages)
{
    static int madeWith = 0;
    if (madeWith != pages) {
        stripBoard.reset();
        stripBoard = std::make_unique<BoardFixture>();
        stripBoard->showNewDocument(pages);
        stripBoard->board.reloadThumbnails();
        madeWith = pages;
    }
    return *stripBoard;
}

void stripRebuild(benchmark::State &state)
{
    const int pages = int(state.range(0));
    BoardFixture &board = boardWith(pages);
    OvDocumentNavigator strip;
    strip.resize(150, 700);
    board.board.activateScene(pages / 2);
    for (auto _ : state)
        strip.generateThumbnails(&board.board);
    countPages(state);
}

} // namespace

BENCHMARK(gridFillAndZoom)->Arg(100)->Arg(200)->Arg(400)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
BENCHMARK(floorPlainItems)->Arg(100)->Arg(200)->Arg(400)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
BENCHMARK(stripRebuild)->Arg(100)->Arg(200)->Arg(400)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The board's documents go to a repository of their own.
    QStandardPaths::setTestModeEnabled(true);
    QApplication app(argc, argv);
    OvSettings::settings()->init();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    // Its views and widgets need the application.
    stripBoard.reset();
    return 0;
}
