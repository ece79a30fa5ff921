#pragma once

#include "scene/OvItemEnums.h"

#include <QGraphicsRectItem>

// The ruler the user measures and draws along. Not done yet: its graduation, its buttons and drawing along its edge.
class OvGraphicsRuler : public QGraphicsRectItem
{
public:
    enum { Type = OvGraphicsItemType::RulerItemType };

    OvGraphicsRuler();

    int type() const override { return Type; }
};
