#include "browser/OvHistoryFile.h"

#include <QIODevice>
#include <QtEndian>

namespace {

constexpr qint64 lengthBytes = 4;
// The length QDataStream writes for a null array.
constexpr quint32 nullArray = 0xffffffff;

quint32 bigEndianAt(const QByteArray &bytes, qint64 pos)
{
    return qFromBigEndian<quint32>(bytes.constData() + pos);
}

enum class RecordRead {
    // Of this version and readable, and it ends where its bytes end.
    Whole,
    // Readable, but bytes are left over: its length was too long.
    Trailing,
    // Of this version, but cut short or without a valid time.
    Unreadable,
    // Of another version (or too short to tell).
    Foreign
};

RecordRead readRecord(const QByteArray &bytes, qint64 start, quint32 length, WBHistoryItem &item,
                      qint64 &consumed)
{
    if (length < lengthBytes || bigEndianAt(bytes, start) != OvHistoryFile::recordVersion)
        return RecordRead::Foreign;
    const QByteArray record = QByteArray::fromRawData(bytes.constData() + start, int(length));
    QDataStream fields(record);
    fields.setVersion(OvHistoryFile::streamVersion);
    quint32 version = 0;
    fields >> version >> item.url >> item.dateTime >> item.title;
    if (fields.status() != QDataStream::Ok || !item.dateTime.isValid())
        return RecordRead::Unreadable;
    consumed = fields.device()->pos();
    return fields.atEnd() ? RecordRead::Whole : RecordRead::Trailing;
}

} // namespace

OvHistoryFile::Contents OvHistoryFile::read(const QByteArray &bytes)
{
    Contents contents;
    const qint64 size = bytes.size();
    qint64 pos = 0;
    // After damage, every position is tried until a whole record starts there.
    bool searching = false;
    while (pos < size) {
        if (size - pos < lengthBytes) {
            contents.damaged = true;
            break;
        }
        const quint32 length = bigEndianAt(bytes, pos);
        const qint64 start = pos + lengthBytes;
        const bool framed = length != nullArray && qint64(length) <= size - start;
        WBHistoryItem item;
        qint64 consumed = 0;
        if (searching) {
            if (framed && readRecord(bytes, start, length, item, consumed) == RecordRead::Whole) {
                contents.records.append(item);
                searching = false;
                pos = start + length;
            } else {
                ++pos;
            }
            continue;
        }
        if (length == nullArray) {
            // An empty array is whole: passed over, not damage.
            pos = start;
            continue;
        }
        if (!framed) {
            contents.damaged = true;
            searching = true;
            ++pos;
            continue;
        }
        const RecordRead read = readRecord(bytes, start, length, item, consumed);
        switch (read) {
        case RecordRead::Whole:
            contents.records.append(item);
            pos = start + length;
            break;
        case RecordRead::Foreign:
            // Another version's record is whole: passed over, not damage.
            pos = start + length;
            break;
        case RecordRead::Trailing:
            // The next record may well start where this one's fields end.
            contents.records.append(item);
            contents.damaged = true;
            searching = true;
            pos = start + consumed;
            break;
        case RecordRead::Unreadable:
            // Its length may be wrong as well: the next record is searched
            // for from its second byte on.
            contents.damaged = true;
            searching = true;
            ++pos;
            break;
        }
    }
    return contents;
}

bool OvHistoryFile::write(QIODevice *device, const QList<WBHistoryItem> &newestFirst, int count)
{
    QDataStream out(device);
    out.setVersion(streamVersion);
    for (int i = count - 1; i >= 0; --i) {
        const WBHistoryItem &item = newestFirst.at(i);
        QByteArray record;
        QDataStream fields(&record, QIODevice::WriteOnly);
        fields.setVersion(streamVersion);
        fields << recordVersion << item.url << item.dateTime << item.title;
        out << record;
    }
    return out.status() == QDataStream::Ok;
}
