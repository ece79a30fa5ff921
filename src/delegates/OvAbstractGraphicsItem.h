#pragma once

#include "scene/OvGraphicsItem.h"
#include "scene/OvItem.h"
#include "scene/OvItemEnums.h"

#include <QAbstractGraphicsShapeItem>
#include <QBitmap>
#include <QBrush>
#include <QPen>

// The common base of the editable shapes: their fill (plain colour, one of
// two one-bit textures, or a linear gradient) and their stroke, the delegate
// that gives them a move-and-rotate frame, their uuid and layer. A shape has
// a fill when its brush differs from no brush and a stroke when its pen
// differs from noStrokePen(); each setter acts only on what the
// shape has.
class OvAbstractGraphicsItem : public OvItem, public OvGraphicsItem, public QAbstractGraphicsShapeItem
{
public:
    enum FillPattern { NoPattern = 0, DiagonalPattern = 1, DensePattern = 2 };

    explicit OvAbstractGraphicsItem(QGraphicsItem *parent = nullptr);

    void setUuid(const QUuid &uuid) override;
    void copyItemParameters(OvItem *copy) const override;
    OvGraphicsScene *scene() override;

    QRectF boundingRect() const override { return QRectF(); }

    void setStyle(Qt::BrushStyle brushStyle, Qt::PenStyle penStyle);
    void setStrokeStyle(Qt::PenStyle penStyle);
    void setFillStyle(Qt::BrushStyle brushStyle);
    void setFillColor(const QColor &color);
    void setStrokeColor(const QColor &color);
    void setStrokeSize(int size);
    void setFillPattern(int pattern);
    int fillPattern() const { return mFillPattern; }
    void initializeStrokeProperty();
    void initializeFillingProperty();

    bool hasFillColor() const;
    bool hasStrokeColor() const;
    bool hasGradient() const;
    QRectF adjustBoundingRect(const QRectF &rect) const;
    void applyStyle(QPainter *painter) const;

    // Makes a gradient fill span the shape again after its geometry changed:
    // a horizontal gradient from start to end with the two old stop colours.
    void rebuildGradient(const QPointF &start, const QPointF &end);
    // For the helpers that reshape an item from outside its class.
    void announceGeometryChange() { prepareGeometryChange(); }

    // The pen of a shape without stroke. The toolkit's own default pen is one
    // unit wide, the same as the default stroke, so it cannot tell the two
    // apart; a hairline pen that no setter produces from a stroke but width 0 can.
    static QPen noStrokePen() { return QPen(QBrush(Qt::black), 0, Qt::SolidLine); }

    static QBitmap createDiagonalPattern();
    static QBitmap createDensePattern();

protected:
    QVariant itemChange(GraphicsItemChange change, const QVariant &value) override;

private:
    int mFillPattern = NoPattern;
};
