/*
 * Restores and records the left dock's width for each mode. The constructor and applyModeWidth()
 * read the saved width with readModeWidth() and hand it to placeWidth(); resizeEvent() goes the
 * other way and stores a new width under mCurrentMode, unless placementResize() claims the event.
 * Board and desktop mode have separate settings, and other modes store nothing.
 */
#include "palettes/OvLeftPalette.h"

#include "app/OvApplication.h"
#include "app/OvApplicationController.h"
#include "app/OvSetting.h"
#include "app/OvSettings.h"

#include <QResizeEvent>

namespace {

constexpr int leftCollapseWidth = 150;
constexpr qreal maxWidthShare = 0.45;

bool inPresentation()
{
    // Without a controller the answer is no, so the collapsed state is stored as usual.
    const OvApplicationController *controller = OvApplication::applicationController;
    return controller && controller->mainMode() == OvApplicationController::Presentation;
}

} // namespace

OvLeftPalette::OvLeftPalette(QWidget *parent, const char *name)
    : OvDockPalette(Left, parent, name)
{
    setOrientation(Left);
    mCollapseWidth = leftCollapseWidth;
    // The limit comes before the width is placed, since a widget's maximum width caps its later
    // resizes.
    updateMaxWidth();
    OvSettings *settings = OvSettings::settings();
    placeWidth(readModeWidth(settings->boardLeftLibPaletteBoardModeWidth,
                             settings->boardLeftLibPaletteBoardModeIsCollapsed));
}

bool OvLeftPalette::switchMode(int mode)
{
    // Runs before the base class switches, so the new mode is passed along instead of being read
    // from mCurrentMode.
    applyModeWidth(mode);
    return OvDockPalette::switchMode(mode);
}

void OvLeftPalette::applyModeWidth(int mode)
{
    OvSettings *settings = OvSettings::settings();
    // Stays -1 for a mode other than board or desktop, and placeWidth() gets it as it is.
    int width = -1;
    if (mode == eOvDockPaletteWidget_BoardMode)
        width = readModeWidth(settings->boardLeftLibPaletteBoardModeWidth,
                              settings->boardLeftLibPaletteBoardModeIsCollapsed);
    else if (mode == eOvDockPaletteWidget_DesktopMode)
        width = readModeWidth(settings->boardLeftLibPaletteDesktopModeWidth,
                              settings->boardLeftLibPaletteDesktopModeIsCollapsed);
    // One pixel keeps a collapsed dock's tabs at the edge.
    placeWidth(width == 0 ? 1 : width);
}

void OvLeftPalette::updateMaxWidth()
{
    // The fraction is cut off: a parent 1366 wide gives 614. Without a parent no limit is set.
    if (const QWidget *parent = parentWidget())
        setMaximumWidth(int(parent->width() * maxWidthShare));
}

void OvLeftPalette::setVisibility(bool visible)
{
    // Hiding, or showing with the setting off, leaves the remembered tab alone.
    if (visible && OvSettings::settings()->dockPaletteTeacherGuideActivatePageZero->get().toBool())
        mLastOpenedTabForMode.insert(eOvDockPaletteWidget_BoardMode, 1);
}

void OvLeftPalette::resizeEvent(QResizeEvent *event)
{
    if (!placementResize(event)) {
        OvSettings *settings = OvSettings::settings();
        const int w = event->size().width();
        // Presentation mode narrows the dock for its own sake: the board
        // reopens as the user left it.
        if (mCurrentMode == eOvDockPaletteWidget_BoardMode)
            storeModeWidth(settings->boardLeftLibPaletteBoardModeWidth,
                           inPresentation() ? nullptr : settings->boardLeftLibPaletteBoardModeIsCollapsed, w);
        else if (mCurrentMode == eOvDockPaletteWidget_DesktopMode)
            storeModeWidth(settings->boardLeftLibPaletteDesktopModeWidth,
                           settings->boardLeftLibPaletteDesktopModeIsCollapsed, w);
    }
    OvDockPalette::resizeEvent(event);
}
