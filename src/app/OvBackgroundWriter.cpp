#include "app/OvBackgroundWriter.h"

#include <system_error>

namespace {

// Large enough that handing a piece over costs nothing beside writing it,
// small enough that the waiting pieces stay a small part of memory.
constexpr int pieceBytes = 256 * 1024;
constexpr size_t waitingPieces = 4;

} // namespace

OvBackgroundWriter::OvBackgroundWriter(QIODevice *target, QObject *parent)
    : QIODevice(parent)
    , mTarget(target)
{
}

OvBackgroundWriter::~OvBackgroundWriter()
{
    close();
}

bool OvBackgroundWriter::open(OpenMode mode)
{
    if (isOpen() || (mode & ~QIODevice::Unbuffered) != QIODevice::WriteOnly)
        return false;
    mEnded = false;
    mFailed = false;
    mPiece.clear();
    mPiece.reserve(pieceBytes);
    if (!QIODevice::open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return false;
    // Where the system has no thread to give, the bytes go to the target as
    // they come: slower, but the save is made.
    try {
        mThread = std::thread([this] { writePieces(); });
    } catch (const std::system_error &) {
        mPiece = QByteArray();
    }
    return true;
}

void OvBackgroundWriter::close()
{
    if (!isOpen())
        return;
    if (mThread.joinable()) {
        handOver();
        {
            std::lock_guard<std::mutex> lock(mMutex);
            mEnded = true;
        }
        mChanged.notify_all();
        mThread.join();
    }
    QIODevice::close();
}

qint64 OvBackgroundWriter::readData(char *, qint64)
{
    return -1;
}

qint64 OvBackgroundWriter::writeData(const char *data, qint64 size)
{
    if (mFailed)
        return -1;
    if (!mThread.joinable()) {
        if (mTarget->write(data, size) == size)
            return size;
        mFailed = true;
        return -1;
    }
    mPiece.append(data, int(size));
    if (mPiece.size() >= pieceBytes)
        handOver();
    return size;
}

void OvBackgroundWriter::handOver()
{
    if (mPiece.isEmpty())
        return;
    {
        std::unique_lock<std::mutex> lock(mMutex);
        mChanged.wait(lock, [this] { return mPieces.size() < waitingPieces; });
        mPieces.push_back(std::move(mPiece));
    }
    mChanged.notify_all();
    mPiece = QByteArray();
    mPiece.reserve(pieceBytes);
}

void OvBackgroundWriter::writePieces()
{
    for (;;) {
        QByteArray piece;
        {
            std::unique_lock<std::mutex> lock(mMutex);
            mChanged.wait(lock, [this] { return !mPieces.empty() || mEnded; });
            if (mPieces.empty())
                return;
            piece = std::move(mPieces.front());
            mPieces.pop_front();
        }
        mChanged.notify_all();
        // After a failure the pieces are only taken, so the writer never
        // waits for room that does not come.
        if (!mFailed && mTarget->write(piece) != piece.size())
            mFailed = true;
    }
}
