#pragma once

#include <memory>

// Typing into the window that has the keyboard focus, in this program or any
// other, as the on-screen keyboard does: each call is one key down and one
// key up. Nothing is reported: a refused key is lost as a typing mistake
// would be.
class OvKeyInjector
{
public:
    // The keys that are no characters, by the numbers the control keys send.
    enum VirtualKey { Backspace = 8, Tab = 9, Enter = 13, Space = 32 };

    virtual ~OvKeyInjector() = default;

    virtual void typeCodeUnit(char16_t code) = 0;
    virtual void tapVirtualKey(int virtualKey) = 0;

    // The injector of the display the program runs on. Where keys cannot be
    // injected (no X server with the XTest extension: offscreen, Wayland) one
    // that types nothing and says so once in the log.
    static std::unique_ptr<OvKeyInjector> createForDisplay();
};
