#include "delegates/OvGraphicsGroupContainerItemDelegate.h"

#include "scene/OvGraphicsGroupContainerItem.h"

OvGraphicsGroupContainerItemDelegate::OvGraphicsGroupContainerItemDelegate(OvGraphicsGroupContainerItem *item,
                                                                           QObject *parent)
    : OvGraphicsItemDelegate(item, parent, true, false, false, false)
    , mGroup(item)
{
}

bool OvGraphicsGroupContainerItemDelegate::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    mGroup->deselectCurrentItem();
    return OvGraphicsItemDelegate::mousePressEvent(event);
}
