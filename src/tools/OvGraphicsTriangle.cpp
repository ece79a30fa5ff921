#include "tools/OvGraphicsTriangle.h"

#include "tools/OvDrawingToolLook.h"

OvGraphicsTriangle::OvGraphicsTriangle()
{
    setPolygon(QPolygonF({QPointF(0, 0), QPointF(400, 0), QPointF(0, 240)}));
    applyDrawingToolLook(this);
}
