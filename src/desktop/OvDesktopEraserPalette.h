#pragma once

#include "desktop/OvDesktopPropertyPalette.h"

// The eraser's widths in desktop mode. Not done yet: its buttons (they come
// with desktop mode); it is an empty palette.
class OvDesktopEraserPalette : public OvDesktopPropertyPalette
{
public:
    OvDesktopEraserPalette(QWidget *parent, QWidget *host)
        : OvDesktopPropertyPalette(parent, host)
    {
    }
};
