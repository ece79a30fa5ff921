#include "tools/OvGraphicsProtractor.h"

#include "tools/OvDrawingToolLook.h"

OvGraphicsProtractor::OvGraphicsProtractor()
{
    setRect(-250, -250, 500, 500);
    setStartAngle(0);
    setSpanAngle(180 * 16);
    applyDrawingToolLook(this);
}
