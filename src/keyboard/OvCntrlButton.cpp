/*
 * Sends a fixed virtual key to the palette when pressed, and draws the key's caption or, failing
 * that, its icon.
 */
#include "keyboard/OvCntrlButton.h"

#include "keyboard/OvKeyboardPalette.h"

OvCntrlButton::OvCntrlButton(OvKeyboardPalette *keyboard, int virtualKey, const QString &iconName)
    : OvKeyboardButton(keyboard, iconName)
    , mVirtualKey(virtualKey)
{
}

OvCntrlButton::OvCntrlButton(OvKeyboardPalette *keyboard, const QString &caption, int virtualKey)
    : OvKeyboardButton(keyboard)
    , mCaption(caption)
    , mVirtualKey(virtualKey)
{
}

void OvCntrlButton::onPress()
{
    keyboard()->sendControlKey(mVirtualKey);
}

void OvCntrlButton::paintContent(QPainter &painter)
{
    // A key built with an empty caption also lands in the icon branch, where a null pixmap draws
    // nothing.
    if (!mCaption.isEmpty())
        drawCentredText(painter, mCaption);
    else
        drawCentredImage(painter, contentImage());
}
