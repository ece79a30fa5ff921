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

    // Writes "<folder>/<name>.wgt" whose start page shows the content (an
    // address or a local file, copied into the package) in a plug-in object
    // of that MIME type at the given size; an empty name takes the file's
    // base name and a package of that name is replaced. Returns the
    // package's path, or an empty text when it cannot be written.
    // Not done yet: the installation's page templates per MIME type; every
    // type gets the same object element.
    static QString writePluginWrapperWidget(const QString &contentUrl, const QString &folder,
                                            const QString &mimeType, const QSize &size, const QString &name);
    // The same into the user's interactive web content folder.
    static QString createPluginWrapperWidget(const QString &contentUrl, const QString &mimeType, const QSize &size,
                                             const QString &name);
};
