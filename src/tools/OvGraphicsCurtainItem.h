#pragma once

#include "scene/OvGraphicsItem.h"
#include "scene/OvItem.h"
#include "scene/OvItemEnums.h"

#include <QGraphicsRectItem>

// One curtain rectangle that hides part of the page from the class. Not done
// yet: its own delegate's buttons and the shading shown to the teacher.
class OvGraphicsCurtainItem : public QGraphicsRectItem, public OvItem, public OvGraphicsItem
{
public:
    enum { Type = OvGraphicsItemType::CurtainItemType };

    explicit OvGraphicsCurtainItem(QGraphicsItem *parent = nullptr);

    int type() const override { return Type; }
    OvItem *deepCopy() const override;
    void copyItemParameters(OvItem *copy) const override;

protected:
    QVariant itemChange(GraphicsItemChange change, const QVariant &value) override;
};
