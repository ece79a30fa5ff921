#pragma once

#include "web/OvWebPage.h"

#include <QStringList>
#include <QUrl>

class QNetworkReply;
class WBBrowserWindow;
class WBTabWidget;

// The page of a browser tab: opens links in new tabs when asked by Ctrl or
// the middle button, opens the windows that scripts and links ask for as
// tabs, and deals with what the engine cannot show itself: mail links, PDF
// files, widget packages, other downloads and load errors.
class WBWebPage : public OvWebPage
{
    Q_OBJECT

public:
    explicit WBWebPage(QObject *parent = nullptr);

    // The browser window the page is in, or null.
    WBBrowserWindow *mainWindow() const;

    // The view writes what was held at its last mouse press; the next link
    // navigation reads it.
    void setPressedButtons(Qt::MouseButtons buttons) { mPressedButtons = buttons; }
    void setKeyboardModifiers(Qt::KeyboardModifiers modifiers) { mKeyboardModifiers = modifiers; }
    Qt::MouseButtons pressedButtons() const { return mPressedButtons; }

    // The widget classes a page may embed as plug-ins (<object
    // type="application/x-qt-plugin" classid="...">); none unless the
    // program allows some: a page must not make any widget class it names.
    static void setAllowedPluginClasses(const QStringList &classes);
    static QStringList allowedPluginClasses();

    // The error page shown in place of a page that failed to load, its texts
    // escaped for HTML.
    static QString errorPage(const QUrl &url, const QString &errorText);

    // From the moment the main frame's navigation is accepted until its load
    // ends: the engine itself counts a load only once the first answer
    // arrived, and a slow server would leave Stop off until then.
    bool isLoading() const { return mLoading; }

signals:
    void loadingUrl(const QUrl &url);

public slots:
    void handleUnsupportedContent(QNetworkReply *reply);

protected:
    bool acceptNavigationRequest(QWebFrame *frame, const QNetworkRequest &request, NavigationType type) override;
    QWebPage *createWindow(WebWindowType type) override;
    QObject *createPlugin(const QString &classId, const QUrl &url, const QStringList &paramNames,
                          const QStringList &paramValues) override;
    // The engine shows failed loads through this extension rather than as
    // unsupported content: it gets the same error page.
    bool supportsExtension(Extension extension) const override;
    bool extension(Extension extension, const ExtensionOption *option, ExtensionReturn *output) override;

private:
    void showPageAddress(const QNetworkReply *reply);
    // The tabs the page's view is a tab of; null for a view outside a browser
    // window, which opens no tabs.
    WBTabWidget *tabWidget() const;
    // Asks whether a PDF goes to the download list or onto the current page;
    // true when it went onto the page.
    bool addPdfToCurrentDocument(const QUrl &url);
    void showErrorPage(QNetworkReply *reply);
    // Offers Stop while loading and Reload otherwise.
    void setLoading(bool loading);

    Qt::KeyboardModifiers mKeyboardModifiers = Qt::NoModifier;
    Qt::MouseButtons mPressedButtons = Qt::NoButton;
    QUrl mLoadingUrl;
    bool mLoading = false;
};
