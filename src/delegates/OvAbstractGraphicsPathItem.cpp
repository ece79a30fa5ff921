/*
 * Keeps an open shape's path and hangs a child item on each end that has an arrow type. Setting a
 * new type only deletes the old decoration; updateDecorations() then builds the new one and
 * places, turns and scales it from the path and pen. It must therefore run after each change of
 * these, or the decorations stay as they were.
 */
#include "delegates/OvAbstractGraphicsPathItem.h"

#include <QGraphicsPathItem>
#include <QPainter>

#include <cmath>

namespace {
QPainterPath decorationShape(int type, int end)
{
    QPainterPath shape;
    // The tip points away from the path.
    const qreal tip = end == OvAbstractGraphicsPathItem::StartEnd ? 1 : -1;
    if (type == OvAbstractGraphicsPathItem::RoundArrow) {
        shape.addEllipse(QPointF(0, 0), 2, 2);
    } else if (type == OvAbstractGraphicsPathItem::Arrow) {
        // At the start the corners are (6, -3), (-2, 0) and (6, 3), with the path running towards
        // positive x, so the point sticks out by 2. At the final end the x values change sign.
        shape.moveTo(6 * tip, -3);
        shape.lineTo(-2 * tip, 0);
        shape.lineTo(6 * tip, 3);
        shape.closeSubpath();
    }
    return shape;
}
}

OvAbstractGraphicsPathItem::OvAbstractGraphicsPathItem(QGraphicsItem *parent)
    : OvAbstractGraphicsItem(parent)
{
}

void OvAbstractGraphicsPathItem::setStartArrowType(int type)
{
    if (type == mStartArrowType)
        return;
    mStartArrowType = type;
    // Deleting the child also takes it out of its parent and scene. The pointer must become null,
    // as updateDecoration() builds a new item only then.
    delete mStartDecoration;
    mStartDecoration = nullptr;
}

void OvAbstractGraphicsPathItem::setEndArrowType(int type)
{
    if (type == mEndArrowType)
        return;
    mEndArrowType = type;
    delete mEndDecoration;
    mEndDecoration = nullptr;
}

qreal OvAbstractGraphicsPathItem::decorationAngle(int end) const
{
    // Qt measures path angles counter-clockwise but rotates clockwise on a page whose y axis
    // points down, hence the minus sign: a path going straight up has the angle 90 and gives -90.
    if (end == StartEnd)
        return -mPath.angleAtPercent(0);
    if (end == FinalEnd)
        return -mPath.angleAtPercent(1);
    return 0;
}

void OvAbstractGraphicsPathItem::updateDecorations()
{
    updateDecoration(StartEnd, mStartArrowType, mStartDecoration);
    updateDecoration(FinalEnd, mEndArrowType, mEndDecoration);
}

void OvAbstractGraphicsPathItem::updateDecoration(int end, int type, QGraphicsPathItem *&decoration)
{
    // A path of fewer than two elements has no direction to follow.
    if (type == NoArrow || mPath.elementCount() < 2)
        return;
    if (!decoration)
        decoration = new QGraphicsPathItem(decorationShape(type, end), this);
    const QPainterPath::Element point = mPath.elementAt(end == StartEnd ? 0 : mPath.elementCount() - 1);
    decoration->setPos(point.x, point.y);

    QTransform turn;
    turn.rotate(decorationAngle(end));
    if (hasStrokeColor()) {
        // Scaled first, then turned.
        const int width = pen().width();
        turn.scale(width, width);
        QPen outline(pen().color());
        // A width of 0 is a hairline at any scale, so the scaling above enlarges the shape but not
        // its outline.
        outline.setWidth(0);
        decoration->setPen(outline);
        decoration->setBrush(QBrush(pen().color()));
    }
    decoration->setTransform(turn);
}

void OvAbstractGraphicsPathItem::copyItemParameters(OvItem *copy) const
{
    OvAbstractGraphicsItem::copyItemParameters(copy);
    if (auto *path = dynamic_cast<OvAbstractGraphicsPathItem *>(copy)) {
        // Only the types are passed on; the copy builds decorations of its own when its
        // updateDecorations() runs.
        path->setPath(mPath);
        path->setStartArrowType(mStartArrowType);
        path->setEndArrowType(mEndArrowType);
    }
}

QRectF OvAbstractGraphicsPathItem::boundingRect() const
{
    return adjustBoundingRect(mPath.boundingRect());
}

QPainterPath OvAbstractGraphicsPathItem::shape() const
{
    return mPath;
}

void OvAbstractGraphicsPathItem::drawCaptureCircle(QPainter *painter, const QPointF &centre, int diameter)
{
    // Whole-number division: a diameter of 5 gives 2, so a centre at x 10.7 puts the left edge at
    // 8.
    const qreal half = diameter / 2;
    painter->drawEllipse(
        QRect(int(std::trunc(centre.x() - half)), int(std::trunc(centre.y() - half)), diameter, diameter));
}
