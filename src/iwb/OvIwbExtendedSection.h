#pragma once

#include <QHash>
#include <QString>
#include <QUuid>

#include <utility>
#include <vector>

// The entries of a package's extended section, kept for a whole import:
// groups and the records that set flags, thousands of them a page, most
// naming one element by its uuids. Each is kept as a few numbers in one
// flat list rather than as a tree of strings: a reference of one or two
// uuids in the form they are written in as their bytes, any other as its
// text, and the few names and values the section holds once each. An
// entry is given back as it was read, and looked up by the ids its
// elements name exactly as their text is written.
class OvIwbExtendedSection
{
public:
    // An entry as it is read and as it is used.
    struct Entry
    {
        QString localName;
        QString namespaceUri;
        // Null without the attribute.
        QString ref;
        QString background;
        QString editable;
        std::vector<Entry> children;
    };

    // Keeps the next entry and indexes it by the ids it and those it holds
    // name; then close() before the first lookup.
    void add(const Entry &entry);
    // Readies the lookups, which may then be made from any thread.
    void close();
    size_t size() const { return mEntries.size(); }
    // The entry'th entry, as it was added.
    Entry operator[](size_t entry) const;
    // The entries naming the id, the last added first, once for each
    // time they name it.
    template <typename Take>
    void forEachNaming(const QString &id, Take take) const
    {
        const std::pair<const quint32 *, const quint32 *> naming = nodesNaming(id);
        for (const quint32 *node = naming.first; node != naming.second; ++node)
            take(int(mNodes[*node].entry));
    }

private:
    // How an entry's reference is kept.
    enum class Form : quint8 { None, Text, Braced, Plain, BracedPair };
    struct Key
    {
        QUuid uuid;
        // Of two uuids, the second.
        QUuid second;
        // Of a text, its index among the texts.
        quint32 text = 0;
        Form form = Form::None;
    };
    struct Node
    {
        Key ref;
        quint32 localName = 0;
        quint32 namespaceUri = 0;
        quint32 background = 0;
        quint32 editable = 0;
        quint32 firstChild = 0;
        quint32 children = 0;
        // The top entry it is part of.
        quint32 entry = 0;
    };
    Node compact(const Entry &entry, quint32 top);
    void layOutChildren(quint32 node, const Entry &entry, quint32 top);
    Entry rebuilt(quint32 node) const;
    // The key of a reference; a text not among the texts, which no entry
    // names, comes back with a form of None.
    Key keyOf(const QString &reference) const;
    static bool before(const Key &a, const Key &b);
    quint32 textIndex(const QString &text);
    std::pair<const quint32 *, const quint32 *> nodesNaming(const QString &id) const;

    // The nodes of all entries, each one's children side by side.
    std::vector<Node> mNodes;
    // The top node of each entry.
    std::vector<quint32> mEntries;
    // The nodes with a reference, by their key, the last entry first.
    std::vector<quint32> mIndex;
    // Every distinct text kept, the null one first; and by their text.
    std::vector<QString> mTexts{QString()};
    QHash<QString, quint32> mTextIndex;
};
