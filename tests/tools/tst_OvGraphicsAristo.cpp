/*
 * Checks the geometry, painting and pointer handling of a triangular ruler against numbers worked
 * out for a hypotenuse of 800 pixels. Painting is read back through a recording device, the
 * ruler's own buttons are worked by events sent straight to it, and ink is drawn through the
 * scene's input device calls. Before each test row the document and the scene are built anew,
 * while the environment is kept for the whole run. The drawing controller outlives the scenes, so
 * a ruler that was hovered has to be released from it when it goes or hides.
 */
#include "OvRecordingPaintDevice.h"
#include "OvTestEnvironment.h"
#include "OvToolTestSupport.h"

#include "board/OvDrawingController.h"
#include "board/OvStylusTool.h"
#include "documents/OvDocumentProxy.h"
#include "scene/OvGraphicsScene.h"
#include "tools/OvGraphicsAristo.h"

#include <QPainter>
#include <QSignalSpy>
#include <QTest>

#include <memory>

// The aristo at 4 pixels per millimetre: its layout, scales and angle text,
// flipping, the marker's limits per orientation, resizing and turning, ink
// along the hypotenuse, and the active ruler it never leaves behind.
class tst_OvGraphicsAristo : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void newAristo();
    void scales();
    void flipKeepsTheAngle_data();
    void flipKeepsTheAngle();
    void markerClamps_data();
    void markerClamps();
    void resize_data();
    void resize();
    void turnAboutTheMiddle();
    void closeHides();
    void drawAlongHypotenuse_data();
    void drawAlongHypotenuse();
    void hoverByTool_data();
    void hoverByTool();
    void hoveredAristoLetsGo();
    void copyKeepsWhatItShows();

private:
    OvGraphicsAristo *aristoOnPage();
    static QList<OvRecordedText> textsOf(OvGraphicsAristo *aristo);
    static void click(OvGraphicsAristo *aristo, const QPointF &pos);

    OvTestEnvironment *mEnvironment = nullptr;
    // Declared before the scene, so it is destroyed after it: the scene is built on a plain
    // pointer to this document.
    std::unique_ptr<OvDocumentProxy> mDocument;
    std::unique_ptr<OvGraphicsScene> mScene;
};

void tst_OvGraphicsAristo::initTestCase()
{
    mEnvironment = new OvTestEnvironment;
    // The expected numbers depend on this scale: a centimetre is 40 pixels and the hypotenuse of
    // 800 pixels is 200 mm long.
    OvAbstractDrawRuler::overridePixelsPerMillimeter(4);
}

// Qt Test runs this before each data row too. The old scene goes first, while the document it was
// built on still exists; replacing the document deletes the old one. The selector is the starting
// tool, and a test that draws chooses its own before it hovers.
void tst_OvGraphicsAristo::init()
{
    mScene.reset();
    mEnvironment->reset();
    OvTestEnvironment::setTool(0, OvStylusTool::Selector);
    mDocument = std::make_unique<OvDocumentProxy>();
    mScene = std::make_unique<OvGraphicsScene>(mDocument.get());
}

// The scene owns the returned item and deletes it with itself, so callers must not delete it.
OvGraphicsAristo *tst_OvGraphicsAristo::aristoOnPage()
{
    // On the page where it was made: item and scene coordinates agree.
    auto *aristo = new OvGraphicsAristo;
    mScene->addItem(aristo, true);
    return aristo;
}

// Works without a scene. The painter has no transform of its own, so the recorded places are in
// the aristo's coordinates. The list is copied out before the device goes.
QList<OvRecordedText> tst_OvGraphicsAristo::textsOf(OvGraphicsAristo *aristo)
{
    OvRecordingPaintDevice device;
    QPainter painter(&device);
    aristo->paint(&painter, nullptr, nullptr);
    painter.end();
    return device.engine.texts;
}

// Press and release at one point with no move between, which is enough to work the flip and close
// buttons.
void tst_OvGraphicsAristo::click(OvGraphicsAristo *aristo, const QPointF &pos)
{
    sendMouse(aristo, QEvent::GraphicsSceneMousePress, pos, pos);
    sendMouse(aristo, QEvent::GraphicsSceneMouseRelease, pos, pos);
}

// The starting layout: the hypotenuse lies on y = 400 with its middle at (400, 400), and the apex
// is 400 above it. With the apex up the text shows 360 minus the marker's angle, so a marker at
// 360 reads 0.0°.
void tst_OvGraphicsAristo::newAristo()
{
    OvGraphicsAristo aristo;
    // QGraphicsItem::UserType is 65536, so this is UserType + 16.
    QCOMPARE(aristo.type(), 65552);
    QCOMPARE(aristo.getOrientation(), OvGraphicsAristo::ApexUp);
    QCOMPARE(aristo.pointA(), QPointF(0, 400));
    QCOMPARE(aristo.pointB(), QPointF(800, 400));
    QCOMPARE(aristo.pointC(), QPointF(400, 0));
    QCOMPARE(aristo.radius(), 430.0);
    QCOMPARE(aristo.markerAngle(), 360.0);
    QCOMPARE(aristo.angleText(), QStringLiteral("0.0°"));
    QCOMPARE(aristo.rotationCenter(), QPointF(400, 400));
    QVERIFY(!(aristo.flags() & QGraphicsItem::ItemIsSelectable));
    QCOMPARE(aristo.data(OvGraphicsItemData::ZLayerScopeKey).toInt(), int(OvZLayerScope::DrawingToolScope));
    // The buttons stack from the middle of the hypotenuse towards the apex, inside the triangle.
    const QPolygonF triangle({aristo.pointA(), aristo.pointB(), aristo.pointC()});
    // The button rectangles are relative to the rotation centre, not to the item's origin. A
    // bottom edge at or below 0 therefore means above the hypotenuse, and the centre is translated
    // before it is tested against the triangle.
    for (const QRectF &button : {aristo.flipButtonRect(), aristo.rotateButtonRect(), aristo.closeButtonRect()}) {
        QVERIFY(button.bottom() <= 0);
        QVERIFY(triangle.containsPoint(button.translated(aristo.rotationCenter()).center(), Qt::OddEvenFill));
    }
    // The resize button stands on the hypotenuse 100 inwards from B.
    QCOMPARE(aristo.resizeButtonRect().center(), QPointF(300, 0));
    bool painted = false;
    for (const OvRecordedText &text : textsOf(&aristo))
        painted = painted || text.text == QStringLiteral("0.0°");
    QVERIFY(painted);
}

void tst_OvGraphicsAristo::scales()
{
    OvGraphicsAristo aristo;
    OvRecordingPaintDevice device;
    QPainter painter(&device);
    aristo.paintGraduations(&painter);
    painter.end();

    // Millimetres from the middle outwards while (800 / 2 - 15) / 4 > i: 0 to 96 each way.
    QMap<int, qreal> ticks;
    // Only vertical lines that start on the hypotenuse count as ticks, which leaves out the rest
    // of the drawing. The map is keyed by x, so its size is the number of distinct places: 96 on
    // each side and the one in the middle.
    for (const QLineF &line : device.engine.lines) {
        if (line.x1() == line.x2() && line.y1() == 400)
            ticks.insert(int(line.x1()), line.y2() - line.y1());
    }
    QCOMPARE(ticks.size(), 2 * 96 + 1);
    QCOMPARE(ticks.firstKey(), 400 - 96 * 4);
    QCOMPARE(ticks.lastKey(), 400 + 96 * 4);
    // Towards the apex, which lies above.
    QCOMPARE(ticks.value(400), -15.0);
    // 20 pixels from the middle is the 5 mm tick, 10 long; 4 pixels is a single millimetre, 5
    // long. The middle, like a whole centimetre, has 15.
    QCOMPARE(ticks.value(420), -10.0);
    QCOMPARE(ticks.value(404), -5.0);

    // A multimap, because a centimetre number stands once on each side of the middle under the
    // same text.
    QMultiMap<QString, qreal> labels;
    for (const OvRecordedText &text : device.engine.texts)
        labels.insert(text.text, text.centreX);
    // Whole centimetres, except where the leg cuts through the label's place.
    QCOMPARE(labels.values(QStringLiteral("0")).size(), 1);
    // 8 cm is 320 pixels from the middle. At 9 cm, 360 pixels out, the leg is only 40 above the
    // hypotenuse and the label is left out. No centimetre label thus reaches 10, so each degree
    // number from 10 on can be expected exactly once.
    QCOMPARE(labels.values(QStringLiteral("8")).size(), 2);
    QVERIFY(!labels.contains(QStringLiteral("9")));
    for (qreal x : labels.values(QStringLiteral("8")))
        QVERIFY(qAbs(qAbs(x - 400) - 320) < 0.5);
    // The degrees from 10 to 170.
    for (int d = 10; d <= 170; d += 10)
        QCOMPARE(labels.values(QString::number(d)).size(), 1);
}

// The two marker angles of a row add up to 360: a flip mirrors the marker across the hypotenuse,
// so 300 becomes 60 and 45.5 becomes 314.5. The shown text is the same before and after.
void tst_OvGraphicsAristo::flipKeepsTheAngle_data()
{
    QTest::addColumn<int>("orientation");
    QTest::addColumn<qreal>("marker");
    QTest::addColumn<int>("flipped");
    QTest::addColumn<qreal>("flippedMarker");
    QTest::addColumn<QString>("text");
    QTest::newRow("new one") << int(OvGraphicsAristo::ApexUp) << 360.0 << int(OvGraphicsAristo::ApexDown) << 0.0
                             << "0.0°";
    QTest::newRow("apex up at 300") << int(OvGraphicsAristo::ApexUp) << 300.0 << int(OvGraphicsAristo::ApexDown)
                                    << 60.0 << "60.0°";
    QTest::newRow("apex down at 45.5") << int(OvGraphicsAristo::ApexDown) << 45.5 << int(OvGraphicsAristo::ApexUp)
                                       << 314.5 << "45.5°";
}

void tst_OvGraphicsAristo::flipKeepsTheAngle()
{
    QFETCH(int, orientation);
    QFETCH(qreal, marker);
    QFETCH(int, flipped);
    QFETCH(qreal, flippedMarker);
    QFETCH(QString, text);
    OvGraphicsAristo *aristo = aristoOnPage();
    if (orientation != aristo->getOrientation())
        aristo->setOrientation(OvGraphicsAristo::Orientation(orientation));
    // Set after the orientation, so that the row's angle holds whatever the change of orientation
    // did to the marker.
    aristo->setMarkerAngle(marker);
    QCOMPARE(aristo->angleText(), text);
    // Cleared after the setup, so that the check below sees only what the flip itself did.
    mScene->setModified(false);
    click(aristo, aristo->flipButtonRect().center() + aristo->rotationCenter());
    QCOMPARE(int(aristo->getOrientation()), flipped);
    QVERIFY2(qAbs(aristo->markerAngle() - flippedMarker) < 1e-9, qPrintable(QString::number(aristo->markerAngle())));
    QCOMPARE(aristo->angleText(), text);
    QVERIFY(mScene->isModified());
    // The apex went to the other side of the hypotenuse, which keeps its length.
    QCOMPARE(aristo->pointC().y() > aristo->pointA().y(), flipped == OvGraphicsAristo::ApexDown);
    QCOMPARE(aristo->pointB().x() - aristo->pointA().x(), 800.0);
}

// A marker turned out of its half ends at the nearer end of it. With the apex down, 170 + 20 = 190
// stops at 180, while 100 + 170 = 270 is as far from both ends and goes to 0. With the apex up,
// 200 - 30 = 170 stops at 180, and 200 - 120 = 80 goes to 360.
void tst_OvGraphicsAristo::markerClamps_data()
{
    QTest::addColumn<int>("orientation");
    QTest::addColumn<qreal>("from");
    QTest::addColumn<qreal>("turn");
    QTest::addColumn<qreal>("expected");
    const int down = OvGraphicsAristo::ApexDown, up = OvGraphicsAristo::ApexUp;
    // Turns clockwise on the screen; the apex-down half runs 0 to 180, the apex-up one 180 to 360.
    QTest::newRow("down within") << down << 0.0 << 90.0 << 90.0;
    QTest::newRow("down past 180 stops") << down << 170.0 << 20.0 << 180.0;
    QTest::newRow("down at 270 jumps to 0") << down << 100.0 << 170.0 << 0.0;
    QTest::newRow("down back below 0") << down << 0.0 << -20.0 << 0.0;
    QTest::newRow("up within") << up << 360.0 << -90.0 << 270.0;
    QTest::newRow("up below 180 stops") << up << 200.0 << -30.0 << 180.0;
    QTest::newRow("up below 90 jumps to 360") << up << 200.0 << -120.0 << 360.0;
    QTest::newRow("up past 360 stays") << up << 360.0 << 20.0 << 360.0;
}

void tst_OvGraphicsAristo::markerClamps()
{
    QFETCH(int, orientation);
    QFETCH(qreal, from);
    QFETCH(qreal, turn);
    QFETCH(qreal, expected);
    OvGraphicsAristo *aristo = aristoOnPage();
    if (orientation != aristo->getOrientation())
        aristo->setOrientation(OvGraphicsAristo::Orientation(orientation));
    aristo->setMarkerAngle(from);
    const QPointF c = aristo->rotationCenter();
    // The rectangle is that of the unturned marker, relative to the rotation centre. Turning its
    // centre by the marker's angle gives the place where the button is on the aristo; a positive
    // angle is clockwise, as y grows downwards.
    const QPointF grip = aristo->markerButtonRect().center();
    const QPointF pressed = c + QTransform().rotate(from).map(grip);
    const QPointF moved = c + QTransform().rotate(from + turn).map(grip);
    // Makes sure that the press takes the marker and no other button, or the angle below would
    // prove nothing.
    QCOMPARE(aristo->hitTest(pressed), OvGraphicsAristo::MarkerButton);
    sendMouse(aristo, QEvent::GraphicsSceneMousePress, pressed, pressed);
    // One single move to the final angle, so the row tests the jump itself and not a path through
    // the angles between.
    sendMouse(aristo, QEvent::GraphicsSceneMouseMove, moved, pressed);
    sendMouse(aristo, QEvent::GraphicsSceneMouseRelease, moved, moved);
    QVERIFY2(qAbs(aristo->markerAngle() - expected) < 1e-6, qPrintable(QString::number(aristo->markerAngle())));
}

void tst_OvGraphicsAristo::resize_data()
{
    QTest::addColumn<QPointF>("by");
    QTest::addColumn<qreal>("width");
    QTest::newRow("wider") << QPointF(200, 0) << 1000.0;
    QTest::newRow("narrower") << QPointF(-200, 0) << 600.0;
    // 800 - 700 would leave 100, so the width stops at minWidth instead.
    QTest::newRow("down to the narrowest") << QPointF(-700, 0) << OvGraphicsAristo::minWidth;
    // Only the part of the drag along the hypotenuse counts.
    QTest::newRow("upwards changes nothing") << QPointF(0, -150) << 800.0;
}

void tst_OvGraphicsAristo::resize()
{
    QFETCH(QPointF, by);
    QFETCH(qreal, width);
    OvGraphicsAristo *aristo = aristoOnPage();
    const QPointF grip = aristo->resizeButtonRect().center() + aristo->rotationCenter();
    QCOMPARE(aristo->hitTest(grip), OvGraphicsAristo::ResizeButton);
    // Seven steps do not divide 200 evenly, so the width is built up from fractions and compared
    // with a tolerance. A stays at x = 0 throughout, which keeps the item coordinates of the drag
    // valid while the width changes.
    drag(aristo, grip, grip + by, 7);
    QVERIFY2(qAbs(aristo->pointB().x() - aristo->pointA().x() - width) < 1e-6,
             qPrintable(QString::number(aristo->pointB().x() - aristo->pointA().x())));
    QCOMPARE(aristo->pointA().x(), 0.0);
    // Still a right isosceles triangle, its buttons inside it.
    QVERIFY(qAbs(std::abs(aristo->pointC().y() - aristo->pointA().y()) - width / 2) < 1e-6);
    const QPolygonF triangle({aristo->pointA(), aristo->pointB(), aristo->pointC()});
    for (const QRectF &button : {aristo->flipButtonRect(), aristo->rotateButtonRect(), aristo->closeButtonRect()})
        QVERIFY(triangle.containsPoint(button.translated(aristo->rotationCenter()).center(), Qt::OddEvenFill));
    // At its starting angle of 360 the marker's button is where its rectangle says. The resize
    // button has to stay clear of it on the side of B, even at the narrowest width.
    QVERIFY(aristo->resizeButtonRect().left() > aristo->markerButtonRect().right());
}

// The path is laid out in scene coordinates, because the aristo turns under the pointer: an item
// position worked out before a move is out of date after it. Each point, the last one included, is
// therefore mapped back to the item just before it is sent.
void tst_OvGraphicsAristo::turnAboutTheMiddle()
{
    OvGraphicsAristo *aristo = aristoOnPage();
    const QPointF c = aristo->rotationCenter();
    const QPointF grip = aristo->rotateButtonRect().center() + c;
    // A quarter turn clockwise about the middle of the hypotenuse, in steps.
    QPointF last = grip;
    sendMouse(aristo, QEvent::GraphicsSceneMousePress, grip, grip);
    for (int step = 1; step <= 9; ++step) {
        const QPointF sceneAt = c + QTransform().rotate(10 * step).map(grip - c);
        const QPointF at = aristo->mapFromScene(sceneAt);
        sendMouse(aristo, QEvent::GraphicsSceneMouseMove, at, aristo->mapFromScene(last));
        last = sceneAt;
    }
    sendMouse(aristo, QEvent::GraphicsSceneMouseRelease, aristo->mapFromScene(last), aristo->mapFromScene(last));
    QVERIFY2(qAbs(aristo->rotationAngle() - 90) < 1e-6, qPrintable(QString::number(aristo->rotationAngle())));
    QVERIFY(QLineF(aristo->mapToScene(c), c).length() < 1e-6);
    // B began 400 to the right of the middle; a quarter turn clockwise puts it 400 below, at (400,
    // 800).
    QVERIFY(QLineF(aristo->mapToScene(aristo->pointB()), c + QPointF(0, 400)).length() < 1e-6);
}

// Closing only hides the aristo: it stays on its scene, and the signal comes once.
void tst_OvGraphicsAristo::closeHides()
{
    OvGraphicsAristo *aristo = aristoOnPage();
    QSignalSpy hidden(aristo, &OvAbstractDrawRuler::hidden);
    click(aristo, aristo->closeButtonRect().center() + aristo->rotationCenter());
    QVERIFY(!aristo->isVisible());
    QCOMPARE(hidden.count(), 1);
    QCOMPARE(aristo->scene(), mScene.get());
}

// Points are projected straight onto the hypotenuse, so x is kept and y has no effect. The ends
// are held 10 inside the corners: -50 becomes 10 and 1200 becomes 790. In the row for A both
// points fall on 10, which leaves a mere dot.
void tst_OvGraphicsAristo::drawAlongHypotenuse_data()
{
    QTest::addColumn<QPointF>("press");
    QTest::addColumn<QPointF>("move");
    QTest::addColumn<qreal>("fromX");
    QTest::addColumn<qreal>("toX");
    QTest::newRow("below the edge") << QPointF(100, 450) << QPointF(300, 470) << 100.0 << 300.0;
    QTest::newRow("above the edge") << QPointF(150, 380) << QPointF(500, 300) << 150.0 << 500.0;
    QTest::newRow("clamped at A") << QPointF(-50, 420) << QPointF(-300, 420) << 10.0 << 10.0;
    QTest::newRow("clamped at B") << QPointF(600, 420) << QPointF(1200, 380) << 600.0 << 790.0;
}

void tst_OvGraphicsAristo::drawAlongHypotenuse()
{
    QFETCH(QPointF, press);
    QFETCH(QPointF, move);
    QFETCH(qreal, fromX);
    QFETCH(qreal, toX);
    OvTestEnvironment::setTool(0, OvStylusTool::Pen);
    OvGraphicsAristo *aristo = aristoOnPage();
    // The hover makes the aristo the active ruler, and the tool in use decides whether it does; so
    // the pen is chosen first and the hover comes before the press.
    sendHover(aristo, QEvent::GraphicsSceneHoverEnter, QPointF(400, 300));
    QVERIFY(OvDrawingController::drawingController(0)->activeRuler() == aristo);
    // The stroke goes to the scene, not to the aristo; it lands on the edge through the active
    // ruler.
    QVERIFY(mScene->inputDevicePress(press, true, 0, 1.0));
    QVERIFY(mScene->inputDeviceMove(move, 1.0, 0, 0));
    QVERIFY(mScene->inputDeviceRelease(0, 0));
    // On the hypotenuse itself, from the first projected point to the last.
    const QRectF ink = inkBounds(mScene.get());
    // A stroke along a horizontal edge is as high as the pen is wide. The ink reaches half that
    // width beyond its first and last points, so a stroke from 100 to 300 spans 100 - w/2 to 300 +
    // w/2.
    const qreal w = ink.height();
    QVERIFY2(qAbs(ink.center().y() - 400) < 0.1, qPrintable(QString::number(ink.center().y())));
    QVERIFY(qAbs(ink.left() - (fromX - w / 2)) < 0.5);
    QVERIFY2(qAbs(ink.right() - (toX + w / 2)) < 0.5, qPrintable(QString::number(ink.right())));
    // The whole stroke is one undo step, and putting the aristo on the page adds none.
    QCOMPARE(mEnvironment->stack.count(), 1);
}

// The selector gets the buttons and no active ruler, the drawing tools get the reverse, and the
// eraser gets neither. The row named marker is the stylus tool, not the aristo's angle marker.
void tst_OvGraphicsAristo::hoverByTool_data()
{
    QTest::addColumn<int>("tool");
    QTest::addColumn<bool>("buttons");
    QTest::addColumn<bool>("active");
    QTest::newRow("selector") << int(OvStylusTool::Selector) << true << false;
    QTest::newRow("pen") << int(OvStylusTool::Pen) << false << true;
    QTest::newRow("marker") << int(OvStylusTool::Marker) << false << true;
    QTest::newRow("line") << int(OvStylusTool::Line) << false << true;
    QTest::newRow("eraser") << int(OvStylusTool::Eraser) << false << false;
}

void tst_OvGraphicsAristo::hoverByTool()
{
    QFETCH(int, tool);
    QFETCH(bool, buttons);
    QFETCH(bool, active);
    OvTestEnvironment::setTool(0, tool);
    OvGraphicsAristo *aristo = aristoOnPage();
    sendHover(aristo, QEvent::GraphicsSceneHoverEnter, QPointF(400, 300));
    int shown = 0;
    // The buttons are child items, so counting the visible children tells which of them the hover
    // has shown.
    for (QGraphicsItem *child : aristo->childItems())
        shown += child->isVisible();
    // The marker is always there; the selector adds flip, rotate, resize and close.
    QCOMPARE(shown, buttons ? 5 : 1);
    QCOMPARE(OvDrawingController::drawingController(0)->activeRuler() == aristo, active);
    sendHover(aristo, QEvent::GraphicsSceneHoverLeave, QPointF(400, 600));
    QVERIFY(!OvDrawingController::drawingController(0)->activeRuler());
}

// No hover leave is sent in either half, so destroying or hiding the aristo has to clear the
// active ruler by itself. Otherwise the controller would keep pointing to a ruler that is gone.
void tst_OvGraphicsAristo::hoveredAristoLetsGo()
{
    OvTestEnvironment::setTool(0, OvStylusTool::Pen);
    OvGraphicsAristo *aristo = aristoOnPage();
    sendHover(aristo, QEvent::GraphicsSceneHoverEnter, QPointF(400, 300));
    QVERIFY(OvDrawingController::drawingController(0)->activeRuler() == aristo);
    // Its page goes, and the aristo with it.
    mScene.reset();
    QVERIFY(!OvDrawingController::drawingController(0)->activeRuler());
    mScene = std::make_unique<OvGraphicsScene>(mDocument.get());
    mScene->inputDevicePress(QPointF(100, 60), true, 0, 1.0);
    mScene->inputDeviceMove(QPointF(200, 160), 1.0, 0, 0);
    mScene->inputDeviceRelease(0, 0);
    // The free stroke falls by 100, from y = 60 to 160, and the pen's width comes on top. Held to
    // an edge it would be only as high as the pen is wide.
    QVERIFY(inkBounds(mScene.get()).height() > 100);

    // Closed by its button, it lets go too.
    aristo = aristoOnPage();
    sendHover(aristo, QEvent::GraphicsSceneHoverEnter, QPointF(400, 300));
    aristo->hide();
    QVERIFY(!OvDrawingController::drawingController(0)->activeRuler());
}

// The original is taken away from its defaults in orientation, marker, size, place and rotation,
// so a value that deepCopy left out would show up as a difference.
void tst_OvGraphicsAristo::copyKeepsWhatItShows()
{
    OvGraphicsAristo aristo;
    aristo.setOrientation(OvGraphicsAristo::ApexDown);
    aristo.setMarkerAngle(30);
    aristo.layoutFromRect(QRectF(0, 0, 600, 320));
    aristo.setPos(20, 30);
    aristo.rotateAroundCenter(15);
    // The caller owns the copy, which comes as an OvItem; the cast below proves that it is an
    // aristo before its own values are read.
    std::unique_ptr<OvItem> copy(aristo.deepCopy());
    auto *copied = dynamic_cast<OvGraphicsAristo *>(copy.get());
    QVERIFY(copied);
    QCOMPARE(copied->getOrientation(), OvGraphicsAristo::ApexDown);
    QCOMPARE(copied->pointA(), aristo.pointA());
    QCOMPARE(copied->pointC(), aristo.pointC());
    QCOMPARE(copied->markerAngle(), 30.0);
    QCOMPARE(copied->rotationAngle(), 15.0);
    // The angle alone would not show a different pivot; the transform holds the rotation together
    // with the point it turns about.
    QCOMPARE(copied->transform(), aristo.transform());
    QCOMPARE(copied->pos(), aristo.pos());
    QCOMPARE(copied->path(), aristo.path());
}

QTEST_MAIN(tst_OvGraphicsAristo)
#include "tst_OvGraphicsAristo.moc"
