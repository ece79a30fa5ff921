/*
 * Shapes windows, finds windows of other programs and raises them through a separate Xlib
 * connection opened on first use. The public functions start from display() and give a neutral
 * answer when it is null. The four region functions end in setShape, which turns widget
 * coordinates into device pixels. windowAt walks the root window's children from the top and uses
 * ownWindows and isOwn to pass over the program's own windows and their frames.
 */
#include "desktop/platform/OvX11Desktop.h"

#include <QApplication>
#include <QDebug>
#include <QGuiApplication>
#include <QSet>
#include <QWidget>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/shape.h>

namespace OvX11Desktop {

namespace {

// A connection of our own to the toolkit's X server: the toolkit's is
// private to it, and X windows are shared by id across connections.
Display *display()
{
    // Runs once, and a null result is kept as well: a first call before the application object
    // exists would leave the module switched off for the whole run.
    static Display *connection = [] {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            return static_cast<Display *>(nullptr);
        return XOpenDisplay(nullptr);
    }();
    return connection;
}

bool hasShapeExtension()
{
    // The null test comes first because Xlib needs a real connection. Version 1.0 gives false, 1.1
    // and 2.0 give true.
    static const bool present = [] {
        Display *x = display();
        int event = 0;
        int error = 0;
        int major = 0;
        int minor = 0;
        // Input shapes came with version 1.1 of the extension.
        return x && XShapeQueryExtension(x, &event, &error) && XShapeQueryVersion(x, &major, &minor)
               && (major > 1 || (major == 1 && minor >= 1));
    }();
    return present;
}

// A null region takes the shape off again, while an empty one sends zero rectangles and so leaves
// the window no area of that kind.
void setShape(QWidget *window, int kind, const QRegion *region)
{
    Display *x = display();
    if (!x || !window || !hasInputShapes())
        return;
    // winId() creates the native window if there is none yet, so a shape can be set before the
    // first show.
    const Window id = window->winId();
    if (!region) {
        XShapeCombineMask(x, id, kind, 0, 0, None, ShapeSet);
    } else {
        // X counts device pixels. At a ratio of 1.5 a part at (10, 10) of 100 x 20 becomes (15,
        // 15) of 150 x 30.
        const qreal ratio = window->devicePixelRatioF();
        QVector<XRectangle> rectangles;
        for (const QRect &part : *region) {
            const QRect device(QPoint(qRound(part.x() * ratio), qRound(part.y() * ratio)),
                               QSize(qRound(part.width() * ratio), qRound(part.height() * ratio)));
            rectangles.append({short(device.x()), short(device.y()), ushort(device.width()), ushort(device.height())});
        }
        XShapeCombineRectangles(x, id, kind, 0, 0, rectangles.data(), rectangles.size(), ShapeSet, Unsorted);
    }
    // No event loop serves this connection, so without the flush the request could wait in Xlib's
    // buffer.
    XFlush(x);
}

// The program's own top-level windows, as the window system knows them.
QSet<WindowId> ownWindows()
{
    QSet<WindowId> own;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        // internalWinId() only reads the id; winId() would create native windows as a side effect
        // of the lookup.
        if (widget->testAttribute(Qt::WA_WState_Created) && widget->internalWinId())
            own.insert(widget->internalWinId());
    }
    return own;
}

// Compares the window itself, then its direct children only; a failed query counts as not ours.
bool isOwn(Display *x, Window window, const QSet<WindowId> &own)
{
    if (own.contains(window))
        return true;
    // A window manager puts a frame around each window: the frame is ours
    // when the window in it is.
    Window root = 0;
    Window parent = 0;
    Window *children = nullptr;
    unsigned int count = 0;
    bool found = false;
    if (XQueryTree(x, window, &root, &parent, &children, &count)) {
        for (unsigned int i = 0; i < count && !found; ++i)
            found = own.contains(children[i]);
        if (children)
            XFree(children);
    }
    return found;
}

} // namespace

bool hasInputShapes()
{
    static bool said = false;
    const bool present = hasShapeExtension();
    // On other platforms missing shapes are normal, so only xcb gets the warning.
    if (!present && !said && QGuiApplication::platformName() == QLatin1String("xcb")) {
        said = true;
        qWarning() << "desktop mode: the X server cannot shape a window's input; the drawing layer takes every click"
                      " while it is shown, also with the selector";
    }
    return present;
}

void setInputRegion(QWidget *window, const QRegion &region)
{
    setShape(window, ShapeInput, &region);
}

void clearInputRegion(QWidget *window)
{
    setShape(window, ShapeInput, nullptr);
}

void setVisibleRegion(QWidget *window, const QRegion &region)
{
    setShape(window, ShapeBounding, &region);
}

void clearVisibleRegion(QWidget *window)
{
    setShape(window, ShapeBounding, nullptr);
}

bool hasCompositingManager()
{
    Display *x = display();
    if (!x)
        return false;
    // A compositing manager owns the selection named after its screen, for example _NET_WM_CM_S0
    // for screen 0.
    const QByteArray name = "_NET_WM_CM_S" + QByteArray::number(DefaultScreen(x));
    return XGetSelectionOwner(x, XInternAtom(x, name.constData(), False)) != None;
}

WindowId windowAt(const QPoint &globalPoint)
{
    Display *x = display();
    if (!x)
        return 0;
    Window root = 0;
    Window parent = 0;
    Window *children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(x, DefaultRootWindow(x), &root, &parent, &children, &count))
        return 0;
    const QSet<WindowId> own = ownWindows();
    WindowId found = 0;
    // The children come bottom first.
    for (int i = int(count) - 1; i >= 0 && !found; --i) {
        XWindowAttributes attributes;
        // Hidden and input-only windows show nothing, so the search goes on to what lies below
        // them.
        if (!XGetWindowAttributes(x, children[i], &attributes) || attributes.map_state != IsViewable
            || attributes.c_class == InputOnly)
            continue;
        // X gives the size without the border, which counts on both sides: 100 wide with a border
        // of 2 covers 104.
        const QRect frame(attributes.x, attributes.y, attributes.width + 2 * attributes.border_width,
                          attributes.height + 2 * attributes.border_width);
        // The rectangle is tested first because isOwn costs another trip to the server.
        if (frame.contains(globalPoint) && !isOwn(x, children[i], own))
            found = children[i];
    }
    if (children)
        XFree(children);
    return found;
}

QRect frameGeometry(WindowId window)
{
    Display *x = display();
    XWindowAttributes attributes;
    if (!x || !window || !XGetWindowAttributes(x, window, &attributes))
        return QRect();
    Window child = 0;
    int left = 0;
    int top = 0;
    // attributes.x and y are relative to the parent, which may be a frame, so the outer corner is
    // translated to root coordinates. It lies at minus the border width, as a window's origin is
    // inside its border.
    XTranslateCoordinates(x, window, attributes.root, -attributes.border_width, -attributes.border_width, &left, &top,
                          &child);
    return QRect(left, top, attributes.width + 2 * attributes.border_width,
                 attributes.height + 2 * attributes.border_width);
}

void raise(WindowId window)
{
    Display *x = display();
    if (!x || !window)
        return;
    XRaiseWindow(x, window);
    // Raising alone does not activate the window; that is asked for with a client message. Zeroing
    // the event leaves its unused data fields at 0.
    XEvent event = {};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(x, "_NET_ACTIVE_WINDOW", False);
    event.xclient.format = 32;
    // From a pager-like program: the window manager gives way.
    event.xclient.data.l[0] = 2;
    event.xclient.data.l[1] = CurrentTime;
    // The message goes to the root window with the substructure masks, which is where a window
    // manager listens for such requests.
    XSendEvent(x, DefaultRootWindow(x), False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
    XFlush(x);
}

} // namespace OvX11Desktop
