/*
 * Switches an item between two recorded states of position, transform, stacking value and size;
 * the caller changes the item first and passes in the old values, and the constructor reads the
 * new ones from it.
 */
#include "scene/OvGraphicsItemTransformUndoCommand.h"

#include "scene/OvResizableGraphicsItem.h"

#include <QGraphicsItem>
#include <QGraphicsScene>

OvGraphicsItemTransformUndoCommand::OvGraphicsItemTransformUndoCommand(QGraphicsItem *item,
                                                                       const QPointF &previousPosition,
                                                                       const QTransform &previousTransform,
                                                                       const qreal &previousZValue,
                                                                       const QSizeF &previousSize)
    : mItem(item)
    , mScene(item->scene())
    , mPreviousTransform(previousTransform)
    , mCurrentTransform(item->transform())
    , mPreviousPosition(previousPosition)
    , mCurrentPosition(item->pos())
    , mPreviousZValue(previousZValue)
    , mCurrentZValue(item->zValue())
    , mPreviousSize(previousSize)
{
    // Other items leave mCurrentSize invalid, and apply never uses it for them, as it makes the
    // same cast.
    if (const auto *resizable = dynamic_cast<OvResizableGraphicsItem *>(item))
        mCurrentSize = resizable->size();
}

void OvGraphicsItemTransformUndoCommand::undo()
{
    apply(mPreviousPosition, mPreviousTransform, mPreviousZValue, mPreviousSize);
}

void OvGraphicsItemTransformUndoCommand::redo()
{
    apply(mCurrentPosition, mCurrentTransform, mCurrentZValue, mCurrentSize);
}

void OvGraphicsItemTransformUndoCommand::apply(const QPointF &position, const QTransform &transform, qreal z,
                                               const QSizeF &size)
{
    // mItem is a plain pointer, so the scene is the only sign that it may still be used. An item
    // that was on no scene at construction makes a command that never acts.
    if (!mScene)
        return;
    mItem->setPos(position);
    mItem->setTransform(transform);
    // Only the toolkit's z: the item's own z stays what the z-layers gave it.
    mItem->setZValue(z);
    if (auto *resizable = dynamic_cast<OvResizableGraphicsItem *>(mItem))
        resizable->resize(size);
}
