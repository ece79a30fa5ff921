#include "app/OvFolderSync.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <system_error>
#include <fcntl.h>
#include <unistd.h>

namespace {

// The innermost object of this thread; mOuter links to the one it replaced.
thread_local OvFolderSync *current = nullptr;

// How often a caller waiting in finish() gets its turn.
constexpr std::chrono::milliseconds waitingTurn(20);
// The most files waiting for their sync, each holding a descriptor: a save
// beyond waits for the worker, so that a package of thousands of files never
// uses up the descriptors the program may have.
constexpr size_t mostHanded = 32;

} // namespace

OvFolderSync::OvFolderSync(const QString &folder)
    : mFolder(QDir::cleanPath(QFileInfo(folder).absoluteFilePath()))
    , mOuter(current)
{
    current = this;
    // Where the system has no thread to give, each file is synced as it is
    // handed over, and the rest when finishing, by the caller.
    try {
        mWorker = std::thread(&OvFolderSync::work, this);
    } catch (const std::system_error &) {
    }
}

OvFolderSync::~OvFolderSync()
{
    if (current == this)
        current = mOuter;
    if (mWorker.joinable()) {
        {
            std::lock_guard<std::mutex> lock(mMutex);
            // Set under the lock, so the worker cannot miss it between testing its condition and
            // going to sleep.
            mGivenUp = true;
        }
        mChanged.notify_all();
        mWorker.join();
    }
    // Duplicates the worker never took; after the join nobody else uses them.
    for (const Handed &handed : mHanded)
        ::close(handed.descriptor);
}

OvFolderSync *OvFolderSync::covering(const QString &path)
{
    if (!current)
        return nullptr;
    const QString file = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    // The added slash keeps "/tmp/doc2/a" from counting as inside "/tmp/doc". Only the innermost
    // object is asked, never its outer ones.
    return file.startsWith(current->mFolder + QLatin1Char('/')) ? current : nullptr;
}

OvFolderSync::Use::Use(OvFolderSync *sync)
    : mOuter(current)
{
    current = sync;
}

OvFolderSync::Use::~Use()
{
    current = mOuter;
}

void OvFolderSync::handOver(int descriptor, const QString &path)
{
    if (!mWorker.joinable()) {
        syncFile(descriptor, path);
        return;
    }
    {
        std::unique_lock<std::mutex> lock(mMutex);
        mChanged.wait(lock, [this] { return mHanded.size() < mostHanded; });
    }
    // A descriptor of its own, so that the file may be closed at once.
    const int own = ::fcntl(descriptor, F_DUPFD_CLOEXEC, 0);
    if (own < 0) {
        if (::fsync(descriptor) != 0)
            failed(path, errno);
        return;
    }
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mHanded.push_back({own, path});
    }
    mChanged.notify_all();
}

bool OvFolderSync::finish(const std::function<void()> &whileWaiting, QString *error)
{
    if (current == this)
        current = mOuter;
    if (!mWorker.joinable())
        syncFolder();
    std::unique_lock<std::mutex> lock(mMutex);
    mFinishing = true;
    mChanged.notify_all();
    while (mWorker.joinable() && !mChanged.wait_for(lock, waitingTurn, [this] { return mFinished; })) {
        lock.unlock();
        if (whileWaiting)
            whileWaiting();
        lock.lock();
    }
    lock.unlock();
    if (mWorker.joinable())
        mWorker.join();
    if (error)
        *error = mError;
    return mError.isEmpty();
}

void OvFolderSync::work()
{
    std::unique_lock<std::mutex> lock(mMutex);
    for (;;) {
        mChanged.wait(lock, [this] { return mGivenUp || mFinishing || !mHanded.empty(); });
        if (mGivenUp)
            return;
        if (mHanded.empty())
            break;
        const Handed handed = mHanded.front();
        mHanded.pop_front();
        lock.unlock();
        mChanged.notify_all();
        syncFile(handed.descriptor, handed.path);
        ::close(handed.descriptor);
        lock.lock();
    }
    lock.unlock();
    syncFolder();
    lock.lock();
    mFinished = true;
    mChanged.notify_all();
}

void OvFolderSync::syncFile(int descriptor, const QString &path)
{
    const bool synced = ::fsync(descriptor) == 0;
    const int cause = errno;
    struct stat status {};
    if (synced && ::fstat(descriptor, &status) == 0) {
        // Without a worker, files are handed over by more than one thread.
        std::lock_guard<std::mutex> lock(mMutex);
        mSynced.insert(QDir::cleanPath(QFileInfo(path).absoluteFilePath()), identityOf(status));
    }
    if (!synced)
        failed(path, cause);
}

void OvFolderSync::syncFolder()
{
    // What is left is what was copied in, and the entries of every folder.
    QDirIterator it(mFolder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext() && !hasFailed()) {
        const QString path = it.next();
        const QFileInfo entry = it.fileInfo();
        // A link is an entry of its folder, synced with it.
        if (entry.isSymLink())
            continue;
        struct stat status {};
        const auto synced = mSynced.constFind(path);
        // A file changed or replaced since its sync has another identity and is synced again.
        if (synced != mSynced.constEnd() && ::lstat(QFile::encodeName(path).constData(), &status) == 0
            && synced.value() == identityOf(status))
            continue;
        syncPath(path, entry.isDir());
    }
    if (!hasFailed())
        syncPath(mFolder, true);
}

void OvFolderSync::syncPath(const QString &path, bool isFolder)
{
    // O_NOFOLLOW refuses a link put in the entry's place, and O_NONBLOCK keeps a FIFO without a
    // writer from blocking the open.
    const int descriptor = ::open(QFile::encodeName(path).constData(),
                                  O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC
                                      | (isFolder ? O_DIRECTORY : 0));
    if (descriptor < 0) {
        failed(path, errno);
        return;
    }
    const bool synced = ::fsync(descriptor) == 0;
    // Kept before close(), which may overwrite errno.
    const int cause = errno;
    ::close(descriptor);
    if (!synced)
        failed(path, cause);
}

OvFolderSync::FileIdentity OvFolderSync::identityOf(const struct stat &status)
{
    return {status.st_dev, status.st_ino, status.st_ctim.tv_sec, status.st_ctim.tv_nsec};
}

bool OvFolderSync::hasFailed()
{
    std::lock_guard<std::mutex> lock(mMutex);
    return !mError.isEmpty();
}

// Called from the worker and from handOver(), without the lock held; later failures leave the
// first text unchanged.
void OvFolderSync::failed(const QString &path, int error)
{
    std::lock_guard<std::mutex> lock(mMutex);
    if (mError.isEmpty())
        mError = QDir(mFolder).relativeFilePath(path) + QStringLiteral(": ")
                 + QString::fromLocal8Bit(std::strerror(error));
}
