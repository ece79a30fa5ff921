/*
 * Stores trees of entries as one flat list of nodes, with each different text kept once and uuid
 * references held as binary keys. Entries go in through add, and close then sorts the index of
 * references, after which nodesNaming can find nodes by binary search. operator[] turns the nodes
 * back into an entry with the same texts. For that to work, a reference becomes a uuid key only if
 * the uuid writes out as exactly the same text.
 */
#include "iwb/OvIwbExtendedSection.h"

#include <algorithm>
#include <cstring>

namespace {

// A uuid has 32 digits and 4 dashes, 36 characters, and 38 with its braces.
constexpr int bracedSize = 38;
constexpr int plainSize = 36;

// Whether the text is a uuid as QUuid writes it without braces: small
// hexadecimal digits in its five groups, which give the same text back.
bool isWrittenUuid(QStringView text)
{
    if (text.size() != plainSize)
        return false;
    for (int i = 0; i < plainSize; ++i) {
        const QChar c = text[i];
        const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        if (dash ? c != '-' : !((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
            return false;
    }
    return true;
}

} // namespace

void OvIwbExtendedSection::add(const Entry &entry)
{
    const quint32 top = quint32(mEntries.size());
    mEntries.push_back(quint32(mNodes.size()));
    mNodes.push_back(compact(entry, top));
    layOutChildren(mEntries.back(), entry, top);
}

// Puts all children of a node side by side before any grandchild, so that firstChild and a count
// are enough to find them. An entry with children A and B, where A has two of its own, gives node
// 0 for the entry, 1 and 2 for A and B, and 3 and 4 for those of A.
void OvIwbExtendedSection::layOutChildren(quint32 node, const Entry &entry, quint32 top)
{
    const quint32 first = quint32(mNodes.size());
    for (const Entry &child : entry.children)
        mNodes.push_back(compact(child, top));
    // The node is reached by index, as the push_back calls may have moved the list.
    mNodes[node].firstChild = first;
    mNodes[node].children = quint32(entry.children.size());
    for (size_t child = 0; child < entry.children.size(); ++child)
        layOutChildren(first + quint32(child), entry.children[child], top);
}

OvIwbExtendedSection::Node OvIwbExtendedSection::compact(const Entry &entry, quint32 top)
{
    Node node;
    node.entry = top;
    node.localName = textIndex(entry.localName);
    node.namespaceUri = textIndex(entry.namespaceUri);
    node.background = textIndex(entry.background);
    node.editable = textIndex(entry.editable);
    if (entry.ref.isNull())
        return node;
    node.ref = keyOf(entry.ref);
    // keyOf adds no texts, so a reference not seen before comes back as None and gets its text
    // index here.
    if (node.ref.form == Form::None || node.ref.form == Form::Text) {
        node.ref.form = Form::Text;
        node.ref.text = textIndex(entry.ref);
    }
    // The node isn't in mNodes yet: its index is the present size because the callers push it
    // straight after this call. An entry with a null reference has returned above and can't be
    // found through the index.
    mIndex.push_back(quint32(mNodes.size()));
    return node;
}

quint32 OvIwbExtendedSection::textIndex(const QString &text)
{
    // The hash takes the null text for the empty one: the null one is kept
    // apart.
    if (text.isNull())
        return 0;
    const auto known = mTextIndex.constFind(text);
    if (known != mTextIndex.cend())
        return known.value();
    mTexts.push_back(text);
    mTextIndex.insert(text, quint32(mTexts.size() - 1));
    return quint32(mTexts.size() - 1);
}

OvIwbExtendedSection::Key OvIwbExtendedSection::keyOf(const QString &reference) const
{
    // Only uuids written as they are given back: any other form or case
    // stays the text it is, to be matched as text.
    const auto uuidAt = [&reference](int at, int size, QUuid *uuid) {
        const QStringView text = QStringView(reference).mid(at, size);
        if (!isWrittenUuid(size == bracedSize ? text.mid(1, plainSize) : text)
            || (size == bracedSize && (text.front() != '{' || text.back() != '}')))
            return false;
        *uuid = QUuid::fromString(text);
        return true;
    };
    Key key;
    if (reference.size() == bracedSize && uuidAt(0, bracedSize, &key.uuid)) {
        key.form = Form::Braced;
        return key;
    }
    if (reference.size() == plainSize && uuidAt(0, plainSize, &key.uuid)) {
        key.form = Form::Plain;
        return key;
    }
    // A stroke's polygon is named by its stroke's uuid and its own.
    if (reference.size() == 2 * bracedSize && uuidAt(0, bracedSize, &key.uuid)
        && uuidAt(bracedSize, bracedSize, &key.second)) {
        key.form = Form::BracedPair;
        return key;
    }
    // A failed attempt at a pair may have filled in the first uuid, which before would compare, so
    // the key starts afresh.
    key = Key();
    // A null id finds the empty text, as a hash of the texts finds it.
    const auto known = mTextIndex.constFind(reference);
    if (known != mTextIndex.cend()) {
        key.form = Form::Text;
        key.text = known.value();
    }
    return key;
}

bool OvIwbExtendedSection::before(const Key &a, const Key &b)
{
    // Any order of the uuids will do, and their bytes give it at once.
    if (a.form != b.form)
        return a.form < b.form;
    if (a.text != b.text)
        return a.text < b.text;
    const int uuids = std::memcmp(&a.uuid, &b.uuid, sizeof a.uuid);
    return uuids != 0 ? uuids < 0 : std::memcmp(&a.second, &b.second, sizeof a.second) < 0;
}

// Has to run after the last add and before nodesNaming, whose search relies on this order. Among
// equal references the later entry comes first: if entries 2 and 5 name the same id, the nodes of
// 5 precede those of 2. Nodes within one entry keep the order they were added in.
void OvIwbExtendedSection::close()
{
    std::stable_sort(mIndex.begin(), mIndex.end(), [this](quint32 a, quint32 b) {
        const Key &keyA = mNodes[a].ref;
        const Key &keyB = mNodes[b].ref;
        if (before(keyA, keyB))
            return true;
        if (before(keyB, keyA))
            return false;
        return mNodes[a].entry > mNodes[b].entry;
    });
    mNodes.shrink_to_fit();
    mIndex.shrink_to_fit();
}

// Returns the start and end of a stretch of mIndex, whose values are indexes into mNodes. The
// pointers hold only until mIndex changes. A text no entry has used gives two null pointers, an
// unknown uuid two equal ones.
std::pair<const quint32 *, const quint32 *> OvIwbExtendedSection::nodesNaming(const QString &id) const
{
    const Key key = keyOf(id);
    if (key.form == Form::None)
        return {nullptr, nullptr};
    const auto first = std::lower_bound(mIndex.cbegin(), mIndex.cend(), key, [this](quint32 node, const Key &sought) {
        return before(mNodes[node].ref, sought);
    });
    const auto last = std::upper_bound(first, mIndex.cend(), key, [this](const Key &sought, quint32 node) {
        return before(sought, mNodes[node].ref);
    });
    return {mIndex.data() + (first - mIndex.cbegin()), mIndex.data() + (last - mIndex.cbegin())};
}

// Builds the whole tree anew on each call, so a caller that needs it repeatedly does better to
// keep the result.
OvIwbExtendedSection::Entry OvIwbExtendedSection::operator[](size_t entry) const
{
    return rebuilt(mEntries[entry]);
}

OvIwbExtendedSection::Entry OvIwbExtendedSection::rebuilt(quint32 index) const
{
    const Node &node = mNodes[index];
    Entry entry;
    entry.localName = mTexts[node.localName];
    entry.namespaceUri = mTexts[node.namespaceUri];
    entry.background = mTexts[node.background];
    entry.editable = mTexts[node.editable];
    const Key &ref = node.ref;
    if (ref.form == Form::Text)
        entry.ref = mTexts[ref.text];
    else if (ref.form == Form::Plain)
        entry.ref = ref.uuid.toString(QUuid::WithoutBraces);
    else if (ref.form == Form::Braced)
        entry.ref = ref.uuid.toString();
    else if (ref.form == Form::BracedPair)
        entry.ref = ref.uuid.toString() + ref.second.toString();
    entry.children.reserve(node.children);
    for (quint32 child = 0; child < node.children; ++child)
        entry.children.push_back(rebuilt(node.firstChild + child));
    return entry;
}
