#pragma once

#include "web/OvGraphicsWidgetItem.h"

// A widget item read from a W3C widget package.
class OvGraphicsW3CWidgetItem : public OvGraphicsWidgetItem
{
    Q_OBJECT

public:
    explicit OvGraphicsW3CWidgetItem(const QUrl &widgetUrl, QGraphicsItem *parent = nullptr);

    OvItem *deepCopy() const override;
};
