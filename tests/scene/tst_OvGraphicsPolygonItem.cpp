/*
 * Checks the polygons that strokes are drawn with, the strokes that link them and the groups that
 * hold them. A polygon is built either from a line and a width, which it then remembers as its
 * nominal width, or from a bare outline, which has none. A stroke lists its polygons and ends when
 * the last one leaves it, while a group acts as the graphics parent of its polygons. The tests
 * build their own items, so they depend on each other only through the shared environment made
 * before the first one.
 */
#include "OvInkTestSupport.h"

#include "delegates/OvGraphicsItemDelegate.h"

#include <QSet>
#include <QtTest>

#include <cmath>

namespace {

// A stroke that tells when it is destroyed.
class WatchedStroke : public OvGraphicsStroke
{
public:
    // The flag must outlive the stroke, because the destructor writes through this pointer.
    explicit WatchedStroke(bool *destroyed)
        : mDestroyed(destroyed)
    {
    }
    ~WatchedStroke() override { *mDestroyed = true; }

private:
    bool *mDestroyed;
};

} // namespace

// Stroke polygons, strokes and strokes groups.
class tst_OvGraphicsPolygonItem : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void construction();
    void everyPolygonGetsARandomUuid();
    // Qt Test calls the slot ending in _data first, then runs the slot of the same name once for
    // each row.
    void penAlpha_data();
    void penAlpha();
    void hasPressure_data();
    void hasPressure();
    void strokeLivesWithItsPolygons();
    void strokeKeepsEachPolygonOnce();
    void subtract();
    void polygonCopy();
    void groupColors();
    void groupCopy();
    void groupShape();

private:
    OvTestEnvironment *mEnvironment = nullptr;
};

void tst_OvGraphicsPolygonItem::initTestCase()
{
    // Qt Test runs initTestCase before the other test slots, so they find the environment in
    // place.
    mEnvironment = new OvTestEnvironment;
}

void tst_OvGraphicsPolygonItem::construction()
{
    OvGraphicsPolygonItem fromLine(QLineF(0, 0, 100, 0), 10);
    // 65537 is QGraphicsItem::UserType (65536) plus 1. A renumbered type enum makes this literal
    // fail.
    QCOMPARE(fromLine.type(), 65537);
    QVERIFY(fromLine.hasNominalWidth());
    QCOMPARE(fromLine.nominalWidth(), qreal(10));
    QCOMPARE(fromLine.sourceLine(), QLineF(0, 0, 100, 0));
    const QRectF bounds = fromLine.polygon().boundingRect();
    // The outline reaches half the width past each end of the line: with width 10 it starts at -5
    // and measures 100 + 2 * 5 = 110. The tolerance allows for rounding in the outline's points.
    QVERIFY(std::abs(bounds.left() + 5) < 0.01 && std::abs(bounds.width() - 110) < 0.01);
    QCOMPARE(fromLine.data(OvGraphicsItemData::ZLayerScopeKey).toInt(), int(OvZLayerScope::DrawingScope));
    QCOMPARE(fromLine.data(OvGraphicsItemData::UuidKey).toString(), fromLine.uuid().toString());
    QVERIFY(fromLine.data(OvGraphicsItemData::UuidKey).toString().startsWith('{'));

    OvGraphicsPolygonItem fromPolygon(QPolygonF(QRectF(0, 0, 5, 5)));
    QVERIFY(!fromPolygon.hasNominalWidth());
    // A polygon made from an outline answers -1, so check hasNominalWidth() before calculating
    // with the width.
    QCOMPARE(fromPolygon.nominalWidth(), qreal(-1));
    QVERIFY(fromPolygon.uuid() != fromLine.uuid());
    QVERIFY(!fromPolygon.stroke());
    QVERIFY(!fromPolygon.strokesGroup());
    // Hit-testing uses the rectangle, not the outline.
    QVERIFY(fromLine.shape().contains(QPointF(-4.9, -4.9)));
}

void tst_OvGraphicsPolygonItem::everyPolygonGetsARandomUuid()
{
    // A set drops duplicates, so its size reaches 2000 only if no two polygons got the same uuid.
    QSet<QUuid> seen;
    for (int i = 0; i < 2000; ++i) {
        const OvGraphicsPolygonItem polygon(QPolygonF(QRectF(0, 0, 1, 1)));
        const QUuid uuid = polygon.uuid();
        QCOMPARE(uuid.version(), QUuid::Random);
        QCOMPARE(uuid.variant(), QUuid::DCE);
        QCOMPARE(polygon.data(OvGraphicsItemData::UuidKey).toString(), uuid.toString());
        seen.insert(uuid);
    }
    QCOMPARE(seen.size(), 2000);
}

void tst_OvGraphicsPolygonItem::penAlpha_data()
{
    QTest::addColumn<qreal>("alpha");
    QTest::addColumn<qreal>("penAlpha"); // -1: no pen

    // The divisor of the fill's alpha does not rise or fall steadily with it: 0.5 and 0.2 are
    // divided by 12, while 0.7, 0.6 and 0.1 are divided by 5 and 0.9 by 2. For example, 0.7 / 5
    // gives a pen alpha of 0.14.
    QTest::newRow("0.5") << qreal(0.5) << qreal(0.5 / 12);
    QTest::newRow("0.2") << qreal(0.2) << qreal(0.2 / 12);
    QTest::newRow("0.7") << qreal(0.7) << qreal(0.14);
    QTest::newRow("0.6") << qreal(0.6) << qreal(0.12);
    QTest::newRow("0.1") << qreal(0.1) << qreal(0.02);
    QTest::newRow("0.9") << qreal(0.9) << qreal(0.45);
    QTest::newRow("opaque") << qreal(1.0) << qreal(-1);
}

void tst_OvGraphicsPolygonItem::penAlpha()
{
    QFETCH(qreal, alpha);
    QFETCH(qreal, penAlpha);

    OvGraphicsPolygonItem polygon(QLineF(0, 0, 10, 0), 4);
    QColor color(200, 30, 40);
    color.setAlphaF(alpha);
    polygon.setColor(color);
    QCOMPARE(polygon.color(), color);
    QCOMPARE(polygon.brush().style(), Qt::SolidPattern);
    if (penAlpha < 0) {
        QVERIFY(!polygon.hasAlpha());
        QCOMPARE(polygon.pen().style(), Qt::NoPen);
    } else {
        QVERIFY(polygon.hasAlpha());
        QCOMPARE(polygon.pen().style(), Qt::SolidLine);
        // rgb() leaves the alpha out, so this compares the base colour alone; the pen's weaker
        // alpha is checked on its own next.
        QCOMPARE(polygon.pen().color().rgb(), color.rgb());
        // QColor stores its channels as integers, so the alpha read back is only close to the
        // fraction that was set.
        QVERIFY2(std::abs(polygon.pen().color().alphaF() - penAlpha) < 1e-3,
                 qPrintable(QString::number(polygon.pen().color().alphaF())));
    }
}

void tst_OvGraphicsPolygonItem::hasPressure_data()
{
    QTest::addColumn<QList<qreal>>("widths"); // -1: a polygon without nominal line
    QTest::addColumn<bool>("pressure");

    // Three polygons are the fewest here that show pressure: 4, 4, 6 counts, but 4, 6 does not,
    // although its widths differ. A piece without a nominal width counts as a differing width, so
    // 4, 4, -1 has pressure too.
    QTest::newRow("4, 4, 6") << QList<qreal>{4, 4, 6} << true;
    QTest::newRow("4, 4, 4") << QList<qreal>{4, 4, 4} << false;
    QTest::newRow("4, 6") << QList<qreal>{4, 6} << false;
    QTest::newRow("one") << QList<qreal>{4} << false;
    QTest::newRow("cut piece") << QList<qreal>{4, 4, -1} << true;
}

void tst_OvGraphicsPolygonItem::hasPressure()
{
    QFETCH(QList<qreal>, widths);
    QFETCH(bool, pressure);

    auto *stroke = new OvGraphicsStroke;
    QList<OvGraphicsPolygonItem *> polygons;
    for (int i = 0; i < widths.size(); ++i) {
        const qreal width = widths.at(i);
        // A negative width picks the outline constructor and gives a unit square at x = i. The
        // other widths give segments laid end to end, from i to i + 1.
        auto *polygon = width < 0 ? new OvGraphicsPolygonItem(QPolygonF(QRectF(i, 0, 1, 1)))
                                  : new OvGraphicsPolygonItem(QLineF(i, 0, i + 1, 0), width);
        polygon->setStroke(stroke);
        polygons.append(polygon);
    }
    // This must be read before the polygons are deleted, because the stroke ends with its last
    // polygon. For the same reason the test has no delete of its own for the stroke.
    QCOMPARE(stroke->hasPressure(), pressure);
    qDeleteAll(polygons);
}

void tst_OvGraphicsPolygonItem::strokeLivesWithItsPolygons()
{
    bool destroyed = false;
    // The stroke has to be on the heap, since it is deleted when its last polygon leaves it.
    auto *stroke = new WatchedStroke(&destroyed);
    auto *first = new OvGraphicsPolygonItem(QLineF(0, 0, 1, 0), 2);
    auto *second = new OvGraphicsPolygonItem(QLineF(1, 0, 2, 0), 2);
    first->setStroke(stroke);
    second->setStroke(stroke);

    delete first;
    QVERIFY(!destroyed);
    // The list shows that a deleted polygon takes itself out of its stroke. If it stayed there,
    // the stroke would hold a pointer to freed memory.
    QCOMPARE(stroke->polygons(), QList<OvGraphicsPolygonItem *>{second});

    // Moving the last polygon to another stroke ends the first one.
    auto *other = new OvGraphicsStroke;
    second->setStroke(other);
    QVERIFY(destroyed);
    QCOMPARE(other->polygons(), QList<OvGraphicsPolygonItem *>{second});

    // Null is a valid argument here: it detaches the polygon and leaves it without a stroke.
    second->setStroke(nullptr);
    QVERIFY(!second->stroke());
    delete second;
}

void tst_OvGraphicsPolygonItem::strokeKeepsEachPolygonOnce()
{
    OvGraphicsStroke stroke;
    OvGraphicsPolygonItem a(QLineF(0, 0, 1, 0), 2);
    OvGraphicsPolygonItem b(QLineF(1, 0, 2, 0), 2);
    stroke.addPolygon(&a);
    stroke.addPolygon(&b);
    stroke.addPolygon(&a);
    // Adding a polygon again moves it to the end instead of listing it twice: a, b and then a once
    // more gives b, a.
    QCOMPARE(stroke.polygons(), (QList<OvGraphicsPolygonItem *>{&b, &a}));
    stroke.remove(&a);
    // The second removal finds nothing to remove and leaves b in the list.
    stroke.remove(&a);
    QCOMPARE(stroke.polygons(), QList<OvGraphicsPolygonItem *>{&b});
}

void tst_OvGraphicsPolygonItem::subtract()
{
    OvGraphicsPolygonItem segment(QLineF(0, 0, 100, 0), 10);
    // This band covers y from 45 to 55 and the segment covers -5 to 5, so they cannot meet. A
    // nominal width that is still there is the sign that the outline was not replaced.
    OvGraphicsPolygonItem far(QLineF(0, 50, 100, 50), 10);
    segment.subtract(&far);
    QVERIFY(segment.hasNominalWidth());

    // Inside the bounding rectangle but not touching the band: nothing changes.
    OvGraphicsPolygonItem corner(QPolygonF(QRectF(-5, -5, 0.5, 0.5)));
    segment.subtract(&corner);
    QVERIFY(segment.hasNominalWidth());

    // This upright band covers x from 45 to 55 over the segment's full height and cuts it in two
    // around x = 50. What is left is no longer one line with a width, so the nominal width goes.
    OvGraphicsPolygonItem over(QLineF(50, -20, 50, 20), 10);
    segment.subtract(&over);
    QVERIFY(!segment.hasNominalWidth());
    QVERIFY(!segment.polygon().containsPoint(QPointF(50, 0), Qt::OddEvenFill));
    QVERIFY(segment.polygon().containsPoint(QPointF(20, 0), Qt::OddEvenFill));
    QVERIFY(segment.polygon().containsPoint(QPointF(80, 0), Qt::OddEvenFill));
}

void tst_OvGraphicsPolygonItem::polygonCopy()
{
    OvGraphicsPolygonItem original(QLineF(0, 0, 30, 0), 6);
    original.setColor(QColor(0, 0, 255, 128));
    original.setColorOnDarkBackground(Qt::yellow);
    original.setColorOnLightBackground(Qt::blue);
    original.setData(OvGraphicsItemData::LayerTypeKey, OvItemLayerType::GraphicLayer);
    original.setTransform(QTransform::fromTranslate(3, 4));
    original.setStroke(new OvGraphicsStroke);

    // deepCopy() returns a more general type, hence the cast. The caller owns the copy, which the
    // unique_ptr then deletes.
    std::unique_ptr<OvGraphicsPolygonItem> copy(static_cast<OvGraphicsPolygonItem *>(original.deepCopy()));
    QCOMPARE(copy->polygon(), original.polygon());
    QCOMPARE(copy->sourceLine(), original.sourceLine());
    QCOMPARE(copy->nominalWidth(), qreal(6));
    QVERIFY(copy->hasNominalWidth());
    QCOMPARE(copy->transform(), original.transform());
    QCOMPARE(copy->brush(), original.brush());
    QCOMPARE(copy->pen(), original.pen());
    QVERIFY(copy->hasAlpha());
    QCOMPARE(copy->colorOnDarkBackground(), QColor(Qt::yellow));
    QCOMPARE(copy->colorOnLightBackground(), QColor(Qt::blue));
    QCOMPARE(copy->data(OvGraphicsItemData::LayerTypeKey), original.data(OvGraphicsItemData::LayerTypeKey));
    // Identity is not copied: the copy gets its own uuid and its own stroke. A shared stroke would
    // list the original as well as the copy.
    QVERIFY(copy->uuid() != original.uuid());
    QVERIFY(copy->stroke() && copy->stroke() != original.stroke());
    QCOMPARE(copy->stroke()->polygons(), QList<OvGraphicsPolygonItem *>{copy.get()});
}

void tst_OvGraphicsPolygonItem::groupColors()
{
    OvGraphicsStrokesGroup group;
    QVERIFY(!group.color(OvGraphicsStrokesGroup::CurrentColor).isValid());
    group.setColor(Qt::red, OvGraphicsStrokesGroup::CurrentColor);

    // These are on the heap because the group becomes their parent, and a QGraphicsItem deletes
    // its children.
    auto *a = new OvGraphicsPolygonItem(QLineF(0, 0, 10, 0), 2);
    auto *b = new OvGraphicsPolygonItem(QLineF(10, 0, 20, 0), 2);
    a->setColor(Qt::green);
    b->setColor(Qt::black);
    b->setColorOnDarkBackground(Qt::white);
    group.addToGroup(a);
    group.addToGroup(b);
    // The group now reports the colours of b, the polygon added last, and neither the green of a
    // nor the red set while the group was empty.
    QCOMPARE(group.color(OvGraphicsStrokesGroup::CurrentColor), QColor(Qt::black));
    QCOMPARE(group.color(OvGraphicsStrokesGroup::ColorOnDarkBackground), QColor(Qt::white));

    // Setting one kind of colour reaches the polygons but leaves their other kinds alone, so a
    // stays green.
    group.setColor(Qt::cyan, OvGraphicsStrokesGroup::ColorOnLightBackground);
    QCOMPARE(a->colorOnLightBackground(), QColor(Qt::cyan));
    QCOMPARE(a->color(), QColor(Qt::green));
    group.setColor(Qt::magenta, OvGraphicsStrokesGroup::CurrentColor);
    QCOMPARE(a->color(), QColor(Qt::magenta));
    QCOMPARE(b->color(), QColor(Qt::magenta));
}

void tst_OvGraphicsPolygonItem::groupCopy()
{
    OvGraphicsStrokesGroup group;
    QCOMPARE(group.type(), 65548);
    QCOMPARE(group.data(OvGraphicsItemData::LayerTypeKey).toInt(), int(OvItemLayerType::ObjectLayer));
    QCOMPARE(group.data(OvGraphicsItemData::ZLayerScopeKey).toInt(), int(OvZLayerScope::ObjectScope));
    QVERIFY(group.delegate());
    QVERIFY(group.delegate()->isFlippable() && group.delegate()->isRotatable());
    QVERIFY(group.delegate()->canHaveAction());
    QVERIFY(group.flags() & QGraphicsItem::ItemIsSelectable);

    auto *stroke = new OvGraphicsStroke;
    for (int i = 0; i < 3; ++i) {
        auto *polygon = new OvGraphicsPolygonItem(QLineF(10 * i, 0, 10 * i + 10, 5), 3);
        polygon->setStroke(stroke);
        polygon->setColor(Qt::darkGreen);
        group.addToGroup(polygon);
        // The link to the strokes group is set separately from the parent that addToGroup() gives.
        // The copies are checked for this link below.
        polygon->setStrokesGroup(&group);
    }
    // Qt applies the call made last to a point first, so points are scaled by 2 along x and then
    // turned by 30 degrees.
    const QTransform turned = QTransform().rotate(30).scale(2, 1);
    group.setTransform(turned);
    group.setData(OvGraphicsItemData::LockedKey, true);

    std::unique_ptr<OvGraphicsStrokesGroup> copy(static_cast<OvGraphicsStrokesGroup *>(group.deepCopy()));
    // Copying must leave the original's transform as it was, so that is checked as well as the
    // copy's.
    QCOMPARE(group.transform(), turned);
    QCOMPARE(copy->transform(), turned);
    QCOMPARE(copy->data(OvGraphicsItemData::LockedKey).toBool(), true);
    QVERIFY(copy->uuid() != group.uuid());
    const QList<OvGraphicsPolygonItem *> originals = polygonsOf(&group);
    const QList<OvGraphicsPolygonItem *> copies = polygonsOf(copy.get());
    QCOMPARE(copies.size(), 3);
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(copies.at(i)->strokesGroup(), copy.get());
        QVERIFY(copies.at(i)->stroke() != stroke);
        // The three originals share one stroke, but each copy has a stroke of its own that holds
        // only that copy.
        QCOMPARE(copies.at(i)->stroke()->polygons().size(), 1);
        QCOMPARE(copies.at(i)->color(), QColor(Qt::darkGreen));
        // Equal scene rectangles show that the group's transform reaches the copied polygons
        // exactly once.
        QCOMPARE(copies.at(i)->sceneBoundingRect(), originals.at(i)->sceneBoundingRect());
    }
}

void tst_OvGraphicsPolygonItem::groupShape()
{
    QGraphicsScene scene;
    auto *group = new OvGraphicsStrokesGroup;
    // The two polygons sit in opposite corners of the group's rectangle, so (50, 50) is inside the
    // rectangle but on neither of them.
    auto *a = new OvGraphicsPolygonItem(QLineF(0, 0, 10, 0), 2);
    auto *b = new OvGraphicsPolygonItem(QLineF(90, 90, 100, 90), 2);
    group->addToGroup(a);
    group->addToGroup(b);
    scene.addItem(group);
    // Unselected, only the polygons answer; selected, the whole rectangle.
    QVERIFY(!group->shape().contains(QPointF(50, 50)));
    QVERIFY(group->shape().contains(QPointF(5, 0)));
    group->setSelected(true);
    QVERIFY(group->shape().contains(QPointF(50, 50)));
}

QTEST_MAIN(tst_OvGraphicsPolygonItem)
#include "tst_OvGraphicsPolygonItem.moc"
