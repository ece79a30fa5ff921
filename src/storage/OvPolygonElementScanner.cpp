#include "storage/OvPolygonElementScanner.h"

#include "app/OvAllowedCores.h"
#include "storage/OvPlainDecimal.h"
#include "storage/OvSvgSubsetNames.h"

#include <QRandomGenerator>
#include <QThreadPool>

#include <array>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

using namespace OvSvgSubsetNames;

namespace {

// The most polygons of one run, and of the bytes of their values, which a
// run holds until the reader takes it: a drawn page is one run of polygons
// from start to end, read a few strokes at a time.
constexpr int runPolygons = 128;
constexpr int runValueBytes = runPolygons * 640;
// The runs scanned ahead of the reader when workers read their point lists:
// enough for them to keep ahead of the reader, and for the points they wrote
// to have left their cores' caches when the reader takes them (4 ahead
// loaded a drawn page 10 % slower than 16 to 48). Some megabytes at the most.
constexpr int runsAhead = 32;
// And at most about this many bytes of values: runs of polygons of long
// point lists take far more each, and their points are read ahead too.
constexpr qint64 bytesAhead = 2 * runsAhead * qint64(runValueBytes);

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

bool sameBytes(const char *bytes, qint64 size, const QByteArray &text)
{
    return size == text.size() && std::memcmp(bytes, text.constData(), size_t(size)) == 0;
}

// The name of the bytes among the plain or the prefixed names; NameCount for
// none. The guess, a name or NameCount, is tried first: the polygons of a
// page give their attributes in one order.
OvPolygonElementScanner::Name nameOf(const char *bytes, qint64 size, bool prefixed,
                                     OvPolygonElementScanner::Name guess)
{
    using S = OvPolygonElementScanner;
    static const auto texts = [] {
        std::array<QByteArray, S::NameCount> all;
        for (int i = 0; i < S::NameCount; ++i)
            all[size_t(i)] = S::nameText(S::Name(i)).toLatin1();
        return all;
    }();
    // The plain names come first, then the prefixed ones by their local names.
    const int first = prefixed ? S::ZValue : 0;
    const int last = prefixed ? S::NameCount : S::ZValue;
    if (guess >= first && guess < last && sameBytes(bytes, size, texts[size_t(guess)]))
        return guess;
    for (int i = first; i < last; ++i) {
        if (sameBytes(bytes, size, texts[size_t(i)]))
            return S::Name(i);
    }
    return S::NameCount;
}

// Whether a byte of a value reads as it stands: no references, no white
// space the XML reader turns into spaces, no characters of any encoding; and
// no '>', so that the first one after a tag's start ends the tag.
bool isPlainByte(char byte)
{
    static const auto plain = [] {
        std::array<bool, 256> all{};
        for (int c = 0x20; c < 0x7f; ++c)
            all[size_t(c)] = c != '&' && c != '<' && c != '>';
        return all;
    }();
    return plain[uchar(byte)];
}

constexpr quint64 everyByte = 0x0101010101010101ull;
constexpr quint64 highBits = 0x8080808080808080ull;

bool hasByte(quint64 word, char byte)
{
    const quint64 differences = word ^ (uchar(byte) * everyByte);
    return ((differences - everyByte) & ~differences & highBits) != 0;
}

// The same for eight bytes at once.
bool arePlainBytes(quint64 word)
{
    // With every byte below 0x80, adding one carries into no other byte,
    // and sets the high bit of 0x7f alone.
    return !(word & highBits) && !((word + everyByte) & highBits) && !((word - 0x20 * everyByte) & ~word & highBits)
           && !hasByte(word, '&') && !hasByte(word, '<') && !hasByte(word, '>');
}

// One attribute of a tag from i, white space before it passed over, into
// its name and value; i then stands after it. What was found: an attribute,
// the tag's end (only white space up to last), or neither.
enum class Found { Attribute, End, Damage };
struct TagAttribute
{
    qint64 nameStart = 0;
    qint64 nameSize = 0;
    qint64 valueStart = 0;
    qint64 valueSize = 0;
    bool spaceBefore = false;
    // Whether every byte of the value is plain.
    bool plain = false;
};
Found nextAttribute(const char *bytes, qint64 &i, qint64 last, TagAttribute &attribute)
{
    const qint64 spaceStart = i;
    while (i < last && isSpace(bytes[i]))
        ++i;
    attribute.spaceBefore = i > spaceStart;
    if (i >= last)
        return Found::End;
    attribute.nameStart = i;
    while (i < last && bytes[i] != '=' && !isSpace(bytes[i]))
        ++i;
    attribute.nameSize = i - attribute.nameStart;
    while (i < last && isSpace(bytes[i]))
        ++i;
    if (i >= last || bytes[i] != '=')
        return Found::Damage;
    ++i;
    while (i < last && isSpace(bytes[i]))
        ++i;
    if (i >= last || (bytes[i] != '"' && bytes[i] != '\''))
        return Found::Damage;
    const char quote = bytes[i++];
    attribute.valueStart = i;
    // The closing quote, and on the way whether the value is plain: eight
    // bytes at a time up to the word that holds the quote, a point list
    // being most of a page.
    bool plain = true;
#ifdef __SSE2__
    // Sixteen bytes at a time where the processor has the instructions:
    // each block with neither the quote nor a byte that is not plain is
    // passed over whole, and the first other one is looked at as below.
    const __m128i quotes = _mm_set1_epi8(quote);
    const __m128i belowPlain = _mm_set1_epi8(0x20);
    const __m128i notPlain[] = {_mm_set1_epi8(0x7f), _mm_set1_epi8('&'), _mm_set1_epi8('<'), _mm_set1_epi8('>')};
    for (; i + 16 <= last; i += 16) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i *>(bytes + i));
        // Compared as signed bytes, those of 0x80 and more lie below 0x20 too.
        __m128i marks = _mm_or_si128(_mm_cmpeq_epi8(block, quotes), _mm_cmplt_epi8(block, belowPlain));
        for (const __m128i &byte : notPlain)
            marks = _mm_or_si128(marks, _mm_cmpeq_epi8(block, byte));
        if (_mm_movemask_epi8(marks) != 0)
            break;
    }
#endif
    for (quint64 word; i + 8 <= last; i += 8) {
        std::memcpy(&word, bytes + i, sizeof word);
        if (hasByte(word, quote))
            break;
        if (!arePlainBytes(word)) {
            plain = false;
            break;
        }
    }
    if (plain) {
        while (i < last && bytes[i] != quote && isPlainByte(bytes[i]))
            ++i;
        plain = i < last && bytes[i] == quote;
    }
    if (!plain) {
        const void *close = i < last ? std::memchr(bytes + i, quote, size_t(last - i)) : nullptr;
        if (!close)
            return Found::Damage;
        i = static_cast<const char *>(close) - bytes;
    }
    attribute.plain = plain;
    attribute.valueSize = i - attribute.valueStart;
    ++i;
    return Found::Attribute;
}

// The points of a list of plain "x,y" pieces between spaces, each number a
// plain decimal read in the one pass that finds its end, appended; false,
// with nothing appended, for a list of any other form.
bool appendPlainPoints(const char *text, int length, QVector<QPointF> &points)
{
    const int before = points.size();
    // Each point takes three characters and a space at the least.
    points.resize(before + length / 4 + 1);
    QPointF *point = points.data() + before;
    int start = 0;
    while (start < length) {
        if (text[start] == ' ') {
            ++start;
            continue;
        }
        float x = 0;
        float y = 0;
        const int comma = OvPlainDecimal::endOf(text + start, length - start, x);
        const int yStart = start + comma + 1;
        int yEnd = -1;
        if (comma > 0 && start + comma < length && text[start + comma] == ',')
            yEnd = OvPlainDecimal::endOf(text + yStart, length - yStart, y);
        if (yEnd <= 0 || (yStart + yEnd < length && text[yStart + yEnd] != ' ')) {
            points.resize(before);
            return false;
        }
        *point++ = QPointF(x, y);
        start = yStart + yEnd + 1;
    }
    points.resize(int(point - points.constData()));
    return true;
}

// The point lists of a run's polygons, into the run. Reads only the run's
// values and attributes, which the scanner leaves alone once the run is
// made, and writes only the run's points, which nobody reads before this
// has finished.
void readPointLists(OvPolygonElementScanner::Run &run)
{
    const int polygons = run.polygonEnds.size();
    run.pointStarts.fill(0, polygons);
    run.pointCounts.fill(-1, polygons);
    run.points.reserve(run.values.size() / 8);
    int first = 0;
    for (int polygon = 0; polygon < polygons; ++polygon) {
        const int end = run.polygonEnds.at(polygon);
        for (int i = first; i < end; ++i) {
            const OvPolygonElementScanner::Attribute &attribute = run.attributes.at(i);
            if (attribute.name != OvPolygonElementScanner::Points)
                continue;
            const int start = run.points.size();
            if (appendPlainPoints(run.values.constData() + attribute.valueStart, attribute.valueSize, run.points)) {
                run.pointStarts[polygon] = start;
                run.pointCounts[polygon] = run.points.size() - start;
            }
        }
        first = end;
    }
}

// The threads that read point lists ahead of the page reader: none where the
// process may run on a single core. A page's load keeps one or two of them busy.
QThreadPool *pointReaders()
{
    static QThreadPool *const pool = [] {
        const int cores = OvAllowedCores::count();
        if (cores < 2)
            return static_cast<QThreadPool *>(nullptr);
        auto *readers = new QThreadPool;
        readers->setMaxThreadCount(std::min(3, cores - 1));
        return readers;
    }();
    return pool;
}

} // namespace

OvPolygonElementScanner::OvPolygonElementScanner(QIODevice *source, QObject *parent, PointReading reading)
    : OvByteScanningDevice(source, parent)
    , mRunTarget(QStringLiteral("ov-polygons-%1").arg(QRandomGenerator::global()->generate64(), 16, 16,
                                                            QLatin1Char('0')))
    , mPointReading(reading)
{
    // Index 0: attributes without a prefix.
    mPrefixes.append(QByteArray());
    mNamespaces.append(QString());
    mNamesInOrder.fill(NameCount);
}

const QString &OvPolygonElementScanner::nameText(Name name)
{
    // Indexed by Name, so the order has to be that of the enumeration, with the names used without
    // a prefix before ZValue.
    static const QString texts[NameCount] = {
        pointsAttribute,  transformAttribute,           fillAttribute,
        fillOpacityAttribute, strokeAttribute,          strokeWidthAttribute,
        strokeOpacityAttribute, fillRuleAttribute,      zValueAttribute,
        fillOnDarkBackgroundAttribute, fillOnLightBackgroundAttribute, uuidAttribute,
        parentAttribute,
    };
    return texts[name];
}

OvPolygonElementScanner::~OvPolygonElementScanner()
{
    // A worker shares the run it reads and could finish after the scanner is
    // gone; one that has begun is waited for, so that no reading outlives the
    // page's load. What no worker has begun is left for one that comes to it.
    for (ScannedRun &scanned : mRuns) {
        if (scanned.claimed && scanned.claimed->exchange(true))
            scanned.pointsRead.wait();
    }
}

bool OvPolygonElementScanner::scannedFarEnough() const
{
    if (mRuns.size() < 2)
        return false;
    return mPointReading != PointReading::OnWorkers || mRuns.size() >= runsAhead || mBytesAhead >= bytesAhead;
}

OvPolygonElementScanner::Run OvPolygonElementScanner::takeRun()
{
    if (mRuns.empty())
        return Run();
    ScannedRun scanned = std::move(mRuns.front());
    mRuns.pop_front();
    if (scanned.claimed && !scanned.claimed->exchange(true)) {
        // No worker has begun it: they may all be busy, or the pool may have
        // had no thread to start, and its task would then never run.
        readPointLists(*scanned.run);
    } else if (scanned.claimed) {
        // The worker's writes to the run are done, and seen here, once the
        // future is ready; what it threw (no memory) is thrown here.
        scanned.pointsRead.get();
    }
    mBytesAhead -= scanned.run->values.size();
    return std::move(*scanned.run);
}

void OvPolygonElementScanner::scanNext()
{
    if (!fill(1))
        return;
    const qint64 available = mWindow.size() - mPosition;
    if (!mScanning) {
        pass(available);
        return;
    }
    if (at(0) != '<') {
        const qint64 end = findByte('<', 0);
        pass(end < 0 ? mWindow.size() - mPosition : end);
        return;
    }
    if (!passPlainMarkup())
        return;
    if (at(1) != '/') {
        scanStartTag();
        return;
    }
    const qint64 end = tagEnd();
    // Without an end the tag is not consumed here; with scanning stopped, the next call passes its
    // bytes on as they are.
    if (end >= 0)
        scanEndTag(end);
    else
        stopScanning();
}

void OvPolygonElementScanner::scanEndTag(qint64 end)
{
    qint64 nameEnd = end;
    while (nameEnd > 2 && isSpace(at(nameEnd - 1)))
        --nameEnd;
    // An end tag that does not match the innermost open element stops the scanning but is still
    // passed on, so the reader meets the same markup.
    if (mOpenElements.isEmpty() || !sameBytes(mWindow.constData() + mPosition + 2, nameEnd - 2, mOpenElements.last()))
        stopScanning();
    else
        mOpenElements.removeLast();
    pass(end + 1);
}

void OvPolygonElementScanner::scanStartTag()
{
    static const QByteArray root = svgElement.toLatin1();
    static const QByteArray group = groupElement.toLatin1();
    const int depth = mOpenElements.size();
    // Runs are taken only from children of the root or of a group directly in it. When scanRun
    // takes nothing, the polygon goes on below like any other start tag.
    const bool runsHere = (depth == 1 && mOpenElements.at(0) == root)
                          || (depth == 2 && mOpenElements.at(0) == root && mOpenElements.at(1) == group);
    if (runsHere && polygonTagAt(0) && scanRun())
        return;
    const qint64 end = tagEnd();
    if (end < 0) {
        stopScanning();
        return;
    }
    qint64 nameEnd = 1;
    while (nameEnd < end && !isSpace(at(nameEnd)) && at(nameEnd) != '/')
        ++nameEnd;
    const QByteArray name(mWindow.constData() + mPosition + 1, int(nameEnd - 1));
    const bool selfClosing = at(end - 1) == '/';
    if (mRootSeen) {
        // A namespace declared below the root may give a prefix another
        // meaning; the root's are known.
        const QByteArray tag = QByteArray::fromRawData(mWindow.constData() + mPosition, int(end));
        // The test covers the whole tag, so "xmlns" inside a value stops the scanning too; that
        // costs speed but changes no output. A second element at depth 0 stops it as well.
        if (depth == 0 || tag.contains("xmlns"))
            stopScanning();
    } else {
        mRootSeen = true;
        if (!readRootNamespaces(nameEnd, end))
            stopScanning();
    }
    if (!selfClosing)
        mOpenElements.append(name);
    pass(end + 1);
}

bool OvPolygonElementScanner::readRootNamespaces(qint64 from, qint64 end)
{
    static const QByteArray declaration("xmlns:");
    const char *bytes = mWindow.constData() + mPosition;
    const qint64 last = at(end - 1) == '/' ? end - 1 : end;
    qint64 i = from;
    TagAttribute attribute;
    Found found;
    while ((found = nextAttribute(bytes, i, last, attribute)) == Found::Attribute) {
        const QByteArray name(bytes + attribute.nameStart, int(attribute.nameSize));
        if (!name.startsWith(declaration))
            continue;
        const QByteArray prefix = name.mid(declaration.size());
        const char *value = bytes + attribute.valueStart;
        if (!attribute.plain || prefix.isEmpty() || mPrefixes.contains(prefix))
            return false;
        mPrefixes.append(prefix);
        mNamespaces.append(QString::fromLatin1(value, int(attribute.valueSize)));
    }
    return found == Found::End;
}

bool OvPolygonElementScanner::polygonTagAt(qint64 offset)
{
    static const QByteArray start = '<' + polygonElement.toLatin1();
    // The white space after the name is part of the test: it keeps out longer names that begin
    // alike, and also a polygon without attributes.
    return fill(offset + start.size() + 1)
           && std::memcmp(mWindow.constData() + mPosition + offset, start.constData(), size_t(start.size())) == 0
           && isSpace(at(offset + start.size()));
}

bool OvPolygonElementScanner::scanRun()
{
    Run run;
    run.values.reserve(runValueBytes);
    run.attributes.reserve(runPolygons * NameCount);
    qint64 end = scanPolygon(0, run);
    if (end < 0)
        return false;
    while (run.polygonEnds.size() < runPolygons) {
        qint64 next = end;
        while (fill(next + 1) && isSpace(at(next)))
            ++next;
        if (!polygonTagAt(next))
            break;
        const qint64 after = scanPolygon(next, run);
        if (after < 0)
            break;
        end = after;
    }
    mPosition += end;
    mOutput += "<?";
    mOutput += mRunTarget.toLatin1();
    mOutput += ' ';
    mOutput += QByteArray::number(mRunsMade++);
    mOutput += "?>";
    ScannedRun scanned{std::make_shared<Run>(std::move(run)), nullptr, {}};
    mBytesAhead += scanned.run->values.size();
    QThreadPool *readers = mPointReading == PointReading::OnWorkers ? pointReaders() : nullptr;
    if (readers) {
        // From here on the scanner only hands the run over whole, once read;
        // the worker shares the run, so that it stays while the worker reads.
        auto read = std::make_shared<std::packaged_task<void()>>([run = scanned.run] { readPointLists(*run); });
        scanned.claimed = std::make_shared<std::atomic<bool>>(false);
        scanned.pointsRead = read->get_future();
        readers->start([read, claimed = scanned.claimed] {
            if (!claimed->exchange(true))
                (*read)();
        });
    } else if (mPointReading != PointReading::Unread) {
        readPointLists(*scanned.run);
    }
    mRuns.push_back(std::move(scanned));
    return true;
}

qint64 OvPolygonElementScanner::scanPolygon(qint64 offset, Run &run)
{
    static const QByteArray close = "</" + polygonElement.toLatin1() + '>';
    // The first '>': one inside a value makes the polygon one of another form.
    const qint64 end = findByte('>', offset);
    if (end < 0)
        return -1;
    const bool selfClosing = at(end - 1) == '/';
    qint64 after = end + 1;
    if (!selfClosing) {
        if (!fill(after + close.size())
            || std::memcmp(mWindow.constData() + mPosition + after, close.constData(), size_t(close.size())) != 0)
            return -1;
        after += close.size();
    }
    // No more of the window is read from here on: the bytes stay where they are.
    const char *bytes = mWindow.constData() + mPosition + offset;
    const qint64 last = (selfClosing ? end - 1 : end) - offset;
    const int attributesBefore = run.attributes.size();
    const int valuesBefore = run.values.size();
    const auto refuse = [&] {
        run.attributes.resize(attributesBefore);
        run.values.resize(valuesBefore);
        return qint64(-1);
    };
    quint32 seen = 0;
    qint64 i = 1 + polygonElement.size();
    TagAttribute attribute;
    Found found;
    while ((found = nextAttribute(bytes, i, last, attribute)) == Found::Attribute) {
        const char *name = bytes + attribute.nameStart;
        const char *value = bytes + attribute.valueStart;
        if (!attribute.spaceBefore || !attribute.plain)
            return refuse();
        const char *colon = static_cast<const char *>(std::memchr(name, ':', size_t(attribute.nameSize)));
        int namespaceIndex = 0;
        Name known = NameCount;
        // What stood at the same place in the polygon before.
        const int place = run.attributes.size() - attributesBefore;
        const Name guess = place < int(mNamesInOrder.size()) ? mNamesInOrder[size_t(place)] : NameCount;
        if (!colon) {
            known = nameOf(name, attribute.nameSize, false, guess);
        } else {
            const qint64 prefixSize = colon - name;
            for (int p = 1; p < mPrefixes.size(); ++p) {
                if (sameBytes(name, prefixSize, mPrefixes.at(p)))
                    namespaceIndex = p;
            }
            if (namespaceIndex > 0)
                known = nameOf(colon + 1, attribute.nameSize - prefixSize - 1, true, guess);
        }
        if (known == NameCount || (seen & (1u << known)))
            return refuse();
        seen |= 1u << known;
        if (place < int(mNamesInOrder.size()))
            mNamesInOrder[size_t(place)] = known;
        run.attributes.append({known, namespaceIndex, run.values.size(), int(attribute.valueSize)});
        run.values.append(value, int(attribute.valueSize));
    }
    if (found != Found::End)
        return refuse();
    run.polygonEnds.append(run.attributes.size());
    return after;
}
