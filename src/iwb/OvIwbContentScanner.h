#pragma once

#include "iwb/OvIwbContentReader.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class QIODevice;

// The first pass over a content file read straight from its bytes, without
// the XML reader: the pass only counts the pages and elements, checks the
// text and keeps the extended section, and tokenizing the polygons of drawn
// pages was most of what it cost. It reads the plain form packages are
// written in: UTF-8, names of ASCII, the namespaces declared on the root,
// no document type, comments, processing instructions, character data or
// references other than the five the language predefines. At anything
// else, well-formed or not, it gives up, and the XML reader's pass, which
// reads everything and says what is wrong, is made instead; so whatever
// it finds is what that pass finds.
class OvIwbContentScanner
{
public:
    using FirstPass = OvIwbContentReader::FirstPass;
    using ExtendedEntry = OvIwbContentReader::ExtendedEntry;

    // The first pass of the content the device gives from where it stands,
    // with turn called between the pieces read; null at what the scan does
    // not read.
    static std::shared_ptr<FirstPass> scan(QIODevice *content, const std::function<void()> &turn);

private:
    OvIwbContentScanner(QIODevice *content, const std::function<void()> &turn);

    enum class Step { Done, More, NotPlain };
    bool run();
    // Reads the next piece in behind what is kept; false at the end.
    bool readMore();
    Step declaration();
    Step text();
    Step startTag();
    Step endTag();
    // The end of the qualified name at the offset, its colon's offset in
    // colon (-1 without one); More or NotPlain as negative offsets.
    qint64 nameEnd(qint64 at, qint64 *colon) const;
    // Whether the bytes are text as the XML reader takes it without a
    // change: plain, also when they hold no white space but spaces, no
    // reference and nothing outside printable ASCII.
    static bool isText(const char *bytes, qint64 size, bool *plain);
    struct Attribute
    {
        qint64 name;
        qint64 nameSize;
        qint64 colon;
        qint64 value;
        qint64 valueSize;
        bool plain;
    };
    bool declareNamespaces(const std::vector<Attribute> &attributes);
    // The namespace a prefix names, null for one not declared.
    const QString *namespaceOf(const char *prefix, qint64 size) const;
    void entryEnded(ExtendedEntry entry);

    QIODevice *mContent;
    const std::function<void()> &mTurn;
    QByteArray mBuffer;
    qint64 mPosition = 0;
    bool mEnded = false;
    bool mRootSeen = false;
    // The names of the open elements, the root's first.
    std::vector<QByteArray> mOpen;
    // Those of the tag being read, kept for the next one's room.
    std::vector<Attribute> mAttributes;
    // The open entries of the extended section, the outermost first: every
    // element inside one is one of its entries.
    std::vector<ExtendedEntry> mOpenEntries;
    QString mDefaultNamespace;
    // Those declared on the root, a few.
    struct Namespace
    {
        QByteArray prefix;
        QString uri;
    };
    std::vector<Namespace> mNamespaces;
    int mElements = 0;
    int mPages = 0;
    std::shared_ptr<FirstPass> mPass;
};
