#include "desktop/platform/OvScreenGrabber.h"

#include <QGuiApplication>
#include <QScreen>

namespace OvScreenGrabber {

QPixmap grabScreenAt(const QPoint &globalPoint)
{
    // The window system draws what is pending before it is read.
    QGuiApplication::sync();
    QScreen *screen = QGuiApplication::screenAt(globalPoint);
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return QPixmap();
    const QRect geometry = screen->geometry();
    const QString platform = QGuiApplication::platformName();
    if (platform == QLatin1String("offscreen") || platform.startsWith(QLatin1String("wayland")))
        return QPixmap();
    // grabWindow(0) takes coordinates relative to the screen's own origin.
    return screen->grabWindow(0, 0, 0, geometry.width(), geometry.height());
}

} // namespace OvScreenGrabber
