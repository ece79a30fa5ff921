#include "tools/OvGraphicsCache.h"

#include "app/OvColorListSetting.h"
#include "app/OvSetting.h"
#include "app/OvSettings.h"
#include "board/OvBoardServices.h"
#include "scene/OvGraphicsScene.h"

#include <QBrush>
#include <QGraphicsView>
#include <QHash>
#include <QPainter>
#include <QPainterPath>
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

bool OvGraphicsCache::exists(const OvGraphicsCache *cache)
{
    for (const OvGraphicsCache *known : qAsConst(caches())) {
        if (known == cache)
            return true;
    }
    return false;
}

OvGraphicsCache::OvGraphicsCache(OvGraphicsScene *scene)
    : mScene(scene)
{
    setRect(scene->primaryScreenRect());
    setData(OvGraphicsItemData::ZLayerScopeKey, OvZLayerScope::CacheScope);
    setData(nameKey, name);
    setFlag(QGraphicsItem::ItemIsSelectable, true);
    setPen(Qt::NoPen);
    OvSettings *settings = OvSettings::settings();
    const QList<QColor> colors = settings->cacheColor->colors();
    mMaskColor = colors.isEmpty() ? QColor(0, 0, 0, 200) : colors.first();
    mShapeSize = settings->cacheLastHoleSize->get().toSizeF();
    setMode(settings->cacheCasheMode->get().toInt());
}

OvGraphicsCache::~OvGraphicsCache()
{
    caches().remove(mScene);
}

void OvGraphicsCache::setMaskColor(const QColor &color)
{
    mMaskColor = color;
    update();
}

void OvGraphicsCache::setMaskShape(int shape)
{
    mMaskShape = shape;
    update();
}

void OvGraphicsCache::setMode(int mode)
{
    mMode = mode;
    setAcceptHoverEvents(mode == 1);
}

void OvGraphicsCache::setShapeWidth(int width)
{
    mShapeSize.setWidth(width);
    storeShapeSize();
}

void OvGraphicsCache::setShapeHeight(int height)
{
    mShapeSize.setHeight(height);
    storeShapeSize();
}

void OvGraphicsCache::setShapeSize(const QSize &viewSize)
{
    const QGraphicsView *view = OvBoardServices::instance()->controlView();
    const qreal zoom = view && view->transform().m11() > 0 ? view->transform().m11() : 1.0;
    mShapeSize = QSizeF(viewSize.width() / zoom, viewSize.height() / zoom);
    storeShapeSize();
}

void OvGraphicsCache::storeShapeSize()
{
    OvSettings::settings()->cacheLastHoleSize->set(mShapeSize.toSize());
    update();
}

void OvGraphicsCache::paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget)
{
    Q_UNUSED(option);
    Q_UNUSED(widget);
    QPainterPath mask;
    mask.addRect(rect());
    QRectF hole(QPointF(), mShapeSize);
    hole.moveCenter(holeCenter());
    QPainterPath cut;
    if (mMaskShape == Square)
        cut.addRect(hole);
    else
        cut.addEllipse(hole);
    painter->fillPath(mask.subtracted(cut), mMaskColor);
}
