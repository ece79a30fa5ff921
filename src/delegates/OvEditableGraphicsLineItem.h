#pragma once

#include "delegates/OvEditableGraphicsPolygonItem.h"

// A straight segment with a free handle at each end. While the snap flag is
// set, an end moved to within a degree of a multiple of 45 degrees snaps to it.
class OvEditableGraphicsLineItem : public OvEditableGraphicsPolygonItem
{
public:
    enum { Type = OvGraphicsItemType::ShapeItemType };
    enum MovedEnd { StartMoved, EndMoved };

    explicit OvEditableGraphicsLineItem(QGraphicsItem *parent = nullptr);

    int type() const override { return Type; }
    // The point is in item coordinates: the first starts the line, a later
    // one becomes its end.
    void addPoint(const QPointF &point) override;
    OvItem *deepCopy() const override;
    void copyItemParameters(OvItem *copy) const override;
    void updateHandle(OvAbstractHandle *handle) override;
    void placeHandles() override;

    void setLine(const QPointF &start, const QPointF &end);
    void setEndPoint(const QPointF &point);
    QPointF startPoint() const;
    QPointF endPoint() const;
    void setCreating(bool snap) { mSnap = snap; }

    QPainterPath shape() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

private:
    void snapToAngle(const QPointF &point, MovedEnd moved, int tolerance);
    void setSegment(const QPointF &start, const QPointF &end);

    bool mSnap = true;
};
