#pragma once

#include <QSettings>

// A settings file of the user's own (INI) that QSettings reads and writes in
// place, made safe against what may stand at its path.
//
// QSettings saves through QSaveFile, which follows a symbolic link at the
// path and replaces the file it points to, and it opens whatever is there
// for reading, a named pipe too, which waits for a writer without end. So
// whenever the settings are about to read or write the file, anything at the
// path that is not a regular file is replaced by one (through OvSaveFile):
// a link to a regular file by a copy of what it points to, anything else (a
// pipe, a device, a link to either, a dangling link) by an empty file. A
// folder there is left for QSettings to fail on.
//
// The file is readable by its owner alone: it is made, empty, as soon as
// the settings are, since the settings files hold secrets (the password
// vault, cookies) and browsing history. A file an older run left open to
// others is closed to them.
class OvSettingsFile : public QSettings
{
public:
    // The INI file at the path.
    explicit OvSettingsFile(const QString &path, QObject *parent = nullptr);
    // The application's settings in the user's configuration folder: the
    // file and fallbacks that QSettings() reads.
    explicit OvSettingsFile(QObject *parent = nullptr);
    // Writes what is pending, as QSettings does.
    ~OvSettingsFile() override;

    // Hides QSettings::sync(), whose write would not be prepared.
    void sync();

    // The file that QSettings() writes for this application and organisation.
    static QString applicationSettingsPath();

protected:
    // The settings write their pending changes on an update request.
    bool event(QEvent *event) override;

private:
    // Makes the path fit for the settings to read or write; returns it.
    static QString prepare(const QString &path);
    static QObject *preparedApplicationSettings(QObject *parent);
    // Runs QSettings' own save after preparing the file for it.
    template<typename Save>
    void preparedSave(Save save);
};
