#pragma once

#include "delegates/Ov1HEditableGraphicsBasicShapeItem.h"

// A square of whole-unit side drawn from its position; while it is drawn
// leftwards or upwards the mirror flags say so.
class Ov1HEditableGraphicsSquareItem : public Ov1HEditableGraphicsBasicShapeItem
{
public:
    enum { Type = OvGraphicsItemType::ShapeItemType };

    explicit Ov1HEditableGraphicsSquareItem(QGraphicsItem *parent = nullptr);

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
    QRectF signedSquare() const;

    int mSide = 0;
    bool mVerticalMirror = false;
    bool mHorizontalMirror = false;
};
