#include "delegates/OvGraphicsToolBarItem.h"

#include "scene/OvItemEnums.h"

#include <QPen>

static const qreal itemSpacing = 2;
static const qreal defaultHeight = 26;

OvGraphicsToolBarItem::OvGraphicsToolBarItem(QGraphicsItem *parent)
    : QGraphicsRectItem(parent)
{
    setRect(0, 0, 0, defaultHeight);
    setPen(Qt::NoPen);
    setBrush(QColor(127, 127, 127, 80));
    setData(OvGraphicsItemData::LayerTypeKey, OvItemLayerType::ControlLayer);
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
    const QRectF bar = rect();
    qreal x = bar.left() + itemSpacing;
    for (QGraphicsItem *item : qAsConst(mItems)) {
        if (!item) {
            x += separatorWidth;
            continue;
        }
        const QRectF bounds = item->boundingRect();
        const qreal scale = bounds.height() > 0 ? (bar.height() - 2 * itemSpacing) / bounds.height() : 1;
        item->setScale(scale);
        item->setPos(x, bar.top() + itemSpacing);
        const qreal width = bounds.width() * scale;
        item->setVisible(x + width <= bar.right());
        x += width + itemSpacing;
    }
}
