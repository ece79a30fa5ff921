#pragma once

#include "palettes/OvShapeChoiceSubPalette.h"

// The drawing palette's choice of regular shapes, from the triangle to the octagon; its square is the square shape.
class OvRegularShapesPalette : public OvShapeChoiceSubPalette
{
    Q_OBJECT

public:
    OvRegularShapesPalette(Qt::Orientation orientation, QWidget *parent, int user);
};
