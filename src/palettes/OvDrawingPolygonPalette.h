#pragma once

#include "palettes/OvShapeChoiceSubPalette.h"

// The drawing palette's choice of polygon, line or freehand shape. It takes
// no focus from a click, so it closes only by a choice or its button.
class OvDrawingPolygonPalette : public OvShapeChoiceSubPalette
{
    Q_OBJECT

public:
    OvDrawingPolygonPalette(Qt::Orientation orientation, QWidget *parent, int user);
};
