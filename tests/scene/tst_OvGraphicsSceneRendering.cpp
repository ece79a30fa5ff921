/*
 * Paints scenes into small images and judges them by the colour of chosen pixels: which items a
 * render target keeps, and how paper and grid come out. Each test builds its own OvGraphicsScene,
 * sets a target or background, passes it to renderScene and compares; the slots ending in _data
 * supply the rows for the slot of the same name. The grid spacing is one static setting shared by
 * the tests, so a test that changes it has to put it back.
 */
#include "OvTestItems.h"

#include "app/OvSettings.h"
#include "scene/OvGraphicsScene.h"
#include "scene/OvItemEnums.h"
#include "scene/OvNotStoredKey.h"

#include <QGraphicsEllipseItem>
#include <QPainter>
#include <QtTest>

using namespace OvGraphicsItemType;

// The grid kind travels through QTest::addColumn and QFETCH as a QVariant, which needs the type
// known to the meta-type system.
Q_DECLARE_METATYPE(OvPageBackground)

// Renders the scene area 'source' one scene unit per pixel.
static QImage renderScene(OvGraphicsScene &scene, const QRectF &source)
{
    QImage image(source.size().toSize(), QImage::Format_ARGB32);
    // No test expects magenta, so a pixel the scene leaves unpainted fails the comparison instead
    // of passing for paper.
    image.fill(Qt::magenta);
    QPainter painter(&image);
    scene.render(&painter, QRectF(QPointF(0, 0), source.size()), source);
    painter.end();
    return image;
}

// Walks the items, topmost first, up to the first whose stored scope matches. An item without a
// scope reads as 0, and the cast gives null when the match is not an ellipse.
static QGraphicsEllipseItem *firstOfScope(QGraphicsScene &scene, int scope)
{
    const QList<QGraphicsItem *> all = scene.items();
    for (QGraphicsItem *item : all) {
        if (item->data(OvGraphicsItemData::ZLayerScopeKey).toInt() == scope)
            return qgraphicsitem_cast<QGraphicsEllipseItem *>(item);
    }
    return nullptr;
}

// Which rows of a column hold a colour other than the background.
static QList<int> rowsNotOf(const QImage &image, int column, const QColor &background)
{
    QList<int> rows;
    for (int y = 0; y < image.height(); ++y) {
        if (image.pixelColor(column, y) != background)
            rows.append(y);
    }
    return rows;
}

class tst_OvGraphicsSceneRendering : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Set before the settings are initialised, so that standard paths looked up from then on
        // lead to test locations and not to the user's own.
        QStandardPaths::setTestModeEnabled(true);
        OvSettings::settings()->init();
        // The row numbers in the grid tests are worked out from this spacing: its multiples near
        // the origin are -32, 0 and 32.
        OvSettings::gridSpacing = 32;
    }

    // Six squares in a row, each at x = 20 + 40 * n, seen at their centres.
    void renderTargets_data()
    {
        QTest::addColumn<int>("target");
        QTest::addColumn<QList<bool>>("shown");
        // picture, pdf page, pointer dot, child of the dot, eraser circle, item without layer;
        // a picture of the page for the screen (the page strip's) shows the
        // page without the pointer and eraser marks over it.
        QTest::newRow("screen") << int(OvGraphicsScene::Screen) << QList<bool>{true, true, false, false, false, true};
        QTest::newRow("image") << int(OvGraphicsScene::Image) << QList<bool>{true, true, false, false, false, true};
        QTest::newRow("pdf export") << int(OvGraphicsScene::PdfExport)
                                    << QList<bool>{true, false, false, false, false, true};
        QTest::newRow("podcast") << int(OvGraphicsScene::Podcast)
                                 << QList<bool>{true, true, true, false, false, false};
        QTest::newRow("unknown") << 7 << QList<bool>{true, true, false, false, false, true};
    }
    // The split users' column marks lie on the page for the views only: a
    // picture of the page, for every target, leaves them out.
    void boardMarksStayOutOfPictures_data()
    {
        QTest::addColumn<int>("target");
        QTest::newRow("screen") << int(OvGraphicsScene::Screen);
        QTest::newRow("image") << int(OvGraphicsScene::Image);
        QTest::newRow("pdf export") << int(OvGraphicsScene::PdfExport);
    }
    void boardMarksStayOutOfPictures()
    {
        QFETCH(int, target);
        OvGraphicsScene scene(nullptr, false);
        auto *content = new TestBoardItem(PixmapItemType, QRectF(0, 0, 20, 20), Qt::red);
        content->setData(OvGraphicsItemData::LayerTypeKey, OvItemLayerType::ObjectLayer);
        auto *mark = new TestBoardItem(PixmapItemType, QRectF(0, 0, 20, 20), Qt::blue);
        mark->setData(OvGraphicsItemData::LayerTypeKey, OvItemLayerType::ObjectLayer);
        // This flag is the one difference in data between the two items, so a missing mark can be
        // put down to it.
        mark->setData(OvGraphicsItemData::NotStoredKey, true);
        scene.addItem(content, true);
        scene.addItem(mark, true);
        content->setPos(10, 10);
        mark->setPos(50, 10);
        scene.setRenderTarget(target);
        const QImage image = renderScene(scene, QRectF(0, 0, 80, 40));
        // The content square covers 10 to 30 and the mark 50 to 70, both sampled at their centres.
        // Red proves that items are painted at all; white is the bare paper.
        QCOMPARE(image.pixelColor(20, 20), QColor(Qt::red));
        QCOMPARE(image.pixelColor(60, 20), QColor(Qt::white));
    }

    void renderTargets()
    {
        QFETCH(int, target);
        QFETCH(QList<bool>, shown);

        OvGraphicsScene scene(nullptr, false);
        const QList<QColor> colors{Qt::red, Qt::green, Qt::blue, Qt::cyan, Qt::yellow, Qt::darkMagenta};

        auto *picture = new TestBoardItem(PixmapItemType, QRectF(0, 0, 20, 20), colors.at(0));
        picture->setData(OvGraphicsItemData::LayerTypeKey, OvItemLayerType::ObjectLayer);
        picture->setData(OvGraphicsItemData::ZLayerScopeKey, OvZLayerScope::ObjectScope);
        auto *pdfPage = new TestBoardItem(PDFItemType, QRectF(0, 0, 20, 20), colors.at(1));
        pdfPage->setData(OvGraphicsItemData::LayerTypeKey, OvItemLayerType::ObjectLayer);
        pdfPage->setData(OvGraphicsItemData::ZLayerScopeKey, OvZLayerScope::ObjectScope);
        auto *noLayer = new TestBoardItem(PixmapItemType, QRectF(0, 0, 20, 20), colors.at(5));
        scene.addItem(picture, true);
        scene.addItem(pdfPage, true);
        scene.addItem(noLayer, true);
        picture->setPos(10, 10);
        pdfPage->setPos(50, 10);
        noLayer->setPos(210, 10);

        // The markers are the scene's own; only their looks are made plain here.
        QGraphicsEllipseItem *dot = firstOfScope(scene, OvZLayerScope::PointerScope);
        dot->setRect(0, 0, 20, 20);
        dot->setBrush(colors.at(2));
        dot->setPos(90, 10);
        dot->show();
        // Its position counts from the dot: 90 + 40 puts it at scene x 130, with its centre at
        // 140. It is given no data of its own, and no row expects it, not even Podcast, where its
        // parent is shown.
        auto *dotChild = new QGraphicsRectItem(0, 0, 20, 20, dot);
        dotChild->setBrush(colors.at(3));
        dotChild->setPen(QPen(Qt::NoPen));
        dotChild->setPos(40, 0);
        QGraphicsEllipseItem *circle = firstOfScope(scene, OvZLayerScope::EraserScope);
        circle->setRect(0, 0, 20, 20);
        circle->setBrush(colors.at(4));
        circle->setPen(QPen(Qt::NoPen));
        circle->setPos(170, 10);
        circle->show();

        scene.setRenderTarget(target);
        const QImage image = renderScene(scene, QRectF(0, 0, 240, 40));
        for (int i = 0; i < colors.size(); ++i) {
            // A left-out item must leave paper behind: for i = 3 the pixel at x = 140 has to be
            // white and not cyan.
            const QColor expected = shown.at(i) ? colors.at(i) : QColor(Qt::white);
            QCOMPARE(image.pixelColor(20 + 40 * i, 20), expected);
        }
    }

    // Items painted one by one keep their transform, and a child the target
    // keeps does not bring its left-out parent along.
    void filteredItemsKeepTheirGeometry()
    {
        OvGraphicsScene scene(nullptr, false);
        auto *pdfPage = new TestBoardItem(PDFItemType, QRectF(0, 0, 20, 20), Qt::green);
        auto *note = new TestBoardItem(PixmapItemType, QRectF(0, 0, 10, 10), Qt::red);
        note->setParentItem(pdfPage);
        note->setPos(20, 0);
        // The note's origin lies at 10 + 20 = 30 and the scale turns 10 units into 20, so it
        // covers 30 to 50 across and 10 to 30 down. Without the scale it would end at 40, 20 and
        // the pixel at 48, 28 would not be red.
        note->setTransform(QTransform::fromScale(2, 2));
        scene.addItem(pdfPage, true);
        pdfPage->setPos(10, 10);

        scene.setRenderTarget(OvGraphicsScene::PdfExport);
        QImage image = renderScene(scene, QRectF(0, 0, 60, 40));
        QCOMPARE(image.pixelColor(15, 15), QColor(Qt::white));
        QCOMPARE(image.pixelColor(31, 11), QColor(Qt::red));
        QCOMPARE(image.pixelColor(48, 28), QColor(Qt::red));
        QCOMPARE(image.pixelColor(52, 32), QColor(Qt::white));

        scene.setRenderTarget(OvGraphicsScene::Image);
        image = renderScene(scene, QRectF(0, 0, 60, 40));
        QCOMPARE(image.pixelColor(15, 15), QColor(Qt::green));
        QCOMPARE(image.pixelColor(48, 28), QColor(Qt::red));
    }

    void gridByZoom_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::addColumn<qreal>("zoom");
        QTest::addColumn<QColor>("line");
        const QColor black(Qt::black);
        // A line colour equal to the paper means no grid. The limit itself, 0.5, still has none.
        QTest::newRow("dark 0.5: no grid") << true << 0.5 << black;
        QTest::newRow("dark 0.4: no grid") << true << 0.4 << black;
        // #C0C0C0 with alpha 76 over black, and alpha 63 just above 0.5.
        QTest::newRow("dark 0.6: faded") << true << 0.6 << QColor(57, 57, 57);
        // Grey 192 at alpha 63 over black gives 192 * 63 / 255, about 47; at alpha 76 it gives 57.
        QTest::newRow("dark 0.5000001: faded") << true << 0.5000001 << QColor(47, 47, 47);
        QTest::newRow("dark 0.7: full") << true << 0.7 << QColor(0xC0, 0xC0, 0xC0);
        QTest::newRow("dark 2: full") << true << 2.0 << QColor(0xC0, 0xC0, 0xC0);
        QTest::newRow("light 1: full") << false << 1.0 << QColor(0xA5, 0xE1, 0xFF);
        QTest::newRow("light 0.5: no grid") << false << 0.5 << QColor(Qt::white);
    }
    void gridByZoom()
    {
        QFETCH(bool, dark);
        QFETCH(qreal, zoom);
        QFETCH(QColor, line);

        OvGraphicsScene scene(nullptr, false);
        scene.setBackground(dark, OvPageBackground::Crossed);
        // The factor changes the strength of the grid and not its place: the picture stays at one
        // unit per pixel, so the same rows hold for each zoom that shows lines.
        scene.setBackgroundZoomFactor(zoom);
        // Scene y from -50 to 50: lines at -32, 0 and 32, rows 18, 50 and 82.
        const QImage image = renderScene(scene, QRectF(-50, -50, 100, 100));
        const QColor paper = dark ? QColor(Qt::black) : QColor(Qt::white);
        // Pixel 10, 10 is scene -40, -40, away from the lines in both directions. Column 10
        // therefore meets the horizontal lines alone.
        QCOMPARE(image.pixelColor(10, 10), paper);
        const QList<int> lineRows = line == paper ? QList<int>() : QList<int>{18, 50, 82};
        QCOMPARE(rowsNotOf(image, 10, paper), lineRows);
        for (int row : lineRows)
            QCOMPARE(image.pixelColor(10, row), line);
        // Turned by 90 degrees, the former columns become rows in the same order, so the check of
        // column 10 now finds the vertical lines, again at 18, 50 and 82.
        QCOMPARE(rowsNotOf(image.transformed(QTransform().rotate(90)), 10, paper), lineRows);
    }

    void gridKinds_data()
    {
        QTest::addColumn<OvPageBackground>("kind");
        QTest::addColumn<bool>("horizontal");
        QTest::addColumn<bool>("vertical");
        QTest::newRow("plain") << OvPageBackground::Plain << false << false;
        QTest::newRow("crossed") << OvPageBackground::Crossed << true << true;
        QTest::newRow("ruled") << OvPageBackground::Ruled << true << false;
    }
    void gridKinds()
    {
        QFETCH(OvPageBackground, kind);
        QFETCH(bool, horizontal);
        QFETCH(bool, vertical);

        OvGraphicsScene scene(nullptr, false);
        scene.setBackground(false, kind);
        const QImage image = renderScene(scene, QRectF(-50, -50, 100, 100));
        const QColor line(0xA5, 0xE1, 0xFF);
        // Pixel 10, 50 is scene -40, 0, which the horizontal line through 0 crosses and no
        // vertical one does; 50, 10 tests the vertical line likewise. Comparing with a bool covers
        // presence and absence alike.
        QCOMPARE(image.pixelColor(10, 50) == line, horizontal);
        QCOMPARE(image.pixelColor(50, 10) == line, vertical);
        QCOMPARE(image.pixelColor(10, 10), QColor(Qt::white));
    }

    void gridFollowsProgramWideSpacing()
    {
        OvGraphicsScene scene(nullptr, false);
        scene.setBackground(false, OvPageBackground::Ruled);
        // The page's own grid size is stored, not painted.
        scene.setBackgroundGridSize(10);
        OvSettings::gridSpacing = 40;
        const QImage image = renderScene(scene, QRectF(-50, -50, 100, 100));
        // Multiples of 40 fall on -40, 0 and 40. The ruled kind matters here, as a crossed grid
        // would have a vertical line at -40, which is column 10 itself.
        QCOMPARE(rowsNotOf(image, 10, Qt::white), (QList<int>{10, 50, 90}));
        // A spacing of nothing draws no lines rather than endless ones.
        OvSettings::gridSpacing = 0;
        const QImage noSpacing = renderScene(scene, QRectF(-50, -50, 100, 100));
        // Restored before the comparison, because a failing QCOMPARE returns at once and the
        // shared setting would stay 0 for the tests that follow.
        OvSettings::gridSpacing = 32;
        QCOMPARE(rowsNotOf(noSpacing, 10, Qt::white), QList<int>());
    }

    void drawingModeShowsOnlyTheBrush()
    {
        OvGraphicsScene scene(nullptr, false);
        scene.setBackground(true, OvPageBackground::Crossed);
        scene.setBackgroundBrush(QColor(0, 128, 0));
        scene.setDrawingMode(true);
        const QImage image = renderScene(scene, QRectF(-50, -50, 100, 100));
        // Column 10 would show horizontal lines or black paper if the page background were still
        // painted; column 50 lies on scene x = 0, where a vertical line would fill it.
        QCOMPARE(rowsNotOf(image, 10, QColor(0, 128, 0)), QList<int>());
        QCOMPARE(rowsNotOf(image, 50, QColor(0, 128, 0)), QList<int>());
    }
};

QTEST_MAIN(tst_OvGraphicsSceneRendering)
#include "tst_OvGraphicsSceneRendering.moc"
