#include "tools/OvGraphicsCurtainItem.h"

#include "delegates/OvGraphicsItemDelegate.h"

#include <QBrush>
#include <QPen>

OvGraphicsCurtainItem::OvGraphicsCurtainItem(QGraphicsItem *parent)
    : QGraphicsRectItem(parent)
{
    auto *delegate = new OvGraphicsItemDelegate(this, nullptr, false, false, false, false);
    setDelegate(delegate);
    delegate->createControls();

    setData(OvGraphicsItemData::LayerTypeKey, OvItemLayerType::ToolLayer);
    setData(OvGraphicsItemData::ZLayerScopeKey, OvZLayerScope::CurtainScope);
    setFlag(QGraphicsItem::ItemIsMovable, true);
    setFlag(QGraphicsItem::ItemIsSelectable, true);
    setFlag(QGraphicsItem::ItemSendsGeometryChanges, true);
    setPen(Qt::NoPen);
    setBrush(Qt::black);
}

OvItem *OvGraphicsCurtainItem::deepCopy() const
{
    auto *copy = new OvGraphicsCurtainItem(parentItem());
    copyItemParameters(copy);
    return copy;
}

void OvGraphicsCurtainItem::copyItemParameters(OvItem *copy) const
{
    auto *curtain = dynamic_cast<OvGraphicsCurtainItem *>(copy);
    if (!curtain)
        return;
    curtain->setRect(rect());
    copyCommonParameters(this, curtain, true);
}

QVariant OvGraphicsCurtainItem::itemChange(GraphicsItemChange change, const QVariant &value)
{
    const QVariant answer = delegateItemChange(change, value);
    return QGraphicsRectItem::itemChange(change, answer);
}
