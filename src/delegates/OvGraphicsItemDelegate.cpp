/*
 * Gives a board item its frame, buttons, menu, tool bar and action mark, and turns mouse input and
 * item changes into selection, drags, playback and undo steps. Controls are built late:
 * createControlsWhenSelected() only asks for them, and makeControls() builds them when
 * itemChange() hears that the item was selected. After that, a move, transform, selection or zoom
 * change refreshes mAntiScaleRatio and runs positionHandles(), which shows or hides the controls
 * by selection. startUndoStep() must run before the change that commitUndoStep() compares with it.
 * Selection, z order and duplication go through delegated(), the group for a group's member, while
 * lock, layer and flips concern the item itself.
 */
#include "delegates/OvGraphicsItemDelegate.h"

#include "app/OvSettings.h"
#include "board/OvBoardServices.h"
#include "board/OvDrawingController.h"
#include "board/OvStylusTool.h"
#include "board/eItemActionType.h"
#include "delegates/DelegateButton.h"
#include "delegates/OvGraphicsDelegateFrame.h"
#include "delegates/OvGraphicsToolBarItem.h"
#include "palettes/OvCreateLinkPalette.h"
#include "palettes/OvGraphicsItemAction.h"
#include "palettes/OvGraphicsItemPlayAudioAction.h"
#include "scene/OvGraphicsItem.h"
#include "scene/OvGraphicsItemTransformUndoCommand.h"
#include "scene/OvGraphicsItemUndoCommand.h"
#include "scene/OvGraphicsScene.h"
#include "scene/OvItem.h"
#include "scene/OvItemEnums.h"
#include "scene/OvResizableGraphicsItem.h"
#include "web/OvGraphicsWidgetItem.h"

#include <QDrag>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsSceneWheelEvent>
#include <QGraphicsView>
#include <QGuiApplication>
#include <QMenu>
#include <QMimeData>
#include <QScreen>
#include <QSvgRenderer>
#include <QUndoStack>

namespace {

// Buttons of a row lie this many frame widths apart.
const qreal buttonSpacing = 1.6;

int primaryScreenWidth()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry().width() : 0;
}

OvBoardServices *board()
{
    return OvBoardServices::instance();
}

qreal currentAntiScaleRatio()
{
    // The inverse of the total magnification: with a system factor of 1.25 and a zoom of 2 it is 1
    // / 2.5 = 0.4, so a length of 10 becomes 4 page units and still covers 10 on the screen. A
    // scale of 0 or less gives 1 rather than a division by zero.
    const qreal scale = board()->systemScaleFactor() * board()->currentZoom();
    return scale > 0 ? 1 / scale : 1.0;
}

QString removalText(int linkType)
{
    switch (linkType) {
    case OvGraphicsItemAction::PlayAudio:
        return OvGraphicsItemDelegate::tr("Remove link to audio");
    case OvGraphicsItemAction::MoveToPage:
        return OvGraphicsItemDelegate::tr("Remove link to page");
    case OvGraphicsItemAction::LinkToWebPage:
        return OvGraphicsItemDelegate::tr("Remove link to web url");
    default:
        return QString();
    }
}

// An item that cannot be resized gives the same invalid size at the start and the end of an undo
// step, so its size never counts as changed.
QSizeF resizableSize(QGraphicsItem *item)
{
    const auto *resizable = dynamic_cast<OvResizableGraphicsItem *>(item);
    return resizable ? resizable->size() : QSizeF();
}

} // namespace

OvGraphicsItemDelegate::OvGraphicsItemDelegate(QGraphicsItem *delegated, QObject *parent, bool respectRatio,
                                               bool canRotate, bool useToolBar, bool showGoToContent)
    : QObject(parent)
    , mDelegatedItem(delegated)
    , mFrameWidth(OvSettings::objectFrameWidth)
    , mCanRotate(canRotate)
    , mRespectRatio(respectRatio)
    , mUseToolBar(useToolBar)
    , mShowGoToContent(showGoToContent)
{
    // A zoom changes nothing in the item itself and so raises no itemChange(); the controls would
    // keep their old scale without this signal.
    connect(board(), &OvBoardServices::zoomChanged, this, &OvGraphicsItemDelegate::onZoomChanged);
}

OvGraphicsItemDelegate::~OvGraphicsItemDelegate()
{
    // A sound action has to be told while it still exists, so this comes before the delete.
    if (auto *sound = qobject_cast<OvGraphicsItemPlayAudioAction *>(mAction))
        sound->onSourceHide();
    delete mAction;
    // Still set only if no drag has taken the payload over; mouseMoveEvent() clears the pointer
    // when it hands it to Qt.
    delete mMimeData;
    delete mMenu;
    // The frame takes its buttons along. The tool bar is a child of the item,
    // which is being destroyed and deletes it itself; only a tool bar its
    // item has let go of is the delegate's to delete.
    delete mFrame;
    // The mark is made with null where the row buttons are given the frame, so deleting the frame
    // does not delete it.
    delete mActionButton;
    if (mToolBarItem && !mToolBarItem->parentItem())
        delete mToolBarItem;
}

// Takes ownership of the payload and deletes the one it replaces. Passing the payload already held
// must do nothing, or it would be deleted and then kept.
void OvGraphicsItemDelegate::setMimeData(QMimeData *mimeData)
{
    if (mimeData == mMimeData)
        return;
    delete mMimeData;
    mMimeData = mimeData;
}

// Builds the controls at once instead of at the first selection. Settings that makeControls()
// reads, such as mCanDuplicate, have to be made before this call.
void OvGraphicsItemDelegate::createControls()
{
    createControlsWhenSelected();
    makeControls();
}

// Also switches flipping and rotation off, whatever the constructor was given, so callers that
// want them must enable them after this call.
void OvGraphicsItemDelegate::createControlsWhenSelected()
{
    mControlsWanted = true;
    mActionShown = false;
    setFlippable(false);
    setRotatable(false);
    mOfferVerticalFlip = false;
    mOfferHorizontalFlip = false;
}

// Every control but the action mark is made here, in one place.
void OvGraphicsItemDelegate::makeControls()
{
    // Later selections find the frame and stop here. When a cleared scene has deleted the frame,
    // mFrame is null again and the next selection builds a new one.
    if (!mControlsWanted || mFrame)
        return;
    if (mUseToolBar)
        mToolBarItem = new OvGraphicsToolBarItem(mDelegatedItem);

    mFrame = new OvGraphicsDelegateFrame(this, QRectF(), mFrameWidth, mRespectRatio);
    mFrame->hide();
    mFrame->setFlag(QGraphicsItem::ItemIsSelectable, !board()->isPresentationMode());
    // A scene that is cleared deletes the frame and its buttons with it.
    connect(mFrame, &QObject::destroyed, this, [this] {
        mFrame = nullptr;
        mButtons.clear();
        mCloseButton = mDuplicateButton = mMenuButton = mZOrderUpButton = mZOrderDownButton = nullptr;
    });

    // The order of creation is the order in mButtons, and updateButtons() turns it into the order
    // within a row. The close button must come first: that method places it separately and starts
    // its walk at the second entry.
    const auto button = [this](const char *picture, Qt::WindowFrameSection section) {
        auto *made = new DelegateButton(QString::fromLatin1(picture), mDelegatedItem, mFrame, section);
        mButtons.append(made);
        return made;
    };
    mCloseButton = button(":/images/close.svg", Qt::TopLeftSection);
    connect(mCloseButton, &DelegateButton::clicked, this, [this] { remove(); });
    if (mCanDuplicate) {
        mDuplicateButton = button(":/images/duplicate.svg", Qt::TopLeftSection);
        connect(mDuplicateButton, &DelegateButton::clicked, this, &OvGraphicsItemDelegate::duplicate);
    }
    mMenuButton = button(":/images/menu.svg", Qt::TopLeftSection);
    connect(mMenuButton, &DelegateButton::clicked, this, &OvGraphicsItemDelegate::showMenu);
    mZOrderUpButton = button(":/images/z_layer_up.svg", Qt::BottomLeftSection);
    mZOrderUpButton->setShowProgressIndicator(true);
    connect(mZOrderUpButton, &DelegateButton::clicked, this, &OvGraphicsItemDelegate::increaseZLevelUp);
    connect(mZOrderUpButton, &DelegateButton::longClicked, this, &OvGraphicsItemDelegate::increaseZlevelTop);
    mZOrderDownButton = button(":/images/z_layer_down.svg", Qt::BottomLeftSection);
    mZOrderDownButton->setShowProgressIndicator(true);
    connect(mZOrderDownButton, &DelegateButton::clicked, this, &OvGraphicsItemDelegate::increaseZLevelDown);
    connect(mZOrderDownButton, &DelegateButton::longClicked, this, &OvGraphicsItemDelegate::increaseZlevelBottom);
    // An action attached before the buttons existed could not be connected to the close button
    // then, so it is connected now.
    if (mAction)
        tieCloseButtonToSound();

    // Buttons added to mButtons here come after the standard ones and go through the loop below,
    // which leaves those of the title bar section as they are.
    buildButtons();
    for (DelegateButton *made : qAsConst(mButtons)) {
        if (made->section() != Qt::TitleBarArea) {
            made->hide();
            made->setFlag(QGraphicsItem::ItemIsSelectable, true);
        }
    }
}

DelegateButton *OvGraphicsItemDelegate::actionButton() const
{
    return mActionButton;
}

// Makes the mark on first use and hands out the same one afterwards. It starts hidden, so the
// caller has to show it.
DelegateButton *OvGraphicsItemDelegate::makeActionButton()
{
    if (!mActionButton) {
        mActionButton =
            new DelegateButton(QStringLiteral(":/images/action.svg"), mDelegatedItem, nullptr, Qt::BottomRightSection);
        // The mark keeps its size on the screen whatever the item's scale and the zoom.
        mActionButton->setFlag(QGraphicsItem::ItemIgnoresTransformations, true);
        mActionButton->hide();
    }
    return mActionButton;
}

// Needs both the sound action and the close button, which can arrive in either order;
// makeControls() and attachAction() both call this, and the later one connects. The connection is
// unique because attachAction() can run again with the same action, and a click would then reach
// it twice.
void OvGraphicsItemDelegate::tieCloseButtonToSound()
{
    auto *sound = qobject_cast<OvGraphicsItemPlayAudioAction *>(mAction);
    if (sound && mCloseButton)
        connect(mCloseButton, &DelegateButton::clicked, sound, &OvGraphicsItemPlayAudioAction::onSourceHide,
                Qt::UniqueConnection);
}

// For a direct member of a group this is the group, so pressing the member selects, raises or
// duplicates the whole group. Only the immediate parent is looked at. Without an item the result
// is null.
QGraphicsItem *OvGraphicsItemDelegate::delegated() const
{
    QGraphicsItem *parent = mDelegatedItem ? mDelegatedItem->parentItem() : nullptr;
    if (parent && parent->type() == OvGraphicsItemType::GroupContainerItemType)
        return parent;
    return mDelegatedItem;
}

// Null when the item is on no scene or on one that is not a board scene; the z order methods then
// do nothing.
OvGraphicsScene *OvGraphicsItemDelegate::boardScene() const
{
    QGraphicsItem *item = delegated();
    return item ? qobject_cast<OvGraphicsScene *>(item->scene()) : nullptr;
}

void OvGraphicsItemDelegate::updateFrame()
{
    if (!mFrame)
        return;
    // Plainly added: the frame is no page content and does not change the page.
    if (!mFrame->scene() && mDelegatedItem->scene())
        mDelegatedItem->scene()->addItem(mFrame);
    // The ring's width in page units must be current before the frame is placed around the item.
    // updateButtons() reads the frame's rectangle afterwards, so it has to run after this method.
    mFrame->setAntiScale(mAntiScaleRatio);
    mFrame->positionHandles();
}

// Lays the buttons out in frame coordinates, as children of the frame, so they move and turn with
// it. Sizes and gaps are multiplied by the anti-scale ratio, which keeps them constant on the
// screen.
void OvGraphicsItemDelegate::updateButtons(bool show)
{
    if (!mFrame || !mCloseButton)
        return;
    const qreal a = mAntiScaleRatio;
    const QRectF r = mFrame->rect();
    const QRect viewBox = mCloseButton->renderer()->viewBox();
    const qreal w = viewBox.width();
    const qreal h = viewBox.height();
    QGraphicsScene *scene = mDelegatedItem->scene();
    const auto place = [&](DelegateButton *button, const QPointF &position) {
        button->setParentItem(mFrame);
        button->setTransform(QTransform::fromScale(a, a));
        button->setPos(position);
    };

    // Centres the close button on the frame's top-left corner. With a picture 40 wide, a ratio of
    // 0.5 and a left edge at 100, the button starts at 100 - 40 * 0.5 / 2 = 90.
    const QPointF topRow(r.left() - w * a / 2, r.top() - h * a / 2);
    place(mCloseButton, topRow);
    // A locked item loses its close button here, while the others in the rows stay available,
    // among them the menu that can unlock it.
    mCloseButton->setVisible(show && !isLocked());
    const QPointF bottomRow(r.left() - w * a / 2, r.bottom() - h * a / 2);

    // The top count starts at 1 because the close button holds the corner. The bottom count is
    // raised before placing, so the first bottom button is also one step in. With a frame width of
    // 40 and a ratio of 0.5 a step is 1.6 * 40 * 0.5 = 32; a row starting at 90 then has buttons
    // at 122 and 154.
    int top = 1;
    int bottom = 0;
    int other = 0;
    const qreal step = buttonSpacing * mFrameWidth * a;
    while (top + bottom + other < mButtons.size()) {
        DelegateButton *button = mButtons.at(top + bottom);
        switch (button->section()) {
        case Qt::TopLeftSection:
            place(button, QPointF(top * step + topRow.x(), topRow.y()));
            ++top;
            break;
        case Qt::BottomLeftSection:
            ++bottom;
            place(button, QPointF(bottom * step + bottomRow.x(), bottomRow.y()));
            break;
        default:
            // The action mark and tool bar buttons stay where they are.
            ++other;
            break;
        }
        if (!button->scene() && scene)
            scene->addItem(button);
        if (show) {
            button->show();
            button->setZValue(delegated()->zValue());
        }
    }
}

// The one place that brings the controls in line with the selection. Selected items get their
// controls placed and shown; for others the controls are hidden, except for the action mark, which
// stays visible while mActionShown is set.
void OvGraphicsItemDelegate::positionHandles()
{
    if (!mDelegatedItem)
        return;
    if (mDelegatedItem->isSelected()) {
        // Applies the item's layer again so that children added since the last call get it too. An
        // item already on the object or control layer keeps it, and showHide() then does not mark
        // the page as modified.
        showHide(mDelegatedItem->data(OvGraphicsItemData::LayerTypeKey).toInt() != OvItemLayerType::ControlLayer);
        updateFrame();
        if (mFrame && !board()->isPresentationMode())
            mFrame->show();
        // The row buttons are children of the frame, so as long as the frame stays hidden in
        // presentation mode they are out of sight as well, even though they are told to show.
        updateButtons(true);
        if (mActionShown)
            placeDecoration();
        if (mToolBarItem && mToolBarItem->isVisibleOnBoard()) {
            mToolBarItem->arrangeItems();
            mToolBarItem->refresh();
            mToolBarItem->show();
        }
        return;
    }
    for (DelegateButton *button : qAsConst(mButtons))
        button->hide();
    if (mFrame)
        mFrame->hide();
    if (mToolBarItem)
        mToolBarItem->hide();
    if (mActionShown) {
        // Creates the mark if there is none yet, which is why mActionButton can be used right
        // after it.
        placeDecoration();
        mActionButton->show();
    }
}

void OvGraphicsItemDelegate::refreshHandles()
{
    positionHandles();
}

// Touches neither the positions nor the action mark or the tool bar. It lasts until the next
// positionHandles(), which decides visibility anew from the selection.
void OvGraphicsItemDelegate::setFrameAndButtonsVisible(bool visible)
{
    if (mFrame)
        mFrame->setVisible(visible);
    for (DelegateButton *button : qAsConst(mButtons))
        button->setVisible(visible);
}

// The setting is also written to the item's data, where code that holds only the graphics item can
// read it; setFlippable() does the same.
void OvGraphicsItemDelegate::setRotatable(bool rotatable)
{
    mCanRotate = rotatable;
    if (mDelegatedItem)
        mDelegatedItem->setData(OvGraphicsItemData::RotatableKey, rotatable);
}

void OvGraphicsItemDelegate::setFlippable(bool flippable)
{
    mFlippable = flippable;
    if (mDelegatedItem)
        mDelegatedItem->setData(OvGraphicsItemData::FlippableKey, flippable);
}

// Only writes the flag. lock() is the full operation, which also refreshes the handles and marks
// the page as modified.
void OvGraphicsItemDelegate::setLocked(bool locked)
{
    mDelegatedItem->setData(OvGraphicsItemData::LockedKey, locked);
}

bool OvGraphicsItemDelegate::isLocked() const
{
    return mDelegatedItem->data(OvGraphicsItemData::LockedKey).toBool();
}

int OvGraphicsItemDelegate::userOf(QGraphicsSceneMouseEvent *event) const
{
    // The page's coordinates are centred on the screen.
    const qreal x = mDelegatedItem->mapFromScene(event->scenePos()).x();
    return x != 0 ? board()->userIndexAt(x, primaryScreenWidth() / 2.0) : 0;
}

bool OvGraphicsItemDelegate::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    Q_UNUSED(event);
    mDragStarted = false;
    // Must come before the selection below: selecting lifts the item, and the recorded z value
    // would then be the lifted one.
    startUndoStep();
    QGraphicsItem *item = delegated();
    // The result is false for an item that was already selected and true otherwise, including in
    // presentation mode, where the press selects nothing.
    if (item->isSelected())
        return false;
    if (!board()->isPresentationMode())
        item->setSelected(true);
    return true;
}

// Starts a drag and drop only when a payload has been set, and each payload serves one drag;
// without one the move is reported as unhandled.
bool OvGraphicsItemDelegate::mouseMoveEvent(QGraphicsSceneMouseEvent *event)
{
    if (!mMimeData)
        return false;
    auto *drag = new QDrag(event->widget());
    // The drag owns the payload from here on.
    drag->setMimeData(mMimeData);
    // Cleared before exec(), which handles events until the drop. A further move event would
    // otherwise start a second drag with a payload the delegate no longer owns.
    mMimeData = nullptr;
    if (!mDragPixmap.isNull()) {
        drag->setPixmap(mDragPixmap);
        drag->setHotSpot(QPoint(mDragPixmap.width() / 2, mDragPixmap.height() / 2));
    }
    drag->exec(Qt::MoveAction);
    mDragPixmap = QPixmap();
    // Tells the release handler that this was a drag, so that it does not take it for a click and
    // play the action.
    mDragStarted = true;
    return true;
}

bool OvGraphicsItemDelegate::mouseReleaseEvent(QGraphicsSceneMouseEvent *event)
{
    const int user = userOf(event);
    // With the Selector tool and no drag the release ends in this branch: other items stay
    // selected and no undo step is committed.
    if (!mDragStarted && OvDrawingController::drawingController(user)->stylusTool() == OvStylusTool::Selector) {
        if (mAction && board()->isPresentationMode())
            mAction->play();
        return true;
    }

    QGraphicsItem *item = delegated();
    QGraphicsScene *scene = item->scene();
    // Only Control held alone keeps the other items selected; Control together with Shift does not
    // compare equal and deselects them.
    if (scene && !scene->selectedItems().isEmpty() && event->modifiers() != Qt::ControlModifier) {
        const QList<QGraphicsItem *> selected = scene->selectedItems();
        for (QGraphicsItem *other : selected) {
            if (other != item)
                other->setSelected(false);
        }
    }
    commitUndoStep();
    return true;
}

bool OvGraphicsItemDelegate::wheelEvent(QGraphicsSceneWheelEvent *event)
{
    Q_UNUSED(event);
    return delegated()->isSelected();
}

void OvGraphicsItemDelegate::hoverEnterEvent(QGraphicsSceneHoverEvent *event)
{
    Q_UNUSED(event);
}

void OvGraphicsItemDelegate::hoverLeaveEvent(QGraphicsSceneHoverEvent *event)
{
    Q_UNUSED(event);
}

QVariant OvGraphicsItemDelegate::itemChange(QGraphicsItem::GraphicsItemChange change, const QVariant &value)
{
    // Null for an item off the board, in which case the z order is left alone below. The controls
    // are made before the rest of this method runs, so positionHandles() finds the frame on the
    // very first selection.
    OvGraphicsScene *scene = boardScene();
    if (change == QGraphicsItem::ItemSelectedHasChanged && value.toBool())
        makeControls();
    if (change == QGraphicsItem::ItemSelectedHasChanged && scene && value.canConvert<uint>()) {
        // A locked item stays where it lies, also in what covers what: lifted
        // over everything, a locked full-page item would hide the page.
        if (value.toUInt() && !isLocked())
            scene->raiseToSelectionLevel(delegated());
        else
            scene->restoreOwnZValue(delegated());
    }
    if (change == QGraphicsItem::ItemPositionHasChanged || change == QGraphicsItem::ItemTransformHasChanged
        || change == QGraphicsItem::ItemSelectedHasChanged) {
        // Without a scene there is nowhere to put the frame, so nothing is placed until the item
        // is on a page.
        if (mDelegatedItem->scene()) {
            mAntiScaleRatio = currentAntiScaleRatio();
            positionHandles();
        }
    }
    if (change == QGraphicsItem::ItemPositionHasChanged || change == QGraphicsItem::ItemTransformHasChanged
        || change == QGraphicsItem::ItemZValueHasChanged) {
        if (auto *itemScene = qobject_cast<OvGraphicsScene *>(mDelegatedItem->scene()))
            itemScene->setModified(true);
    }
    // An item leaving its page (an undo, a page cleared) takes its controls along.
    if (change == QGraphicsItem::ItemSceneChange) {
        // Qt sends this change before the switch, with the scene to come as its value, or null on
        // removal. The frame and the mark are separate scene items and would stay behind on the
        // old page. removeItem() gives them back to the caller, so the delegate still owns them
        // and can reuse them.
        QGraphicsScene *next = value.value<QGraphicsScene *>();
        const QList<QGraphicsItem *> controls{mFrame, mActionButton.data()};
        for (QGraphicsItem *control : controls) {
            if (control && control->scene() && control->scene() != next)
                control->scene()->removeItem(control);
        }
    }
    // Sent after the switch, so scene() is already the new page and the mark is added there.
    if (change == QGraphicsItem::ItemSceneHasChanged && mActionShown)
        placeDecoration();
    return value;
}

void OvGraphicsItemDelegate::onZoomChanged()
{
    mAntiScaleRatio = currentAntiScaleRatio();
    positionHandles();
}

// Takes the item off the page without deleting it: after removeItem() Qt no longer owns it, and
// the undo command is given the item so that it can be put back. An item that is not on a board
// scene is left alone, and without canUndo no command is pushed.
void OvGraphicsItemDelegate::remove(bool canUndo)
{
    auto *scene = qobject_cast<OvGraphicsScene *>(mDelegatedItem->scene());
    if (!scene)
        return;
    // The frame takes its buttons off the page with it.
    if (mFrame && mFrame->scene())
        mFrame->scene()->removeItem(mFrame);
    // A widget's page stops its scripts and sounds before it goes.
    if (auto *widget = dynamic_cast<OvGraphicsWidgetItem *>(mDelegatedItem))
        widget->setHtml(QString(), QUrl());
    scene->removeItem(mDelegatedItem);
    QUndoStack *stack = board()->undoStack();
    if (canUndo && stack)
        stack->push(new OvGraphicsItemUndoCommand(scene, mDelegatedItem, nullptr));
}

// The item and its descendants, but not the delegate's own controls, which
// are never drawn on the display screen.
void OvGraphicsItemDelegate::showHide(bool show)
{
    const int layer = show ? OvItemLayerType::ObjectLayer : OvItemLayerType::ControlLayer;
    // Read before the walk below overwrites the layer. Only a real change marks the page as
    // modified, whereas the signal at the end goes out on each call.
    const bool changed = mDelegatedItem->data(OvGraphicsItemData::LayerTypeKey).toInt() != layer;
    QList<QGraphicsItem *> pending{mDelegatedItem};
    while (!pending.isEmpty()) {
        QGraphicsItem *item = pending.takeLast();
        // Its children are not queued either, so the whole tool bar is left out.
        if (item == mToolBarItem)
            continue;
        item->setData(OvGraphicsItemData::LayerTypeKey, layer);
        pending.append(item->childItems());
    }
    mDelegatedItem->update();
    // What the page file keeps has changed; the page must be written.
    if (changed) {
        if (auto *scene = qobject_cast<OvGraphicsScene *>(mDelegatedItem->scene()))
            scene->setModified(true);
    }
    emit showOnDisplayChanged(show);
}

void OvGraphicsItemDelegate::lock(bool locked)
{
    // Compared before the flag is written; afterwards the two would be equal.
    const bool changed = isLocked() != locked;
    setLocked(locked);
    mDelegatedItem->update();
    positionHandles();
    // For an unselected item positionHandles() only hides the frame, so the frame's handles are
    // brought in line with the new lock state separately.
    if (mFrame)
        mFrame->positionHandles();
    if (changed) {
        if (auto *scene = qobject_cast<OvGraphicsScene *>(mDelegatedItem->scene()))
            scene->setModified(true);
    }
}

void OvGraphicsItemDelegate::duplicate()
{
    board()->duplicateItem(dynamic_cast<OvItem *>(delegated()), true, eItemActionType_Duplicate);
}

void OvGraphicsItemDelegate::gotoContentSource()
{
    const auto *item = dynamic_cast<OvItem *>(mDelegatedItem);
    if (!item || item->sourceUrl().isEmpty())
        return;
    board()->showInternet();
    board()->loadUrl(item->sourceUrl().toString());
}

void OvGraphicsItemDelegate::onReturnToCreationModeClicked()
{
    board()->returnToCreationMode(mDelegatedItem);
}

void OvGraphicsItemDelegate::increaseZLevelUp()
{
    if (OvGraphicsScene *scene = boardScene())
        scene->changeZLevelTo(delegated(), OvZLayerMove::MoveUp);
}

void OvGraphicsItemDelegate::increaseZLevelDown()
{
    if (OvGraphicsScene *scene = boardScene())
        scene->changeZLevelTo(delegated(), OvZLayerMove::MoveDown);
}

void OvGraphicsItemDelegate::increaseZlevelTop()
{
    if (OvGraphicsScene *scene = boardScene())
        scene->changeZLevelTo(delegated(), OvZLayerMove::MoveToTop);
}

void OvGraphicsItemDelegate::increaseZlevelBottom()
{
    if (OvGraphicsScene *scene = boardScene())
        scene->changeZLevelTo(delegated(), OvZLayerMove::MoveToBottom);
}

// Flips turn the item over in place, about the centre of its bounds.
void OvGraphicsItemDelegate::flipHorizontally()
{
    // Combined transforms apply to a point before those already set, so the translation added last
    // acts first. With bounds from 0 to 100 the centre is 50: a point at 10 goes to 10 - 100 =
    // -90, and the mirroring turns that into 90, while the centre stays at 50. flipVertically()
    // does the same along x.
    const qreal y = mDelegatedItem->boundingRect().center().y();
    mDelegatedItem->setTransform(QTransform::fromScale(1, -1), true);
    mDelegatedItem->setTransform(QTransform::fromTranslate(0, -2 * y), true);
}

void OvGraphicsItemDelegate::flipVertically()
{
    const qreal x = mDelegatedItem->boundingRect().center().x();
    mDelegatedItem->setTransform(QTransform::fromScale(-1, 1), true);
    mDelegatedItem->setTransform(QTransform::fromTranslate(-2 * x, 0), true);
}

QMenu *OvGraphicsItemDelegate::menu() const
{
    return mMenu;
}

// Builds the menu on first use and keeps it, so the flags that decorateMenu() reads count only at
// that moment. Passing the present action to attachAction() again does not delete it; it only
// exchanges the menu entry.
QMenu *OvGraphicsItemDelegate::ensureMenu()
{
    if (!mMenu) {
        mMenu = new QMenu(board()->controlView());
        decorateMenu(mMenu);
        // An action attached before the menu existed is offered for removal.
        if (mAction)
            attachAction(mAction, false);
    }
    return mMenu;
}

void OvGraphicsItemDelegate::showMenu()
{
    QMenu *menu = ensureMenu();
    // The lock, the layer and the source can change without the menu being involved, so its
    // entries are brought up to date each time before it opens.
    updateMenuActionState();
    QGraphicsView *view = board()->controlView();
    if (!view || !mMenuButton)
        return;
    const QRect onView = view->mapFromScene(mMenuButton->sceneBoundingRect()).boundingRect();
    menu->exec(view->mapToGlobal(onView.bottomRight()));
}

void OvGraphicsItemDelegate::addLockAndDisplayEntries(QMenu *menu)
{
    // The entry is checkable, so Qt passes its new check state along, and lock() receives true
    // when the tick is set. The display entry works the same way with showHide().
    mLockAction = menu->addAction(tr("Locked"), this, &OvGraphicsItemDelegate::lock);
    mLockAction->setCheckable(true);
    mLockAction->setIcon(onOffIcon(QStringLiteral(":/images/locked.svg"), QStringLiteral(":/images/unlocked.svg")));
    mShowOnDisplayAction = menu->addAction(tr("Visible on Extended Screen"), this, &OvGraphicsItemDelegate::showHide);
    mShowOnDisplayAction->setCheckable(true);
    mShowOnDisplayAction->setIcon(
        onOffIcon(QStringLiteral(":/images/eyeOpened.svg"), QStringLiteral(":/images/eyeClosed.svg")));
}

QIcon OvGraphicsItemDelegate::onOffIcon(const QString &on, const QString &off)
{
    // Qt picks the first picture while the entry is checked and the second while it is not.
    QIcon icon;
    icon.addFile(on, QSize(), QIcon::Normal, QIcon::On);
    icon.addFile(off, QSize(), QIcon::Normal, QIcon::Off);
    return icon;
}

void OvGraphicsItemDelegate::decorateMenu(QMenu *menu)
{
    addLockAndDisplayEntries(menu);
    if (mShowGoToContent) {
        mGotoContentSourceAction = menu->addAction(QIcon(QStringLiteral(":/images/toolbar/internet.png")),
                                                   tr("Go to Content Source"), this,
                                                   &OvGraphicsItemDelegate::gotoContentSource);
    }
    if (mCanHaveAction)
        mAddActionAction = menu->addAction(tr("Add an action"), this, &OvGraphicsItemDelegate::onAddActionClicked);
    if (mCanReturnInCreationMode)
        menu->addAction(tr("Return to creation mode"), this, &OvGraphicsItemDelegate::onReturnToCreationModeClicked);
    if (mOfferHorizontalFlip)
        menu->addAction(tr("Flip on horizontal axis"), this, &OvGraphicsItemDelegate::flipHorizontally);
    if (mOfferVerticalFlip)
        menu->addAction(tr("Flip on vertical axis"), this, &OvGraphicsItemDelegate::flipVertically);
    menu->setStyleSheet(QStringLiteral("color: #ebebeb"));
    menu->setFont(QFont(QStringLiteral("Calibri"), 12));
}

// Entries that a menu does not have are null and skipped; a group's menu, for one, has no content
// source. Setting the check state from here does not trigger the entries, so lock() and showHide()
// are not run.
void OvGraphicsItemDelegate::updateMenuActionState()
{
    if (mLockAction)
        mLockAction->setChecked(isLocked());
    if (mShowOnDisplayAction)
        mShowOnDisplayAction->setChecked(mDelegatedItem->data(OvGraphicsItemData::LayerTypeKey).toInt()
                                         != OvItemLayerType::ControlLayer);
    if (mGotoContentSourceAction) {
        const auto *item = dynamic_cast<OvItem *>(mDelegatedItem);
        mGotoContentSourceAction->setEnabled(item && !item->sourceUrl().isEmpty());
    }
}

OvCreateLinkPalette *OvGraphicsItemDelegate::openLinkPalette()
{
    OvCreateLinkPalette *palette = board()->createLinkPalette();
    if (palette)
        palette->show();
    return palette;
}

void OvGraphicsItemDelegate::onAddActionClicked()
{
    if (OvCreateLinkPalette *palette = openLinkPalette())
        connect(palette, &OvCreateLinkPalette::definedAction, this, &OvGraphicsItemDelegate::saveAction);
}

void OvGraphicsItemDelegate::saveAction(OvGraphicsItemAction *action)
{
    attachAction(action, true);
}

// Takes ownership of the action and exchanges the menu's entry for adding one with an entry for
// removing it. If the menu does not exist yet, ensureMenu() makes the exchange later. A null
// action is ignored, so removal has to go through setAction() or onRemoveActionClicked().
void OvGraphicsItemDelegate::attachAction(OvGraphicsItemAction *action, bool showMark)
{
    if (!action)
        return;
    if (action != mAction) {
        // A replaced action is dropped without being told it was removed:
        // its files may still serve the new one.
        delete mAction;
        mAction = action;
    }
    if (mMenu) {
        if (mAddActionAction)
            mMenu->removeAction(mAddActionAction);
        // Deleting an entry also takes it out of the menu. The entry for adding an action was only
        // removed, not deleted, because onRemoveActionClicked() puts it back.
        delete mRemoveActionAction;
        mRemoveActionAction =
            mMenu->addAction(removalText(action->linkType()), this, &OvGraphicsItemDelegate::onRemoveActionClicked);
    }
    if (showMark) {
        tieCloseButtonToSound();
        // Set before placing, since placeDecoration() returns early when no mark is wanted and
        // none exists.
        mActionShown = true;
        placeDecoration();
        makeActionButton()->show();
    }
}

// Null means removal, and the old action is then told through actionRemoved(), unlike one that is
// replaced. A real action also sets mCanHaveAction, so a menu built later offers to add one again
// once this one is gone.
void OvGraphicsItemDelegate::setAction(OvGraphicsItemAction *action)
{
    if (!action) {
        onRemoveActionClicked();
        return;
    }
    mCanHaveAction = true;
    attachAction(action, true);
}

void OvGraphicsItemDelegate::onRemoveActionClicked()
{
    if (mAction) {
        // Has to be called while the action still exists, so it comes before the delete.
        mAction->actionRemoved();
        delete mAction;
        mAction = nullptr;
        mActionShown = false;
        if (mActionButton)
            mActionButton->hide();
    }
    // The entry for adding an action returns at the end of the menu, not at its former place.
    if (mRemoveActionAction && mMenu) {
        mMenu->removeAction(mRemoveActionAction);
        delete mRemoveActionAction;
        mRemoveActionAction = nullptr;
        if (mAddActionAction)
            mMenu->addAction(mAddActionAction);
    }
}

void OvGraphicsItemDelegate::setDecorationVisible(bool visible)
{
    // Remembered so that later calls of positionHandles() keep to the choice.
    mActionShown = visible;
    if (visible)
        placeDecoration();
    if (mActionButton)
        mActionButton->setVisible(visible);
}

void OvGraphicsItemDelegate::placeDecoration()
{
    if (!mActionShown && !mActionButton)
        return;
    DelegateButton *mark = makeActionButton();
    // The mark goes one frame width in from the right end of the lower edge. For a stroke with
    // bounds at (200, 100), 50 wide and 30 high, and a frame width of 20, that is (230, 130). The
    // mark is not a child of the item, so the point is mapped to the scene and must be set again
    // whenever the item moves.
    const QRectF bounds = mDelegatedItem->boundingRect();
    // Strokes are drawn in page coordinates, at an item position of (0, 0).
    const QPointF corner = mDelegatedItem->pos() == QPointF(0, 0)
        ? QPointF(bounds.x() + bounds.width() - mFrameWidth, bounds.y() + bounds.height())
        : QPointF(bounds.width() - mFrameWidth, bounds.height());
    mark->setPos(mDelegatedItem->mapToScene(corner));
    mark->setZValue(mDelegatedItem->zValue());
    QGraphicsScene *scene = mDelegatedItem->scene();
    // Adding an item that is on another scene moves it over, so the mark follows the item to a new
    // page.
    if (scene && mark->scene() != scene)
        scene->addItem(mark);
}

// Records the state that commitUndoStep() compares with, and must run before anything is changed.
// Both z values are kept: the item's own one decides whether the order changed, and the one in
// effect goes into the undo command.
void OvGraphicsItemDelegate::startUndoStep()
{
    mPreviousPosition = mDelegatedItem->pos();
    mPreviousTransform = mDelegatedItem->transform();
    mPreviousZValue = mDelegatedItem->zValue();
    mPreviousOwnZValue = OvGraphicsItem::ownZValue(mDelegatedItem);
    mPreviousSize = resizableSize(mDelegatedItem);
}

// Pushes a step only if the position, the transform, the item's own z value or the size differs
// from the record, so a plain click leaves no empty step. The record is not cleared, so each new
// change needs its own startUndoStep() first.
void OvGraphicsItemDelegate::commitUndoStep()
{
    // Selecting lifts an item above the others for as long as it stays
    // selected; only a change of its own place in the z order is a change.
    if (mDelegatedItem->pos() == mPreviousPosition && mDelegatedItem->transform() == mPreviousTransform
        && OvGraphicsItem::ownZValue(mDelegatedItem) == mPreviousOwnZValue
        && resizableSize(mDelegatedItem) == mPreviousSize)
        return;
    if (QUndoStack *stack = board()->undoStack())
        stack->push(new OvGraphicsItemTransformUndoCommand(mDelegatedItem, mPreviousPosition, mPreviousTransform,
                                                           mPreviousZValue, mPreviousSize));
}
