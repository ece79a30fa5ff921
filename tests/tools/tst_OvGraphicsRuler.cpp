/*
 * Tests the ruler as an item and as a guide for ink. Alone, it is painted on a recording device
 * and its ticks, labels and buttons are compared with computed positions. On a page, rulerOnPage
 * sets the tool, adds the ruler and sends a hover, because it is the hover that makes the ruler
 * active in the drawing controller for the drawing tools, or shows its buttons for the selector.
 * Strokes then go through the scene's inputDevicePress, inputDeviceMove and inputDeviceRelease, in
 * that order, and the resulting ink is measured. The drawing controller is shared by all pages, so
 * several tests check that it lets go of a ruler that is left, hidden, removed or deleted.
 */
#include "OvRecordingPaintDevice.h"
#include "OvTestEnvironment.h"
#include "OvToolTestSupport.h"

#include "board/OvDrawingController.h"
#include "board/OvStylusTool.h"
#include "documents/OvDocumentProxy.h"
#include "palettes/OvResources.h"
#include "scene/OvGraphicsScene.h"
#include "tools/OvGraphicsRuler.h"

#include <QGraphicsSvgItem>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>

#include <memory>

// The ruler at 4 pixels per millimetre: its graduations and buttons, its
// resizing, turning and closing by the selector, and ink drawn along it.
class tst_OvGraphicsRuler : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void pixelsPerMillimeter_data();
    void pixelsPerMillimeter();
    void graduations_data();
    void graduations();
    void labels();
    void buttons();
    void buttonsKeepTheirSizeWhenZoomed();
    void colorsFollowTheBackground();
    void resizeStops_data();
    void resizeStops();
    void rotationTurnsAboutZero();
    void closeHides();
    void hoverByTool_data();
    void hoverByTool();
    void drawAlongEdge_data();
    void drawAlongEdge();
    void penRedrawsMarkerAccumulates();
    void strokeIsOneUndoStep();
    void deletedRulerLeavesFreehand();
    void otherPageNeverTakesPress();
    void copyKeepsGeometry();

private:
    // A page of its own with a ruler on it, hovered by the user's tool.
    OvGraphicsRuler *rulerOnPage(int tool);

    // Declared first and therefore destroyed last, after the scene and the document.
    std::unique_ptr<OvTestEnvironment> mEnvironment;
    std::unique_ptr<OvDocumentProxy> mDocument;
    std::unique_ptr<OvGraphicsScene> mScene;
};

void tst_OvGraphicsRuler::initTestCase()
{
    mEnvironment = std::make_unique<OvTestEnvironment>();
    OvAbstractDrawRuler::overridePixelsPerMillimeter(4);
}

void tst_OvGraphicsRuler::init()
{
    // The old page goes before the environment is reset and before its document is replaced. Some
    // tests call init themselves to get a second clean page, so it must work at any moment and not
    // only between tests.
    mScene.reset();
    mEnvironment->reset();
    mDocument = std::make_unique<OvDocumentProxy>();
    mScene = std::make_unique<OvGraphicsScene>(mDocument.get());
}

// The tool has to be set before the hover, which acts on it. The page owns the ruler.
OvGraphicsRuler *tst_OvGraphicsRuler::rulerOnPage(int tool)
{
    OvTestEnvironment::setTool(0, tool);
    // The middle of an 800 by 96 ruler, which puts its top left corner on the scene's origin. Item
    // and scene coordinates then agree, and the ink tests count on that.
    mScene->addRuler(QPointF(400, 48));
    OvGraphicsRuler *ruler = nullptr;
    for (QGraphicsItem *item : mScene->items()) {
        if (item->type() == OvGraphicsRuler::Type)
            ruler = static_cast<OvGraphicsRuler *>(item);
    }
    sendHover(ruler, QEvent::GraphicsSceneHoverEnter, QPointF(400, 48));
    return ruler;
}

void tst_OvGraphicsRuler::pixelsPerMillimeter_data()
{
    QTest::addColumn<int>("physicalX");
    QTest::addColumn<int>("physicalY");
    QTest::addColumn<int>("logical");
    QTest::addColumn<int>("expected");
    // 96 / 25.4 is about 3.8, rounded to 4. The logical 72 would give 3, so this row also shows
    // that a plausible physical resolution wins.
    QTest::newRow("96 and 97 dpi") << 96 << 97 << 72 << 4;
    QTest::newRow("120 dpi") << 120 << 120 << 72 << 5;
    QTest::newRow("no physical resolution") << 0 << 0 << 96 << 4;
    // The physical values are passed over and the logical one is used: 120 / 25.4 is about 4.7,
    // rounded to 5.
    QTest::newRow("implausibly low") << 10 << 96 << 120 << 5;
    QTest::newRow("implausibly high") << 1200 << 1200 << 96 << 4;
    // With nothing to go by the answer is 1 and not 0, which would put every tick in the same
    // place.
    QTest::newRow("nothing known") << 0 << 0 << 0 << 1;
}

void tst_OvGraphicsRuler::pixelsPerMillimeter()
{
    QFETCH(int, physicalX);
    QFETCH(int, physicalY);
    QFETCH(int, logical);
    QFETCH(int, expected);
    // The resolutions are passed in as plain numbers, so the rule is tested without a screen, and
    // the value fixed in initTestCase does not matter.
    QCOMPARE(OvAbstractDrawRuler::pixelsPerMillimeterFor(physicalX, physicalY, logical, logical), expected);
}

void tst_OvGraphicsRuler::graduations_data()
{
    QTest::addColumn<int>("mm");
    QTest::addColumn<int>("length");
    // Three lengths: 15 on whole centimetres, 10 on the half centimetres between them and 5 on the
    // other millimetres. 195 is a multiple of 5 but not of 10, hence 10.
    QTest::newRow("zero") << 0 << 15;
    QTest::newRow("1 mm") << 1 << 5;
    QTest::newRow("5 mm") << 5 << 10;
    QTest::newRow("1 cm") << 10 << 15;
    QTest::newRow("195 mm") << 195 << 10;
    QTest::newRow("last") << 196 << 5;
}

void tst_OvGraphicsRuler::graduations()
{
    QFETCH(int, mm);
    QFETCH(int, length);
    OvGraphicsRuler ruler;
    OvRecordingPaintDevice device;
    QPainter painter(&device);
    ruler.paint(&painter, nullptr, nullptr);
    painter.end();

    // Keyed by x, so each place counts once for each edge however many lines are drawn there.
    QMap<int, QLineF> top, bottom;
    for (const QLineF &line : device.engine.lines) {
        // Only upright lines are ticks; the others belong to the rest of the drawing.
        if (line.x1() != line.x2())
            continue;
        (line.y1() == 0 ? top : bottom).insert(int(line.x1()), line);
    }
    // Ticks for 0 to 196 mm, every 4 units from x = 10, on both edges.
    QCOMPARE(top.size(), 197);
    QCOMPARE(bottom.size(), 197);
    QCOMPARE(top.firstKey(), 10);
    QCOMPARE(top.lastKey(), 10 + 4 * 196);
    // Zero stands 10 units in from the left end, so 195 mm lies at 10 + 4 * 195 = 790.
    const int x = 10 + 4 * mm;
    QVERIFY(top.contains(x));
    QCOMPARE(top[x].y2(), qreal(length));
    // Ticks on the lower edge start at the ruler's height, 96, and point upward: a centimetre tick
    // ends at 96 - 15 = 81.
    QCOMPARE(bottom[x].y1(), 96.0);
    QCOMPARE(bottom[x].y2(), qreal(96 - length));
}

void tst_OvGraphicsRuler::labels()
{
    OvGraphicsRuler ruler;
    OvRecordingPaintDevice device;
    QPainter painter(&device);
    ruler.paint(&painter, nullptr, nullptr);
    painter.end();

    QStringList texts;
    for (const OvRecordedText &text : device.engine.texts)
        texts << text.text;
    QStringList expected;
    // Each number is expected twice in a row, once for each edge, so this checks the drawing order
    // as well as the texts.
    for (int cm = 0; cm <= 19; ++cm)
        expected << QString::number(cm) << QString::number(cm);
    QCOMPARE(texts, expected);
    const OvRecordedText last = device.engine.texts.last();
    // 19 cm is 190 mm, at 10 + 4 * 190 = 770: the label is centred on its tick.
    QVERIFY2(qAbs(last.centreX - 770) < 0.5, qPrintable(QString::number(last.centreX)));
    // One above the middle, one below.
    QVERIFY(device.engine.texts.at(0).baselineY < 48);
    QVERIFY(device.engine.texts.at(1).baselineY > 48);
}

void tst_OvGraphicsRuler::buttons()
{
    OvGraphicsRuler ruler;
    // 65545 is QGraphicsItem::UserType, 65536, plus 9.
    QCOMPARE(int(ruler.type()), 65545);
    QCOMPARE(ruler.rect(), QRectF(0, 0, 800, 96));
    QCOMPARE(ruler.closeButtonRect().center(), QPointF(30, 48));
    QCOMPARE(ruler.closeButtonRect().size(), QSizeF(27, 22));
    QCOMPARE(ruler.rotateButtonRect().center(), QPointF(750, 48));
    // A strip over the full height at the right end: 800 - 17 = 783.
    QCOMPARE(ruler.resizeButtonRect(), QRectF(783, 0, 17, 96));
    // The zero mark on the upper edge, not the middle of the ruler, is the point it turns about.
    QCOMPARE(ruler.rotationCenter(), QPointF(10, 0));
    // Movable, never selected; a tool of the drawing tools' layer.
    QVERIFY(ruler.flags() & QGraphicsItem::ItemIsMovable);
    QVERIFY(!(ruler.flags() & QGraphicsItem::ItemIsSelectable));
    QVERIFY(ruler.acceptHoverEvents());
    QCOMPARE(ruler.data(OvGraphicsItemData::ZLayerScopeKey).toInt(), int(OvZLayerScope::DrawingToolScope));
    const QList<QGraphicsItem *> children = ruler.childItems();
    QCOMPARE(children.size(), 3);
    for (QGraphicsItem *button : children) {
        // No hover has reached this ruler, so its buttons are still hidden.
        QVERIFY(!button->isVisible());
        QCOMPARE(button->data(OvGraphicsItemData::LayerTypeKey).toInt(), int(OvItemLayerType::ControlLayer));
    }
}

void tst_OvGraphicsRuler::buttonsKeepTheirSizeWhenZoomed()
{
    mEnvironment->board.setCurrentZoom(0.5);
    OvGraphicsRuler ruler;
    QImage image(100, 100, QImage::Format_ARGB32);
    QPainter painter(&image);
    ruler.paint(&painter, nullptr, nullptr);
    painter.end();
    // The inverse of the zoom, 1 / 0.5 = 2. The close button grows to 54 by 44 about an unchanged
    // centre, so its corner moves out to (3, 26).
    QCOMPARE(ruler.buttonScale(), 2.0);
    const QRectF close = ruler.closeButtonRect();
    QCOMPARE(close.size(), QSizeF(54, 44));
    QCOMPARE(close.center(), QPointF(30, 48));
    bool found = false;
    for (QGraphicsItem *button : ruler.childItems()) {
        // The child items carry nothing here to tell them apart, so the close button is recognised
        // by its place.
        if (button->pos() == close.topLeft()) {
            found = true;
            QCOMPARE(button->transform(), QTransform::fromScale(2, 2));
        }
    }
    QVERIFY(found);
}

void tst_OvGraphicsRuler::colorsFollowTheBackground()
{
    OvGraphicsRuler *ruler = rulerOnPage(OvStylusTool::Selector);
    // Samples one pixel in the middle, where no tick reaches, since the longest ends 15 units from
    // its edge. The image starts out transparent, so the alpha read back is the ruler's own.
    const auto paintedColors = [ruler]() {
        QImage image(800, 96, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        ruler->paint(&painter, nullptr, nullptr);
        painter.end();
        return image.pixelColor(400, 48);
    };
    mScene->setBackground(false, OvPageBackground::Plain);
    const QColor light = paintedColors();
    QCOMPARE(light.red(), 114);
    // The background changes with the ruler already on the page, so its colours must be looked up
    // again by the time it is painted.
    mScene->setBackground(true, OvPageBackground::Plain);
    const QColor dark = paintedColors();
    QCOMPARE(dark.red(), 181);
    QCOMPARE(dark.alpha(), 127);
}

void tst_OvGraphicsRuler::resizeStops_data()
{
    QTest::addColumn<qreal>("dragBy");
    QTest::addColumn<qreal>("length");
    QTest::newRow("longer") << 200.0 << 1000.0;
    // The width is limited at both ends: 800 - 1000 would be negative and stops at 150, and 800 +
    // 40000 = 40800 stops at 35000.
    QTest::newRow("far left") << -1000.0 << 150.0;
    QTest::newRow("far right") << 40000.0 << 35000.0;
}

void tst_OvGraphicsRuler::resizeStops()
{
    QFETCH(qreal, dragBy);
    QFETCH(qreal, length);
    OvGraphicsRuler *ruler = rulerOnPage(OvStylusTool::Selector);
    const QRectF before = ruler->rect();
    // Five units in from the right end, inside the 17 wide resize strip.
    const QPointF grip(before.right() - 5, before.center().y());
    drag(ruler, grip, grip + QPointF(dragBy, 0), 1);
    QCOMPARE(ruler->rect().width(), length);
    // The left end stays put while the right one is dragged.
    QCOMPARE(ruler->rect().topLeft(), before.topLeft());
    QVERIFY(mScene->isModified());
}

void tst_OvGraphicsRuler::rotationTurnsAboutZero()
{
    OvGraphicsRuler *ruler = rulerOnPage(OvStylusTool::Selector);
    // Kept in scene coordinates, so that any drift of the turning point can be measured
    // afterwards.
    const QPointF zero = ruler->mapToScene(ruler->rotationCenter());
    const QImage unturned = ruler->resizeCursor().pixmap().toImage();
    // A quarter turn, clockwise on screen, in small steps about the zero
    // mark; each event is in the ruler's coordinates of that moment.
    const QLineF arm(zero, ruler->mapToScene(ruler->rotateButtonRect().center()));
    QPointF last = arm.p2();
    sendMouse(ruler, QEvent::GraphicsSceneMousePress, ruler->mapFromScene(last), ruler->mapFromScene(last));
    for (int step = 1; step <= 9; ++step) {
        QLineF turned = arm;
        // QLineF counts angles counter-clockwise, so subtracting turns the arm clockwise; nine
        // steps of 10 degrees make the quarter turn.
        turned.setAngle(arm.angle() - 10 * step);
        // Both points are mapped anew for every event, since the ruler has turned since the one
        // before.
        sendMouse(ruler, QEvent::GraphicsSceneMouseMove, ruler->mapFromScene(turned.p2()), ruler->mapFromScene(last));
        last = turned.p2();
    }
    sendMouse(ruler, QEvent::GraphicsSceneMouseRelease, ruler->mapFromScene(last), ruler->mapFromScene(last));
    QVERIFY(QLineF(ruler->mapToScene(ruler->rotationCenter()), zero).length() < 0.01);
    const QLineF edge(ruler->mapToScene(ruler->rect().topLeft()), ruler->mapToScene(ruler->rect().topRight()));
    // The upper edge started at angle 0; a quarter turn clockwise makes it 270, pointing down the
    // screen.
    QVERIFY2(qAbs(edge.angle() - 270) < 0.5, qPrintable(QString::number(edge.angle())));
    // The resize cursor turned with it.
    const QImage turned = ruler->resizeCursor().pixmap().toImage();
    // Equal sizes mean that the difference tested next lies in the picture itself.
    QCOMPARE(turned.size(), unturned.size());
    QVERIFY(turned != unturned);
}

void tst_OvGraphicsRuler::closeHides()
{
    OvGraphicsRuler *ruler = rulerOnPage(OvStylusTool::Selector);
    QSignalSpy hidden(ruler, &OvAbstractDrawRuler::hidden);
    const QPointF close = ruler->closeButtonRect().center();
    // Pressed on close, released elsewhere: nothing.
    sendMouse(ruler, QEvent::GraphicsSceneMousePress, close, close);
    // The release is what decides, and it lands 200 units to the right of the button.
    sendMouse(ruler, QEvent::GraphicsSceneMouseRelease, close + QPointF(200, 0), close);
    QVERIFY(ruler->isVisible());
    QCOMPARE(hidden.count(), 0);
    sendMouse(ruler, QEvent::GraphicsSceneMousePress, close, close);
    sendMouse(ruler, QEvent::GraphicsSceneMouseRelease, close, close);
    QVERIFY(!ruler->isVisible());
    QCOMPARE(hidden.count(), 1);
    QCOMPARE(ruler->scene(), mScene.get());
}

void tst_OvGraphicsRuler::hoverByTool_data()
{
    QTest::addColumn<int>("tool");
    QTest::addColumn<bool>("active");
    QTest::addColumn<bool>("buttons");
    // Being active and showing buttons exclude each other: the first is for tools that draw along
    // the ruler, the second for the selector. The eraser and the pointer get neither.
    QTest::newRow("pen") << int(OvStylusTool::Pen) << true << false;
    QTest::newRow("marker") << int(OvStylusTool::Marker) << true << false;
    QTest::newRow("line") << int(OvStylusTool::Line) << true << false;
    QTest::newRow("selector") << int(OvStylusTool::Selector) << false << true;
    QTest::newRow("eraser") << int(OvStylusTool::Eraser) << false << false;
    QTest::newRow("pointer") << int(OvStylusTool::Pointer) << false << false;
}

void tst_OvGraphicsRuler::hoverByTool()
{
    QFETCH(int, tool);
    QFETCH(bool, active);
    QFETCH(bool, buttons);
    OvGraphicsRuler *ruler = rulerOnPage(tool);
    OvDrawingController *controller = OvDrawingController::drawingController(0);
    QCOMPARE(controller->activeRuler() == ruler, active);
    // When this ruler should not be active, no other may be either; the line above would accept
    // that.
    QVERIFY(active || !controller->activeRuler());
    bool shown = false;
    for (QGraphicsItem *button : ruler->childItems())
        shown |= button->isVisible();
    QCOMPARE(shown, buttons);
    // Equal cache keys mean that both cursors share the same pixmap data, a stricter test than
    // looking alike.
    if (active)
        QCOMPARE(ruler->cursor().pixmap().cacheKey(), OvResources::resources()->drawLineRulerCursor.pixmap().cacheKey());
    // Leaving must undo both effects of the hover, whichever tool is in use.
    sendHover(ruler, QEvent::GraphicsSceneHoverLeave, QPointF(-5, -5));
    QVERIFY(!controller->activeRuler());
    for (QGraphicsItem *button : ruler->childItems())
        QVERIFY(!button->isVisible());
}

void tst_OvGraphicsRuler::drawAlongEdge_data()
{
    QTest::addColumn<QPointF>("press");
    QTest::addColumn<QPointF>("move");
    QTest::addColumn<qreal>("edgeY");
    QTest::addColumn<qreal>("fromX");
    QTest::addColumn<qreal>("toX");
    // The ruler's rectangle is (0, 0, 800, 96) in scene coordinates; the pen is 4 wide.
    QTest::newRow("below the middle") << QPointF(100, 60) << QPointF(300, 90) << 96.0 << 100.0 << 300.0;
    QTest::newRow("above the middle") << QPointF(100, 30) << QPointF(300, 10) << -4.0 << 100.0 << 300.0;
    QTest::newRow("middle counts as top") << QPointF(100, 48) << QPointF(300, 48) << -4.0 << 100.0 << 300.0;
    // Both ends are held between 10 and 790, 10 units in from each end of the ruler. Here 2 and
    // -300 both become 10, which leaves a single dot of ink.
    QTest::newRow("clamped at the start") << QPointF(2, 80) << QPointF(-300, 80) << 96.0 << 10.0 << 10.0;
    QTest::newRow("clamped at the end") << QPointF(700, 80) << QPointF(1500, 200) << 96.0 << 700.0 << 790.0;
}

void tst_OvGraphicsRuler::drawAlongEdge()
{
    QFETCH(QPointF, press);
    QFETCH(QPointF, move);
    QFETCH(qreal, edgeY);
    QFETCH(qreal, fromX);
    QFETCH(qreal, toX);
    OvGraphicsRuler *ruler = rulerOnPage(OvStylusTool::Pen);
    // The expected numbers hold only while the ruler lies exactly here.
    QCOMPARE(ruler->rect(), QRectF(0, 0, 800, 96));
    QVERIFY(mScene->inputDevicePress(press, true, 0, 1.0));
    QVERIFY(mScene->inputDeviceMove(move, 1.0, 0, 0));
    QVERIFY(mScene->inputDeviceRelease(0, 0));
    // The stroke's band: w/2 on each side of its centre line, round ends.
    const QRectF ink = inkBounds(mScene.get());
    QVERIFY2(qAbs(ink.top() - edgeY) < 0.1, qPrintable(QString::number(ink.top())));
    QVERIFY(qAbs(ink.height() - 4) < 0.1);
    // The round end reaches half the pen's width, 2, to the left of the point where the stroke
    // starts.
    QVERIFY2(qAbs(ink.left() - (fromX - 2)) < 0.1, qPrintable(QString::number(ink.left())));
    // The move snaps toward a multiple of 45 degrees about the start, keeping its length.
    QVERIFY2(qAbs(ink.right() - (toX + 2)) < 0.5, qPrintable(QString::number(ink.right())));
}

void tst_OvGraphicsRuler::penRedrawsMarkerAccumulates()
{
    for (int tool : {int(OvStylusTool::Pen), int(OvStylusTool::Marker)}) {
        // QtTest runs init only once for this function, so the second tool needs its own call to
        // get a page without the first one's ink.
        init();
        OvGraphicsRuler *ruler = rulerOnPage(tool);
        QVERIFY(OvDrawingController::drawingController(0)->activeRuler() == ruler);
        mScene->inputDevicePress(QPointF(100, 80), true, 0, 1.0);
        // Six moves, all below the ruler's middle, with y going from 83 to 88.
        for (int x = 150; x <= 400; x += 50)
            mScene->inputDeviceMove(QPointF(x, 80 + x / 50), 1.0, 0, 0);
        // Counted before the release, while the stroke is still being drawn. The pen replaces its
        // one polygon at each move, whereas the marker adds more.
        const int polygons = inkOf(mScene.get()).size();
        mScene->inputDeviceRelease(0, 0);
        if (tool == OvStylusTool::Pen)
            QCOMPARE(polygons, 1);
        else
            QVERIFY2(polygons > 3, qPrintable(QString::number(polygons)));
        const QRectF ink = inkBounds(mScene.get());
        // The two tools need not be equally wide, so the width is read from the ink's own height.
        QVERIFY(qAbs(ink.left() - (100 - ink.height() / 2)) < 0.5);
        QVERIFY(ink.right() > 400);
    }
}

void tst_OvGraphicsRuler::strokeIsOneUndoStep()
{
    rulerOnPage(OvStylusTool::Pen);
    mScene->inputDevicePress(QPointF(100, 80), true, 0, 1.0);
    mScene->inputDeviceMove(QPointF(300, 80), 1.0, 0, 0);
    mScene->inputDeviceRelease(0, 0);
    // Press, move and release make one entry between them, and adding the ruler to the page makes
    // none.
    QCOMPARE(mEnvironment->stack.count(), 1);
    QCOMPARE(inkOf(mScene.get()).size(), 1);
    mEnvironment->stack.undo();
    QCOMPARE(inkOf(mScene.get()).size(), 0);
}

void tst_OvGraphicsRuler::deletedRulerLeavesFreehand()
{
    OvGraphicsRuler *ruler = rulerOnPage(OvStylusTool::Pen);
    QVERIFY(OvDrawingController::drawingController(0)->activeRuler() == ruler);
    // The page goes, and the hovered ruler with it.
    mScene.reset();
    QVERIFY(!OvDrawingController::drawingController(0)->activeRuler());
    mScene = std::make_unique<OvGraphicsScene>(mDocument.get());
    // The new page has no ruler. If the old one still guided the stroke, the ink would lie along
    // an edge instead of running down to y = 160.
    mScene->inputDevicePress(QPointF(100, 60), true, 0, 1.0);
    mScene->inputDeviceMove(QPointF(200, 160), 1.0, 0, 0);
    mScene->inputDeviceRelease(0, 0);
    const QRectF ink = inkBounds(mScene.get());
    // Half the pen's width beyond each end: 60 - 2 = 58 and 160 + 2 = 162.
    QVERIFY(qAbs(ink.top() - 58) < 0.1);
    QVERIFY(qAbs(ink.bottom() - 162) < 0.1);

    // A hidden ruler lets go too.
    init();
    ruler = rulerOnPage(OvStylusTool::Pen);
    // The ruler still exists and no leave event was sent, so hiding by itself has to release it.
    ruler->hide();
    QVERIFY(!OvDrawingController::drawingController(0)->activeRuler());
}

void tst_OvGraphicsRuler::otherPageNeverTakesPress()
{
    OvGraphicsRuler *ruler = rulerOnPage(OvStylusTool::Pen);
    // A second page while the first one's ruler is still the active one, so the controller has to
    // notice which page a press belongs to.
    OvGraphicsScene other(mDocument.get());
    QVERIFY(OvDrawingController::drawingController(0)->activeRuler() == ruler);
    other.inputDevicePress(QPointF(100, 60), true, 0, 1.0);
    other.inputDeviceMove(QPointF(200, 160), 1.0, 0, 0);
    other.inputDeviceRelease(0, 0);
    QCOMPARE(inkOf(mScene.get()).size(), 0);
    // Freehand ink starts at 60 - 2 = 58; held to the ruler it would have started at 96.
    QVERIFY(qAbs(inkBounds(&other).top() - 58) < 0.1);
    // Taken off its page, it lets go; the page still owns it, as it owns
    // every item taken off it for an undo, and deletes it with itself.
    mScene->removeItem(ruler);
    QVERIFY(!OvDrawingController::drawingController(0)->activeRuler());
}

void tst_OvGraphicsRuler::copyKeepsGeometry()
{
    OvGraphicsRuler ruler;
    // Corner, length, position and turn all differ from a new ruler's, so a copy that kept a
    // default would be noticed.
    ruler.setRect(5, 6, 500, 96);
    ruler.setPos(30, 40);
    ruler.rotateAroundCenter(30);
    std::unique_ptr<OvItem> copy(ruler.deepCopy());
    // deepCopy hands back an OvItem; the cast proves that the copy is a ruler and gives access to
    // its geometry.
    auto *copied = dynamic_cast<OvGraphicsRuler *>(copy.get());
    QVERIFY(copied);
    QCOMPARE(copied->rect(), ruler.rect());
    QCOMPARE(copied->pos(), ruler.pos());
    QCOMPARE(copied->transform(), ruler.transform());
}

// Supplies main with an application object. The .moc file included next is needed because the
// Q_OBJECT class is defined in a source file and not in a header.
QTEST_MAIN(tst_OvGraphicsRuler)
#include "tst_OvGraphicsRuler.moc"
