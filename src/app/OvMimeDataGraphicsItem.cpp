#include "OvMimeDataGraphicsItem.h"

#include <QGraphicsObject>
#include <QGraphicsScene>
#include <QHash>
#include <QSet>

OvMimeDataGraphicsItem::OvMimeDataGraphicsItem(const QList<QGraphicsItem *> &items)
{
    m_items.reserve(items.size());
    for (QGraphicsItem *item : items) {
        QGraphicsObject *object = item->toGraphicsObject();
        m_items.append({item, object != nullptr, object, item->scene()});
    }
}

QList<QGraphicsItem *> OvMimeDataGraphicsItem::items() const
{
    // Only pointer values are compared here; no held item is touched
    // before it is known to be alive.
    QHash<const QGraphicsScene *, QSet<QGraphicsItem *>> sceneItems;
    QList<QGraphicsItem *> result;
    for (const HeldItem &held : m_items) {
        if (held.isObject) {
            if (held.object)
                result << held.item;
            continue;
        }
        if (!held.scene)
            continue;
        auto it = sceneItems.find(held.scene.data());
        if (it == sceneItems.end()) {
            const QList<QGraphicsItem *> all = held.scene->items();
            it = sceneItems.insert(held.scene.data(), QSet<QGraphicsItem *>(all.begin(), all.end()));
        }
        if (it->contains(held.item))
            result << held.item;
    }
    return result;
}
