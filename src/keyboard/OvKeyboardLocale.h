#pragma once

#include <QIcon>
#include <QString>

struct OvKeyDefinition;

// One layout of the on-screen keyboard: its name in the layout menu, the
// locale code the layout key shows, its flag and its key table, which it
// only points to (the tables are constants of the program).
class OvKeyboardLocale
{
public:
    // The palette's character keys, one table entry each.
    static constexpr int keyCount = 47;

    OvKeyboardLocale(const QString &name, const QString &localeName, const QIcon &icon,
                     const OvKeyDefinition *keyTable);

    QString name() const { return mName; }
    QString localeName() const { return mLocaleName; }
    QIcon icon() const { return mIcon; }
    // Key record index, 0 to keyCount - 1; the table entry itself.
    const OvKeyDefinition *keyAt(int index) const;

private:
    QString mName;
    QString mLocaleName;
    QIcon mIcon;
    const OvKeyDefinition *mKeyTable;
};
