#pragma once

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QTemporaryDir>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

// Something planted in place of a file the program saves, to show that the
// save never writes through it: a symbolic link to a file outside the
// folder, or a named pipe.
//
// For a pipe a reader is held open from the start, so that whatever the
// program writes into it stays there to be found; and a watchdog opens its
// writing end once the program has waited on it for long, so that a save
// that blocks on the pipe ends and the test fails instead of hanging.
class OvPlantedFile
{
public:
    enum Kind { LinkToOutsideFile, NamedPipe };

    static QByteArray outsideBytes() { return QByteArrayLiteral("; the outside file, which no save may change\n"); }

    // Nothing is planted before plant(); the file a link points to lies in a
    // folder of its own.
    OvPlantedFile(const QString &path, Kind kind)
        : mPath(path)
        , mKind(kind)
        , mOutside(mOutsideFolder.filePath(QStringLiteral("outside-") + QFileInfo(path).fileName()))
    {
    }

    // Puts the link or the pipe at the path, in place of what stood there.
    bool plant()
    {
        QDir().mkpath(QFileInfo(mPath).path());
        QFile::remove(mPath);
        if (mKind == LinkToOutsideFile) {
            QFile outside(mOutside);
            mPlanted = mOutsideFolder.isValid() && outside.open(QIODevice::WriteOnly | QIODevice::Truncate)
                       && outside.write(outsideBytes()) == outsideBytes().size() && outside.flush()
                       && outside.setFileTime(outsideTime(), QFileDevice::FileModificationTime);
            outside.close();
            mPlanted = mPlanted && QFile::link(mOutside, mPath);
            return mPlanted;
        }
        const QByteArray native = QFile::encodeName(mPath);
        mPlanted = ::mkfifo(native.constData(), 0600) == 0;
        mReader = mPlanted ? ::open(native.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC) : -1;
        mPlanted = mReader >= 0;
        if (mPlanted)
            mWatchdog = std::thread([this, native]() { watch(native); });
        return mPlanted;
    }

    ~OvPlantedFile()
    {
        stopWatching();
        if (mReader >= 0)
            ::close(mReader);
    }

    OvPlantedFile(const OvPlantedFile &) = delete;
    OvPlantedFile &operator=(const OvPlantedFile &) = delete;

    QString outsidePath() const { return mOutside; }

    // After the save: the outside file kept its bytes and its modification
    // time, or the pipe was neither waited on nor written into.
    bool untouched(QString *why)
    {
        stopWatching();
        if (!mPlanted)
            return fail(why, QStringLiteral("nothing was planted"));
        if (mKind == LinkToOutsideFile) {
            QFile outside(mOutside);
            const QByteArray bytes = outside.open(QIODevice::ReadOnly) ? outside.readAll() : QByteArray();
            if (bytes != outsideBytes())
                return fail(why, QStringLiteral("the file the link points to was changed"));
            if (QFileInfo(mOutside).lastModified() != outsideTime())
                return fail(why, QStringLiteral("the file the link points to was touched"));
            return true;
        }
        if (mWaitedOn)
            return fail(why, QStringLiteral("the save waited on the pipe"));
        char buffer[4096];
        const ssize_t n = ::read(mReader, buffer, sizeof buffer);
        if (n > 0)
            return fail(why, QStringLiteral("the save wrote %1 bytes into the pipe").arg(n));
        return true;
    }

    // The path holds a regular file now: what was planted there is gone.
    bool replacedByRegularFile() const
    {
        struct stat status {};
        return ::lstat(QFile::encodeName(mPath).constData(), &status) == 0 && S_ISREG(status.st_mode);
    }

    // The permission bits of what stands at a path (a link itself, not
    // what it points to); -1 for nothing.
    static int permissionsAt(const QString &path)
    {
        struct stat status {};
        return ::lstat(QFile::encodeName(path).constData(), &status) == 0 ? int(status.st_mode & 07777) : -1;
    }

private:
    static QDateTime outsideTime() { return QDateTime(QDate(2001, 2, 3), QTime(4, 5, 6), Qt::UTC); }

    static bool fail(QString *why, const QString &reason)
    {
        if (why)
            *why = reason;
        return false;
    }

    void watch(const QByteArray &native)
    {
        std::unique_lock<std::mutex> lock(mMutex);
        if (mCondition.wait_for(lock, std::chrono::seconds(20), [this]() { return mDone; }))
            return;
        // Whoever waits to read gets a writer, and then the end of the pipe.
        mWaitedOn = true;
        const int writer = ::open(native.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        if (writer >= 0)
            ::close(writer);
    }

    void stopWatching()
    {
        {
            std::lock_guard<std::mutex> lock(mMutex);
            mDone = true;
        }
        mCondition.notify_all();
        if (mWatchdog.joinable())
            mWatchdog.join();
    }

    const QString mPath;
    const Kind mKind;
    QTemporaryDir mOutsideFolder;
    const QString mOutside;
    bool mPlanted = false;
    int mReader = -1;
    std::thread mWatchdog;
    std::mutex mMutex;
    std::condition_variable mCondition;
    bool mDone = false;
    std::atomic<bool> mWaitedOn{false};
};
