/*
 * Keeps a square as a position, a whole-numbered side and two mirror flags. setRect() splits a
 * signed rectangle into these, and signedSquare() joins them again in item coordinates for rect(),
 * shape() and paint(). updateHandle() changes only the side, then puts the handle back on the
 * corner and rebuilds the gradient to match.
 */
#include "delegates/Ov1HEditableGraphicsSquareItem.h"

#include "delegates/OvAbstractHandle.h"

#include <QPainter>

#include <cmath>
#include <limits>

Ov1HEditableGraphicsSquareItem::Ov1HEditableGraphicsSquareItem(QGraphicsItem *parent)
    : Ov1HEditableGraphicsBasicShapeItem(parent)
{
    initializeStrokeProperty();
    initializeFillingProperty();
}

OvItem *Ov1HEditableGraphicsSquareItem::deepCopy() const
{
    auto *copy = new Ov1HEditableGraphicsSquareItem;
    copyItemParameters(copy);
    return copy;
}

void Ov1HEditableGraphicsSquareItem::copyItemParameters(OvItem *copy) const
{
    OvAbstractGraphicsItem::copyItemParameters(copy);
    if (auto *square = dynamic_cast<Ov1HEditableGraphicsSquareItem *>(copy)) {
        square->mSide = mSide;
        square->mVerticalMirror = mVerticalMirror;
        square->mHorizontalMirror = mHorizontalMirror;
    }
}

void Ov1HEditableGraphicsSquareItem::setRect(const QRectF &rect)
{
    prepareGeometryChange();
    // The rectangle isn't normalised, so its top left is the point where drawing began, even with
    // a negative width or height.
    setPos(rect.topLeft());
    mHorizontalMirror = rect.width() < 0;
    mVerticalMirror = rect.height() < 0;
    const qreal side = qMin(std::abs(rect.width()), std::abs(rect.height()));
    // The bound comes before the cast because converting a value outside the range of int is
    // undefined. A size of -30.6 by 21.2 gives side 21 with the horizontal flag set.
    mSide = int(std::trunc(qBound(0.0, side, qreal(std::numeric_limits<int>::max()))));
    rebuildGradient(QPointF(0, 0), QPointF(mSide, 0));
}

QRectF Ov1HEditableGraphicsSquareItem::signedSquare() const
{
    return QRectF(0, 0, mHorizontalMirror ? -mSide : mSide, mVerticalMirror ? -mSide : mSide);
}

QRectF Ov1HEditableGraphicsSquareItem::rect() const
{
    return signedSquare().translated(pos());
}

void Ov1HEditableGraphicsSquareItem::placeHandles()
{
    handle()->setPos(mSide, mSide);
}

void Ov1HEditableGraphicsSquareItem::updateHandle(OvAbstractHandle *handle)
{
    prepareGeometryChange();
    const qreal m = qMin(handle->pos().x(), handle->pos().y());
    // The limit itself is refused: with a handle size of 10, 40 changes nothing, while a handle at
    // (90, 57.8) gives side 57 and then returns to (57, 57).
    if (m > 4 * handle->size())
        mSide = int(std::trunc(m));
    placeHandles();
    rebuildGradient(QPointF(0, 0), QPointF(mSide, 0));
}

QRectF Ov1HEditableGraphicsSquareItem::boundingRect() const
{
    // Unlike signedSquare(), this box has a positive size and moves its corner instead: side 21
    // mirrored horizontally starts at x = -21 and ends at 0.
    const QRectF box(mHorizontalMirror ? -mSide : 0, mVerticalMirror ? -mSide : 0, mSide, mSide);
    return withEditMargin(adjustBoundingRect(box), 2 * handles().at(0)->size());
}

QPainterPath Ov1HEditableGraphicsSquareItem::shape() const
{
    QPainterPath outline;
    outline.addRect(signedSquare());
    return boxOrOutline(outline);
}

void Ov1HEditableGraphicsSquareItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    applyStyle(painter);
    painter->drawRect(signedSquare());
}
