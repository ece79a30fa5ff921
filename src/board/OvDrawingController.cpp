#include "board/OvDrawingController.h"

#include "app/OvSettings.h"
#include "board/OvStylusTool.h"

static constexpr int userCount = 4;
static OvDrawingController *controllers[userCount] = {};

OvDrawingController *OvDrawingController::drawingController(int user)
{
    if (user < 0 || user >= userCount)
        return nullptr;
    if (!controllers[user])
        controllers[user] = new OvDrawingController;
    return controllers[user];
}

void OvDrawingController::destroyDrawingControllers()
{
    for (OvDrawingController *&controller : controllers) {
        delete controller;
        controller = nullptr;
    }
}

bool OvDrawingController::isDrawingTool() const
{
    return mStylusTool == OvStylusTool::Pen || mStylusTool == OvStylusTool::Marker
        || mStylusTool == OvStylusTool::Line;
}

qreal OvDrawingController::currentToolWidth(int user) const
{
    if (mStylusTool == OvStylusTool::Marker)
        return OvSettings::settings()->currentMarkerWidth(user);
    return OvSettings::settings()->currentPenWidth(user);
}

QColor OvDrawingController::inferOpposite(const QColor &color, char tool)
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
