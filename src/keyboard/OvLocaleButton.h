#pragma once

#include "keyboard/OvKeyboardButton.h"

#include <QMenu>

#include <memory>

// The layout key: shows the chosen layout's locale code and, released,
// opens the menu of the layouts at its top left corner.
class OvLocaleButton : public OvKeyboardButton
{
    Q_OBJECT

public:
    // The keyboard must hold its layouts already: the menu lists them.
    explicit OvLocaleButton(OvKeyboardPalette *keyboard);

    QMenu *localeMenu() const { return mLocaleMenu.get(); }

protected:
    void onRelease() override;
    void paintContent(QPainter &painter) override;

private:
    // A window of its own, with no parent to take a look from: over the
    // desktop the keyboard lies on a layer whose style makes every widget
    // under it see-through, and the menu would show its flags only.
    std::unique_ptr<QMenu> mLocaleMenu;
};
