/*
 * Keeps a rectangle as a position with a signed width and height. setRect() and rect() pass these
 * through unchanged, while paint() and boundingRect() cut them to whole units. updateHandle()
 * reads a handle's point as the new far edge or corner, then puts all three handles back in place
 * and rebuilds the gradient across the new width.
 */
#include "delegates/Ov3HEditableGraphicsRectItem.h"

#include "delegates/OvAbstractHandle.h"

#include <QPainter>

#include <cmath>

Ov3HEditableGraphicsRectItem::Ov3HEditableGraphicsRectItem(QGraphicsItem *parent)
    : Ov3HEditablesGraphicsBasicShapeItem(parent)
{
    initializeStrokeProperty();
    initializeFillingProperty();
}

OvItem *Ov3HEditableGraphicsRectItem::deepCopy() const
{
    auto *copy = new Ov3HEditableGraphicsRectItem;
    copyItemParameters(copy);
    return copy;
}

void Ov3HEditableGraphicsRectItem::copyItemParameters(OvItem *copy) const
{
    OvAbstractGraphicsItem::copyItemParameters(copy);
    // Going through setRect() hands over the position with the size and has the copy build its own
    // gradient span.
    if (auto *rectangle = dynamic_cast<Ov3HEditableGraphicsRectItem *>(copy))
        rectangle->setRect(rect());
}

void Ov3HEditableGraphicsRectItem::setRect(const QRectF &rect)
{
    prepareGeometryChange();
    setPos(rect.topLeft());
    mWidth = rect.width();
    mHeight = rect.height();
    rebuildGradient(QPointF(0, 0), QPointF(mWidth, 0));
}

QRectF Ov3HEditableGraphicsRectItem::rect() const
{
    return QRectF(pos(), QSizeF(mWidth, mHeight));
}

void Ov3HEditableGraphicsRectItem::placeHandles()
{
    horizontalHandle()->setPos(mWidth, mHeight / 2);
    verticalHandle()->setPos(mWidth / 2, mHeight);
    diagonalHandle()->setPos(mWidth, mHeight);
}

void Ov3HEditableGraphicsRectItem::updateHandle(OvAbstractHandle *handle)
{
    prepareGeometryChange();
    const qreal minimum = 4 * handle->size();
    const QPointF p = handle->pos();
    // The ids come from makeThreeHandleSet(): 1 is the vertical handle, 0 the horizontal one, and
    // the last branch takes the diagonal one.
    if (handle->id() == 1) {
        if (p.y() >= minimum)
            mHeight = p.y();
    } else if (handle->id() == 0) {
        if (p.x() > minimum)
            mWidth = p.x();
    } else if (p.x() >= minimum && p.y() >= minimum) {
        // Worked out before either side changes, since both branches need the old proportions. A
        // zero width gives infinity or NaN and a zero height gives 0; both are turned away.
        const qreal ratio = mHeight / mWidth;
        // A shape flat along one axis has no ratio to keep.
        if (!std::isfinite(ratio) || ratio == 0)
            return placeHandles();
        // The longer side follows the handle: 100 by 50 dragged to (160, 120) becomes 160 by 80.
        // The height derived from the ratio isn't checked against the minimum.
        if (mHeight < mWidth) {
            mWidth = p.x();
            mHeight = ratio * mWidth;
        } else {
            mHeight = p.y();
            mWidth = mHeight / ratio;
        }
    }
    placeHandles();
    rebuildGradient(QPointF(0, 0), QPointF(mWidth, 0));
}

QRectF Ov3HEditableGraphicsRectItem::boundingRect() const
{
    const qreal w = std::trunc(mWidth);
    const qreal h = std::trunc(mHeight);
    // A width of -30.6 is cut to -30 and gives a box from x = -30 to 0, the same extent that
    // paint() fills.
    const QRectF box(w < 0 ? w : 0, h < 0 ? h : 0, std::abs(w), std::abs(h));
    return withEditMargin(adjustBoundingRect(box), 2 * handles().at(0)->size());
}

QPainterPath Ov3HEditableGraphicsRectItem::shape() const
{
    QPainterPath outline;
    outline.addRect(QRectF(0, 0, mWidth, mHeight));
    return boxOrOutline(outline);
}

void Ov3HEditableGraphicsRectItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    applyStyle(painter);
    painter->drawRect(QRectF(0, 0, std::trunc(mWidth), std::trunc(mHeight)));
}
