#pragma once

#include "keyboard/platform/OvKeyInjector.h"

#include <QList>
#include <QTimer>

#include <memory>

struct _XDisplay;

// Key injection on X through the XTest extension, over a connection of its
// own. A character that no key of the current keyboard mapping types
// unshifted is bound for the moment to a spare key (one without symbols),
// pressed there, and the spare keys are given back once typing has paused:
// clients read the changed mapping only when they get to the key event.
class OvXTestKeyInjector : public OvKeyInjector
{
public:
    // Null where the display cannot be opened or has no XTest extension.
    static std::unique_ptr<OvXTestKeyInjector> open();
    ~OvXTestKeyInjector() override;

    void typeCodeUnit(char16_t code) override;
    void tapVirtualKey(int virtualKey) override;

    // A pause this long in typing gives the spare keys back.
    static constexpr int restoreDelayMs = 1500;

private:
    explicit OvXTestKeyInjector(_XDisplay *display);

    void tapKeysym(unsigned long keysym);
    // The spare keys bound by this injector get their empty mapping back.
    void restoreBoundKeys();

    _XDisplay *mDisplay;
    // Key codes bound to a character, least recently typed first.
    QList<int> mBound;
    QTimer mRestoreTimer;
    bool mWarnedNoSpareKey = false;
};
