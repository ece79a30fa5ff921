#include "board/OvBoardController.h"

#include "app/OvSettings.h"
#include "scene/OvGraphicsScene.h"
#include "web/OvGraphicsWidgetItem.h"

OvBoardController::OvBoardController(OvMainWindow *mainWindow)
    : groupButtonText(tr("Group"))
    , ungroupButtonText(tr("Ungroup"))
{
    // The toolbar and views will be set up in the main window.
    Q_UNUSED(mainWindow);
}

OvGraphicsScene *OvBoardController::activeScene() const
{
    return mActiveScene;
}

void OvBoardController::moveGraphicsWidgetToControlView(OvGraphicsWidgetItem *item)
{
    if (item)
        item->remove(false);
}

void OvBoardController::setSystemScaleFactor(qreal factor)
{
    if (factor > 0)
        mSystemScaleFactor = factor;
}

void OvBoardController::setCurrentZoom(qreal zoom)
{
    if (zoom > 0)
        mCurrentZoom = zoom;
}

// Every user draws with the colours chosen in the settings until the split
// palettes give each user a choice of their own.
QColor OvBoardController::penColorOnDarkBackground(int side) const
{
    Q_UNUSED(side);
    return OvSettings::settings()->penColor(true);
}

QColor OvBoardController::penColorOnLightBackground(int side) const
{
    Q_UNUSED(side);
    return OvSettings::settings()->penColor(false);
}

QColor OvBoardController::markerColorOnDarkBackground(int side) const
{
    Q_UNUSED(side);
    return OvSettings::settings()->markerColor(true);
}

QColor OvBoardController::markerColorOnLightBackground(int side) const
{
    Q_UNUSED(side);
    return OvSettings::settings()->markerColor(false);
}
