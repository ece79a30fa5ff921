#include "delegates/OvGraphicsItemDelegate.h"

#include "board/OvBoardServices.h"
#include "board/OvDrawingController.h"
#include "board/OvStylusTool.h"
#include "delegates/OvGraphicsDelegateFrame.h"
#include "delegates/OvGraphicsToolBarItem.h"
#include "palettes/OvGraphicsItemAction.h"
#include "scene/OvGraphicsItemTransformUndoCommand.h"
#include "scene/OvGraphicsItemUndoCommand.h"
#include "scene/OvGraphicsScene.h"
#include "scene/OvItemEnums.h"
#include "scene/OvResizableGraphicsItem.h"

#include <QDrag>
#include <QWidget>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsSceneWheelEvent>
#include <QGuiApplication>
#include <QMimeData>
#include <QScreen>
#include <QUndoStack>

static int primaryScreenWidth()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry().width() : 0;
}

OvGraphicsItemDelegate::OvGraphicsItemDelegate(QGraphicsItem *delegated, QObject *parent, bool respectRatio,
                                               bool canRotate, bool useToolBar, bool showGoToContent)
    : QObject(parent)
    , mDelegatedItem(delegated)
    , mCanRotate(canRotate)
    , mRespectRatio(respectRatio)
    , mUseToolBar(useToolBar)
    , mShowGoToContent(showGoToContent)
{
}

OvGraphicsItemDelegate::~OvGraphicsItemDelegate()
{
    delete mAction;
    delete mMimeData;
}

void OvGraphicsItemDelegate::setMimeData(QMimeData *mimeData)
{
    if (mimeData == mMimeData)
        return;
    delete mMimeData;
    mMimeData = mimeData;
}

void OvGraphicsItemDelegate::createControls()
{
    createControlsWhenSelected();
    makeControls();
}

void OvGraphicsItemDelegate::createControlsWhenSelected()
{
    mControlsWanted = true;
    mDecorationVisible = false;
    setFlippable(false);
    setRotatable(false);
}

void OvGraphicsItemDelegate::makeControls()
{
    if (!mControlsWanted || mFrame)
        return;
    mFrame.reset(new OvGraphicsDelegateFrame);
    if (mUseToolBar) {
        // Hidden until a delegate that fills it places it.
        mToolBarItem.reset(new OvGraphicsToolBarItem);
        mToolBarItem->setVisible(false);
    }
    buildButtons();
}

QGraphicsItem *OvGraphicsItemDelegate::delegated() const
{
    QGraphicsItem *parent = mDelegatedItem ? mDelegatedItem->parentItem() : nullptr;
    if (parent && parent->type() == OvGraphicsItemType::GroupContainerItemType)
        return parent;
    return mDelegatedItem;
}

OvGraphicsScene *OvGraphicsItemDelegate::boardScene() const
{
    QGraphicsItem *item = delegated();
    return item ? qobject_cast<OvGraphicsScene *>(item->scene()) : nullptr;
}

void OvGraphicsItemDelegate::positionHandles()
{
    // Nothing to place until the frame and its buttons exist.
}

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

void OvGraphicsItemDelegate::setLocked(bool locked)
{
    mDelegatedItem->setData(OvGraphicsItemData::LockedKey, locked);
}

bool OvGraphicsItemDelegate::isLocked() const
{
    return mDelegatedItem->data(OvGraphicsItemData::LockedKey).toBool();
}

bool OvGraphicsItemDelegate::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    Q_UNUSED(event);
    mDragStarted = false;
    // A press may begin a move, by the frame or by the board view.
    startUndoStep();
    QGraphicsItem *item = delegated();
    if (item->isSelected())
        return false;
    item->setSelected(true);
    return true;
}

bool OvGraphicsItemDelegate::mouseMoveEvent(QGraphicsSceneMouseEvent *event)
{
    if (!mMimeData)
        return false;
    auto *drag = new QDrag(event->widget());
    // The drag owns the payload from here on.
    drag->setMimeData(mMimeData);
    mMimeData = nullptr;
    if (!mDragPixmap.isNull()) {
        drag->setPixmap(mDragPixmap);
        drag->setHotSpot(QPoint(mDragPixmap.width() / 2, mDragPixmap.height() / 2));
    }
    drag->exec(Qt::MoveAction);
    mDragPixmap = QPixmap();
    mDragStarted = true;
    return true;
}

bool OvGraphicsItemDelegate::mouseReleaseEvent(QGraphicsSceneMouseEvent *event)
{
    // The split user whose column holds the release; scene x is centred on the page.
    const qreal x = mDelegatedItem->mapFromScene(event->scenePos()).x();
    const int user = x != 0 ? OvBoardServices::instance()->userIndexAt(x, primaryScreenWidth() / 2.0) : 0;
    if (!mDragStarted && OvDrawingController::drawingController(user)->stylusTool() == OvStylusTool::Selector)
        return true;

    QGraphicsItem *item = delegated();
    QGraphicsScene *scene = item->scene();
    if (scene && !scene->selectedItems().isEmpty() && event->modifiers() != Qt::ControlModifier) {
        const QList<QGraphicsItem *> selected = scene->selectedItems();
        for (QGraphicsItem *other : selected) {
            if (other != item)
                other->setSelected(false);
        }
    }
    return true;
}

bool OvGraphicsItemDelegate::wheelEvent(QGraphicsSceneWheelEvent *event)
{
    Q_UNUSED(event);
    return delegated()->isSelected();
}

QVariant OvGraphicsItemDelegate::itemChange(QGraphicsItem::GraphicsItemChange change, const QVariant &value)
{
    OvGraphicsScene *scene = boardScene();
    if (change == QGraphicsItem::ItemSelectedHasChanged && value.toBool())
        makeControls();
    if (change == QGraphicsItem::ItemSelectedHasChanged && scene && value.canConvert<uint>()) {
        if (value.toUInt())
            scene->raiseToSelectionLevel(delegated());
        else
            scene->restoreOwnZValue(delegated());
    }
    if (change == QGraphicsItem::ItemPositionHasChanged || change == QGraphicsItem::ItemTransformHasChanged
        || change == QGraphicsItem::ItemSelectedHasChanged) {
        if (mDelegatedItem->scene())
            positionHandles();
    }
    if (change == QGraphicsItem::ItemPositionHasChanged || change == QGraphicsItem::ItemTransformHasChanged
        || change == QGraphicsItem::ItemZValueHasChanged) {
        if (auto *itemScene = qobject_cast<OvGraphicsScene *>(mDelegatedItem->scene()))
            itemScene->setModified(true);
    }
    return value;
}

void OvGraphicsItemDelegate::remove(bool canUndo)
{
    OvGraphicsScene *scene = qobject_cast<OvGraphicsScene *>(mDelegatedItem->scene());
    if (!scene)
        return;
    scene->removeItem(mDelegatedItem);
    QUndoStack *stack = OvBoardServices::instance()->undoStack();
    if (canUndo && stack)
        stack->push(new OvGraphicsItemUndoCommand(scene, mDelegatedItem, nullptr));
}

static void setLayerTypeRecursively(QGraphicsItem *item, int layerType)
{
    item->setData(OvGraphicsItemData::LayerTypeKey, layerType);
    const QList<QGraphicsItem *> children = item->childItems();
    for (QGraphicsItem *child : children)
        setLayerTypeRecursively(child, layerType);
}

void OvGraphicsItemDelegate::showHide(bool show)
{
    setLayerTypeRecursively(mDelegatedItem, show ? OvItemLayerType::ObjectLayer : OvItemLayerType::ControlLayer);
    mDelegatedItem->update();
    emit showOnDisplayChanged(show);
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

void OvGraphicsItemDelegate::setAction(OvGraphicsItemAction *action)
{
    if (action == mAction)
        return;
    if (!action) {
        removeAction();
        return;
    }
    // A replaced action is dropped without being told it was removed: its
    // files may still serve the new one.
    delete mAction;
    mCanHaveAction = true;
    mAction = action;
    mDecorationVisible = true;
}

void OvGraphicsItemDelegate::removeAction()
{
    if (!mAction)
        return;
    mAction->actionRemoved();
    delete mAction;
    mAction = nullptr;
    mDecorationVisible = false;
}

static QSizeF resizableSize(QGraphicsItem *item)
{
    const auto *resizable = dynamic_cast<OvResizableGraphicsItem *>(item);
    return resizable ? resizable->size() : QSizeF();
}

void OvGraphicsItemDelegate::startUndoStep()
{
    mPreviousPosition = mDelegatedItem->pos();
    mPreviousTransform = mDelegatedItem->transform();
    mPreviousZValue = mDelegatedItem->zValue();
    mPreviousSize = resizableSize(mDelegatedItem);
}

void OvGraphicsItemDelegate::commitUndoStep()
{
    if (mDelegatedItem->pos() == mPreviousPosition && mDelegatedItem->transform() == mPreviousTransform
        && mDelegatedItem->zValue() == mPreviousZValue && resizableSize(mDelegatedItem) == mPreviousSize)
        return;
    if (QUndoStack *stack = OvBoardServices::instance()->undoStack())
        stack->push(new OvGraphicsItemTransformUndoCommand(
            mDelegatedItem, mPreviousPosition, mPreviousTransform, mPreviousZValue, mPreviousSize));
}
