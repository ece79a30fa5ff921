/*
 * Feeds an open path's mouse and focus events to the inherited click protocol and widens the area
 * the path takes up while it is edited. Press, release and loss of focus go to the protocol first
 * and then to the base handler; a move goes on only if the protocol lets it. On release the
 * protocol receives placeHandles() as a callback, so a subclass decides where its handles sit.
 */
#include "delegates/OvAbstractEditableGraphicsPathItem.h"

#include "delegates/OvAbstractHandle.h"
#include "delegates/OvGraphicsItemDelegate.h"

#include <QGraphicsPathItem>

OvAbstractEditableGraphicsPathItem::OvAbstractEditableGraphicsPathItem(QGraphicsItem *parent)
    : OvAbstractGraphicsPathItem(parent)
{
}

void OvAbstractEditableGraphicsPathItem::deactivateEditMode()
{
    leaveEditMode(this);
}

void OvAbstractEditableGraphicsPathItem::handleClicked(OvAbstractHandle *)
{
    if (delegate())
        delegate()->setFrameAndButtonsVisible(false);
}

void OvAbstractEditableGraphicsPathItem::updateDecorations()
{
    OvAbstractGraphicsPathItem::updateDecorations();
    if (!isInEditMode() || mHandles.isEmpty())
        return;
    // Below the handles, so a handle at a path end stays grabbable.
    if (startDecoration())
        startDecoration()->stackBefore(mHandles.first());
    if (endDecoration()) {
        // The final end goes below both outer handles, so neither is covered where the two path
        // ends lie close together.
        endDecoration()->stackBefore(mHandles.last());
        endDecoration()->stackBefore(mHandles.first());
    }
}

QRectF OvAbstractEditableGraphicsPathItem::boundingRect() const
{
    const QRectF rect = OvAbstractGraphicsPathItem::boundingRect();
    if (!isInEditMode() || mHandles.isEmpty())
        return rect;
    // A handle is centred on its point and reaches its size to each side, so a size of 7 turns a
    // span of 0 to 100 into -7 to 107.
    const int margin = mHandles.first()->size();
    return rect.adjusted(-margin, -margin, margin, margin);
}

QPainterPath OvAbstractEditableGraphicsPathItem::shape() const
{
    // The parity of the click count decides here, whereas boundingRect() goes by the edit mode.
    if (clickCount() % 2 == 0)
        return mPath;
    QPainterPath box;
    box.addRect(boundingRect());
    return box;
}

void OvAbstractEditableGraphicsPathItem::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    clickPressed();
    OvAbstractGraphicsPathItem::mousePressEvent(event);
}

void OvAbstractEditableGraphicsPathItem::mouseMoveEvent(QGraphicsSceneMouseEvent *event)
{
    if (!clickMoved(this))
        return;
    if (delegate())
        delegate()->mouseMoveEvent(event);
    OvAbstractGraphicsPathItem::mouseMoveEvent(event);
}

void OvAbstractEditableGraphicsPathItem::mouseReleaseEvent(QGraphicsSceneMouseEvent *event)
{
    clickReleased(this, [this] { placeHandles(); });
    OvAbstractGraphicsPathItem::mouseReleaseEvent(event);
}

void OvAbstractEditableGraphicsPathItem::focusOutEvent(QFocusEvent *event)
{
    clickFocusLost(this);
    OvAbstractGraphicsPathItem::focusOutEvent(event);
}
