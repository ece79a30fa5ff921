/*
 * Connects a closed shape's events to the inherited click protocol and offers subclasses the
 * helpers that change its bounds, hit area and painting in edit mode. Each event passes through
 * the protocol before the base handler, and a refused move stops there. The helpers all test
 * isInEditMode(), so a subclass can call them unconditionally.
 */
#include "delegates/OvAbstractEditableGraphicsShapeItem.h"

#include "delegates/OvAbstractHandle.h"
#include "delegates/OvGraphicsItemDelegate.h"

#include <QPainter>

OvAbstractEditableGraphicsShapeItem::OvAbstractEditableGraphicsShapeItem(QGraphicsItem *parent)
    : OvAbstractGraphicsItem(parent)
{
}

void OvAbstractEditableGraphicsShapeItem::bindHandles()
{
    // Only handles already in the list are bound, so the list must be filled first.
    for (OvAbstractHandle *handle : qAsConst(mHandles)) {
        handle->setParentItem(this);
        handle->setEditableObject(this);
    }
}

void OvAbstractEditableGraphicsShapeItem::deactivateEditMode()
{
    leaveEditMode(this);
}

void OvAbstractEditableGraphicsShapeItem::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    clickPressed();
    OvAbstractGraphicsItem::mousePressEvent(event);
}

void OvAbstractEditableGraphicsShapeItem::mouseMoveEvent(QGraphicsSceneMouseEvent *event)
{
    if (!clickMoved(this))
        return;
    // The base handler moves the shape first, so the delegate is called with the shape at its new
    // position.
    OvAbstractGraphicsItem::mouseMoveEvent(event);
    if (delegate())
        delegate()->mouseMoveEvent(event);
}

void OvAbstractEditableGraphicsShapeItem::mouseReleaseEvent(QGraphicsSceneMouseEvent *event)
{
    clickReleased(this, [this] { placeHandles(); });
    OvAbstractGraphicsItem::mouseReleaseEvent(event);
}

void OvAbstractEditableGraphicsShapeItem::focusOutEvent(QFocusEvent *event)
{
    clickFocusLost(this);
    OvAbstractGraphicsItem::focusOutEvent(event);
}

QRectF OvAbstractEditableGraphicsShapeItem::withEditMargin(const QRectF &rect, qreal margin) const
{
    // With a margin of 7, a 100 by 50 rectangle at the origin becomes 114 by 64 at (-7, -7).
    return isInEditMode() ? rect.adjusted(-margin, -margin, margin, margin) : rect;
}

QPainterPath OvAbstractEditableGraphicsShapeItem::boxOrOutline(const QPainterPath &outline) const
{
    if (!isInEditMode())
        return outline;
    QPainterPath box;
    box.addRect(boundingRect());
    return box;
}

void OvAbstractEditableGraphicsShapeItem::paintEditBox(QPainter *painter, const QRectF &box) const
{
    if (!isInEditMode())
        return;
    painter->setBrush(Qt::NoBrush);
    painter->setPen(QPen(QColor(128, 128, 200, 255), pen().width(), Qt::DotLine));
    painter->drawRect(box);
}
