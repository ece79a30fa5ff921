#include "tools/OvGraphicsAristo.h"

#include "tools/OvDrawingToolLook.h"

OvGraphicsAristo::OvGraphicsAristo()
{
    setPolygon(QPolygonF({QPointF(0, 0), QPointF(500, 0), QPointF(250, -250)}));
    applyDrawingToolLook(this);
}
