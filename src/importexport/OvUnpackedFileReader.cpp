#include "importexport/OvUnpackedFileReader.h"

#include <QDir>
#include <QFileInfo>

#include <chrono>

namespace {

QString samePath(const QString &path)
{
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

} // namespace

OvUnpackedFileReader::OvUnpackedFileReader(const QString &path, std::function<void()> whileWaiting, int interval)
    : mPath(samePath(path))
    , mWhileWaiting(std::move(whileWaiting))
    , mInterval(interval)
{
    mFile.setFileName(mPath);
    // Unbuffered: a buffered read would wait to fill its buffer, for bytes
    // the unpacking may hold back until the read is done.
    QIODevice::open(QIODevice::ReadOnly | QIODevice::Unbuffered);
}

void OvUnpackedFileReader::written(const QString &path, qint64 bytes)
{
    if (samePath(path) != mPath)
        return;
    {
        const std::lock_guard<std::mutex> lock(mMutex);
        if (bytes == 0)
            ++mTimesMade;
        mBytes = bytes;
    }
    mChanged.notify_all();
}

void OvUnpackedFileReader::finish(bool unpacked)
{
    {
        const std::lock_guard<std::mutex> lock(mMutex);
        mFinished = true;
        mUnpacked = unpacked;
    }
    mChanged.notify_all();
}

bool OvUnpackedFileReader::readsTheFileLeft() const
{
    const std::lock_guard<std::mutex> lock(mMutex);
    return mFinished && mUnpacked && mTimesMade == 1;
}

qint64 OvUnpackedFileReader::readData(char *data, qint64 maximum)
{
    for (;;) {
        qint64 available = 0;
        bool finished = false;
        bool unpacked = false;
        {
            std::unique_lock<std::mutex> lock(mMutex);
            const qint64 position = mFile.isOpen() ? mFile.pos() : 0;
            const auto moved = [&] { return mFinished || mTimesMade > 1 || (mTimesMade == 1 && mBytes > position); };
            if (!moved())
                mChanged.wait_for(lock, std::chrono::milliseconds(mInterval), moved);
            if (mTimesMade > 1)
                return -1;
            available = mTimesMade == 1 ? mBytes - position : 0;
            finished = mFinished;
            unpacked = mUnpacked;
        }
        // Made once, the file is only ever appended to while it is read.
        if (available > 0 && !mFile.isOpen() && !mFile.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
            return -1;
        if (available > 0) {
            // Fewer bytes than told of: the file was made again meanwhile.
            const qint64 read = mFile.read(data, qMin(maximum, available));
            return read > 0 ? read : -1;
        }
        if (finished)
            return unpacked ? 0 : -1;
        if (mWhileWaiting)
            mWhileWaiting();
    }
}
