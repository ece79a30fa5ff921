#pragma once

#include "delegates/OvAbstractEditableGraphicsShapeItem.h"

#include <QPainterPath>
#include <QVector>

// A polygon of N equal sides, drawn like a square: the drag from the start
// point spans a square in whose inscribed circle the polygon lies. One
// diagonal handle resizes it, anchored at the start point.
class OvEditableGraphicsRegularShapeItem : public OvAbstractEditableGraphicsShapeItem
{
public:
    enum { Type = OvGraphicsItemType::RegularShapeItemType };

    OvEditableGraphicsRegularShapeItem(int nVertices, const QPointF &startPoint, QGraphicsItem *parent = nullptr);

    int type() const override { return Type; }
    // Appends a corner: the first starts the path, later ones add a side.
    virtual void addPoint(const QPointF &point);
    OvItem *deepCopy() const override;
    void copyItemParameters(OvItem *copy) const override;
    void placeHandles() override;
    void updateHandle(OvAbstractHandle *handle) override;

    void dragTo(const QPointF &point);
    void setStartPoint(const QPointF &point) { mStartPoint = point; }
    QPointF startPoint() const { return mStartPoint; }
    QPointF normalizedStartPoint() const;
    QPainterPath path() const { return mPath; }
    void setPath(const QPainterPath &path) { mPath = path; }
    int nVertices() const { return mVertexCount; }
    QPointF center() const { return mCenter; }
    void setCenter(const QPointF &center) { mCenter = center; }
    qreal radius() const { return mRadius; }
    void setRadius(qreal radius) { mRadius = radius; }

    QRectF boundingRect() const override;
    QPainterPath shape() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

private:
    QRectF circleBox() const;

    int mVertexCount;
    QVector<QPointF> mDirections;
    QPointF mStartPoint;
    QPointF mCenter;
    qreal mRadius = 0;
    QPainterPath mPath;
};
