#pragma once

#include <QList>
#include <QPointer>
#include <QToolBar>
#include <QUrl>
#include <QWidget>

class QAction;
class QMenu;
class QNetworkCookieJar;
class QToolButton;
class QWebHistoryItem;
class OvMainWindow;
class WBChaseWidget;
class WBDownloadManager;
class WBHistoryManager;
class WBTabWidget;
class WBWebView;

// The window of the built-in browser: one tab area filling the window, its
// controls borrowed from the main window's web toolbar (navigation buttons
// bound to the current page, the tabs' address lines, a loading indicator,
// the history menus of the back and forward buttons, home, bookmark and
// zoom buttons). Typed text becomes an address by guessing.
class WBBrowserWindow : public QWidget
{
    Q_OBJECT

public:
    // viewerOnly: a window whose loads never turn the toolbar's loading
    // indicator (the tutorial and the editor).
    WBBrowserWindow(QWidget *parent, OvMainWindow *form, bool viewerOnly = false);
    ~WBBrowserWindow() override;

    // Made on the first call, with the main window as parent.
    static WBDownloadManager *downloadManager();
    // Made on the first call, without parent, and installed as the web
    // engine's history.
    static WBHistoryManager *historyManager();
    static QNetworkCookieJar *cookieJar();
    static QUrl guessUrlFromString(const QString &text);

    WBTabWidget *tabWidget() const { return mTabWidget; }
    WBWebView *currentWebView() const;
    WBChaseWidget *loadingIndicator() const { return mChaseWidget; }
    QMenu *backMenu() const { return mHistoryBackMenu; }
    QMenu *forwardMenu() const { return mHistoryForwardMenu; }
    void adaptToolBar(bool wideScreen);
    QSize sizeHint() const override;

signals:
    void activeViewPageChanged();
    void activeViewChange(QWidget *widget);
    void mirroringEnabled(bool checked);

public slots:
    void loadPage(const QString &url);
    void loadUrl(const QUrl &url);
    void loadUrlInNewTab(const QUrl &url);
    WBWebView *createNewTab();
    WBWebView *paintWidget();
    void slotHome();
    void bookmarks();
    void addBookmark();
    void tabCurrentChanged(int index);
    void showTabAtTop(bool atTop);
    void aboutToShowBackMenu();
    void aboutToShowForwardMenu();
    void openActionUrl(QAction *action);

protected:
    void closeEvent(QCloseEvent *event) override;

private slots:
    void slotLoadProgress(int progress);
    void geometryChangeRequested(const QRect &geometry);
    void slotFileSaveAs();
    void slotViewZoomIn();
    void slotViewZoomOut();
    void slotViewResetZoom();
    void slotViewZoomTextOnly(bool enable);
    void slotSelectLineEdit();
    void slotSwapFocus();

private:
    void setupToolBar();
    // The history entry's action for the back or forward menu.
    QAction *historyAction(const QWebHistoryItem &item, int data);
    void addClearHistoryAction(QMenu *menu);
    // Zooms the PDF view in the current page when there is one, otherwise
    // the view by 0.1.
    void zoom(bool in);

    QPointer<QToolBar> mWebToolBar;
    WBChaseWidget *mChaseWidget = nullptr;
    WBTabWidget *mTabWidget;
    OvMainWindow *mForm;
    QMenu *mHistoryBackMenu = nullptr;
    QMenu *mHistoryForwardMenu = nullptr;
    // The address lines, indicator and separator put on the toolbar.
    QList<QPointer<QAction>> mToolBarActions;
};
