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

QColor OvBoardController::inferOpposite(const QColor &color, char tool)
{
    OvSettings *settings = OvSettings::settings();
    const bool marker = tool == 'm';
    const QList<QColor> dark = marker ? settings->markerColors(true) : settings->penColors(true);
    const QList<QColor> light = marker ? settings->markerColors(false) : settings->penColors(false);
    const QRgb rgb = color.rgb() & RGB_MASK;
    for (int i = 0; i < qMin(dark.size(), light.size()); ++i) {
        if ((dark.at(i).rgb() & RGB_MASK) == rgb)
            return light.at(i);
        if ((light.at(i).rgb() & RGB_MASK) == rgb)
            return dark.at(i);
    }
    QColor inverse(255 - color.red(), 255 - color.green(), 255 - color.blue());
    inverse.setAlpha(color.alpha());
    return inverse;
}
