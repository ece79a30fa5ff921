#include "board/OvDrawingController.h"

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
