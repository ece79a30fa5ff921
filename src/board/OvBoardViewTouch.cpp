// The board view's touch, tablet and gesture input: up to ten touch points
// at once, each an input device of its own with its own pressed item,
// press point, band and withheld press; the stylus with its pressure and
// its eraser end; horizontal swipes that turn pages.

#include "app/OvLogging.h"
#include "board/OvBoardView.h"

#include "board/OvBoardController.h"
#include "board/OvBoardServices.h"
#include "board/OvDrawingController.h"
#include "board/OvStylusTool.h"
#include "delegates/DelegateButton.h"
#include "delegates/OvShapeFactory.h"
#include "palettes/OvRubberBand.h"
#include "scene/OvGraphicsScene.h"
#include "scene/OvGraphicsTextItem.h"

#include <QGestureEvent>
#include <QGraphicsRectItem>
#include <QGraphicsSvgItem>
#include <QMouseEvent>
#include <QSwipeGesture>
#include <QTabletEvent>
#include <QtDebug>

#include <cmath>

namespace {

// A second finger on one of these is left to the item the first one holds.
bool isToolKind(const QGraphicsItem *item)
{
    // The item must not be null, since its type is read at once. touchPressed, touchMoved and
    // touchReleased ask this about the item held by slot 0 and test the pointer before they call.
    switch (item->type()) {
    case QGraphicsRectItem::Type:
    case QGraphicsSvgItem::Type:
    case OvGraphicsItemType::CacheItemType:
    case OvGraphicsItemType::W3CWidgetItemType:
        return true;
    // A curtain is ruled out before isDrawingToolItem is asked, so a second finger is still
    // handled by the view while the first one holds a curtain.
    case OvGraphicsItemType::CurtainItemType:
        return false;
    default:
        // The ruler, compass, protractor, set-square and aristo.
        return OvBoardView::isDrawingToolItem(item);
    }
}

// The items that take the emulated mouse events of a selector touch.
bool isSelectorKind(const QGraphicsItem *item)
{
    // A true answer makes touchPressed lift both the suppression and the skipping of the emulated
    // mouse press, so these items get their press as a mouse event. For other items the touch code
    // does the work and the mouse events stay suppressed.
    switch (item->type()) {
    case OvGraphicsItemType::DelegateButtonType:
    case OvGraphicsItemType::MediaItemType:
    case OvGraphicsItemType::TextItemType:
        return true;
    default:
        return isToolKind(item);
    }
}

// Compares the point with its place in the previous touch event, in view pixels. The tolerance is
// far below a pixel, so a shift of 0.1 on one axis already counts as a move.
bool hasMoved(const QTouchEvent::TouchPoint &point)
{
    const QPointF delta = point.pos() - point.lastPos();
    return std::abs(delta.x()) > 1e-12 || std::abs(delta.y()) > 1e-12;
}

} // namespace

// Sorts the raw input before the base class sees it: touches go to processTouchEvent, and the
// mouse events that the system makes from a touch are dropped or passed according to the flags the
// touch code has set. Returning false without calling the base class keeps an event from the
// items.
bool OvBoardView::viewportEvent(QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        if (isEmulatedMouseDropped(static_cast<QMouseEvent *>(event))) {
            // The suppression is used up by the press it drops. A dropped move, below, leaves the
            // flag as it is.
            mSuppressEmulatedMouse = false;
            return false;
        }
        break;
    case QEvent::MouseButtonRelease:
        // The flag is static, so all views share it, and it is used up by one release. It is
        // tested first because touchReleased has by then cleared mMouseButtonIsPressed and
        // mSuppressEmulatedMouse, and the next test would drop the release.
        if (sLetNextMouseReleasePass) {
            sLetNextMouseReleasePass = false;
            break;
        }
        // A release whose press the view did not take.
        if (!mMouseButtonIsPressed && !mSuppressEmulatedMouse)
            return false;
        break;
    case QEvent::MouseMove:
        if (isEmulatedMouseDropped(static_cast<QMouseEvent *>(event)))
            return false;
        break;
    case QEvent::TouchBegin:
        // A touch counts as a held button, which isPressInProgress and the touch moves rely on.
        // With the stylus down that flag already marks the press, so the mouse flag is left alone.
        if (!mTabletStylusIsPressed)
            mMouseButtonIsPressed = true;
        Q_FALLTHROUGH();
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd: {
        const bool handled = processTouchEvent(static_cast<QTouchEvent *>(event));
        event->setAccepted(handled);
        if (event->type() == QEvent::TouchEnd) {
            // No mouse event follows a touch the view took: the next press is a real one.
            mSkipNextMousePress = false;
            // The sequence is over, so every slot becomes free, even one whose release was not
            // processed because an earlier point stopped the loop.
            mTouchSlots.clear();
        }
        return handled;
    }
    case QEvent::TouchCancel:
        mTouchSlots.clear();
        mSkipNextMousePress = false;
        break;
    default:
        break;
    }
    return QGraphicsView::viewportEvent(event);
}

// Calls the base class directly. Sending a touch event through viewportEvent instead would run
// processTouchEvent on it again, and the touch methods that call this would re-enter themselves.
void OvBoardView::baseViewportEvent(QEvent *event)
{
    QGraphicsView::viewportEvent(event);
}

// Maps the toolkit's point id to an index into the per-touch arrays, from 0 to 9, or -1 for a
// point to be skipped. If ids 7 and 8 hold slots 0 and 1 and 7 is lifted, a new point 9 gets slot
// 0 while 8 keeps slot 1.
int OvBoardView::touchSlotFor(const QTouchEvent::TouchPoint &point)
{
    const auto found = mTouchSlots.constFind(point.id());
    if (found != mTouchSlots.constEnd())
        return found.value();
    // Only a press may claim a slot. A point that found none at its press therefore stays ignored
    // for its later moves and its release, even if a slot has become free since.
    if (point.state() != Qt::TouchPointPressed)
        return -1;
    const QList<int> taken = mTouchSlots.values();
    for (int slot = 0; slot < touchIdCount; ++slot) {
        if (!taken.contains(slot)) {
            mTouchSlots.insert(point.id(), slot);
            return slot;
        }
    }
    // An eleventh finger is ignored.
    return -1;
}

// At the press the user comes from where the finger is, afterwards from where it began, so a
// finger dragged across the split keeps acting for the user it started with as long as its x stays
// above 0.
int OvBoardView::touchUser(const QTouchEvent::TouchPoint &point, bool atPress) const
{
    if (point.pos().x() <= 0)
        return 0;
    return userAtViewX(atPress ? point.pos().x() : point.startPos().x());
}

// Gives each point its slot and hands it to the step for its state. Next goes on to the following
// point; either stop ends the loop, so the points after it get no step from this event. The result
// decides whether viewportEvent accepts the event.
bool OvBoardView::processTouchEvent(QTouchEvent *event)
{
    const QList<QTouchEvent::TouchPoint> points = event->touchPoints();
    // The sequence ends with the last point its last event releases.
    int lastOfSequence = -1;
    // The index is set only if every point is released. For the states released, released,
    // released it ends as 2; for released, moved it falls back to -1, and no release counts as the
    // last.
    for (int i = 0; i < points.size(); ++i) {
        if (points.at(i).state() != Qt::TouchPointReleased) {
            lastOfSequence = -1;
            break;
        }
        lastOfSequence = i;
    }

    for (int i = 0; i < points.size(); ++i) {
        const QTouchEvent::TouchPoint &point = points.at(i);
        const int id = touchSlotFor(point);
        if (id < 0)
            continue;
        TouchStep step = TouchStep::Next;
        switch (point.state()) {
        case Qt::TouchPointPressed:
            step = touchPressed(point, id, event);
            break;
        case Qt::TouchPointMoved:
            step = touchMoved(point, id, event);
            break;
        case Qt::TouchPointStationary:
            qCDebug(lcBoard) << "stationary touch point; states of the event:" << event->touchPointStates();
            break;
        case Qt::TouchPointReleased:
            step = touchReleased(point, id, event, i == lastOfSequence);
            // The slot is given back before the step's result is looked at, so a stop cannot keep
            // it. It must come after touchReleased, which still works with the id's array entries.
            mTouchSlots.remove(point.id());
            break;
        }
        if (step == TouchStep::StopNotHandled)
            return false;
        if (step == TouchStep::StopHandled)
            return true;
    }
    return true;
}

// Finds the item under the finger, records the press point in view and scene coordinates for the
// later moves, and then acts by the tool of the user on that side. Emulated mouse events are
// suppressed from the start, and the branches that want them lift this again.
OvBoardView::TouchStep OvBoardView::touchPressed(const QTouchEvent::TouchPoint &point, int id, QTouchEvent *event)
{
    emit TouchPressed();
    const int user = touchUser(point, true);
    mSuppressEmulatedMouse = true;
    mSkipNextMousePress = true;

    // A second finger while the first holds an item.
    if (mPressedItems[0] && id != 0 && isToolKind(mPressedItems[0])) {
        mSuppressEmulatedMouse = false;
        mSkipNextMousePress = false;
        return TouchStep::Next;
    }

    const QPointF scenePoint = viewportTransform().inverted().map(point.pos());
    // A reference into the array, not a copy: setting it to null further down changes what the
    // moves and the release of this finger find.
    QGraphicsItem *&pressed = mPressedItems[id];
    pressed = topItemAt(scenePoint);
    if (!pressed) {
        emit clickOnBoard();
        deselectUserColumn(user);
    }

    // One flag serves all fingers, so a new press makes each of them pass the drag distance again.
    mItemMovedBeyondDragDistance = false;
    if (id == 0)
        mPressPoint = point.pos().toPoint();
    mTouchPressPoints[id] = point.pos();
    mTouchPressScenePos[id] = scenePoint;

    OvGraphicsScene *page = scene();
    const int tool = toolOf(user);
    switch (tool) {
    case OvStylusTool::ZoomIn:
        if (mController)
            mController->zoomIn(scenePoint);
        break;
    case OvStylusTool::ZoomOut:
        if (mController)
            mController->zoomOut(scenePoint);
        break;
    case OvStylusTool::Hand:
        viewport()->setCursor(Qt::ClosedHandCursor);
        if (id == 0)
            mHandPreviousPoint = point.pos();
        mTouchHandPreviousPoints[id] = point.pos();
        break;
    case OvStylusTool::Selector:
        if (mIsDesktopView)
            return TouchStep::StopNotHandled;
        playShapeActionInPresentation(pressed);
        viewport()->setCursor(Qt::BlankCursor);
        if (pressed) {
            if (isSelectorKind(pressed)) {
                mSuppressEmulatedMouse = false;
                mSkipNextMousePress = false;
            } else {
                mSuppressEmulatedMouse = true;
            }
        }
        // From here on a background object counts as empty board, so a band can be started over
        // it. The test comes after the hit test above, so clickOnBoard is emitted only where
        // nothing at all lay under the finger.
        if (page && page->isBackgroundObject(pressed))
            pressed = nullptr;
        if (!pressed && !(mController && mController->isCacheEnabled()))
            mLongPressTimer.start();
        if (!pressed)
            showBandAt(mTouchRubberBands[id], mTouchPressPoints[id].toPoint());
        else
            hideBand(mTouchRubberBands[id]);
        touchSelectorPress(point, id, event);
        break;
    case OvStylusTool::Text:
        if (page && !isTextItemNear(mTouchPressPoints[id])) {
            page->deselectAllItems(user);
            // All fingers share this one zone band, unlike the selection bands, of which each slot
            // has its own.
            showBandAt(mZoneRubberBand, mTouchPressPoints[id].toPoint());
            mCreatingTextZone = true;
        } else {
            mCreatingTextZone = false;
        }
        break;
    case OvStylusTool::Capture:
        if (page)
            page->deselectAllItems(user);
        showBandAt(mZoneRubberBand, mTouchPressPoints[id].toPoint());
        mCreatingCaptureZone = true;
        break;
    case OvStylusTool::RichText:
        break;
    case OvStylusTool::Fill:
        qCDebug(lcBoard) << "fill tool: touch press of user" << user;
        if (mController && mController->shapeFactory())
            mController->shapeFactory()->changeFillColor(scenePoint, user);
        break;
    case OvStylusTool::ShapeDrawing:
        emit onTouchPress(point, user);
        break;
    default: {
        // True only for a single finger in slot 0. A second finger, or one left in slot 1 after
        // the first was lifted, gives false.
        const bool alone = event->touchPoints().size() == 1 && id == 0;
        if (!inkPress(user, tool, point.pos(), alone, id))
            return TouchStep::StopNotHandled;
        break;
    }
    }
    return TouchStep::Next;
}

// Filters the move before acting on it: the shelf may refuse the user, the first finger's item may
// claim the others, and a drag must first leave the drag distance. Only then does the tool's own
// handling run.
OvBoardView::TouchStep OvBoardView::touchMoved(const QTouchEvent::TouchPoint &point, int id, QTouchEvent *event)
{
    if (hasMoved(point))
        mSkipNextMousePress = false;

    const int user = touchUser(point, false);
    const int tool = toolOf(user);
    if (!isUserAllowedToDraw(user, tool))
        return TouchStep::StopNotHandled;

    if (mPressedItems[0] && id != 0) {
        // The first finger's item keeps the gesture to itself, so this finger neither moves nor
        // selects anything.
        if (isToolKind(mPressedItems[0]) || mPressedItems[0]->type() == OvGraphicsItemType::TextItemType)
            return TouchStep::Next;
        mSuppressEmulatedMouse = true;
    }

    const QPointF scenePoint = viewportTransform().inverted().map(point.pos());
    // Tools that draw skip this test, so a stroke starts with the first small move. For the others
    // the move is left unhandled until the finger is far enough from its press. Once one finger
    // has got there, the flag lets the rest through without measuring.
    if (!mItemMovedBeyondDragDistance && !isSceneInputTool(tool)
        && withinDragDistance(scenePoint, mTouchPressScenePos[id]))
        return TouchStep::StopNotHandled;
    mItemMovedBeyondDragDistance = true;
    // A drag is not a long press.
    mLongPressTimer.stop();
    if (isOutsideAllScreens(point.pos().toPoint()))
        return TouchStep::StopNotHandled;

    switch (tool) {
    case OvStylusTool::Hand:
        if (isPressInProgress() && mController) {
            // The step is measured in view pixels from this finger's previous point. From (100,
            // 50) to (108, 45) the controller gets 8 and -5, and the new point becomes the base of
            // the next step.
            const QPointF delta = point.pos() - mTouchHandPreviousPoints[id];
            mController->handScroll(delta.x(), delta.y());
            mTouchHandPreviousPoints[id] = point.pos();
        }
        break;
    case OvStylusTool::Selector: {
        if (mIsDesktopView)
            return TouchStep::StopNotHandled;
        OvRubberBand *band = mTouchRubberBands[id].get();
        if (!mPressedItems[id] && isPressInProgress() && band && band->isVisible() && !isPresentationMode()) {
            // A drag up or to the left gives the rectangle a negative width or height;
            // normalized() swaps the edges so that the band and the item search get a proper one.
            const QRect zone = QRect(mTouchPressPoints[id].toPoint(), point.pos().toPoint()).normalized();
            band->setGeometry(zone);
            mTouchRubberedItems[id] = items(zone, Qt::IntersectsItemShape);
            // The lists of all slots are passed on, not just this finger's, so the bands of
            // several fingers select together.
            for (const QList<QGraphicsItem *> &rubbered : mTouchRubberedItems)
                selectItemsMeeting(rubbered);
        }
        touchSelectorMove(point, id, user, event);
        break;
    }
    case OvStylusTool::Text:
    case OvStylusTool::Capture:
        if (mZoneRubberBand && (mCreatingTextZone || mCreatingCaptureZone))
            mZoneRubberBand->setGeometry(QRect(mTouchPressPoints[id].toPoint(), point.pos().toPoint()).normalized());
        break;
    case OvStylusTool::ShapeDrawing:
        emit onTouchMove(point, user);
        break;
    default:
        // While the stylus is down, tabletEvent sends the moves with their real pressure, and a
        // touch must not add points. A finger has no pressure of its own, so a held touch counts
        // as 1.0. The point is held inside the view, and the slot is the device number.
        if (!mTabletStylusIsPressed) {
            if (OvGraphicsScene *page = scene())
                page->inputDeviceMove(clampedScenePoint(point.pos()), mMouseButtonIsPressed ? 1.0 : 0.0, user, id);
        }
        break;
    }
    return TouchStep::Next;
}

// Lets the tool finish first, since the selector still needs the pressed item, then clears the
// press state, and ends the stroke on the page last.
OvBoardView::TouchStep OvBoardView::touchReleased(const QTouchEvent::TouchPoint &point, int id, QTouchEvent *event,
                                                  bool lastPointOfSequence)
{
    const int user = touchUser(point, false);
    if (mPressedItems[0] && id != 0) {
        if (isToolKind(mPressedItems[0]))
            return TouchStep::Next;
        mSuppressEmulatedMouse = true;
    }

    const int tool = toolOf(user);
    OvGraphicsScene *page = scene();
    bool handled = true;
    switch (tool) {
    case OvStylusTool::Selector:
        if (mIsDesktopView)
            return TouchStep::StopNotHandled;
        // False when a delegate button was released here. The block that resets the mouse state is
        // then skipped, so the suppression set for that button stays in force.
        handled = touchSelectorRelease(point, id, event);
        break;
    case OvStylusTool::Text:
        if (!finishTextZone(user))
            baseViewportEvent(event);
        OvBoardServices::instance()->autoShowKeyboard(true);
        break;
    case OvStylusTool::RichText:
        hideBand(mZoneRubberBand);
        requestRichText(point.pos(), user);
        break;
    case OvStylusTool::Capture:
        if (!finishCaptureZone())
            baseViewportEvent(event);
        break;
    case OvStylusTool::ShapeDrawing:
        emit onTouchRelease(point, user);
        break;
    default:
        break;
    }

    mPendingStylusReleaseEvent = false;
    mTabletStylusIsPressed = false;
    mPressedItems[id] = nullptr;
    mLongPressTimer.stop();
    if (mController && mController->controlView())
        mController->controlView()->viewport()->update();

    if (handled && lastPointOfSequence && toolOf(0) != OvStylusTool::ShapeDrawing) {
        setToolCursor(tool);
        mSuppressEmulatedMouse = false;
        // With the two flags cleared here, viewportEvent would take the emulated mouse release
        // that follows for one without a press and drop it. This lets that one release through.
        sLetNextMouseReleasePass = true;
        mMouseButtonIsPressed = false;
        for (QList<QGraphicsItem *> &rubbered : mTouchRubberedItems)
            rubbered = mRubberedItems;
    }
    if (page) {
        // The last finger lifted ends the action with one undo step that
        // holds every finger's strokes; the others end only their stroke.
        if (lastPointOfSequence)
            page->inputDeviceRelease(user, id);
        else
            page->inputDeviceReleaseWithoutUndo(user, id);
    }
    return TouchStep::Next;
}

// Settles which item the press belongs to and who gets it. With multiple selection on, the item
// gets nothing yet and the release decides about the selection. An item that takes presses
// directly needs neither an undo step nor a withheld event here.
void OvBoardView::touchSelectorPress(const QTouchEvent::TouchPoint &point, int id, QTouchEvent *event)
{
    const QPointF scenePoint = viewportTransform().inverted().map(point.pos());
    if (id == 0) {
        mLastPressScenePos = scenePoint;
        mItemWasMoved = false;
    }
    mTouchLastScenePos[id] = scenePoint;
    QGraphicsItem *&pressed = mPressedItems[id];
    pressed = determineItemToPress(pressed);
    deselectOthersOnPress(pressed);
    if (mMultipleSelectionEnabled)
        return;

    if (itemShouldReceiveMousePressEvent(pressed)) {
        fixProxyWidgetChildren(determineItemToPress(itemAt(point.pos().toPoint())));
        return;
    }
    startItemUndoStep(pressed);
    mTouchSuspendedEvents[id].reset();
    // The press is kept as an event of its own holding just this point, because the one passed in
    // does not outlive its delivery. touchSelectorRelease replays it if the press turns out to be
    // a click.
    if (itemShouldReceiveSuspendedMousePressEvent(pressed))
        mTouchSuspendedEvents[id] = std::make_unique<QTouchEvent>(event->type(), event->device(), Qt::NoModifier,
                                                                  Qt::TouchPointStates(),
                                                                  QList<QTouchEvent::TouchPoint>{point});
}

void OvBoardView::touchSelectorMove(const QTouchEvent::TouchPoint &point, int id, int user, QTouchEvent *event)
{
    Q_UNUSED(user);
    if (isPresentationMode())
        return;
    QGraphicsItem *&pressed = mPressedItems[id];
    pressed = determineItemToMove(pressed);
    if (pressed && itemShouldBeMoved(pressed, id) && isPressInProgress()) {
        // The view moves the item itself; an emulated mouse move reaching the item as well would
        // move it a second time.
        mSuppressEmulatedMouse = true;
        const QPointF scenePoint = viewportTransform().inverted().map(point.pos());
        moveItemBy(pressed, mTouchLastScenePos[id], scenePoint);
        // Each move covers only the stretch since the last one. From scene x 10 to 14 and then to
        // 15, the item is moved from 10 to 14 and from 14 to 15, not from 10 twice.
        mTouchLastScenePos[id] = scenePoint;
        mItemWasMoved = true;
        return;
    }
    // An item the view does not move itself gets the event through its own handling, and the
    // helper reports whether that moved it.
    if (baseMoveMovedItem(pressed, [&]() { baseViewportEvent(event); }))
        mItemWasMoved = true;
}

bool OvBoardView::touchSelectorRelease(const QTouchEvent::TouchPoint &point, int id, QTouchEvent *event)
{
    QGraphicsItem *&pressed = mPressedItems[id];
    std::unique_ptr<QTouchEvent> &withheld = mTouchSuspendedEvents[id];
    const QPointF scenePoint = viewportTransform().inverted().map(point.pos());
    // A touch selects in presentation mode too.
    const bool releaseNeeded = selectorReleaseNeeded(pressed, scenePoint, [&]() {
        if (!withheld)
            return false;
        baseViewportEvent(withheld.get());
        withheld.reset();
        return true;
    }, true);

    bool handled = true;
    if (mTouchRubberBands[id] && mTouchRubberBands[id]->isVisible())
        mTouchRubberBands[id]->hide();

    if (releaseNeeded) {
        // The cast gives null for a null item or any other kind, and then only the base class gets
        // the release.
        if (auto *button = dynamic_cast<DelegateButton *>(pressed)) {
            button->release(true);
            handled = false;
            mSuppressEmulatedMouse = true;
        }
        baseViewportEvent(event);
    }
    return handled;
}

void OvBoardView::tabletEvent(QTabletEvent *event)
{
    // Without the high-resolution setting the stylus acts as a mouse.
    if (!mUseHighResTabletEvent) {
        // For a tablet event that is ignored, the toolkit sends a mouse event instead, and the
        // mouse handlers take over.
        event->ignore();
        return;
    }

    const int user = userAtViewX(event->posF().x());
    OvDrawingController *controller = OvDrawingController::drawingController(user);
    const int tool = controller->stylusTool();

    if (event->type() == QEvent::TabletPress || event->type() == QEvent::TabletEnterProximity) {
        if (event->pointerType() == QTabletEvent::Eraser) {
            controller->setStylusTool(OvStylusTool::Eraser);
            mUsingTabletEraser = true;
        } else {
            // The drawing tool comes back only if the stylus itself had switched to the eraser and
            // the user still has it. An eraser picked by hand is kept, and so is the present tool
            // when no drawing tool has been used yet.
            if (mUsingTabletEraser && tool == OvStylusTool::Eraser && controller->latestDrawingTool() >= 0)
                controller->setStylusTool(controller->latestDrawingTool());
            mUsingTabletEraser = false;
        }
    }

    const bool penLike = tool == OvStylusTool::Pen || tool == OvStylusTool::Line;
    if (!penLike && tool != OvStylusTool::Marker && !mMarkerPressureSensitive) {
        event->ignore();
        return;
    }

    const QPointF scenePoint = viewportTransform().inverted().map(event->posF());
    // Full pressure stands unless the setting for the current tool asks for the real value.
    qreal pressure = 1.0;
    if ((penLike && mPenPressureSensitive) || (tool == OvStylusTool::Marker && mMarkerPressureSensitive))
        pressure = event->pressure();

    OvGraphicsScene *page = scene();
    switch (event->type()) {
    case QEvent::TabletMove:
        if (mTabletStylusIsPressed && page)
            page->inputDeviceMove(scenePoint, pressure, user, 0);
        // The system moves the pointer with it as well.
        event->ignore();
        break;
    case QEvent::TabletPress:
        mTabletStylusIsPressed = true;
        if (!isUserAllowedToDraw(user, tool))
            return;
        if (page)
            page->inputDevicePress(scenePoint, pressure != 0, 0, 1.0);
        event->accept();
        break;
    case QEvent::TabletRelease: {
        // Read again, as the tool may have changed since the press.
        const int current = controller->stylusTool();
        if (page)
            page->setToolCursor(current, 4);
        setToolCursor(current);
        if (page)
            page->inputDeviceRelease(user, 0);
        mPendingStylusReleaseEvent = false;
        mTabletStylusIsPressed = false;
        mMouseButtonIsPressed = false;
        event->accept();
        break;
    }
    default:
        event->accept();
        break;
    }
}

bool OvBoardView::event(QEvent *event)
{
    // Gestures arrive here as an event type without a handler of its own in the base class.
    if (event->type() == QEvent::Gesture)
        return gestureEvent(static_cast<QGestureEvent *>(event));
    return QGraphicsView::event(event);
}

bool OvBoardView::gestureEvent(QGestureEvent *event)
{
    auto *swipe = static_cast<QSwipeGesture *>(event->gesture(Qt::SwipeGesture));
    // The recognizer reports a swipe as it goes: one page turns, when it ends.
    if (!swipe || !mController || swipe->state() != Qt::GestureFinished)
        return true;
    if (swipe->horizontalDirection() == QSwipeGesture::Left) {
        mController->previousScene();
        event->accept(swipe);
    } else if (swipe->horizontalDirection() == QSwipeGesture::Right) {
        mController->nextScene();
        event->accept(swipe);
    }
    return true;
}
