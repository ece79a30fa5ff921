#pragma once

#include "palettes/OvActionPalette.h"

// Base of the desktop pen, marker and eraser property palettes: an action
// palette without a grip.
class OvPropertyPalette : public OvActionPalette
{
    Q_OBJECT

public:
    OvPropertyPalette(QWidget *parent, const char *name);
    OvPropertyPalette(Qt::Orientation orientation, QWidget *parent);
};
