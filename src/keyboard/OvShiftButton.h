#pragma once

#include "keyboard/OvModifierButton.h"

// A Shift key: one press shifts the next character key; both Shift keys
// show the same state.
class OvShiftButton : public OvModifierButton
{
    Q_OBJECT

public:
    OvShiftButton(OvKeyboardPalette *keyboard, const QString &iconName)
        : OvModifierButton(keyboard, iconName, QStringLiteral("^"), &OvKeyboardState::shift,
                           &OvKeyboardState::toggleShift)
    {
    }
};
