#pragma once

#include "desktop/OvDesktopPropertyPalette.h"

// The eraser's widths in desktop mode and in presentation mode. It shows
// the width it started with: later choices made elsewhere are not followed.
class OvDesktopEraserPalette : public OvDesktopPropertyPalette
{
public:
    OvDesktopEraserPalette(QWidget *parent, QWidget *host);
};
