/*
 * Rewrites the bytes of an XML file on their way to the XML reader, taking out long attribute text
 * and leaving short numbered references in its place. scanNext() moves a state machine on by one
 * step, from Start to Text and Tag, or to Passing, copying bytes from the window to the output or
 * replacing them. In the Structure pass tags go through scanStructureTag(); in the other through
 * takeRecord(), or scanTag() and takeValue() where that declines. What was taken out waits in
 * mValues and mRecords, sharing the count mKeptBytes, until points() or record() is asked for it
 * and forgetAskedFor() drops it.
 */
#include "iwb/OvIwbPointsFilter.h"

#include "iwb/OvIwbNames.h"

#include <QRandomGenerator>
#include <QVarLengthArray>
#include <QXmlStreamAttributes>

#include <algorithm>
#include <array>
#include <cstring>

namespace {

// The bytes of values kept until the reader gives them up: a page of drawn
// ink holds about a megabyte of them. Beyond it values go on as they came.
constexpr qint64 mostKeptBytes = 64 << 20;
constexpr char pointsName[] = "points=";
// Without the terminating zero: 7, which is also the offset of the opening quote from the name's
// start.
constexpr qint64 pointsNameSize = sizeof(pointsName) - 1;

// The bytes of a value the XML reader reads as they stand: no references,
// none of the white space it turns into spaces, nothing of another encoding.
bool isPointsByte(char c)
{
    // Built once, at the first call. The index goes through uchar, as a char above 0x7f may be
    // negative.
    static const auto plain = [] {
        std::array<bool, 256> all{};
        for (const char *c = "0123456789.,+-eE "; *c; ++c)
            all[size_t(uchar(*c))] = true;
        return all;
    }();
    return plain[size_t(uchar(c))];
}

bool isNameStart(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}

// A colon is no name byte here, so plainAttributes() declines a tag with a prefixed attribute, a
// namespace declaration among them, and the tag keeps its attributes.
bool isNameByte(char c)
{
    return isNameStart(c) || (c >= '0' && c <= '9') || c == '.' || c == '-';
}

// A polygon's name, unprefixed or of one plain prefix, as the XML reader
// reads it whatever the attributes.
bool isPolygonName(const char *name, qint64 size)
{
    static const QByteArray polygon = OvIwbNames::polygonElement.toLatin1();
    const qint64 local = size - polygon.size();
    if (local < 0 || std::memcmp(name + local, polygon.constData(), size_t(polygon.size())) != 0)
        return false;
    if (local == 0)
        return true;
    // What precedes the local name is a prefix and its colon, so at least two bytes; a colon alone
    // is no prefix.
    if (local < 2 || name[local - 1] != ':' || !isNameStart(name[0]))
        return false;
    return std::all_of(name + 1, name + local - 1, isNameByte);
}

} // namespace

// Tells whether a value holds a byte the XML reader might change or refuse, eight bytes at a time
// and the rest singly. Tabs and line breaks count, as the reader turns them into spaces.
bool OvIwbPointsFilter::otherThanPrintable(const char *bytes, qint64 size)
{
    constexpr quint64 ones = 0x0101010101010101ULL;
    constexpr quint64 highs = 0x8080808080808080ULL;
    // Exact as a whole, though not byte by byte: a word of no byte below n
    // gives 0.
    const auto below = [](quint64 word, quint64 n) { return (word - ones * n) & ~word & highs; };
    // The exclusive or makes a byte equal to c zero, the one value below 1: for '&', 0x26 ^ 0x26
    // is 0, and 0 - 1 borrows into the high bit, which the mask keeps.
    const auto equal = [&](quint64 word, char c) { return below(word ^ (ones * uchar(c)), 1); };
    qint64 i = 0;
    for (; i + 8 <= size; i += 8) {
        quint64 word;
        // Copied rather than read through a cast pointer, since bytes may start at an address not
        // aligned for a quint64.
        std::memcpy(&word, bytes + i, sizeof word);
        if ((word & highs) | below(word, 0x20) | equal(word, 0x7f) | equal(word, '&') | equal(word, '<'))
            return true;
    }
    for (; i < size; ++i) {
        const uchar c = uchar(bytes[i]);
        if (c < 0x20 || c >= 0x7f || c == '&' || c == '<')
            return true;
    }
    return false;
}

// A view into the record's own text, not a copy: it must not outlive the record, which
// forgetAskedFor() drops.
QLatin1String OvIwbPointsFilter::Record::name(int index) const
{
    const Attribute &attribute = mAttributes.at(index);
    return QLatin1String(mText.constData() + attribute.name, attribute.nameSize);
}

QLatin1String OvIwbPointsFilter::Record::value(int index) const
{
    const Attribute &attribute = mAttributes.at(index);
    return QLatin1String(mText.constData() + attribute.value, attribute.valueSize);
}

QLatin1String OvIwbPointsFilter::Record::value(const QString &name) const
{
    for (int i = 0; i < mAttributes.size(); ++i) {
        if (this->name(i) == name)
            return value(i);
    }
    // Null, as the XML reader answers.
    return QLatin1String();
}

// Values and records share the prefix but are numbered separately; whether a reference stands in
// recordAttribute or in another attribute tells which is meant.
OvIwbPointsFilter::OvIwbPointsFilter(QIODevice *source, Pass pass, QObject *parent)
    : OvByteScanningDevice(source, parent)
    , mPass(pass)
    // Made afresh for each filter, so that no file can name a value.
    , mReferencePrefix(QByteArray("ov-points-")
                       + QByteArray::number(QRandomGenerator::global()->generate64(), 16) + '-')
{
}

// The number a reference carries, or -1 if the value is none or names something no longer kept.
// With first 5 and 3 kept, the numbers 5 to 7 are accepted. The length check turns ordinary values
// away before anything is compared, and 20 characters hold any positive qint64.
qint64 OvIwbPointsFilter::referenced(const QStringRef &value, qint64 first, size_t kept) const
{
    const int prefixSize = mReferencePrefix.size();
    if (value.size() <= prefixSize || value.size() > prefixSize + 20
        || value.left(prefixSize) != QLatin1String(mReferencePrefix))
        return -1;
    bool ok = false;
    const qint64 number = value.mid(prefixSize).toLongLong(&ok);
    return ok && number >= first && number < first + qint64(kept) ? number : -1;
}

// Leaves bytes alone and answers false for a value that is no reference, so the caller can read
// the value itself as the text. The value stays kept, and may be asked for again, until
// forgetAskedFor().
bool OvIwbPointsFilter::points(const QString &value, QByteArray *bytes)
{
    const qint64 number = referenced(QStringRef(&value), mFirstValue, mValues.size());
    if (number < 0)
        return false;
    *bytes = mValues[size_t(number - mFirstValue)];
    mLastAskedFor = qMax(mLastAskedFor, number);
    return true;
}

// A tag whose attributes were taken out has the reference as its sole attribute, so any other
// count means an untouched tag. The pointer leads into mRecords and must not be used after
// forgetAskedFor().
const OvIwbPointsFilter::Record *OvIwbPointsFilter::record(const QXmlStreamAttributes &attributes)
{
    if (attributes.size() != 1 || attributes.first().qualifiedName() != QLatin1String(recordAttribute))
        return nullptr;
    const qint64 number = referenced(attributes.first().value(), mFirstRecord, mRecords.size());
    if (number < 0)
        return nullptr;
    mLastRecordAskedFor = qMax(mLastRecordAskedFor, number);
    return &mRecords[size_t(number - mFirstRecord)];
}

// Drops everything up to the highest number asked for, including lower ones nobody asked for;
// later ones belong to tags scanned ahead of the reader and stay. With 10 to 14 kept and 12 the
// last asked for, 13 becomes the first. It moves along with each removal, so that number minus
// first remains the index.
void OvIwbPointsFilter::forgetAskedFor()
{
    while (!mValues.empty() && mFirstValue <= mLastAskedFor) {
        mKeptBytes -= mValues.front().size();
        mValues.pop_front();
        ++mFirstValue;
    }
    while (!mRecords.empty() && mFirstRecord <= mLastRecordAskedFor) {
        mKeptBytes -= mRecords.front().mText.size();
        mRecords.pop_front();
        ++mFirstRecord;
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
        // A zero after '<' is how little-endian UTF-16 starts; such a file is passed on unchanged.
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
    // A declined record has moved neither position nor output, so the tag can still be scanned
    // from its '<' for a points value alone.
    if (takeRecord())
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
        // mQuote outlasts the call: when the window ends inside a value, the next call goes on
        // looking for the same closing quote.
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
            // The position has moved, so bytes and available no longer fit; the next step takes
            // them anew.
            return;
        }
    }
    pass(available);
}

// Needs the whole tag in the window. mDepth counts the open elements: the root is at depth 1, and
// a group or record at depth 2 sets mInEntry for itself and all it holds. Inside an entry
// attributes become records; outside, below the root, they are dropped.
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
        // Back at depth 1 the entry has ended: the end of a child inside it leaves mDepth at 2 or
        // more.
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
    // The root keeps its attributes, and so does a tag whose attributes are not plain, such as one
    // declaring a namespace.
    if (depth > 1 && !mInEntry && plainAttributes(nameEnd, last)) {
        mOutput.append(mWindow.constData() + mPosition, int(nameEnd));
        mOutput.append(selfClosing ? "/>" : ">");
        mPosition += end + 1;
    } else if (!mInEntry || !hasAttributes(nameEnd, last) || !takeRecord(nameEnd, last, end)) {
        pass(end + 1);
    }
    // A self-closing tag has no end tag to reset this, and leaves mDepth as it was.
    if (selfClosing && depth == 2)
        mInEntry = false;
    if (!selfClosing)
        mDepth = depth;
}

// Takes a self-closing polygon whole. One with content, or one whose end tagEnd() does not find,
// is left to scanTag(), which can work across windows.
bool OvIwbPointsFilter::takeRecord()
{
    if (at(1) == '/')
        return false;
    const qint64 end = tagEnd();
    if (end < 0)
        return false;
    qint64 nameEnd = 1;
    while (nameEnd < end && !isSpace(at(nameEnd)) && at(nameEnd) != '/')
        ++nameEnd;
    const qint64 last = end - 1;
    return at(last) == '/' && nameEnd <= last && isPolygonName(mWindow.constData() + mPosition + 1, nameEnd - 1)
           && takeRecord(nameEnd, last, end);
}

bool OvIwbPointsFilter::hasAttributes(qint64 from, qint64 last) const
{
    for (qint64 i = from; i < last; ++i) {
        if (!isSpace(at(i)))
            return true;
    }
    return false;
}

// Every check comes before the first change, so after false the caller can still pass the tag on
// as it stands.
bool OvIwbPointsFilter::takeRecord(qint64 nameEnd, qint64 last, qint64 end)
{
    Record record;
    int lines = 0;
    if (mKeptBytes >= mostKeptBytes || !plainAttributes(nameEnd, last, &record, &lines))
        return false;
    record.mText = mWindow.mid(int(mPosition + nameEnd), int(last - nameEnd));
    mOutput.append(mWindow.constData() + mPosition, int(nameEnd));
    mOutput += ' ';
    mOutput += recordAttribute;
    // The number the record will have once pushed: with 13 the first and 2 kept, 15. It must be
    // worked out before push_back().
    mOutput += "=\"" + mReferencePrefix + QByteArray::number(mFirstRecord + qint64(mRecords.size())) + '"';
    // On the lines they stood on, so that the reader names the places of
    // what follows as they are in the file.
    mOutput.append(lines, '\n');
    mOutput += last < end ? "/>" : ">";
    mKeptBytes += record.mText.size();
    mRecords.push_back(std::move(record));
    mPosition += end + 1;
    return true;
}

// Checks the attributes as strictly as XML does, since the reader will not see those taken out; on
// any doubt the answer is false and the reader judges the tag itself. After false, record and
// lines may be partly filled.
bool OvIwbPointsFilter::plainAttributes(qint64 from, qint64 last, Record *record, int *lines) const
{
    const char *bytes = mWindow.constData() + mPosition;
    QVarLengthArray<QLatin1String, 16> names;
    qint64 i = from;
    const auto passSpace = [&] {
        for (; i < last && isSpace(bytes[i]); ++i) {
            // The XML reader ends a line at a carriage return alone too.
            if (lines && (bytes[i] == '\n' || (bytes[i] == '\r' && bytes[i + 1] != '\n')))
                ++*lines;
        }
    };
    for (;;) {
        const qint64 spaceStart = i;
        passSpace();
        if (i == last)
            return true;
        if (i == spaceStart || !isNameStart(bytes[i]))
            return false;
        const qint64 nameStartAt = i;
        while (i < last && isNameByte(bytes[i]))
            ++i;
        const QLatin1String name(bytes + nameStartAt, int(i - nameStartAt));
        // A default namespace would change what the element's name means.
        if (name == QLatin1String("xmlns") || names.contains(name))
            return false;
        names.append(name);
        passSpace();
        if (i == last || bytes[i] != '=')
            return false;
        ++i;
        passSpace();
        if (i == last || (bytes[i] != '"' && bytes[i] != '\''))
            return false;
        const char quote = bytes[i++];
        const qint64 valueStart = i;
        i = findIn(bytes, i, last, quote);
        if (i < 0)
            return false;
        if (otherThanPrintable(bytes + valueStart, i - valueStart))
            return false;
        // Offsets count from the end of the element's name, where mText starts. For ` id="a"
        // fill="b"` they are name 1, size 2, value 5, size 1, then 8, 4, 14, 1.
        if (record)
            record->mAttributes.append({int(nameStartAt - from), name.size(), int(valueStart - from),
                                        int(i - valueStart)});
        ++i;
    }
}

// Starts at the attribute's name and writes nothing until the closing quote is found, so any
// earlier return lets the value go on as it came. For points="1,2 3,4" start is 8 and end 15: 7
// bytes are kept and the position moves by 16.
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
        // Taken again after each fill(), which may change the window; end is an offset from the
        // position and remains valid.
        const char *bytes = mWindow.constData() + mPosition;
        const qint64 available = mWindow.size() - mPosition;
        while (end < available && isPointsByte(bytes[end]))
            ++end;
        if (end < available)
            break;
    }
    // Another byte, such as a line break or '&', needs the XML reader's own handling.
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
