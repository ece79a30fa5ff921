/*
 * Lays out and paints the strip of controls: setItemsOnToolBar() takes the row over as children,
 * and arrangeItems() has to run again when the bar or an item changes its width.
 */
#include "delegates/OvGraphicsToolBarItem.h"

#include "scene/OvItemEnums.h"
#include "scene/OvNotStoredKey.h"

#include <QPainter>
#include <QPen>

static const QColor toolBarColor(204, 202, 202);

OvGraphicsToolBarItem::OvGraphicsToolBarItem(QGraphicsItem *parent)
    : QGraphicsRectItem(parent)
{
    setRect(0, 0, parent ? parent->boundingRect().width() : 0, defaultHeight);
    setPen(Qt::NoPen);
    setBrush(toolBarColor);
    setData(OvGraphicsItemData::LayerTypeKey, OvItemLayerType::ControlLayer);
    setData(OvGraphicsItemData::NotStoredKey, true);
    hide();
}

void OvGraphicsToolBarItem::setItemsOnToolBar(const QList<QGraphicsItem *> &items)
{
    mItems = items;
    for (QGraphicsItem *item : qAsConst(mItems)) {
        if (item)
            item->setParentItem(this);
    }
    arrangeItems();
}

void OvGraphicsToolBarItem::arrangeItems()
{
    int x = 0;
    for (QGraphicsItem *item : qAsConst(mItems)) {
        if (!item) {
            x += int(separatorWidth);
            continue;
        }
        item->setPos(x, 0);
        x += int(item->boundingRect().width());
        // The end must lie strictly inside: on a bar 100 wide, items of 60, 30 and 20 end at 60,
        // 90 and 110, so the third is hidden; an end at exactly 100 would be hidden too.
        item->setVisible(rect().width() > x);
        x += mSpacing;
    }
}

void OvGraphicsToolBarItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget)
{
    Q_UNUSED(option);
    Q_UNUSED(widget);
    painter->setPen(Qt::NoPen);
    painter->setBrush(brush());
    painter->drawRoundedRect(rect(), 2, 2);
}
