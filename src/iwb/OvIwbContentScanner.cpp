/*
 * Walks the bytes of a content file once, accepting a narrow form of XML, and gathers the page
 * count and the extended entries into a FirstPass. run takes the declaration first and then loops
 * over text, start tags and end tags, each step working on mBuffer from mPosition. A step that
 * runs out of bytes returns More with mPosition untouched, so that run can call readMore and begin
 * the same step again. Offsets and pointers into mBuffer therefore hold only within one step, and
 * names that must last longer are copied. A NotPlain from any step makes scan return null.
 */
#include "iwb/OvIwbContentScanner.h"

#include "app/OvBoundedXml.h"
#include "iwb/OvIwbNames.h"
#include "iwb/OvIwbPointsFilter.h"

#include <QIODevice>

#include <cstring>

using namespace OvIwbNames;

namespace {

// What the content is read by at a time.
constexpr qint64 pieceBytes = 256 * 1024;
// No plain tag or text between two tags comes near this: beyond it the scan
// gives up rather than hold it.
constexpr qint64 mostHeldBytes = 16 << 20;
// Both are negative so that they can't be taken for an offset: callers of nameEnd test for a
// result below 0 first and then tell the two apart.
constexpr qint64 more = -1;
constexpr qint64 notPlain = -2;

// Just the four bytes XML counts as white space; a form feed or a vertical tab is none.
bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// The colon is left out because nameEnd splits the prefix from the local name at it.
bool isNameStart(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}

bool isNameByte(char c)
{
    return isNameStart(c) || (c >= '0' && c <= '9') || c == '.' || c == '-';
}

bool equals(const char *bytes, qint64 size, const char *text)
{
    return qint64(std::strlen(text)) == size && std::memcmp(bytes, text, size_t(size)) == 0;
}

bool equals(const char *bytes, qint64 size, const QByteArray &text)
{
    return text.size() == size && std::memcmp(bytes, text.constData(), size_t(size)) == 0;
}

// Gives back known itself when the bytes spell it: QString shares its data implicitly, so an equal
// text needs no memory of its own. Latin-1 is enough, as the callers pass ASCII names or values
// found plain.
QString shared(const char *bytes, qint64 size, const QString &known)
{
    return known == QLatin1String(bytes, int(size)) ? known : QString::fromLatin1(bytes, int(size));
}

// The length of the UTF-8 sequence of a character the XML reader takes as
// it stands, at the start of the bytes; 0 for anything else, control
// characters beyond the first 128 among them.
qint64 characterLength(const uchar *bytes, qint64 size)
{
    // Leads 0xc0 and 0xc1 could only begin overlong forms, and those above 0xf4 lie past the last
    // code point, so they end at 0. For the bytes c3 a9 the lead gives length 2 and code 3, and
    // the next byte makes it 3 * 64 + 0x29 = 0xe9.
    const uchar lead = bytes[0];
    qint64 length = 0;
    uint code = 0;
    if (lead >= 0xc2 && lead <= 0xdf) {
        length = 2;
        code = lead & 0x1f;
    } else if (lead >= 0xe0 && lead <= 0xef) {
        length = 3;
        code = lead & 0x0f;
    } else if (lead >= 0xf0 && lead <= 0xf4) {
        length = 4;
        code = lead & 0x07;
    } else {
        return 0;
    }
    if (size < length)
        return 0;
    for (qint64 i = 1; i < length; ++i) {
        if ((bytes[i] & 0xc0) != 0x80)
            return 0;
        code = (code << 6) | (bytes[i] & 0x3f);
    }
    // The smallest code allowed for each length, with the length as index. A three-byte form of a
    // code below 0x800 is overlong and refused; c2 85 gives 0x85, which is below 0xa0 and refused
    // too.
    const uint least[] = {0, 0, 0xa0, 0x800, 0x10000};
    if (code < least[length] || (code >= 0xd800 && code <= 0xdfff) || code == 0xfffe || code == 0xffff
        || code > 0x10ffff)
        return 0;
    return length;
}

} // namespace

// turn is kept by reference and has to outlive the scanner, which holds because scan keeps the
// scanner as a local of its own.
OvIwbContentScanner::OvIwbContentScanner(QIODevice *content, const std::function<void()> &turn)
    : mContent(content)
    , mTurn(turn)
    , mPass(std::make_shared<FirstPass>())
{
}

// The device isn't rewound: after a null result it stands wherever the last piece ended, so a
// caller has to put it back before reading the content again.
std::shared_ptr<OvIwbContentScanner::FirstPass> OvIwbContentScanner::scan(QIODevice *content,
                                                                           const std::function<void()> &turn)
{
    OvIwbContentScanner scanner(content, turn);
    if (!scanner.run())
        return nullptr;
    scanner.mPass->read = true;
    // A pageset takes one off the count, so the sum can fall below zero.
    scanner.mPass->packagePages = qMax(0, scanner.mPages);
    return std::move(scanner.mPass);
}

// Moves the unread bytes to the front, which makes offsets taken before the call invalid. Once
// mEnded is set the buffer and mPosition are left as they are.
bool OvIwbContentScanner::readMore()
{
    if (mEnded)
        return false;
    if (mTurn)
        mTurn();
    // What is kept starts the buffer, which keeps its room from one piece
    // to the next.
    mBuffer.remove(0, int(mPosition));
    mPosition = 0;
    const int kept = mBuffer.size();
    // Checked before the next piece is added, so the buffer grows to 16 MiB and one piece of 256
    // KiB at most.
    if (kept > mostHeldBytes) {
        mEnded = true;
        return false;
    }
    mBuffer.resize(kept + int(pieceBytes));
    const qint64 read = mContent->read(mBuffer.data() + kept, pieceBytes);
    // The room made was for a whole piece: a short read is cut back to what came, and a failed
    // one, which gives -1, to what was kept.
    mBuffer.resize(kept + int(qMax<qint64>(read, 0)));
    // A device that fails ends what can be read; what is cut off is no
    // plain content.
    if (read <= 0)
        mEnded = true;
    return read > 0;
}

bool OvIwbContentScanner::run()
{
    // The buffer starts empty, so the first call asks for More and that brings in the first piece.
    for (Step step = declaration(); step != Step::Done; step = declaration()) {
        if (step == Step::NotPlain || !readMore())
            return false;
    }
    for (;;) {
        if (mPosition == mBuffer.size()) {
            if (!readMore())
                break;
            continue;
        }
        Step step = Step::Done;
        if (mBuffer.at(int(mPosition)) != '<') {
            step = text();
        } else if (mPosition + 1 >= mBuffer.size()) {
            // A '<' as the last byte doesn't show yet which kind of tag it opens.
            step = Step::More;
        } else {
            const char next = mBuffer.at(int(mPosition + 1));
            // Comments, character data, processing instructions and
            // document types are for the XML reader.
            if (next == '!' || next == '?')
                return false;
            step = next == '/' ? endTag() : startTag();
        }
        if (step == Step::NotPlain)
            return false;
        // Asked for more once it ended, the content is cut off.
        if (step == Step::More) {
            // The result of the readMore below can be ignored: when nothing comes it has set
            // mEnded, and the loop tries the same step once more. By then text takes the rest as
            // complete, while a tag still asks for More and ends the scan here.
            if (mEnded)
                return false;
            readMore();
        }
    }
    // Cut off before its end, the content is left to the XML reader to say so.
    return mRootSeen && mOpen.empty() && mPosition == mBuffer.size();
}

OvIwbContentScanner::Step OvIwbContentScanner::declaration()
{
    const char *bytes = mBuffer.constData();
    const qint64 size = mBuffer.size();
    static const char bom[] = "\xef\xbb\xbf";
    const qint64 start = size >= 3 && std::memcmp(bytes, bom, 3) == 0 ? 3 : 0;
    const char *text = bytes + start;
    const qint64 available = size - start;
    // Six bytes are needed to tell the declaration from something that only begins like it, such
    // as an xml-stylesheet instruction, which run then refuses for its '?'.
    if (available < 6)
        return mEnded ? Step::NotPlain : Step::More;
    if (std::memcmp(text, "<?xml", 5) != 0 || !isSpace(text[5])) {
        mPosition = start;
        return Step::Done;
    }
    const void *end = std::memchr(text, '>', size_t(available));
    // The forms below are all far shorter than 256 bytes, so waiting for more could not bring a
    // match.
    if (!end)
        return available > 256 || mEnded ? Step::NotPlain : Step::More;
    // Only a declaration of version 1.0 in UTF-8, written as writers write it.
    static const char *const forms[] = {
        "<?xml version=\"1.0\"?>",
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>",
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>",
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>",
        "<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"yes\"?>",
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>",
        "<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"no\"?>",
    };
    // The '>' is counted in. The first form has 21 bytes, so behind a byte order mark mPosition
    // becomes 3 + 21 = 24.
    const qint64 length = static_cast<const char *>(end) - text + 1;
    for (const char *form : forms) {
        if (equals(text, length, form)) {
            mPosition = start + length;
            return Step::Done;
        }
    }
    return Step::NotPlain;
}

// Goes round once for a name without a colon and twice for one with it. With "<svg:rect>" and at
// 1, the first round stops at the colon, offset 4, and the second returns 9, where the '>' stands.
// A name that touches the end of the buffer gives more, since the next bytes may belong to it; a
// second colon gives notPlain.
qint64 OvIwbContentScanner::nameEnd(qint64 at, qint64 *colon) const
{
    const char *bytes = mBuffer.constData();
    const qint64 size = mBuffer.size();
    *colon = -1;
    for (int part = 0; part < 2; ++part) {
        if (at >= size)
            return more;
        if (!isNameStart(bytes[at]))
            return notPlain;
        while (++at < size && isNameByte(bytes[at])) {
        }
        if (at >= size)
            return more;
        if (bytes[at] != ':')
            return at;
        if (part == 1)
            return notPlain;
        *colon = at++;
    }
    return notPlain;
}

bool OvIwbContentScanner::isText(const char *bytes, qint64 size, bool *plain)
{
    *plain = true;
    if (!OvIwbPointsFilter::otherThanPrintable(bytes, size))
        return true;
    qint64 i = 0;
    static const char *const references[] = {"&lt;", "&gt;", "&amp;", "&quot;", "&apos;"};
    while (i < size) {
        const uchar c = uchar(bytes[i]);
        if (c >= 0x20 && c < 0x7f && c != '&' && c != '<') {
            ++i;
            continue;
        }
        *plain = false;
        // These are allowed, but the XML reader turns them into spaces in attribute values and
        // rewrites line ends, so the text no longer counts as plain.
        if (c == '\t' || c == '\n' || c == '\r') {
            ++i;
        } else if (c == '&') {
            // Stays 0 for a numeric reference such as "&#65;", for an entity of another name and
            // for a reference the text ends within.
            qint64 length = 0;
            for (const char *reference : references) {
                const qint64 referenceSize = qint64(std::strlen(reference));
                if (referenceSize <= size - i && std::memcmp(bytes + i, reference, size_t(referenceSize)) == 0)
                    length = referenceSize;
            }
            if (length == 0)
                return false;
            i += length;
        } else if (c >= 0x80) {
            const qint64 length = characterLength(reinterpret_cast<const uchar *>(bytes) + i, size - i);
            if (length == 0)
                return false;
            i += length;
        } else {
            // Left over are '<', which an attribute value may not hold, the byte 0x7f and the
            // other control characters.
            return false;
        }
    }
    return true;
}

OvIwbContentScanner::Step OvIwbContentScanner::text()
{
    const char *bytes = mBuffer.constData() + mPosition;
    const qint64 available = mBuffer.size() - mPosition;
    const void *open = std::memchr(bytes, '<', size_t(available));
    // The text may go on in the next piece, and a character or a reference may be cut in two at
    // the end of this one, so nothing is checked until the whole text is there.
    if (!open && !mEnded)
        return Step::More;
    const qint64 size = open ? static_cast<const char *>(open) - bytes : available;
    if (mOpen.empty()) {
        // Outside the root only white space.
        for (qint64 i = 0; i < size; ++i) {
            if (!isSpace(bytes[i]))
                return Step::NotPlain;
        }
    } else {
        // The text itself isn't kept, so whether it is plain makes no difference here. XML forbids
        // "]]>" in text; fromRawData lets the search run over the bytes without a copy.
        bool plain = false;
        if (!isText(bytes, size, &plain) || QByteArray::fromRawData(bytes, int(size)).contains("]]>"))
            return Step::NotPlain;
    }
    mPosition += size;
    return Step::Done;
}

// Reads the tag to its end before it changes any member but mAttributes. Only so can it return
// More halfway and be called again: an element counted or a namespace declared earlier would be
// counted or declared twice. mPosition moves last.
OvIwbContentScanner::Step OvIwbContentScanner::startTag()
{
    static const QByteArray group = groupElement.toLatin1();
    static const QByteArray record = recordElement.toLatin1();
    static const QByteArray page = pageElement.toLatin1();
    static const QByteArray svg = svgElement.toLatin1();
    static const QByteArray pageset = pagesetElement.toLatin1();
    const char *bytes = mBuffer.constData();
    const qint64 size = mBuffer.size();
    const qint64 name = mPosition + 1;
    qint64 colon = -1;
    const qint64 end = nameEnd(name, &colon);
    if (end < 0)
        return end == more ? Step::More : Step::NotPlain;
    std::vector<Attribute> &attributes = mAttributes;
    attributes.clear();
    qint64 i = end;
    bool empty = false;
    const auto localStartOf = [](const Attribute &attribute) {
        return attribute.colon >= 0 ? attribute.colon + 1 : attribute.name;
    };
    for (;;) {
        const qint64 spaceStart = i;
        while (i < size && isSpace(bytes[i]))
            ++i;
        if (i >= size)
            return Step::More;
        if (bytes[i] == '>') {
            ++i;
            break;
        }
        if (bytes[i] == '/') {
            if (i + 1 >= size)
                return Step::More;
            if (bytes[i + 1] != '>')
                return Step::NotPlain;
            empty = true;
            i += 2;
            break;
        }
        // No white space was passed, as before the b in a="1"b="2", and XML wants some before each
        // attribute.
        if (i == spaceStart)
            return Step::NotPlain;
        // The offsets count from the start of mBuffer. With "<a b="c">" at offset 0, name becomes
        // 3, nameSize 1, value 6 and valueSize 1, and reading goes on at 8.
        Attribute attribute{i, 0, -1, 0, 0, false};
        i = nameEnd(i, &attribute.colon);
        if (i < 0)
            return i == more ? Step::More : Step::NotPlain;
        attribute.nameSize = i - attribute.name;
        while (i < size && isSpace(bytes[i]))
            ++i;
        if (i >= size)
            return Step::More;
        if (bytes[i] != '=')
            return Step::NotPlain;
        ++i;
        while (i < size && isSpace(bytes[i]))
            ++i;
        if (i >= size)
            return Step::More;
        const char quote = bytes[i];
        if (quote != '"' && quote != '\'')
            return Step::NotPlain;
        attribute.value = ++i;
        // Only the same quote ends the value, so a '>' or the other quote inside it doesn't.
        const void *close = std::memchr(bytes + i, quote, size_t(size - i));
        if (!close)
            return Step::More;
        i = static_cast<const char *>(close) - bytes;
        attribute.valueSize = i - attribute.value;
        ++i;
        if (!isText(bytes + attribute.value, attribute.valueSize, &attribute.plain))
            return Step::NotPlain;
        // Two of one name, even in two namespaces, are for the XML reader.
        const qint64 start = localStartOf(attribute);
        const qint64 length = attribute.name + attribute.nameSize - start;
        for (const Attribute &other : attributes) {
            const qint64 otherStart = localStartOf(other);
            if (other.name + other.nameSize - otherStart == length
                && std::memcmp(bytes + start, bytes + otherStart, size_t(length)) == 0)
                return Step::NotPlain;
        }
        attributes.push_back(attribute);
    }
    // A second root is refused. The root's declarations are taken in before the prefixes are
    // checked, because its own name and attributes may already use them.
    const bool root = mOpen.empty();
    if (root && (mRootSeen || !declareNamespaces(attributes)))
        return Step::NotPlain;
    for (const Attribute &attribute : attributes) {
        const char *prefix = bytes + attribute.name;
        // Without a colon the whole name stands in for the prefix, so that a bare xmlns is caught
        // like xmlns:svg.
        const qint64 prefixSize = attribute.colon >= 0 ? attribute.colon - attribute.name : attribute.nameSize;
        if (equals(prefix, prefixSize, "xmlns")) {
            if (!root)
                return Step::NotPlain;
        } else if (attribute.colon >= 0 && !equals(prefix, prefixSize, "xml") && !namespaceOf(prefix, prefixSize)) {
            return Step::NotPlain;
        }
    }
    // An element without a prefix takes the default namespace, which stays empty when the root
    // declares none.
    const QString *uri = colon >= 0 ? namespaceOf(bytes + name, colon - name) : &mDefaultNamespace;
    if (!uri)
        return Step::NotPlain;

    const qint64 localStart = colon >= 0 ? colon + 1 : name;
    const char *localName = bytes + localStart;
    const qint64 localSize = end - localStart;
    // The root has depth 1, so depth 2 below means a direct child of the root.
    const int depth = int(mOpen.size()) + 1;
    if (++mElements > OvIwbContentReader::maximumElements || depth > maximumXmlDepth)
        return Step::NotPlain;
    mRootSeen = true;
    // Inside an open entry an element becomes an entry whatever its name, and so isn't counted as
    // a page. Outside one, only a group or record directly below the root starts an entry. Names
    // are compared without their namespace, which the entry keeps for later.
    if (!mOpenEntries.empty()
        || (depth == 2 && (equals(localName, localSize, group) || equals(localName, localSize, record)))) {
        ExtendedEntry entry;
        entry.localName = equals(localName, localSize, group) ? groupElement
                                                              : shared(localName, localSize, recordElement);
        entry.namespaceUri = *uri;
        for (const Attribute &attribute : attributes) {
            // A prefixed attribute is none of the three looked for, even when its local name is
            // ref.
            if (attribute.colon >= 0)
                continue;
            const char *text = bytes + attribute.name;
            QString *value = nullptr;
            if (equals(text, attribute.nameSize, "ref"))
                value = &entry.ref;
            else if (equals(text, attribute.nameSize, "background"))
                value = &entry.background;
            else if (equals(text, attribute.nameSize, "editable"))
                value = &entry.editable;
            if (!value)
                continue;
            // As the XML reader gives it only when it changes nothing of it.
            if (!attribute.plain)
                return Step::NotPlain;
            *value = QString::fromLatin1(bytes + attribute.value, int(attribute.valueSize));
        }
        // No end tag follows an empty element, so its entry ends at once, and its name isn't put
        // on mOpen below.
        if (empty)
            entryEnded(std::move(entry));
        else
            mOpenEntries.push_back(std::move(entry));
    } else if (equals(localName, localSize, page) || equals(localName, localSize, svg)) {
        // For an svg element around a pageset of three pages the count goes 1, 0, 1, 2, 3.
        if (++mPages > OvIwbContentReader::maximumPages)
            return Step::NotPlain;
    } else if (equals(localName, localSize, pageset)) {
        --mPages;
    }
    // The name is copied with its prefix, since readMore may move the buffer before the end tag
    // comes and endTag compares the whole name.
    if (!empty)
        mOpen.emplace_back(bytes + name, int(end - name));
    mPosition = i;
    return Step::Done;
}

OvIwbContentScanner::Step OvIwbContentScanner::endTag()
{
    const char *bytes = mBuffer.constData();
    const qint64 size = mBuffer.size();
    const qint64 name = mPosition + 2;
    qint64 colon = -1;
    const qint64 end = nameEnd(name, &colon);
    if (end < 0)
        return end == more ? Step::More : Step::NotPlain;
    qint64 i = end;
    while (i < size && isSpace(bytes[i]))
        ++i;
    if (i >= size)
        return Step::More;
    // The tag must close the element opened last, prefix included. mOpen is tested first because
    // back() needs a list that isn't empty.
    if (bytes[i] != '>' || mOpen.empty() || !equals(bytes + name, end - name, mOpen.back()))
        return Step::NotPlain;
    mOpen.pop_back();
    // While an entry is open, each element opened inside it has pushed its own, so the last one
    // belongs to the tag just closed.
    if (!mOpenEntries.empty()) {
        ExtendedEntry entry = std::move(mOpenEntries.back());
        mOpenEntries.pop_back();
        entryEnded(std::move(entry));
    }
    mPosition = i + 1;
    return Step::Done;
}

bool OvIwbContentScanner::declareNamespaces(const std::vector<Attribute> &attributes)
{
    const char *bytes = mBuffer.constData();
    for (const Attribute &attribute : attributes) {
        const char *name = bytes + attribute.name;
        const bool isDefault = equals(name, attribute.nameSize, "xmlns");
        // In xmlns:svg the colon stands 5 bytes behind the start of the name. Without a colon its
        // offset is -1, the difference is negative and memcmp isn't reached.
        if (!isDefault && !(attribute.colon - attribute.name == 5 && std::memcmp(name, "xmlns", 5) == 0))
            continue;
        // Only a namespace named in plain text, and no prefix the language
        // keeps for itself.
        if (!attribute.plain || attribute.valueSize == 0)
            return false;
        // The package's own namespace is shared with the entries, not copied.
        const QString uri = shared(bytes + attribute.value, attribute.valueSize, iwbNamespaceUri);
        if (isDefault) {
            mDefaultNamespace = uri;
            continue;
        }
        // If xmlns:svg starts at 10, its colon is at 15 and its size is 9, which leaves 10 + 9 -
        // 15 - 1 = 3 bytes for the prefix.
        const QByteArray prefix(bytes + attribute.colon + 1, int(attribute.name + attribute.nameSize - attribute.colon - 1));
        if (prefix == "xml" || prefix == "xmlns")
            return false;
        if (namespaceOf(prefix.constData(), prefix.size()))
            return false;
        mNamespaces.push_back({prefix, uri});
    }
    return true;
}

// The pointer leads into mNamespaces, which grows only in declareNamespaces, on the root's tag and
// before startTag takes a pointer to keep. The xml prefix is never in the list, so startTag lets
// it pass by name on attributes.
const QString *OvIwbContentScanner::namespaceOf(const char *prefix, qint64 size) const
{
    for (const Namespace &declared : mNamespaces) {
        if (equals(prefix, size, declared.prefix))
            return &declared.uri;
    }
    return nullptr;
}

// A nested entry goes to its parent, so only the outermost ones are stored, each with everything
// below it.
void OvIwbContentScanner::entryEnded(ExtendedEntry entry)
{
    if (!mOpenEntries.empty()) {
        mOpenEntries.back().children.push_back(std::move(entry));
        return;
    }
    // The index passed is the one the entry gets from the push_back that follows. Indexing comes
    // first because the move takes the entry's contents away.
    OvIwbContentReader::indexReferences(entry, int(mPass->extendedEntries.size()), mPass->entriesByReference);
    mPass->extendedEntries.push_back(std::move(entry));
}
