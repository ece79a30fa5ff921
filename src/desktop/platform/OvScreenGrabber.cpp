#include "desktop/platform/OvScreenGrabber.h"

#include <QGuiApplication>
#include <QImage>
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
    // The offscreen platform composes the program's own windows only: there
    // is no screen to grab.
    if (QGuiApplication::platformName() == QLatin1String("offscreen"))
        return QPixmap();
    // grabWindow(0) takes coordinates relative to the screen's own origin.
    const QPixmap grab = screen->grabWindow(0, 0, 0, geometry.width(), geometry.height());
    return showsSomething(grab) ? grab : QPixmap();
}

bool showsSomething(const QPixmap &grab)
{
    if (grab.isNull())
        return false;
    const QImage image = grab.toImage().convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if ((line[x] & 0x00ffffff) != 0)
                return true;
        }
    }
    return false;
}

} // namespace OvScreenGrabber
