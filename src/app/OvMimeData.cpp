/*
 * Keeps the dragged pages in memory; the empty data merely makes the format present.
 */
#include "OvMimeData.h"

#include "app/OvMimeFormats.h"

OvMimeData::OvMimeData(const QList<OvMimeDataItem> &items)
    : m_items(items)
{
    setData(OvMimeFormats::mimeTypeOlvanePage, QByteArray());
}

QList<OvMimeDataItem> OvMimeData::items() const
{
    return m_items;
}
