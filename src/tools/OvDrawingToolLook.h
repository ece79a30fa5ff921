#pragma once

#include "scene/OvItemEnums.h"

#include <QAbstractGraphicsShapeItem>
#include <QBrush>
#include <QPen>

// What the measuring tools share until each draws its own face: the drawing
// tools' z-layer scope, moving and selecting, a pale translucent body.
inline void applyDrawingToolLook(QAbstractGraphicsShapeItem *tool)
{
    tool->setData(OvGraphicsItemData::ZLayerScopeKey, OvZLayerScope::DrawingToolScope);
    tool->setFlag(QGraphicsItem::ItemIsMovable, true);
    tool->setFlag(QGraphicsItem::ItemIsSelectable, true);
    tool->setPen(QPen(QColor(64, 64, 64)));
    tool->setBrush(QColor(230, 230, 200, 160));
}
