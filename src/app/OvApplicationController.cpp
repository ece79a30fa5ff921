#include "app/OvApplicationController.h"

#include <QGuiApplication>
#include <QScreen>

int OvApplicationController::splitMode = 0;
OvApplicationController::MainMode OvApplicationController::sMainMode = OvApplicationController::Board;

namespace {

int stripWidth()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    const int screenWidth = screen ? screen->geometry().width() : 0;
    return screenWidth / (OvApplicationController::splitMode + 1);
}

int clampedUser(qint64 index)
{
    return int(qBound<qint64>(0, index, OvApplicationController::splitMode));
}

} // namespace

int OvApplicationController::userIndexAt(int x, int offset)
{
    const int width = stripWidth();
    // A screen narrower than the number of users has no strips: all is user 0.
    if (width <= 0)
        return 0;
    return clampedUser((qint64(x) + offset) / width);
}

int OvApplicationController::userIndexAt(qreal x, qreal offset)
{
    const int width = stripWidth();
    if (width <= 0)
        return 0;
    const qreal index = (offset + x) / width;
    if (!(index > 0))
        return 0;
    if (index >= splitMode)
        return splitMode;
    return int(index);
}
