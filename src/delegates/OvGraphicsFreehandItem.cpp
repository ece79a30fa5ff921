/*
 * Builds a path point by point while the pointer is dragged, and draws it with circles at its two
 * ends until creation mode is switched off. Each addPoint() extends mPath and moves the end point
 * that paint() marks. decorationAngle() reads the same path to find the direction of either end.
 */
#include "delegates/OvGraphicsFreehandItem.h"

#include <QPainter>

OvGraphicsFreehandItem::OvGraphicsFreehandItem(QGraphicsItem *parent)
    : OvAbstractGraphicsPathItem(parent)
{
    initializeStrokeProperty();
}

void OvGraphicsFreehandItem::addPoint(const QPointF &point)
{
    // Qt must hear of a change of bounds before it happens, or the old area may not be repainted.
    prepareGeometryChange();
    if (mPath.elementCount() == 0) {
        mPath.moveTo(point);
        mStartPoint = point;
    } else {
        mPath.lineTo(point);
        mEndPoint = point;
    }
    update();
}

void OvGraphicsFreehandItem::setClosed(bool closed)
{
    if (closed)
        initializeFillingProperty();
}

qreal OvGraphicsFreehandItem::decorationAngle(int end) const
{
    const int count = mPath.elementCount();
    const int n = qMin(10, count);
    if (n < 2)
        return 0;
    // At most ten points, so nine steps, are averaged. Steps of 350, 0 and 355 degrees sum to 705
    // with one zero; the mean of 352.5 is over 180, so the zero counts as 360 and the result is
    // -(1065 / 3) = -355.
    const int first = end == StartEnd ? 0 : count - n;
    QPainterPath steps(elementPoint(mPath, first));
    qreal sum = 0;
    int summed = 0;
    int zeros = 0;
    for (int i = first + 1; i < first + n; ++i) {
        steps.lineTo(elementPoint(mPath, i));
        const qreal angle = steps.angleAtPercent(1);
        if (qRound(angle) == 0) {
            ++zeros;
        } else {
            sum += angle;
            ++summed;
        }
    }
    const qreal mean = summed ? sum / summed : 0;
    // Next to directions near 360 a step at 0 degrees counts as 360.
    if (mean > 180)
        sum += zeros * 360;
    return -sum / (summed + zeros);
}

OvItem *OvGraphicsFreehandItem::deepCopy() const
{
    auto *copy = new OvGraphicsFreehandItem;
    copyItemParameters(copy);
    return copy;
}

void OvGraphicsFreehandItem::copyItemParameters(OvItem *copy) const
{
    auto *freehand = dynamic_cast<OvGraphicsFreehandItem *>(copy);
    if (!freehand)
        return;
    freehand->setPath(mPath);
    freehand->setTransform(transform());
    freehand->setFlag(QGraphicsItem::ItemIsMovable, true);
    freehand->setFlag(QGraphicsItem::ItemIsSelectable, true);
    freehand->setData(OvGraphicsItemData::LayerTypeKey, data(OvGraphicsItemData::LayerTypeKey));
    freehand->setData(OvGraphicsItemData::LockedKey, data(OvGraphicsItemData::LockedKey));
    copyItemAction(this, freehand);
    freehand->setBrush(brush());
    freehand->setPen(pen());
    // A new item starts in creation mode; left so, the copy would draw the end circles and have
    // wider bounds.
    freehand->setCreationMode(false);
    freehand->setStartArrowType(startArrowType());
    freehand->setEndArrowType(endArrowType());
}

QRectF OvGraphicsFreehandItem::boundingRect() const
{
    const QRectF rect = OvAbstractGraphicsPathItem::boundingRect();
    const qreal margin = mCreationMode ? mCaptureSize / 2 : 0;
    return rect.adjusted(-margin, -margin, margin, margin);
}

void OvGraphicsFreehandItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    applyStyle(painter);
    painter->drawPath(mPath);
    if (mCreationMode) {
        // The end point is unset until a second point arrives.
        drawCaptureCircle(painter, mStartPoint, mCaptureSize);
        if (mPath.elementCount() >= 2)
            drawCaptureCircle(painter, mEndPoint, mCaptureSize);
    }
    updateDecorations();
}
