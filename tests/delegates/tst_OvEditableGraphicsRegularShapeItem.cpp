/*
 * Qt Test cases for regular polygons spanned by a drag and for freehand paths. A regular polygon
 * is made from a vertex count and a start point; dragTo() or a moved handle then sets the centre
 * and radius that its path follows. A freehand path grows point by point, gains a fill once it is
 * closed, and takes the angle of its end decorations from the path steps near that end.
 */
#include "OvTestEnvironment.h"

#include "delegates/OvAbstractHandle.h"
#include "delegates/OvEditableGraphicsRegularShapeItem.h"
#include "delegates/OvGraphicsFreehandItem.h"

#include <QGraphicsPathItem>
#include <QtTest>

#include <memory>

namespace {
bool near(const QPointF &a, const QPointF &b, qreal tolerance = 1e-6)
{
    return qAbs(a.x() - b.x()) <= tolerance && qAbs(a.y() - b.y()) <= tolerance;
}
}

// Regular polygons and freehand paths.
class tst_OvEditableGraphicsRegularShapeItem : public QObject
{
    Q_OBJECT

    std::unique_ptr<OvTestEnvironment> mEnvironment;

private slots:
    void initTestCase() { mEnvironment.reset(new OvTestEnvironment); }

    void typeNumbers()
    {
        QCOMPARE(OvEditableGraphicsRegularShapeItem(5, QPointF()).type(), 65558);
        QCOMPARE(OvGraphicsFreehandItem().type(), 65559);
    }

    void dragSpansTheSquareOfTheSmallerExtent_data()
    {
        QTest::addColumn<int>("vertices");
        QTest::addColumn<QPointF>("to");
        QTest::addColumn<QPointF>("center");
        QTest::addColumn<qreal>("radius");
        QTest::addColumn<QPointF>("corner");
        // The drag from (0, 0) covers 100 by 60, so the smaller extent gives a square of 60 with
        // centre (30, 30) and radius 30. The pentagon has corner 0 straight below the centre, at
        // (30, 30 + 30).
        QTest::newRow("pentagon") << 5 << QPointF(100, 60) << QPointF(30, 30) << 30.0 << QPointF(30, 60);
        QTest::newRow("up left") << 5 << QPointF(-80, 100) << QPointF(-40, 40) << 40.0 << QPointF(-40, 80);
        // Corner 0 is at 45 degrees here and at 60 for the hexagon, which gives both a flat edge
        // at the bottom.
        QTest::newRow("square") << 4 << QPointF(100, 100) << QPointF(50, 50) << 50.0
                                << QPointF(50 + 50 * std::cos(M_PI / 4), 50 + 50 * std::sin(M_PI / 4));
        QTest::newRow("hexagon") << 6 << QPointF(100, 100) << QPointF(50, 50) << 50.0
                                 << QPointF(50 + 50 * std::cos(M_PI / 3), 50 + 50 * std::sin(M_PI / 3));
    }
    void dragSpansTheSquareOfTheSmallerExtent()
    {
        QFETCH(int, vertices);
        QFETCH(QPointF, to);
        QFETCH(QPointF, center);
        QFETCH(qreal, radius);
        QFETCH(QPointF, corner);
        OvEditableGraphicsRegularShapeItem shape(vertices, QPointF(0, 0));
        shape.dragTo(to);
        QCOMPARE(shape.center(), center);
        QCOMPARE(shape.radius(), radius);
        const QPainterPath path = shape.path();
        // One element more than there are vertices, because the path returns to corner 0.
        QCOMPARE(path.elementCount(), vertices + 1);
        QVERIFY(near(OvAbstractGraphicsPathItem::elementPoint(path, 0), corner, 1e-4));
        QVERIFY(near(OvAbstractGraphicsPathItem::elementPoint(path, vertices), corner, 1e-4));
        // The top left corner of the square, not the start of the drag: for the drag to (-80, 100)
        // it is (-80, 0).
        QCOMPARE(shape.normalizedStartPoint(), center - QPointF(radius, radius));
    }

    void handleKeepsItsDistanceFromTheAnchor()
    {
        OvEditableGraphicsRegularShapeItem shape(4, QPointF(0, 0));
        shape.dragTo(QPointF(100, 100));
        shape.setStartPoint(shape.normalizedStartPoint());
        shape.placeHandles();
        OvAbstractHandle *handle = shape.handles().at(0);
        // The handle sits on the corner of the spanned square, not on the polygon, whose corner 0
        // is at about (85.4, 85.4).
        QCOMPARE(handle->pos(), QPointF(100, 100));
        // Closer than 28 to the polygon's left edge: pushed back to 28.
        const qreal left = shape.path().boundingRect().left();
        // left is read before the update changes the path: 50 - 35.4 = 14.6. An x of 10 is
        // therefore raised to 42.6 while y stays, and the radius is half the smaller distance from
        // (0, 0), about 21.3.
        handle->setPos(10, 200);
        shape.updateHandle(handle);
        QCOMPARE(handle->pos(), QPointF(left + 28, 200));
        QCOMPARE(shape.radius(), (left + 28) / 2);
        // Copies carry every field.
        std::unique_ptr<OvItem> copy(shape.deepCopy());
        auto *other = dynamic_cast<OvEditableGraphicsRegularShapeItem *>(copy.get());
        QCOMPARE(other->nVertices(), 4);
        QCOMPARE(other->path(), shape.path());
        QCOMPARE(other->center(), shape.center());
    }

    void noVerticesDrawsNothing()
    {
        OvEditableGraphicsRegularShapeItem shape(0, QPointF(0, 0));
        shape.dragTo(QPointF(50, 50));
        QVERIFY(shape.path().isEmpty());
    }

    void freehandGrowsAndGetsAFillWhenClosed()
    {
        OvGraphicsFreehandItem freehand;
        QVERIFY(freehand.hasStrokeColor());
        QVERIFY(!freehand.hasFillColor());
        freehand.setFillColor(Qt::red);
        freehand.setFillPattern(1);
        QVERIFY(!freehand.hasFillColor());
        for (int i = 0; i <= 20; ++i)
            freehand.addPoint(QPointF(10 * i, 0));
        // While points are being added the bounds are 10 wider on each side; ending creation takes
        // that margin away.
        QCOMPARE(freehand.boundingRect(), QRectF(0, 0, 200, 0).adjusted(-10, -10, 10, 10));
        freehand.setCreationMode(false);
        QCOMPARE(freehand.boundingRect(), QRectF(0, 0, 200, 0));
        freehand.setClosed(true);
        QVERIFY(freehand.hasFillColor());
        // The red set while the path was open was ignored, so it has to be set again.
        freehand.setFillColor(Qt::red);
        QCOMPARE(freehand.brush().color(), QColor(Qt::red));
    }

    void freehandEndsFollowTheMeanDirection()
    {
        // A step of 45 degrees and one of 0 (the page's y axis points down,
        // so up is a positive angle): the start follows 22.5 degrees.
        OvGraphicsFreehandItem freehand;
        for (const QPointF &p : {QPointF(0, 0), QPointF(10, -10), QPointF(20, -10)})
            freehand.addPoint(p);
        // Index 0 is the start and 1 the end. The result is the mean direction with its sign
        // reversed, -(45 + 0) / 2.
        QCOMPARE(freehand.decorationAngle(0), -22.5);
        // The end of a long path straight down takes its last nine steps.
        OvGraphicsFreehandItem down;
        // Of the 14 steps only the first slants, from x = 50 to 0. It lies outside the last nine,
        // so it must not affect the mean of 270 degrees.
        for (int i = 0; i < 15; ++i)
            down.addPoint(QPointF(i == 0 ? 50 : 0, 10 * i));
        QCOMPARE(down.decorationAngle(1), -270.0);
        // Next to directions near 360, a step at 0 degrees counts as 360.
        OvGraphicsFreehandItem dipping;
        dipping.addPoint(QPointF(0, 0));
        dipping.addPoint(QPointF(10, 0));
        dipping.addPoint(QPointF(20, 10));
        // A plain mean of 0 and 315 would be 157.5, pointing almost backwards; 360 and 315 give
        // 337.5.
        QCOMPARE(dipping.decorationAngle(0), -(360.0 + 315.0) / 2);
        dipping.setEndArrowType(2);
        dipping.updateDecorations();
        QVERIFY(dipping.endDecoration());
        std::unique_ptr<OvItem> copy(dipping.deepCopy());
        auto *other = dynamic_cast<OvGraphicsFreehandItem *>(copy.get());
        QVERIFY(other);
        // The source is still in creation, yet its copy is not.
        QVERIFY(!other->isInCreationMode());
        QCOMPARE(other->endArrowType(), 2);
        QCOMPARE(other->path(), dipping.path());
    }
};

QTEST_MAIN(tst_OvEditableGraphicsRegularShapeItem)
#include "tst_OvEditableGraphicsRegularShapeItem.moc"
