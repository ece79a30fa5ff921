/*
 * Sends made-up touch, tablet and mouse events to the control view of a real board and checks what
 * comes of them: strokes, tool, selection, scroll position and active page. The settings are
 * shared by the whole run, so they are set again before each board is built, and the board is
 * replaced for each test. Positions in events are viewport pixels; the checks turn them into scene
 * points with mapToScene(), so they hold at whatever zoom or scroll the view has by then.
 */
#include "BoardViewInput.h"

#include "app/OvSetting.h"
#include "app/OvSettings.h"
#include "board/OvStylusTool.h"
#include "scene/OvGraphicsPixmapItem.h"
#include "scene/OvItemEnums.h"

#include <QSignalSpy>
#include <QStandardPaths>
#include <QTabletEvent>
#include <QUndoStack>
#include <QtTest>

#include <memory>

using namespace BoardViewInput;

namespace {

QTouchDevice *touchScreen()
{
    // Creating a touch device registers it with the window system, so one is made at the first
    // call and used for the rest of the run.
    static QTouchDevice *device = QTest::createTouchDevice();
    return device;
}

// Builds one event of a left-button stylus gesture. The point serves as local and global position
// alike, and the fixed id 7 makes successive events come from the same stylus.
QTabletEvent tablet(QEvent::Type type, const QPointF &at, qreal pressure,
                    QTabletEvent::PointerType pointer = QTabletEvent::Pen)
{
    // A move changes no button but still has the left one held; a release changes the left one and
    // leaves none held.
    const Qt::MouseButton button = type == QEvent::TabletMove ? Qt::NoButton : Qt::LeftButton;
    const Qt::MouseButtons buttons = type == QEvent::TabletRelease ? Qt::NoButton : Qt::MouseButtons(Qt::LeftButton);
    return QTabletEvent(type, at, at, QTabletEvent::Stylus, pointer, pressure, 0, 0, 0, 0, 0, Qt::NoModifier, 7,
                        button, buttons);
}

// The height of a horizontal stroke segment: the width of its ink.
qreal inkWidth(const OvGraphicsStrokesGroup *stroke, int segment)
{
    // Children lie in the order they were drawn, so 0 is the dot of the press and 1 the first
    // move. On a slanted segment the height would include the slope.
    return stroke->childItems().at(segment)->boundingRect().height();
}

} // namespace

// Touch points, the stylus and swipes on the control view.
class tst_OvBoardViewTouch : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void twoFingersDrawTwoStrokesUndoneTogether_data();
    void twoFingersDrawTwoStrokesUndoneTogether();
    void elevenFingersDrawTenStrokes();
    void inkFollowsTheFingerAfterZoom();
    void secondFingerOnARulerIsLeftToIt();
    void emulatedMouseIsDroppedButARealClickAfterATapIsNot();
    void fingerSelectsAndMovesPictures();
    void handScrollsWithTheFinger();
    void stylusEraserEndSwitchesTheTool();
    void stylusPressureOnlyOnMoves_data();
    void stylusPressureOnlyOnMoves();
    void markerPressureTakesEveryTool();
    void swipesTurnPages_data();
    void swipesTurnPages();

private:
    // These accessors go through mBoard, so they work only between init() and cleanup(). page()
    // follows the active scene and answers differently after a page turn.
    OvBoardView *view() const { return mBoard->board.controlView(); }
    QWidget *surface() const { return view()->viewport(); }
    OvGraphicsScene *page() const { return mBoard->board.activeScene(); }
    // A touch event on the control view, sent when it goes out of scope.
    QTest::QTouchEventSequence touch() const { return QTest::touchEvent(surface(), touchScreen()); }

    std::unique_ptr<BoardFixture> mBoard;
};

void tst_OvBoardViewTouch::initTestCase()
{
    // Has to come before the settings are initialised, so that standard paths point to the test
    // locations and not to the user's own files.
    QStandardPaths::setTestModeEnabled(true);
    OvSettings::settings()->init();
}

void tst_OvBoardViewTouch::init()
{
    // The pressure tests below change these values, so they are put back before every test and
    // before the board exists.
    OvSettings *settings = OvSettings::settings();
    settings->boardPenPressureSensitive->set(true);
    settings->boardMarkerPressureSensitive->set(false);
    settings->boardUseHighResTabletEvent->set(true);
    mBoard = std::make_unique<BoardFixture>();
    QVERIFY(showOnScreen(*mBoard, 3));
}

void tst_OvBoardViewTouch::cleanup()
{
    // Assigning a new board in init() would build it before the old one is deleted; resetting here
    // keeps two boards from existing at once. It also runs after a failed test.
    mBoard.reset();
}

void tst_OvBoardViewTouch::twoFingersDrawTwoStrokesUndoneTogether_data()
{
    QTest::addColumn<bool>("liftedTogether");
    QTest::newRow("one after the other") << false;
    QTest::newRow("together") << true;
}

void tst_OvBoardViewTouch::twoFingersDrawTwoStrokesUndoneTogether()
{
    QFETCH(bool, liftedTogether);
    // Compared relatively, so commands already on the stack do not matter.
    const int steps = mBoard->stack.count();
    // Both points hang on one temporary, so they go out as a single event at the end of the
    // statement.
    touch().press(0, QPoint(100, 100), surface()).press(1, QPoint(100, 300), surface());
    for (int i = 1; i <= 5; ++i)
        touch().move(0, QPoint(100 + 20 * i, 100), surface()).move(1, QPoint(100 + 20 * i, 300), surface());
    if (liftedTogether) {
        touch().release(0, QPoint(200, 100), surface()).release(1, QPoint(200, 300), surface());
    } else {
        // The finger still down is listed as stationary. The first release must not close the undo
        // step, since the second finger's stroke belongs to it too.
        touch().release(0, QPoint(200, 100), surface()).stationary(1);
        touch().release(1, QPoint(200, 300), surface());
    }

    const QList<OvGraphicsStrokesGroup *> strokes = strokesOf(page());
    QCOMPARE(strokes.size(), 2);
    // Either stroke may come first in the list, so each end point may lie in either one.
    for (const QPoint &point : {QPoint(100, 100), QPoint(200, 100), QPoint(100, 300), QPoint(200, 300)}) {
        const QPointF scenePoint = view()->mapToScene(point);
        QVERIFY(inkCovers(strokes.at(0), scenePoint) || inkCovers(strokes.at(1), scenePoint));
    }
    // Both fingers' strokes are one undo step.
    QCOMPARE(mBoard->stack.count(), steps + 1);
    mBoard->stack.undo();
    QVERIFY(strokesOf(page()).isEmpty());
}

void tst_OvBoardViewTouch::elevenFingersDrawTenStrokes()
{
    // A named sequence lets the loop gather all fingers into one event. commit() sends it and
    // empties the sequence, so nothing is sent again on destruction. Without it the three events
    // would go out at the end of the function in reverse order, release first.
    auto press = touch();
    for (int finger = 0; finger < 11; ++finger)
        press.press(finger, QPoint(60 + 60 * finger, 100), surface());
    press.commit();
    auto move = touch();
    for (int finger = 0; finger < 11; ++finger)
        move.move(finger, QPoint(60 + 60 * finger, 200), surface());
    move.commit();
    auto release = touch();
    for (int finger = 0; finger < 11; ++finger)
        release.release(finger, QPoint(60 + 60 * finger, 200), surface());
    release.commit();
    QCOMPARE(strokesOf(page()).size(), 10);
    // The one left over has no ink.
    for (OvGraphicsStrokesGroup *stroke : strokesOf(page()))
        QVERIFY(!inkCovers(stroke, view()->mapToScene(QPoint(60 + 60 * 10, 150))));
}

void tst_OvBoardViewTouch::inkFollowsTheFingerAfterZoom()
{
    // From here a viewport pixel and a scene point differ in both scale and offset, so ink placed
    // without the view's transform would miss both checks.
    mBoard->board.zoom(2, QPointF(0, 0));
    mBoard->board.handScroll(40, -25);
    touch().press(0, QPoint(150, 150), surface());
    touch().move(0, QPoint(250, 180), surface());
    touch().release(0, QPoint(250, 180), surface());
    const QList<OvGraphicsStrokesGroup *> strokes = strokesOf(page());
    QCOMPARE(strokes.size(), 1);
    QVERIFY(inkCovers(strokes.first(), view()->mapToScene(QPoint(150, 150))));
    QVERIFY(inkCovers(strokes.first(), view()->mapToScene(QPoint(250, 180))));
}

void tst_OvBoardViewTouch::secondFingerOnARulerIsLeftToIt()
{
    // The board's own ruler: the page writer takes an item of the ruler's
    // type for one.
    page()->addRuler(view()->mapToScene(QPoint(150, 120)));
    // Makes sure the ruler is really the top item under the first finger; otherwise the test would
    // say nothing about rulers.
    QCOMPARE(page()->itemAt(view()->mapToScene(QPoint(150, 120)), view()->transform())->type(),
             int(OvGraphicsItemType::RulerItemType));
    QSignalSpy presses(view(), &OvBoardView::mousePress);

    touch().press(0, QPoint(150, 120), surface());
    touch().stationary(0).press(1, QPoint(400, 300), surface());
    touch().stationary(0).move(1, QPoint(500, 350), surface());
    // The emulated mouse events reach the ruler's side again.
    mouse(view(), QEvent::MouseButtonPress, QPoint(150, 120), Qt::LeftButton, Qt::NoModifier,
          Qt::MouseEventSynthesizedBySystem);
    // The one press counted is the emulated one: the touch events caused none, and unlike with a
    // drawing finger the emulated press was let through.
    QCOMPARE(presses.count(), 1);
    touch().stationary(0).release(1, QPoint(500, 350), surface());
    touch().release(0, QPoint(150, 120), surface());

    // (450, 325) is the middle of the second finger's path from (400, 300) to (500, 350). The
    // check also holds if the page has no strokes at all.
    for (OvGraphicsStrokesGroup *stroke : strokesOf(page()))
        QVERIFY(!inkCovers(stroke, view()->mapToScene(QPoint(450, 325))));
}

void tst_OvBoardViewTouch::emulatedMouseIsDroppedButARealClickAfterATapIsNot()
{
    QSignalSpy presses(view(), &OvBoardView::mousePress);
    touch().press(0, QPoint(150, 150), surface());
    // What the system makes of the finger is dropped while it is down.
    mouse(view(), QEvent::MouseButtonPress, QPoint(150, 150), Qt::LeftButton, Qt::NoModifier,
          Qt::MouseEventSynthesizedBySystem);
    QCOMPARE(presses.count(), 0);
    touch().release(0, QPoint(150, 150), surface());
    // A press and release without a move still leave a stroke.
    QCOMPARE(strokesOf(page()).size(), 1);

    // A tap, then a real click: the click draws.
    touch().press(0, QPoint(300, 150), surface());
    touch().release(0, QPoint(300, 150), surface());
    QCOMPARE(strokesOf(page()).size(), 2);
    drag(view(), {{300, 300}, {350, 320}});
    // The spy has counted since the start of the test, so this one press is the real click and the
    // emulated one stayed unannounced.
    QCOMPARE(presses.count(), 1);
    QCOMPARE(strokesOf(page()).size(), 3);
}

void tst_OvBoardViewTouch::fingerSelectsAndMovesPictures()
{
    setTool(0, OvStylusTool::Selector);
    QPixmap red(60, 60);
    red.fill(Qt::red);
    OvGraphicsPixmapItem *moved = page()->addPixmap(red, nullptr, view()->mapToScene(QPoint(150, 150)));
    OvGraphicsPixmapItem *tapped = page()->addPixmap(red, nullptr, view()->mapToScene(QPoint(400, 150)));
    const QPointF before = moved->pos();

    touch().press(0, QPoint(150, 150), surface());
    for (const QPoint &point : {QPoint(160, 155), QPoint(190, 170), QPoint(230, 190)})
        touch().move(0, point, surface());
    touch().release(0, QPoint(230, 190), surface());
    // From (150, 150) to (230, 190) is (80, 40). The first small move counts as well: no distance
    // is lost before the drag begins.
    QCOMPARE(moved->pos() - before, QPointF(80, 40));

    // A tap without a move is enough to select.
    touch().press(0, QPoint(400, 150), surface());
    touch().release(0, QPoint(400, 150), surface());
    QVERIFY(tapped->isSelected());
}

void tst_OvBoardViewTouch::handScrollsWithTheFinger()
{
    setTool(0, OvStylusTool::Hand);
    const QPoint middle = view()->viewport()->rect().center();
    const QPointF before = view()->mapToScene(middle);
    touch().press(0, QPoint(300, 300), surface());
    touch().move(0, QPoint(310, 300), surface());
    touch().move(0, QPoint(350, 320), surface());
    touch().release(0, QPoint(350, 320), surface());
    // The page follows the finger by (50, 20), so the middle of the view now shows the scene point
    // that much further left and up.
    QCOMPARE(view()->mapToScene(middle) - before, QPointF(-50, -20));
    QVERIFY(strokesOf(page()).isEmpty());
}

void tst_OvBoardViewTouch::stylusEraserEndSwitchesTheTool()
{
    OvDrawingController *user = OvDrawingController::drawingController(0);
    // With the marker as the tool before, its return below shows that the earlier tool is
    // remembered.
    setTool(0, OvStylusTool::Marker);
    QTabletEvent eraserDown = tablet(QEvent::TabletPress, QPointF(100, 100), 0.5, QTabletEvent::Eraser);
    QApplication::sendEvent(view(), &eraserDown);
    QCOMPARE(user->stylusTool(), int(OvStylusTool::Eraser));
    QTabletEvent eraserUp = tablet(QEvent::TabletRelease, QPointF(100, 100), 0, QTabletEvent::Eraser);
    QApplication::sendEvent(view(), &eraserUp);

    QTabletEvent tipDown = tablet(QEvent::TabletPress, QPointF(120, 100), 0.5);
    QApplication::sendEvent(view(), &tipDown);
    // The eraser end's release must come first; the earlier tool is checked once the tip is
    // pressed.
    QCOMPARE(user->stylusTool(), int(OvStylusTool::Marker));
    QTabletEvent tipUp = tablet(QEvent::TabletRelease, QPointF(120, 100), 0);
    QApplication::sendEvent(view(), &tipUp);
}

void tst_OvBoardViewTouch::stylusPressureOnlyOnMoves_data()
{
    QTest::addColumn<bool>("sensitive");
    QTest::newRow("pressure on") << true;
    QTest::newRow("pressure off") << false;
}

void tst_OvBoardViewTouch::stylusPressureOnlyOnMoves()
{
    QFETCH(bool, sensitive);
    // The board already exists, so the setting has to act on a running view.
    OvSettings::settings()->boardPenPressureSensitive->set(sensitive);
    QTabletEvent down = tablet(QEvent::TabletPress, QPointF(100, 200), 0.25);
    QApplication::sendEvent(view(), &down);
    // Qt follows an ignored tablet event with a mouse event, so an accepted press keeps the same
    // press from arriving twice.
    QVERIFY(down.isAccepted());
    QTabletEvent move = tablet(QEvent::TabletMove, QPointF(200, 200), 0.25);
    QApplication::sendEvent(view(), &move);
    // The system also moves the pointer with the stylus.
    QVERIFY(!move.isAccepted());
    QTabletEvent up = tablet(QEvent::TabletRelease, QPointF(200, 200), 0);
    QApplication::sendEvent(view(), &up);

    const QList<OvGraphicsStrokesGroup *> strokes = strokesOf(page());
    QCOMPARE(strokes.size(), 1);
    // One item for the press and one for the move; the release adds none.
    QCOMPARE(strokes.first()->childItems().size(), 2);
    // The press always draws at full width; the move at a quarter when the pen feels pressure.
    const qreal dot = inkWidth(strokes.first(), 0);
    const qreal segment = inkWidth(strokes.first(), 1);
    // The margin allows for rounding in the bounding rectangles. With a dot of 8, for instance, a
    // quarter is 2 and a segment between 0.5 and 3.5 passes.
    if (sensitive)
        QVERIFY2(qAbs(segment - dot / 4) < 1.5, qPrintable(QString("%1 %2").arg(dot).arg(segment)));
    else
        QVERIFY2(qAbs(segment - dot) < 1.5, qPrintable(QString("%1 %2").arg(dot).arg(segment)));
}

void tst_OvBoardViewTouch::markerPressureTakesEveryTool()
{
    OvSettings *settings = OvSettings::settings();
    setTool(0, OvStylusTool::Selector);
    QTabletEvent first = tablet(QEvent::TabletPress, QPointF(100, 100), 0.5);
    QApplication::sendEvent(view(), &first);
    // The selector is left to the mouse that the system makes of the stylus.
    QVERIFY(!first.isAccepted());
    // The tool stays the selector, so the setting alone decides that the next press is accepted.
    settings->boardMarkerPressureSensitive->set(true);
    QTabletEvent second = tablet(QEvent::TabletPress, QPointF(100, 100), 0.5);
    QApplication::sendEvent(view(), &second);
    QVERIFY(second.isAccepted());
    QTabletEvent up = tablet(QEvent::TabletRelease, QPointF(100, 100), 0);
    QApplication::sendEvent(view(), &up);
}

void tst_OvBoardViewTouch::swipesTurnPages_data()
{
    QTest::addColumn<QPoint>("direction");
    QTest::addColumn<int>("page");
    // Directions are unit steps, and the expected page is counted from page 1. Vertical swipes
    // leave it at 1.
    QTest::newRow("left") << QPoint(-1, 0) << 0;
    QTest::newRow("right") << QPoint(1, 0) << 2;
    QTest::newRow("up") << QPoint(0, -1) << 1;
    QTest::newRow("down") << QPoint(0, 1) << 1;
}

// Three fingers swept across the board, as the toolkit's recognizer wants a swipe.
void tst_OvBoardViewTouch::swipesTurnPages()
{
    QFETCH(QPoint, direction);
    // This local hides the page() accessor for the rest of the function.
    QFETCH(int, page);
    mBoard->board.activateScene(1);
    setTool(0, OvStylusTool::Hand);
    const QPoint start(400, 300);
    // The sequence is local to the lambda, so each call sends one event with all three fingers
    // when it returns.
    const auto fingers = [&](int step, Qt::TouchPointState state) {
        QTest::QTouchEventSequence sequence = touch();
        for (int finger = 0; finger < 3; ++finger) {
            // Swapping x and y spreads the fingers across the direction of travel. For "right",
            // (1, 0) gives the offset (0, 1): the fingers start at (400, 240), (400, 300) and
            // (400, 360), and step 30 takes them all to x = 430.
            const QPoint at = start + QPoint(direction.y(), direction.x()) * 60 * (finger - 1) + direction * step;
            if (state == Qt::TouchPointPressed)
                sequence.press(finger, at, surface());
            else if (state == Qt::TouchPointMoved)
                sequence.move(finger, at, surface());
            else
                sequence.release(finger, at, surface());
        }
    };
    fingers(0, Qt::TouchPointPressed);
    // Nine moves of 30 pixels with a short wait between them, during which the event loop runs.
    // The release repeats the last position.
    for (int step = 30; step <= 270; step += 30) {
        QTest::qWait(5);
        fingers(step, Qt::TouchPointMoved);
    }
    fingers(270, Qt::TouchPointReleased);
    // One swipe turns one page at the most.
    QCOMPARE(mBoard->board.activeSceneIndex(), page);
}

QTEST_MAIN(tst_OvBoardViewTouch)
#include "tst_OvBoardViewTouch.moc"
