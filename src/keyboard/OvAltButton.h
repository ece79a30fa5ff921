#pragma once

#include "keyboard/OvModifierButton.h"

// The Alt key: one press shows and types the layout's Alt letters for the
// next character key. It has no icon.
class OvAltButton : public OvModifierButton
{
    Q_OBJECT

public:
    explicit OvAltButton(OvKeyboardPalette *keyboard)
        : OvModifierButton(keyboard, QString(), QStringLiteral("Alt"), &OvKeyboardState::alt,
                           &OvKeyboardState::toggleAlt)
    {
    }
};
