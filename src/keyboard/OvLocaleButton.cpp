/*
 * Fills the menu with the layouts once, at construction, and on release passes the chosen entry's
 * index to the palette, which switches the layout.
 */
#include "keyboard/OvLocaleButton.h"

#include "keyboard/OvKeyboardLocale.h"
#include "keyboard/OvKeyboardPalette.h"

#include <QAction>

OvLocaleButton::OvLocaleButton(OvKeyboardPalette *keyboard)
    : OvKeyboardButton(keyboard)
    , mLocaleMenu(std::make_unique<QMenu>())
{
    int count = 0;
    OvKeyboardLocale *const *layouts = keyboard->layouts(count);
    for (int i = 0; i < count; ++i) {
        QAction *entry = mLocaleMenu->addAction(layouts[i]->icon(), layouts[i]->name());
        entry->setData(i);
    }
}

void OvLocaleButton::onRelease()
{
    // The mouse leaves the keyboard for the menu without ending its use.
    keyboard()->setLocaleMenuOpen(true);
    // Blocks in an event loop of its own until the menu closes, and gives null when nothing was
    // chosen.
    const QAction *chosen = mLocaleMenu->exec(mapToGlobal(QPoint(0, 0)));
    keyboard()->setLocaleMenuOpen(false);
    if (chosen)
        keyboard()->setLocale(chosen->data().toInt());
}

void OvLocaleButton::paintContent(QPainter &painter)
{
    drawCentredText(painter, keyboard()->currentLocaleName());
}
