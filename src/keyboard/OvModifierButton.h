#pragma once

#include "keyboard/OvKeyboardButton.h"
#include "keyboard/OvKeyboardState.h"

// A key that switches one of the keyboard's modifiers (Caps Lock, Shift,
// Alt): it shows the pressed picture while the modifier is on, and its icon
// or, without one, its fallback text.
class OvModifierButton : public OvKeyboardButton
{
    Q_OBJECT

public:
    using Getter = bool (OvKeyboardState::*)() const;
    using Toggle = void (OvKeyboardState::*)();

    OvModifierButton(OvKeyboardPalette *keyboard, const QString &iconName, const QString &fallbackText, Getter isOn,
                     Toggle toggle);

    bool isPressed() const override;

protected:
    void onPress() override;
    void paintContent(QPainter &painter) override;

private:
    QString mFallbackText;
    Getter mIsOn;
    Toggle mToggle;
};
