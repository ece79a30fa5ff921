#pragma once

#include "browser/WBHistoryItem.h"

#include <QByteArray>
#include <QDataStream>
#include <QList>

class QIODevice;

// The file "history": a sequence of records, oldest first, without header or
// count. Each record is one byte array (32-bit length, then the bytes)
// holding the record version, the URL, the visit time and the title.
class OvHistoryFile
{
public:
    static inline const QString fileName = QStringLiteral("history");
    static constexpr quint32 recordVersion = 23;
    // Pinned: the encoding of date-times differs between stream versions.
    static constexpr QDataStream::Version streamVersion = QDataStream::Qt_5_15;

    // Far beyond years of visits: a larger file is not read.
    static constexpr qint64 maximumBytes = 256 * 1024 * 1024;

    struct Contents
    {
        // In file order, oldest first: the records of this version with a
        // valid visit time.
        QList<WBHistoryItem> records;
        // Some bytes did not frame a whole record: reading went on at the
        // next record found after them.
        bool damaged = false;
    };

    // Records of other versions are passed over whole. After damage (a
    // length that leads past the end or into the next record, a record of
    // this version that cannot be read) the bytes are searched for the next
    // whole record of this version, so that every record after the damage
    // that can be read is kept.
    static Contents read(const QByteArray &bytes);

    // Writes the `count` newest of `newestFirst`, oldest first. False when
    // the device refused the bytes.
    static bool write(QIODevice *device, const QList<WBHistoryItem> &newestFirst, int count);
};
