#pragma once

#include <QByteArray>
#include <QIODevice>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

// A write-only device that hands what is written to it, in pieces, to a
// thread of its own, which writes the pieces in order to the target device.
// A writer whose target does slow work per byte (an archive entry that
// deflates, for instance) goes on while the target works. At most a few
// pieces wait, so a fast writer waits for a slow target instead of filling
// memory. The target is used by that thread alone from open() to close().
class OvBackgroundWriter : public QIODevice
{
    Q_OBJECT

public:
    explicit OvBackgroundWriter(QIODevice *target, QObject *parent = nullptr);
    // Closes the device, waiting for the pieces still on their way.
    ~OvBackgroundWriter() override;

    // Write only, and unbuffered: the pieces are this device's buffer.
    bool open(OpenMode mode = QIODevice::WriteOnly) override;
    bool isSequential() const override { return true; }
    // Waits until the target has every byte written.
    void close() override;
    // Whether the target took every byte handed to it so far; a write after
    // a failure fails.
    bool isWhole() const { return !mFailed; }

protected:
    qint64 readData(char *data, qint64 maxSize) override;
    qint64 writeData(const char *data, qint64 size) override;

private:
    void handOver();
    void writePieces();

    QIODevice *mTarget;
    QByteArray mPiece;
    std::mutex mMutex;
    std::condition_variable mChanged;
    std::deque<QByteArray> mPieces;
    bool mEnded = false;
    std::atomic<bool> mFailed{false};
    std::thread mThread;
};
