#pragma once

#include "keyboard/OvKeyboardButton.h"

class QMenu;

// The layout key: shows the chosen layout's locale code and, released,
// opens the menu of the layouts at its top left corner.
class OvLocaleButton : public OvKeyboardButton
{
    Q_OBJECT

public:
    // The keyboard must hold its layouts already: the menu lists them.
    explicit OvLocaleButton(OvKeyboardPalette *keyboard);

    QMenu *localeMenu() const { return mLocaleMenu; }

protected:
    void onRelease() override;
    void paintContent(QPainter &painter) override;

private:
    QMenu *mLocaleMenu;
};
