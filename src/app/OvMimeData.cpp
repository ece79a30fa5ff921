#include "OvMimeData.h"

#include "app/OvApplication.h"

OvMimeData::OvMimeData(const QList<OvMimeDataItem> &items)
    : m_items(items)
{
    setData(OvApplication::mimeTypeOlvanePage, QByteArray());
}

QList<OvMimeDataItem> OvMimeData::items() const
{
    return m_items;
}
