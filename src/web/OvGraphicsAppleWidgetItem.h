#pragma once

#include "web/OvGraphicsWidgetItem.h"

// A widget item read from a Apple widget package.
class OvGraphicsAppleWidgetItem : public OvGraphicsWidgetItem
{
    Q_OBJECT

public:
    explicit OvGraphicsAppleWidgetItem(const QUrl &widgetUrl, QGraphicsItem *parent = nullptr);

    OvItem *deepCopy() const override;
};
