#include "iwb/OvIwbPointsFilter.h"

#include "iwb/OvIwbNames.h"

#include <QRandomGenerator>
#include <QVarLengthArray>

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

OvIwbPointsFilter::OvIwbPointsFilter(QIODevice *source, Pass pass, QObject *parent)
    : OvByteScanningDevice(source, parent)
    , mPass(pass)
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
    if (mPass == Pass::Structure) {
        scanStructureTag();
        return;
    }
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
            i = findIn(bytes, i, available, mQuote);
            if (i < 0)
                break;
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

void OvIwbPointsFilter::scanStructureTag()
{
    static const QByteArray entries[] = {OvIwbNames::groupElement.toLatin1(), OvIwbNames::recordElement.toLatin1()};
    const qint64 end = tagEnd();
    if (end < 0) {
        stopScanning();
        return;
    }
    if (at(1) == '/') {
        if (--mDepth < 0)
            stopScanning();
        if (mDepth < 2)
            mInEntry = false;
        pass(end + 1);
        return;
    }
    const bool selfClosing = at(end - 1) == '/';
    qint64 nameEnd = 1;
    while (nameEnd < end && !isSpace(at(nameEnd)) && at(nameEnd) != '/')
        ++nameEnd;
    const int depth = mDepth + 1;
    if (depth == 2) {
        const QByteArray name = QByteArray::fromRawData(mWindow.constData() + mPosition + 1, int(nameEnd - 1));
        const QByteArray localName = name.mid(name.lastIndexOf(':') + 1);
        mInEntry = localName == entries[0] || localName == entries[1];
    }
    const qint64 last = selfClosing ? end - 1 : end;
    if (depth > 1 && !mInEntry && plainAttributes(nameEnd, last)) {
        mOutput.append(mWindow.constData() + mPosition, int(nameEnd));
        mOutput.append(selfClosing ? "/>" : ">");
        mPosition += end + 1;
    } else {
        pass(end + 1);
    }
    if (selfClosing && depth == 2)
        mInEntry = false;
    if (!selfClosing)
        mDepth = depth;
}

bool OvIwbPointsFilter::plainAttributes(qint64 from, qint64 last) const
{
    const char *bytes = mWindow.constData() + mPosition;
    const auto nameStart = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; };
    const auto nameByte = [&](char c) { return nameStart(c) || (c >= '0' && c <= '9') || c == '.' || c == '-'; };
    const auto valueByte = [](char c) { return c >= 0x20 && c < 0x7f && c != '&' && c != '<'; };
    QVarLengthArray<QByteArray, 16> names;
    qint64 i = from;
    for (;;) {
        const qint64 spaceStart = i;
        while (i < last && isSpace(bytes[i]))
            ++i;
        if (i == last)
            return true;
        if (i == spaceStart || !nameStart(bytes[i]))
            return false;
        const qint64 nameStartAt = i;
        while (i < last && nameByte(bytes[i]))
            ++i;
        const QByteArray name = QByteArray::fromRawData(bytes + nameStartAt, int(i - nameStartAt));
        // A default namespace would change what the element's name means.
        if (name == "xmlns" || names.contains(name))
            return false;
        names.append(name);
        while (i < last && isSpace(bytes[i]))
            ++i;
        if (i == last || bytes[i] != '=')
            return false;
        ++i;
        while (i < last && isSpace(bytes[i]))
            ++i;
        if (i == last || (bytes[i] != '"' && bytes[i] != '\''))
            return false;
        const char quote = bytes[i++];
        while (i < last && bytes[i] != quote) {
            if (!valueByte(bytes[i]))
                return false;
            ++i;
        }
        if (i == last)
            return false;
        ++i;
    }
}

void OvIwbPointsFilter::takeValue()
{
    const char quote = at(pointsNameSize);
    if ((quote != '"' && quote != '\'') || mKeptBytes >= mostKeptBytes)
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
    mOutput += mReferencePrefix;
    mOutput += QByteArray::number(mFirstValue + qint64(mValues.size()));
    mValues.push_back(mWindow.mid(int(mPosition + start), int(end - start)));
    mKeptBytes += end - start;
    mOutput.append(quote);
    mPosition += end + 1;
}
