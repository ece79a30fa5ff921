/*
 * Checks the geometry, painting and input handling of a set-square item against numbers worked out
 * for a scale of 4 pixels per millimetre. Tests of pure geometry and painting build the triangle
 * on the stack, while those that click, drag or draw put it in a scene. Painting is checked by
 * recording the lines sent to a paint device, and input by sending mouse and hover events or pen
 * strokes. The environment is created once and reset before each test, along with a new document
 * and scene. Expected positions use the item's own coordinates as scene coordinates.
 */
#include "OvRecordingPaintDevice.h"
#include "OvTestEnvironment.h"
#include "OvToolTestSupport.h"

#include "board/OvDrawingController.h"
#include "board/OvStylusTool.h"
#include "documents/OvDocumentProxy.h"
#include "scene/OvGraphicsScene.h"
#include "tools/OvGraphicsTriangle.h"

#include <QPainter>
#include <QSignalSpy>
#include <QTest>

#include <memory>

// The set-square at 4 pixels per millimetre: its frame and window in the
// four orientations, graduations, handles, flips and ink along its leg.
class tst_OvGraphicsTriangle : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    // Qt Test calls this before each test function and again before each row of a data-driven one,
    // so no row sees the scene or tool left by the row before.
    void init();
    void defaultGeometry();
    void orientations_data();
    void orientations();
    void graduationsStopBeforeTheCorner();
    void flipMovesGraduations();
    void pressInWindowReachesItemBelow();
    void handleDragStops_data();
    void handleDragStops();
    void flipButtons();
    void drawAlongLeg_data();
    void drawAlongLeg();

private:
    OvGraphicsTriangle *triangleOnPage(int tool);
    static QMap<int, QLineF> ticksOf(OvGraphicsTriangle *triangle);

    OvTestEnvironment *mEnvironment = nullptr;
    // The scene is built on a raw pointer to this document, so the document must outlive it.
    // Declaring it first makes the scene the earlier of the two to be destroyed.
    std::unique_ptr<OvDocumentProxy> mDocument;
    std::unique_ptr<OvGraphicsScene> mScene;
};

void tst_OvGraphicsTriangle::initTestCase()
{
    mEnvironment = new OvTestEnvironment;
    // The expected tick positions depend on this value: neighbouring millimetres lie 4 pixels
    // apart, whatever the screen's real density.
    OvAbstractDrawRuler::overridePixelsPerMillimeter(4);
}

void tst_OvGraphicsTriangle::init()
{
    // The old scene goes before the environment is reset and before its document is replaced
    // below, because it still holds a pointer to that document.
    mScene.reset();
    mEnvironment->reset();
    mDocument = std::make_unique<OvDocumentProxy>();
    mScene = std::make_unique<OvGraphicsScene>(mDocument.get());
}

// Sets the tool before the hover, then enters at (30, 200), which lies on the left frame band of
// the default bottom-left triangle. The hover makes the triangle the active ruler, which
// drawAlongLeg relies on. The scene holds the item from here on, so callers must not delete it.
OvGraphicsTriangle *tst_OvGraphicsTriangle::triangleOnPage(int tool)
{
    OvTestEnvironment::setTool(0, tool);
    auto *triangle = new OvGraphicsTriangle;
    mScene->addItem(triangle, true);
    sendHover(triangle, QEvent::GraphicsSceneHoverEnter, QPointF(30, 200));
    return triangle;
}

// Paints the graduations into a recording device and keys each line by its starting x, cut to an
// integer. Two lines starting at the same x would leave one entry, so the map's size counts
// distinct positions.
QMap<int, QLineF> tst_OvGraphicsTriangle::ticksOf(OvGraphicsTriangle *triangle)
{
    OvRecordingPaintDevice device;
    QPainter painter(&device);
    triangle->paintGraduations(&painter);
    painter.end();
    QMap<int, QLineF> ticks;
    for (const QLineF &line : device.engine.lines)
        ticks.insert(int(line.x1()), line);
    return ticks;
}

// Compares by distance, since the inner corners come from square roots and the expected values are
// rounded to four decimals.
static bool near(const QPointF &a, const QPointF &b)
{
    return QLineF(a, b).length() < 0.01;
}

void tst_OvGraphicsTriangle::defaultGeometry()
{
    OvGraphicsTriangle triangle;
    QCOMPARE(int(triangle.type()), 65549);
    QCOMPARE(triangle.boundingRect(), QRectF(0, 0, 800, 400));
    // The window's slanted side runs 70 from the hypotenuse, measured at right angles. With a
    // slope of 1/2 that is 70 * sqrt(1.25), about 78.26, straight down; at x = 70 the hypotenuse
    // is at 35, giving about 113.26.
    QVERIFY(near(triangle.innerPointA(), QPointF(70, 113.2605)));
    QVERIFY(near(triangle.innerPointB(), QPointF(70, 330)));
    // On the window's lower side, y = 330, the slanted side is reached at x = 2 * (330 - 78.26),
    // about 503.48.
    QVERIFY2(near(triangle.innerPointC(), QPointF(503.4752, 330)), qPrintable(QString::number(triangle.innerPointC().x())));
    QCOMPARE(triangle.rotationCenter(), QPointF(10, 400));
    QVERIFY(!(triangle.flags() & QGraphicsItem::ItemIsSelectable));
    QCOMPARE(triangle.childItems().size(), 4);
}

void tst_OvGraphicsTriangle::orientations_data()
{
    QTest::addColumn<int>("orientation");
    QTest::addColumn<QPointF>("rightAngle");
    QTest::addColumn<QPointF>("innerRightAngle");
    QTest::addColumn<QPointF>("rotationCenter");
    QTest::addColumn<QPointF>("closeTopLeft");
    // The close button is 27 by 22 and keeps 5 from the window's corner along both axes. Here its
    // left is 70 - 27 - 5 = 38 and its top 330 - 22 - 5 = 303; on the right or at the top the
    // offset is simply +5.
    QTest::newRow("bottom left") << int(OvGraphicsTriangle::BottomLeft) << QPointF(0, 400) << QPointF(70, 330)
                                 << QPointF(10, 400) << QPointF(70 - 27 - 5, 330 - 22 - 5);
    QTest::newRow("bottom right") << int(OvGraphicsTriangle::BottomRight) << QPointF(800, 400) << QPointF(730, 330)
                                  << QPointF(790, 400) << QPointF(735, 330 - 22 - 5);
    QTest::newRow("top left") << int(OvGraphicsTriangle::TopLeft) << QPointF(0, 0) << QPointF(70, 70)
                              << QPointF(10, 0) << QPointF(70 - 27 - 5, 75);
    QTest::newRow("top right") << int(OvGraphicsTriangle::TopRight) << QPointF(800, 0) << QPointF(730, 70)
                               << QPointF(790, 0) << QPointF(735, 75);
}

void tst_OvGraphicsTriangle::orientations()
{
    QFETCH(int, orientation);
    QFETCH(QPointF, rightAngle);
    QFETCH(QPointF, innerRightAngle);
    QFETCH(QPointF, rotationCenter);
    QFETCH(QPointF, closeTopLeft);
    OvGraphicsTriangle triangle;
    triangle.setOrientation(OvGraphicsTriangle::Orientation(orientation));
    // A flip keeps the bounding rectangle.
    QCOMPARE(triangle.boundingRect(), QRectF(0, 0, 800, 400));
    // QPolygonF::contains looks for an equal vertex, not for a point inside the area, so this
    // proves that the right angle is a corner of the outline.
    QVERIFY(triangle.polygon().contains(rightAngle));
    QVERIFY(near(triangle.innerPointB(), innerRightAngle));
    QCOMPARE(triangle.rotationCenter(), rotationCenter);
    QCOMPARE(triangle.closeButtonRect().topLeft(), closeTopLeft);
    // The window's corners lie 70 inside each side: its right angle and the frame band.
    QVERIFY(!triangle.shape().contains(innerRightAngle + (triangle.innerPointC() - innerRightAngle) / 2
                                       + (triangle.innerPointA() - innerRightAngle) / 4));
    // Halfway between the outer and inner right angles, (35, 365) for bottom left, is on the solid
    // frame.
    QVERIFY(triangle.shape().contains((rightAngle + innerRightAngle) / 2));
    // The flip buttons stand in a column with the close button, away from the window's corner.
    const QRectF close = triangle.closeButtonRect(), v = triangle.vFlipButtonRect(), h = triangle.hFlipButtonRect();
    QCOMPARE(v.left(), close.left());
    QCOMPARE(h.left(), close.left());
    // The absolute value allows the column to run upwards or downwards, depending on the
    // orientation.
    QCOMPARE(qAbs(v.top() - close.top()), close.height() + 5);
    QCOMPARE(qAbs(h.top() - close.top()), close.height() + v.height() + 10);
    // The handles lie in the acute corners.
    QVERIFY(triangle.horizontalHandle().boundingRect().width() <= 30.01);
    QVERIFY(triangle.polygon().containsPoint(triangle.horizontalHandle().boundingRect().center(), Qt::OddEvenFill));
}

void tst_OvGraphicsTriangle::graduationsStopBeforeTheCorner()
{
    OvGraphicsTriangle triangle;
    const QMap<int, QLineF> ticks = ticksOf(&triangle);
    // mm 0 to 189: at 190 the triangle is only 15 high there.
    QCOMPARE(ticks.size(), 190);
    QCOMPARE(ticks.firstKey(), 10);
    QCOMPARE(ticks.lastKey(), 10 + 4 * 189);
    QCOMPARE(ticks[10].y1(), 400.0);
    // The tick at zero is 15 long, the one for the next millimetre 5.
    QCOMPARE(ticks[10].y2(), 385.0);
    QCOMPARE(ticks[14].y2(), 395.0);
}

void tst_OvGraphicsTriangle::flipMovesGraduations()
{
    OvGraphicsTriangle *triangle = triangleOnPage(OvStylusTool::Selector);
    const QPointF flip = triangle->hFlipButtonRect().center();
    sendMouse(triangle, QEvent::GraphicsSceneMousePress, flip, flip);
    sendMouse(triangle, QEvent::GraphicsSceneMouseRelease, flip, flip);
    QCOMPARE(triangle->getOrientation(), OvGraphicsTriangle::BottomRight);
    const QMap<int, QLineF> ticks = ticksOf(triangle);
    QCOMPARE(ticks.lastKey(), 790);
    // After the flip the scale starts at 790 and runs left, so millimetre 189 falls at 790 - 756 =
    // 34.
    QCOMPARE(ticks.firstKey(), 790 - 4 * 189);
    QVERIFY(mScene->isModified());
}

void tst_OvGraphicsTriangle::pressInWindowReachesItemBelow()
{
    auto *below = mScene->addRect(QRectF(150, 250, 20, 20));
    auto *triangle = new OvGraphicsTriangle;
    mScene->addItem(triangle, true);
    // The triangle is stacked above the rectangle, so the rectangle can be found at (160, 260)
    // only if the triangle's shape leaves its window out.
    triangle->setZValue(below->zValue() + 1);
    QCOMPARE(mScene->itemAt(QPointF(160, 260), QTransform()), below);
    QCOMPARE(mScene->itemAt(QPointF(35, 260), QTransform()), triangle);
}

void tst_OvGraphicsTriangle::handleDragStops_data()
{
    QTest::addColumn<int>("orientation");
    QTest::addColumn<bool>("horizontal");
    QTest::addColumn<QPointF>("by");
    QTest::addColumn<QRectF>("expected");
    QTest::newRow("narrower") << int(OvGraphicsTriangle::BottomLeft) << true << QPointF(-200, 0)
                              << QRectF(0, 0, 600, 400);
    // Dragging far past the right angle stops at a width of 380, and the vertical leg stays at x =
    // 0. The height stops at 200 in the rows below.
    QTest::newRow("past the right angle") << int(OvGraphicsTriangle::BottomLeft) << true << QPointF(-2000, 0)
                                          << QRectF(0, 0, 380, 400);
    QTest::newRow("lower") << int(OvGraphicsTriangle::BottomLeft) << false << QPointF(0, 2000)
                           << QRectF(0, 200, 800, 200);
    QTest::newRow("taller") << int(OvGraphicsTriangle::BottomLeft) << false << QPointF(0, -100)
                            << QRectF(0, -100, 800, 500);
    // With the right angle on the right, the right side stays at 800 and the left one moves in to
    // 800 - 380 = 420.
    QTest::newRow("right-hand, narrower") << int(OvGraphicsTriangle::BottomRight) << true << QPointF(2000, 0)
                                          << QRectF(420, 0, 380, 400);
    QTest::newRow("top, lower") << int(OvGraphicsTriangle::TopLeft) << false << QPointF(0, -2000)
                                << QRectF(0, 0, 800, 200);
}

void tst_OvGraphicsTriangle::handleDragStops()
{
    QFETCH(int, orientation);
    QFETCH(bool, horizontal);
    QFETCH(QPointF, by);
    QFETCH(QRectF, expected);
    OvGraphicsTriangle *triangle = triangleOnPage(OvStylusTool::Selector);
    triangle->setOrientation(OvGraphicsTriangle::Orientation(orientation));
    const QPolygonF handle = horizontal ? triangle->horizontalHandle() : triangle->verticalHandle();
    // The mean of the three corners is sure to lie inside the handle, whichever way the triangle
    // is turned.
    const QPointF grip = (handle[0] + handle[1] + handle[2]) / 3;
    drag(triangle, grip, grip + by);
    QCOMPARE(triangle->boundingRect(), expected);
    QCOMPARE(triangle->getOrientation(), OvGraphicsTriangle::Orientation(orientation));
}

void tst_OvGraphicsTriangle::flipButtons()
{
    OvGraphicsTriangle *triangle = triangleOnPage(OvStylusTool::Selector);
    QSignalSpy hidden(triangle, &OvAbstractDrawRuler::hidden);
    // Presses and releases at one point. The rectangle is asked for anew at each call, because a
    // flip moves the buttons.
    const auto click = [triangle](const QRectF &button) {
        const QPointF at = button.center();
        sendMouse(triangle, QEvent::GraphicsSceneMousePress, at, at);
        sendMouse(triangle, QEvent::GraphicsSceneMouseRelease, at, at);
    };
    click(triangle->vFlipButtonRect());
    QCOMPARE(triangle->getOrientation(), OvGraphicsTriangle::TopLeft);
    click(triangle->hFlipButtonRect());
    QCOMPARE(triangle->getOrientation(), OvGraphicsTriangle::TopRight);
    click(triangle->vFlipButtonRect());
    QCOMPARE(triangle->getOrientation(), OvGraphicsTriangle::BottomRight);
    QCOMPARE(triangle->boundingRect(), QRectF(0, 0, 800, 400));
    click(triangle->closeButtonRect());
    QVERIFY(!triangle->isVisible());
    QCOMPARE(hidden.count(), 1);
}

void tst_OvGraphicsTriangle::drawAlongLeg_data()
{
    QTest::addColumn<int>("orientation");
    QTest::addColumn<QPointF>("press");
    QTest::addColumn<QPointF>("move");
    // The expected top of the ink, not the leg itself: ink lies outside the triangle, so under a
    // leg at 400 it starts at 400, and above a leg at 0 it starts at -4.
    QTest::addColumn<qreal>("edgeY");
    QTest::addColumn<qreal>("fromX");
    QTest::addColumn<qreal>("toX");
    QTest::newRow("bottom left") << int(OvGraphicsTriangle::BottomLeft) << QPointF(100, 380) << QPointF(300, 350)
                                 << 400.0 << 100.0 << 300.0;
    QTest::newRow("top left, above") << int(OvGraphicsTriangle::TopLeft) << QPointF(100, 20) << QPointF(300, 40)
                                     << -4.0 << 100.0 << 300.0;
    // The move to x = 1200 goes beyond the leg, and the stroke ends at 790, where this
    // orientation's scale has its zero.
    QTest::newRow("clamped") << int(OvGraphicsTriangle::BottomRight) << QPointF(600, 390) << QPointF(1200, 390)
                             << 400.0 << 600.0 << 790.0;
}

void tst_OvGraphicsTriangle::drawAlongLeg()
{
    QFETCH(int, orientation);
    QFETCH(QPointF, press);
    QFETCH(QPointF, move);
    QFETCH(qreal, edgeY);
    QFETCH(qreal, fromX);
    QFETCH(qreal, toX);
    OvGraphicsTriangle *triangle = triangleOnPage(OvStylusTool::Pen);
    triangle->setOrientation(OvGraphicsTriangle::Orientation(orientation));
    // The stroke follows the leg because the triangle is the active ruler, so this must hold
    // before the pen goes down.
    QVERIFY(OvDrawingController::drawingController(0)->activeRuler() == triangle);
    mScene->inputDevicePress(press, true, 0, 1.0);
    mScene->inputDeviceMove(move, 1.0, 0, 0);
    mScene->inputDeviceRelease(0, 0);
    const QRectF ink = inkBounds(mScene.get());
    QVERIFY2(qAbs(ink.top() - edgeY) < 0.1, qPrintable(QString::number(ink.top())));
    QVERIFY(qAbs(ink.height() - 4) < 0.1);
    // The line is 4 thick and reaches 2 past each end: a stroke from 100 to 300 covers 98 to 302.
    QVERIFY(qAbs(ink.left() - (fromX - 2)) < 0.1);
    QVERIFY(qAbs(ink.right() - (toX + 2)) < 0.1);
    sendHover(triangle, QEvent::GraphicsSceneHoverLeave, QPointF(-5, -5));
    QVERIFY(!OvDrawingController::drawingController(0)->activeRuler());
}

// The include after this line brings in moc's output, needed because the Q_OBJECT class is
// declared in a source file.
QTEST_MAIN(tst_OvGraphicsTriangle)
#include "tst_OvGraphicsTriangle.moc"
