/*
 * Runs the tabs of a browser window together with a stack of address lines kept beside them. Line
 * i of the stack belongs to tab i, so adding, closing and moving a tab must change both in step.
 * The first newTab() on an empty widget adds just a blank placeholder, and webView() swaps it for
 * a real page once one is asked for. Views report through signals whose slots find the tab from
 * sender(); currentChanged() links the shown view to the signals meant for the window. Closed
 * addresses are kept for a menu, and the open ones can be saved and restored.
 */
#include "browser/WBTabWidget.h"

#include "app/OvApplication.h"
#include "app/OvApplicationController.h"
#include "app/OvLogging.h"
#include "browser/WBBrowserWindow.h"
#include "browser/WBHistoryCompletionModel.h"
#include "browser/WBHistoryFilterModel.h"
#include "browser/WBHistoryManager.h"
#include "browser/WBTabBar.h"
#include "browser/WBUrlLineEdit.h"
#include "browser/WBWebActionMapper.h"
#include "browser/WBWebPage.h"
#include "browser/WBWebView.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCompleter>
#include <QDataStream>
#include <QDebug>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QStackedWidget>
#include <QWebFrame>

namespace {

const char addTabPicture[] = ":/images/toolbar/plusBlack.png";
const char loadingPicture[] = ":/images/toolbar/reload.png";
const qint32 stateMarker = 0xAA;
const qint32 stateVersion = 1;
const int pageIconSize = 16;
const int pageIconAreaSize = 32;

QString untitled()
{
    return WBTabWidget::tr("(Untitled)");
}

} // namespace

WBTabWidget::WBTabWidget(QWidget *parent)
    : QTabWidget(parent)
    , mRecentlyClosedTabsAction(nullptr)
    , mRecentlyClosedTabsMenu(new QMenu(this))
    , mLineEdits(new QStackedWidget(this))
    , mTabBar(new WBTabBar(this))
    , mAddTabIcon(QString::fromLatin1(addTabPicture))
{
    setObjectName(QStringLiteral("ovWebBrowserTabWidget"));
    setElideMode(Qt::ElideRight);

    // The signals with an int need QOverload because WBTabBar has slots of the same name without
    // arguments.
    connect(mTabBar, &WBTabBar::newTab, this, QOverload<>::of(&WBTabWidget::newTab));
    connect(mTabBar, QOverload<int>::of(&WBTabBar::closeTab), this, QOverload<int>::of(&WBTabWidget::closeTab));
    connect(mTabBar, QOverload<int>::of(&WBTabBar::cloneTab), this, QOverload<int>::of(&WBTabWidget::cloneTab));
    connect(mTabBar, QOverload<int>::of(&WBTabBar::closeOtherTabs), this, &WBTabWidget::closeOtherTabs);
    connect(mTabBar, QOverload<int>::of(&WBTabBar::reloadTab), this, QOverload<int>::of(&WBTabWidget::reloadTab));
    connect(mTabBar, &WBTabBar::reloadAllTabs, this, &WBTabWidget::reloadAllTabs);
    connect(mTabBar, &QTabBar::tabMoved, this, &WBTabWidget::moveTab);
    // QTabWidget requires its tab bar to be replaced before the first tab is added.
    setTabBar(mTabBar);
    setDocumentMode(false);

    connect(mRecentlyClosedTabsMenu, &QMenu::aboutToShow, this, &WBTabWidget::aboutToShowRecentTabsMenu);
    connect(mRecentlyClosedTabsMenu, &QMenu::triggered, this, &WBTabWidget::aboutToShowRecentTriggeredAction);
    mRecentlyClosedTabsAction = new QAction(tr("Recently Closed Tabs"), this);
    mRecentlyClosedTabsAction->setMenu(mRecentlyClosedTabsMenu);
    // Stays disabled until closeTab() records a first address.
    mRecentlyClosedTabsAction->setEnabled(false);

    connect(this, &QTabWidget::currentChanged, this, &WBTabWidget::currentChanged);

    mLineEdits->setMinimumWidth(200);
    QSizePolicy policy = mLineEdits->sizePolicy();
    policy.setHorizontalPolicy(QSizePolicy::Maximum);
    mLineEdits->setSizePolicy(policy);

    auto *addTabButton = new QPushButton(this);
    addTabButton->setObjectName(QStringLiteral("addTabButton"));
    addTabButton->setIcon(mAddTabIcon);
    addTabButton->setStyleSheet(QStringLiteral("QPushButton { background-color: #ebebeb; border: none; "
                                               "min-width: 15px; max-width: 15px; margin: 2px; margin-top: 6px; "
                                               "margin-bottom: 0px; padding: 4px; height: 14px; }"));
    setCornerWidget(addTabButton, Qt::TopLeftCorner);
    connect(addTabButton, &QPushButton::released, this, QOverload<>::of(&WBTabWidget::newTab));
}

void WBTabWidget::addWebAction(QAbstractButton *button, QWebPage::WebAction action)
{
    // The mapper is given page actions in newTab() and the current page in currentChanged(). A
    // null button is ignored.
    if (button)
        mActions.append(new WBWebActionMapper(button, action, this));
}

QWidget *WBTabWidget::lineEditStack() const
{
    return mLineEdits;
}

QLineEdit *WBTabWidget::currentLineEdit() const
{
    return lineEdit(currentIndex());
}

QLineEdit *WBTabWidget::lineEdit(int index) const
{
    // An index outside the stack gives a null widget, which the cast passes on as null, so callers
    // must check the result.
    const auto *line = qobject_cast<WBUrlLineEdit *>(mLineEdits->widget(index));
    return line ? line->lineEdit() : nullptr;
}

WBWebView *WBTabWidget::currentWebView()
{
    return webView(currentIndex());
}

WBWebView *WBTabWidget::webView(int index)
{
    if (auto *view = qobject_cast<WBWebView *>(widget(index)))
        return view;
    // With one tab that is not a view, the placeholder is what is left to replace. In any other
    // count the index has no view and the caller gets null.
    if (count() != 1)
        return nullptr;
    // The placeholder of an empty tab widget: now a page is needed.
    setUpdatesEnabled(false);
    // The new tab must come before the placeholder is closed: closing the only tab would make
    // closeTab() add another placeholder. The view starts at index 1 and moves to 0 when the
    // placeholder goes. Updates are off so that the moment with two tabs isn't painted.
    newTab(true);
    closeTab(0);
    setUpdatesEnabled(true);
    return currentWebView();
}

void WBTabWidget::connectView(WBWebView *view)
{
    // These connections last as long as the view and serve background tabs too, unlike the four
    // that currentChanged() moves from view to view.
    connect(view, &QWebView::loadStarted, this, &WBTabWidget::webViewLoadStarted);
    // The icon is also fetched when a load ends, so the address line is refreshed even if
    // iconChanged was not emitted.
    connect(view, &QWebView::loadFinished, this, &WBTabWidget::webViewIconChanged);
    connect(view, &QWebView::loadFinished, this, &WBTabWidget::webViewLoadFinished);
    connect(view, &QWebView::iconChanged, this, &WBTabWidget::webViewIconChanged);
    connect(view, &QWebView::titleChanged, this, &WBTabWidget::webViewTitleChanged);
    connect(view, &QWebView::urlChanged, this, &WBTabWidget::webViewUrlChanged);

    QWebPage *page = view->page();
    connect(page, &QWebPage::windowCloseRequested, this, &WBTabWidget::windowCloseRequested);
    connect(page, &QWebPage::geometryChangeRequested, this, &WBTabWidget::geometryChangeRequested);
    connect(page, &QWebPage::printRequested, this, &WBTabWidget::printRequested);
    connect(page, &QWebPage::menuBarVisibilityChangeRequested, this, &WBTabWidget::menuBarVisibilityChangeRequested);
    connect(page, &QWebPage::statusBarVisibilityChangeRequested, this,
            &WBTabWidget::statusBarVisibilityChangeRequested);
    connect(page, &QWebPage::toolBarVisibilityChangeRequested, this, &WBTabWidget::toolBarVisibilityChangeRequested);

    if (OvApplicationController *application = OvApplication::applicationController) {
        // With the controller as context object, the connection ends when the controller is
        // destroyed, so the captured pointer isn't used after that.
        connect(view, &WBWebTrapWebView::pixmapCaptured, application,
                [application](const QPixmap &pixmap, bool pageMode) { application->addCapturedPixmap(pixmap, pageMode); });
        connect(view, &WBWebTrapWebView::embedCodeCaptured, application,
                &OvApplicationController::addCapturedEmbedCode);
    }
}

WBWebView *WBTabWidget::newTab(bool makeCurrent)
{
    auto *urlLineEdit = new WBUrlLineEdit;
    QLineEdit *line = urlLineEdit->lineEdit();
    QSizePolicy policy = urlLineEdit->sizePolicy();
    policy.setHorizontalPolicy(QSizePolicy::MinimumExpanding);
    urlLineEdit->setSizePolicy(policy);
    policy = line->sizePolicy();
    policy.setHorizontalPolicy(QSizePolicy::MinimumExpanding);
    line->setSizePolicy(policy);

    // The very first line has none; every later one shares one.
    if (!mLineEditCompleter && count() > 0) {
        auto *completionModel = new WBHistoryCompletionModel(this);
        completionModel->setSourceModel(WBBrowserWindow::historyManager()->filterModel());
        mLineEditCompleter = new QCompleter(completionModel, this);
        // Uniform sizes let the list measure one row instead of every row of the history.
        if (auto *list = qobject_cast<QListView *>(mLineEditCompleter->popup()))
            list->setUniformItemSizes(true);
    }
    line->setCompleter(mLineEditCompleter);
    connect(line, &QLineEdit::returnPressed, this, &WBTabWidget::lineEditReturnPressed);
    // The line goes into the stack before the tab is added. Both are appended and so share an
    // index, and currentChanged(), which can run as soon as the tab is added or selected, already
    // finds its line.
    mLineEdits->addWidget(urlLineEdit);
    mLineEdits->setSizePolicy(line->sizePolicy());

    if (count() == 0) {
        auto *placeholder = new QWidget;
        QPalette palette = placeholder->palette();
        palette.setColor(QPalette::Window, palette.color(QPalette::Base));
        placeholder->setPalette(palette);
        placeholder->setAutoFillBackground(true);
        // Adding the first tab makes it current and emits currentChanged. Left connected, the slot
        // would call webView(), which would replace the placeholder at once and defeat its
        // purpose.
        disconnect(this, &QTabWidget::currentChanged, this, &WBTabWidget::currentChanged);
        addTab(placeholder, untitled());
        connect(this, &QTabWidget::currentChanged, this, &WBTabWidget::currentChanged);
        // Null here means that a placeholder was added, so callers must check before using the
        // result.
        return nullptr;
    }

    auto *view = new WBWebView;
    urlLineEdit->setWebView(view);
    connectView(view);
    connect(view, &QObject::destroyed, urlLineEdit, &WBUrlLineEdit::webViewDestroyed);
    addTab(view, untitled());
    // Selecting the view runs currentChanged(), which shows its address line and connects it to
    // the window's signals.
    if (makeCurrent)
        setCurrentWidget(view);
    for (WBWebActionMapper *mapper : qAsConst(mActions))
        mapper->addChild(view->page()->action(mapper->webAction()));
    if (count() == 1)
        currentChanged(currentIndex());
    return view;
}

void WBTabWidget::closeTab(int index)
{
    // -1 stands for the current tab; any other index out of range is ignored.
    if (index == -1)
        index = currentIndex();
    if (index < 0 || index >= count())
        return;

    bool hadFocus = false;
    if (auto *view = qobject_cast<WBWebView *>(widget(index))) {
        hadFocus = view->hasFocus();
        const QUrl url = view->url();
        // A tab that never showed a page has nothing to bring back.
        if (!url.isEmpty()) {
            mRecentlyClosedTabsAction->setEnabled(true);
            // Newest first: the list drops its oldest address once it grows beyond
            // maxRecentlyClosedTabs. An address closed twice appears twice.
            mRecentlyClosedTabs.prepend(url);
            if (mRecentlyClosedTabs.size() > maxRecentlyClosedTabs)
                mRecentlyClosedTabs.removeLast();
        }
    }
    QWidget *line = mLineEdits->widget(index);
    mLineEdits->removeWidget(line);
    line->deleteLater();
    QWidget *page = widget(index);
    removeTab(index);
    // removeTab() doesn't delete the page. Deletion is deferred because the call may come from a
    // signal of this very page, as in windowCloseRequested().
    page->deleteLater();

    if (hadFocus && count() > 0) {
        if (WBWebView *current = currentWebView())
            current->setFocus();
    }
    // newTab() adds only a placeholder here, and currentChanged(0) then has webView() replace it
    // with a real view. Closing the last tab thus ends with one fresh page.
    if (count() == 0) {
        newTab(true);
        currentChanged(0);
    }
}

void WBTabWidget::currentChanged(int index)
{
    // For the placeholder this call creates the page, and the nested newTab() and closeTab() run
    // this slot again before it returns. Index 0 is still right afterwards, since the new view has
    // moved there.
    WBWebView *view = webView(index);
    if (!view)
        return;

    // The stack is switched only further down, so until then its current line leads to the view
    // shown before. Without the disconnects, a background tab would go on reporting its progress
    // and status text to the window.
    if (auto *previousLine = qobject_cast<WBUrlLineEdit *>(mLineEdits->currentWidget())) {
        if (WBWebView *previous = previousLine->webView()) {
            disconnect(previous, &QWebView::statusBarMessage, this, &WBTabWidget::showStatusBarMessage);
            disconnect(previous->page(), &QWebPage::linkHovered, this, &WBTabWidget::linkHovered);
            disconnect(previous, &QWebView::loadProgress, this, &WBTabWidget::loadProgress);
            disconnect(previous, &QWebView::loadFinished, this, &WBTabWidget::loadFinished);
        }
    }
    // The slot can run more than once for the same view; unique connections keep its signals from
    // arriving twice.
    connect(view, &QWebView::statusBarMessage, this, &WBTabWidget::showStatusBarMessage, Qt::UniqueConnection);
    connect(view->page(), &QWebPage::linkHovered, this, &WBTabWidget::linkHovered, Qt::UniqueConnection);
    connect(view, &QWebView::loadProgress, this, &WBTabWidget::loadProgress, Qt::UniqueConnection);
    connect(view, &QWebView::loadFinished, this, &WBTabWidget::loadFinished, Qt::UniqueConnection);

    for (WBWebActionMapper *mapper : qAsConst(mActions))
        mapper->updateCurrent(view->page());
    // The title, progress and status text are sent again from the view's stored values, as the
    // window still shows those of the previous tab.
    emit setCurrentTitle(view->title());
    mLineEdits->setCurrentIndex(index);
    emit loadProgress(view->progress());
    emit showStatusBarMessage(view->lastStatusBarText());
    // A blank tab puts the focus in the address line, ready for typing; a tab with an address
    // gives it to the page.
    if (view->url().isEmpty())
        mLineEdits->currentWidget()->setFocus();
    else
        view->setFocus();
}

void WBTabWidget::cloneTab(int index)
{
    if (index == -1)
        index = currentIndex();
    if (index < 0 || index >= count())
        return;
    // Going through webView() means that cloning a lone placeholder first turns it into a page.
    // Only the address is copied, and the clone opens in the background.
    WBWebView *source = webView(index);
    if (!source)
        return;
    const QUrl url = source->url();
    if (WBWebView *tab = newTab(false))
        tab->setUrl(url);
}

void WBTabWidget::closeOtherTabs(int index)
{
    if (index < 0 || index >= count())
        return;
    // Going down from the end keeps the remaining indexes valid. With five tabs and index 2, tabs
    // 4 and 3 close first, then 1 and 0. One tab always stays, so closeTab() doesn't add a fresh
    // page. Unlike in closeTab(), -1 doesn't mean the current tab here.
    for (int i = count() - 1; i > index; --i)
        closeTab(i);
    for (int i = index - 1; i >= 0; --i)
        closeTab(i);
}

void WBTabWidget::reloadTab(int index)
{
    if (index == -1)
        index = currentIndex();
    if (index < 0 || index >= count())
        return;
    // The cast is used instead of webView(), which would replace a placeholder just to reload it.
    if (auto *view = qobject_cast<WBWebView *>(widget(index)))
        view->reload();
}

void WBTabWidget::reloadAllTabs()
{
    for (int i = 0; i < count(); ++i) {
        if (auto *view = qobject_cast<WBWebView *>(widget(i)))
            view->reload();
    }
}

void WBTabWidget::nextTab()
{
    int next = currentIndex() + 1;
    // Wraps around: with three tabs, 2 is followed by 0, and previousTab() goes from 0 to 2.
    if (next == count())
        next = 0;
    setCurrentIndex(next);
}

void WBTabWidget::previousTab()
{
    int previous = currentIndex() - 1;
    if (previous < 0)
        previous = count() - 1;
    setCurrentIndex(previous);
}

void WBTabWidget::moveTab(int from, int to)
{
    // QTabWidget has already moved the page, so only the line is left to follow. Moving 0 to 2
    // turns lines A B C into B C A. Taking out the shown line makes the stack pick another, hence
    // the index is set again at the end.
    QWidget *line = mLineEdits->widget(from);
    mLineEdits->removeWidget(line);
    mLineEdits->insertWidget(to, line);
    mLineEdits->setCurrentIndex(currentIndex());
}

void WBTabWidget::loadUrlInCurrentTab(const QUrl &url)
{
    if (WBWebView *view = currentWebView()) {
        view->loadUrl(url);
        view->setFocus();
    }
}

void WBTabWidget::aboutToShowRecentTabsMenu()
{
    // The entries belong to the menu, so clear() deletes them and each showing starts from the
    // present list.
    mRecentlyClosedTabsMenu->clear();
    for (const QUrl &url : qAsConst(mRecentlyClosedTabs)) {
        auto *action = new QAction(url.toString(), mRecentlyClosedTabsMenu);
        // The URL travels as data, because the text is made for display and toString() leaves out
        // a password.
        action->setData(url);
        mRecentlyClosedTabsMenu->addAction(action);
    }
}

void WBTabWidget::aboutToShowRecentTriggeredAction(QAction *action)
{
    loadUrlInCurrentTab(action->data().toUrl());
}

int WBTabWidget::senderTabIndex() const
{
    // Only meaningful while a slot called by a view's signal is running. Gives -1 for another
    // sender or for a view that is no longer a tab.
    auto *view = qobject_cast<WBWebView *>(sender());
    return view ? indexOf(view) : -1;
}

void WBTabWidget::webViewLoadStarted()
{
    const int index = senderTabIndex();
    if (index != -1)
        setTabIcon(index, QIcon(QString::fromLatin1(loadingPicture)));
}

void WBTabWidget::webViewLoadFinished()
{
    // The loading picture goes with the load; the page's icon shows in its
    // address line.
    const int index = senderTabIndex();
    if (index != -1)
        setTabIcon(index, QIcon());
}

void WBTabWidget::webViewIconChanged()
{
    auto *view = qobject_cast<WBWebView *>(sender());
    const int index = view ? indexOf(view) : -1;
    if (index == -1)
        return;
    auto *line = qobject_cast<WBUrlLineEdit *>(mLineEdits->widget(index));
    if (!line)
        return;
    auto *label = new QLabel(line);
    label->setGeometry(0, 0, pageIconAreaSize, pageIconAreaSize);
    // Centring a 16 pixel picture in a label of 32 leaves 8 pixels free on each side.
    label->setPixmap(view->icon().pixmap(pageIconSize, pageIconSize, QIcon::Normal, QIcon::Off));
    label->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    label->show();
    line->setLeftWidget(label);
}

void WBTabWidget::webViewTitleChanged(const QString &title)
{
    auto *view = qobject_cast<WBWebView *>(sender());
    const int index = view ? indexOf(view) : -1;
    if (index == -1)
        return;
    setTabText(index, title);
    // Only the current tab may change the window's title, but the history entry is updated for
    // background tabs as well.
    if (currentIndex() == index)
        emit setCurrentTitle(title);
    WBBrowserWindow::historyManager()->updateEntryTitle(view->url(), title);
}

void WBTabWidget::webViewUrlChanged(const QUrl &url)
{
    const int index = senderTabIndex();
    // WBTabBar::dragData() reads this as the address of a tab dragged out.
    if (index != -1)
        mTabBar->setTabData(index, url);
}

void WBTabWidget::lineEditReturnPressed()
{
    auto *line = qobject_cast<QLineEdit *>(sender());
    if (!line)
        return;
    emit loadPage(line->text());
    // Checked after the signal, as its receiver may have switched tabs; the focus moves to the
    // page only if this line is still the current one.
    if (line == currentLineEdit()) {
        if (WBWebView *view = currentWebView())
            view->setFocus();
    }
}

void WBTabWidget::windowCloseRequested()
{
    // The sender is the page, not the view, so senderTabIndex() would give -1 here.
    auto *page = qobject_cast<WBWebPage *>(sender());
    auto *view = page ? qobject_cast<WBWebView *>(page->view()) : nullptr;
    const int index = view ? indexOf(view) : -1;
    if (index == -1)
        return;
    // The window of the last tab stays: its owner keeps it and the download
    // list lives on. Closing its last tab leaves a fresh page.
    closeTab(index);
}

bool WBTabWidget::isOnFreeTabBarArea(const QPoint &pos) const
{
    // No child at the point means it is not on the tab bar, the pages or the add button. The
    // height test then leaves out bare areas below the bar: for a bar at y 0 and 28 high, 27
    // counts and 28 does not.
    return !childAt(pos) && pos.y() < mTabBar->y() + mTabBar->height();
}

QUrl WBTabWidget::selectionUrl()
{
    // The text last selected with the mouse, on platforms that keep such a selection; elsewhere it
    // is empty. A scheme is required because a plain word also parses as a valid, relative URL.
    const QUrl url(QApplication::clipboard()->text(QClipboard::Selection));
    return !url.isEmpty() && url.isValid() && !url.scheme().isEmpty() ? url : QUrl();
}

void WBTabWidget::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (isOnFreeTabBarArea(event->pos())) {
        newTab(true);
        return;
    }
    QTabWidget::mouseDoubleClickEvent(event);
}

void WBTabWidget::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::MiddleButton || !isOnFreeTabBarArea(event->pos()))
        return;
    const QUrl url = selectionUrl();
    if (url.isEmpty())
        return;
    if (WBWebView *view = newTab(true))
        view->setUrl(url);
}

void WBTabWidget::contextMenuEvent(QContextMenuEvent *event)
{
    if (!childAt(event->pos())) {
        mTabBar->contextMenuRequested(event->pos());
        return;
    }
    QTabWidget::contextMenuEvent(event);
}

void WBTabWidget::clear()
{
    mRecentlyClosedTabs.clear();
    for (int i = 0; i < mLineEdits->count(); ++i) {
        // Setting the same text again keeps it but drops the line's undo history, which could
        // bring back earlier addresses.
        if (QLineEdit *line = lineEdit(i))
            line->setText(line->text());
    }
}

QByteArray WBTabWidget::saveState() const
{
    QStringList tabs;
    for (int i = 0; i < count(); ++i) {
        const auto *view = qobject_cast<const WBWebView *>(widget(i));
        // A placeholder is stored as an empty string rather than skipped, so the saved current
        // index still fits the list.
        tabs.append(view ? view->url().toString() : QString());
    }
    QByteArray data;
    QDataStream stream(&data, QIODevice::WriteOnly);
    // restoreState() reads these in the same order. A change of layout needs a new stateVersion,
    // so that older data is refused instead of misread.
    stream << stateMarker << stateVersion << tabs << qint32(currentIndex());
    return data;
}

bool WBTabWidget::restoreState(const QByteArray &state)
{
    if (state.isEmpty())
        return false;
    QDataStream stream(state);
    qint32 marker = 0;
    qint32 version = 0;
    QStringList tabs;
    qint32 current = 0;
    stream >> marker >> version;
    // The marker and version are checked before the rest is read, and the stream's status before
    // the first tab is touched, so refused data leaves the tabs as they were.
    if (marker != stateMarker || version != stateVersion)
        return false;
    stream >> tabs >> current;
    if (stream.status() != QDataStream::Ok)
        return false;
    for (int i = 0; i < tabs.count(); ++i) {
        // The first address goes to the tab already there and each later one to a new current tab:
        // three addresses add two tabs. The saved current index fits only if the widget had a
        // single tab before.
        if (i != 0)
            newTab(true);
        emit loadPage(tabs.at(i));
    }
    setCurrentIndex(current);
    return true;
}

QRect WBTabWidget::addTabButtonRect() const
{
    const QRect last = mTabBar->tabRect(count() - 1);
    const int x = last.right();
    int y = last.top();
    switch (tabPosition()) {
    case QTabWidget::North:
        break;
    case QTabWidget::South:
        y = height() - last.height();
        break;
    default:
        qCDebug(lcBrowser) << "WBTabWidget::addTabButtonRect() - unsupported tab posion";
        break;
    }
    // A last tab with right edge 199, top 0 and height 28 gives x 202, y 6, width 25 and height
    // 20, which ends 2 pixels above the tab's lower edge.
    return QRect(x + 3, y + 6, 25, last.height() - 8);
}
