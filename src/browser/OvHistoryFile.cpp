#include "browser/OvHistoryFile.h"

#include <QIODevice>

OvHistoryFile::Contents OvHistoryFile::read(QIODevice *device)
{
    Contents contents;
    QDataStream in(device);
    in.setVersion(streamVersion);
    while (!in.atEnd()) {
        QByteArray record;
        in >> record;
        if (in.status() != QDataStream::Ok) {
            contents.damaged = true;
            break;
        }
        QDataStream fields(record);
        fields.setVersion(streamVersion);
        quint32 version = 0;
        fields >> version;
        if (version != recordVersion)
            continue;
        WBHistoryItem item;
        fields >> item.url >> item.dateTime >> item.title;
        // A record of this version that is cut short is skipped like a
        // foreign one: the records around it are whole.
        if (fields.status() != QDataStream::Ok || !item.dateTime.isValid())
            continue;
        contents.records.append(item);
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
