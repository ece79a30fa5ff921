#pragma once

#include "browser/WBHistoryItem.h"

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

    struct Contents
    {
        // In file order, oldest first: the records of this version with a
        // valid visit time.
        QList<WBHistoryItem> records;
        // Reading stopped at a record cut short: what follows it cannot be
        // told apart from its bytes.
        bool damaged = false;
    };

    static Contents read(QIODevice *device);

    // Writes the `count` newest of `newestFirst`, oldest first. False when
    // the device refused the bytes.
    static bool write(QIODevice *device, const QList<WBHistoryItem> &newestFirst, int count);
};
