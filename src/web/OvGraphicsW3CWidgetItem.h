#pragma once

#include "web/OvGraphicsWidgetItem.h"
#include "web/OvW3CWidgetConfig.h"

#include <QSize>
#include <QString>

class OvW3CWidgetAPI;

// A widget item read from a W3C widget package: a ".wgt" folder described by
// its "config.xml".
class OvGraphicsW3CWidgetItem : public OvGraphicsWidgetItem
{
    Q_OBJECT

public:
    explicit OvGraphicsW3CWidgetItem(const QUrl &widgetUrl, QGraphicsItem *parent = nullptr);

    OvItem *deepCopy() const override;

    OvW3CWidgetMetadata metadata() const { return mConfig.metadata; }
    QMap<QString, OvW3CWidgetPreference> declaredPreferences() const { return mConfig.preferences; }

    // A plug-in start page asking for a transparent "wmode" gets "window":
    // the first "wmode" parameter's value is rewritten in place. False when
    // the file is left as it was.
    static bool fixFlashWindowMode(const QString &startFilePath);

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

public slots:
    // Adds the window object "widget" beside "pelorin" on the widget's own page.
    void javaScriptWindowObjectCleared() override;

protected:
    // A widget about to be selected hears onfocus, one about to lose the
    // selection onblur.
    QVariant itemChange(GraphicsItemChange change, const QVariant &value) override;
    // Copy and cut in the rich-text widget put the editor's HTML on the
    // clipboard too.
    void keyPressEvent(QKeyEvent *event) override;

private:
    // The package folder of a package URL, ending in "/".
    static QString packageFolder(const QUrl &widgetUrl);

    OvW3CWidgetConfig mConfig;
    OvW3CWidgetAPI *mWidgetApi = nullptr;
};
