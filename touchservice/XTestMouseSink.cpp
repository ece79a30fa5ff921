/*
 * Injects pointer motion and button changes into an X display that the sink owns from creation to
 * destruction. The factory hands over the connection only once the display has opened and answered
 * for XTEST. Each move looks up the target area afresh and scales the position into it. Buttons
 * follow the move, so a click sent with a position lands there, and one sync ends the call.
 */
#include "XTestMouseSink.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xrandr.h>

#include <cstdlib>
#include <iostream>

std::unique_ptr<MouseSink> XTestMouseSink::create(const char *displayName)
{
    // An explicit name wins over DISPLAY; an unset or empty result ends here, without a connection
    // attempt.
    const char *name = displayName ? displayName : std::getenv("DISPLAY");
    if (!name || !*name) {
        std::cerr << "Tactilink: no X display for mouse emulation (DISPLAY is not set)"
                  << std::endl;
        return nullptr;
    }
    Display *display = XOpenDisplay(name);
    if (!display) {
        std::cerr << "Tactilink: cannot open the X display \"" << name
                  << "\" for mouse emulation" << std::endl;
        return nullptr;
    }
    int eventBase = 0, errorBase = 0, major = 0, minor = 0;
    if (!XTestQueryExtension(display, &eventBase, &errorBase, &major, &minor)) {
        std::cerr << "Tactilink: the X display \"" << name
                  << "\" has no XTEST extension for mouse emulation" << std::endl;
        // No sink exists yet to own the connection, so it is closed here.
        XCloseDisplay(display);
        return nullptr;
    }
    return std::unique_ptr<MouseSink>(new XTestMouseSink(display));
}

XTestMouseSink::XTestMouseSink(Display *display)
    : m_display(display), m_screen(DefaultScreen(display))
{
    int eventBase = 0, errorBase = 0, major = 0, minor = 0;
    // Monitor queries came with RandR 1.5; on older servers moves use the whole screen.
    m_hasMonitors = XRRQueryExtension(display, &eventBase, &errorBase)
                    && XRRQueryVersion(display, &major, &minor)
                    && (major > 1 || (major == 1 && minor >= 5));
}

XTestMouseSink::Area XTestMouseSink::primaryArea() const
{
    Area area{0, 0, DisplayWidth(m_display, m_screen), DisplayHeight(m_display, m_screen)};
    if (!m_hasMonitors)
        return area;
    // Asked at every move, so that a screen plugged in later is followed.
    int count = 0;
    XRRMonitorInfo *monitors =
        XRRGetMonitors(m_display, RootWindow(m_display, m_screen), True, &count);
    // The first primary monitor with a real size wins; otherwise the whole screen set above
    // stands.
    for (int i = 0; i < count; ++i) {
        if (monitors[i].primary && monitors[i].width > 0 && monitors[i].height > 0) {
            area = {monitors[i].x, monitors[i].y, monitors[i].width, monitors[i].height};
            break;
        }
    }
    if (monitors)
        XRRFreeMonitors(monitors);
    return area;
}

XTestMouseSink::~XTestMouseSink()
{
    XCloseDisplay(m_display);
}

void XTestMouseSink::mouseEvent(unsigned flags, int x, int y)
{
    if (flags & Move) {
        const Area area = primaryArea();
        // Dividing by 65536 keeps the largest input inside the area. For a monitor 1920 wide
        // starting at 1920, 32768 gives 2880 and 65535 gives 3839, its last column. The area's
        // 64-bit fields widen the product, so it does not overflow int.
        const long long px = area.x + x * area.width / 65536;
        const long long py = area.y + y * area.height / 65536;
        XTestFakeMotionEvent(m_display, m_screen, static_cast<int>(px), static_cast<int>(py),
                             CurrentTime);
    }
    if (flags & LeftDown)
        button(Button1, true);
    if (flags & LeftUp)
        button(Button1, false);
    // X numbers the right button 3; button 2 is the middle one.
    if (flags & RightDown)
        button(Button3, true);
    if (flags & RightUp)
        button(Button3, false);
    // Waits until the server has taken the events, so that they are in place
    // before anything else reads the pointer.
    XSync(m_display, False);
}

void XTestMouseSink::button(unsigned int button, bool down)
{
    XTestFakeButtonEvent(m_display, button, down ? True : False, CurrentTime);
}
