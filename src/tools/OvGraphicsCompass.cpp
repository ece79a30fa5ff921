#include "tools/OvGraphicsCompass.h"

#include "tools/OvDrawingToolLook.h"

OvGraphicsCompass::OvGraphicsCompass()
{
    setRect(0, 0, 300, 48);
    applyDrawingToolLook(this);
}
