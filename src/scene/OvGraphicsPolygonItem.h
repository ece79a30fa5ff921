#pragma once

#include "scene/OvItem.h"
#include "scene/OvItemEnums.h"

#include <QBrush>
#include <QColor>
#include <QGraphicsPolygonItem>
#include <QLineF>
#include <QPen>

class OvGraphicsStroke;
class OvGraphicsStrokesGroup;

// One filled polygon of ink, normally one segment of a pen, marker or line
// stroke. It keeps its colour for dark and for light pages so that the page
// can switch its background without losing contrast.
class OvGraphicsPolygonItem : public QGraphicsPolygonItem, public OvItem
{
public:
    enum { Type = OvGraphicsItemType::PolygonItemType };

    explicit OvGraphicsPolygonItem(QGraphicsItem *parent = nullptr);
    explicit OvGraphicsPolygonItem(const QPolygonF &polygon, QGraphicsItem *parent = nullptr);
    // The band of the given width with round ends around the line.
    OvGraphicsPolygonItem(const QLineF &line, qreal width);
    ~OvGraphicsPolygonItem() override;

    // Leaves the previous stroke (destroying it when left empty) and joins this one.
    void setStroke(OvGraphicsStroke *stroke);
    OvGraphicsStroke *stroke() const { return mStroke; }

    void setStrokesGroup(OvGraphicsStrokesGroup *group) { mStrokesGroup = group; }
    OvGraphicsStrokesGroup *strokesGroup() const { return mStrokesGroup; }

    // The fill colour; a translucent one also gets a fainter outline.
    void setColor(const QColor &color);
    // The brush and the outline a polygon of the colour is drawn with.
    static QBrush fillOf(const QColor &color);
    static QPen outlineOf(const QColor &color);
    // A random (version 4) uuid, as every polygon gets one.
    static QUuid newUuid();
    QColor color() const;

    void setColorOnDarkBackground(const QColor &color) { mColorOnDarkBackground = color; }
    QColor colorOnDarkBackground() const { return mColorOnDarkBackground; }
    void setColorOnLightBackground(const QColor &color) { mColorOnLightBackground = color; }
    QColor colorOnLightBackground() const { return mColorOnLightBackground; }

    bool hasAlpha() const { return mHasAlpha; }
    QLineF sourceLine() const { return mSourceLine; }
    qreal nominalWidth() const { return mNominalWidth; }
    // True while the polygon is still exactly the band of its source line.
    bool hasNominalWidth() const { return mHasNominalLine; }

    // Cuts what the other polygon covers out of this one.
    void subtract(OvGraphicsPolygonItem *other);

    void setUuid(const QUuid &uuid) override;
    OvItem *deepCopy() const override;
    void copyItemParameters(OvItem *copy) const override;
    OvGraphicsScene *scene() override;

    QPainterPath shape() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;
    int type() const override { return Type; }

private:
    void initialize();

    bool mHasAlpha = false;
    QLineF mSourceLine;
    qreal mNominalWidth = -1;
    bool mHasNominalLine = false;
    QColor mColorOnDarkBackground;
    QColor mColorOnLightBackground;
    OvGraphicsStroke *mStroke = nullptr;
    OvGraphicsStrokesGroup *mStrokesGroup = nullptr;
};
