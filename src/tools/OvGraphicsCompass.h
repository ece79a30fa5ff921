#pragma once

#include "scene/OvItemEnums.h"

#include <QGraphicsRectItem>

// The compass that draws arcs. Not done yet: its legs, its handles and the drawing of arcs.
class OvGraphicsCompass : public QGraphicsRectItem
{
public:
    enum { Type = OvGraphicsItemType::CompassItemType };

    OvGraphicsCompass();

    int type() const override { return Type; }
};
