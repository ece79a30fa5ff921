/*
 * Reads a source device in pieces into a window, lets a subclass turn the window into output, and
 * serves reads from that output. readData calls scanNext until the output suffices; scanNext uses
 * fill, the find methods and passPlainMarkup to look ahead and pass to move bytes on. Both buffers
 * have a position up to which they are used up, and the used bytes are dropped later, in fill and
 * readData.
 */
#include "storage/OvByteScanningDevice.h"

#include <cstring>

namespace {

// What the source is read by at a time.
constexpr qint64 sourcePieceBytes = 1 << 20;

} // namespace

OvByteScanningDevice::OvByteScanningDevice(QIODevice *source, QObject *parent)
    : QIODevice(parent)
    , mSource(source)
{
    // Unbuffered, so that QIODevice keeps no further copy of what the output already holds.
    open(QIODevice::ReadOnly | QIODevice::Unbuffered);
}

qint64 OvByteScanningDevice::bytesAvailable() const
{
    // Counts scanned bytes, so 0 does not mean the end; atEnd tells that.
    return mOutput.size() - mOutputPosition + QIODevice::bytesAvailable();
}

bool OvByteScanningDevice::atEnd() const
{
    return mSourceEnded && mPosition == mWindow.size() && mOutputPosition == mOutput.size();
}

qint64 OvByteScanningDevice::readData(char *data, qint64 maxSize)
{
    if (mOutputPosition == mOutput.size()) {
        mOutput.resize(0);
        mOutputPosition = 0;
    }
    // Never handing on nothing before the end, which the XML reader would
    // take for the end.
    for (;;) {
        const qint64 available = mOutput.size() - mOutputPosition;
        const bool ended = mSourceEnded && mPosition == mWindow.size();
        // Each scanNext has to use up window bytes, add output or run the source to its end, or
        // this loop would not finish.
        if (ended || available >= maxSize || (available > 0 && scannedFarEnough()))
            break;
        scanNext();
    }
    const qint64 count = qMin(maxSize, mOutput.size() - mOutputPosition);
    std::memcpy(data, mOutput.constData() + mOutputPosition, size_t(count));
    mOutputPosition += count;
    return count;
}

bool OvByteScanningDevice::fill(qint64 count)
{
    // Can move the window's memory, so pointers into it are void after a call while offsets from
    // the current position still hold. With 100 bytes, position 90 and a count of 20, the first 90
    // go and the next piece is appended to the last 10.
    while (mWindow.size() - mPosition < count) {
        if (mSourceEnded)
            return false;
        // Offsets are kept from the current position, which the bytes before
        // it are given up for.
        mWindow.remove(0, int(mPosition));
        mPosition = 0;
        const QByteArray piece = mSource->read(sourcePieceBytes);
        if (piece.isEmpty()) {
            mSourceEnded = true;
            return false;
        }
        mWindow += piece;
    }
    return true;
}

bool OvByteScanningDevice::startsWith(const char *text)
{
    const qint64 size = qint64(std::strlen(text));
    return fill(size) && std::memcmp(mWindow.constData() + mPosition, text, size_t(size)) == 0;
}

qint64 OvByteScanningDevice::find(const char *needle, qint64 from)
{
    const qint64 size = qint64(std::strlen(needle));
    for (;;) {
        const int found = mWindow.indexOf(needle, int(mPosition + from));
        if (found >= 0)
            return found - mPosition;
        const qint64 available = mWindow.size() - mPosition;
        // The needle may straddle two pieces, so the last size - 1 bytes are searched again: for
        // "-->" with 10 bytes available the search resumes at 8.
        from = qMax(from, available - size + 1);
        if (!fill(available + 1))
            return -1;
    }
}

qint64 OvByteScanningDevice::findByte(char byte, qint64 from)
{
    for (;;) {
        const qint64 available = mWindow.size() - mPosition;
        // Taken anew in each round because fill may have moved the bytes.
        const char *bytes = mWindow.constData() + mPosition;
        if (from < available) {
            if (const void *found = std::memchr(bytes + from, byte, size_t(available - from)))
                return static_cast<const char *>(found) - bytes;
            from = available;
        }
        if (!fill(available + 1))
            return -1;
    }
}

void OvByteScanningDevice::pass(qint64 count)
{
    // The bytes must already be in the window; nothing is filled here.
    mOutput.append(mWindow.constData() + mPosition, int(count));
    mPosition += count;
}

bool OvByteScanningDevice::passPlainMarkup()
{
    // Stays -1 when the markup has no end or must not be passed, which leads to stopScanning
    // below.
    qint64 end = -1;
    if (!fill(2)) {
        stopScanning();
        return false;
    }
    if (startsWith("<!--")) {
        // Searching from 4 keeps the dashes of the opening from counting as part of the end, as in
        // "<!-->".
        end = find("-->", 4);
        if (end >= 0)
            pass(end + 3);
    } else if (startsWith("<![CDATA[")) {
        end = find("]]>", 9);
        if (end >= 0)
            pass(end + 3);
    } else if (at(1) == '?') {
        end = find("?>", 2);
        // The space after "<?xml" tells the declaration from instructions such as
        // "<?xml-stylesheet".
        if (end >= 0 && startsWith("<?xml") && end > 5 && isSpace(at(5)) && !declaresUtf8(end))
            end = -1;
        if (end >= 0)
            pass(end + 2);
    } else if (at(1) != '!') {
        return true;
    }
    if (end < 0)
        stopScanning();
    return false;
}

bool OvByteScanningDevice::declaresUtf8(qint64 end) const
{
    const QByteArray declaration = mWindow.mid(int(mPosition), int(end));
    const int name = declaration.indexOf("encoding");
    // XML without a named encoding is read as UTF-8 here.
    if (name < 0)
        return true;
    int i = name + 8;
    while (i < declaration.size() && isSpace(declaration.at(i)))
        ++i;
    if (i >= declaration.size() || declaration.at(i) != '=')
        return false;
    ++i;
    while (i < declaration.size() && isSpace(declaration.at(i)))
        ++i;
    if (i >= declaration.size() || (declaration.at(i) != '"' && declaration.at(i) != '\''))
        return false;
    // The value ends at the same kind of quote that opened it. Case is ignored, so 'UTF-8' passes,
    // but "utf8" does not.
    const int close = declaration.indexOf(declaration.at(i), i + 1);
    return close > 0 && declaration.mid(i + 1, close - i - 1).toLower() == "utf-8";
}
