/*
 * Declares a rectangle item whose width and height carry the drawing direction in their signs, so
 * both may be negative and no mirror flags are needed.
 */
#pragma once

#include "delegates/Ov3HEditablesGraphicsBasicShapeItem.h"

// A rectangle drawn from its position with a signed width and height.
class Ov3HEditableGraphicsRectItem : public Ov3HEditablesGraphicsBasicShapeItem
{
public:
    // Shared with the circle, square and ellipse items, so a match on type() alone doesn't prove
    // that an item is a rectangle.
    enum { Type = OvGraphicsItemType::ShapeItemType };

    explicit Ov3HEditableGraphicsRectItem(QGraphicsItem *parent = nullptr);

    int type() const override { return Type; }
    OvItem *deepCopy() const override;
    void copyItemParameters(OvItem *copy) const override;
    void placeHandles() override;
    void updateHandle(OvAbstractHandle *handle) override;

    void setRect(const QRectF &rect);
    QRectF rect() const;

    QRectF boundingRect() const override;
    QPainterPath shape() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

private:
    qreal mWidth = 0;
    qreal mHeight = 0;
};
