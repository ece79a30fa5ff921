#include "keyboard/platform/OvXTestKeyInjector.h"

#include <QtDebug>

// After the toolkit's headers: the X headers define macros such as None and Bool.
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace {

// The keysym of one UTF-16 code unit: Latin-1 characters are their own
// keysyms, every other character has a Unicode keysym.
KeySym keysymOf(char16_t code)
{
    if ((code >= 0x20 && code <= 0x7e) || (code >= 0xa0 && code <= 0xff))
        return code;
    return 0x01000000 | code;
}

} // namespace

std::unique_ptr<OvXTestKeyInjector> OvXTestKeyInjector::open()
{
    Display *display = XOpenDisplay(nullptr);
    if (!display)
        return nullptr;
    int eventBase = 0;
    int errorBase = 0;
    int major = 0;
    int minor = 0;
    if (!XTestQueryExtension(display, &eventBase, &errorBase, &major, &minor)) {
        XCloseDisplay(display);
        return nullptr;
    }
    return std::unique_ptr<OvXTestKeyInjector>(new OvXTestKeyInjector(display));
}

OvXTestKeyInjector::OvXTestKeyInjector(_XDisplay *display)
    : mDisplay(display)
{
    mRestoreTimer.setSingleShot(true);
    mRestoreTimer.setInterval(restoreDelayMs);
    QObject::connect(&mRestoreTimer, &QTimer::timeout, [this] { restoreBoundKeys(); });
}

OvXTestKeyInjector::~OvXTestKeyInjector()
{
    restoreBoundKeys();
    XCloseDisplay(mDisplay);
}

void OvXTestKeyInjector::typeCodeUnit(char16_t code)
{
    tapKeysym(keysymOf(code));
}

void OvXTestKeyInjector::tapVirtualKey(int virtualKey)
{
    switch (virtualKey) {
    case Backspace:
        tapKeysym(XK_BackSpace);
        break;
    case Tab:
        tapKeysym(XK_Tab);
        break;
    case Enter:
        tapKeysym(XK_Return);
        break;
    case Space:
        tapKeysym(XK_space);
        break;
    default:
        break;
    }
}

void OvXTestKeyInjector::tapKeysym(unsigned long keysym)
{
    int minKeycode = 0;
    int maxKeycode = 0;
    XDisplayKeycodes(mDisplay, &minKeycode, &maxKeycode);
    int perKeycode = 0;
    // Read afresh each time: the user may switch layouts, and this
    // connection never reads the events that would tell it.
    KeySym *mapping = XGetKeyboardMapping(mDisplay, KeyCode(minKeycode), maxKeycode - minKeycode + 1, &perKeycode);
    if (!mapping)
        return;
    const auto symbolAt = [&](int keycode, int index) { return mapping[(keycode - minKeycode) * perKeycode + index]; };

    // The first group's unshifted symbol is what the key types while no
    // modifier is held and the first layout is chosen.
    XkbStateRec state;
    const bool firstGroup = XkbGetState(mDisplay, XkbUseCoreKbd, &state) == Success && state.group == 0;
    int keycode = 0;
    for (int candidate = minKeycode; candidate <= maxKeycode && !keycode; ++candidate) {
        // A key bound here types its character in every group.
        if ((firstGroup || mBound.contains(candidate)) && symbolAt(candidate, 0) == keysym)
            keycode = candidate;
    }
    bool ours = mBound.contains(keycode);
    if (!keycode) {
        for (int candidate = maxKeycode; candidate >= minKeycode && !keycode; --candidate) {
            bool empty = true;
            for (int index = 0; index < perKeycode && empty; ++index)
                empty = symbolAt(candidate, index) == NoSymbol;
            if (empty)
                keycode = candidate;
        }
        if (!keycode && !mBound.isEmpty())
            keycode = mBound.first();
        if (keycode) {
            KeySym symbols[2] = {keysym, keysym};
            XChangeKeyboardMapping(mDisplay, keycode, 2, symbols, 1);
            XSync(mDisplay, False);
            ours = true;
        }
    }
    XFree(mapping);
    if (!keycode) {
        if (!mWarnedNoSpareKey)
            qWarning() << "On-screen keyboard: no free key on the display for the character" << Qt::hex << keysym;
        mWarnedNoSpareKey = true;
        return;
    }
    if (ours) {
        mBound.removeOne(keycode);
        mBound.append(keycode);
        mRestoreTimer.start();
    }
    XTestFakeKeyEvent(mDisplay, keycode, True, CurrentTime);
    XTestFakeKeyEvent(mDisplay, keycode, False, CurrentTime);
    XFlush(mDisplay);
}

void OvXTestKeyInjector::restoreBoundKeys()
{
    if (mBound.isEmpty())
        return;
    KeySym empty[2] = {NoSymbol, NoSymbol};
    for (int keycode : qAsConst(mBound))
        XChangeKeyboardMapping(mDisplay, keycode, 2, empty, 1);
    mBound.clear();
    XFlush(mDisplay);
}
