#pragma once

#include "scene/OvGraphicsItem.h"
#include "scene/OvItem.h"
#include "scene/OvItemEnums.h"

#include <QGraphicsRectItem>
#include <QObject>

class OvGraphicsScene;

// One curtain rectangle that hides part of the page from the class. The
// audience sees it opaque in the page's colour; the teacher sees it grey, so
// that what it hides can still be told apart from the page.
class OvGraphicsCurtainItem : public QObject, public QGraphicsRectItem, public OvItem, public OvGraphicsItem
{
    Q_OBJECT

public:
    enum { Type = OvGraphicsItemType::CurtainItemType };

    explicit OvGraphicsCurtainItem(QGraphicsItem *parent = nullptr);

    int type() const override { return Type; }
    void setUuid(const QUuid &uuid) override;
    OvGraphicsScene *scene() override;
    OvItem *deepCopy() const override;
    void copyItemParameters(OvItem *copy) const override;

    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;
    // The colour the curtain is filled with on the widget.
    QColor fillColor(const QWidget *widget) const;

signals:
    void removed();

protected:
    QVariant itemChange(GraphicsItemChange change, const QVariant &value) override;
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *event) override;
};
