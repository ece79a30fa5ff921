#pragma once

#include "delegates/Ov3HEditablesGraphicsBasicShapeItem.h"

// An ellipse drawn from its position (where drawing started) with signed
// radii: a negative radius puts it left of or above its position.
class Ov3HEditableGraphicsEllipseItem : public Ov3HEditablesGraphicsBasicShapeItem
{
public:
    enum { Type = OvGraphicsItemType::ShapeItemType };

    explicit Ov3HEditableGraphicsEllipseItem(QGraphicsItem *parent = nullptr);

    int type() const override { return Type; }
    OvItem *deepCopy() const override;
    void copyItemParameters(OvItem *copy) const override;
    void placeHandles() override;
    void updateHandle(OvAbstractHandle *handle) override;

    void setRect(const QRectF &rect);
    void setRadiusX(qreal radius);
    void setRadiusY(qreal radius);
    QRectF rect() const;
    QPointF center() const;
    qreal radiusX() const { return mRadiusX; }
    qreal radiusY() const { return mRadiusY; }

    QRectF boundingRect() const override;
    QPainterPath shape() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

private:
    QRectF paintedRect() const;
    void spanGradient();

    qreal mRadiusX = 0;
    qreal mRadiusY = 0;
};
