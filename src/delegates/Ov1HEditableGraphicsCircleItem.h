/*
 * Declares a circle that stores its size without a sign and its drawing direction in two flags, so
 * code that needs a signed rectangle has to combine them, as rect() does.
 */
#pragma once

#include "delegates/Ov1HEditableGraphicsBasicShapeItem.h"

// A circle drawn from its position; while it is drawn leftwards or upwards
// the mirror flags say so.
class Ov1HEditableGraphicsCircleItem : public Ov1HEditableGraphicsBasicShapeItem
{
public:
    // The square, ellipse and rectangle items report the same type, so it can't tell them apart;
    // copyItemParameters() uses dynamic_cast instead.
    enum { Type = OvGraphicsItemType::ShapeItemType };

    explicit Ov1HEditableGraphicsCircleItem(QGraphicsItem *parent = nullptr);

    int type() const override { return Type; }
    OvItem *deepCopy() const override;
    void copyItemParameters(OvItem *copy) const override;
    void placeHandles() override;
    void updateHandle(OvAbstractHandle *handle) override;

    void setRect(const QRectF &rect);
    QRectF rect() const;
    QPointF center() const;
    qreal radius() const { return mRadius; }

    QRectF boundingRect() const override;
    QPainterPath shape() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

private:
    QRectF paintedRect() const;

    // May end in .5, because setRect() halves a whole-numbered side.
    qreal mRadius = 0;
    bool mHorizontalMirror = false;
    bool mVerticalMirror = false;
};
