#pragma once

#include "web/OvGraphicsWidgetItem.h"

// A widget item read from an Apple widget package: a ".wdgt" folder whose
// "Info.plist" names the start page and whose "Default.png" gives the size.
class OvGraphicsAppleWidgetItem : public OvGraphicsWidgetItem
{
    Q_OBJECT

public:
    explicit OvGraphicsAppleWidgetItem(const QUrl &widgetUrl, QGraphicsItem *parent = nullptr);

    OvItem *deepCopy() const override;

    // The text after the first "MainHTML" key of a property list, between the
    // next "<string>" and "</string>"; empty without one.
    static QString mainHtmlOf(const QString &propertyList);
};
