/*
 * Builds the pen's colour and width rows from the saved indexes, then makes the release of a
 * button close the palette; minimizing the parent undoes that connection and maximizing restores
 * it.
 */
#include "desktop/OvDesktopPenPalette.h"

#include "app/OvSettings.h"
#include "palettes/OvActionPaletteButton.h"

OvDesktopPenPalette::OvDesktopPenPalette(QWidget *parent, QWidget *host)
    : OvDesktopPropertyPalette(parent, host)
{
    OvSettings *settings = OvSettings::settings();
    addColorGroup(settings->penColorIndex());
    addLineWidthGroup(settings->penWidthIndex());
    onParentMaximized();
}

void OvDesktopPenPalette::onParentMinimized()
{
    for (OvActionPaletteButton *button : buttons())
        disconnect(button, &QAbstractButton::released, this, &OvDesktopPenPalette::onButtonReleased);
}

void OvDesktopPenPalette::onParentMaximized()
{
    // The unique connection keeps a repeated maximize from closing twice on one release.
    for (OvActionPaletteButton *button : buttons())
        connect(button, &QAbstractButton::released, this, &OvDesktopPenPalette::onButtonReleased,
                Qt::UniqueConnection);
}

void OvDesktopPenPalette::onButtonReleased()
{
    closeThisWindow();
}
