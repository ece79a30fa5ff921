/*
 * Fills a rectangle with a colour that depends on which view is painting it, and passes its events
 * through a delegate before the stock rectangle item sees them. The constructor builds the
 * delegate first, so the state changes it makes afterwards already reach it through itemChange().
 * A press or move that the delegate takes stops there; a release or an item change goes on to the
 * base class as well.
 */
#include "tools/OvGraphicsCurtainItem.h"

#include "board/OvBoardServices.h"
#include "scene/OvGraphicsScene.h"
#include "tools/OvGraphicsCurtainItemDelegate.h"

#include <QBrush>
#include <QGraphicsView>
#include <QPainter>
#include <QPen>

OvGraphicsCurtainItem::OvGraphicsCurtainItem(QGraphicsItem *parent)
    : QGraphicsRectItem(parent)
{
    auto *delegate = new OvGraphicsCurtainItemDelegate(this);
    delegate->init();
    setDelegate(delegate);

    setFlag(QGraphicsItem::ItemIsMovable, true);
    setFlag(QGraphicsItem::ItemIsSelectable, true);
    // Without this flag Qt does not report position changes to itemChange(), and the delegate
    // would not hear of them.
    setFlag(QGraphicsItem::ItemSendsGeometryChanges, true);
    setData(OvGraphicsItemData::LayerTypeKey, OvItemLayerType::ToolLayer);
    setPen(Qt::NoPen);
    setAcceptHoverEvents(true);
    setData(OvGraphicsItemData::ZLayerScopeKey, OvZLayerScope::CurtainScope);
}

void OvGraphicsCurtainItem::setUuid(const QUuid &uuid)
{
    // The id is held twice, in the item and as a string in its data, so it must be changed through
    // this method to keep the two equal.
    OvItem::setUuid(uuid);
    setData(OvGraphicsItemData::UuidKey, uuid.toString());
}

OvGraphicsScene *OvGraphicsCurtainItem::scene()
{
    return qobject_cast<OvGraphicsScene *>(QGraphicsRectItem::scene());
}

OvItem *OvGraphicsCurtainItem::deepCopy() const
{
    auto *copy = new OvGraphicsCurtainItem;
    copyItemParameters(copy);
    return copy;
}

void OvGraphicsCurtainItem::copyItemParameters(OvItem *copy) const
{
    auto *curtain = dynamic_cast<OvGraphicsCurtainItem *>(copy);
    if (!curtain)
        return;
    curtain->setRect(rect());
    curtain->setPos(pos());
    curtain->setBrush(brush());
    curtain->setPen(pen());
    curtain->setTransform(transform());
    curtain->setFlag(QGraphicsItem::ItemIsMovable, true);
    curtain->setFlag(QGraphicsItem::ItemIsSelectable, true);
    curtain->setData(OvGraphicsItemData::LayerTypeKey, data(OvGraphicsItemData::LayerTypeKey));
}

QColor OvGraphicsCurtainItem::fillColor(const QWidget *widget) const
{
    const auto *page = qobject_cast<const OvGraphicsScene *>(QGraphicsRectItem::scene());
    const bool dark = page && page->isDarkBackground();
    const OvBoardServices *board = OvBoardServices::instance();
    const QGraphicsView *control = board->controlView();
    // A null widget, which Qt passes when a scene is rendered without a view, gets the audience's
    // colour. An item in no scene counts as lying on a light page.
    if (!control || !widget || widget != control->viewport())
        return dark ? QColor(Qt::black) : QColor(Qt::white);
    // The teacher sees it grey, told apart from the page and from what the
    // audience sees; on a single screen the grey follows the page's colour.
    if (board->hasDisplayScreen())
        return QColor(127, 127, 127);
    return dark ? QColor(63, 63, 63) : QColor(191, 191, 191);
}

void OvGraphicsCurtainItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *widget)
{
    painter->fillRect(rect(), fillColor(widget));
}

QVariant OvGraphicsCurtainItem::itemChange(GraphicsItemChange change, const QVariant &value)
{
    const QVariant answer = delegateItemChange(change, value);
    return QGraphicsRectItem::itemChange(change, answer);
}

void OvGraphicsCurtainItem::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    if (!delegateTakesMousePress(event))
        QGraphicsRectItem::mousePressEvent(event);
}

void OvGraphicsCurtainItem::mouseMoveEvent(QGraphicsSceneMouseEvent *event)
{
    if (!delegateTakesMouseMove(event))
        QGraphicsRectItem::mouseMoveEvent(event);
}

void OvGraphicsCurtainItem::mouseReleaseEvent(QGraphicsSceneMouseEvent *event)
{
    // There is no test here: the base class has to end the move or selection that a press passed
    // on to it may have begun.
    delegateMouseRelease(event);
    QGraphicsRectItem::mouseReleaseEvent(event);
}
