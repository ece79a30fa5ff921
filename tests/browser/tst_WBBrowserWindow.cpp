#include "BrowserPages.h"

#include "app/OvSetting.h"
#include "app/OvSettings.h"
#include "browser/WBBrowserWindow.h"
#include "browser/WBChaseWidget.h"
#include "browser/WBTabWidget.h"
#include "browser/WBWebView.h"
#include "mainwindow/OvMainWindow.h"
#include "pdf/OvWebPluginPDFWidget.h"

#include <QAction>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>
#include <QWebHistory>
#include <QWebSettings>
#include <QtTest>

using namespace BrowserPages;

// The browser window on a main window's web toolbar: address guessing, the
// history menus of the back and forward buttons over pages of the fixture
// server, the toolbar it builds, zoom, the focus key and the loading
// indicator.
class tst_WBBrowserWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void guessUrl_data();
    void guessUrl();
    void historyMenus();
    void toolBarAndSecondWindow();
    void zoomAndFocus();
    void loadingIndicator();
    void pluginsOffAndBookmarkEscaped();
    void stopAndReloadFollowTheLoad();

private:
    // Loads the pages one after the other into the window's current view.
    bool loadPages(WBBrowserWindow &window, int count);
    static QStringList texts(const QMenu *menu);

    PageServer mPages;
    // The program's own main window, whose toolbar buttons the browser binds.
    std::unique_ptr<OvMainWindow> mMain;
};

void tst_WBBrowserWindow::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    OvSettings::settings()->init();
    mMain = std::make_unique<OvMainWindow>();
    QVERIFY2(mPages.start(), qPrintable(mPages.errorString()));
    for (int i = 0; i <= 20; ++i)
        QVERIFY(writePage(mPages.folder(), QStringLiteral("p%1.html").arg(i), page(QStringLiteral("P%1").arg(i), "p")));
}

void tst_WBBrowserWindow::guessUrl_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("word") << "word" << "http://word.com";
    QTest::newRow("dotted") << "a.b" << "http://a.b";
    QTest::newRow("scheme without dot") << "about:x" << "about:x.com";
    QTest::newRow("scheme and dot") << "  http://example.org/a?b=c  " << "http://example.org/a?b=c";
    QTest::newRow("trimmed") << " \tword \n" << "http://word.com";
    QTest::newRow("missing file") << "missing-file.txt" << "http://missing-file.txt";
}

void tst_WBBrowserWindow::guessUrl()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(WBBrowserWindow::guessUrlFromString(text).toString(), expected);
}

bool tst_WBBrowserWindow::loadPages(WBBrowserWindow &window, int count)
{
    for (int i = 0; i < count; ++i) {
        window.loadUrl(mPages.page(QStringLiteral("p%1.html").arg(i)));
        if (!waitForLoad(window.currentWebView()))
            return false;
    }
    return true;
}

QStringList tst_WBBrowserWindow::texts(const QMenu *menu)
{
    QStringList result;
    for (const QAction *action : menu->actions())
        result << (action->isSeparator() ? QStringLiteral("-") : action->text());
    return result;
}

void tst_WBBrowserWindow::historyMenus()
{
    // A relative file in the current folder is a file, not a host.
    QTemporaryDir folder;
    const QString previous = QDir::currentPath();
    QDir::setCurrent(folder.path());
    QFile file("here.txt");
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    QCOMPARE(WBBrowserWindow::guessUrlFromString(" here.txt "),
             QUrl::fromLocalFile(QDir(folder.path()).absoluteFilePath("here.txt")));
    QDir::setCurrent(previous);

    WBBrowserWindow window(nullptr, mMain.get());
    OvSettings::settings()->webHistoryLimit->set(15);
    QVERIFY(loadPages(window, 21));
    QWebHistory *history = window.currentWebView()->history();
    QCOMPARE(history->backItems(100).size(), 20);

    QMenu *back = window.backMenu();
    window.aboutToShowBackMenu();
    QStringList expected;
    for (int i = 19; i >= 5; --i)
        expected << QStringLiteral("P%1").arg(i);
    QCOMPARE(texts(back), expected + QStringList({"-", "Clear history"}));

    // Seven steps back lands on P13.
    window.openActionUrl(back->actions().at(6));
    QTRY_COMPARE(window.currentWebView()->title(), QStringLiteral("P13"));
    QCOMPARE(history->currentItemIndex(), 13);

    // Forward, nearest first, also limited to 15.
    window.aboutToShowForwardMenu();
    QMenu *forward = window.forwardMenu();
    expected.clear();
    for (int i = 14; i <= 20; ++i)
        expected << QStringLiteral("P%1").arg(i);
    QCOMPARE(texts(forward), expected + QStringList({"-", "Clear history"}));
    window.openActionUrl(forward->actions().at(3));
    QTRY_COMPARE(window.currentWebView()->title(), QStringLiteral("P17"));
    QCOMPARE(history->currentItemIndex(), 17);

    // A back entry again, after having moved forward.
    window.aboutToShowBackMenu();
    QCOMPARE(back->actions().first()->text(), QStringLiteral("P16"));
    window.openActionUrl(back->actions().at(1));
    QTRY_COMPARE(window.currentWebView()->title(), QStringLiteral("P15"));

    // From the oldest page the forward menu too lists the 15 nearest.
    history->goToItem(history->itemAt(0));
    QTRY_COMPARE(window.currentWebView()->title(), QStringLiteral("P0"));
    window.aboutToShowForwardMenu();
    expected.clear();
    for (int i = 1; i <= 15; ++i)
        expected << QStringLiteral("P%1").arg(i);
    QCOMPARE(texts(forward), expected + QStringList({"-", "Clear history"}));

    // The page moves on while the menu is open, which drops the forward
    // items: the entry chosen then goes nowhere.
    window.loadUrl(mPages.page("p20.html"));
    QVERIFY(waitForLoad(window.currentWebView()));
    QCOMPARE(history->forwardItems(100).size(), 0);
    window.openActionUrl(forward->actions().at(2));
    QTest::qWait(200);
    QCOMPARE(window.currentWebView()->title(), QStringLiteral("P20"));
    QCOMPARE(history->currentItemIndex(), 1);

    // "Clear history" clears this tab's page history only.
    window.aboutToShowBackMenu();
    window.openActionUrl(back->actions().last());
    QCOMPARE(history->backItems(100).size(), 0);
    window.aboutToShowBackMenu();
    QCOMPARE(texts(back), QStringList({"-", "Clear history"}));
}

void tst_WBBrowserWindow::toolBarAndSecondWindow()
{
    QToolBar *bar = mMain->webToolBar;
    QToolButton *backButton = mMain->webBackButton;
    QToolButton *forwardButton = mMain->webForwardButton;
    QVERIFY(backButton && forwardButton);
    const int before = bar->actions().size();
    const auto indexOf = [bar](QWidget *widget) {
        const QList<QAction *> actions = bar->actions();
        for (int i = 0; i < actions.size(); ++i) {
            if (bar->widgetForAction(actions.at(i)) == widget)
                return i;
        }
        return -1;
    };

    auto *first = new WBBrowserWindow(nullptr, mMain.get());
    QCOMPARE(bar->actions().size(), before + 3);
    const int zoomIn = bar->actions().indexOf(mMain->actionWebBigger);
    QCOMPARE(indexOf(first->tabWidget()->lineEditStack()), zoomIn - 3);
    QCOMPARE(indexOf(first->loadingIndicator()), zoomIn - 2);
    QVERIFY(qobject_cast<QFrame *>(bar->widgetForAction(bar->actions().at(zoomIn - 1))));
    // The first window to come gives the buttons their menus; this test's
    // earlier window already went, so its menus went with it.
    QMenu *backMenu = backButton->menu();
    QMenu *forwardMenu = forwardButton->menu();
    QCOMPARE(backMenu, first->backMenu());
    QCOMPARE(forwardMenu, first->forwardMenu());
    // The buttons with menus keep their own rules and read like every other
    // toolbar button: light text on the dark toolbar.
    QVERIFY(backButton->styleSheet().contains(QStringLiteral("subcontrol-position: bottom left")));
    QVERIFY(forwardButton->styleSheet().contains(QStringLiteral("padding-right: 8px")));
    QToolButton *reloadButton = mMain->webReloadButton;
    QVERIFY(reloadButton);
    for (QToolButton *button : {backButton, forwardButton, reloadButton})
        button->ensurePolished();
    const QColor light = reloadButton->palette().color(QPalette::ButtonText);
    QCOMPARE(light, QColor(0xeb, 0xeb, 0xeb));
    QCOMPARE(backButton->palette().color(QPalette::ButtonText), light);
    QCOMPARE(forwardButton->palette().color(QPalette::ButtonText), light);

    auto *second = new WBBrowserWindow(nullptr, mMain.get());
    QCOMPARE(bar->actions().size(), before + 6);
    QCOMPARE(backButton->menu(), backMenu);
    QCOMPARE(forwardButton->menu(), forwardMenu);
    QVERIFY(second->backMenu() != backMenu);
    const int zoomInNow = bar->actions().indexOf(mMain->actionWebBigger);
    QCOMPARE(indexOf(second->tabWidget()->lineEditStack()), zoomInNow - 3);
    QCOMPARE(indexOf(second->loadingIndicator()), zoomInNow - 2);
    QCOMPARE(indexOf(first->loadingIndicator()), zoomInNow - 5);
    delete second;
    delete first;
}

void tst_WBBrowserWindow::zoomAndFocus()
{
    // The address line lives on the main window's toolbar: the main window
    // is shown, the browser window in its centre.
    auto *browser = new WBBrowserWindow(nullptr, mMain.get());
    WBBrowserWindow &window = *browser;
    mMain->addWebWidget(browser);
    mMain->switchToWebWidget();
    mMain->show();
    QVERIFY(QTest::qWaitForWindowExposed(mMain.get()));
    QVERIFY(loadPages(window, 1));
    WBWebView *view = window.currentWebView();
    QToolButton *bigger = mMain->webBiggerButton;
    QToolButton *smaller = mMain->webSmallerButton;
    QVERIFY(bigger && smaller);
    const qreal start = view->zoomFactor();
    // Every window built on this toolbar so far zooms its own view; this
    // window's view takes one step per click.
    bigger->click();
    QVERIFY(qAbs(view->zoomFactor() - (start + 0.1)) < 1e-6);
    smaller->click();
    smaller->click();
    QVERIFY(qAbs(view->zoomFactor() - (start - 0.1)) < 1e-6);

    // F6 moves the focus between the page and its address line.
    QApplication::setActiveWindow(mMain.get());
    view->setFocus();
    QTRY_VERIFY(view->hasFocus());
    QTest::keyClick(view, Qt::Key_F6);
    QTRY_VERIFY(window.tabWidget()->currentLineEdit()->hasFocus());
    QTest::keyClick(window.tabWidget()->currentLineEdit(), Qt::Key_F6);
    QTRY_VERIFY(view->hasFocus());

    // A PDF view of the page under the name the zoom looks for takes the
    // zoom instead of the page.
    auto *pdf = new OvWebPluginPDFWidget(mPages.page("a.html"), view);
    pdf->setObjectName(QStringLiteral("PDFWebPluginWidget"));
    const qreal pageZoom = view->zoomFactor();
    bigger->click();
    QVERIFY(qAbs(pdf->scale() - 1.5 * 1.41) < 1e-9);
    smaller->click();
    QVERIFY(qAbs(pdf->scale() - 1.5) < 1e-9);
    QCOMPARE(view->zoomFactor(), pageZoom);
    delete pdf;
    mMain->hide();
    delete browser;
}

void tst_WBBrowserWindow::loadingIndicator()
{
    WBBrowserWindow browser(nullptr, mMain.get());
    QSignalSpy pageChanged(&browser, &WBBrowserWindow::activeViewPageChanged);
    emit browser.tabWidget()->loadProgress(50);
    QVERIFY(browser.loadingIndicator()->isSpinning());
    emit browser.tabWidget()->loadProgress(100);
    QVERIFY(!browser.loadingIndicator()->isSpinning());
    emit browser.tabWidget()->loadProgress(1);
    QVERIFY(browser.loadingIndicator()->isSpinning());
    emit browser.tabWidget()->loadProgress(0);
    QVERIFY(!browser.loadingIndicator()->isSpinning());

    // A real load turns it and stops it.
    QSignalSpy loaded(browser.tabWidget(), &WBTabWidget::loadFinished);
    browser.loadUrl(mPages.page("a.html"));
    QTRY_VERIFY(loaded.count() >= 1);
    QVERIFY(!browser.loadingIndicator()->isSpinning());
    QVERIFY(pageChanged.count() >= 1);

    WBBrowserWindow tutorial(nullptr, mMain.get(), true);
    emit tutorial.tabWidget()->loadProgress(50);
    QVERIFY(!tutorial.loadingIndicator()->isSpinning());
}

void tst_WBBrowserWindow::pluginsOffAndBookmarkEscaped()
{
    WBBrowserWindow window(nullptr, mMain.get());
    QVERIFY(!QWebSettings::globalSettings()->testAttribute(QWebSettings::PluginsEnabled));
    QVERIFY(QWebSettings::globalSettings()->testAttribute(QWebSettings::JavascriptEnabled));
    OvSettings::settings()->webEnablePlugins->set(true);
    {
        WBBrowserWindow withPlugins(nullptr, mMain.get());
        QVERIFY(QWebSettings::globalSettings()->testAttribute(QWebSettings::PluginsEnabled));
    }
    OvSettings::settings()->webEnablePlugins->set(false);
    {
        WBBrowserWindow withoutPlugins(nullptr, mMain.get());
        QVERIFY(!QWebSettings::globalSettings()->testAttribute(QWebSettings::PluginsEnabled));
    }

    const QUrl page = mPages.server().url("/static/a.html?x=1&y=2#top");
    window.loadUrl(page);
    QVERIFY(waitForLoad(window.currentWebView()));
    OvSettings::settings()->webAddBookmarkURL->set(mPages.server().url("/static/b.html?url=").toString());
    window.addBookmark();
    QVERIFY(waitForLoad(window.currentWebView()));
    const QUrlQuery query(window.currentWebView()->url());
    QCOMPARE(query.queryItemValue("url", QUrl::FullyDecoded), page.toString());
    QCOMPARE(window.currentWebView()->title(), QStringLiteral("B"));
}

void tst_WBBrowserWindow::stopAndReloadFollowTheLoad()
{
    auto *browser = new WBBrowserWindow(nullptr, mMain.get());
    mMain->addWebWidget(browser);
    mMain->switchToWebWidget();
    mMain->show();
    QVERIFY(QTest::qWaitForWindowExposed(mMain.get()));
    QToolButton *stop = mMain->webStopButton;
    QToolButton *reload = mMain->webReloadButton;
    QVERIFY(stop && reload);
    QVERIFY(loadPages(*browser, 1));
    QVERIFY(!stop->isEnabled());
    QVERIFY(reload->isEnabled());

    // By the toolbar's Stop, then by Escape on the page.
    for (const bool byKey : {false, true}) {
        // A page that takes 8 s: while it comes, Stop is offered and Reload not.
        WBWebView *view = browser->currentWebView();
        QSignalSpy finished(view, &QWebView::loadFinished);
        mPages.server().stats(true);
        browser->loadUrl(mPages.server().url("/slow?size=80&chunk=10&delay=1000&type=text/html"));
        QTRY_VERIFY(stop->isEnabled());
        QVERIFY(!reload->isEnabled());
        QTRY_COMPARE(mPages.server().stats().value("open").toInt(), 1);
        if (byKey) {
            QApplication::setActiveWindow(mMain.get());
            view->setFocus();
            QTest::keyClick(view, Qt::Key_Escape);
        } else {
            stop->click();
    }
    // Stopped, the page lets the server go and ends unfinished.
    QTRY_COMPARE(finished.count(), 1);
    QVERIFY(!finished.at(0).at(0).toBool());
    QTRY_COMPARE(mPages.server().stats().value("open").toInt(), 0);
    QCOMPARE(finished.count(), 1);
    QVERIFY(!stop->isEnabled());
    QVERIFY(reload->isEnabled());
    }
    mMain->hide();
    delete browser;
}

QTEST_MAIN(tst_WBBrowserWindow)
#include "tst_WBBrowserWindow.moc"
