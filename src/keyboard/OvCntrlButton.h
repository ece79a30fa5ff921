#pragma once

#include "keyboard/OvKeyboardButton.h"

// A control key: Backspace, Tab, Enter or the space bar. It types its key
// and changes nothing of the keyboard's Shift, Alt, Caps Lock or dead key.
class OvCntrlButton : public OvKeyboardButton
{
    Q_OBJECT

public:
    // With an icon and no caption.
    OvCntrlButton(OvKeyboardPalette *keyboard, int virtualKey, const QString &iconName);
    // With a caption (possibly empty) and no icon.
    OvCntrlButton(OvKeyboardPalette *keyboard, const QString &caption, int virtualKey);

    int virtualKey() const { return mVirtualKey; }

protected:
    void onPress() override;
    void paintContent(QPainter &painter) override;

private:
    QString mCaption;
    int mVirtualKey;
};
