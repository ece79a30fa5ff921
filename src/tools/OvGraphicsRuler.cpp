#include "tools/OvGraphicsRuler.h"

#include "tools/OvDrawingToolLook.h"

OvGraphicsRuler::OvGraphicsRuler()
{
    setRect(0, 0, 800, 96);
    applyDrawingToolLook(this);
}
