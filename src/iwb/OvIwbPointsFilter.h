#pragma once

#include <QByteArray>
#include <QString>

#include "storage/OvByteScanningDevice.h"

#include <deque>

// Hands the bytes of a package's content file on to the XML reader with what
// a pass over it does not read taken out: a drawn page is nearly all
// polygons, and tokenizing and decoding their attributes is most of what the
// XML reader spends on the file.
//
// Reading the pages, the values of "points" attributes are replaced by
// references the reader turns back into their bytes: only a value quoted at
// once after "points=" in a tag, of nothing but digits, points, commas,
// signs, exponents and spaces. Reading the structure, the attributes of
// every start tag outside the root and the extended section's entries are
// left out where they are plain: unprefixed names of ASCII, none twice and
// none a namespace declaration, values of printable ASCII without
// references. Everything else goes on as it came, so that the XML reader
// finds the same elements and the same faults; after a document type
// declaration, an encoding other than UTF-8 or markup cut off, the rest of
// the file goes on as it came.
class OvIwbPointsFilter : public OvByteScanningDevice
{
public:
    enum class Pass { Pages, Structure };
    // Reads the source, open for reading, from where it stands.
    OvIwbPointsFilter(QIODevice *source, Pass pass, QObject *parent = nullptr);

    // The bytes of the value a reference names; false for any other text.
    bool points(const QString &value, QByteArray *bytes);
    // Gives up the values up to the last one asked for, which the reader has
    // passed.
    void forgetAskedFor();

private:
    void stopScanning() override { mState = State::Passing; }

    // Hands on the next piece of text, markup or value.
    void scanNext() override;
    void scanMarkup();
    void scanTag();
    // A tag read for its structure: its element's depth and, unless it is
    // an entry of the extended section, without its plain attributes.
    void scanStructureTag();
    // Whether the attributes from the offset up to the tag's end are plain.
    bool plainAttributes(qint64 from, qint64 last) const;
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
};
