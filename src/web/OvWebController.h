#pragma once

#include "web/OvOEmbedParser.h"

#include <QObject>
#include <QPixmap>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <memory>

class QStackedWidget;
class QWidget;
class OvMainWindow;
class OvTrapWebPageContentController;
class OvMessageWindow;
class OvWebToolsPalette;
class WBBrowserWindow;
class WBWebView;

// The controller of web mode. It owns the three built-in browser windows
// (the web browser, the tutorial and the editor), made the first time each
// is shown and kept in one stack in the main window's web area; opens
// addresses inside the program or, with Web/UseExternalBrowser, in the
// system's browser; and carries web mode's tools: capture of the whole page
// or of a screen area, the educational-media capture, embedded videos,
// bookmarks, the clipboard and the message window other parts borrow. Each
// window has its content capture controller, whose window lists the
// capturable objects of the window's current page.
class OvWebController : public QObject
{
    Q_OBJECT

public:
    enum WebInstance { WebBrowser = 0, Tutorial = 1, Editor = 2 };
    static constexpr int instanceCount = 3;

    explicit OvWebController(OvMainWindow *mainWindow);
    ~OvWebController() override;

    // Shows an instance (WebInstance); other numbers are logged and ignored.
    void show(int instance);
    // The browser window of web mode; null while there is none (as with the
    // system's browser).
    QWidget *currentWebBrowser() const;
    void closing();
    void showTabAtTop(bool atTop);
    // Opens an address for the user: in the browser instance, in a new tab
    // once it exists, else in the system's browser.
    void loadUrl(const QUrl &url);
    // The reload and stop buttons show only on a main window wider than
    // 1024 pixels.
    void adaptToolBar();
    // Shows the message centred on the control screen, its bottom edge on
    // the screen's middle.
    void showMessage(const QString &message, bool showSpinner);
    void createNewTab();
    QUrl currentPageUrl() const;

    // The window of an instance, null until it is first shown (and again
    // should it be closed); the one shown last; the stack of the web area.
    WBBrowserWindow *browserWindow(int instance) const;
    WBBrowserWindow *currentWindow() const;
    QStackedWidget *webStack() const { return mWebStack; }
    OvMessageWindow *messageWindow() const { return mMessageWindow.get(); }
    // The tools palette that web mode's tools button shows and hides: the
    // browser's once it and then the editor was shown; the tutorial leaves
    // it as it was. Null when it has none.
    OvWebToolsPalette *currentToolsPalette() const;
    // The current page drawn whole, cropped to its body as the page lays it
    // out at its zoom; null without a current page.
    QPixmap renderCurrentPage() const;

    // The fragments of the addresses of the sites whose pages become
    // embedded videos.
    QStringList oEmbedProviders() const { return mOEmbedProviders; }

public slots:
    void screenLayoutChanged();
    void setSourceWidget(QWidget *widget);
    void toggleWebToolsPalette(bool checked);
    void captureWindow();
    void customCapture();
    void toogleMirroring(bool checked);
    QWidget *controlView() const;
    void captureoEmbed(const QUrl &url);
    void captureoEmbed();
    void captureEduMedia();
    bool isOEmbedable(const QUrl &url) const;
    bool hasEmbeddedContent() const;
    void getEmbeddableContent();
    bool isEduMedia(const QUrl &url) const;
    void copy();
    void paste();
    void cut();
    void activePageChanged();
    void toggleWebTrap(bool checked);
    void webTrapContent();
    // The oEmbed parser's records of the page: one embedded video for them.
    void onOEmbedParsed(const QVector<sOEmbedContent> &contents);
    void onActionBookmark();

protected:
    // The controller's windows stay for the whole run: other parts (the
    // download list, the right dock) live in them.
    bool eventFilter(QObject *watched, QEvent *event) override;

signals:
    // A captured picture, whether it is the whole page, and the address of
    // the page it comes from.
    void imageCaptured(const QPixmap &pixmap, bool pageMode, const QUrl &sourceUrl);
    void activeWebPageChanged(WBWebView *view);

private:
    WBWebView *currentView() const;
    void showBrowser();
    void showViewer(int instance);
    // The user is told when the system's browser cannot be started.
    static void openInSystemBrowser(const QUrl &url);
    // A new window of the instance, put in its place in the web stack.
    WBBrowserWindow *createWindow(int instance, bool viewerOnly);
    // The stack shows the instance's window, the mirror copies it and the
    // main window shows the web area.
    void showWindow(int instance);
    void setupToolsPalette();
    // The address of the tutorial's or the editor's page for the default
    // locale's language.
    static QUrl viewerPageUrl(int instance);
    // The first value of the attribute after the tag's first occurrence in
    // the page, as a one-address list; empty when there is none.
    static QList<QUrl> embedUrls(const QString &html, const QString &tag, const QString &attribute);
    // Adds an embedded video of the address to the page the board shows;
    // then the board, with the selector, is shown.
    void addEmbeddedVideo(const QUrl &url);
    // The content capture of the current window; null without one.
    OvTrapWebPageContentController *trapController() const;

    QStackedWidget *mWebStack;
    OvMainWindow *mMainWindow;
    // Guarded: a window closed by its pages goes, and the next showing of
    // its instance makes a new one.
    QPointer<WBBrowserWindow> mBrowserWindows[instanceCount];
    QPointer<QWidget> mPlaceholders[instanceCount];
    QPointer<WBBrowserWindow> mCurrentWindow;
    int mCurrentPalette = -1;
    QPointer<QWidget> mSourceWidget;
    QPointer<OvWebToolsPalette> mToolsPalettes[instanceCount];
    QStringList mOEmbedProviders;
    OvOEmbedParser mOEmbedParser;
    std::unique_ptr<OvMessageWindow> mMessageWindow;
};
