#pragma once

#include <QList>
#include <QPixmap>
#include <QTabWidget>
#include <QUrl>
#include <QWebPage>

class QAbstractButton;
class QAction;
class QCompleter;
class QLineEdit;
class QMenu;
class QStackedWidget;
class QWebFrame;
class WBTabBar;
class WBWebActionMapper;
class WBWebView;

// The tabs of a browser window: one page view per tab, beside them a stack
// with one address line per tab (entry i belongs to tab i), the address
// completion shared by all but the first tab's line, the recently closed
// tabs with their menu, and the buttons of the window bound to the current
// page's actions.
class WBTabWidget : public QTabWidget
{
    Q_OBJECT

public:
    explicit WBTabWidget(QWidget *parent = nullptr);

    // The recently closed tabs kept, newest first.
    static constexpr int maxRecentlyClosedTabs = 9;

    // Binds the button to that action of the current page; only tabs made
    // afterwards take part.
    void addWebAction(QAbstractButton *button, QWebPage::WebAction action);
    QWidget *lineEditStack() const;
    QLineEdit *currentLineEdit() const;
    QLineEdit *lineEdit(int index) const;
    WBWebView *currentWebView();
    // The tab's view. The first time a page is needed the placeholder that an
    // empty tab widget holds is replaced by a real page.
    WBWebView *webView(int index);
    WBTabBar *tabBar() const { return mTabBar; }
    QAction *recentlyClosedTabsAction() const { return mRecentlyClosedTabsAction; }
    QList<QUrl> recentlyClosedTabs() const { return mRecentlyClosedTabs; }

    void clear();
    QByteArray saveState() const;
    bool restoreState(const QByteArray &state);
    QRect addTabButtonRect() const;

signals:
    // Text to load in the current tab, typed or restored.
    void loadPage(const QString &url);
    void setCurrentTitle(const QString &title);
    void showStatusBarMessage(const QString &message);
    void linkHovered(const QString &link);
    void loadProgress(int progress);
    void loadFinished(bool ok);
    void geometryChangeRequested(const QRect &geometry);
    void menuBarVisibilityChangeRequested(bool visible);
    void statusBarVisibilityChangeRequested(bool visible);
    void toolBarVisibilityChangeRequested(bool visible);
    void printRequested(QWebFrame *frame);

public slots:
    void loadUrlInCurrentTab(const QUrl &url);
    WBWebView *newTab(bool makeCurrent);
    WBWebView *newTab() { return newTab(true); }
    void cloneTab(int index);
    void cloneTab() { cloneTab(-1); }
    void closeTab(int index);
    void closeTab() { closeTab(-1); }
    void closeOtherTabs(int index);
    void reloadTab(int index);
    void reloadTab() { reloadTab(-1); }
    void reloadAllTabs();
    void nextTab();
    void previousTab();
    void currentChanged(int index);
    void aboutToShowRecentTabsMenu();
    void aboutToShowRecentTriggeredAction(QAction *action);
    void webViewLoadStarted();
    void webViewIconChanged();
    void webViewTitleChanged(const QString &title);
    void webViewUrlChanged(const QUrl &url);
    void lineEditReturnPressed();
    void windowCloseRequested();
    void moveTab(int from, int to);

protected:
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private slots:
    void webViewLoadFinished();

private:
    // The tab of the view sending a signal, or -1.
    int senderTabIndex() const;
    // Whether the point lies on no child and above the lower edge of the bar.
    bool isOnFreeTabBarArea(const QPoint &pos) const;
    // The selection's text as an address, when it is one with a scheme.
    static QUrl selectionUrl();
    void connectView(WBWebView *view);

    QAction *mRecentlyClosedTabsAction;
    QMenu *mRecentlyClosedTabsMenu;
    QList<QUrl> mRecentlyClosedTabs;
    QList<WBWebActionMapper *> mActions;
    QCompleter *mLineEditCompleter = nullptr;
    QStackedWidget *mLineEdits;
    WBTabBar *mTabBar;
    QPixmap mAddTabIcon;
};
