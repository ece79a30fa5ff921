/*
 * Sends mouse events to the control view's viewport with one tool after another and checks what
 * they leave on the page, in the selection and on the undo stack. init shows a fresh board for
 * each test or data row, and cleanup destroys it, so a test starts without items or undo steps of
 * another. Points given to drag, click and mouse are viewport pixels; mapToScene and mapFromScene
 * tie them to page points, which matters as soon as a test zooms or scrolls. Some tests skip the
 * mouse and ask the view's decision methods directly.
 */
#include "BoardViewInput.h"

#include "../scene/OvTestItems.h"

#include "app/OvApplicationController.h"
#include "app/OvSettings.h"
#include "delegates/OvGraphicsDelegateFrame.h"
#include "delegates/OvGraphicsItemDelegate.h"
#include "delegates/OvShapeFactory.h"
#include "scene/OvGraphicsItem.h"
#include "board/OvStylusTool.h"
#include "palettes/OvRubberBand.h"
#include "scene/OvGraphicsGroupContainerItem.h"
#include "scene/OvGraphicsPixmapItem.h"
#include "scene/OvGraphicsTextItem.h"

#include <QAction>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QUndoStack>
#include <QtTest>

#include <memory>

using namespace BoardViewInput;

namespace {

// An item of the page that notes the rendering qualities the page asks of
// it: a capture of the page asks for high quality, then normal.
class QualityProbe : public QGraphicsRectItem, public OvItem
{
public:
    QualityProbe()
        : QGraphicsRectItem(-300, -300, 10, 10)
    {
    }
    // Notes the call before passing it on, so the list holds the requests in the order they came.
    void setRenderingQuality(int quality) override
    {
        qualities << quality;
        OvItem::setRenderingQuality(quality);
    }
    // A copy starts with an empty record; its notes are not those of the probe it was made from.
    OvItem *deepCopy() const override { return new QualityProbe; }
    void copyItemParameters(OvItem *) const override {}

    QList<int> qualities;
};

QPixmap solid(const QColor &color)
{
    QPixmap pixmap(60, 60);
    pixmap.fill(color);
    return pixmap;
}

} // namespace

// Mouse input of the control view for each tool, and the item decisions.
class tst_OvBoardViewMouse : public QObject
{
    Q_OBJECT

private slots:
    // QtTest finds its tests among the private slots. Those ending in _data supply rows, and init
    // and cleanup run around each row too, so no row sees the page of the one before.
    void initTestCase();
    void init();
    void cleanup();

    void penInkLiesUnderThePointer_data();
    void penInkLiesUnderThePointer();
    void splitUsersAgreeWithThePageAfterZoomAndScroll();
    void rightPressOnEmptyBoardOnlyDeselects();
    void penPressOnAnItemStillDraws();
    void selectorClickSelectsAndControlClickDeselects();
    void selectorDragMovesAnUnselectedPicture();
    void frameDragIsOneUndoStep_data();
    void frameDragIsOneUndoStep();
    void selectingClickRecordsNothing();
    void drawnShapeIsOneUndoStep_data();
    void drawnShapeIsOneUndoStep();
    void bandSelectsWhatItTouches();
    void bandMovesTheItemsItEncloses();
    void draggingTheBandsInsideCarriesItsItems();
    void memberOfAGroup();
    void captureNeedsSeventeenPixels_data();
    void captureNeedsSeventeenPixels();
    void textToolMakesAnEditedTextItem();
    void pressBesideATextEndsItsEditing();
    void richTextToolGoesBackToTheSelector();
    void zoomToolsKeepThePointUnderThePointer();
    void handToolScrollsWithTheDrag_data();
    void handToolScrollsWithTheDrag();
    void doubleClickIsASecondPress();
    void lostStylusReleasesEverySplitUser();
    void itemDecisions();

private:
    // The pointers behind view and page belong to the current fixture. They are fetched anew on
    // each call and must not be kept from one test to the next.
    OvBoardView *view() const { return mBoard->board.controlView(); }
    OvGraphicsScene *page() const { return mBoard->board.activeScene(); }

    std::unique_ptr<BoardFixture> mBoard;
};

void tst_OvBoardViewMouse::initTestCase()
{
    // Has to precede the settings, so that standard paths already lead to test folders when these
    // are initialised.
    QStandardPaths::setTestModeEnabled(true);
    OvSettings::settings()->init();
}

void tst_OvBoardViewMouse::init()
{
    mBoard = std::make_unique<BoardFixture>();
    QVERIFY(showOnScreen(*mBoard, 1));
}

void tst_OvBoardViewMouse::cleanup()
{
    mBoard.reset();
}

void tst_OvBoardViewMouse::penInkLiesUnderThePointer_data()
{
    QTest::addColumn<qreal>("zoom");
    // The scroll is handed to handScroll after zooming. Zoom levels above and below 1 make an
    // error in either direction of the scaling show.
    QTest::addColumn<QPointF>("scroll");
    QTest::newRow("at 1") << 1.0 << QPointF();
    QTest::newRow("at 2") << 2.0 << QPointF();
    QTest::newRow("at 2, scrolled") << 2.0 << QPointF(150, -80);
    QTest::newRow("at 0.8, scrolled") << 0.8 << QPointF(-60, 40);
}

void tst_OvBoardViewMouse::penInkLiesUnderThePointer()
{
    QFETCH(qreal, zoom);
    QFETCH(QPointF, scroll);
    OvBoardController &board = mBoard->board;
    board.zoom(zoom, QPointF(0, 0));
    board.handScroll(scroll.x(), scroll.y());
    // Counted after zooming and scrolling, so only what the drag adds is compared.
    const int steps = mBoard->stack.count();

    const QList<QPoint> path{{100, 100}, {140, 120}, {180, 150}, {220, 150}};
    // At zoom 2 the first stretch of 40 by 20 pixels is 20 by 10 on the page, at zoom 0.8 it is 50
    // by 25. The ink has to follow in both cases.
    drag(view(), path);

    const QList<OvGraphicsStrokesGroup *> strokes = strokesOf(page());
    // The whole drag is one stroke and one undo step, however many moves it had.
    QCOMPARE(strokes.size(), 1);
    QCOMPARE(mBoard->stack.count(), steps + 1);
    for (const QPoint &point : path)
        QVERIFY2(inkCovers(strokes.first(), view()->mapToScene(point)), qPrintable(QString::number(point.x())));
    // A point well off the path must be bare, otherwise a stroke covering everything would pass
    // the loop above.
    QVERIFY(!inkCovers(strokes.first(), view()->mapToScene(QPoint(100, 150))));
}

void tst_OvBoardViewMouse::splitUsersAgreeWithThePageAfterZoomAndScroll()
{
    // Mode 1 means two users side by side: user 0 has the left column with the pen, user 1 the
    // right one with the marker. Their different colours tell afterwards who drew.
    OvApplicationController::splitMode = 1;
    setTool(0, OvStylusTool::Pen);
    setTool(1, OvStylusTool::Marker);
    OvBoardController &board = mBoard->board;
    board.zoom(2, QPointF(0, 0));
    board.handScroll(-30, 0);

    // The screen's columns are 400 pixels wide. Between the column edge and
    // the page's centre the page alone would take the other user.
    const int centre = view()->mapFromScene(QPointF(0, 0)).x();
    // The gap must be at least 40 pixels for the test to say anything. With the page's centre at
    // 340, between is 370 and the drag runs from 362 to 378: left of the column edge, hence user
    // 0, though right of the page's centre. Half the gap is at least 20, so 8 pixels to either
    // side stay within it.
    QVERIFY(qAbs(centre - 400) >= 40);
    const int between = (centre + 400) / 2;
    drag(view(), {{between - 8, 300}, {between + 8, 300}});
    drag(view(), {{100, 200}, {150, 200}});
    const QList<OvGraphicsStrokesGroup *> strokes = strokesOf(page());
    QCOMPARE(strokes.size(), 2);
    for (OvGraphicsStrokesGroup *stroke : strokes) {
        const auto *polygon = static_cast<OvGraphicsPolygonItem *>(stroke->childItems().first());
        const int x = view()->mapFromScene(stroke->sceneBoundingRect().center()).x();
        // Who should have drawn is worked out from the stroke's place on the screen, against the
        // column edge at 400, and not from the page.
        const bool secondUser = x >= 400;
        QCOMPARE(polygon->brush().color(), secondUser ? board.markerColorOnLightBackground(1)
                                                      : board.penColorOnLightBackground(0));
    }
}

void tst_OvBoardViewMouse::rightPressOnEmptyBoardOnlyDeselects()
{
    // The picture is placed well away from the press, which therefore meets empty board, and is
    // selected so that there is something to deselect.
    OvGraphicsPixmapItem *picture = page()->addPixmap(solid(Qt::red), nullptr, view()->mapToScene(QPoint(300, 300)));
    picture->setSelected(true);
    QSignalSpy presses(view(), &OvBoardView::mousePress);
    QSignalSpy clicks(view(), &OvBoardView::clickOnBoard);

    mouse(view(), QEvent::MouseButtonPress, QPoint(100, 100), Qt::RightButton);
    mouse(view(), QEvent::MouseButtonRelease, QPoint(100, 100), Qt::RightButton);
    QCOMPARE(presses.count(), 1);
    QCOMPARE(presses.first().at(1).toInt(), 0);
    // The press is still announced by both signals although it leaves no ink.
    QCOMPARE(clicks.count(), 1);
    QVERIFY(!picture->isSelected());
    QVERIFY(strokesOf(page()).isEmpty());
}

void tst_OvBoardViewMouse::penPressOnAnItemStillDraws()
{
    page()->addPixmap(solid(Qt::red), nullptr, view()->mapToScene(QPoint(150, 150)));
    QSignalSpy clicks(view(), &OvBoardView::clickOnBoard);
    drag(view(), {{150, 150}, {170, 160}});
    // clickOnBoard stands for empty board only: a press over the picture draws its stroke without
    // that signal.
    QCOMPARE(clicks.count(), 0);
    QCOMPARE(strokesOf(page()).size(), 1);
}

void tst_OvBoardViewMouse::selectorClickSelectsAndControlClickDeselects()
{
    setTool(0, OvStylusTool::Selector);
    OvGraphicsPixmapItem *first = page()->addPixmap(solid(Qt::red), nullptr, view()->mapToScene(QPoint(150, 150)));
    OvGraphicsPixmapItem *second = page()->addPixmap(solid(Qt::blue), nullptr, view()->mapToScene(QPoint(300, 150)));
    // Selected beforehand to show that a plain click replaces the selection and does not add to
    // it.
    second->setSelected(true);
    const QPointF firstAt = first->pos();

    click(view(), QPoint(150, 150));
    QVERIFY(first->isSelected());
    QVERIFY(!second->isSelected());
    QCOMPARE(first->pos(), firstAt);

    // Control held: the press is not passed to the item, the click takes it out.
    QTest::keyPress(view(), Qt::Key_Control);
    click(view(), QPoint(150, 150), Qt::ControlModifier);
    QTest::keyRelease(view(), Qt::Key_Control);
    QVERIFY(!first->isSelected());
}

void tst_OvBoardViewMouse::selectorDragMovesAnUnselectedPicture()
{
    setTool(0, OvStylusTool::Selector);
    mBoard->board.zoom(2, QPointF(0, 0));
    OvGraphicsPixmapItem *picture = page()->addPixmap(solid(Qt::red), nullptr, view()->mapToScene(QPoint(150, 150)));
    const QPointF before = picture->pos();
    // Counted after the picture was added, so that adding it does not pass for the move.
    const int steps = mBoard->stack.count();

    // The path adds up to 60 by 40 pixels, which at zoom 2 is 30 by 20 on the page. Its first step
    // is just 5 by 2 pixels and has to count as well: the picture must not lag behind by the
    // distance at which the drag was recognised.
    drag(view(), {{150, 150}, {155, 152}, {170, 160}, {210, 190}});
    // At zoom 2 the picture goes half as far on the page as the pointer on the screen.
    QCOMPARE(picture->pos() - before, QPointF(30, 20));
    // The move is one undo step.
    QCOMPARE(mBoard->stack.count(), steps + 1);
    mBoard->stack.undo();
    QCOMPARE(picture->pos(), before);
}

void tst_OvBoardViewMouse::frameDragIsOneUndoStep_data()
{
    QTest::addColumn<int>("handle");
    // The offset is the pointer's way in viewport pixels, the angle the item's rotation in degrees
    // before the drag. releaseOnItem puts a second picture where the button goes up.
    QTest::addColumn<QPoint>("offset");
    QTest::addColumn<qreal>("angle");
    QTest::addColumn<bool>("releaseOnItem");
    using Frame = OvGraphicsDelegateFrame;
    // -1: the ring away from the handles, which moves the item.
    QTest::newRow("move") << -1 << QPoint(60, 40) << 0.0 << true;
    QTest::newRow("move, turned") << -1 << QPoint(-50, 30) << 30.0 << true;
    QTest::newRow("corner, even") << int(Frame::CornerHandle) << QPoint(40, 30) << 0.0 << true;
    QTest::newRow("corner, uneven") << int(Frame::CornerHandle) << QPoint(70, 10) << 0.0 << true;
    QTest::newRow("corner, uneven, turned") << int(Frame::CornerHandle) << QPoint(60, -5) << 30.0 << true;
    QTest::newRow("corner, uneven, on the page") << int(Frame::CornerHandle) << QPoint(70, 10) << 0.0 << false;
    // The edge rows also move the pointer along the edge, not just away from it; the undo must
    // hold for such a slanting pull too.
    QTest::newRow("right edge, sideways") << int(Frame::RightHandle) << QPoint(50, 35) << 0.0 << true;
    QTest::newRow("left edge, sideways") << int(Frame::LeftHandle) << QPoint(-50, -35) << 0.0 << true;
    QTest::newRow("bottom edge, sideways") << int(Frame::BottomHandle) << QPoint(40, 45) << 0.0 << true;
    QTest::newRow("top edge, sideways, turned") << int(Frame::TopHandle) << QPoint(-30, -40) << 30.0 << true;
    QTest::newRow("rotate") << int(Frame::RotateHandle) << QPoint(-20, 60) << 0.0 << true;
    QTest::newRow("rotate, turned") << int(Frame::RotateHandle) << QPoint(30, 50) << 30.0 << true;
}

// Whatever lies under the pointer when the button goes up, a drag through
// a selected item's frame is one undo step, which puts the item back, and
// the frame lets go of the mouse.
void tst_OvBoardViewMouse::frameDragIsOneUndoStep()
{
    QFETCH(int, handle);
    QFETCH(QPoint, offset);
    QFETCH(qreal, angle);
    QFETCH(bool, releaseOnItem);
    setTool(0, OvStylusTool::Selector);
    QPixmap pixels(200, 150);
    pixels.fill(Qt::green);
    OvGraphicsPixmapItem *picture = page()->addPixmap(pixels, nullptr, view()->mapToScene(QPoint(400, 350)));
    // The item turns about its own centre, which therefore stays where it was placed whatever the
    // angle.
    picture->setTransformOriginPoint(picture->boundingRect().center());
    picture->setRotation(angle);
    // Selecting by a real click brings up the frame, whose geometry is needed below.
    click(view(), view()->mapFromScene(picture->sceneBoundingRect().center()));
    QVERIFY(picture->isSelected());
    OvGraphicsDelegateFrame *frame = OvGraphicsItem::delegateOf(picture)->frame();
    QVERIFY(frame && frame->isVisible());

    QPointF inFrame;
    if (handle < 0)
        inFrame = QPointF(frame->rect().center().x(), frame->rect().top() + frame->frameWidth() / 2);
    else
        inFrame = frame->zoneRect(OvGraphicsDelegateFrame::Handle(handle)).center();
    // Goes from the frame's own coordinates through the page to the viewport, so that rotation and
    // zoom are taken into account.
    const QPoint from = view()->mapFromScene(frame->mapToScene(inFrame));
    const QPoint to = from + offset;
    // With this picture under the pointer, the release happens over another item than the press.
    // The frame must still finish its drag.
    if (releaseOnItem)
        page()->addPixmap(solid(Qt::blue), nullptr, view()->mapToScene(to - QPoint(30, 30)));
    const QPointF position = picture->pos();
    const QTransform transform = picture->transform();
    const qreal rotation = picture->rotation();
    // Cleared last, so that adding the pictures and selecting one leave nothing to be counted.
    mBoard->stack.clear();

    QList<QPoint> path{from};
    for (int step = 1; step <= 6; ++step)
        path << from + offset * step / 6;
    drag(view(), path);
    // Guards against an empty success, as undo would trivially restore an item that had not
    // changed. A turn by the rotate handle must show in position or transform too, since
    // rotation() is not looked at here.
    QVERIFY2(picture->pos() != position || picture->transform() != transform, "the drag changed nothing");
    QCOMPARE(mBoard->stack.count(), 1);
    // A frame still holding the mouse would receive the presses meant for other items.
    QVERIFY(!page()->mouseGrabberItem());
    // One undo has to bring back position, transform and rotation together, though a drag by a
    // handle may change several of them.
    mBoard->stack.undo();
    QCOMPARE(picture->pos(), position);
    QCOMPARE(picture->transform(), transform);
    QCOMPARE(picture->rotation(), rotation);
}

// A click that only selects an item changes nothing on the page.
void tst_OvBoardViewMouse::selectingClickRecordsNothing()
{
    setTool(0, OvStylusTool::Selector);
    OvGraphicsPixmapItem *under = page()->addPixmap(solid(Qt::red), nullptr, view()->mapToScene(QPoint(150, 150)));
    OvGraphicsPixmapItem *over = page()->addPixmap(solid(Qt::blue), nullptr, view()->mapToScene(QPoint(190, 190)));
    // Confirms the starting order: the later picture lies on top and overlaps the earlier one.
    QVERIFY(over->zValue() > under->zValue());
    // The pictures are placed 40 pixels apart in both directions, so 5 pixels inside the lower
    // one's corner the upper one is not in the way.
    const QPoint onlyUnder = view()->mapFromScene(under->sceneBoundingRect().topLeft()) + QPoint(5, 5);
    mBoard->stack.clear();
    // The lower one is lifted above the other while it is selected.
    click(view(), onlyUnder);
    QVERIFY(under->isSelected());
    // The change of stacking comes from the selection, so it must not be recorded as an edit.
    QVERIFY(under->zValue() > over->zValue());
    click(view(), QPoint(600, 500));
    QVERIFY(!under->isSelected());
    click(view(), onlyUnder);
    QVERIFY(under->isSelected());
    // Three clicks, selecting, deselecting and selecting again, have left no undo step.
    QCOMPARE(mBoard->stack.count(), 0);
}

void tst_OvBoardViewMouse::drawnShapeIsOneUndoStep_data()
{
    QTest::addColumn<int>("kind");
    QTest::newRow("rectangle") << int(OvShapeFactory::Rectangle);
    QTest::newRow("ellipse") << int(OvShapeFactory::Ellipse);
    QTest::newRow("square") << int(OvShapeFactory::Square);
    QTest::newRow("circle") << int(OvShapeFactory::Circle);
    QTest::newRow("line") << int(OvShapeFactory::Line);
}

// Drawing a shape is one undo step, as a stroke is; undo takes it away.
void tst_OvBoardViewMouse::drawnShapeIsOneUndoStep()
{
    QFETCH(int, kind);
    OvShapeFactory *shapes = mBoard->board.shapeFactory();
    using Choice = void (OvShapeFactory::*)(bool, int);
    // Maps a row's kind to the factory method that starts it. value() gives a null member pointer
    // for a kind without an entry, so a new row in the data needs one here as well.
    const QMap<int, Choice> choices{{OvShapeFactory::Rectangle, &OvShapeFactory::createRectangle},
                                    {OvShapeFactory::Ellipse, &OvShapeFactory::createEllipse},
                                    {OvShapeFactory::Square, &OvShapeFactory::createSquare},
                                    {OvShapeFactory::Circle, &OvShapeFactory::createCircle},
                                    {OvShapeFactory::Line, &OvShapeFactory::createLine}};
    (shapes->*choices.value(kind))(true, 0);
    // Choosing a shape has to switch user 0 to the shape tool, otherwise the drag below would draw
    // with another one.
    QCOMPARE(OvDrawingController::drawingController(0)->stylusTool(), int(OvStylusTool::ShapeDrawing));
    mBoard->stack.clear();
    const int before = page()->items().size();
    drag(view(), {{300, 300}, {320, 310}, {360, 340}, {420, 380}});
    // More items is enough: the count may rise by more than one, as the undo step is what has to
    // be single.
    QVERIFY(page()->items().size() > before);
    QCOMPARE(mBoard->stack.count(), 1);
    QVERIFY(mBoard->window.actionUndo->isEnabled());
    mBoard->stack.undo();
    QList<QGraphicsItem *> left;
    for (QGraphicsItem *item : page()->items()) {
        // Undo may take a shape off the page or just hide it; both count as gone.
        if (isShapeItem(item) && item->isVisible())
            left << item;
    }
    QVERIFY(left.isEmpty());
}

void tst_OvBoardViewMouse::bandSelectsWhatItTouches()
{
    setTool(0, OvStylusTool::Selector);
    OvGraphicsPixmapItem *first = page()->addPixmap(solid(Qt::red), nullptr, view()->mapToScene(QPoint(200, 200)));
    OvGraphicsPixmapItem *second = page()->addPixmap(solid(Qt::blue), nullptr, view()->mapToScene(QPoint(400, 200)));
    OvGraphicsPixmapItem *outside = page()->addPixmap(solid(Qt::green), nullptr, view()->mapToScene(QPoint(200, 450)));
    auto *band = view()->findChild<OvRubberBand *>();
    // The band need not exist before the first press, so a missing one is as good as a hidden one.
    // For the same reason it is looked up again after the press.
    QVERIFY(!band || !band->isVisible());

    mouse(view(), QEvent::MouseButtonPress, QPoint(100, 100));
    band = view()->findChild<OvRubberBand *>();
    QVERIFY(band && band->isVisible());
    // The band grows over the second picture at x = 420 and then shrinks back to 220. The moves
    // are sent singly because drag would release the button at the end, and the band must be
    // measured while it is still held.
    for (const QPoint &point : {QPoint(150, 150), QPoint(250, 250), QPoint(420, 250), QPoint(220, 250)}) {
        QMouseEvent move(QEvent::MouseMove, point, view()->viewport()->mapToGlobal(point), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(view()->viewport(), &move);
    }
    // It spans the press and the latest point, both included, thus 121 by 151 pixels, and nothing
    // of its widest extent.
    QCOMPARE(band->geometry(), QRect(QPoint(100, 100), QPoint(220, 250)).normalized());
    mouse(view(), QEvent::MouseButtonRelease, QPoint(220, 250));
    // Shrinking the band keeps what it touched on the way.
    QVERIFY(first->isSelected());
    QVERIFY(second->isSelected());
    QVERIFY(!outside->isSelected());
    // The release ends the selection and takes the band away.
    QVERIFY(!band->isVisible());
}

void tst_OvBoardViewMouse::bandMovesTheItemsItEncloses()
{
    setTool(0, OvStylusTool::Selector);
    mBoard->board.zoom(2, QPointF(0, 0));
    OvGraphicsPixmapItem *picture = page()->addPixmap(solid(Qt::red), nullptr, view()->mapToScene(QPoint(200, 200)));
    // Leaves a band geometry around the picture, which the calls below go by.
    drag(view(), {{120, 120}, {160, 160}, {280, 280}});
    const QPointF before = picture->pos();

    // The list of items under the band has to be gathered before it can be moved.
    view()->updateRubberedItems();
    // The selected picture's frame and buttons lie under the band too; only
    // the picture itself is moved.
    QVERIFY(view()->rubberedItems().contains(picture));
    // The step is given in viewport pixels: (10, -4) at zoom 2 is (5, -2) on the page.
    view()->moveRubberedItems(QPointF(10, -4));
    QCOMPARE(picture->pos() - before, QPointF(5, -2));
}

void tst_OvBoardViewMouse::draggingTheBandsInsideCarriesItsItems()
{
    setTool(0, OvStylusTool::Selector);
    OvGraphicsPixmapItem *under = page()->addPixmap(solid(Qt::red), nullptr, view()->mapToScene(QPoint(200, 200)));
    OvGraphicsPixmapItem *elsewhere = page()->addPixmap(solid(Qt::blue), nullptr, view()->mapToScene(QPoint(500, 400)));
    drag(view(), {{120, 120}, {160, 160}, {300, 300}});
    auto *band = view()->findChild<OvRubberBand *>();
    QVERIFY(band);
    // The capture window keeps its band on screen: the user drags it by its inside.
    band->show();
    const QRect start = band->geometry();
    const QPointF underBefore = under->pos();
    const QPointF elsewhereBefore = elsewhere->pos();
    // These points are in the band's own coordinates, since the events go to the band and not to
    // the viewport.
    const QPoint inside = band->rect().center();
    for (const auto &step : {std::make_pair(QEvent::MouseButtonPress, inside),
                             std::make_pair(QEvent::MouseMove, inside + QPoint(30, 10)),
                             std::make_pair(QEvent::MouseButtonRelease, inside)}) {
        QMouseEvent event(step.first, step.second, band->mapToGlobal(step.second),
                          step.first == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                          step.first == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(band, &event);
    }
    QCOMPARE(band->geometry(), start.translated(30, 10));
    // At zoom 1 the items go as far as the band, pixel for pixel; a picture not under the band
    // stays.
    QCOMPARE(under->pos() - underBefore, QPointF(30, 10));
    QCOMPARE(elsewhere->pos(), elsewhereBefore);
}

void tst_OvBoardViewMouse::memberOfAGroup()
{
    setTool(0, OvStylusTool::Selector);
    OvGraphicsPixmapItem *left = page()->addPixmap(solid(Qt::red), nullptr, view()->mapToScene(QPoint(150, 150)));
    OvGraphicsPixmapItem *right = page()->addPixmap(solid(Qt::blue), nullptr, view()->mapToScene(QPoint(250, 150)));
    OvGraphicsGroupContainerItem *group = page()->createGroup({left, right});
    // Group and member are both deselected, because the answer for a member depends on whether its
    // group is selected.
    group->setSelected(false);
    left->setSelected(false);
    QCOMPARE(view()->determineItemToPress(left), group);
    QCOMPARE(view()->determineItemToMove(left), group);

    // A member of an unselected group: the whole group goes.
    const QPointF groupAt = group->pos();
    const QPointF leftAt = left->pos();
    drag(view(), {{150, 150}, {160, 160}, {190, 170}});
    // The pointer goes from (150, 150) to (190, 170), so the group moves by (40, 20). The member's
    // position is relative to the group and has to stay the same; a change would mean that it had
    // been moved twice.
    QCOMPARE(group->pos() - groupAt, QPointF(40, 20));
    QCOMPARE(left->pos(), leftAt);

    // Of a selected group the member itself is the one to move.
    group->setSelected(true);
    QCOMPARE(view()->determineItemToMove(left), left);
}

void tst_OvBoardViewMouse::captureNeedsSeventeenPixels_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("captured");
    // One width on either side of the limit: 16 is refused, 17 is taken.
    QTest::newRow("16") << 16 << false;
    QTest::newRow("17") << 17 << true;
}

void tst_OvBoardViewMouse::captureNeedsSeventeenPixels()
{
    QFETCH(int, width);
    QFETCH(bool, captured);
    setTool(0, OvStylusTool::Capture);
    auto *probe = new QualityProbe;
    // The page owns the probe from here on; it is valid until cleanup destroys the board.
    page()->addItem(probe, true);

    // Both end pixels count, hence the 1 taken off: width 17 runs from x = 100 to 116. The height
    // is 41 pixels in both rows, so that the width alone decides.
    drag(view(), {{100, 100}, {100 + width / 2, 120}, {100 + width - 1, 140}});
    const QList<int> qualities{OvItem::RenderingQualityHigh, OvItem::RenderingQualityNormal};
    // A refused capture must not have asked for any rendering, so the list stays empty. A taken
    // one ends with normal quality, leaving the page as it was.
    QCOMPARE(probe->qualities, captured ? qualities : QList<int>());
    QVERIFY(strokesOf(page()).isEmpty());
}

void tst_OvBoardViewMouse::textToolMakesAnEditedTextItem()
{
    setTool(0, OvStylusTool::Text);
    // Searches the page afresh on each call, so it can be used again after further clicks.
    const auto texts = [this]() {
        QList<OvGraphicsTextItem *> found;
        for (QGraphicsItem *item : page()->items()) {
            if (item->type() == OvGraphicsTextItem::Type)
                found << static_cast<OvGraphicsTextItem *>(item);
        }
        return found;
    };
    // A long drag with the text tool makes one item, placed where the press was and not where the
    // button went up.
    drag(view(), {{100, 100}, {200, 140}, {300, 160}});
    QCOMPARE(texts().size(), 1);
    OvGraphicsTextItem *text = texts().first();
    QVERIFY(text->isSelected());
    QCOMPARE(page()->focusItem(), text);
    QCOMPARE(text->pos(), view()->mapToScene(QPoint(100, 100)));
    // Back to the selector by itself, which is why the tool has to be chosen again below.
    QCOMPARE(OvDrawingController::drawingController(0)->stylusTool(), int(OvStylusTool::Selector));

    // Close to a text item the press is that item's: no new zone.
    setTool(0, OvStylusTool::Text);
    // Only 30 page units outside the corner of the text. The tool is not set again before the
    // second click, so this one must leave the text tool active for the other to make a new item.
    const QPoint nearText = view()->mapFromScene(text->sceneBoundingRect().topLeft() - QPointF(30, 30));
    click(view(), nearText);
    QCOMPARE(texts().size(), 1);
    const QPoint farAway = view()->mapFromScene(text->sceneBoundingRect().bottomRight() + QPointF(100, 100));
    click(view(), farAway);
    QCOMPARE(texts().size(), 2);
}

void tst_OvBoardViewMouse::pressBesideATextEndsItsEditing()
{
    setTool(0, OvStylusTool::Selector);
    OvGraphicsTextItem *text = page()->addHtmlText(QStringLiteral("notes"), view()->mapToScene(QPoint(200, 200)));
    // A new text is being edited from the start, without a click.
    QVERIFY(text->isTextEditorActive());
    click(view(), view()->mapFromScene(text->sceneBoundingRect().center()));
    // A click on the text itself must not end the editing; the one on empty board below does.
    QVERIFY(text->isTextEditorActive());
    click(view(), QPoint(500, 450));
    QVERIFY(!text->isTextEditorActive());
}

void tst_OvBoardViewMouse::richTextToolGoesBackToTheSelector()
{
    setTool(0, OvStylusTool::RichText);
    // The tool serves for one click; after it user 0 has the selector.
    click(view(), QPoint(200, 200));
    QCOMPARE(OvDrawingController::drawingController(0)->stylusTool(), int(OvStylusTool::Selector));
}

void tst_OvBoardViewMouse::zoomToolsKeepThePointUnderThePointer()
{
    OvBoardController &board = mBoard->board;
    const QPoint at(180, 140);
    // Fixed in page coordinates before any zooming; both zooms are measured against this point.
    const QPointF scenePoint = view()->mapToScene(at);
    setTool(0, OvStylusTool::ZoomIn);
    click(view(), at);
    QVERIFY(board.currentZoom() > 1.0);
    // Two pixels, counted over x and y together, allow for rounding to whole viewport pixels.
    QVERIFY((view()->mapFromScene(scenePoint) - at).manhattanLength() <= 2);
    setTool(0, OvStylusTool::ZoomOut);
    click(view(), at);
    // One step out must cancel one step in, so both tools have to use matching factors.
    QCOMPARE(board.currentZoom(), 1.0);
    QVERIFY((view()->mapFromScene(scenePoint) - at).manhattanLength() <= 2);
}

void tst_OvBoardViewMouse::handToolScrollsWithTheDrag_data()
{
    QTest::addColumn<qreal>("zoom");
    QTest::newRow("at 1") << 1.0;
    QTest::newRow("at 2") << 2.0;
}

void tst_OvBoardViewMouse::handToolScrollsWithTheDrag()
{
    QFETCH(qreal, zoom);
    mBoard->board.zoom(zoom, QPointF(0, 0));
    setTool(0, OvStylusTool::Hand);
    // The page point under the hand stays under it.
    const QPointF held = view()->mapToScene(QPoint(300, 300));
    // The pointer ends 40 by 30 pixels from its start. Zoom must not change how far the page goes
    // on the screen, so the held point is expected at (340, 330) in both rows, give or take one
    // pixel of rounding.
    drag(view(), {{300, 300}, {310, 300}, {340, 330}});
    QVERIFY((view()->mapFromScene(held) - QPoint(340, 330)).manhattanLength() <= 1);
    QVERIFY(strokesOf(page()).isEmpty());
}

void tst_OvBoardViewMouse::doubleClickIsASecondPress()
{
    mouse(view(), QEvent::MouseButtonPress, QPoint(100, 100));
    mouse(view(), QEvent::MouseButtonRelease, QPoint(100, 100));
    // Qt reports the second press of a double click as MouseButtonDblClick and not as another
    // MouseButtonPress. A view that ignored it would lose the second of two quick dots.
    mouse(view(), QEvent::MouseButtonDblClick, QPoint(100, 100));
    mouse(view(), QEvent::MouseButtonRelease, QPoint(100, 100));
    QCOMPARE(strokesOf(page()).size(), 2);
}

void tst_OvBoardViewMouse::lostStylusReleasesEverySplitUser()
{
    OvApplicationController::splitMode = 1;
    // Only user 1 is given a tool here, since the release has to reach users other than the first.
    setTool(1, OvStylusTool::Pen);
    const int steps = mBoard->stack.count();
    // User 1 draws in the right half and the stylus leaves the tablet before its release.
    mouse(view(), QEvent::MouseButtonPress, QPoint(600, 200));
    QMouseEvent move(QEvent::MouseMove, QPoint(650, 220), view()->viewport()->mapToGlobal(QPoint(650, 220)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view()->viewport(), &move);

    // QtTest fails the test if an announced message does not come, and compares the text exactly,
    // including the two spaces after "mTabletStylusIsPressed =". A change to the view's warnings
    // has to be repeated here.
    QTest::ignoreMessage(QtWarningMsg, "dirty mouse/tablet state:");
    QTest::ignoreMessage(QtWarningMsg, "mMouseButtonIsPressed = true");
    QTest::ignoreMessage(QtWarningMsg, "mTabletStylusIsPressed =  false");
    QTest::ignoreMessage(QtWarningMsg, "mPendingStylusReleaseEvent false");
    QTest::ignoreMessage(QtWarningMsg, "forcing device release");
    view()->forceInputDeviceRelease();
    // The forced release finishes the stroke as an ordinary one would: it stays on the page and is
    // one undo step.
    QCOMPARE(strokesOf(page()).size(), 1);
    QCOMPARE(mBoard->stack.count(), steps + 1);
    // Nothing is held any more: a second call says nothing.
    view()->forceInputDeviceRelease();
}

void tst_OvBoardViewMouse::itemDecisions()
{
    setTool(0, OvStylusTool::Selector);
    OvGraphicsPixmapItem *picture = page()->addPixmap(solid(Qt::red), nullptr, QPointF(-100, -100));
    auto *media = new TestBoardItem(OvGraphicsItemType::MediaItemType, QRectF(0, 0, 20, 20), Qt::blue);
    auto *ruler = new TestBoardItem(OvGraphicsItemType::RulerItemType, QRectF(0, 0, 20, 20), Qt::blue);
    page()->addItem(media, true);
    page()->addItem(ruler, true);
    media->setPos(-50, -50);
    ruler->setPos(-60, -60);

    // With the selector, a press on nothing counts as one to pass on. A media item does not get
    // the press at once but as a suspended one, while a picture gets it at once and a suspended
    // one only when selected.
    QVERIFY(view()->itemShouldReceiveMousePressEvent(nullptr));
    QVERIFY(view()->itemShouldReceiveMousePressEvent(picture));
    QVERIFY(!view()->itemShouldReceiveMousePressEvent(media));
    QVERIFY(view()->itemShouldReceiveMousePressEvent(ruler));
    QVERIFY(view()->itemShouldReceiveSuspendedMousePressEvent(media));
    QVERIFY(!view()->itemShouldReceiveSuspendedMousePressEvent(picture));
    picture->setSelected(true);
    QVERIFY(view()->itemShouldReceiveSuspendedMousePressEvent(picture));
    QVERIFY(OvBoardView::isBoardItemType(media));
    QVERIFY(OvBoardView::isDrawingToolItem(ruler));
    QVERIFY(!OvBoardView::isDrawingToolItem(picture));

    // With the pen a selected picture takes presses, an unselected one not.
    setTool(0, OvStylusTool::Pen);
    // Selected again after the change of tool, so that the check does not depend on whether the
    // change kept the selection.
    picture->setSelected(true);
    QVERIFY(view()->itemShouldReceiveMousePressEvent(picture));
    picture->setSelected(false);
    QVERIFY(!view()->itemShouldReceiveMousePressEvent(picture));

    // Nothing is moved while no press is held, nor a locked item ever.
    QVERIFY(!view()->itemShouldBeMoved(picture, 0));
}

QTEST_MAIN(tst_OvBoardViewMouse)
#include "tst_OvBoardViewMouse.moc"
