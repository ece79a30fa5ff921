/*
 * Runs a tab widget against pages from a local fixture server. The server starts once for all
 * tests, while each test gets a new widget whose loadPage requests are sent back into its current
 * tab. The first tab begins as a placeholder and becomes a web view only when that view is asked
 * for, which shapes how tabs are opened here and what is left after closing. Each tab also has an
 * address line in a separate stack, and the two are matched by index, so they must change
 * together.
 */
#include "BrowserPages.h"

#include "app/OvSettings.h"
#include "browser/WBTabBar.h"
#include "browser/WBTabWidget.h"
#include "browser/WBUrlLineEdit.h"
#include "browser/WBWebView.h"

#include <QAction>
#include <QCompleter>
#include <QDataStream>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>
#include <QtTest>

using namespace BrowserPages;

// The tabs of a browser window over pages of the fixture server: new and
// closed tabs, the recently closed list, tab shortcuts, moves, the saved
// tab state and what a tab dragged out of the bar carries.
class tst_WBTabWidget : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void newTabsAndTheirNames();
    void firstPageMadeWhenNeeded();
    void closingTheOnlyTabLeavesAFreshOne();
    void recentlyClosedKeepsNine();
    void altDigitsSelectTabs();
    void closeOtherTabs();
    void movedTabKeepsItsAddressLine();
    void tabStateRestoresTheTabs();
    void damagedTabStateChangesNothing_data();
    void damagedTabStateChangesNothing();
    void pageClosingItsWindowLeavesAFreshTab();
    void buttonsFollowTheCurrentPage();
    void dragOutOfTheBar_data();
    void dragOutOfTheBar();

private:
    // A tab widget with n tabs, tab i showing page i of pages (or none).
    void openTabs(int n, const QStringList &pages = {});
    QUrl page(const QString &name) const { return mPages.page(name); }

    // Declared before the tabs and so destroyed after them: the server outlives the views that
    // load from it.
    PageServer mPages;
    std::unique_ptr<WBTabWidget> mTabs;
};

void tst_WBTabWidget::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    OvSettings::settings()->init();
    // The tests need the server, so a failed start ends the run here with the server's own error
    // text.
    QVERIFY2(mPages.start(), qPrintable(mPages.errorString()));
}

void tst_WBTabWidget::init()
{
    mTabs = std::make_unique<WBTabWidget>();
    // Plays the part of the window around the tabs: the widget only asks for a page, and this
    // loads it. With the widget as context, the connection ends when the widget goes.
    connect(mTabs.get(), &WBTabWidget::loadPage, mTabs.get(),
            [this](const QString &text) { mTabs->loadUrlInCurrentTab(QUrl(text)); });
    mTabs->resize(800, 600);
}

void tst_WBTabWidget::cleanup()
{
    mTabs.reset();
}

void tst_WBTabWidget::openTabs(int n, const QStringList &pages)
{
    // The first call only makes a placeholder and returns null, so the loop takes page 0 from
    // webView(0) and calls newTab for the others. At least one tab exists after this, so n has to
    // be 1 or more.
    mTabs->newTab(true);
    for (int i = 0; i < n; ++i) {
        WBWebView *view = i == 0 ? mTabs->webView(0) : mTabs->newTab(true);
        QVERIFY(view);
        // The list may be shorter than n; the tabs beyond it stay without a page.
        if (i < pages.size()) {
            view->loadUrl(page(pages.at(i)));
            QVERIFY(waitForLoad(view));
        }
    }
    QCOMPARE(mTabs->count(), n);
}

void tst_WBTabWidget::newTabsAndTheirNames()
{
    QCOMPARE(mTabs->objectName(), QStringLiteral("ovWebBrowserTabWidget"));
    QCOMPARE(mTabs->tabBar()->objectName(), QStringLiteral("ovWebBrowserTabBar"));
    QVERIFY(mTabs->findChild<QPushButton *>("addTabButton"));
    QCOMPARE(mTabs->recentlyClosedTabsAction()->text(), QStringLiteral("Recently Closed Tabs"));
    // Nothing has been closed yet, so there is nothing to offer.
    QVERIFY(!mTabs->recentlyClosedTabsAction()->isEnabled());

    // The placeholder's line has no completion; the lines of pages share one.
    mTabs->newTab(true);
    QVERIFY(!mTabs->lineEdit(0)->completer());
    // The test starts over with a new widget by calling the two slots itself; QTest runs them only
    // before and after the whole test function.
    cleanup();
    init();
    openTabs(3);
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(mTabs->tabText(i), QStringLiteral("(Untitled)"));
        QCOMPARE(mTabs->webView(i)->objectName(), QStringLiteral("ovBrowserWebView"));
        QCOMPARE(mTabs->lineEdit(i)->objectName(), QStringLiteral("ovWebBrowserLineEdit"));
    }
    // Checked first, since the comparisons below would also hold if no line had a completer.
    QVERIFY(mTabs->lineEdit(0)->completer());
    QCOMPARE(mTabs->lineEdit(1)->completer(), mTabs->lineEdit(0)->completer());
    QCOMPARE(mTabs->lineEdit(2)->completer(), mTabs->lineEdit(1)->completer());

    // The add-tab button opens a current tab.
    QTest::mouseClick(mTabs->findChild<QPushButton *>("addTabButton"), Qt::LeftButton);
    QCOMPARE(mTabs->count(), 4);
    QCOMPARE(mTabs->currentIndex(), 3);
}

void tst_WBTabWidget::firstPageMadeWhenNeeded()
{
    // Null means that a tab was added but has no web view yet; its address line exists already.
    QVERIFY(!mTabs->newTab(true));
    QCOMPARE(mTabs->count(), 1);
    QVERIFY(!qobject_cast<WBWebView *>(mTabs->widget(0)));
    QVERIFY(mTabs->currentLineEdit());

    // Asking for the current view makes the page and puts it in the placeholder's position, so the
    // number of tabs stays 1.
    WBWebView *view = mTabs->currentWebView();
    QVERIFY(view);
    QCOMPARE(mTabs->count(), 1);
    QCOMPARE(mTabs->widget(0), view);
    // Polled, so that the placeholder's line may be deleted a little later in the event loop.
    QTRY_COMPARE(mTabs->lineEditStack()->findChildren<WBUrlLineEdit *>().size(), 1);
}

void tst_WBTabWidget::closingTheOnlyTabLeavesAFreshOne()
{
    openTabs(1, {"a.html"});
    WBWebView *closed = mTabs->currentWebView();
    mTabs->closeTab(0);
    QCOMPARE(mTabs->count(), 1);
    WBWebView *fresh = mTabs->currentWebView();
    // The old pointer is only compared and not used, since its view may be gone by now.
    QVERIFY(fresh && fresh != closed);
    QVERIFY(fresh->url().isEmpty());
    QCOMPARE(mTabs->currentLineEdit()->text(), QString());
    QCOMPARE(mTabs->recentlyClosedTabs(), QList<QUrl>({page("a.html")}));
    QVERIFY(mTabs->recentlyClosedTabsAction()->isEnabled());
    auto *stack = qobject_cast<QStackedWidget *>(mTabs->lineEditStack());
    QTRY_COMPARE(stack->findChildren<WBUrlLineEdit *>().size(), 1);
}

void tst_WBTabWidget::recentlyClosedKeepsNine()
{
    openTabs(12);
    // The loads are not waited for, so closing has to record the address that a view was asked to
    // load.
    for (int i = 0; i < 12; ++i)
        mTabs->webView(i)->loadUrl(mPages.server().url(QString("/echo/%1").arg(i)));
    // The remaining tabs move down after each closing, so index 0 closes /echo/0 to /echo/10 in
    // that order and leaves /echo/11.
    for (int i = 0; i < 11; ++i)
        mTabs->closeTab(0);
    QCOMPARE(mTabs->count(), 1);

    QMenu *menu = mTabs->recentlyClosedTabsAction()->menu();
    QVERIFY(menu);
    // Fills the menu as opening it would, without having to show it.
    mTabs->aboutToShowRecentTabsMenu();
    const QList<QAction *> entries = menu->actions();
    // Of eleven closed tabs nine are kept, newest first: /echo/10 down to /echo/2. The two closed
    // first have dropped out.
    QCOMPARE(entries.size(), 9);
    for (int k = 0; k < 9; ++k)
        QCOMPARE(entries.at(k)->text(), mPages.server().url(QString("/echo/%1").arg(10 - k)).toString());

    // Choosing one loads it in the current tab.
    entries.at(0)->trigger();
    QCOMPARE(mTabs->currentWebView()->url(), mPages.server().url("/echo/10"));
}

void tst_WBTabWidget::altDigitsSelectTabs()
{
    mTabs->show();
    // Shortcuts work only in an active window, so the keys below would have no effect without this
    // wait.
    QVERIFY(QTest::qWaitForWindowActive(mTabs.get()));
    openTabs(10);
    mTabs->setCurrentIndex(4);
    QTest::keyClick(mTabs.get(), Qt::Key_1, Qt::AltModifier);
    QCOMPARE(mTabs->currentIndex(), 0);
    // Digits 1 to 9 count from the first tab, and 0 stands for the tenth, index 9.
    QTest::keyClick(mTabs.get(), Qt::Key_0, Qt::AltModifier);
    QCOMPARE(mTabs->currentIndex(), 9);
    QTest::keyClick(mTabs.get(), Qt::Key_3, Qt::AltModifier);
    QCOMPARE(mTabs->currentIndex(), 2);

    // Closing from the end keeps the lower indexes valid; seven tabs go and three stay.
    for (int i = 9; i >= 3; --i)
        mTabs->closeTab(i);
    // There is no fifth tab any more, so the key leaves the selection where it was.
    QTest::keyClick(mTabs.get(), Qt::Key_5, Qt::AltModifier);
    QCOMPARE(mTabs->currentIndex(), 2);
}

void tst_WBTabWidget::closeOtherTabs()
{
    openTabs(5);
    for (int i = 0; i < 5; ++i)
        mTabs->webView(i)->loadUrl(mPages.server().url(QString("/echo/%1").arg(i)));
    // An index of -1 names no tab, and then nothing is closed.
    mTabs->closeOtherTabs(-1);
    QCOMPARE(mTabs->count(), 5);
    mTabs->closeOtherTabs(2);
    QCOMPARE(mTabs->count(), 1);
    QCOMPARE(mTabs->webView(0)->url(), mPages.server().url("/echo/2"));
}

void tst_WBTabWidget::movedTabKeepsItsAddressLine()
{
    openTabs(3);
    // The tabs are now in the order 1, 2, 0. The stack of address lines has to make the same move,
    // or a line would belong to another tab's page.
    mTabs->tabBar()->moveTab(0, 2);
    auto *stack = qobject_cast<QStackedWidget *>(mTabs->lineEditStack());
    for (int i = 0; i < 3; ++i)
        QCOMPARE(qobject_cast<WBUrlLineEdit *>(stack->widget(i))->webView(), mTabs->webView(i));
    QCOMPARE(stack->currentIndex(), mTabs->currentIndex());
}

void tst_WBTabWidget::tabStateRestoresTheTabs()
{
    openTabs(3, {"a.html", "b.html", "c.html"});
    mTabs->setCurrentIndex(1);
    const QByteArray state = mTabs->saveState();

    // Read back as the record it is.
    QDataStream stream(state);
    qint32 marker = 0, version = 0, current = -1;
    QStringList urls;
    // The fields have no names in the stream, so they must be read in the order and with the types
    // in which they were written.
    stream >> marker >> version >> urls >> current;
    QCOMPARE(stream.status(), QDataStream::Ok);
    QCOMPARE(marker, 0xAA);
    QCOMPARE(version, 1);
    QCOMPARE(urls, QStringList({page("a.html").toString(), page("b.html").toString(), page("c.html").toString()}));
    QCOMPARE(current, 1);

    cleanup();
    init();
    // The widget already has one tab when the state is read, yet ends up with three and not four:
    // the existing tab is used for the first address.
    mTabs->newTab(true);
    QVERIFY(mTabs->restoreState(state));
    QCOMPARE(mTabs->count(), 3);
    for (int i = 0; i < 3; ++i)
        QCOMPARE(mTabs->webView(i)->url().toString(), urls.at(i));
    QCOMPARE(mTabs->currentIndex(), 1);
}

void tst_WBTabWidget::damagedTabStateChangesNothing_data()
{
    QTest::addColumn<QByteArray>("state");
    // Writes the same fields in the same order as a saved state, so each case built from it is
    // wrong in one chosen respect.
    const auto record = [](qint32 marker, qint32 version) {
        QByteArray data;
        QDataStream stream(&data, QIODevice::WriteOnly);
        stream << marker << version << QStringList({"http://127.0.0.1:9/"}) << qint32(0);
        return data;
    };
    QTest::newRow("empty") << QByteArray();
    // The right marker 0xAA is 170, so this one is wrong by just one.
    QTest::newRow("other marker") << record(171, 1);
    QTest::newRow("other version") << record(0xAA, 2);
    // Marker and version take 4 bytes each, so 10 bytes end two bytes into the length of the
    // address list and the rest cannot be read.
    QTest::newRow("truncated") << record(0xAA, 1).left(10);
}

void tst_WBTabWidget::damagedTabStateChangesNothing()
{
    QFETCH(QByteArray, state);
    openTabs(1);
    // Made after the tab has been opened, so it counts only loads asked for by restoreState.
    QSignalSpy loads(mTabs.get(), &WBTabWidget::loadPage);
    QVERIFY(!mTabs->restoreState(state));
    QCOMPARE(mTabs->count(), 1);
    QCOMPARE(loads.count(), 0);
}

void tst_WBTabWidget::pageClosingItsWindowLeavesAFreshTab()
{
    openTabs(1);
    WBWebView *closing = mTabs->currentWebView();
    // Becomes null when the view is deleted, which the plain pointer could not tell; the wait
    // below depends on it.
    QPointer<WBWebView> watched(closing);
    closing->loadUrl(page("closing.html"));
    QTRY_VERIFY_WITH_TIMEOUT(!watched, 10000);
    QCOMPARE(mTabs->count(), 1);
    QVERIFY(mTabs->currentWebView());
    QVERIFY(mTabs->currentWebView()->url().isEmpty());
    QCOMPARE(mTabs->recentlyClosedTabs(), QList<QUrl>({page("closing.html")}));

    // With another tab the page's tab alone goes.
    mTabs->currentWebView()->loadUrl(page("a.html"));
    // The new tab brings the count to 2 at once, so waiting for 1 really waits for the page to
    // close its tab.
    mTabs->newTab(true)->loadUrl(page("closing.html"));
    QTRY_COMPARE_WITH_TIMEOUT(mTabs->count(), 1, 10000);
    QCOMPARE(mTabs->currentWebView()->url(), page("a.html"));
}

void tst_WBTabWidget::buttonsFollowTheCurrentPage()
{
    QToolButton back;
    // Added before there is a page, so the button starts disabled and the widget has to keep it in
    // step from here on.
    mTabs->addWebAction(&back, QWebPage::Back);
    QVERIFY(!back.isEnabled());
    openTabs(2, {"a.html"});
    // openTabs leaves the last tab current, so the first one is selected before it loads its
    // second page. The tab then has a.html to go back to from b.html.
    mTabs->setCurrentIndex(0);
    WBWebView *view = mTabs->webView(0);
    view->loadUrl(page("b.html"));
    QVERIFY(waitForLoad(view));
    QTRY_VERIFY(back.isEnabled());

    // The second tab has nothing to go back to; the first again has.
    mTabs->setCurrentIndex(1);
    // Checked without waiting: switching tabs has to update the button at once.
    QVERIFY(!back.isEnabled());
    mTabs->setCurrentIndex(0);
    QVERIFY(back.isEnabled());
    back.click();
    QTRY_COMPARE_WITH_TIMEOUT(view->title(), QStringLiteral("A"), 10000);
    // Back on a.html, the tab is at the start of its history and the button goes off again.
    QTRY_VERIFY(!back.isEnabled());
}

void tst_WBTabWidget::dragOutOfTheBar_data()
{
    // The offset is the way from where the mouse was pressed; a negative y points up.
    QTest::addColumn<QPoint>("offset");
    QTest::addColumn<bool>("dragsOut");
    // The cases pin down both edges: 11 pixels up drag a tab out and 10 do not, and at 30 up a
    // shift of 2 to the side is allowed while 3 is not.
    QTest::newRow("straight up") << QPoint(0, -11) << true;
    QTest::newRow("up, two to the side") << QPoint(-2, -30) << true;
    QTest::newRow("up, three to the side") << QPoint(3, -30) << false;
    QTest::newRow("only ten up") << QPoint(0, -10) << false;
    QTest::newRow("down") << QPoint(0, 30) << false;
    QTest::newRow("sideways") << QPoint(30, 0) << false;
}

void tst_WBTabWidget::dragOutOfTheBar()
{
    QFETCH(QPoint, offset);
    QFETCH(bool, dragsOut);
    QCOMPARE(WBTabBar::startsDragOut(offset), dragsOut);

    openTabs(1, {"a.html"});
    // The caller owns the returned data, so it is held in a smart pointer.
    const std::unique_ptr<QMimeData> data(mTabs->tabBar()->dragData(0));
    // The page travels as a URL and its title as plain text, the forms other programs commonly
    // accept; the "action" entry is an additional format of its own.
    QCOMPARE(data->urls(), QList<QUrl>({page("a.html")}));
    QCOMPARE(data->text(), QStringLiteral("A"));
    QCOMPARE(data->data("action"), QByteArray("tab-reordering"));
}

QTEST_MAIN(tst_WBTabWidget)
#include "tst_WBTabWidget.moc"
