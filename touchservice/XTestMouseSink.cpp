#include "XTestMouseSink.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include <cstdlib>
#include <iostream>

std::unique_ptr<MouseSink> XTestMouseSink::create(const char *displayName)
{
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
        XCloseDisplay(display);
        return nullptr;
    }
    return std::unique_ptr<MouseSink>(new XTestMouseSink(display));
}

XTestMouseSink::XTestMouseSink(Display *display)
    : m_display(display),
      m_screen(DefaultScreen(display)),
      m_width(DisplayWidth(display, m_screen)),
      m_height(DisplayHeight(display, m_screen))
{
}

XTestMouseSink::~XTestMouseSink()
{
    XCloseDisplay(m_display);
}

void XTestMouseSink::mouseEvent(unsigned flags, int x, int y)
{
    if (flags & Move) {
        const int px = static_cast<int>(x * m_width / 65536);
        const int py = static_cast<int>(y * m_height / 65536);
        XTestFakeMotionEvent(m_display, m_screen, px, py, CurrentTime);
    }
    if (flags & LeftDown)
        button(Button1, true);
    if (flags & LeftUp)
        button(Button1, false);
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
