/*
 * Offers three eraser widths taken from the main window's actions. A click sends its index to
 * drawing controller 0 and then closes the palette.
 */
#include "desktop/OvDesktopEraserPalette.h"

#include "app/OvApplication.h"
#include "app/OvSettings.h"
#include "board/OvDrawingController.h"
#include "mainwindow/OvMainWindow.h"
#include "palettes/OvToolbarButtonGroup.h"

OvDesktopEraserPalette::OvDesktopEraserPalette(QWidget *parent, QWidget *host)
    : OvDesktopPropertyPalette(parent, host)
{
    const OvMainWindow *window = OvApplication::mainWindow;
    // Without a main window there are no actions to show, so the palette stays without buttons.
    if (!window)
        return;
    OvToolbarButtonGroup *widths =
        addButtonGroup({window->actionEraserSmall, window->actionEraserMedium, window->actionEraserLarge},
                       OvSettings::settings()->eraserWidthIndex());
    connect(widths, &OvToolbarButtonGroup::activated, OvDrawingController::drawingController(0),
            &OvDrawingController::setEraserWidthIndex);
    connect(widths, &OvToolbarButtonGroup::activated, this, &OvActionPalette::closeThisWindow);
    adjustSize();
}
