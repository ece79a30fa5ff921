#pragma once

#include "desktop/OvDesktopPropertyPalette.h"

// The marker's colours and widths in desktop mode. Not done yet: its
// buttons (they come with desktop mode); it is an empty palette.
class OvDesktopMarkerPalette : public OvDesktopPropertyPalette
{
public:
    OvDesktopMarkerPalette(QWidget *parent, QWidget *host)
        : OvDesktopPropertyPalette(parent, host)
    {
    }
};
