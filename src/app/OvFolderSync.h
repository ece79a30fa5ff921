#pragma once

#include <QHash>
#include <QString>

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <tuple>

#include <sys/stat.h>

// Makes the files of a folder that is filled first and put in place whole
// afterwards (a document being imported) durable once, together, rather
// than file by file as each is written.
//
// While it lives, an OvSaveFile committed on this thread below the folder
// skips its own sync and hands the file over instead; a thread of its own
// syncs each file handed over while the next is written. finish() then
// syncs whatever else the folder holds (files copied in, the folders'
// entries) and tells whether all of it reached the disk: only then may the
// folder take its place. Saves elsewhere sync as always.
class OvFolderSync
{
public:
    explicit OvFolderSync(const QString &folder);
    // Without finish() nothing more is synced: the folder is given up.
    ~OvFolderSync();

    OvFolderSync(const OvFolderSync &) = delete;
    OvFolderSync &operator=(const OvFolderSync &) = delete;

    // The one for the file at that path, on this thread; null when none
    // takes it and its save syncs by itself.
    static OvFolderSync *covering(const QString &path);
    // While it lives, the saves committed on the thread that made it are
    // taken over by the sync given, as on the sync's own thread: for a
    // thread that writes the folder's files for it, before it finishes.
    class Use
    {
    public:
        explicit Use(OvFolderSync *sync);
        ~Use();
        Use(const Use &) = delete;
        Use &operator=(const Use &) = delete;

    private:
        OvFolderSync *const mOuter;
    };
    // Takes over the sync of the file at that path, open at that
    // descriptor, which stays the caller's to close; while many files wait
    // for their sync already, it waits for the worker first.
    void handOver(int descriptor, const QString &path);

    // Waits until everything in the folder, down to its folders' entries,
    // is on the disk, calling whileWaiting now and then meanwhile; false,
    // with the first file that failed and why in error, when anything could
    // not be synced. Files saved after it are no longer taken over.
    bool finish(const std::function<void()> &whileWaiting, QString *error);

private:
    // A file's device, inode and change time: a file changed in any way, or
    // another file under its name, has another.
    using FileIdentity = std::tuple<dev_t, ino_t, time_t, long>;
    static FileIdentity identityOf(const struct stat &status);

    void work();
    // Syncs a file handed over, remembering it as synced.
    void syncFile(int descriptor, const QString &path);
    // Syncs every entry below the folder and the folder itself.
    void syncFolder();
    void syncPath(const QString &path, bool isFolder);
    void failed(const QString &path, int error);
    bool hasFailed();

    const QString mFolder;
    OvFolderSync *const mOuter;
    std::mutex mMutex;
    std::condition_variable mChanged;
    struct Handed {
        int descriptor;
        QString path;
    };
    std::deque<Handed> mHanded;
    bool mFinishing = false;
    bool mFinished = false;
    bool mGivenUp = false;
    // The files the worker synced, as they were then, which the last round
    // over the folder need not sync again. The worker's own, or the caller's
    // where there is no worker.
    QHash<QString, FileIdentity> mSynced;
    // The first failure, empty while there is none.
    QString mError;
    std::thread mWorker;
};
