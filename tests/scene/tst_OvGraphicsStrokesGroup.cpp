#include "OvInkTestSupport.h"
#include "app/OvGeometryUtils.h"
#include "scene/OvGraphicsItemUndoCommand.h"

#include <QImage>
#include <QPainter>
#include <QtTest>

#include <algorithm>
#include <cmath>
#include <random>
#include <cstdlib>

// A strokes group that holds its polygons as data, as a page read from its
// file gives them, against the same group once its polygons became items:
// what it shows, its rectangle and shape, its colours and its copies.
class tst_OvGraphicsStrokesGroup : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();
    void itemsAreWhatTheDataHeld_data();
    void itemsAreWhatTheDataHeld();
    void colourChangesActOnTheData();
    void copyHoldsTheDataUnderNewUuids();
    void eraserCutsAStrokeHeldAsData();
    void aPressOnItsInkMeetsTheStroke_data();
    void aPressOnItsInkMeetsTheStroke();
    void penInkLooksAsItsItems_data();
    void penInkLooksAsItsItems();

private:
    OvTestEnvironment *mEnvironment = nullptr;
};

namespace {

using Colors = OvPackedPolygons::Colors;

QVector<QPointF> band(qreal y, qreal from, qreal to)
{
    return {QPointF(from, y - 3), QPointF(to, y - 3.5), QPointF(to + 2, y), QPointF(to, y + 3),
            QPointF(from, y + 2.5), QPointF(from - 2, y)};
}

// Two opaque segments, a translucent pair (outlined, drawn darker where
// they overlap on a light page), a dot of one point and a segment of its
// own colour.
OvGraphicsStrokesGroup *strokeOfData(qreal zValue = 3)
{
    auto *group = new OvGraphicsStrokesGroup;
    const Colors ink{QColor(20, 40, 200), Qt::white, QColor(20, 40, 200)};
    QColor marker(250, 200, 0);
    marker.setAlphaF(0.5);
    QColor markerOnDark(Qt::yellow);
    markerOnDark.setAlphaF(0.5);
    const Colors highlight{marker, markerOnDark, marker};
    const Colors red{Qt::red, Qt::green, Qt::red};
    const QVector<QVector<QPointF>> outlines = {band(-20, -60, 0), band(-18, 0, 60), band(10, -50, 20),
                                                band(14, 0, 50), {QPointF(70, 70)}, band(40, -30, 30)};
    const Colors *colors[] = {&ink, &ink, &highlight, &highlight, &ink, &red};
    for (int i = 0; i < outlines.size(); ++i)
        group->appendPolygonData(outlines.at(i).constData(), outlines.at(i).size(), *colors[i], zValue);
    return group;
}

QImage pictureOf(OvGraphicsScene *scene)
{
    QImage image(200, 200, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, true);
    scene->render(&painter, QRectF(image.rect()), QRectF(-100, -100, 200, 200));
    return image;
}

// Strokes of seeded pen ink, as the pen leaves them: a band of the pen's
// width for each step of a walk over the square around the origin.
void addPenStrokes(OvGraphicsScene *scene, int count, qreal width, const QColor &color)
{
    std::mt19937 random(93);
    std::uniform_real_distribution<qreal> start(-80, 80);
    std::normal_distribution<qreal> turn(0, 0.35);
    std::uniform_real_distribution<qreal> heading(0, 2 * M_PI);
    const Colors colors{color, Qt::white, color};
    for (int s = 0; s < count; ++s) {
        auto *group = new OvGraphicsStrokesGroup;
        QPointF point(start(random), start(random));
        qreal angle = heading(random);
        for (int i = 0; i < 49; ++i) {
            angle += turn(random);
            const QPointF next = point + 3 * QPointF(std::cos(angle), std::sin(angle));
            const QPolygonF band = OvGeometryUtils::lineToPolygon(QLineF(point, next), width);
            group->appendPolygonData(band.constData(), band.size(), colors, 3);
            point = next;
        }
        scene->addItem(group, true);
    }
}

int darkPixels(const QImage &image)
{
    int dark = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            dark += qGray(image.pixel(x, y)) < 128;
    }
    return dark;
}

} // namespace

void tst_OvGraphicsStrokesGroup::initTestCase()
{
    mEnvironment = new OvTestEnvironment;
}

void tst_OvGraphicsStrokesGroup::init()
{
    mEnvironment->reset();
}

void tst_OvGraphicsStrokesGroup::cleanupTestCase()
{
    delete mEnvironment;
}

void tst_OvGraphicsStrokesGroup::itemsAreWhatTheDataHeld_data()
{
    QTest::addColumn<QTransform>("transform");
    QTest::addColumn<QPointF>("position");
    QTest::addColumn<bool>("dark");
    QTest::addColumn<int>("target");
    QTest::newRow("where drawn") << QTransform() << QPointF() << false << int(OvGraphicsScene::Image);
    QTest::newRow("on a dark page") << QTransform() << QPointF() << true << int(OvGraphicsScene::Image);
    QTest::newRow("moved") << QTransform() << QPointF(13.25, -7.5) << false << int(OvGraphicsScene::Image);
    QTest::newRow("rotated and mirrored") << QTransform().rotate(33).scale(-1, 1) << QPointF(5, 5) << false
                                          << int(OvGraphicsScene::Image);
    QTest::newRow("on the board") << QTransform().rotate(-12) << QPointF() << false << int(OvGraphicsScene::Screen);
}

void tst_OvGraphicsStrokesGroup::itemsAreWhatTheDataHeld()
{
    QFETCH(QTransform, transform);
    QFETCH(QPointF, position);
    QFETCH(bool, dark);
    QFETCH(int, target);

    OvGraphicsScene scene(nullptr, false);
    scene.setBackground(dark, OvPageBackground::Plain);
    scene.setRenderTarget(target);
    OvGraphicsStrokesGroup *group = strokeOfData();
    scene.addItem(group, true);
    group->setTransform(transform);
    group->setPos(position);
    QVERIFY(group->holdsPolygonData());
    QVERIFY(group->childItems().isEmpty());

    QVector<QUuid> uuids;
    for (int i = 0; i < group->polygonData()->size(); ++i)
        uuids.append(group->polygonData()->uuid(i));
    const OvPackedPolygons data = *group->polygonData();
    const QImage before = pictureOf(&scene);
    const QRectF bounds = group->boundingRect();
    const QRectF sceneBounds = group->sceneBoundingRect();
    const QPainterPath shape = group->shape();
    QCOMPARE(QSet<QUuid>(uuids.begin(), uuids.end()).size(), data.size());

    group->makePolygonItems();
    QVERIFY(!group->holdsPolygonData());
    const QList<OvGraphicsPolygonItem *> polygons = polygonsOf(group);
    QCOMPARE(polygons.size(), data.size());
    OvGraphicsStroke *stroke = polygons.first()->stroke();
    QVERIFY(stroke);
    QCOMPARE(stroke->polygons(), polygons);
    for (int i = 0; i < polygons.size(); ++i) {
        OvGraphicsPolygonItem *polygon = polygons.at(i);
        QCOMPARE(polygon->polygon(), data.polygon(i));
        QCOMPARE(polygon->color(), data.colors(i).color);
        QCOMPARE(polygon->colorOnDarkBackground(), data.colors(i).onDarkBackground);
        QCOMPARE(polygon->colorOnLightBackground(), data.colors(i).onLightBackground);
        QCOMPARE(polygon->hasAlpha(), data.colors(i).color.alphaF() < 1);
        QCOMPARE(polygon->uuid(), uuids.at(i));
        QCOMPARE(polygon->zValue(), 3.0);
        QCOMPARE(polygon->data(OvGraphicsItemData::LayerTypeKey).toInt(), int(OvItemLayerType::GraphicLayer));
        QCOMPARE(polygon->strokesGroup(), group);
        QCOMPARE(polygon->parentItem(), group);
        // Exactly in the group's place, not one rounding away from it.
        QVERIFY(polygon->transform().isIdentity());
        QVERIFY(polygon->sceneTransform() == group->sceneTransform());
    }
    QCOMPARE(group->boundingRect(), bounds);
    QCOMPARE(group->sceneBoundingRect(), sceneBounds);
    QCOMPARE(group->shape(), shape);
    QCOMPARE(pictureOf(&scene), before);

    // Once made, the items stay; a second call makes none.
    group->makePolygonItems();
    QCOMPARE(polygonsOf(group), polygons);
}

void tst_OvGraphicsStrokesGroup::colourChangesActOnTheData()
{
    OvGraphicsScene heldAsData(nullptr, false);
    OvGraphicsScene asItems(nullptr, false);
    OvGraphicsStrokesGroup *data = strokeOfData();
    OvGraphicsStrokesGroup *items = strokeOfData();
    heldAsData.addItem(data, true);
    asItems.addItem(items, true);
    items->makePolygonItems();

    using Group = OvGraphicsStrokesGroup;
    for (const int kind : {Group::CurrentColor, Group::ColorOnLightBackground, Group::ColorOnDarkBackground})
        QCOMPARE(data->color(kind), items->color(kind));
    // A page switched to dark and back, and the stroke given a colour of its own.
    for (OvGraphicsScene *scene : {&heldAsData, &asItems})
        scene->setBackground(true, OvPageBackground::Plain);
    QCOMPARE(pictureOf(&heldAsData), pictureOf(&asItems));
    QCOMPARE(data->color(Group::CurrentColor), items->color(Group::CurrentColor));
    QColor translucent(Qt::magenta);
    translucent.setAlphaF(0.4);
    for (Group *group : {data, items}) {
        group->setColor(translucent, Group::CurrentColor);
        group->setColor(Qt::cyan, Group::ColorOnLightBackground);
    }
    QCOMPARE(data->boundingRect(), items->boundingRect());
    QCOMPARE(pictureOf(&heldAsData), pictureOf(&asItems));
    for (OvGraphicsScene *scene : {&heldAsData, &asItems})
        scene->setBackground(false, OvPageBackground::Plain);
    QCOMPARE(data->color(Group::CurrentColor), QColor(Qt::cyan));
    QCOMPARE(pictureOf(&heldAsData), pictureOf(&asItems));
    QVERIFY(data->holdsPolygonData());
}

void tst_OvGraphicsStrokesGroup::copyHoldsTheDataUnderNewUuids()
{
    OvGraphicsScene scene(nullptr, false);
    OvGraphicsStrokesGroup *group = strokeOfData();
    scene.addItem(group, true);
    group->setTransform(QTransform().rotate(90));
    const QImage original = pictureOf(&scene);

    std::unique_ptr<OvGraphicsStrokesGroup> copy(dynamic_cast<OvGraphicsStrokesGroup *>(group->deepCopy()));
    QVERIFY(copy && copy->holdsPolygonData());
    QCOMPARE(copy->transform(), group->transform());
    QCOMPARE(copy->polygonData()->size(), group->polygonData()->size());
    QVERIFY(copy->uuid() != group->uuid());
    for (int i = 0; i < group->polygonData()->size(); ++i) {
        QCOMPARE(copy->polygonData()->polygon(i), group->polygonData()->polygon(i));
        QVERIFY(copy->polygonData()->uuid(i) != group->polygonData()->uuid(i));
    }
    // In the original's place the copy shows the same.
    scene.removeItem(group);
    scene.addItem(copy.get(), false);
    QCOMPARE(pictureOf(&scene), original);
    scene.removeItem(copy.get());
    scene.addItem(group, true);
    copy->makePolygonItems();
    QCOMPARE(polygonsOf(copy.get()).first()->zValue(), 3.0);
}

void tst_OvGraphicsStrokesGroup::eraserCutsAStrokeHeldAsData()
{
    auto *scene = new OvGraphicsScene(nullptr);
    scene->setUndoRecording(false);
    OvGraphicsStrokesGroup *group = strokeOfData();
    scene->addItem(group, true);
    scene->setUndoRecording(true);
    const QImage before = pictureOf(scene);

    // Down across the two ink segments, the marker and the red segment.
    OvTestEnvironment::setTool(0, OvStylusTool::Eraser);
    scene->inputDevicePress(QPointF(-30, -40), false, 0, 1.0);
    scene->inputDeviceMove(QPointF(-30, 60), 1.0, 0, 0);
    scene->inputDeviceRelease(0, 0);
    QVERIFY(!group->holdsPolygonData());
    const QImage erased = pictureOf(scene);
    // Along the cut no ink is left, away from it all of it.
    int inkLeft = 0;
    for (int y = 0; y < before.height(); ++y) {
        QCOMPARE(erased.pixel(100 - 30, y), qRgb(255, 255, 255));
        QCOMPARE(erased.pixel(100 + 60, y), before.pixel(100 + 60, y));
        inkLeft += qGray(erased.pixel(100 + 60, y)) < 200;
    }
    QVERIFY(inkLeft > 0);
    QVERIFY(qGray(before.pixel(100 - 30, 100 - 20)) < 128);
    QCOMPARE(mEnvironment->stack.count(), 1);

    // Undo brings every polygon back and redo the pieces; they come back on
    // top of their neighbours, which shifts shared antialiased edges by a shade.
    mEnvironment->stack.undo();
    QList<QPolygonF> outlines;
    for (OvGraphicsPolygonItem *polygon : polygonsOf(group))
        outlines.append(polygon->polygon());
    QCOMPARE(outlines.size(), 6);
    for (const QPolygonF &outline : {QPolygonF(band(-20, -60, 0)), QPolygonF(band(40, -30, 30))})
        QVERIFY(outlines.contains(outline));
    QVERIFY(largestDifference(pictureOf(scene), before) <= 2);
    mEnvironment->stack.redo();
    QVERIFY(largestDifference(pictureOf(scene), erased) <= 2);
    mEnvironment->stack.clear();
    delete scene;
}

void tst_OvGraphicsStrokesGroup::aPressOnItsInkMeetsTheStroke_data()
{
    QTest::addColumn<QPointF>("point");
    QTest::addColumn<bool>("meets");
    QTest::newRow("one segment") << QPointF(-40, -20) << true;
    QTest::newRow("where two segments overlap") << QPointF(0, -19) << true;
    QTest::newRow("where two marker segments overlap") << QPointF(10, 12) << true;
    QTest::newRow("beside the ink") << QPointF(55, 30) << false;
}

void tst_OvGraphicsStrokesGroup::aPressOnItsInkMeetsTheStroke()
{
    // What the board finds under a press or a small band is the stroke,
    // through one of its polygons or, held as data, through the group itself;
    // where the polygons overlap, both ways find it.
    QFETCH(QPointF, point);
    QFETCH(bool, meets);
    auto *scene = new OvGraphicsScene(nullptr);
    scene->setUndoRecording(false);
    OvGraphicsStrokesGroup *group = strokeOfData();
    scene->addItem(group, true);
    const auto strokeMet = [&]() {
        const QList<QGraphicsItem *> found = scene->items(point);
        const bool atPoint = std::any_of(found.begin(), found.end(), [&](QGraphicsItem *item) {
            return item == group || item->parentItem() == group;
        });
        const QList<QGraphicsItem *> inBand = scene->items(QRectF(point - QPointF(0.5, 0.5), QSizeF(1, 1)));
        const bool inSmallBand = std::any_of(inBand.begin(), inBand.end(), [&](QGraphicsItem *item) {
            return item == group || item->parentItem() == group;
        });
        return QPair<bool, bool>(atPoint, inSmallBand);
    };
    const QPair<bool, bool> expected(meets, meets);
    QVERIFY(group->holdsPolygonData());
    QCOMPARE(strokeMet(), expected);
    group->makePolygonItems();
    QCOMPARE(strokeMet(), expected);
    delete scene;
}

void tst_OvGraphicsStrokesGroup::penInkLooksAsItsItems_data()
{
    QTest::addColumn<qreal>("scale");
    QTest::addColumn<qreal>("width");
    QTest::addColumn<QColor>("color");
    QTest::addColumn<int>("largestChange");
    // A page's thumbnail draws it at about half its size.
    QTest::newRow("thumbnail, fine pen") << 0.5 << 4.0 << QColor(Qt::black) << 8;
    QTest::newRow("thumbnail, coloured ink") << 0.5 << 4.0 << QColor(30, 60, 220) << 8;
    QTest::newRow("thumbnail, medium pen") << 0.5 << 16.0 << QColor(Qt::black) << 8;
    QTest::newRow("on the board, fine pen") << 1.0 << 4.0 << QColor(Qt::black) << 8;
    // Polygons larger than the mask takes are drawn as their items draw them.
    QTest::newRow("on the board, medium pen") << 1.0 << 16.0 << QColor(Qt::black) << 0;
}

// A page's pen ink held as data against the same strokes as items, which is
// how the board draws what was just drawn: no more than 1 % of the dark
// pixels differ in number, and no pixel by more than a few shades.
void tst_OvGraphicsStrokesGroup::penInkLooksAsItsItems()
{
    QFETCH(qreal, scale);
    QFETCH(qreal, width);
    QFETCH(QColor, color);
    QFETCH(int, largestChange);

    OvGraphicsScene scene(nullptr, false);
    scene.setBackground(false, OvPageBackground::Plain);
    addPenStrokes(&scene, 150, width, color);
    const auto picture = [&] {
        const int side = qRound(200 * scale);
        QImage image(side, side, QImage::Format_ARGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing, true);
        scene.render(&painter, QRectF(image.rect()), QRectF(-100, -100, 200, 200));
        return image;
    };
    const QImage heldAsData = picture();
    for (OvGraphicsStrokesGroup *group : strokesGroupsOf(&scene))
        group->makePolygonItems();
    const QImage asItems = picture();

    const int dark = darkPixels(asItems);
    QVERIFY(dark > asItems.width() * asItems.height() / 10);
    QVERIFY2(std::abs(darkPixels(heldAsData) - dark) <= dark / 100,
             qPrintable(QStringLiteral("%1 dark pixels against %2").arg(darkPixels(heldAsData)).arg(dark)));
    QVERIFY2(largestDifference(heldAsData, asItems) <= largestChange,
             qPrintable(QString::number(largestDifference(heldAsData, asItems))));
}

QTEST_MAIN(tst_OvGraphicsStrokesGroup)
#include "tst_OvGraphicsStrokesGroup.moc"
