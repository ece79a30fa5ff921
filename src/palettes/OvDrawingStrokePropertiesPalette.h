#pragma once

#include "palettes/OvAbstractSubPalette.h"

// The drawing palette's sub-palette of the stroke of shapes. Not done yet:
// its colour, thickness and style buttons.
class OvDrawingStrokePropertiesPalette : public OvAbstractSubPalette
{
    Q_OBJECT

public:
    OvDrawingStrokePropertiesPalette(Qt::Orientation orientation, int user, QWidget *parent);

    int user() const { return mUser; }

private:
    const int mUser;
};
