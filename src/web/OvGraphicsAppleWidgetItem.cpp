#include "web/OvGraphicsAppleWidgetItem.h"

OvGraphicsAppleWidgetItem::OvGraphicsAppleWidgetItem(const QUrl &widgetUrl, QGraphicsItem *parent)
    : OvGraphicsWidgetItem(widgetUrl, parent)
{
}

OvItem *OvGraphicsAppleWidgetItem::deepCopy() const
{
    auto *copy = new OvGraphicsAppleWidgetItem(widgetUrl(), parentItem());
    copyItemParameters(copy);
    return copy;
}
