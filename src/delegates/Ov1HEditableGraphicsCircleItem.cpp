/*
 * Keeps a circle as a position, a radius and two mirror flags, and derives its rectangles, handle
 * position and painting from them. Drawing goes through setRect(), which takes a signed rectangle;
 * resizing goes through updateHandle(), which takes the handle's point and leaves the flags alone.
 * Both announce the geometry change before touching the radius, since boundingRect() depends on
 * it, and then rebuild the gradient over the new diameter.
 */
#include "delegates/Ov1HEditableGraphicsCircleItem.h"

#include "delegates/OvAbstractHandle.h"

#include <QPainter>

#include <cmath>

Ov1HEditableGraphicsCircleItem::Ov1HEditableGraphicsCircleItem(QGraphicsItem *parent)
    : Ov1HEditableGraphicsBasicShapeItem(parent)
{
    initializeStrokeProperty();
    initializeFillingProperty();
}

OvItem *Ov1HEditableGraphicsCircleItem::deepCopy() const
{
    auto *copy = new Ov1HEditableGraphicsCircleItem;
    copyItemParameters(copy);
    return copy;
}

void Ov1HEditableGraphicsCircleItem::copyItemParameters(OvItem *copy) const
{
    OvAbstractGraphicsItem::copyItemParameters(copy);
    // A copy of another type receives only the parameters of the base class.
    if (auto *circle = dynamic_cast<Ov1HEditableGraphicsCircleItem *>(copy)) {
        circle->mRadius = mRadius;
        circle->mHorizontalMirror = mHorizontalMirror;
        circle->mVerticalMirror = mVerticalMirror;
    }
}

void Ov1HEditableGraphicsCircleItem::setRect(const QRectF &rect)
{
    prepareGeometryChange();
    // The signs hold the drawing direction and the shorter side sets the size: -30.6 by 20.9
    // becomes -30 by 20, so the radius is 10 and only the horizontal flag is set.
    const qreal w = std::trunc(rect.width());
    const qreal h = std::trunc(rect.height());
    mHorizontalMirror = w < 0;
    mVerticalMirror = h < 0;
    mRadius = qMin(std::abs(w), std::abs(h)) / 2;
    setPos(rect.topLeft());
    rebuildGradient(QPointF(0, 0), QPointF(2 * mRadius, 0));
}

QRectF Ov1HEditableGraphicsCircleItem::rect() const
{
    // The radius is cut before doubling, so the side is an even whole number: 10.5 gives 20.
    const qreal side = 2 * std::trunc(mRadius);
    return QRectF(pos(), QSizeF(mHorizontalMirror ? -side : side, mVerticalMirror ? -side : side));
}

QPointF Ov1HEditableGraphicsCircleItem::center() const
{
    return pos() + QPointF(mRadius, mRadius);
}

void Ov1HEditableGraphicsCircleItem::placeHandles()
{
    handle()->setPos(2 * mRadius, 2 * mRadius);
}

void Ov1HEditableGraphicsCircleItem::updateHandle(OvAbstractHandle *handle)
{
    prepareGeometryChange();
    // The smaller coordinate decides, so the circle stays within the dragged corner. With a handle
    // size of 10, a drag to (100, 90) gives radius 45, while (100, 70) gives 35, below the limit
    // of 40, and the old radius stays.
    const qreal a = qMin(handle->pos().x(), handle->pos().y()) / 2;
    if (a >= 4 * handle->size())
        mRadius = a;
    // Also needed after a refused drag: it puts the handle back on the diagonal at the radius in
    // force.
    placeHandles();
    rebuildGradient(QPointF(0, 0), QPointF(2 * mRadius, 0));
}

QRectF Ov1HEditableGraphicsCircleItem::paintedRect() const
{
    const qreal left = mHorizontalMirror ? 2 * std::trunc(-mRadius) : 0;
    const qreal top = mVerticalMirror ? 2 * std::trunc(-mRadius) : 0;
    const qreal side = std::trunc(2 * mRadius);
    return QRectF(left, top, side, side);
}

QRectF Ov1HEditableGraphicsCircleItem::boundingRect() const
{
    return withEditMargin(adjustBoundingRect(paintedRect()), 2 * handles().at(0)->size());
}

QPainterPath Ov1HEditableGraphicsCircleItem::shape() const
{
    // The ellipse fills the bounding rectangle, so it takes in the margins added there and reaches
    // beyond the painted circle.
    QPainterPath outline;
    outline.addEllipse(boundingRect());
    return boxOrOutline(outline);
}

void Ov1HEditableGraphicsCircleItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    applyStyle(painter);
    QPainterPath outline;
    outline.addEllipse(paintedRect());
    painter->drawPath(outline);
    const qreal side = 2 * std::trunc(mRadius);
    paintEditBox(painter, QRectF(0, 0, mHorizontalMirror ? -side : side, mVerticalMirror ? -side : side));
}
