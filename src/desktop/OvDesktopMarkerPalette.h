#pragma once

#include "desktop/OvDesktopPropertyPalette.h"

// The marker's colours and widths in desktop mode and in presentation mode.
class OvDesktopMarkerPalette : public OvDesktopPropertyPalette
{
public:
    OvDesktopMarkerPalette(QWidget *parent, QWidget *host);
};
