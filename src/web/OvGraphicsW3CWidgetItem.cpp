#include "web/OvGraphicsW3CWidgetItem.h"

OvGraphicsW3CWidgetItem::OvGraphicsW3CWidgetItem(const QUrl &widgetUrl, QGraphicsItem *parent)
    : OvGraphicsWidgetItem(widgetUrl, parent)
{
}

OvItem *OvGraphicsW3CWidgetItem::deepCopy() const
{
    auto *copy = new OvGraphicsW3CWidgetItem(widgetUrl(), parentItem());
    copyItemParameters(copy);
    return copy;
}
