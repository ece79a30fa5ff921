/*
 * Keeps an ellipse as a position and two signed radii, with no separate mirror flags. Since the
 * sign stays in the radius, rect(), center() and placeHandles() need no case for the drawing
 * direction; paintedRect() is where the signs are resolved into a rectangle of positive size.
 * updateHandle() lets two handles change one radius each and the third scale both, then replaces
 * all the handles and the gradient.
 */
#include "delegates/Ov3HEditableGraphicsEllipseItem.h"

#include "delegates/OvAbstractHandle.h"

#include <QPainter>

#include <cmath>

Ov3HEditableGraphicsEllipseItem::Ov3HEditableGraphicsEllipseItem(QGraphicsItem *parent)
    : Ov3HEditablesGraphicsBasicShapeItem(parent)
{
    initializeStrokeProperty();
    initializeFillingProperty();
}

OvItem *Ov3HEditableGraphicsEllipseItem::deepCopy() const
{
    auto *copy = new Ov3HEditableGraphicsEllipseItem;
    copyItemParameters(copy);
    return copy;
}

void Ov3HEditableGraphicsEllipseItem::copyItemParameters(OvItem *copy) const
{
    OvAbstractGraphicsItem::copyItemParameters(copy);
    if (auto *ellipse = dynamic_cast<Ov3HEditableGraphicsEllipseItem *>(copy)) {
        ellipse->setRadiusX(mRadiusX);
        ellipse->setRadiusY(mRadiusY);
    }
}

void Ov3HEditableGraphicsEllipseItem::setRect(const QRectF &rect)
{
    prepareGeometryChange();
    setPos(rect.topLeft());
    // A width of -30 gives a radius of -15, from which rect() returns the same -30.
    mRadiusX = rect.width() / 2;
    mRadiusY = rect.height() / 2;
    spanGradient();
}

void Ov3HEditableGraphicsEllipseItem::setRadiusX(qreal radius)
{
    // The scene must hear of the change while boundingRect() still gives the old area. The setters
    // leave position, handles and gradient as they are.
    prepareGeometryChange();
    mRadiusX = radius;
}

void Ov3HEditableGraphicsEllipseItem::setRadiusY(qreal radius)
{
    prepareGeometryChange();
    mRadiusY = radius;
}

QRectF Ov3HEditableGraphicsEllipseItem::rect() const
{
    return QRectF(pos(), QSizeF(2 * mRadiusX, 2 * mRadiusY));
}

QPointF Ov3HEditableGraphicsEllipseItem::center() const
{
    return pos() + QPointF(mRadiusX, mRadiusY);
}

void Ov3HEditableGraphicsEllipseItem::placeHandles()
{
    horizontalHandle()->setPos(2 * mRadiusX, mRadiusY);
    verticalHandle()->setPos(mRadiusX, 2 * mRadiusY);
    diagonalHandle()->setPos(2 * mRadiusX, 2 * mRadiusY);
}

void Ov3HEditableGraphicsEllipseItem::updateHandle(OvAbstractHandle *handle)
{
    prepareGeometryChange();
    // The limit applies to the handle's point, that is to the full width or height and not to the
    // radius.
    const qreal minimum = 4 * handle->size();
    const QPointF p = handle->pos();
    if (handle->id() == 1) {
        if (p.y() >= minimum)
            mRadiusY = p.y() / 2;
    } else if (handle->id() == 0) {
        if (p.x() >= minimum)
            mRadiusX = p.x() / 2;
    } else if (p.x() >= minimum && p.y() >= minimum) {
        // A zero mRadiusX makes this infinite or NaN and a zero mRadiusY makes it 0, which would
        // then be a divisor below. Both cases return with the radii unchanged.
        const qreal ratio = mRadiusY / mRadiusX;
        // A shape flat along one axis has no ratio to keep.
        if (!std::isfinite(ratio) || ratio == 0)
            return placeHandles();
        // The larger radius follows the handle and the other follows the ratio. With radii 40 and
        // 20, a drag to (120, 90) gives 60 and 30, and the handle moves back to (120, 60).
        if (mRadiusY < mRadiusX) {
            mRadiusX = p.x() / 2;
            mRadiusY = ratio * mRadiusX;
        } else {
            mRadiusY = p.y() / 2;
            mRadiusX = mRadiusY / ratio;
        }
    }
    placeHandles();
    spanGradient();
}

QRectF Ov3HEditableGraphicsEllipseItem::paintedRect() const
{
    // The radii are cut towards zero before doubling: -15.7 becomes -15, so the ellipse runs from
    // x = -30 to 0.
    const qreal rx = std::trunc(mRadiusX);
    const qreal ry = std::trunc(mRadiusY);
    return QRectF(mRadiusX < 0 ? 2 * rx : 0, mRadiusY < 0 ? 2 * ry : 0, 2 * std::abs(rx), 2 * std::abs(ry));
}

void Ov3HEditableGraphicsEllipseItem::spanGradient()
{
    // With a negative radius the end point lies left of the origin, on the side where the ellipse
    // is painted.
    rebuildGradient(QPointF(0, 0), QPointF(2 * mRadiusX, 0));
}

QRectF Ov3HEditableGraphicsEllipseItem::boundingRect() const
{
    return withEditMargin(adjustBoundingRect(paintedRect()), handles().at(0)->size());
}

QPainterPath Ov3HEditableGraphicsEllipseItem::shape() const
{
    QPainterPath outline;
    // Built from the bounding rectangle, margins included, so the outline is larger than the
    // painted ellipse.
    outline.addEllipse(boundingRect());
    return boxOrOutline(outline);
}

void Ov3HEditableGraphicsEllipseItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    applyStyle(painter);
    QPainterPath outline;
    outline.addEllipse(paintedRect());
    painter->drawPath(outline);
    paintEditBox(painter, QRectF(0, 0, std::trunc(2 * mRadiusX), std::trunc(2 * mRadiusY)));
}
