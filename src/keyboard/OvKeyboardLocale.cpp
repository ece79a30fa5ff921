/*
 * Bundles one layout's names and flag with a bare pointer to its key table and hands out the
 * table's entries by index.
 */
#include "keyboard/OvKeyboardLocale.h"

#include "keyboard/OvKeyDefinition.h"

OvKeyboardLocale::OvKeyboardLocale(const QString &name, const QString &localeName, const QIcon &icon,
                                   const OvKeyDefinition *keyTable)
    : mName(name)
    , mLocaleName(localeName)
    , mIcon(icon)
    , mKeyTable(keyTable)
{
}

const OvKeyDefinition *OvKeyboardLocale::keyAt(int index) const
{
    // Checked in debug builds only; the table must have keyCount entries and outlive the layout.
    Q_ASSERT(index >= 0 && index < keyCount);
    return mKeyTable + index;
}
