/*
 * Passes writes through to a QSaveFile and remembers two things about them: the furthest end
 * reached and whether one came up short. After a short write, writeData() refuses the later ones
 * and neither isWhole() nor commit() can succeed. The caller opens the device, writes, may seek
 * back to overwrite earlier bytes, and then commits; destruction without a commit drops the new
 * file.
 */
#include "app/OvWholeFileWriter.h"

#include <QFileInfo>

OvWholeFileWriter::OvWholeFileWriter(const QString &filePath, QObject *parent)
    : QIODevice(parent)
    , mFile(filePath)
{
}

OvWholeFileWriter::~OvWholeFileWriter()
{
    // Uncommitted, the file aside goes with the save.
    if (mFile.isOpen())
        mFile.cancelWriting();
}

bool OvWholeFileWriter::open(OpenMode mode)
{
    if ((mode & QIODevice::ReadOnly) || !(mode & QIODevice::WriteOnly) || !mFile.open(QIODevice::WriteOnly))
        return false;
    return QIODevice::open(QIODevice::WriteOnly | QIODevice::Unbuffered);
}

bool OvWholeFileWriter::seek(qint64 pos)
{
    return mFile.seek(pos) && QIODevice::seek(pos);
}

qint64 OvWholeFileWriter::size() const
{
    return mEnd;
}

bool OvWholeFileWriter::isWhole()
{
    return !mShortWrite && mFile.isOpen() && mFile.flush() && mFile.error() == QFileDevice::NoError;
}

QString OvWholeFileWriter::readablePath() const
{
    // Goes through the open descriptor, so it holds only while the file is open. Bytes still in
    // the file's buffer do not show there until isWhole() has flushed them.
    return QStringLiteral("/proc/self/fd/%1").arg(mFile.handle());
}

bool OvWholeFileWriter::commit(qint64 expectedBytes)
{
    if (!mFile.isOpen())
        return false;
    const qint64 expected = expectedBytes >= 0 ? expectedBytes : mEnd;
    // isWhole() comes first because it flushes. An empty file counts as a failure, since expected
    // must be above 0.
    const bool whole = isWhole() && expected > 0 && mFile.size() == expected;
    QIODevice::close();
    if (!whole) {
        mFile.cancelWriting();
        return false;
    }
    return mFile.commit() && QFileInfo(mFile.fileName()).size() == expected;
}

QString OvWholeFileWriter::errorText() const
{
    if (mShortWrite)
        return tr("The disk took only part of the file.");
    return mFile.errorString();
}

qint64 OvWholeFileWriter::readData(char *, qint64)
{
    return -1;
}

qint64 OvWholeFileWriter::writeData(const char *data, qint64 size)
{
    if (mShortWrite)
        return -1;
    const qint64 written = mFile.write(data, size);
    if (written != size) {
        mShortWrite = true;
        return -1;
    }
    // After 100 bytes, a seek to 10 and a rewrite of 4 bytes, pos() is 14 and mEnd stays 100.
    mEnd = qMax(mEnd, mFile.pos());
    return written;
}
