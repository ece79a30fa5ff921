#include "tools/OvGraphicsCache.h"

#include "scene/OvGraphicsScene.h"

#include <QBrush>
#include <QHash>
#include <QPen>

// One mask per scene. A mask that is off its page when the page goes is
// deleted with it; a mask on its page goes with the page's items.
static QHash<OvGraphicsScene *, OvGraphicsCache *> &caches()
{
    static QHash<OvGraphicsScene *, OvGraphicsCache *> registry;
    return registry;
}

OvGraphicsCache *OvGraphicsCache::instance(OvGraphicsScene *scene)
{
    if (OvGraphicsCache *cache = caches().value(scene))
        return cache;
    auto *cache = new OvGraphicsCache(scene);
    caches().insert(scene, cache);
    QObject::connect(scene, &QObject::destroyed, [scene]() { delete caches().value(scene); });
    return cache;
}

OvGraphicsCache::OvGraphicsCache(OvGraphicsScene *scene)
    : mScene(scene)
{
    setRect(scene->primaryScreenRect());
    setData(OvGraphicsItemData::ZLayerScopeKey, OvZLayerScope::CacheScope);
    setFlag(QGraphicsItem::ItemIsSelectable, true);
    setPen(Qt::NoPen);
    setBrush(QColor(0, 0, 0, 200));
}

OvGraphicsCache::~OvGraphicsCache()
{
    caches().remove(mScene);
}
