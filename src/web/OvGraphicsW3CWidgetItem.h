#pragma once

#include "web/OvGraphicsWidgetItem.h"

#include <QSize>
#include <QString>

// A widget item read from a W3C widget package.
class OvGraphicsW3CWidgetItem : public OvGraphicsWidgetItem
{
    Q_OBJECT

public:
    explicit OvGraphicsW3CWidgetItem(const QUrl &widgetUrl, QGraphicsItem *parent = nullptr);

    OvItem *deepCopy() const override;

    // Writes "<folder>/<uuid>.wgt" with a configuration and a start page that
    // holds the HTML at the given size; returns the package's path, or an
    // empty text when it cannot be written.
    static QString writeHtmlWrapperWidget(const QString &html, const QString &folder, const QSize &size,
                                          const QString &uuid);
};
