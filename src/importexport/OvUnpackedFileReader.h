#pragma once

#include <QFile>
#include <QIODevice>
#include <QString>

#include <condition_variable>
#include <functional>
#include <mutex>

// Reads one file of a package while another thread unpacks the package
// (OvArchiveReader::unpack, told each piece it writes): a read waits for
// the bytes not yet written, so the file is read through as it is made.
// The read ends once the unpacking is over. A second file of the same name
// in the package would overwrite what was read: the read then fails, and
// readsTheFileLeft is false, as it is after a failed unpacking.
class OvUnpackedFileReader : public QIODevice
{
public:
    // Open once made. whileWaiting runs on the reading thread at most every
    // interval milliseconds while it waits.
    OvUnpackedFileReader(const QString &path, std::function<void()> whileWaiting, int interval);

    // Of the unpacking thread: each piece written, and the end.
    void written(const QString &path, qint64 bytes);
    void finish(bool unpacked);

    // After finish: what was read is the whole file the unpacking left.
    bool readsTheFileLeft() const;

    bool isSequential() const override { return true; }

protected:
    qint64 readData(char *data, qint64 maximum) override;
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    QString mPath;
    std::function<void()> mWhileWaiting;
    int mInterval;
    QFile mFile;
    // Only under the mutex: how far the unpacking has got with the file.
    mutable std::mutex mMutex;
    std::condition_variable mChanged;
    int mTimesMade = 0;
    qint64 mBytes = 0;
    bool mFinished = false;
    bool mUnpacked = false;
};
