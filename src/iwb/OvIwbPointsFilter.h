#pragma once

#include <QByteArray>
#include <QString>
#include <QVarLengthArray>

#include "storage/OvByteScanningDevice.h"

#include <deque>

class QXmlStreamAttributes;

// Hands the bytes of a package's content file on to the XML reader with what
// a pass over it does not read taken out: a drawn page is nearly all
// polygons, and tokenizing and decoding their attributes is most of what the
// XML reader spends on the file.
//
// Reading the pages, the attributes of a polygon's empty-element tag are
// replaced by one reference to a record of them, which the reader reads
// them from, when they are plain (see below); of other tags, the values of
// "points" attributes are replaced by references the reader turns back into
// their bytes: only a value quoted at once after "points=" in a tag, of
// nothing but digits, points, commas, signs, exponents and spaces. Reading
// the structure, the attributes of every start tag outside the root and the
// extended section's entries are left out where they are plain, and those
// of the entries, some ten thousand for a page of strokes, replaced by a
// reference to their record: unprefixed
// names of ASCII, none twice and none a namespace declaration, values of
// printable ASCII without references. Everything else goes on as it came,
// so that the XML reader finds the same elements and the same faults; after
// a document type declaration, an encoding other than UTF-8 or markup cut
// off, the rest of the file goes on as it came.
class OvIwbPointsFilter : public OvByteScanningDevice
{
public:
    enum class Pass { Pages, Structure };
    // Reads the source, open for reading, from where it stands.
    OvIwbPointsFilter(QIODevice *source, Pass pass, QObject *parent = nullptr);

    // The attributes of a polygon taken out, in their order, their names
    // and values as they stand in the file, looked at where they lie in it.
    class Record
    {
    public:
        int size() const { return mAttributes.size(); }
        QLatin1String name(int index) const;
        QLatin1String value(int index) const;
        // The value of the attribute of that name, null without one.
        QLatin1String value(const QString &name) const;

    private:
        friend class OvIwbPointsFilter;
        struct Attribute
        {
            int name;
            int nameSize;
            int value;
            int valueSize;
        };
        QByteArray mText;
        QVarLengthArray<Attribute, 12> mAttributes;
    };
    // The name of the one attribute that names a record.
    static constexpr char recordAttribute[] = "ov-record";

    // The bytes of the value a reference names; false for any other text.
    bool points(const QString &value, QByteArray *bytes);
    // The record the attributes of an element name, when they are only the
    // reference to one; null otherwise. It stays until given up.
    const Record *record(const QXmlStreamAttributes &attributes);
    // Gives up the values and records up to the last ones asked for, which
    // the reader has passed.
    void forgetAskedFor();
    // Whether the bytes hold any that the XML reader would not hand on as it
    // stands: outside printable ASCII, or starting a reference or a tag.
    // Values are most of a content file's bytes; they are looked at eight at
    // a time.
    static bool otherThanPrintable(const char *bytes, qint64 size);

private:
    void stopScanning() override { mState = State::Passing; }

    // Hands on the next piece of text, markup or value.
    void scanNext() override;
    void scanMarkup();
    void scanTag();
    // A tag read for its structure: its element's depth and, unless it is
    // an entry of the extended section, without its plain attributes.
    void scanStructureTag();
    // Whether the attributes from the offset up to the tag's end are plain;
    // their places, from the offset on, into the record and the lines
    // between them counted, when given.
    bool plainAttributes(qint64 from, qint64 last, Record *record = nullptr, int *lines = nullptr) const;
    // The attributes of a polygon's empty-element tag at the current position
    // taken out into a record, when they are plain; false, having handed on
    // nothing, otherwise.
    bool takeRecord();
    // The attributes of the tag at the current position, from the end of its
    // name to its last, taken out the same way.
    bool takeRecord(qint64 nameEnd, qint64 last, qint64 end);
    bool hasAttributes(qint64 from, qint64 last) const;
    // The number a reference names, kept from the first one on; -1 for any
    // other text.
    qint64 referenced(const QStringRef &value, qint64 first, size_t kept) const;
    // The value of the "points=" at the current position, taken out when it
    // is plain; else it goes on as it came.
    void takeValue();

    enum class State { Start, Text, Tag, Passing };
    Pass mPass;
    QByteArray mReferencePrefix;
    State mState = State::Start;
    // The quote of the value a tag is in; 0 outside values.
    char mQuote = 0;
    // The open elements, and whether they lie in an entry of the extended
    // section, which the structure's pass reads whole.
    int mDepth = 0;
    bool mInEntry = false;
    // The values kept, from the number of the first one on.
    std::deque<QByteArray> mValues;
    qint64 mFirstValue = 0;
    qint64 mKeptBytes = 0;
    qint64 mLastAskedFor = -1;
    std::deque<Record> mRecords;
    qint64 mFirstRecord = 0;
    qint64 mLastRecordAskedFor = -1;
};
