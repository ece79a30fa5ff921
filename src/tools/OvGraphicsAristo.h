#pragma once

#include "scene/OvItemEnums.h"

#include <QGraphicsPolygonItem>

// The set-square with a protractor. Not done yet: its graduations, its handles and drawing along its edges.
class OvGraphicsAristo : public QGraphicsPolygonItem
{
public:
    enum { Type = OvGraphicsItemType::AristoItemType };

    OvGraphicsAristo();

    int type() const override { return Type; }
};
