// The board view's mouse input and the item decisions that touch input
// shares: which split user and tool a press belongs to, and for each tool
// who takes it: the page scene's ink, the items, the view's own item moving
// and band selection, the board controller or the shape factory.

#include "board/OvBoardView.h"

#include "app/OvApplication.h"
#include "app/OvApplicationController.h"
#include "app/OvGeometryUtils.h"
#include "app/OvSetting.h"
#include "app/OvSettings.h"
#include "board/OvBoardController.h"
#include "board/OvBoardPaletteManager.h"
#include "board/OvBoardServices.h"
#include "board/OvDrawingController.h"
#include "board/OvStylusTool.h"
#include "delegates/DelegateButton.h"
#include "delegates/OvGraphicsItemDelegate.h"
#include "delegates/OvShapeFactory.h"
#include "library/OvFeature.h"
#include "library/OvFeaturesController.h"
#include "library/OvFeaturesWidget.h"
#include "mainwindow/OvMainWindow.h"
#include "palettes/OvGraphicsItemAction.h"
#include "palettes/OvRubberBand.h"
#include "scene/OvGraphicsItem.h"
#include "scene/OvGraphicsProxyWidget.h"
#include "scene/OvGraphicsScene.h"
#include "scene/OvGraphicsTextItem.h"
#include "web/OvGraphicsWidgetItem.h"

#include <QAction>
#include <QApplication>
#include <QGraphicsProxyWidget>
#include <QGraphicsRectItem>
#include <QGraphicsSvgItem>
#include <QGraphicsWidget>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QScreen>
#include <QtDebug>

#include <algorithm>

namespace {

// The library's rich-text widget, which the rich-text tool places.
const QString richTextWidgetPath = QStringLiteral("/root/Applications/Revez Urariri.wgt");
// A capture zone narrower than this captures nothing.
constexpr int minimumCaptureWidth = 17;

// Looks one level up only: an item nested deeper, such as a polygon of a stroke inside a group,
// gives null here, so callers first climb to the stroke.
QGraphicsItem *groupContainerOf(const QGraphicsItem *item)
{
    QGraphicsItem *parent = item ? item->parentItem() : nullptr;
    return parent && parent->type() == OvGraphicsItemType::GroupContainerItemType ? parent : nullptr;
}

// An item without a delegate counts as unlocked.
bool isDelegateLocked(QGraphicsItem *item)
{
    const OvGraphicsItemDelegate *delegate = OvGraphicsItem::delegateOf(item);
    return delegate && delegate->isLocked();
}

} // namespace

// The user comes from the x of the item's own origin on the scene, not from the pointer. An item
// that reaches across the split line therefore belongs to the side its origin lies on, even when
// it is pressed on the other side.
int OvBoardView::userOfItem(const QGraphicsItem *item) const
{
    return OvBoardServices::instance()->userIndexAtSceneX(QGraphicsView::scene(), item->scenePos().x());
}

int OvBoardView::toolOfItem(const QGraphicsItem *item) const
{
    return toolOf(userOfItem(item));
}

// The view's transform goes along because items that ignore transformations can only be hit
// correctly with it. The base class's scene is asked, so this also works when the scene is not a
// page.
QGraphicsItem *OvBoardView::topItemAt(const QPointF &scenePoint) const
{
    const QGraphicsScene *page = QGraphicsView::scene();
    return page ? page->itemAt(scenePoint, transform()) : nullptr;
}

// A stroke that runs past the edge of the viewport sticks to the edge instead of leaving the
// visible page. The point is rounded to whole pixels on the way.
QPointF OvBoardView::clampedScenePoint(const QPointF &viewPoint) const
{
    return mapToScene(OvGeometryUtils::pointConstrainedInRect(viewPoint.toPoint(), viewport()->rect()));
}

bool OvBoardView::withinDragDistance(const QPointF &scenePoint, const QPointF &sceneAnchor) const
{
    // Multiplying by the horizontal scale turns scene units back into screen pixels, so the
    // threshold feels the same at each zoom. At scale 2 a move of 3 across and 1 down is 4 scene
    // units and counts as 8 pixels.
    return (scenePoint - sceneAnchor).manhattanLength() * transform().m11() < QApplication::startDragDistance();
}

bool OvBoardView::isSceneInputTool(int tool)
{
    // Tools that are not listed count as scene input, so a new tool that should wait for a drag
    // has to be added here.
    switch (tool) {
    case OvStylusTool::ZoomIn:
    case OvStylusTool::ZoomOut:
    case OvStylusTool::Hand:
    case OvStylusTool::Selector:
    case OvStylusTool::Text:
    case OvStylusTool::RichText:
    case OvStylusTool::Capture:
    case OvStylusTool::Fill:
        return false;
    default:
        return true;
    }
}

// The point is tested against each screen by itself and not against their common bounding
// rectangle, so a gap beside a smaller screen counts as outside.
bool OvBoardView::isOutsideAllScreens(const QPoint &viewPoint) const
{
    const QPoint global = mapToGlobal(viewPoint);
    const QList<QScreen *> screens = QGuiApplication::screens();
    for (const QScreen *screen : screens) {
        if (screen->geometry().contains(global))
            return false;
    }
    return true;
}

// The board's own types fill the 25 numbers directly above QGraphicsItem::UserType. A type added
// beyond that range would be treated as foreign by the press, selection and release rules.
bool OvBoardView::isBoardItemType(const QGraphicsItem *item)
{
    return item && item->type() >= QGraphicsItem::UserType + 1 && item->type() <= QGraphicsItem::UserType + 25;
}

bool OvBoardView::isDrawingToolItem(const QGraphicsItem *item)
{
    if (!item)
        return false;
    switch (item->type()) {
    case OvGraphicsItemType::CurtainItemType:
    case OvGraphicsItemType::RulerItemType:
    case OvGraphicsItemType::CompassItemType:
    case OvGraphicsItemType::ProtractorItemType:
    case OvGraphicsItemType::TriangleItemType:
    case OvGraphicsItemType::AristoItemType:
        return true;
    default:
        return false;
    }
}

// True hands the press to the base view, which delivers it to the items at once. False keeps it in
// the view, which may then move the item itself or replay the press on release. Background objects
// are ruled out before any type is looked at.
bool OvBoardView::itemShouldReceiveMousePressEvent(QGraphicsItem *item) const
{
    // A press on the empty board also goes through the base view.
    if (!item)
        return true;
    const OvGraphicsScene *page = scene();
    if (page && page->isBackgroundObject(item))
        return false;

    // The tool is that of the user on whose side the item lies, which need not be the user under
    // the pointer.
    const int tool = toolOfItem(item);
    const bool selector = tool == OvStylusTool::Selector;
    const QGraphicsItem *parent = item->parentItem();
    const bool selfOrParentSelected = item->isSelected() || (parent && parent->isSelected());
    // A shape in edit mode takes the press whatever the tool; otherwise it needs the selector and
    // must be selected itself or through its parent. A shape that fails both tests is still judged
    // by its type below.
    if (isShapeItem(item) && ((selector && selfOrParentSelected) || isShapeInEditMode(item)))
        return true;

    switch (item->type()) {
    case OvGraphicsItemType::PixmapItemType:
    case OvGraphicsItemType::SvgItemType:
        return selector || item->isSelected();
    case QGraphicsRectItem::Type:
    case QGraphicsWidget::Type:
    case OvGraphicsItemType::DelegateButtonType:
    case OvGraphicsItemType::RulerItemType:
    case OvGraphicsItemType::CompassItemType:
    case OvGraphicsItemType::ProtractorItemType:
    case OvGraphicsItemType::TriangleItemType:
    case OvGraphicsItemType::CacheItemType:
    case OvGraphicsItemType::AristoItemType:
    case OvGraphicsItemType::HandleItemType:
        return true;
    case QGraphicsProxyWidget::Type:
        // The walk starts at the item itself, so both one of the board's own proxies and any proxy
        // nested inside one are accepted, while a foreign proxy on its own is refused.
        for (const QGraphicsItem *it = item; it; it = it->parentItem()) {
            if (dynamic_cast<const OvGraphicsProxyWidget *>(it))
                return true;
        }
        return false;
    case OvGraphicsItemType::MediaItemType:
        return false;
    case OvGraphicsItemType::TextItemType:
        // A text item is a board item: by default it takes no press.
        return selector && (selfOrParentSelected || isPresentationMode());
    case OvGraphicsItemType::StrokeItemType:
        return selector;
    // With the selector a group keeps its press in the view, which can then move it as a whole.
    case OvGraphicsItemType::GroupContainerItemType:
        return tool == OvStylusTool::Play;
    case OvGraphicsItemType::W3CWidgetItemType:
        return (selector && (selfOrParentSelected || isPresentationMode())) || tool == OvStylusTool::Play;
    default:
        // Types unknown to this list are split by range: the board's own get no press, and foreign
        // ones such as plain toolkit items do.
        return !isBoardItemType(item);
    }
}

// Picks the presses that are stored instead of delivered. If the press turns out to be a click,
// selectorReleaseNeeded replays it; if it becomes a drag, the item never sees it. For the mouse
// this is asked only after itemShouldReceiveMousePressEvent has said no.
bool OvBoardView::itemShouldReceiveSuspendedMousePressEvent(QGraphicsItem *item) const
{
    if (!item)
        return false;
    const OvGraphicsScene *page = scene();
    if (page && page->isBackgroundObject(item))
        return false;
    switch (item->type()) {
    case OvGraphicsItemType::DelegateButtonType:
    case OvGraphicsItemType::MediaItemType:
        return true;
    case OvGraphicsItemType::PixmapItemType:
    case OvGraphicsItemType::SvgItemType:
    case OvGraphicsItemType::TextItemType:
    case OvGraphicsItemType::W3CWidgetItemType:
        // Any parent will do here, not only a group container, so an unselected member still gets
        // its click replayed.
        return toolOfItem(item) == OvStylusTool::Selector && (item->isSelected() || item->parentItem());
    default:
        return false;
    }
}

// True means the view shifts the item itself with moveItemBy; false leaves the move to the base
// view, where a selected item's own handling can act on it.
bool OvBoardView::itemShouldBeMoved(QGraphicsItem *item, int device) const
{
    // The device is used as an index into mPressedItems, so its range is checked before anything
    // else.
    if (!item || device < 0 || device >= touchIdCount)
        return false;
    const OvGraphicsScene *page = scene();
    if ((page && page->isBackgroundObject(item)) || !isPressInProgress())
        return false;

    // Locks are checked on the item recorded at the press, and the given item stands in when that
    // device has none recorded.
    QGraphicsItem *pressed = mPressedItems[device] ? mPressedItems[device] : item;
    if (OvGraphicsItem::isLocked(pressed))
        return false;
    if (QGraphicsItem *group = groupContainerOf(pressed)) {
        // An unselected member of a selected group is left to the base view.
        if (!pressed->isSelected() && group->isSelected())
            return false;
        if (isDelegateLocked(group))
            return false;
    }
    // A selected shape, or one being edited, takes its moves through its own handling.
    if (isShapeItem(item))
        return !item->isSelected() && !isShapeInEditMode(item);

    const int tool = toolOfItem(item);
    // With the selector a picture is moved whether it is selected or not; with another tool only
    // while it is unselected.
    const auto movedAsPicture = [&]() { return tool == OvStylusTool::Selector || !item->isSelected(); };
    switch (item->type()) {
    case OvGraphicsItemType::PixmapItemType:
    case OvGraphicsItemType::SvgItemType:
        return movedAsPicture();
    case OvGraphicsItemType::MediaItemType:
    case OvGraphicsItemType::StrokeItemType:
    case OvGraphicsItemType::CurtainItemType:
        return true;
    case OvGraphicsItemType::TextItemType:
        return !item->isSelected();
    case OvGraphicsItemType::GroupContainerItemType:
        return !isDelegateLocked(item);
    case OvGraphicsItemType::W3CWidgetItemType: {
        const auto *widget = dynamic_cast<const OvGraphicsWidgetItem *>(item);
        // Together with the return below, a widget of this kind is moved only while it is
        // unselected, whatever the tool: the selected case is turned away here for the selector
        // and in movedAsPicture for the others.
        if ((tool == OvStylusTool::Selector && item->isSelected()) || !widget || !widget->isKind16LibraryEntry())
            return false;
        return movedAsPicture();
    }
    default:
        return false;
    }
}

// Maps whatever lies under the pointer to the item that stands for it. The release runs its own
// hit through the same mapping, so pressing one member of a group and letting go over another
// still counts as one click on the group.
QGraphicsItem *OvBoardView::determineItemToPress(QGraphicsItem *item)
{
    if (!item)
        return nullptr;
    QGraphicsItem *parent = item->parentItem();
    if (QGraphicsItem *group = groupContainerOf(item)) {
        if (toolOfItem(item) == OvStylusTool::Selector) {
            const OvGraphicsItemDelegate *delegate = OvGraphicsItem::delegateOf(group);
            if (delegate && delegate->action() && isPresentationMode()) {
                // Reaching this branch plays the action, so a call is more than a lookup. The
                // member is returned rather than the group.
                delegate->action()->play();
                return item;
            }
            return group;
        }
    }
    // A polygon is part of a stroke, so the stroke answers for it. The call repeats because the
    // stroke may itself be in a group: with the selector, a polygon in a grouped stroke resolves
    // to the group.
    if (parent && parent->type() == OvGraphicsItemType::StrokeItemType)
        return determineItemToPress(parent);
    return item;
}

// Unlike determineItemToPress this ignores the tool and looks at the selection. In a selected
// group the member is returned, a member selected by itself gives null, and with neither selected
// the whole group moves.
QGraphicsItem *OvBoardView::determineItemToMove(QGraphicsItem *item) const
{
    if (!item)
        return nullptr;
    QGraphicsItem *parent = item->parentItem();
    if (QGraphicsItem *group = groupContainerOf(item)) {
        // A stroke in a group never moves alone, so the selection is not consulted for it.
        if (item->type() != OvGraphicsItemType::StrokeItemType) {
            if (group->isSelected())
                return item;
            if (item->isSelected())
                return nullptr;
        }
        return group;
    }
    if (parent && parent->type() == OvGraphicsItemType::StrokeItemType)
        return determineItemToMove(parent);
    return item;
}

void OvBoardView::deselectOthersOnPress(QGraphicsItem *item)
{
    if (!item)
        return;
    // A press inside a group leaves the selection as it is. The group is looked up from the
    // mouse's entry, which touch point 0 shares.
    if (item->parentItem() && groupContainerOf(mPressedItems[0]))
        return;
    const int type = item->type();
    OvGraphicsScene *page = scene();
    // Delegate buttons and handles are left out so that using them does not change the selection
    // they act on.
    if (page && !mMultipleSelectionEnabled && isBoardItemType(item)
        && type != OvGraphicsItemType::DelegateButtonType && type != OvGraphicsItemType::HandleItemType)
        page->deselectAllItemsExcept(item);
}

// Clears only the part of the view that belongs to this user, so a click on the empty board by one
// split user leaves the selection of the others alone.
void OvBoardView::deselectUserColumn(int user)
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    const QSize size = screen ? screen->geometry().size() : QSize();
    // The primary screen's width is shared out evenly. With splitMode 1 and a screen 1920 wide
    // each strip is 960, and user 1 owns x from 960 to 1919.
    const int strip = size.width() / (OvApplicationController::splitMode + 1);
    const QList<QGraphicsItem *> found = items(QRect(strip * user, 0, strip, size.height()), Qt::IntersectsItemShape);
    for (QGraphicsItem *item : found) {
        // Polygons are hit but their stroke carries the selection.
        if (item->type() == OvGraphicsItemType::PolygonItemType && item->parentItem())
            item = item->parentItem();
        if (OvGraphicsItemType::isSelectableType(item->type()))
            item->setSelected(false);
    }
}

// Only ever adds to the selection, and as the caller does the hit test, the same code can serve
// any source of items.
void OvBoardView::selectItemsMeeting(const QList<QGraphicsItem *> &found)
{
    for (QGraphicsItem *item : found) {
        if (item->type() == OvGraphicsItemType::PolygonItemType && item->parentItem())
            item = item->parentItem();
        if (OvGraphicsItemType::isSelectableType(item->type()))
            item->setSelected(true);
    }
}

// The band starts without extent at the pressed point and is stretched by the moves. It is kept
// between presses, so a second press reuses the same widget. The returned pointer stays owned by
// the caller's slot.
OvRubberBand *OvBoardView::showBandAt(std::unique_ptr<OvRubberBand> &band, const QPoint &point)
{
    if (!band)
        band = std::make_unique<OvRubberBand>(QRubberBand::Rectangle, this);
    band->setGeometry(QRect(point, QSize()));
    band->show();
    return band.get();
}

// The band is hidden and not destroyed, so its geometry can still be read afterwards;
// finishTextZone and finishCaptureZone depend on that.
void OvBoardView::hideBand(const std::unique_ptr<OvRubberBand> &band)
{
    if (band)
        band->hide();
}

void OvBoardView::playShapeActionInPresentation(QGraphicsItem *item)
{
    if (!isShapeItem(item) || !isPresentationMode())
        return;
    const OvGraphicsItemDelegate *delegate = OvGraphicsItem::delegateOf(item);
    if (delegate && delegate->action())
        delegate->action()->play();
}

void OvBoardView::fixProxyWidgetChildren(QGraphicsItem *item)
{
    // The pop-ups of a widget on the page open above or left of it, out of
    // its reach: they go below it.
    if (!item || item->type() != QGraphicsProxyWidget::Type)
        return;
    // Only the outermost proxy is treated, since a proxy inside another is itself one of the
    // children being placed.
    const QGraphicsItem *parent = item->parentItem();
    if (parent && parent->type() == QGraphicsProxyWidget::Type)
        return;
    const qreal height = item->boundingRect().height();
    const QList<QGraphicsItem *> children = item->childItems();
    for (QGraphicsItem *child : children) {
        // One negative coordinate is enough. In a widget 40 high, a child at (-5, 12) goes to (0,
        // 40), directly under it.
        if (child->pos().x() < 0 || child->pos().y() < 0)
            child->setPos(0, height);
    }
}

void OvBoardView::startItemUndoStep(QGraphicsItem *item)
{
    if (!item)
        return;
    // The step is opened before the item can move, so the state from before the drag is what undo
    // returns to. commitItemUndoStep closes it on release.
    if (OvGraphicsItemDelegate *delegate = OvGraphicsItem::delegateOf(item))
        delegate->startUndoStep();
    item->clearFocus();
}

void OvBoardView::commitItemUndoStep(QGraphicsItem *item)
{
    if (OvGraphicsItemDelegate *delegate = OvGraphicsItem::delegateOf(item))
        delegate->commitUndoStep();
}

// Applies a scene distance to the position. From (100, 50) to (110, 45), an item at (20, 20) goes
// to (30, 15). Callers pass the last point and not the press point, otherwise the distance already
// covered would be added again.
void OvBoardView::moveItemBy(QGraphicsItem *item, const QPointF &from, const QPointF &to)
{
    item->setPos(item->pos() + (to - from));
}

// Finds out whether the base handling moved the item by comparing its position before and after.
// The move comes in as a function so that different kinds of event can use the same check. With a
// null item the base handling still runs, but no movement is reported.
bool OvBoardView::baseMoveMovedItem(QGraphicsItem *item, const std::function<void()> &baseMove)
{
    const QPointF before = item ? item->pos() : QPointF();
    baseMove();
    if (!item)
        return false;
    const bool moved = item->pos() != before;
    // Widgets and groups move only as the view moves them.
    if (moved
        && (item->type() == OvGraphicsItemType::W3CWidgetItemType
            || item->type() == OvGraphicsItemType::GroupContainerItemType))
        item->setPos(before);
    // True is returned even when the item was put back, so the release still ends a drag and not a
    // click.
    return moved;
}

// Real mouse events pass even while emulated ones are suppressed.
bool OvBoardView::isEmulatedMouseDropped(const QMouseEvent *event) const
{
    return mSuppressEmulatedMouse && event->source() != Qt::MouseEventNotSynthesized;
}

void OvBoardView::mousePressEvent(QMouseEvent *event)
{
    // The mouse events the system or the toolkit make from a touch: the
    // touch handling has had the press already.
    if (event->source() != Qt::MouseEventNotSynthesized && (mSuppressEmulatedMouse || mSkipNextMousePress)) {
        // The skip flag covers a single press and is used up here. A real mouse press does not
        // reach this line and leaves it set.
        mSkipNextMousePress = false;
        return;
    }

    const int user = userAtViewX(event->pos().x());
    // Sent before the view type is checked, so display views report the press too, although they
    // then ignore it.
    emit mousePress(event, user);
    if (!mIsControlView && !mIsDesktopView) {
        event->ignore();
        return;
    }

    // Reset for each press, because mouseMoveEvent only ever sets it.
    mItemMovedBeyondDragDistance = false;
    if (isOutsideAllScreens(event->pos())) {
        event->accept();
        return;
    }

    mPressPoint = event->pos();
    // Stays fixed for the whole press as the anchor of the drag distance, while mLastPressScenePos
    // follows the pointer.
    mPressScenePos = mapToScene(mPressPoint);
    // The item is looked up before the button is checked, so clickOnBoard and the clearing of the
    // selection happen for any mouse button.
    mPressedItems[0] = topItemAt(mPressScenePos);
    if (!mPressedItems[0]) {
        emit clickOnBoard();
        deselectUserColumn(user);
    }

    if (event->button() != Qt::LeftButton || !isInteractive()) {
        event->ignore();
        return;
    }

    const int tool = toolOf(user);
    // A stylus press keeps its own flag, and the two are told apart later: ink from a stylus is
    // not fed to the page through the mouse handlers.
    if (!mTabletStylusIsPressed)
        mMouseButtonIsPressed = true;
    OvGraphicsScene *page = scene();

    switch (tool) {
    case OvStylusTool::ZoomIn:
        mController->zoomIn(mPressScenePos);
        event->accept();
        break;
    case OvStylusTool::ZoomOut:
        mController->zoomOut(mPressScenePos);
        event->accept();
        break;
    case OvStylusTool::Hand:
        viewport()->setCursor(Qt::ClosedHandCursor);
        // The position is kept with its fraction so that slow scrolling loses nothing to rounding.
        mHandPreviousPoint = event->localPos();
        event->accept();
        break;
    case OvStylusTool::Selector:
        if (mIsDesktopView) {
            event->ignore();
            break;
        }
        selectorPress(event);
        event->accept();
        break;
    case OvStylusTool::Text:
        textPress(event, user);
        break;
    // Nothing happens at the press; the widget is requested at the release point by
    // requestRichText.
    case OvStylusTool::RichText:
        break;
    case OvStylusTool::Capture:
        if (page)
            page->deselectAllItems(user);
        showBandAt(mZoneRubberBand, mPressPoint);
        // Text and capture zones share one band, and this flag tells the release which of them was
        // being drawn.
        mCreatingCaptureZone = true;
        event->accept();
        break;
    case OvStylusTool::Fill:
        if (mController && mController->shapeFactory())
            mController->shapeFactory()->changeFillColor(mPressScenePos, user);
        event->ignore();
        break;
    default:
        // Pen, eraser, marker, play, pointer, line and shapes.
        if (!inkPress(user, tool, event->localPos(), false, 0)) {
            event->ignore();
            return;
        }
        event->accept();
        break;
    }
}

void OvBoardView::selectorPress(QMouseEvent *event)
{
    // A reference, so the changes made here and in selectorMousePress stay in entry 0 for the
    // moves and the release.
    QGraphicsItem *&pressed = mPressedItems[0];
    mItemWasMoved = false;
    playShapeActionInPresentation(pressed);
    const OvGraphicsScene *page = scene();
    // The background counts as empty board, so a press on it opens the selection band.
    if (page && page->isBackgroundObject(pressed))
        pressed = nullptr;
    // The long press is armed only over the empty board and while the cache is off; leaving the
    // drag distance or releasing stops it.
    if (!pressed && !(mController && mController->isCacheEnabled()))
        mLongPressTimer.start();
    if (!pressed)
        showBandAt(mRubberBand, mPressPoint);
    else
        hideBand(mRubberBand);
    selectorMousePress(event);
}

void OvBoardView::selectorMousePress(QMouseEvent *event)
{
    mLastPressScenePos = mapToScene(event->pos());
    QGraphicsItem *&pressed = mPressedItems[0];
    // The order matters: the item that stands for the hit is settled first, then the others are
    // deselected for it, and only then is it decided who gets the press.
    pressed = determineItemToPress(pressed);
    deselectOthersOnPress(pressed);
    // While several items are being selected, no press is delivered or stored. The release adds
    // the item to the selection or takes it out.
    if (mMultipleSelectionEnabled)
        return;

    if (itemShouldReceiveMousePressEvent(pressed)) {
        QGraphicsView::mousePressEvent(event);
        // The point is looked up again because the delivered press may have opened a pop-up, whose
        // place is then corrected.
        fixProxyWidgetChildren(determineItemToPress(itemAt(event->pos())));
        return;
    }
    startItemUndoStep(pressed);
    // Drops a press left over from an earlier click, which would otherwise be replayed on this
    // item.
    mSuspendedMousePressEvent.reset();
    // The press is copied because the event passed in is valid only during this call, while the
    // replay comes at the release.
    if (itemShouldReceiveSuspendedMousePressEvent(pressed))
        mSuspendedMousePressEvent = std::make_unique<QMouseEvent>(event->type(), event->localPos(), event->button(),
                                                                  event->buttons(), event->modifiers());
}

bool OvBoardView::inkPress(int user, int tool, const QPointF &viewPoint, bool mutePress, int device)
{
    // A ruler under the pointer keeps its cursor, which the ink follows.
    if (!OvDrawingController::drawingController(user)->activeRuler())
        viewport()->setCursor(Qt::BlankCursor);
    OvGraphicsScene *page = scene();
    // Still counts as taken: without a page there is nothing to draw on, and while the stylus is
    // down its ink does not come from here.
    if (!page || mTabletStylusIsPressed)
        return true;
    if (tool == OvStylusTool::Eraser)
        mLongPressTimer.start();
    // Asked before the page hears of the press, so a refusal leaves no stroke begun.
    if (!isUserAllowedToDraw(user, tool))
        return false;
    // A mouse has no pressure, so the full value 1.0 is given.
    page->inputDevicePress(clampedScenePoint(viewPoint), mutePress, device, 1.0);
    return true;
}

bool OvBoardView::isTextItemNear(const QPointF &viewPoint) const
{
    const OvGraphicsScene *page = scene();
    if (!page)
        return false;
    // The square is centred on the point and so reaches two frame widths each way: with a frame
    // width of 10, text within 20 scene units is found. A press on the frame around a text thus
    // edits that text and does not start a new one.
    const qreal side = 4 * OvSettings::objectFrameWidth;
    QRectF square(QPointF(), QSizeF(side, side));
    square.moveCenter(mapToScene(viewPoint.toPoint()));
    const QList<QGraphicsItem *> found = page->items(square, Qt::IntersectsItemShape);
    for (const QGraphicsItem *item : found) {
        if (item->type() == OvGraphicsItemType::TextItemType)
            return true;
    }
    return false;
}

void OvBoardView::textPress(QMouseEvent *event, int user)
{
    OvGraphicsScene *page = scene();
    if (!page || isTextItemNear(mPressPoint)) {
        // With the flag off, finishTextZone makes no text, and the release goes to the base view
        // just as this press did.
        mCreatingTextZone = false;
        QGraphicsView::mousePressEvent(event);
        return;
    }
    page->deselectAllItems(user);
    showBandAt(mZoneRubberBand, mPressPoint);
    mCreatingTextZone = true;
    event->accept();
}

void OvBoardView::mouseMoveEvent(QMouseEvent *event)
{
    if (isEmulatedMouseDropped(event))
        return;

    // The user follows the pointer, so a drag across the split line is reported for the user it
    // has moved to.
    const int user = userAtViewX(event->pos().x());
    emit mouseMove(event, user);

    // A press becomes a drag once it leaves the drag distance; ink takes
    // every move.
    const int tool = toolOf(user);
    if (!mItemMovedBeyondDragDistance && !isSceneInputTool(tool)
        && withinDragDistance(mapToScene(event->pos()), mPressScenePos))
        return;
    // Stays set until the next press, so coming back near the starting point does not turn the
    // drag into a click again.
    mItemMovedBeyondDragDistance = true;
    mLongPressTimer.stop();

    if (isOutsideAllScreens(event->pos())) {
        event->accept();
        return;
    }

    if (tool == OvStylusTool::Hand && isPressInProgress()) {
        mController->handScroll(event->localPos().x() - mHandPreviousPoint.x(),
                                event->localPos().y() - mHandPreviousPoint.y());
        // Each call scrolls only by the step since the last one: x going 100, 108, 111 scrolls by
        // 8 and then by 3.
        mHandPreviousPoint = event->localPos();
        event->accept();
    } else if (tool == OvStylusTool::Selector) {
        if (mIsDesktopView) {
            event->ignore();
            return;
        }
        if (!mPressedItems[0] && isPressInProgress() && mRubberBand && mRubberBand->isVisible()
            && !isPresentationMode()) {
            // Normalising lets the band be drawn up or to the left, where the pointer is the top
            // left corner.
            const QRect band = QRect(mPressPoint, event->pos()).normalized();
            mRubberBand->setGeometry(band);
            // Items that leave the band stay selected.
            selectItemsMeeting(items(band, Qt::IntersectsItemShape));
        }
        // Runs after the band is stretched as well; with no pressed item the move simply goes on
        // to the base view.
        selectorMouseMove(event);
    } else if (!OvDrawingController::isDrawingTool(tool) || mMouseButtonIsPressed) {
        // Drawing tools come in here only with the button down, while the other tools also do when
        // hovering.
        if (tool == OvStylusTool::Text || tool == OvStylusTool::Capture) {
            if (mZoneRubberBand && (mCreatingTextZone || mCreatingCaptureZone)) {
                mZoneRubberBand->setGeometry(QRect(mPressPoint, event->pos()).normalized());
                event->accept();
            } else {
                QGraphicsView::mouseMoveEvent(event);
            }
        } else {
            OvGraphicsScene *page = scene();
            // Hover moves are sent with pressure 0.0 and pressed ones with 1.0. Stylus moves are
            // left out because this path carries no pressure of theirs.
            if (!mTabletStylusIsPressed && page)
                page->inputDeviceMove(clampedScenePoint(event->localPos()), mMouseButtonIsPressed ? 1.0 : 0.0, user,
                                      0);
            event->accept();
        }
    } else {
        // Hovering with a drawing tool.
        QGraphicsView::mouseMoveEvent(event);
    }
}

void OvBoardView::selectorMouseMove(QMouseEvent *event)
{
    QGraphicsItem *&pressed = mPressedItems[0];
    // The result replaces entry 0, so from the first move on a group may stand in for its member.
    // Null means that the view has nothing to move itself.
    pressed = determineItemToMove(pressed);
    // During a presentation only widgets respond to a drag; other items stay where they are.
    if (isPresentationMode() && pressed && pressed->type() != OvGraphicsItemType::W3CWidgetItemType)
        return;

    if (pressed && itemShouldBeMoved(pressed, 0) && isPressInProgress()) {
        const QPointF scenePoint = mapToScene(event->pos());
        moveItemBy(pressed, mLastPressScenePos, scenePoint);
        // Moves the anchor on, since moveItemBy adds only the distance between the two points.
        mLastPressScenePos = scenePoint;
        // Tells selectorReleaseNeeded that this was a drag, so that it neither selects the item
        // nor replays a stored press.
        mItemWasMoved = true;
        event->accept();
        return;
    }
    // A selected item's frame moves, resizes or turns it.
    if (baseMoveMovedItem(pressed, [&]() { QGraphicsView::mouseMoveEvent(event); }))
        mItemWasMoved = true;
}

void OvBoardView::mouseReleaseEvent(QMouseEvent *event)
{
    if (isEmulatedMouseDropped(event))
        return;

    const int user = userAtViewX(event->pos().x());
    emit mouseRelease(event, user);

    const int tool = toolOf(user);
    // Brings back the cursor that the press hid for ink or closed for the hand.
    setToolCursor(tool);
    OvGraphicsScene *page = scene();
    // The scene ends whatever the user's drawing was.
    if (page)
        page->inputDeviceRelease(user, 0);

    switch (tool) {
    case OvStylusTool::Selector:
        if (mIsDesktopView) {
            event->ignore();
            return;
        }
        selectorRelease(event);
        break;
    case OvStylusTool::Text:
        if (finishTextZone(user))
            event->accept();
        else
            QGraphicsView::mouseReleaseEvent(event);
        OvBoardServices::instance()->autoShowKeyboard(true);
        break;
    case OvStylusTool::RichText:
        hideBand(mZoneRubberBand);
        requestRichText(event->localPos(), user);
        break;
    case OvStylusTool::Capture:
        if (finishCaptureZone())
            event->accept();
        else
            QGraphicsView::mouseReleaseEvent(event);
        break;
    default:
        if (mPendingStylusReleaseEvent || mMouseButtonIsPressed)
            event->accept();
        break;
    }
    // Comes last because the branches above still read the pressed item and the button flags.
    endMouseRelease();
}

void OvBoardView::requestRichText(const QPointF &viewPoint, int user)
{
    OvFeaturesWidget *library =
        mController && mController->paletteManager() ? mController->paletteManager()->featuresWidget() : nullptr;
    // Without a library an empty feature is used, so the request below then carries that feature's
    // path.
    const OvFeature element =
        library ? library->featuresController()->featureByFullVirtualPath(richTextWidgetPath) : OvFeature();
    if (mController)
        mController->downloadURL(element.fullPath(), QString(), mapToScene(viewPoint.toPoint()), QSize(), false, false,
                                 0);
    if (QGraphicsItem *item = itemAt(viewPoint.toPoint()))
        item->setFocus();
    // One widget is placed per use of the tool; the next press already selects.
    OvDrawingController::drawingController(user)->setStylusTool(OvStylusTool::Selector);
}

bool OvBoardView::finishTextZone(int user)
{
    hideBand(mZoneRubberBand);
    OvGraphicsScene *page = scene();
    OvGraphicsTextItem *text = nullptr;
    // The band is hidden by now but keeps its geometry, whose top left corner is where the text
    // begins, whichever way the zone was drawn.
    if (page && mZoneRubberBand && mCreatingTextZone)
        text = page->addHtmlText(QString(), mapToScene(mZoneRubberBand->geometry().topLeft()));
    // Cleared whether or not a text was made, so that a later release cannot make one from the old
    // band.
    mCreatingTextZone = false;
    if (!text)
        return false;
    OvDrawingController::drawingController(user)->setStylusTool(OvStylusTool::Selector);
    text->setSelected(true);
    text->setFocus();
    return true;
}

bool OvBoardView::finishCaptureZone()
{
    hideBand(mZoneRubberBand);
    // Only the width is tested: a zone 17 pixels wide is captured, one of 16 is treated as a plain
    // click.
    const bool captured = scene() && mController && mZoneRubberBand && mCreatingCaptureZone
        && mZoneRubberBand->width() >= minimumCaptureWidth;
    mCreatingCaptureZone = false;
    if (captured) {
        const QRect zone = mZoneRubberBand->geometry();
        mController->grabScene(QRectF(mapToScene(zone.topLeft()), mapToScene(zone.bottomRight())));
    }
    return captured;
}

// Changes the selection for a click and reports whether the item should also get the release. The
// first click on an unselected item only selects it; the next one reaches the item.
bool OvBoardView::clickReleaseNeeded(QGraphicsItem *pressed, bool selectInPresentation)
{
    // A member of a group stays with the group.
    if (!mMultipleSelectionEnabled && pressed->parentItem()
        && pressed->type() == OvGraphicsItemType::W3CWidgetItemType && groupContainerOf(pressed))
        return true;

    QGraphicsItem *parent = pressed->parentItem();
    if (pressed->isSelected() && mMultipleSelectionEnabled) {
        pressed->setSelected(false);
    } else if (parent && parent->isSelected() && mMultipleSelectionEnabled) {
        // A click on a child of a selected item takes the parent out, since the parent is what the
        // selection holds.
        parent->setSelected(false);
    } else {
        // Read before setSelected, because the answer depends on whether the item was selected
        // before this click.
        const bool releaseNeeded = pressed->isSelected();
        if (selectInPresentation || !isPresentationMode())
            pressed->setSelected(true);
        return releaseNeeded;
    }
    return false;
}

bool OvBoardView::selectorReleaseNeeded(QGraphicsItem *&pressed, const QPointF &releaseScenePoint,
                                        const std::function<bool()> &replayWithheldPress, bool selectInPresentation)
{
    // Closes the step that startItemUndoStep opened, and does so first because pressed may be
    // cleared below.
    commitItemUndoStep(pressed);
    bool releaseNeeded = true;
    // Letting go over something else cancels the click. The false set here lasts only for a drag
    // that the view noted; without one, the null item makes it true again below, so that the base
    // view can end the press.
    if (determineItemToPress(topItemAt(releaseScenePoint)) != pressed) {
        pressed = nullptr;
        releaseNeeded = false;
    }

    if (mItemWasMoved) {
        // A drag, no click.
        mItemWasMoved = false;
        pressed = nullptr;
    } else if (!pressed || (isDrawingToolItem(pressed) && pressed->type() != OvGraphicsItemType::CurtainItemType)) {
        releaseNeeded = true;
    } else if (replayWithheldPress()) {
        // The item has now had its press and gets the release with it, so its selection is left
        // alone. Clearing the reference also keeps the caller from handling it as a button.
        pressed = nullptr;
        releaseNeeded = true;
    } else if (isBoardItemType(pressed) && pressed->type() != OvGraphicsItemType::DelegateButtonType
               && pressed->type() != OvGraphicsItemType::CacheItemType) {
        releaseNeeded = clickReleaseNeeded(pressed, selectInPresentation);
    }
    return releaseNeeded;
}

void OvBoardView::selectorRelease(QMouseEvent *event)
{
    QGraphicsItem *&pressed = mPressedItems[0];
    const bool releaseNeeded = selectorReleaseNeeded(pressed, mapToScene(event->pos()), [this]() {
        if (!mSuspendedMousePressEvent)
            return false;
        // The stored press goes out now and the release follows at the end of this method, so the
        // item sees a complete click in the usual order.
        QGraphicsView::mousePressEvent(mSuspendedMousePressEvent.get());
        mSuspendedMousePressEvent.reset();
        return true;
    }, false);

    if (mRubberBand && mRubberBand->isVisible())
        mRubberBand->hide();

    // A drag that the page took (a frame's corner, edge or turn, a handle)
    // ends with the item that took the press, whatever lies under the
    // pointer now: it records its undo step and lets go of the mouse.
    const bool dragOfGrabber = mItemMovedBeyondDragDistance && scene() && scene()->mouseGrabberItem();
    // In a presentation the release is always passed on, so that items can react to it without
    // being selected.
    if (!releaseNeeded && !dragOfGrabber && !isPresentationMode())
        return;
    if (auto *button = dynamic_cast<DelegateButton *>(pressed))
        button->release(false);
    QGraphicsView::mouseReleaseEvent(event);
}

void OvBoardView::endMouseRelease()
{
    mMouseButtonIsPressed = false;
    mPendingStylusReleaseEvent = false;
    mTabletStylusIsPressed = false;
    // The view does not own the item, and it may be deleted between two presses, so the pointer is
    // not kept.
    mPressedItems[0] = nullptr;
    mLongPressTimer.stop();
    // The control view is repainted even when the release came to another view, such as the
    // desktop one.
    if (mController && mController->controlView())
        mController->controlView()->viewport()->update();
}

// The toolkit sends a double click in place of the second press. Treating it as a press keeps
// quick strokes and repeated clicks from losing every second one; only widgets get the real double
// click.
void OvBoardView::mouseDoubleClickEvent(QMouseEvent *event)
{
    QGraphicsItem *item = determineItemToPress(itemAt(event->pos()));
    if (item && item->type() == OvGraphicsItemType::W3CWidgetItemType)
        QGraphicsView::mouseDoubleClickEvent(event);
    else
        mousePressEvent(event);
}

void OvBoardView::updateRubberedItems()
{
    if (!mRubberBand)
        return;
    // Touching the band is enough, an item need not lie wholly inside. The list is a snapshot of
    // pointers that the view does not own, taken anew at each press on the band.
    QList<QGraphicsItem *> found = items(mRubberBand->geometry(), Qt::IntersectsItemShape);
    // A group moves as a whole, not member by member.
    found.erase(std::remove_if(found.begin(), found.end(),
                               [](const QGraphicsItem *item) { return groupContainerOf(item) != nullptr; }),
                found.end());
    mRubberedItems = found;
}

void OvBoardView::moveRubberedItems(const QPointF &offset)
{
    OvGraphicsScene *page = scene();
    if (!page)
        return;
    // Taken before anything moves, so that the area the items leave is repainted too.
    const QRectF before = page->itemsBoundingRect();
    // The band moved by view pixels; the items go as far on the page.
    const QTransform toScene = viewportTransform().inverted();
    // Subtracting the mapped origin removes the scroll position and leaves only the scale: at zoom
    // 2, 30 view pixels become 15 scene units.
    const QPointF sceneOffset = toScene.map(offset) - toScene.map(QPointF());
    for (QGraphicsItem *item : qAsConst(mRubberedItems)) {
        // Only these types are moved. Polygons are not listed, since as children they go along
        // with their stroke and would otherwise move twice.
        switch (item->type()) {
        case OvGraphicsItemType::W3CWidgetItemType:
        case OvGraphicsItemType::PixmapItemType:
        case OvGraphicsItemType::MediaItemType:
        case OvGraphicsItemType::SvgItemType:
        case OvGraphicsItemType::TextItemType:
        case OvGraphicsItemType::StrokeItemType:
        case OvGraphicsItemType::GroupContainerItemType:
            item->setPos(item->pos() + sceneOffset);
            break;
        default:
            break;
        }
    }
    page->invalidate(before);
}

void OvBoardView::forceInputDeviceRelease()
{
    // Does nothing when no press is held, so it can be called at any time without ending anything.
    if (!mMouseButtonIsPressed && !mTabletStylusIsPressed && !mPendingStylusReleaseEvent)
        return;
    qWarning() << "dirty mouse/tablet state:";
    qWarning() << "mMouseButtonIsPressed =" << mMouseButtonIsPressed;
    qWarning() << "mTabletStylusIsPressed = " << mTabletStylusIsPressed;
    qWarning() << "mPendingStylusReleaseEvent" << mPendingStylusReleaseEvent;
    qWarning() << "forcing device release";
    if (OvGraphicsScene *page = scene()) {
        // Every split user: any of them may have a stroke open.
        for (int user = 0; user < OvSettings::splitUserCount; ++user)
            page->inputDeviceRelease(user, 0);
    }
    mMouseButtonIsPressed = false;
    mTabletStylusIsPressed = false;
    mPendingStylusReleaseEvent = false;
}
