#include "OvMimeData.h"

OvMimeData::OvMimeData(const QList<OvMimeDataItem> &items)
    : m_items(items)
{
    setData(QStringLiteral("application/vnd.ferrolis-olvane-page"), QByteArray());
}

QList<OvMimeDataItem> OvMimeData::items() const
{
    return m_items;
}
