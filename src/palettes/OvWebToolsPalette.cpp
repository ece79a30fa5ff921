/*
 * Fills a vertical palette with the main window's actions, so a button here triggers the very
 * action the window holds. Without a main window the list stays empty and the palette has no
 * buttons.
 */
#include "palettes/OvWebToolsPalette.h"

#include "app/OvApplication.h"
#include "app/OvPlatformUtils.h"
#include "mainwindow/OvMainWindow.h"

OvWebToolsPalette::OvWebToolsPalette(QWidget *parent)
    : OvActionPalette(Qt::TopRightCorner, parent, Qt::Vertical)
{
    QList<QAction *> actions;
    if (const OvMainWindow *window = OvApplication::mainWindow) {
        // The content capture has no other place where the user finds it.
        actions << window->actionWebCustomCapture << window->actionWebWindowCapture
                << window->actionWebTrapContent << window->actionWebShowHideOnDisplay;
        if (OvPlatformUtils::hasVirtualKeyboard())
            actions << window->actionVirtualKeyboard;
    }
    setActions(actions);
    setButtonIconSize(QSize(50, 50));
    // Comes after the actions and the icon size, so the adjustment works with the final buttons.
    adjustSizeAndPosition(true, true);
}

void OvWebToolsPalette::updateMargins()
{
    setGripMargins(Qt::Vertical);
}

void OvWebToolsPalette::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event);
    paintWithGrip(Qt::Vertical);
}
