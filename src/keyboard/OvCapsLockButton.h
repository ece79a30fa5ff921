#pragma once

#include "keyboard/OvModifierButton.h"

// The Caps Lock key: it stays on until pressed again.
class OvCapsLockButton : public OvModifierButton
{
    Q_OBJECT

public:
    OvCapsLockButton(OvKeyboardPalette *keyboard, const QString &iconName)
        : OvModifierButton(keyboard, iconName, QStringLiteral("^"), &OvKeyboardState::capsLock,
                           &OvKeyboardState::toggleCapsLock)
    {
    }
};
