#pragma once

#include <QFile>
#include <QIODevice>
#include <QString>

// Writes a file of a document or of the data folder in one step, the way
// QSaveFile does, without its one hazard: QSaveFile follows a symbolic link
// at the path and replaces the file the link points to, wherever that is.
//
// The bytes go to a new file in the target's folder, which takes the
// target's place by a rename when they are all written. Whatever stood at
// the path is never opened for writing: a symbolic link there is replaced
// itself (the file it points to stays as it was), and so are a named pipe, a
// socket or a device node. A folder in its place, or an existing file that
// is not writable, makes the save fail as it does for QSaveFile. Links on
// the way to the folder are followed: only the file itself is checked.
// The bytes are synced to the disk before the rename, unless the folder the
// file is in syncs its files together (OvFolderSync).
class OvSaveFile : public QIODevice
{
    Q_OBJECT

public:
    enum class Access {
        // The mode of the file it replaces, else what the umask gives.
        Shared,
        // Readable and writable by its owner alone, from the first byte on:
        // for files that hold secrets or browsing history.
        Private
    };

    explicit OvSaveFile(const QString &path, Access access = Access::Shared, QObject *parent = nullptr);
    // An unfinished write is dropped; what stood at the path stays.
    ~OvSaveFile() override;

    QString fileName() const { return mPath; }

    // Write-only: any other mode fails.
    bool open(OpenMode mode) override;
    bool flush();
    // Puts the written file in place; false, with the reason in
    // errorString(), when anything failed on the way.
    bool commit();
    void cancelWriting();

    bool seek(qint64 pos) override;
    qint64 size() const override;

    // The whole content in one call, as a writer with open, write and commit.
    static bool writeFile(const QString &path, const QByteArray &bytes, Access access = Access::Shared,
                          QString *error = nullptr);

    enum class AppendResult { Appended, NotARegularFile, Failed };
    // Adds bytes to the end of a regular file at the path, made when missing.
    // Anything else there (a link, a pipe, a device) is neither opened nor
    // written: NotARegularFile leaves the caller to write its whole content
    // with writeFile, which replaces it.
    static AppendResult appendToFile(const QString &path, const QByteArray &bytes, Access access = Access::Shared,
                                     QString *error = nullptr);

protected:
    qint64 readData(char *data, qint64 maxSize) override;
    qint64 writeData(const char *data, qint64 size) override;

private:
    bool fail(const QString &reason);
    void discard();
    // Starts the disk writing what was written so far.
    void startWriteBack();
    // A large file being replaced is held open across the rename, so that
    // the rename only takes its name: giving its blocks back to the file
    // system takes about as long as writing them, and is done when it is
    // let go, on a thread of its own. -1 for none.
    int holdReplacedFile() const;
    static void letGoOfReplacedFile(int descriptor);

    const QString mPath;
    const Access mAccess;
    // The file being written: unnamed until the commit where the file
    // system allows it, else under mTemporaryPath. mFile buffers the
    // writes to its descriptor.
    int mDescriptor = -1;
    QFile mFile;
    QString mTemporaryPath;
    // The permission bits of the regular file being replaced, -1 for none.
    int mReplacedMode = -1;
    bool mWriteError = false;
    // Written since the disk was last asked to start writing.
    qint64 mUnhandedBytes = 0;
};
