/*
 * Reads and switches one flag of the shared state through two member function pointers, so keys
 * given the same pair show the same state.
 */
#include "keyboard/OvModifierButton.h"

#include "keyboard/OvKeyboardPalette.h"

#include <QPainter>

OvModifierButton::OvModifierButton(OvKeyboardPalette *keyboard, const QString &iconName, const QString &fallbackText,
                                   Getter isOn, Toggle toggle)
    : OvKeyboardButton(keyboard, iconName)
    , mFallbackText(fallbackText)
    , mIsOn(isOn)
    , mToggle(toggle)
{
}

bool OvModifierButton::isPressed() const
{
    return (keyboard()->state().*mIsOn)();
}

void OvModifierButton::onPress()
{
    (keyboard()->state().*mToggle)();
    // Every key shows the new modifiers: labels and both Shift keys.
    keyboard()->update();
}

void OvModifierButton::paintContent(QPainter &painter)
{
    // Asked for at each painting because the icon follows the key size, and a size may have no
    // picture.
    const QPixmap icon = contentImage();
    if (icon.isNull())
        drawCentredText(painter, mFallbackText);
    else
        drawCentredImage(painter, icon);
}
