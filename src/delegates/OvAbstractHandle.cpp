/*
 * Draws a round grip and turns mouse drags into calls on the shape it belongs to. A press reports
 * handleClicked(); each move first lets dragTo() place the handle and then calls updateHandle(),
 * where the shape reads the new position. A handle without an editable object still moves but
 * reports to no one.
 */
#include "delegates/OvAbstractHandle.h"

#include "delegates/OvAbstractEditable.h"

#include <QGraphicsSceneMouseEvent>
#include <QPainter>

OvAbstractHandle::OvAbstractHandle()
{
    setData(OvGraphicsItemData::ZLayerScopeKey, OvZLayerScope::ObjectScope);
    setFlag(QGraphicsItem::ItemIsMovable, true);
    setFlag(QGraphicsItem::ItemIsSelectable, false);
    setFlag(QGraphicsItem::ItemSendsGeometryChanges, false);
}

QRectF OvAbstractHandle::boundingRect() const
{
    // The origin is the centre, so pos() is the point the handle marks; size 7 gives a 14 by 14
    // square.
    return QRectF(-mSize, -mSize, 2 * mSize, 2 * mSize);
}

void OvAbstractHandle::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    painter->setBrush(Qt::white);
    painter->drawEllipse(QPointF(0, 0), mSize, mSize);
}

void OvAbstractHandle::copyItemParameters(OvItem *copy) const
{
    auto *handle = dynamic_cast<OvAbstractHandle *>(copy);
    if (!handle)
        return;
    handle->setTransform(transform());
    handle->setFlag(QGraphicsItem::ItemIsMovable, true);
    handle->setFlag(QGraphicsItem::ItemIsSelectable, true);
    handle->setData(OvGraphicsItemData::LayerTypeKey, data(OvGraphicsItemData::LayerTypeKey));
    handle->setData(OvGraphicsItemData::LockedKey, data(OvGraphicsItemData::LockedKey));
    handle->setPos(pos());
    // The copy reports to the same shape as the original until it is given another.
    handle->setEditableObject(mEditable);
}

void OvAbstractHandle::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    mPressed = true;
    QGraphicsItem::mousePressEvent(event);
    if (mEditable)
        mEditable->handleClicked(this);
}

void OvAbstractHandle::mouseMoveEvent(QGraphicsSceneMouseEvent *event)
{
    // The event's position is in the handle's own coordinates, while pos() is in the parent's, so
    // it is mapped before a subclass compares the two.
    dragTo(mapToParent(event->pos()), event);
    if (mEditable)
        mEditable->updateHandle(this);
}

void OvAbstractHandle::mouseReleaseEvent(QGraphicsSceneMouseEvent *event)
{
    mPressed = false;
    QGraphicsItem::mouseReleaseEvent(event);
}

void OvAbstractHandle::dragTo(const QPointF &, QGraphicsSceneMouseEvent *event)
{
    // Free movement: the toolkit moves the handle with the event, which it does only for an item
    // flagged as movable.
    QGraphicsItem::mouseMoveEvent(event);
}
