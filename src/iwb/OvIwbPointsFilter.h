#pragma once

#include <QByteArray>
#include <QString>

#include "storage/OvByteScanningDevice.h"

#include <deque>

// Hands the bytes of a package's content file on to the XML reader with the
// values of its "points" attributes taken out: a drawn page is nearly all
// such values, and tokenizing and decoding them is most of what the XML
// reader spends on the file. Where kept, a value is replaced by a reference
// the reader turns back into its bytes; else by nothing, for a pass that
// reads no points.
//
// Only what the XML reader reads as the same text is taken out: the value,
// quoted at once after "points=" in a start tag, of nothing but digits,
// points, commas, signs, exponents and spaces. Everything else goes on as it
// came; after a document type declaration, an encoding other than UTF-8 or
// markup cut off, the rest of the file goes on as it came.
class OvIwbPointsFilter : public OvByteScanningDevice
{
public:
    // Reads the source, open for reading, from where it stands.
    OvIwbPointsFilter(QIODevice *source, bool keepPoints, QObject *parent = nullptr);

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
    // The value of the "points=" at the current position, taken out when it
    // is plain; else it goes on as it came.
    void takeValue();

    enum class State { Start, Text, Tag, Passing };
    bool mKeepPoints;
    QByteArray mReferencePrefix;
    State mState = State::Start;
    // The quote of the value a tag is in; 0 outside values.
    char mQuote = 0;
    // The values kept, from the number of the first one on.
    std::deque<QByteArray> mValues;
    qint64 mFirstValue = 0;
    qint64 mKeptBytes = 0;
    qint64 mLastAskedFor = -1;
};
