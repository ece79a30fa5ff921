#pragma once

#include <QPixmap>
#include <QPoint>

// Pictures of the screen as the user sees it. Where the window system gives
// none (the offscreen platform, which knows only the program's own windows,
// or Wayland, which keeps the screen from programs), the answer is a null
// picture rather than a black one, so callers can say so.
namespace OvScreenGrabber {

// The whole screen that holds the point, in global coordinates.
QPixmap grabScreenAt(const QPoint &globalPoint);

// Whether a grab shows anything: not null, and not one black colour all
// over, which is what a window system that refuses the grab hands back.
bool showsSomething(const QPixmap &grab);

} // namespace OvScreenGrabber
