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
