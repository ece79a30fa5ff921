#pragma once

#include "palettes/OvShapeChoiceSubPalette.h"

// The drawing palette's choice of ellipse, circle, rectangle or square.
class OvShapesPalette : public OvShapeChoiceSubPalette
{
    Q_OBJECT

public:
    OvShapesPalette(Qt::Orientation orientation, QWidget *parent, int user);
};
