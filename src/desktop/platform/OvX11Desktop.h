#pragma once

#include <QList>
#include <QRect>
#include <QRegion>

class QWidget;

// What desktop mode needs of the X server beyond the toolkit: which parts of
// a window take the pointer and which are drawn (the shape extension), the
// windows of other programs under a point, their frames, raising one, and
// whether a compositing manager shows translucent windows as such. Every
// call is harmless without an X server (another platform, or none): the
// window then takes all input, is drawn whole, and no window is found.
namespace OvX11Desktop {

// An X window id; 0 is none.
using WindowId = unsigned long;

// Whether the program talks to an X server that can shape a window's input.
// The first time it cannot, the log says so once.
bool hasInputShapes();

// Only the region (in the widget's coordinates) takes the pointer; outside
// it the pointer reaches the windows below. An empty region takes nothing.
void setInputRegion(QWidget *window, const QRegion &region);
// The whole window takes the pointer again.
void clearInputRegion(QWidget *window);
// Only the region is drawn on the screen (and can take the pointer): what
// a window without a compositing manager has in place of transparent pixels.
void setVisibleRegion(QWidget *window, const QRegion &region);
void clearVisibleRegion(QWidget *window);

// Whether a compositing manager runs on the program's screen, so that fully
// transparent pixels of a translucent window show what lies below.
bool hasCompositingManager();

// The topmost mapped window of another program that holds the global point:
// the frame the window manager put around it, or the window itself where
// there is none. The program's own windows are passed over; 0 when only
// the desktop itself lies there.
WindowId windowAt(const QPoint &globalPoint);
// The window's rectangle on the screen with its border; empty when the
// window is gone.
QRect frameGeometry(WindowId window);
// Brings the window over the others and asks the window manager to make it
// the active one.
void raise(WindowId window);

} // namespace OvX11Desktop
