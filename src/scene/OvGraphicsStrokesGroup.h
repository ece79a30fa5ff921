#pragma once

#include "scene/OvGraphicsItem.h"
#include "scene/OvItem.h"
#include "scene/OvItemEnums.h"
#include "scene/OvPackedPolygons.h"

#include <QGraphicsItemGroup>
#include <QObject>
#include <QUuid>

#include <memory>

// A finished stroke: the group of its polygons, which the user selects,
// moves, rotates, mirrors, locks and copies as a whole through its delegate.
// A stroke read from a page holds its polygons as data and draws them itself
// until something needs them one by one (the eraser): then they become
// polygon items, its children, as a drawn stroke's are.
class OvGraphicsStrokesGroup : public QObject, public QGraphicsItemGroup, public OvItem, public OvGraphicsItem
{
    Q_OBJECT

public:
    enum { Type = OvGraphicsItemType::StrokeItemType };

    // Which of the polygons' colours color and setColor work on.
    enum ColorKind { CurrentColor = 0, ColorOnLightBackground = 1, ColorOnDarkBackground = 2 };

    // A null uuid gives the group a new one; a page being read passes the
    // stored one, so that no uuid is made only to be replaced.
    explicit OvGraphicsStrokesGroup(QGraphicsItem *parent = nullptr, const QUuid &uuid = QUuid());
    ~OvGraphicsStrokesGroup() override;

    // Whether a polygon of the z value can join those held as data: the
    // group holds no polygon items, and its data polygons share one z value.
    bool takesPolygonData(qreal zValue) const;
    void appendPolygonData(const QPointF *points, int count, const OvPackedPolygons::Colors &colors, qreal zValue,
                           const QUuid &uuid = QUuid());
    bool holdsPolygonData() const { return mPolygonData != nullptr; }
    // The polygons held as data; null for a group of polygon items.
    const OvPackedPolygons *polygonData() const { return mPolygonData.get(); }
    // Turns the polygons held as data into polygon items of one stroke, in
    // their order; nothing for a group of polygon items.
    void makePolygonItems();

    // Whether print draws the whole stroke, the group's polygon items with
    // it: they are all it holds, each fully opaque and unclipped.
    bool printsWhole() const;
    // Draws the stroke into a PDF file, as few paths as its ink allows (see
    // OvPackedPolygons::print), the painter in the group's coordinates.
    void print(QPainter *painter) const;

    void setColor(const QColor &color, int kind);
    // The colour of the last stroke polygon; invalid without one.
    QColor color(int kind) const;

    // Through a group pointer, the toolkit's scene; as an OvItem it answers null.
    using QGraphicsItemGroup::scene;

    void setUuid(const QUuid &uuid) override;
    OvItem *deepCopy() const override;
    void copyItemParameters(OvItem *copy) const override;

    QRectF boundingRect() const override;
    QPainterPath shape() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;
    int type() const override { return Type; }

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *event) override;
    QVariant itemChange(GraphicsItemChange change, const QVariant &value) override;

private:
    std::unique_ptr<OvPackedPolygons> mPolygonData;
    // The z value the polygons' items get, as the page gave it.
    qreal mPolygonZValue = 0;
};
