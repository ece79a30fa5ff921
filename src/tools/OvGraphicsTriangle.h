#pragma once

#include "scene/OvItemEnums.h"

#include <QGraphicsPolygonItem>

// The set-square. Not done yet: its graduation, its orientation handles and drawing along its edges.
class OvGraphicsTriangle : public QGraphicsPolygonItem
{
public:
    enum { Type = OvGraphicsItemType::TriangleItemType };

    OvGraphicsTriangle();

    int type() const override { return Type; }
};
