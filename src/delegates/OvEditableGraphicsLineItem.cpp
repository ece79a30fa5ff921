/*
 * Keeps a straight line as a path of at most two points, with a handle for each end. Points arrive
 * through addPoint() and setEndPoint(), or from a dragged handle through updateHandle(); each way
 * rebuilds the path through setSegment() or directly. When mSnap is set, setEndPoint() and
 * updateHandle() go through snapToAngle(), which pulls the line onto a multiple of 45 degrees and
 * puts both handles back on it.
 */
#include "delegates/OvEditableGraphicsLineItem.h"

#include "delegates/OvFreeHandle.h"
#include "delegates/OvGraphicsItemDelegate.h"

#include <QPainter>

#include <cmath>

OvEditableGraphicsLineItem::OvEditableGraphicsLineItem(QGraphicsItem *parent)
    : OvEditableGraphicsPolygonItem(parent)
{
    if (delegate())
        delegate()->setCanReturnInCreationMode(false);
    initializeStrokeProperty();
    initializeFillingProperty();
    auto *start = new OvFreeHandle;
    auto *end = new OvFreeHandle;
    // The start handle keeps the default id 0. The ids match the positions in mHandles, and
    // updateHandle() tells the ends apart by them.
    end->setId(1);
    for (OvAbstractHandle *handle : {static_cast<OvAbstractHandle *>(start), static_cast<OvAbstractHandle *>(end)}) {
        handle->setParentItem(this);
        handle->setEditableObject(this);
        handle->hide();
        addHandle(handle);
    }
}

void OvEditableGraphicsLineItem::addPoint(const QPointF &point)
{
    // Qt must be told while boundingRect() still gives the old area; otherwise the scene's index
    // goes stale.
    prepareGeometryChange();
    if (mPath.elementCount() == 0) {
        mPath = QPainterPath(point);
        mHandles.at(0)->setPos(point);
    } else {
        // Each later point replaces the end instead of extending the line: (0, 0), (5, 5), (9, 0)
        // leaves a line from (0, 0) to (9, 0).
        QPainterPath path(elementPoint(mPath, 0));
        path.lineTo(point);
        mPath = path;
        mHandles.at(1)->setPos(point);
    }
}

void OvEditableGraphicsLineItem::setSegment(const QPointF &start, const QPointF &end)
{
    // Neither announces the geometry change nor moves the handles; both are left to the caller.
    QPainterPath path(start);
    path.lineTo(end);
    mPath = path;
}

void OvEditableGraphicsLineItem::setLine(const QPointF &start, const QPointF &end)
{
    prepareGeometryChange();
    setSegment(start, end);
}

void OvEditableGraphicsLineItem::setEndPoint(const QPointF &point)
{
    prepareGeometryChange();
    if (mSnap) {
        // snapToAngle() sets the path and both handles itself, so nothing is left to do here.
        snapToAngle(point, EndMoved, 1);
        return;
    }
    setSegment(startPoint(), point);
    mHandles.at(1)->setPos(point);
}

QPointF OvEditableGraphicsLineItem::startPoint() const
{
    return mPath.elementCount() > 0 ? elementPoint(mPath, 0) : QPointF();
}

QPointF OvEditableGraphicsLineItem::endPoint() const
{
    // lineTo() adds no element when the point equals the start, so a line without length has one
    // element and its end is its start.
    if (mPath.elementCount() == 2)
        return elementPoint(mPath, 1);
    return startPoint();
}

void OvEditableGraphicsLineItem::placeHandles()
{
    mHandles.at(0)->setPos(startPoint());
    mHandles.at(1)->setPos(endPoint());
}

void OvEditableGraphicsLineItem::updateHandle(OvAbstractHandle *handle)
{
    prepareGeometryChange();
    const MovedEnd moved = handle->id() == 0 ? StartMoved : EndMoved;
    if (handle->id() != 0 && handle->id() != 1)
        return;
    if (mSnap) {
        snapToAngle(handle->pos(), moved, 1);
    } else if (moved == StartMoved) {
        setSegment(handle->pos(), endPoint());
    } else {
        setSegment(startPoint(), handle->pos());
    }
}

void OvEditableGraphicsLineItem::snapToAngle(const QPointF &point, MovedEnd moved, int tolerance)
{
    QLineF line = moved == StartMoved ? QLineF(point, endPoint()) : QLineF(startPoint(), point);
    // The angle is cut to whole degrees, so with a tolerance of 1 anything from 44 up to just
    // below 47 snaps to 45.
    const int a = int(line.angle());
    const int t = tolerance;
    for (int s = 0; s < 360; s += 45) {
        // u and v are the distances, modulo 360, from the angle up to s + t and from s - t up to
        // the angle. For s = 45 and t = 1, angle 46 gives u = 0 and v = 2 and snaps; angle 47
        // gives 359 and 3 and is passed over. The wrap-around lets 359 snap to 0.
        const int u = (((t + s) % 360) - a + 360) % 360;
        const int v = (a - (s - t + 360) % 360 + 360) % 360;
        if (t < u && t < v)
            continue;
        if (moved == StartMoved) {
            const float pi = 4 * std::atan(1.0f);
            const float radians = float(s) * 2 * pi / 360;
            const qreal length = line.length();
            const QPointF end = line.p2();
            // QLineF::setAngle() turns a line about its first point, so a moved start is worked
            // out from the fixed end: with the end at (10, 0), length 10 and angle 0 it lands on
            // (0, 0).
            line.setP1(QPointF(end.x() - std::cos(radians) * length, end.y() + std::sin(radians) * length));
        } else {
            line.setAngle(s);
        }
        break;
    }
    // If no multiple of 45 was close enough, the line still goes to the given point unchanged.
    setSegment(line.p1(), line.p2());
    mHandles.at(0)->setPos(line.p1());
    mHandles.at(1)->setPos(line.p2());
}

OvItem *OvEditableGraphicsLineItem::deepCopy() const
{
    auto *copy = new OvEditableGraphicsLineItem;
    copyItemParameters(copy);
    return copy;
}

void OvEditableGraphicsLineItem::copyItemParameters(OvItem *copy) const
{
    // The copy keeps its own two end handles.
    OvAbstractGraphicsPathItem::copyItemParameters(copy);
}

QPainterPath OvEditableGraphicsLineItem::shape() const
{
    // A bare line encloses no area to hit, so once clicked or selected the whole bounding box
    // takes the mouse.
    if (clickCount() <= 0 && !isSelected())
        return mPath;
    QPainterPath box;
    box.addRect(boundingRect());
    return box;
}

void OvEditableGraphicsLineItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    applyStyle(painter);
    painter->drawPath(mPath);
    // Done on every paint, so a changed path, pen or arrow type reaches the decorations without
    // its setter asking for it.
    updateDecorations();
}
