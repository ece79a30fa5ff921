#pragma once

#include "scene/OvItemEnums.h"

#include <QGraphicsEllipseItem>

// The protractor that measures angles. Not done yet: its graduation, its handles and its angle marker.
class OvGraphicsProtractor : public QGraphicsEllipseItem
{
public:
    enum { Type = OvGraphicsItemType::ProtractorItemType };

    OvGraphicsProtractor();

    int type() const override { return Type; }
};
