/*
 * Qt Test cases for the line and polygon items: dragging handles, adding points, leaving and
 * re-entering creation, and end decorations. A drag is imitated in two steps, moving the handle
 * with setPos() and then passing it to updateHandle(), which changes the path and can write a
 * snapped position back to the handle. Points come in through addPoint(); on a polygon, a point
 * close to its first or last corner stops creation instead of adding a corner. Decorations are
 * inspected after an explicit updateDecorations() call.
 */
#include "OvTestEnvironment.h"

#include "delegates/OvAbstractHandle.h"
#include "delegates/OvEditableGraphicsLineItem.h"

#include <QGraphicsPathItem>
#include <QGraphicsScene>
#include <QtTest>

#include <memory>

namespace {
// Compares each axis on its own. The default tolerance allows for expected points that are rounded
// to a few decimals.
bool near(const QPointF &a, const QPointF &b, qreal tolerance = 1e-3)
{
    return qAbs(a.x() - b.x()) <= tolerance && qAbs(a.y() - b.y()) <= tolerance;
}

QPointF at(const QPainterPath &path, int index)
{
    return OvAbstractGraphicsPathItem::elementPoint(path, index);
}

// Applies the decoration's own transform to its path bounds, so a scale set there counts towards
// the size while the position does not.
QSizeF decorationSize(const QGraphicsPathItem *decoration)
{
    return decoration->transform().mapRect(decoration->path().boundingRect()).size();
}
}

class tst_OvEditableGraphicsLineItem : public QObject
{
    Q_OBJECT

    std::unique_ptr<OvTestEnvironment> mEnvironment;

private slots:
    void initTestCase() { mEnvironment.reset(new OvTestEnvironment); }

    void endSnapsWithinADegree_data()
    {
        QTest::addColumn<QPointF>("to");
        QTest::addColumn<QPointF>("end");
        // An offset of 1.5 is 0.86 degrees, 3 is 1.72 and 4 is 2.29; 1.72 degrees snaps upwards
        // but not downwards. A snapped end keeps its distance from the start, so (100, -3) lands
        // on the axis at sqrt(100 * 100 + 3 * 3) = 100.045.
        QTest::newRow("up 1.5 snaps") << QPointF(100, -1.5) << QPointF(100.0112, 0);
        QTest::newRow("up 3 snaps") << QPointF(100, -3) << QPointF(100.045, 0);
        QTest::newRow("up 4 stays") << QPointF(100, -4) << QPointF(100, -4);
        QTest::newRow("down 1.5 snaps") << QPointF(100, 1.5) << QPointF(100.0112, 0);
        QTest::newRow("down 3 stays") << QPointF(100, 3) << QPointF(100, 3);
        // The y axis points down, so this direction counts as about 315.2 degrees. The length of
        // 99.35 is kept, which gives 99.35 / sqrt(2) = 70.25 on both axes.
        QTest::newRow("diagonal snaps to 315") << QPointF(70.5, 70) << QPointF(70.2507, 70.2507);
    }
    void endSnapsWithinADegree()
    {
        QFETCH(QPointF, to);
        QFETCH(QPointF, end);
        OvEditableGraphicsLineItem line;
        line.setLine(QPointF(0, 0), QPointF(100, 0));
        line.placeHandles();
        // Handle 0 belongs to the start point and handle 1 to the end point.
        OvAbstractHandle *handle = line.handles().at(1);
        handle->setPos(to);
        line.updateHandle(handle);
        QVERIFY2(near(line.endPoint(), end), qPrintable(QString("%1,%2").arg(line.endPoint().x()).arg(line.endPoint().y())));
        QCOMPARE(line.startPoint(), QPointF(0, 0));
        QVERIFY(near(handle->pos(), line.endPoint()));
    }

    void startSnapsOppositeTheAngle()
    {
        OvEditableGraphicsLineItem line;
        line.setLine(QPointF(0, 0), QPointF(100, 0));
        OvAbstractHandle *handle = line.handles().at(0);
        handle->setPos(0, 1.5);
        line.updateHandle(handle);
        // The end stays fixed and the length of 100.0112 is kept, so the start moves to 100 -
        // 100.0112 = -0.0112.
        QVERIFY(near(line.startPoint(), QPointF(-0.0112, 0)));
        QCOMPARE(line.endPoint(), QPointF(100, 0));
        // Without the snap flag the end simply follows.
        line.setCreating(false);
        handle->setPos(0, 1.5);
        line.updateHandle(handle);
        QCOMPARE(line.startPoint(), QPointF(0, 1.5));
    }

    void lineKeepsFirstAndLastOfItsPoints()
    {
        OvEditableGraphicsLineItem line;
        line.addPoint(QPointF(1, 2));
        QCOMPARE(line.endPoint(), QPointF(1, 2));
        line.addPoint(QPointF(30, 40));
        // A third point replaces the end rather than adding a segment.
        line.addPoint(QPointF(50, 60));
        QCOMPARE(line.path().elementCount(), 2);
        QCOMPARE(line.startPoint(), QPointF(1, 2));
        QCOMPARE(line.endPoint(), QPointF(50, 60));
        QCOMPARE(line.handles().size(), 2);
    }

    void polygonClosesOnItsFirstPoint()
    {
        OvEditableGraphicsPolygonItem polygon;
        for (const QPointF &p : {QPointF(0, 0), QPointF(100, 0), QPointF(100, 100)})
            polygon.addPoint(p);
        QCOMPARE(polygon.handles().size(), 3);
        QVERIFY(polygon.isInCreationMode());
        // (4, 5) is 6.4 away from the first point, within the capture radius of 10. It closes the
        // polygon and is itself dropped: element 3 repeats (0, 0) and gets no handle of its own.
        polygon.addPoint(QPointF(4, 5));
        QVERIFY(polygon.isClosed());
        QVERIFY(!polygon.isInCreationMode());
        QCOMPARE(polygon.handles().size(), 3);
        QCOMPARE(polygon.path().elementCount(), 4);
        QCOMPARE(at(polygon.path(), 3), QPointF(0, 0));
        // Moving corner 0 moves the closing point with it.
        OvAbstractHandle *first = polygon.handles().at(0);
        first->setPos(-20, -10);
        polygon.updateHandle(first);
        QCOMPARE(at(polygon.path(), 0), QPointF(-20, -10));
        QCOMPARE(at(polygon.path(), 3), QPointF(-20, -10));
        QCOMPARE(at(polygon.path(), 1), QPointF(100, 0));
        // Back into creation: the closing segment goes, drawing goes on.
        polygon.reopen();
        polygon.setCreationMode(true);
        QVERIFY(!polygon.isClosed());
        QCOMPARE(polygon.path().elementCount(), 3);
        // This is far from the moved first corner at (-20, -10), so it becomes a fourth corner
        // instead of closing the shape again.
        polygon.addPoint(QPointF(0, 100));
        QCOMPARE(polygon.path().elementCount(), 4);
        QCOMPARE(at(polygon.path(), 3), QPointF(0, 100));
        QCOMPARE(polygon.handles().size(), 4);
        QCOMPARE(polygon.handles().last()->id(), 3);
    }

    // Leaving creation drops the capture margin from the bounds; a page whose
    // index missed that kept the removed polygon in the margin's cells.
    void polygonLeavingCreationLeavesNoTraceInThePageIndex()
    {
        QGraphicsScene page(-1000, -1000, 2000, 2000);
        // A fixed depth keeps the scene from choosing the depth of its index itself, which for a
        // single item could be too coarse to show a stale cell.
        page.setBspTreeDepth(8);
        auto *polygon = new OvEditableGraphicsPolygonItem;
        page.addItem(polygon);
        polygon->addPoint(QPointF(0, 0));
        // The margin is half the 20-pixel capture circle.
        const QRectF margin(-10, -8, 3, 3);
        // The rect spans -10 to -7 by -8 to -5, inside the margin around (0, 0) but away from the
        // point itself, so a hit comes from the margin alone.
        QVERIFY(page.items(margin, Qt::IntersectsItemBoundingRect).contains(polygon));
        polygon->setCreationMode(false);
        QVERIFY(!page.items(margin, Qt::IntersectsItemBoundingRect).contains(polygon));
        // removeItem() hands ownership back, so the polygon is deleted by hand, and only after the
        // last query, because an index entry left behind would still point at it.
        page.removeItem(polygon);
        QVERIFY(page.items(page.sceneRect(), Qt::IntersectsItemBoundingRect).isEmpty());
        delete polygon;
    }

    void polygonEndsOpenOnItsLastPoint()
    {
        OvEditableGraphicsPolygonItem polygon;
        // (103, 98) is 3.6 away from the last corner and ends the polygon open; like a closing
        // point it is not stored.
        for (const QPointF &p : {QPointF(0, 0), QPointF(100, 0), QPointF(100, 100), QPointF(103, 98)})
            polygon.addPoint(p);
        QVERIFY(polygon.isOpenEnded());
        QVERIFY(!polygon.isClosed());
        QVERIFY(!polygon.isInCreationMode());
        QCOMPARE(polygon.path().elementCount(), 3);
        QCOMPARE(polygon.handles().size(), 3);
        std::unique_ptr<OvItem> copy(polygon.deepCopy());
        auto *other = dynamic_cast<OvEditableGraphicsPolygonItem *>(copy.get());
        QVERIFY(other);
        QCOMPARE(other->handles().size(), 3);
        QCOMPARE(other->handles().at(2)->pos(), QPointF(100, 100));
        // The copy has handles of its own, parented to itself and not to the source.
        QCOMPARE(other->handles().at(2)->parentItem(), other);
    }

    void arrowHeadsScaleWithThePen_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("width");
        QTest::addColumn<QSizeF>("size");
        // Sizes grow with the pen width: the arrow is 8 by 6 per unit, so 80 by 60 at width 10,
        // and the dot is 4 by 4 per unit, so 16 by 16 at width 4.
        QTest::newRow("arrow 1") << 2 << 1 << QSizeF(8, 6);
        QTest::newRow("arrow 10") << 2 << 10 << QSizeF(80, 60);
        QTest::newRow("dot 4") << 1 << 4 << QSizeF(16, 16);
    }
    void arrowHeadsScaleWithThePen()
    {
        QFETCH(int, type);
        QFETCH(int, width);
        QFETCH(QSizeF, size);
        OvEditableGraphicsLineItem line;
        line.setStrokeSize(width);
        line.setStrokeColor(Qt::red);
        line.setLine(QPointF(0, 0), QPointF(200, 0));
        line.setEndArrowType(type);
        line.updateDecorations();
        QGraphicsPathItem *end = line.endDecoration();
        QVERIFY(end);
        QCOMPARE(end->pos(), QPointF(200, 0));
        const QSizeF got = decorationSize(end);
        QVERIFY(qAbs(got.width() - size.width()) < 1e-6 && qAbs(got.height() - size.height()) < 1e-6);
        QCOMPARE(end->brush().color(), QColor(Qt::red));
        QCOMPARE(end->pen().width(), 0);
        // The arrow's tip points away from the line.
        if (type == 2)
            QCOMPARE(end->mapToParent(QPointF(2, 0)), QPointF(200 + 2 * width, 0));
    }

    void decorationsComeAndGoWithTheirTypes()
    {
        OvEditableGraphicsLineItem line;
        line.addPoint(QPointF(0, 0));
        line.setStartArrowType(2);
        line.setEndArrowType(1);
        // With a single point the types are only remembered; the decorations appear once there is
        // a second point.
        line.updateDecorations();
        QVERIFY(!line.startDecoration());
        QVERIFY(!line.endDecoration());
        line.addPoint(QPointF(0, 100));
        line.updateDecorations();
        QGraphicsPathItem *start = line.startDecoration();
        QVERIFY(start);
        QVERIFY(line.endDecoration());
        // Setting the type it already has keeps the same decoration object, while type 0 removes
        // it at once, without updateDecorations().
        line.setStartArrowType(2);
        QCOMPARE(line.startDecoration(), start);
        line.setStartArrowType(0);
        QVERIFY(!line.startDecoration());
        // In edit mode the decorations lie below the handles.
        line.setEditMode(true);
        line.updateDecorations();
        // childItems() is sorted in stacking order, so a smaller index means further down.
        const QList<QGraphicsItem *> children = line.childItems();
        QVERIFY(children.indexOf(line.endDecoration()) < children.indexOf(line.handles().first()));
        std::unique_ptr<OvItem> copy(line.deepCopy());
        auto *other = dynamic_cast<OvEditableGraphicsLineItem *>(copy.get());
        other->updateDecorations();
        QVERIFY(other->endDecoration());
        QVERIFY(other->endDecoration() != line.endDecoration());
        QCOMPARE(other->endArrowType(), 1);
        QCOMPARE(other->startArrowType(), 0);
    }
};

QTEST_MAIN(tst_OvEditableGraphicsLineItem)
#include "tst_OvEditableGraphicsLineItem.moc"
