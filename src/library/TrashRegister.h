#pragma once

#include "library/RegisteryEntry.h"

#include <QMap>
#include <QString>

class OvFeaturesController;

// The register of the library's trash: for each name in the trash folder the
// place the element was deleted from, kept in the file "trashRegister" of the
// data folder, one line "name;former folder;former virtual directory" per
// element, sorted by name. Fields escape ";", "%" and line ends as "%3B",
// "%25", "%0A" and "%0D", so that no name can break a line; a "%" followed by
// anything else is read as it stands, as older registers wrote it.
class TrashRegister
{
public:
    // Loads the file; lines for names the trash folder no longer holds are
    // dropped. The controller picks the category of items without a line.
    explicit TrashRegister(OvFeaturesController &controller);

    // Gives every item of the trash folder without an entry one, from the
    // category its name belongs to (that category's user folder). The
    // register is not saved here.
    void registerUnknownItems(const QString &trashFolder);
    void addEntry(const QString &name, const QString &formerLocalPath, const QString &formerVirtualPath);
    // The entry, or an entry of empty texts.
    RegisteryEntry entry(const QString &name) const;
    int removeEntry(const QString &name);
    // Rewrites the file from memory; false, with a warning, when it could not.
    bool save() const;

    QString filePath() const { return mFilePath; }

    static QString escapeField(const QString &field);
    static QString unescapeField(const QString &field);

private:
    void load();

    QMap<QString, RegisteryEntry> mEntries;
    QString mFilePath;
    OvFeaturesController &mController;
};
