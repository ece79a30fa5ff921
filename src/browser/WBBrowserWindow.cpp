/*
 * Runs a browser window whose pages live in a tab widget and whose controls sit on the main
 * window's toolbar. Typed text, the home page and the bookmark addresses go through loadPage,
 * which guesses an address and hands it to loadUrl for the current tab. The back and forward menus
 * are filled each time they open; their entries carry a number that openActionUrl turns back into
 * a history item. Downloads, history and cookies are shared by the windows. The toolbar belongs to
 * the main window, so the destructor takes this window's entries off it.
 */
#include "browser/WBBrowserWindow.h"

#include "app/OvApplication.h"
#include "app/OvApplicationController.h"
#include "app/OvSetting.h"
#include "app/OvSettings.h"
#include "browser/OvNetworkAccessManager.h"
#include "browser/WBChaseWidget.h"
#include "browser/WBDownloadManager.h"
#include "browser/WBHistoryManager.h"
#include "browser/WBTabWidget.h"
#include "browser/WBWebView.h"
#include "mainwindow/OvMainWindow.h"
#include "pdf/OvWebPluginPDFWidget.h"

#include <QAction>
#include <QCloseEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QRegularExpression>
#include <QScreen>
#include <QShortcut>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWebFrame>
#include <QWebHistory>
#include <QWebSettings>

#include <cmath>

namespace {
// Marks the clear entry of the history menus. It is a string while the page entries carry
// integers, so the two can't be confused.
const char *const clearHistoryData = "clear";
// Every toolbar button's light text; a button's own rules come on top of it.
const QString toolBarTextColour = QStringLiteral("QToolButton { color: #ebebeb; } ");
}

WBBrowserWindow::WBBrowserWindow(QWidget *parent, OvMainWindow *form, bool viewerOnly)
    : QWidget(parent)
    , mTabWidget(new WBTabWidget(this))
    , mForm(form)
{
    // The global settings reach each page that doesn't override an attribute, not just the pages
    // of this window. The plug-in choice is read here, when a window is made.
    QWebSettings *settings = QWebSettings::globalSettings();
    settings->setAttribute(QWebSettings::JavascriptEnabled, true);
    // Plug-ins found on the system would run for any site: only when the
    // user turns them on.
    settings->setAttribute(QWebSettings::PluginsEnabled, OvSettings::settings()->webEnablePlugins->get().toBool());

    auto *swapFocus = new QShortcut(QKeySequence(Qt::Key_F6), this);
    connect(swapFocus, &QShortcut::activated, this, &WBBrowserWindow::slotSwapFocus);

    setupToolBar();

    auto *layout = new QVBoxLayout(this);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(mTabWidget);

    connect(mTabWidget, &WBTabWidget::loadPage, this, &WBBrowserWindow::loadPage);
    if (!viewerOnly)
        connect(mTabWidget, &WBTabWidget::loadProgress, this, &WBBrowserWindow::slotLoadProgress);
    connect(mTabWidget, &WBTabWidget::loadFinished, this, &WBBrowserWindow::activeViewPageChanged);
    connect(mTabWidget, &WBTabWidget::geometryChangeRequested, this, &WBBrowserWindow::geometryChangeRequested);

    // The first tab is made before currentChanged is connected, so its arrival doesn't send
    // activeViewChange out of a half-built window.
    mTabWidget->newTab(true);
    connect(mTabWidget, &QTabWidget::currentChanged, this, &WBBrowserWindow::tabCurrentChanged);
}

WBBrowserWindow::~WBBrowserWindow()
{
    // Cut off first: removing the tabs changes the current one, and those signals would otherwise
    // call slots of a window that is being destroyed.
    mTabWidget->disconnect(this);
    delete mTabWidget;
    // The toolbar outlives the window: what the window put there goes with
    // it, or a closed window's address lines would stay on the toolbar.
    for (QAction *action : qAsConst(mToolBarActions)) {
        // Both are guarded pointers. If the toolbar went first it took its actions along, the
        // entries are null, and the delete below does nothing.
        if (action && mWebToolBar)
            mWebToolBar->removeAction(action);
        // The action made by insertWidget owns the widget shown for it, so the widget goes too.
        delete action;
    }
}

WBDownloadManager *WBBrowserWindow::downloadManager()
{
    // The main window may delete the manager; the guarded pointer then turns null and the next
    // call makes a new one instead of returning a dead object.
    static QPointer<WBDownloadManager> downloads;
    if (!downloads)
        downloads = new WBDownloadManager(OvApplication::mainWindow);
    return downloads;
}

WBHistoryManager *WBBrowserWindow::historyManager()
{
    // Installed here rather than by every store: the web engine deletes the
    // parentless history it held when it is given another, and when the
    // application ends (which saves what is pending).
    static QPointer<WBHistoryManager> history;
    if (!history) {
        history = new WBHistoryManager();
        QWebHistoryInterface::setDefaultInterface(history);
    }
    return history;
}

QNetworkCookieJar *WBBrowserWindow::cookieJar()
{
    return OvNetworkAccessManager::defaultAccessManager()->cookieJar();
}

QUrl WBBrowserWindow::guessUrlFromString(const QString &text)
{
    const QString trimmed = text.trimmed();
    // Text with a dot anywhere is left as it is; ".com" is added only when there is none.
    const auto withCom = [](const QString &s) { return s.contains('.') ? s : s + QStringLiteral(".com"); };

    static const QRegularExpression schemed(QStringLiteral("^[a-zA-Z]+\\:.*"));
    const bool hasScheme = schemed.match(trimmed).hasMatch();
    if (hasScheme) {
        const QUrl url = QUrl::fromEncoded(withCom(trimmed).toUtf8(), QUrl::TolerantMode);
        if (url.isValid())
            return url;
    }

    // A relative name is looked up in the working directory. This comes before the host guess, so
    // an existing file wins over a site of the same name.
    QFileInfo file(trimmed);
    if (!trimmed.isEmpty() && file.exists())
        return QUrl::fromLocalFile(file.absoluteFilePath());

    if (!hasScheme) {
        const QUrl url = QUrl::fromEncoded((QStringLiteral("http://") + withCom(trimmed)).toUtf8(), QUrl::TolerantMode);
        if (url.isValid())
            return url;
    }

    QUrl url = QUrl::fromEncoded(text.toUtf8(), QUrl::TolerantMode);
    if (url.scheme().isEmpty())
        url = QUrl::fromEncoded((QStringLiteral("http://") + text).toUtf8(), QUrl::TolerantMode);
    return url;
}

WBWebView *WBBrowserWindow::currentWebView() const
{
    return mTabWidget->currentWebView();
}

void WBBrowserWindow::adaptToolBar(bool wideScreen)
{
    Q_UNUSED(wideScreen);
}

QSize WBBrowserWindow::sizeHint() const
{
    const QSize screen = QGuiApplication::primaryScreen()->size();
    // 90 % of the primary screen: 1920 x 1080 gives 1728 x 972.
    return QSize(int(std::lround(screen.width() * 0.9)), int(std::lround(screen.height() * 0.9)));
}

void WBBrowserWindow::setupToolBar()
{
    // Without a toolbar the window still works, but the indicator and both history menus stay
    // null.
    if (!mForm || !mForm->webToolBar)
        return;
    mWebToolBar = mForm->webToolBar;

    // The main window made a button of each toolbar action and destroyed
    // the action: the buttons are what is bound.
    const struct {
        QToolButton *button;
        QWebPage::WebAction webAction;
    } pageActions[] = {{mForm->webBackButton, QWebPage::Back},
                       {mForm->webForwardButton, QWebPage::Forward},
                       {mForm->webReloadButton, QWebPage::Reload},
                       {mForm->webStopButton, QWebPage::Stop}};
    for (const auto &entry : pageActions) {
        if (entry.button)
            mTabWidget->addWebAction(entry.button, entry.webAction);
    }

    // A button keeps the menu of the first window that gave it one.
    mHistoryBackMenu = new QMenu(this);
    // Filled on opening rather than on each page change, so the entries match the history of the
    // tab that is current at that moment.
    connect(mHistoryBackMenu, &QMenu::aboutToShow, this, &WBBrowserWindow::aboutToShowBackMenu);
    connect(mHistoryBackMenu, &QMenu::triggered, this, &WBBrowserWindow::openActionUrl);
    mHistoryBackMenu->setStyleSheet(QStringLiteral("color: #ebebeb"));
    QToolButton *back = mForm->webBackButton;
    if (back && !back->menu()) {
        back->setMenu(mHistoryBackMenu);
        back->setStyleSheet(toolBarTextColour
                           + QStringLiteral("QToolButton::menu-indicator { subcontrol-position: bottom left; }"));
    }

    mHistoryForwardMenu = new QMenu(this);
    connect(mHistoryForwardMenu, &QMenu::aboutToShow, this, &WBBrowserWindow::aboutToShowForwardMenu);
    connect(mHistoryForwardMenu, &QMenu::triggered, this, &WBBrowserWindow::openActionUrl);
    mHistoryForwardMenu->setStyleSheet(QStringLiteral("color: #ebebeb"));
    QToolButton *forward = mForm->webForwardButton;
    if (forward && !forward->menu()) {
        forward->setMenu(mHistoryForwardMenu);
        forward->setStyleSheet(toolBarTextColour + QStringLiteral("QToolButton { padding-right: 8px; }"));
    }

    mChaseWidget = new WBChaseWidget(this);
    // The three widgets are each inserted before the same entry, so they end up in list order:
    // address lines, indicator, separator. The returned actions are kept for the destructor.
    QWidget *separator = OvApplicationController::createToolBarSeparator(mWebToolBar, Qt::Horizontal);
    // The zoom-in button's toolbar entry is the one the window kept.
    for (QWidget *widget : {mTabWidget->lineEditStack(), static_cast<QWidget *>(mChaseWidget), separator})
        mToolBarActions << mWebToolBar->insertWidget(mForm->actionWebBigger, widget);

    if (QToolButton *home = mForm->webHomeButton)
        connect(home, &QToolButton::clicked, this, &WBBrowserWindow::slotHome);
    if (mForm->actionBookmarks)
        connect(mForm->actionBookmarks, &QAction::triggered, this, &WBBrowserWindow::bookmarks);
    if (mForm->actionAddBookmark)
        connect(mForm->actionAddBookmark, &QAction::triggered, this, &WBBrowserWindow::addBookmark);
    if (QToolButton *bigger = mForm->webBiggerButton)
        connect(bigger, &QToolButton::clicked, this, &WBBrowserWindow::slotViewZoomIn);
    if (QToolButton *smaller = mForm->webSmallerButton)
        connect(smaller, &QToolButton::clicked, this, &WBBrowserWindow::slotViewZoomOut);

    mWebToolBar->show();
}

void WBBrowserWindow::loadPage(const QString &url)
{
    loadUrl(guessUrlFromString(url));
}

// Does nothing without a current view or with an invalid address; the address line then keeps its
// text. Otherwise the line shows the new address before the load has begun.
void WBBrowserWindow::loadUrl(const QUrl &url)
{
    if (!currentWebView() || !url.isValid())
        return;
    if (QLineEdit *line = mTabWidget->currentLineEdit())
        line->setText(url.toString());
    mTabWidget->loadUrlInCurrentTab(url);
}

void WBBrowserWindow::loadUrlInNewTab(const QUrl &url)
{
    // Checked before the tab is made, or a bad address would leave an empty tab behind.
    if (!url.isValid())
        return;
    // loadUrl works on the current tab, so this relies on newTab(true) making the new tab current.
    mTabWidget->newTab(true);
    loadUrl(url);
}

WBWebView *WBBrowserWindow::createNewTab()
{
    return mTabWidget->newTab(true);
}

WBWebView *WBBrowserWindow::paintWidget()
{
    return currentWebView();
}

void WBBrowserWindow::slotHome()
{
    loadPage(OvSettings::settings()->webHomepage->get().toString());
}

void WBBrowserWindow::bookmarks()
{
    loadPage(OvSettings::settings()->webBookmarksPage->get().toString());
}

void WBBrowserWindow::addBookmark()
{
    // The page address is one query value of the bookmarking service: its
    // own "&", "#" and "?" must not end or split that value.
    const QString page = currentWebView() ? currentWebView()->url().toString() : QString();
    // The encoded address is simply appended, so the setting must end where the value belongs.
    // "?q=a&b" in the page address becomes "%3Fq%3Da%26b".
    loadPage(OvSettings::settings()->webAddBookmarkURL->get().toString()
             + QString::fromLatin1(QUrl::toPercentEncoding(page)));
}

void WBBrowserWindow::tabCurrentChanged(int index)
{
    // The index is -1 once no tab is left; widget() then returns null and receivers get a null
    // pointer.
    emit activeViewChange(mTabWidget->widget(index));
    emit activeViewPageChanged();
}

void WBBrowserWindow::showTabAtTop(bool atTop)
{
    mTabWidget->setTabPosition(atTop ? QTabWidget::North : QTabWidget::South);
}

QAction *WBBrowserWindow::historyAction(const QWebHistoryItem &item, int data)
{
    auto *action = new QAction(this);
    action->setData(data);
    const QIcon icon = QWebSettings::iconForUrl(item.originalUrl());
    if (!icon.isNull())
        action->setIcon(icon);
    // Pages without a title are listed by their address, so no entry is blank.
    action->setText(item.title().isEmpty() ? item.url().toString() : item.title());
    return action;
}

void WBBrowserWindow::addClearHistoryAction(QMenu *menu)
{
    menu->addSeparator();
    auto *clear = new QAction(tr("Clear history"), this);
    clear->setData(QString::fromLatin1(clearHistoryData));
    menu->addAction(clear);
}

// Lists the nearest page first. The data is minus the number of steps back: with 30 items and a
// limit of 10, first is 20, and the items 29 down to 20 get -1 to -10.
void WBBrowserWindow::aboutToShowBackMenu()
{
    mHistoryBackMenu->clear();
    if (!currentWebView())
        return;
    QWebHistory *history = currentWebView()->history();
    // The items come oldest first, hence the loop from the end. The total count is an upper bound
    // that can't cut the list.
    const QList<QWebHistoryItem> back = history->backItems(history->count());
    const double limit = OvSettings::settings()->webHistoryLimit->get().toDouble();
    const int first = qMax(0, int(back.size() - limit));
    for (int i = back.size() - 1; i >= first; --i)
        mHistoryBackMenu->addAction(historyAction(back.at(i), -(back.size() - i)));
    addClearHistoryAction(mHistoryBackMenu);
}

// Lists the next page first. The data is the history's count less the position: with 5 items in
// the history, 3 of them ahead, the entries get 5, 4 and 3. It stays positive, which tells it from
// a back entry.
void WBBrowserWindow::aboutToShowForwardMenu()
{
    mHistoryForwardMenu->clear();
    if (!currentWebView())
        return;
    QWebHistory *history = currentWebView()->history();
    const int n = history->count();
    const QList<QWebHistoryItem> forward = history->forwardItems(n);
    const double limit = OvSettings::settings()->webHistoryLimit->get().toDouble();
    int k = forward.size();
    if (limit < k)
        k = int(limit);
    for (int i = 0; i < k; ++i)
        mHistoryForwardMenu->addAction(historyAction(forward.at(i), n - i));
    addClearHistoryAction(mHistoryForwardMenu);
}

void WBBrowserWindow::openActionUrl(QAction *action)
{
    if (!currentWebView() || !action)
        return;
    QWebHistory *history = currentWebView()->history();
    const QVariant data = action->data();
    // The type is tested first because toString() would also turn the integer of a page entry into
    // text.
    if (data.type() == QVariant::String && data.toString() == QLatin1String(clearHistoryData)) {
        history->clear();
        return;
    }
    // The page may have moved on while the menu was open (a redirect drops
    // the forward items): an entry whose item went does nothing. The web
    // engine itself fails on a count below one.
    const int v = data.toInt();
    // Recovers the number of steps. Back: -3 gives 3. Forward: with the count still 5, data 4
    // gives 5 - 4 + 1 = 2, the second page ahead. Had the count dropped to 3, the same entry would
    // give 0 and be refused below.
    const int wanted = v < 0 ? -v : v > 0 ? history->count() - v + 1 : 0;
    if (wanted < 1)
        return;
    // The item sought is the farthest of those asked for: the first of the back list, the last of
    // the forward list. A shorter list means that it no longer exists.
    const QList<QWebHistoryItem> items = v < 0 ? history->backItems(wanted) : history->forwardItems(wanted);
    if (items.size() == wanted)
        history->goToItem(v < 0 ? items.first() : items.last());
}

void WBBrowserWindow::closeEvent(QCloseEvent *event)
{
    // Closing destroys the window, so pointers to it must not be used afterwards. The deletion
    // waits for the event loop because this handler is still running on the object.
    event->accept();
    deleteLater();
}

void WBBrowserWindow::slotLoadProgress(int progress)
{
    // 0 and 100 stop the indicator, 1 to 99 turn it. It is null when there was no toolbar.
    if (mChaseWidget)
        mChaseWidget->setSpinning(progress > 0 && progress < 100);
}

void WBBrowserWindow::geometryChangeRequested(const QRect &geometry)
{
    setGeometry(geometry);
}

void WBBrowserWindow::slotFileSaveAs()
{
    if (currentWebView())
        downloadManager()->download(currentWebView()->url(), true);
}

void WBBrowserWindow::zoom(bool in)
{
    WBWebView *view = currentWebView();
    if (!view)
        return;
    QWidget *pageView = view->page()->view();
    // Ends after the first PDF widget found, leaving the zoom of the web view alone. A page
    // without a view gives an empty list and falls through to the web view's zoom.
    for (auto *pdf : pageView ? pageView->findChildren<OvWebPluginPDFWidget *>(QStringLiteral("PDFWebPluginWidget"))
                              : QList<OvWebPluginPDFWidget *>()) {
        in ? pdf->zoomIn() : pdf->zoomOut();
        return;
    }
    view->setZoomFactor(view->zoomFactor() + (in ? 0.1 : -0.1));
}

void WBBrowserWindow::slotViewZoomIn()
{
    zoom(true);
}

void WBBrowserWindow::slotViewZoomOut()
{
    zoom(false);
}

void WBBrowserWindow::slotViewResetZoom()
{
    // Resets the web view's factor only; the zoom of a PDF widget inside the page is separate.
    if (currentWebView())
        currentWebView()->setZoomFactor(1.0);
}

void WBBrowserWindow::slotViewZoomTextOnly(bool enable)
{
    // Set on the page's own settings, so other tabs keep theirs.
    if (currentWebView())
        currentWebView()->page()->settings()->setAttribute(QWebSettings::ZoomTextOnly, enable);
}

void WBBrowserWindow::slotSelectLineEdit()
{
    if (QLineEdit *line = mTabWidget->currentLineEdit()) {
        line->selectAll();
        line->setFocus();
    }
}

void WBBrowserWindow::slotSwapFocus()
{
    WBWebView *view = currentWebView();
    QLineEdit *line = mTabWidget->currentLineEdit();
    // From the page the focus goes to the address line; from anywhere else, not just the address
    // line, it goes to the page.
    if (view && view->hasFocus()) {
        if (line)
            line->setFocus();
    } else if (view) {
        view->setFocus();
    }
}
