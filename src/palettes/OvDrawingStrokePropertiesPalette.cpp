#include "palettes/OvDrawingStrokePropertiesPalette.h"

OvDrawingStrokePropertiesPalette::OvDrawingStrokePropertiesPalette(Qt::Orientation orientation, int user,
                                                                   QWidget *parent)
    : OvAbstractSubPalette(orientation, parent)
    , mUser(user)
{
    hide();
}
