/*
 * Builds colour and width groups whose first selection comes from the marker indexes stored in the
 * settings.
 */
#include "desktop/OvDesktopMarkerPalette.h"

#include "app/OvSettings.h"

OvDesktopMarkerPalette::OvDesktopMarkerPalette(QWidget *parent, QWidget *host)
    : OvDesktopPropertyPalette(parent, host)
{
    OvSettings *settings = OvSettings::settings();
    addColorGroup(settings->markerColorIndex());
    addLineWidthGroup(settings->markerWidthIndex());
    adjustSize();
}
