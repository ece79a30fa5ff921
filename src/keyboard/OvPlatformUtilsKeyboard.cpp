// The on-screen keyboard's layout registry of the platform layer: built once
// at start, freed at exit.
#include "app/OvPlatformUtils.h"

#include "keyboard/OvKeyboardLayoutTables.h"
#include "keyboard/OvKeyboardLocale.h"

#include <QCoreApplication>

#include <memory>
#include <vector>

namespace {

struct LayoutEntry
{
    const char *name;
    const char *localeName;
    const char *flag;
    const OvKeyboardLayoutTables::Table &keys;
};

// In registry order: the index is what the keyboard remembers as the last
// layout chosen.
const LayoutEntry layoutEntries[] = {
    {QT_TRANSLATE_NOOP("OvPlatformUtils", "Polish"), "pl", ":/images/flags/pl.png", OvKeyboardLayoutTables::polish},
    {QT_TRANSLATE_NOOP("OvPlatformUtils", "English"), "en", ":/images/flags/en.png", OvKeyboardLayoutTables::english},
    {QT_TRANSLATE_NOOP("OvPlatformUtils", "French"), "fr", ":/images/flags/fr.png", OvKeyboardLayoutTables::french},
    {QT_TRANSLATE_NOOP("OvPlatformUtils", "Swiss French"), "fr-CH", ":/images/flags/fr.png",
     OvKeyboardLayoutTables::swissFrench},
    {QT_TRANSLATE_NOOP("OvPlatformUtils", "German"), "de", ":/images/flags/de.png", OvKeyboardLayoutTables::german},
    {QT_TRANSLATE_NOOP("OvPlatformUtils", "Russian"), "ru", ":/images/flags/ru.png", OvKeyboardLayoutTables::russian},
};

struct LayoutRegistry
{
    std::vector<std::unique_ptr<OvKeyboardLocale>> owned;
    std::vector<OvKeyboardLocale *> layouts;
};

std::unique_ptr<LayoutRegistry> registry;
// Stays at its value when the registry is freed; only the registry's
// presence says whether there is a keyboard.
int layoutCount = 0;

} // namespace

void OvPlatformUtils::initializeKeyboardLayouts()
{
    if (registry)
        return;
    registry = std::make_unique<LayoutRegistry>();
    for (const LayoutEntry &entry : layoutEntries) {
        // Translated once, in the language of the start.
        registry->owned.push_back(std::make_unique<OvKeyboardLocale>(
            QCoreApplication::translate("OvPlatformUtils", entry.name), QString::fromLatin1(entry.localeName),
            QIcon(QString::fromLatin1(entry.flag)), entry.keys.data()));
        registry->layouts.push_back(registry->owned.back().get());
    }
    layoutCount = int(registry->layouts.size());
}

void OvPlatformUtils::destroyKeyboardLayouts()
{
    registry.reset();
}

bool OvPlatformUtils::hasVirtualKeyboard()
{
    return registry && layoutCount > 0;
}

OvKeyboardLocale *const *OvPlatformUtils::getKeyboardLayouts(int &count)
{
    count = layoutCount;
    return registry ? registry->layouts.data() : nullptr;
}
