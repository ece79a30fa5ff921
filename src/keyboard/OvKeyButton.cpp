/*
 * Shows and types the key record it was last given, leaving both label and typing to the palette.
 */
#include "keyboard/OvKeyButton.h"

#include "keyboard/OvKeyboardPalette.h"

#include <QPainter>

OvKeyButton::OvKeyButton(OvKeyboardPalette *keyboard)
    : OvKeyboardButton(keyboard)
{
}

void OvKeyButton::setKeyDefinition(const OvKeyDefinition *keyDefinition)
{
    // Only the pointer is kept, so the record must outlive its use here.
    mKeyDefinition = keyDefinition;
    update();
}

void OvKeyButton::onPress()
{
    keyboard()->pressCharacterKey(mKeyDefinition);
}

void OvKeyButton::paintContent(QPainter &painter)
{
    drawCentredText(painter, keyboard()->state().label(mKeyDefinition), 2);
}
