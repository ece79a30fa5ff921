#include "iwb/OvIwbPointsFilter.h"

#include <QRandomGenerator>

#include <array>
#include <cstring>

namespace {

// The bytes of values kept until the reader gives them up: a page of drawn
// ink holds about a megabyte of them. Beyond it values go on as they came.
constexpr qint64 mostKeptBytes = 64 << 20;
constexpr char pointsName[] = "points=";
constexpr qint64 pointsNameSize = sizeof(pointsName) - 1;

// The bytes of a value the XML reader reads as they stand: no references,
// none of the white space it turns into spaces, nothing of another encoding.
bool isPointsByte(char c)
{
    static const auto plain = [] {
        std::array<bool, 256> all{};
        for (const char *c = "0123456789.,+-eE "; *c; ++c)
            all[size_t(uchar(*c))] = true;
        return all;
    }();
    return plain[size_t(uchar(c))];
}

} // namespace

OvIwbPointsFilter::OvIwbPointsFilter(QIODevice *source, bool keepPoints, QObject *parent)
    : OvByteScanningDevice(source, parent)
    , mKeepPoints(keepPoints)
    // Made afresh for each filter, so that no file can name a value.
    , mReferencePrefix(QByteArray("ov-points-")
                       + QByteArray::number(QRandomGenerator::global()->generate64(), 16) + '-')
{
}

bool OvIwbPointsFilter::points(const QString &value, QByteArray *bytes)
{
    const int prefixSize = mReferencePrefix.size();
    if (value.size() <= prefixSize || value.size() > prefixSize + 20
        || QStringRef(&value, 0, prefixSize) != QLatin1String(mReferencePrefix))
        return false;
    bool ok = false;
    const qint64 number = value.midRef(prefixSize).toLongLong(&ok);
    if (!ok || number < mFirstValue || number >= mFirstValue + qint64(mValues.size()))
        return false;
    *bytes = mValues[size_t(number - mFirstValue)];
    mLastAskedFor = qMax(mLastAskedFor, number);
    return true;
}

void OvIwbPointsFilter::forgetAskedFor()
{
    while (!mValues.empty() && mFirstValue <= mLastAskedFor) {
        mKeptBytes -= mValues.front().size();
        mValues.pop_front();
        ++mFirstValue;
    }
}

void OvIwbPointsFilter::scanNext()
{
    if (!fill(1))
        return;
    switch (mState) {
    case State::Passing:
        pass(mWindow.size() - mPosition);
        return;
    case State::Start:
        // UTF-8, with or without its byte order mark; any other encoding
        // starts otherwise, and then its bytes may mean other characters.
        if (startsWith("\xef\xbb\xbf"))
            pass(3);
        mState = startsWith("<?") || (startsWith("<") && fill(2) && at(1) != 0) ? State::Text : State::Passing;
        return;
    case State::Text: {
        const char *bytes = mWindow.constData() + mPosition;
        const qint64 available = mWindow.size() - mPosition;
        const void *open = std::memchr(bytes, '<', size_t(available));
        if (!open) {
            pass(available);
            return;
        }
        pass(static_cast<const char *>(open) - bytes);
        scanMarkup();
        return;
    }
    case State::Tag:
        scanTag();
        return;
    }
}

void OvIwbPointsFilter::scanMarkup()
{
    if (!passPlainMarkup())
        return;
    // The values of a tag's attributes lie within quotes, so that a '>' ends
    // it only outside them.
    pass(1);
    mState = State::Tag;
    mQuote = 0;
}

void OvIwbPointsFilter::scanTag()
{
    const char *bytes = mWindow.constData() + mPosition;
    const qint64 available = mWindow.size() - mPosition;
    for (qint64 i = 0; i < available; ++i) {
        if (mQuote) {
            // Values are most of a tag's bytes.
            const void *close = std::memchr(bytes + i, mQuote, size_t(available - i));
            if (!close)
                break;
            i = static_cast<const char *>(close) - bytes;
            mQuote = 0;
            continue;
        }
        const char c = bytes[i];
        if (c == '"' || c == '\'') {
            mQuote = c;
        } else if (c == '>') {
            pass(i + 1);
            mState = State::Text;
            return;
        } else if (isSpace(c)) {
            // An attribute's name starts after white space; one may start
            // beyond the window, which is filled from here on.
            pass(i + 1);
            if (startsWith(pointsName) && fill(pointsNameSize + 1))
                takeValue();
            return;
        }
    }
    pass(available);
}

void OvIwbPointsFilter::takeValue()
{
    const char quote = at(pointsNameSize);
    if ((quote != '"' && quote != '\'') || (mKeepPoints && mKeptBytes >= mostKeptBytes))
        return;
    const qint64 start = pointsNameSize + 1;
    qint64 end = start;
    for (;;) {
        if (!fill(end + 1)) {
            stopScanning();
            return;
        }
        const char *bytes = mWindow.constData() + mPosition;
        const qint64 available = mWindow.size() - mPosition;
        while (end < available && isPointsByte(bytes[end]))
            ++end;
        if (end < available)
            break;
    }
    if (at(end) != quote)
        return;
    mOutput.append(pointsName, int(pointsNameSize));
    mOutput.append(quote);
    if (mKeepPoints) {
        mOutput += mReferencePrefix;
        mOutput += QByteArray::number(mFirstValue + qint64(mValues.size()));
        mValues.push_back(mWindow.mid(int(mPosition + start), int(end - start)));
        mKeptBytes += end - start;
    }
    mOutput.append(quote);
    mPosition += end + 1;
}
