/*
 * Collects a polygon's corners from scene points and keeps them in mPath, in item coordinates.
 * While drawing, addPoint turns each point into a new corner, a closing or an open end; later a
 * moved handle reaches updateHandle, which rebuilds the path around it. Handle ids are indexes
 * into the path, so code that adds, drops or copies corners has to keep the two in step.
 * mFirstPoint and mLastPoint hold the places where paint draws the capture circles.
 */
#include "delegates/OvEditableGraphicsPolygonItem.h"

#include "delegates/OvFreeHandle.h"
#include "delegates/OvGraphicsItemDelegate.h"

#include <QPainter>
#include <QtMath>

#include <cmath>

namespace {
// The test is strict: with a diameter of 20, a point 9.9 away is caught and one exactly 10 away is
// not.
bool withinCapture(const QPointF &point, const QPointF &centre, qreal diameter)
{
    return QLineF(point, centre).length() < diameter / 2;
}

// The tolerance is absolute and tiny, which suits points copied from one another, as closeSubpath
// does with the first corner.
bool samePoint(const QPointF &a, const QPointF &b)
{
    return std::abs(a.x() - b.x()) <= 1e-12 && std::abs(a.y() - b.y()) <= 1e-12;
}
}

OvEditableGraphicsPolygonItem::OvEditableGraphicsPolygonItem(QGraphicsItem *parent)
    : OvAbstractEditableGraphicsPathItem(parent)
{
    if (delegate())
        delegate()->setCanReturnInCreationMode(true);
    initializeStrokeProperty();
    initializeFillingProperty();
}

void OvEditableGraphicsPolygonItem::addPoint(const QPointF &scenePoint)
{
    prepareGeometryChange();
    const QPointF p = mapFromScene(scenePoint);
    if (mPath.elementCount() == 0) {
        mPath.moveTo(p);
        mFirstPoint = p;
    } else {
        // The first corner is tested before the last, so where the two circles overlap a click
        // closes the polygon instead of ending it open.
        if (withinCapture(p, elementPoint(mPath, 0), captureSize)) {
            setClosed(true);
        } else if (withinCapture(p, elementPoint(mPath, mPath.elementCount() - 1), captureSize)) {
            mCreationMode = false;
            mOpenEnded = true;
        } else {
            mPath.lineTo(p);
        }
    }
    mLastPoint = p;

    // A click that ends the drawing adds no corner and so gets no handle. For a new corner the
    // path has already grown, so the third corner gets id 2.
    if (!mClosed && !mOpenEnded) {
        auto *handle = new OvFreeHandle;
        addHandle(handle);
        handle->setParentItem(this);
        handle->setEditableObject(this);
        handle->setPos(p);
        handle->setId(mPath.elementCount() - 1);
        handle->hide();
    }
}

void OvEditableGraphicsPolygonItem::setCreationMode(bool creationMode)
{
    if (creationMode == mCreationMode)
        return;
    // The scene has to be told while boundingRect still gives the old bounds, because
    // mCreationMode decides the margin there.
    prepareGeometryChange();
    mCreationMode = creationMode;
}

// Closing appends a copy of the first point unless the path already ends there, so a closed
// triangle has three corners but four elements. Opening drops that copy again. Either way creation
// mode ends.
void OvEditableGraphicsPolygonItem::setClosed(bool closed)
{
    prepareGeometryChange();
    mClosed = closed;
    QPainterPath path = mPath;
    if (closed) {
        path.closeSubpath();
    } else if (path.elementCount() > 1 && samePoint(elementPoint(path, 0), elementPoint(path, path.elementCount() - 1))) {
        QPainterPath open;
        open.moveTo(elementPoint(path, 0));
        for (int i = 1; i < path.elementCount() - 1; ++i)
            open.lineTo(elementPoint(path, i));
        path = open;
    }
    mPath = path;
    mCreationMode = false;
}

// A path A B C A becomes A B C; setClosed then finds two different ends and takes nothing more
// off. It also leaves creation mode off, so a caller that wants it has to turn it on afterwards.
void OvEditableGraphicsPolygonItem::reopen()
{
    if (!mClosed)
        return;
    QPainterPath open;
    for (int i = 0; i < mPath.elementCount() - 1; ++i) {
        if (i == 0)
            open.moveTo(elementPoint(mPath, i));
        else
            open.lineTo(elementPoint(mPath, i));
    }
    mPath = open;
    if (mPath.elementCount() > 0)
        mLastPoint = elementPoint(mPath, mPath.elementCount() - 1);
    setClosed(false);
}

OvItem *OvEditableGraphicsPolygonItem::deepCopy() const
{
    auto *copy = new OvEditableGraphicsPolygonItem;
    copyItemParameters(copy);
    return copy;
}

void OvEditableGraphicsPolygonItem::copyItemParameters(OvItem *copy) const
{
    OvAbstractGraphicsPathItem::copyItemParameters(copy);
    auto *polygon = dynamic_cast<OvEditableGraphicsPolygonItem *>(copy);
    if (!polygon)
        return;
    // The new handles are children of the copy and report to it, so dragging one changes the copy
    // and not this item. Their ids must carry over because updateHandle finds the corner by id.
    for (OvAbstractHandle *handle : qAsConst(mHandles)) {
        auto *own = new OvFreeHandle;
        own->setParentItem(polygon);
        own->setEditableObject(polygon);
        own->setPos(handle->pos());
        own->setId(handle->id());
        own->hide();
        polygon->addHandle(own);
    }
    polygon->mCreationMode = mCreationMode;
    polygon->mClosed = mClosed;
    polygon->mFirstPoint = mFirstPoint;
    polygon->mLastPoint = mLastPoint;
}

void OvEditableGraphicsPolygonItem::updateHandle(OvAbstractHandle *handle)
{
    prepareGeometryChange();
    const int count = mPath.elementCount();
    QPainterPath path;
    // In a closed path the first and last elements are the same corner. Moving handle 0 of a
    // triangle rewrites elements 0 and 3; any other handle changes a single element in the branch
    // below.
    if (mClosed && handle->id() == 0 && count > 1) {
        // The closing point moves with the first corner.
        path.moveTo(handle->pos());
        for (int i = 1; i < count - 1; ++i)
            path.lineTo(elementPoint(mPath, i));
        path.lineTo(handle->pos());
    } else {
        for (int i = 0; i < count; ++i) {
            const QPointF p = i == handle->id() ? handle->pos() : elementPoint(mPath, i);
            if (i == 0)
                path.moveTo(p);
            else
                path.lineTo(p);
        }
    }
    mPath = path;
    const QRectF box = mPath.boundingRect();
    rebuildGradient(box.topLeft(), box.topRight());
    readEndPoints();
    update();
}

void OvEditableGraphicsPolygonItem::readEndPoints()
{
    if (mPath.elementCount() == 0)
        return;
    mFirstPoint = elementPoint(mPath, 0);
    mLastPoint = elementPoint(mPath, mPath.elementCount() - 1);
}

QRectF OvEditableGraphicsPolygonItem::boundingRect() const
{
    const QRectF rect = OvAbstractEditableGraphicsPathItem::boundingRect();
    // The capture circles reach 10 units past the end points, which the bounds of the path alone
    // would cut off.
    const qreal margin = mCreationMode ? captureSize / 2 : 0;
    return rect.adjusted(-margin, -margin, margin, margin);
}

QPainterPath OvEditableGraphicsPolygonItem::shape() const
{
    if (!isInEditMode())
        return mPath;
    QPainterPath box;
    box.addRect(boundingRect());
    return box;
}

void OvEditableGraphicsPolygonItem::paintCaptureCircles(QPainter *painter, const QPointF &first,
                                                        const QPointF &last) const
{
    drawCaptureCircle(painter, first, captureSize);
    // With a single point both ends coincide, so one circle is enough.
    if (mPath.elementCount() >= 2)
        drawCaptureCircle(painter, last, captureSize);
}

void OvEditableGraphicsPolygonItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    if (mClosed)
        painter->setBrush(brush());
    painter->setPen(pen());
    if (mClosed) {
        painter->fillPath(mPath, painter->brush());
        painter->drawPath(mPath);
    } else {
        painter->drawPath(mPath);
        painter->setPen(QPen(Qt::black, 1, Qt::SolidLine));
        if (mCreationMode)
            paintCaptureCircles(painter, mFirstPoint, mLastPoint);
    }
    updateDecorations();
}
