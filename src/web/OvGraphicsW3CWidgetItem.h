#pragma once

#include "web/OvGraphicsWidgetItem.h"
#include "web/OvW3CWidgetConfig.h"

#include <QDir>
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

    // Writes "<folder>/<name>.wgt" (the next free name when taken) whose
    // start page "<name>.html" holds the HTML, at the given size; an empty
    // name gets a uuid. Returns the package's path, or an empty text when it
    // cannot be written.
    static QString writeHtmlWrapperWidget(const QString &html, const QDir &folder, const QSize &size,
                                          const QString &name);

    // Writes "<folder>/<name>.wgt" from the installation's page template for
    // the MIME type (else for the content's extension), showing the content
    // (an address, or a local file copied into the package) at the given
    // size; an empty name takes the file's base name and a package of that
    // name is replaced. Returns the package's path, or an empty text when no
    // template fits or it cannot be written.
    static QString writePluginWrapperWidget(const QString &contentUrl, const QDir &folder,
                                            const QString &mimeType, const QSize &size, const QString &name);
    // The same into the user's interactive web content folder.
    static QString createPluginWrapperWidget(const QString &contentUrl, const QString &mimeType, const QSize &size,
                                             const QString &name);
    // Reads the installation's "etc/npapi-wrapper*" templates, once a run.
    static void loadPluginWrapperTemplates();
    static bool hasPluginWrapperTemplate(const QString &mimeTypeOrExtension);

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
