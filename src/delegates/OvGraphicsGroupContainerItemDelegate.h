#pragma once

#include "delegates/OvGraphicsItemDelegate.h"

class OvGraphicsGroupContainerItem;

// The controller of a group of board items: it keeps the aspect ratio, does
// not rotate or flip the group and lets it be duplicated. Not done yet: the
// group's own buttons and menu.
class OvGraphicsGroupContainerItemDelegate : public OvGraphicsItemDelegate
{
    Q_OBJECT

public:
    OvGraphicsGroupContainerItemDelegate(OvGraphicsGroupContainerItem *item, QObject *parent);

    // A press on the group first ends the pressed member's own selection.
    bool mousePressEvent(QGraphicsSceneMouseEvent *event) override;

private:
    OvGraphicsGroupContainerItem *mGroup;
};
