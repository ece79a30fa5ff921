#pragma once

#include <QPixmap>
#include <QPoint>

// Pictures of the screen as the user sees it. Where the platform gives no
// picture of the screen (offscreen, which knows only the program's own
// windows, or Wayland, which keeps the screen from programs), the answer is
// a null picture rather than a black one, so callers can say so. A screen
// that is black is a picture like any other.
namespace OvScreenGrabber {

// The whole screen that holds the point, in global coordinates.
QPixmap grabScreenAt(const QPoint &globalPoint);

} // namespace OvScreenGrabber
