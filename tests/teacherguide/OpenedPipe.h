#pragma once

#include <QFile>
#include <QString>

#include <atomic>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

// A named pipe that tells whether anything opened it for reading. A watcher
// keeps trying the pipe's writing end, which opens only while a reader has
// the pipe open; it then closes it again at once, so that the reader sees
// the end of the data instead of waiting for ever.
class OpenedPipe
{
public:
    explicit OpenedPipe(const QString &path)
        : mPath(QFile::encodeName(path))
    {
        mMade = ::mkfifo(mPath.constData(), 0600) == 0;
        if (mMade)
            mWatcher = std::thread([this] { watch(); });
    }
    ~OpenedPipe()
    {
        mStop = true;
        if (mWatcher.joinable())
            mWatcher.join();
        ::unlink(mPath.constData());
    }
    OpenedPipe(const OpenedPipe &) = delete;
    OpenedPipe &operator=(const OpenedPipe &) = delete;

    bool isMade() const { return mMade; }
    bool wasOpened() const { return mOpened; }

private:
    void watch()
    {
        while (!mStop) {
            const int fd = ::open(mPath.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd >= 0) {
                mOpened = true;
                ::close(fd);
            }
            ::usleep(500);
        }
    }

    QByteArray mPath;
    bool mMade = false;
    std::atomic<bool> mStop{false};
    std::atomic<bool> mOpened{false};
    std::thread mWatcher;
};
