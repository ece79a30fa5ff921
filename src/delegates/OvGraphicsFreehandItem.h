#pragma once

#include "delegates/OvAbstractGraphicsPathItem.h"

// The path of a pointer drag: many short segments, no handles. Its end
// decorations follow the mean direction of its first and last segments, so
// a jittery last step does not turn them.
class OvGraphicsFreehandItem : public OvAbstractGraphicsPathItem
{
public:
    enum { Type = OvGraphicsItemType::FreehandItemType };

    explicit OvGraphicsFreehandItem(QGraphicsItem *parent = nullptr);

    int type() const override { return Type; }
    // The point is in item coordinates.
    void addPoint(const QPointF &point) override;
    qreal decorationAngle(int end) const override;
    OvItem *deepCopy() const override;
    void copyItemParameters(OvItem *copy) const override;

    void setCreationMode(bool creationMode) { mCreationMode = creationMode; }
    bool isInCreationMode() const { return mCreationMode; }
    // True gives the path the default fill, after which fill settings apply.
    void setClosed(bool closed);

    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

private:
    bool mCreationMode = true;
    int mCaptureSize = 20;
    QPointF mStartPoint;
    QPointF mEndPoint;
};
