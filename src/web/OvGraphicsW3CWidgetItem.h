#pragma once

#include <QSize>
#include <QString>

// A W3C widget on a page. Not done yet: the item itself; there is the
// package that wraps a piece of HTML.
class OvGraphicsW3CWidgetItem
{
public:
    OvGraphicsW3CWidgetItem() = delete;

    // Writes "<folder>/<uuid>.wgt" with a configuration and a start page that
    // holds the HTML at the given size; returns the package's path, or an
    // empty text when it cannot be written.
    static QString writeHtmlWrapperWidget(const QString &html, const QString &folder, const QSize &size,
                                          const QString &uuid);
};
