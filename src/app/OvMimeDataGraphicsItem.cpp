/*
 * Filters the copied entries at every read: a destroyed scene nulls its QPointer, and that entry
 * is left out.
 */
#include "OvMimeDataGraphicsItem.h"

#include <QGraphicsScene>

OvMimeDataGraphicsItem::OvMimeDataGraphicsItem(const QList<Entry> &entries)
    : m_entries(entries)
{
}

QList<OvMimeDataGraphicsItem::Entry> OvMimeDataGraphicsItem::entries() const
{
    QList<Entry> alive;
    for (const Entry &entry : m_entries) {
        if (entry.scene)
            alive << entry;
    }
    return alive;
}
