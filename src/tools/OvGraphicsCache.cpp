/*
 * Covers the page with a filled mask that has one hole in it, and keeps that hole under the
 * pointer. The mouse and hover handlers go through showHole() and moveHole(), which record whether
 * and where the hole is open and ask for a repaint of the strip it crossed; paint() then fills
 * what maskPath() builds. Colour and hole size are read from the settings at construction, and a
 * changed size is written back. instance() registers the mask under its scene but leaves putting
 * it on the page to the caller.
 */
#include "tools/OvGraphicsCache.h"

#include "app/OvColorListSetting.h"
#include "app/OvSettings.h"
#include "board/OvBoardServices.h"
#include "scene/OvGraphicsScene.h"

#include <QBitmap>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsView>
#include <QHash>
#include <QPainter>
#include <QPainterPath>

namespace {
// The properties page finds the mask among a page's items by this mark.
const QString cacheMark = QStringLiteral("Cache");
// How far, in display view sizes, the mask reaches round the page's centre.
constexpr int reach = 15;
}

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
    // If the mask was on the page, the scene has already deleted it when destroyed is emitted, and
    // the destructor has taken its entry out. The lookup then gives null and the delete does
    // nothing. The scene pointer serves only as a key here.
    QObject::connect(scene, &QObject::destroyed, [scene]() { delete caches().value(scene); });
    return cache;
}

OvGraphicsCache::OvGraphicsCache(OvGraphicsScene *scene)
    : mScene(scene)
{
    setMode(0);
    mHoleSize = OvSettings::settings()->cacheLastHoleSize->get().toSize();
    mMaskColor = colorFromSetting();
    const QGraphicsView *display = OvBoardServices::instance()->displayView();
    const int w = display ? display->width() : 0;
    const int h = display ? display->height() : 0;
    // The item's origin is the centre of the rectangle. A display of 1920 by 1080 gives a left top
    // of (-28800, -16200) and a size of 57600 by 32400; with no display view the rectangle is
    // empty.
    setRect(-reach * w, -reach * h, 2 * reach * w, 2 * reach * h);
    setData(Qt::UserRole, cacheMark);
    setData(OvGraphicsItemData::ZLayerScopeKey, OvZLayerScope::CacheScope);

    QBitmap blank(1, 1);
    blank.clear();
    mBlankCursor = QCursor(blank, blank, 0, 0);
}

OvGraphicsCache::~OvGraphicsCache()
{
    // A copy is in no entry: it must not take the page's real mask out.
    const auto entry = caches().constFind(mScene);
    if (entry != caches().constEnd() && entry.value() == this)
        caches().remove(mScene);
}

QColor OvGraphicsCache::colorFromSetting()
{
    // The setting may come as a list or as one text, so a list is joined with spaces and both are
    // split the same way. "0 0 0 190" gives four parts, the last being alpha; three parts give an
    // opaque colour.
    const QVariant value = OvSettings::settings()->cacheColor->get();
    const QString text = value.type() == QVariant::StringList ? value.toStringList().join(QLatin1Char(' '))
                                                              : value.toString();
    const QStringList parts = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    QColor color;
    if (parts.size() == 3)
        color = QColor(parts.at(0).toInt(), parts.at(1).toInt(), parts.at(2).toInt());
    else if (parts.size() == 4)
        color = QColor(parts.at(0).toInt(), parts.at(1).toInt(), parts.at(2).toInt(), parts.at(3).toInt());
    // Any other count of parts, or a number outside 0 to 255, leaves the colour invalid and ends
    // in this translucent black.
    return color.isValid() ? color : QColor(0, 0, 0, 190);
}

void OvGraphicsCache::setMaskColor(const QColor &color)
{
    mMaskColor = color;
    update();
}

void OvGraphicsCache::setMaskShape(int shape)
{
    mShape = shape;
    update();
}

void OvGraphicsCache::storeHoleSize()
{
    OvSettings::settings()->cacheLastHoleSize->set(mHoleSize);
}

void OvGraphicsCache::setShapeWidth(int width)
{
    mHoleSize.setWidth(width);
    storeHoleSize();
}

void OvGraphicsCache::setShapeHeight(int height)
{
    mHoleSize.setHeight(height);
    storeHoleSize();
}

void OvGraphicsCache::setShapeSize(const QSize &size)
{
    const QGraphicsView *control = OvBoardServices::instance()->controlView();
    qreal scale = control ? control->viewportTransform().m11() : 1;
    if (scale == 0)
        scale = 1;
    // Pixels on the view are divided by its horizontal scale, for the height too: 200 by 100
    // pixels at scale 2 become a hole of 100 by 50.
    mHoleSize = QSize(qRound(size.width() / scale), qRound(size.height() / scale));
    storeHoleSize();
}

// Hover events are what lets the hole follow a pointer with no button down, so mode 1 needs them
// and mode 0 turns them off. A value other than 0 and 1 is stored but leaves hover handling as it
// was. Each change of mode closes the hole.
void OvGraphicsCache::setMode(int mode)
{
    mMode = mode;
    if (mode == 0)
        setAcceptHoverEvents(false);
    else if (mode == 1)
        setAcceptHoverEvents(true);
    showHole(false);
    mShowOnEnter = false;
}

void OvGraphicsCache::enableMoving()
{
    setFlag(QGraphicsItem::ItemIsMovable, true);
    setFlag(QGraphicsItem::ItemIsSelectable, true);
    setFlag(QGraphicsItem::ItemSendsGeometryChanges, true);
}

// Null while the mask is on no page, whereas mScene is set from construction on.
OvGraphicsScene *OvGraphicsCache::scene()
{
    return qobject_cast<OvGraphicsScene *>(QGraphicsRectItem::scene());
}

OvItem *OvGraphicsCache::deepCopy() const
{
    // Made by the constructor and not by instance(), so the registry goes on naming the original
    // as the scene's mask.
    auto *copy = new OvGraphicsCache(mScene);
    copyItemParameters(copy);
    return copy;
}

// Only the geometry is carried over. A copy has the colour and hole size its constructor read from
// the settings, and starts as a circle in mode 0.
void OvGraphicsCache::copyItemParameters(OvItem *copy) const
{
    auto *cache = dynamic_cast<OvGraphicsCache *>(copy);
    if (!cache)
        return;
    cache->setPos(pos());
    cache->setRect(rect());
    cache->setTransform(transform());
}

void OvGraphicsCache::showHole(bool shown)
{
    mHoleShown = shown;
    if (shown) {
        // The cursor must be saved before the blank one replaces it, as closing the hole puts the
        // saved one back.
        mSavedCursor = cursor();
        setCursor(mBlankCursor);
    } else {
        setCursor(mSavedCursor);
    }
}

// Takes the smaller left and top edges and widens the hole by the distance moved. A 100 by 100
// hole going from (200, 200) to (230, 190) gives x 150, y 140 and a size of 130 by 110, which
// spans both places.
QRect OvGraphicsCache::repaintRegion(const QPointF &position) const
{
    const int w = mHoleSize.width();
    const int h = mHoleSize.height();
    const QPointF &last = mPreviousHolePosition;
    const int x = int(qMin(last.x() - int(mPreviousHoleSize.width() / 2), position.x() - int(w / 2)));
    const int y = int(qMin(last.y() - int(mPreviousHoleSize.height() / 2), position.y() - int(h / 2)));
    return QRect(x, y, int(w + qAbs(position.x() - last.x())), int(h + qAbs(position.y() - last.y())));
}

void OvGraphicsCache::repaintAround(const QPointF &position)
{
    // The region has to be worked out before the previous hole is overwritten below, or the old
    // place would not be repainted.
    update(repaintRegion(position));
    mPreviousHoleSize = mHoleSize;
    mPreviousHolePosition = position;
}

void OvGraphicsCache::moveHole(const QPointF &position)
{
    mHolePosition = position;
    repaintAround(position);
}

void OvGraphicsCache::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    // In mode 0 a press opens the hole until the release; in mode 1 each press toggles it and the
    // release leaves it alone.
    showHole(mMode == 0 ? true : !mHoleShown);
    moveHole(event->pos());
}

void OvGraphicsCache::mouseMoveEvent(QGraphicsSceneMouseEvent *event)
{
    moveHole(event->pos());
}

void OvGraphicsCache::mouseReleaseEvent(QGraphicsSceneMouseEvent *event)
{
    if (mMode == 0)
        showHole(false);
    repaintAround(event->pos());
}

void OvGraphicsCache::hoverEnterEvent(QGraphicsSceneHoverEvent *event)
{
    if (mShowOnEnter)
        showHole(true);
    mShowOnEnter = false;
    update(repaintRegion(event->pos()));
}

void OvGraphicsCache::hoverMoveEvent(QGraphicsSceneHoverEvent *event)
{
    moveHole(event->pos());
}

void OvGraphicsCache::hoverLeaveEvent(QGraphicsSceneHoverEvent *event)
{
    // Must be read before showHole(false) clears it. It lets hoverEnterEvent() reopen a hole that
    // was open when the pointer left.
    mShowOnEnter = mHoleShown;
    showHole(false);
    update(repaintRegion(event->pos()));
}

QPainterPath OvGraphicsCache::maskPath() const
{
    QPainterPath path;
    path.addRect(rect());
    if (mHoleShown) {
        const int w = mHoleSize.width();
        const int h = mHoleSize.height();
        if (mShape == Circle)
            path.addEllipse(mHolePosition, w / 2, h / 2);
        else
            path.addRect(mHolePosition.x() - w / 2, mHolePosition.y() - h / 2, w, h);
    }
    // A point in the hole lies in both the rectangle and the inner figure, an even count, so it
    // stays unfilled.
    path.setFillRule(Qt::OddEvenFill);
    return path;
}

void OvGraphicsCache::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *widget)
{
    QColor color = mMaskColor;
    // The audience always sees the page hidden; the teacher sees through
    // the mask by its own alpha.
    const QGraphicsView *control = OvBoardServices::instance()->controlView();
    // Painting without a widget, as when the scene is rendered to an image, also counts as the
    // audience's view and is opaque.
    if (!control || widget != control->viewport())
        color.setAlpha(255);
    painter->setBrush(color);
    painter->setPen(color);
    painter->drawPath(maskPath());
}
