/*
 * Keeps a regular polygon as a centre, a radius and a list of unit directions, from which dragTo
 * computes the path. The constructor works the directions out once from the number of corners, and
 * a drag then just scales and shifts them. Moving the handle ends in dragTo as well, so drawing
 * and resizing share one calculation anchored at mStartPoint.
 */
#include "delegates/OvEditableGraphicsRegularShapeItem.h"

#include "delegates/OvAbstractHandle.h"
#include "delegates/OvGraphicsItemDelegate.h"

#include <QPainter>

#include <cmath>

namespace {
// The unit vectors from the centre to the corners: an odd polygon stands on
// a corner below the centre, a multiple of six has corners left and right,
// other even ones have horizontal and vertical sides.
QVector<QPointF> vertexDirections(int count)
{
    const double pi = 3.14159265359;
    // The y axis points down, so pi / 2 is straight below the centre. A triangle gets corners at
    // 90, 210 and 330 degrees, a square at 45, 135, 225 and 315.
    const double offset = count % 2 == 1 ? pi / 2 : count % 6 == 0 ? pi / 3 : pi / 4;
    QVector<QPointF> directions;
    for (int i = 0; i < count; ++i) {
        const double angle = i * 2 * pi / count + offset;
        directions.append(QPointF(std::cos(angle), std::sin(angle)));
    }
    return directions;
}
}

OvEditableGraphicsRegularShapeItem::OvEditableGraphicsRegularShapeItem(int nVertices, const QPointF &startPoint,
                                                                       QGraphicsItem *parent)
    : OvAbstractEditableGraphicsShapeItem(parent)
    , mVertexCount(nVertices)
    , mStartPoint(startPoint)
{
    initializeStrokeProperty();
    initializeFillingProperty();
    // A negative count gives an empty direction list, and dragTo then leaves the path empty.
    mDirections = vertexDirections(qMax(0, nVertices));
    makeOneHandleSet(mHandles);
    bindHandles();
}

// This touches the path alone; centre and radius stay as they are, and the next dragTo replaces
// the path.
void OvEditableGraphicsRegularShapeItem::addPoint(const QPointF &point)
{
    if (mPath.elementCount() == 0)
        mPath.moveTo(point);
    else
        mPath.lineTo(point);
}

// The shorter side of the drag sets the square, and the signs keep it on the pointer's side of the
// start. From (0, 0) to (30, -20) the side is 20, the centre (10, -10) and the radius 10.
void OvEditableGraphicsRegularShapeItem::dragTo(const QPointF &point)
{
    prepareGeometryChange();
    const QPointF d = point - mStartPoint;
    const qreal sx = d.x() < 0 ? -1 : 1;
    const qreal sy = d.y() < 0 ? -1 : 1;
    const qreal side = qMin(std::abs(d.x()), std::abs(d.y()));
    mCenter = mStartPoint + QPointF(sx * side / 2, sy * side / 2);
    mRadius = side / 2;
    QPainterPath path;
    if (!mDirections.isEmpty()) {
        path.moveTo(mCenter + mRadius * mDirections.first());
        for (int i = 1; i < mDirections.size(); ++i)
            path.lineTo(mCenter + mRadius * mDirections.at(i));
        // The first corner is repeated so that the outline drawn by paint has its last side.
        path.lineTo(mCenter + mRadius * mDirections.first());
    }
    mPath = path;
}

// This is the top-left corner of the square, whichever way the drag went: (0, -20) for a centre of
// (10, -10) and a radius of 10.
QPointF OvEditableGraphicsRegularShapeItem::normalizedStartPoint() const
{
    return mCenter - QPointF(mRadius, mRadius);
}

void OvEditableGraphicsRegularShapeItem::placeHandles()
{
    mHandles.at(0)->setPos(mCenter + QPointF(mRadius, mRadius));
}

void OvEditableGraphicsRegularShapeItem::updateHandle(OvAbstractHandle *handle)
{
    prepareGeometryChange();
    if (delegate())
        delegate()->setFrameAndButtonsVisible(false);
    const QPointF topLeft = mPath.boundingRect().topLeft();
    // The handle is held at least four handle sizes right of and below the outline's top left.
    // With a size of 10, a handle 25 to the right is put at 40. dragTo must read the position
    // after this correction.
    const qreal minimum = 4 * handle->size();
    const QPointF d = handle->pos() - topLeft;
    if (d.x() < minimum)
        handle->setX(topLeft.x() + minimum);
    if (d.y() < minimum)
        handle->setY(topLeft.y() + minimum);
    dragTo(handle->pos());
    const QRectF box = mPath.boundingRect();
    rebuildGradient(box.topLeft(), box.topRight());
}

OvItem *OvEditableGraphicsRegularShapeItem::deepCopy() const
{
    // The three corners and the origin are placeholders that copyItemParameters overwrites.
    auto *copy = new OvEditableGraphicsRegularShapeItem(3, QPointF(0, 0));
    copyItemParameters(copy);
    return copy;
}

void OvEditableGraphicsRegularShapeItem::copyItemParameters(OvItem *copy) const
{
    OvAbstractGraphicsItem::copyItemParameters(copy);
    auto *shape = dynamic_cast<OvEditableGraphicsRegularShapeItem *>(copy);
    if (!shape)
        return;
    // The directions and the corner count describe the same polygon and have to be copied
    // together. The copy keeps the handle its own constructor made.
    shape->mDirections = mDirections;
    shape->mVertexCount = mVertexCount;
    shape->mCenter = mCenter;
    shape->mRadius = mRadius;
    shape->mStartPoint = mStartPoint;
    shape->mPath = mPath;
}

QRectF OvEditableGraphicsRegularShapeItem::circleBox() const
{
    return QRectF(mCenter.x() - mRadius, mCenter.y() - mRadius, 2 * mRadius, 2 * mRadius);
}

QRectF OvEditableGraphicsRegularShapeItem::boundingRect() const
{
    QRectF rect;
    // In edit mode the circle and its square are painted too, and they can reach past the polygon.
    // The extra handle size on the right and bottom makes room for the handle at that corner.
    if (isInEditMode()) {
        const int handleSize = mHandles.at(0)->size();
        rect = adjustBoundingRect(circleBox()).adjusted(0, 0, handleSize, handleSize);
    } else {
        rect = adjustBoundingRect(mPath.boundingRect());
    }
    return rect.adjusted(-1, -1, 1, 1);
}

QPainterPath OvEditableGraphicsRegularShapeItem::shape() const
{
    return boxOrOutline(mPath);
}

void OvEditableGraphicsRegularShapeItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    applyStyle(painter);
    painter->fillPath(mPath, painter->brush());
    painter->drawPath(mPath);
    if (!isInEditMode())
        return;
    // Without this the circle and the square would be filled over the polygon.
    painter->setBrush(Qt::NoBrush);
    painter->setPen(QPen(QColor(128, 128, 128, 255), pen().width(), Qt::DashLine));
    painter->drawEllipse(circleBox());
    painter->setPen(QPen(QColor(128, 128, 200, 255), pen().width(), Qt::DashLine));
    painter->drawRect(circleBox());
}
