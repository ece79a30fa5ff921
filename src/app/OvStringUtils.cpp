#include "OvStringUtils.h"

#include "app/OvBoundedXml.h"
#include "app/OvLogging.h"

#include <QDebug>
#include <QDomDocument>
#include <QIODevice>

#include <QRegularExpression>
#include <QTreeWidget>
#include <QTreeWidgetItem>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {

int lastNumberOf(const QString &name)
{
    static const QRegularExpression numberBeforeDot(QStringLiteral("\\D(\\d+)\\."));
    QRegularExpressionMatch match;
    if (name.lastIndexOf(numberBeforeDot, -1, &match) < 0)
        return -1;
    bool ok = false;
    const int number = match.captured(1).toInt(&ok);
    return ok ? number : 0;
}

} // namespace

QStringList sortByLastDigit(const QStringList &names)
{
    QStringList unique = names;
    unique.removeDuplicates();
    QVector<QPair<int, QString>> keyed;
    keyed.reserve(unique.size());
    for (const QString &name : qAsConst(unique))
        keyed.append({lastNumberOf(name), name});
    std::sort(keyed.begin(), keyed.end());
    QStringList result;
    result.reserve(keyed.size());
    for (const auto &entry : qAsConst(keyed))
        result << entry.second;
    return result;
}

QString toCanonicalUuid(const QUuid &uuid)
{
    return uuid.toString(QUuid::WithoutBraces);
}

QString toUtcIsoDateTime(const QDateTime &dateTime)
{
    return dateTime.toUTC().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")) + QLatin1Char('Z');
}

QDateTime fromUtcIsoDate(const QString &text)
{
    const QDateTime dateTime = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!dateTime.isValid())
        return QDateTime();
    return dateTime.toLocalTime();
}

int treeWidgetItemHeight(QTreeWidget *tree, QTreeWidgetItem *item)
{
    if (!tree || !item)
        return 0;
    int height = tree->visualItemRect(item).height();
    if (item->isExpanded()) {
        for (int i = 0; i < item->childCount(); ++i)
            height += treeWidgetItemHeight(tree, item->child(i));
    }
    return height;
}

namespace {

// How far bytes are UTF-8 as the toolkit decodes it without mending
// anything (no broken, overlong or cut-off sequence, no surrogate, nothing
// beyond U+10FFFF), and, when asked, without NUL characters.
enum class Utf8Scan { Clean, CutOffAtEnd, Broken };

// True when none of the eight bytes of the word lies beyond ASCII, nor,
// when asked, is a NUL.
bool isPlainAsciiWord(quint64 word, bool nulBreaks)
{
    constexpr quint64 lows = 0x0101010101010101ULL;
    constexpr quint64 highs = 0x8080808080808080ULL;
    // A byte of 0x80 or more has its high bit set already; a byte of 0
    // borrows it in word - lows, where ~word keeps the others' out.
    const quint64 marks = nulBreaks ? word | ((word - lows) & ~word) : word;
    return (marks & highs) == 0;
}

Utf8Scan scanUtf8(const uchar *&c, const uchar *end, bool nulBreaks)
{
    while (c < end) {
        // Page files are nearly all ASCII: sixteen bytes are passed at a
        // time where the processor has the instructions, eight otherwise.
#ifdef __SSE2__
        const __m128i nul = _mm_setzero_si128();
        for (__m128i block; end - c >= 16; c += 16) {
            block = _mm_loadu_si128(reinterpret_cast<const __m128i *>(c));
            const __m128i marks = nulBreaks ? _mm_or_si128(block, _mm_cmpeq_epi8(block, nul)) : block;
            if (_mm_movemask_epi8(marks) != 0)
                break;
        }
#endif
        quint64 word;
        while (end - c >= 8 && (std::memcpy(&word, c, sizeof word), isPlainAsciiWord(word, nulBreaks)))
            c += 8;
        if (c == end)
            break;
        if (*c < 0x80) {
            if (*c == 0 && nulBreaks)
                return Utf8Scan::Broken;
            ++c;
            continue;
        }
        int following;
        uchar low = 0x80;
        uchar high = 0xBF;
        if (*c >= 0xC2 && *c <= 0xDF) {
            following = 1;
        } else if (*c >= 0xE0 && *c <= 0xEF) {
            following = 2;
            if (*c == 0xE0)
                low = 0xA0;
            else if (*c == 0xED)
                high = 0x9F;
        } else if (*c >= 0xF0 && *c <= 0xF4) {
            following = 3;
            if (*c == 0xF0)
                low = 0x90;
            else if (*c == 0xF4)
                high = 0x8F;
        } else {
            return Utf8Scan::Broken;
        }
        if (end - c <= following)
            return Utf8Scan::CutOffAtEnd;
        if (c[1] < low || c[1] > high)
            return Utf8Scan::Broken;
        for (int i = 2; i <= following; ++i) {
            if (c[i] < 0x80 || c[i] > 0xBF)
                return Utf8Scan::Broken;
        }
        c += following + 1;
    }
    return Utf8Scan::Clean;
}

bool isCleanUtf8(const QByteArray &bytes)
{
    const auto *c = reinterpret_cast<const uchar *>(bytes.constData());
    return scanUtf8(c, c + bytes.size(), false) == Utf8Scan::Clean;
}

} // namespace

bool readsAsCleanUtf8WithoutNul(QIODevice *device, qint64 maxBytes)
{
    // Read in pieces; a sequence cut by a piece's end is carried over.
    constexpr int pieceBytes = 1 << 20;
    std::vector<uchar> buffer(pieceBytes + 4);
    qint64 total = 0;
    int carried = 0;
    for (;;) {
        const qint64 read = device->read(reinterpret_cast<char *>(buffer.data()) + carried, pieceBytes);
        if (read < 0)
            return false;
        total += read;
        if (total > maxBytes)
            return false;
        if (read == 0)
            return carried == 0;
        const uchar *c = buffer.data();
        const uchar *end = c + carried + read;
        switch (scanUtf8(c, end, true)) {
        case Utf8Scan::Broken:
            return false;
        case Utf8Scan::Clean:
            carried = 0;
            break;
        case Utf8Scan::CutOffAtEnd:
            carried = int(end - c);
            std::memmove(buffer.data(), c, size_t(carried));
            break;
        }
    }
}

QByteArray utf8WithoutNul(const QByteArray &bytes)
{
    if (!isCleanUtf8(bytes))
        return QString::fromUtf8(bytes.constData(), bytes.size()).remove(QChar(0)).toUtf8();
    QByteArray text = bytes.startsWith("\xEF\xBB\xBF") ? bytes.mid(3) : bytes;
    if (text.contains('\0'))
        text.resize(int(std::remove(text.begin(), text.end(), '\0') - text.begin()));
    return text;
}

namespace {

// Six significant digits of a magnitude from 10^-4 to below 10^15 by integer
// arithmetic: the digits and the place of the point, or false where the
// sixth digit is not certain (a seventh digit too close to 5), for the exact
// way to decide.
bool sixDigitsQuickly(double magnitude, char digits[6], int &exponent)
{
    static const double powers[] = {1e-4, 1e-3, 1e-2, 1e-1, 1e0,  1e1,  1e2,  1e3,  1e4,  1e5,
                                    1e6,  1e7,  1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    if (!(magnitude >= powers[0] && magnitude < powers[19]))
        return false;
    // The power of ten at or below the magnitude: guessed from its binary
    // exponent (log10 2 is about 77/256), then found in the table from there.
    quint64 bits;
    std::memcpy(&bits, &magnitude, sizeof bits);
    const int binaryExponent = int(bits >> 52) - 1023;
    int e = qBound(-4, (binaryExponent * 77 - 255) / 256, 14);
    while (e < 14 && magnitude >= powers[e + 5])
        ++e;
    while (e > -4 && magnitude < powers[e + 4])
        --e;
    // One rounding: the powers of ten up to 10^15 are exact. The scaled
    // magnitude lies below 10^6, so its integer part is its floor.
    const double scaled = e <= 5 ? magnitude * powers[5 - e + 4] : magnitude / powers[e - 5 + 4];
    const double fraction = scaled - double(int(scaled));
    if (std::fabs(fraction - 0.5) < 1e-6)
        return false;
    int rounded = int(scaled + 0.5);
    if (rounded >= 1000000) {
        rounded /= 10;
        ++e;
    }
    // Two digits at a time.
    static const char pairs[] = "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
                                "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
                                "8081828384858687888990919293949596979899";
    std::memcpy(digits, pairs + 2 * (rounded / 10000), 2);
    std::memcpy(digits + 2, pairs + 2 * (rounded / 100 % 100), 2);
    std::memcpy(digits + 4, pairs + 2 * (rounded % 100), 2);
    exponent = e;
    return true;
}

} // namespace

int toGeneralText(double value, char *text)
{
    const double magnitude = std::fabs(value);
    char digits[6];
    int exponent = 0;
    if (!sixDigitsQuickly(magnitude, digits, exponent)) {
        // Eight significant digits "d.dddddddde±x", correctly rounded, give
        // the six: a seventh and eighth digit of 50 may be a tie, which the
        // toolkit rounds up and the C library to even; such numbers, zeros of
        // either sign and those that are no finite number take the toolkit's
        // own way.
        char eight[32];
        const std::to_chars_result eightEnd = std::to_chars(eight, eight + sizeof eight, magnitude,
                                                            std::chars_format::scientific, 7);
        if (value == 0 || !std::isfinite(value) || eightEnd.ec != std::errc()
            || (eight[7] == '5' && eight[8] == '0')) {
            const QByteArray toolkits = QString::number(value, 'g', 6).toLatin1();
            std::copy(toolkits.cbegin(), toolkits.cend(), text);
            return toolkits.size();
        }
        digits[0] = eight[0];
        for (int i = 1; i < 6; ++i)
            digits[i] = eight[i + 1];
        std::from_chars(eight + 11, eightEnd.ptr, exponent);
        if (eight[10] == '-')
            exponent = -exponent;
        if (eight[7] >= '5') {
            int i = 5;
            for (; i >= 0 && digits[i] == '9'; --i)
                digits[i] = '0';
            if (i >= 0) {
                ++digits[i];
            } else {
                digits[0] = '1';
                ++exponent;
            }
        }
    }
    int count = 6;
    while (count > 1 && digits[count - 1] == '0')
        --count;
    const int point = exponent + 1;

    int length = 0;
    if (value < 0)
        text[length++] = '-';
    if (point != count && (point <= -4 || point > 6)) {
        text[length++] = digits[0];
        if (count > 1) {
            text[length++] = '.';
            for (int i = 1; i < count; ++i)
                text[length++] = digits[i];
        }
        text[length++] = 'e';
        text[length++] = exponent < 0 ? '-' : '+';
        const int exponentMagnitude = std::abs(exponent);
        if (exponentMagnitude < 10)
            text[length++] = '0';
        length += int(std::to_chars(text + length, text + generalTextLength, exponentMagnitude).ptr - (text + length));
    } else if (point <= 0) {
        text[length++] = '0';
        text[length++] = '.';
        for (int i = point; i < 0; ++i)
            text[length++] = '0';
        for (int i = 0; i < count; ++i)
            text[length++] = digits[i];
    } else {
        // The point lies within the six digits, and those after the last
        // significant one are zeros.
        std::memcpy(text + length, digits, size_t(point));
        length += point;
        if (count > point) {
            text[length++] = '.';
            std::memcpy(text + length, digits + point, size_t(count - point));
            length += count - point;
        }
    }
    return length;
}

QString toGeneralText(double value)
{
    char text[generalTextLength];
    return QString::fromLatin1(text, toGeneralText(value, text));
}

QString urlFromHtml(const QString &html)
{
    static const QRegularExpression comments(
        QStringLiteral("\\<![ \r\n\t]*(--([^\\-]|[\r\n]|-[^\\-])*--[ \r\n\t]*)\\>"));
    QString text = html;
    text.remove(comments);
    text.remove(QChar(0));

    QDomDocument document;
    if (!setBoundedDomContent(document, text, false))
        return QString();
    const QDomElement root = document.documentElement();
    if (root.tagName().toLower().contains(QLatin1String("meta"))) {
        const QDomElement child = root.firstChildElement();
        qCDebug(lcApp) << child.tagName();
        return child.attribute(QStringLiteral("src"));
    }
    return root.attribute(QStringLiteral("src"));
}

QString toJavaScriptStringContent(const QString &text)
{
    QString escaped;
    escaped.reserve(text.size() + 8);
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        switch (c.unicode()) {
        case '\\': escaped += QLatin1String("\\\\"); break;
        case '\'': escaped += QLatin1String("\\'"); break;
        case '"': escaped += QLatin1String("\\\""); break;
        case '\n': escaped += QLatin1String("\\n"); break;
        case '\r': escaped += QLatin1String("\\r"); break;
        case 0x2028: escaped += QLatin1String("\\u2028"); break;
        case 0x2029: escaped += QLatin1String("\\u2029"); break;
        case '/':
            // "</script>" must not end an inline script the text lands in.
            escaped += (i > 0 && text.at(i - 1) == QLatin1Char('<')) ? QLatin1String("\\/") : QLatin1String("/");
            break;
        default: escaped += c;
        }
    }
    return escaped;
}
