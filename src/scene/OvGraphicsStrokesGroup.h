#pragma once

#include "scene/OvGraphicsItem.h"
#include "scene/OvItem.h"
#include "scene/OvItemEnums.h"

#include <QGraphicsItemGroup>
#include <QObject>
#include <QUuid>

// A finished stroke: the group of its polygons, which the user selects,
// moves, rotates, mirrors, locks and copies as a whole through its delegate.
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

    void setColor(const QColor &color, int kind);
    // The colour of the last stroke polygon; invalid without one.
    QColor color(int kind) const;

    // Through a group pointer, the toolkit's scene; as an OvItem it answers null.
    using QGraphicsItemGroup::scene;

    void setUuid(const QUuid &uuid) override;
    OvItem *deepCopy() const override;
    void copyItemParameters(OvItem *copy) const override;

    QPainterPath shape() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;
    int type() const override { return Type; }

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *event) override;
    QVariant itemChange(GraphicsItemChange change, const QVariant &value) override;
};
