/*
 * Runs a tab widget against a local page server and checks how its page and view react to clicks,
 * the wheel, failing addresses, embedded widgets and files. Most tests load a page in the first
 * tab, send it an event and then wait for the outcome in the tabs, since loading goes on in the
 * event loop. The tabs are rebuilt for each test, while the server, the download list and the set
 * of allowed plug-in classes are shared; cleanup() empties that set again. One test uses a view
 * outside any tab widget, to show what happens when there is nowhere to open a tab.
 */
#include "BrowserPages.h"

#include "app/OvSettings.h"
#include "browser/WBBrowserWindow.h"
#include "browser/WBDownloadItem.h"
#include "browser/WBDownloadManager.h"
#include "browser/WBTabWidget.h"
#include "browser/WBWebPage.h"
#include "browser/WBWebView.h"

#include <QLabel>
#include <QLineEdit>
#include <QTcpServer>
#include <QWebElement>
#include <QWebFrame>
#include <QWebSettings>
#include <QtTest>

using namespace BrowserPages;

// The page and view of a browser tab over pages of the fixture server:
// which clicks open tabs, the text size under Ctrl and the wheel, the
// address before the page has one, load errors and plug-ins.
class tst_WBWebView : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void linkClicksAndTabs_data();
    void linkClicksAndTabs();
    void newWindowsOpenCurrentTabs();
    void viewOutsideTabsOpensNone();
    void ctrlWheelZoomsText_data();
    void ctrlWheelZoomsText();
    void askedAddressBeforeThePageHasOne();
    void loadErrorsShowTheErrorPage_data();
    void loadErrorsShowTheErrorPage();
    void pluginsOnlyOfAllowedClasses();
    void downloadFetchedOnce();

private:
    QUrl page(const QString &name) const { return mPages.page(name); }
    // Loads links.html in the first tab and returns its view.
    WBWebView *showLinks();
    QPoint linkCentre(WBWebView *view, const QString &id) const;

    // Serves all tests of the run; files of the test's own are written to its folder before it is
    // started.
    PageServer mPages;
    std::unique_ptr<WBTabWidget> mTabs;
};

void tst_WBWebView::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    OvSettings::settings()->init();
    // The namespace is spelled out for page() because the member function of the same name hides
    // it inside this class. The object element asks for a QLabel as its plug-in.
    QVERIFY(writePage(mPages.folder(), "plugin.html",
                      BrowserPages::page("Plugin", "<object type='application/x-qt-plugin' classid='QLabel' "
                                                   "width='100' height='50'></object>")));
    QVERIFY2(mPages.start(), qPrintable(mPages.errorString()));
}

void tst_WBWebView::init()
{
    mTabs = std::make_unique<WBTabWidget>();
    mTabs->resize(800, 600);
    mTabs->show();
    // The tabs are on the screen before events are sent to them, so the views have their real size
    // and layout.
    QVERIFY(QTest::qWaitForWindowExposed(mTabs.get()));
    mTabs->newTab(true);
}

void tst_WBWebView::cleanup()
{
    mTabs.reset();
    // The list of allowed classes is static, so without this the QLabel allowed by one test would
    // stay allowed in the next.
    WBWebPage::setAllowedPluginClasses({});
}

WBWebView *tst_WBWebView::showLinks()
{
    WBWebView *view = mTabs->currentWebView();
    view->loadUrl(page("links.html"));
    // A failed load gives null, which the callers check before they use the view.
    return waitForLoad(view) ? view : nullptr;
}

QPoint tst_WBWebView::linkCentre(WBWebView *view, const QString &id) const
{
    // Page coordinates are used as view coordinates, which holds while the page is not scrolled.
    return view->page()->mainFrame()->findFirstElement("#" + id).geometry().center();
}

void tst_WBWebView::linkClicksAndTabs_data()
{
    // "button" is the one pressed and "buttons" are all those held at that moment. "tabs" and
    // "current" are the number of tabs and the index of the current one afterwards.
    QTest::addColumn<int>("button");
    QTest::addColumn<int>("buttons");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("tabs");
    QTest::addColumn<int>("current");
    QTest::newRow("click follows") << int(Qt::LeftButton) << int(Qt::LeftButton) << int(Qt::NoModifier) << 1 << 0;
    // Two tabs, with the current index still 0: the new tab opens without coming to the front.
    QTest::newRow("Ctrl opens behind") << int(Qt::LeftButton) << int(Qt::LeftButton) << int(Qt::ControlModifier) << 2
                                       << 0;
    QTest::newRow("Ctrl+Shift opens in front")
        << int(Qt::LeftButton) << int(Qt::LeftButton) << int(Qt::ControlModifier | Qt::ShiftModifier) << 2 << 1;
    QTest::newRow("middle opens behind") << int(Qt::MiddleButton) << int(Qt::MiddleButton) << int(Qt::NoModifier) << 2
                                         << 0;
    // The left button is held as well, so the middle click acts as an ordinary one and the link
    // opens in the same tab.
    QTest::newRow("middle with another held follows")
        << int(Qt::MiddleButton) << int(Qt::MiddleButton | Qt::LeftButton) << int(Qt::NoModifier) << 1 << 0;
}

void tst_WBWebView::linkClicksAndTabs()
{
    QFETCH(int, button);
    QFETCH(int, buttons);
    QFETCH(int, modifiers);
    QFETCH(int, tabs);
    QFETCH(int, current);

    WBWebView *view = showLinks();
    QVERIFY(view);
    const QPoint at = linkCentre(view, "plain");
    // The events are built by hand so that each row can say which other buttons are held.
    const auto send = [&](QEvent::Type type, Qt::MouseButtons held) {
        QMouseEvent event(type, at, view->mapToGlobal(at), Qt::MouseButton(button), held,
                          Qt::KeyboardModifiers(modifiers));
        QApplication::sendEvent(view, &event);
    };
    send(QEvent::MouseButtonPress, Qt::MouseButtons(buttons));
    // At the release the button itself is no longer held. In the last row, middle and left at the
    // press leave left alone.
    send(QEvent::MouseButtonRelease, Qt::MouseButtons(buttons) & ~Qt::MouseButtons(button));

    // The target is in the last tab: index 0 when the link is followed in place, index 1 when it
    // opens a second tab.
    WBWebView *shown = mTabs->webView(tabs - 1);
    if (tabs == 1)
        QVERIFY(waitForLoad(shown));
    QTRY_COMPARE_WITH_TIMEOUT(shown->title(), QStringLiteral("A"), 10000);
    // The tabs are counted after the target has loaded, which leaves time for a surplus tab to
    // appear.
    QCOMPARE(mTabs->count(), tabs);
    QCOMPARE(mTabs->currentIndex(), current);
    if (tabs == 2)
        QCOMPARE(view->url(), page("links.html"));
}

void tst_WBWebView::newWindowsOpenCurrentTabs()
{
    WBWebView *view = showLinks();
    QVERIFY(view);
    QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, linkCentre(view, "blank"));
    QTRY_COMPARE_WITH_TIMEOUT(mTabs->count(), 2, 10000);
    // Unlike a Ctrl click, a link that asks for a new window brings its tab to the front.
    QCOMPARE(mTabs->currentIndex(), 1);
    QTRY_COMPARE_WITH_TIMEOUT(mTabs->webView(1)->title(), QStringLiteral("B"), 10000);

    // A script's new window too.
    view->page()->settings()->setAttribute(QWebSettings::JavascriptCanOpenWindows, true);
    view->page()->mainFrame()->evaluateJavaScript(QString("window.open('%1')").arg(page("c.html").toString()));
    QTRY_COMPARE_WITH_TIMEOUT(mTabs->count(), 3, 10000);
    QCOMPARE(mTabs->currentIndex(), 2);
    QTRY_COMPARE_WITH_TIMEOUT(mTabs->webView(2)->title(), QStringLiteral("C"), 10000);
}

void tst_WBWebView::viewOutsideTabsOpensNone()
{
    // This view belongs to no tab widget, so neither of the two clicks has a tab to go to.
    WBWebView view;
    view.resize(400, 300);
    view.show();
    view.loadUrl(page("links.html"));
    QVERIFY(waitForLoad(&view));
    QTest::mouseClick(&view, Qt::LeftButton, Qt::ControlModifier, linkCentre(&view, "plain"));
    QTest::mouseClick(&view, Qt::LeftButton, Qt::NoModifier, linkCentre(&view, "blank"));
    // Nothing signals that a load did not happen, so the test waits a moment and then finds the
    // old page still there.
    QTest::qWait(300);
    QCOMPARE(view.url(), page("links.html"));
    QCOMPARE(view.title(), QStringLiteral("Links"));
}

void tst_WBWebView::ctrlWheelZoomsText_data()
{
    QTest::addColumn<int>("delta");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<qreal>("textSize");
    // A notch is 120 units and changes the size by 0.1. So 120 gives 1.1 and -240 gives 0.8, while
    // 119 is less than a whole notch and leaves 1.0.
    QTest::newRow("one notch up") << 120 << int(Qt::ControlModifier) << 1.1;
    QTest::newRow("two notches down") << -240 << int(Qt::ControlModifier) << 0.8;
    QTest::newRow("part of a notch") << 119 << int(Qt::ControlModifier) << 1.0;
    QTest::newRow("without Ctrl") << 120 << int(Qt::NoModifier) << 1.0;
}

void tst_WBWebView::ctrlWheelZoomsText()
{
    QFETCH(int, delta);
    QFETCH(int, modifiers);
    QFETCH(qreal, textSize);
    WBWebView *view = mTabs->currentWebView();
    QCOMPARE(view->textSizeMultiplier(), 1.0);
    const QPoint at(100, 100);
    // The distance is passed as an angle with an empty pixel delta, as a wheel with notches
    // reports it.
    QWheelEvent wheel(at, view->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                      Qt::KeyboardModifiers(modifiers), Qt::NoScrollPhase, false);
    QApplication::sendEvent(view, &wheel);
    // The engine keeps the multiplier in single precision.
    QVERIFY2(qAbs(view->textSizeMultiplier() - textSize) < 1e-6, qPrintable(QString::number(view->textSizeMultiplier())));
}

void tst_WBWebView::askedAddressBeforeThePageHasOne()
{
    WBWebView *view = mTabs->currentWebView();
    const QUrl slow = mPages.server().url("/slow?size=2000&chunk=100&delay=50");
    view->loadUrl(slow);
    // No event loop runs between the load and these checks, so the page cannot have an answer yet.
    // The view and the address line must show the address that was asked for.
    QCOMPARE(view->url(), slow);
    QCOMPARE(mTabs->currentLineEdit()->text(), slow.toString());
}

void tst_WBWebView::loadErrorsShowTheErrorPage_data()
{
    QTest::addColumn<QString>("pathAndQuery");
    QTest::newRow("closed port") << "/nothing/here";
    // The error page repeats the address, so markup in it has to appear as text. If the script
    // ran, the title would become "taken".
    QTest::newRow("address holding a script") << "/x?<script>document.title='taken'</script>";
}

void tst_WBWebView::loadErrorsShowTheErrorPage()
{
    QFETCH(QString, pathAndQuery);
    // A port nobody listens on.
    QTcpServer probe;
    // Listening without a port number lets the system pick a free one. The number is read before
    // closing, since a closed server reports 0, and a connection to it is then refused.
    QVERIFY(probe.listen(QHostAddress::LocalHost));
    const quint16 port = probe.serverPort();
    probe.close();
    const QUrl address(QString("http://127.0.0.1:%1%2").arg(port).arg(pathAndQuery));

    WBWebView *view = mTabs->currentWebView();
    view->loadUrl(address);
    const QString shown = address.toString();
    // The title names the address in its readable form, the same form that the text of the page
    // uses.
    QTRY_COMPARE_WITH_TIMEOUT(view->title(), "Error loading page: " + shown, 10000);
    QWebFrame *frame = view->page()->mainFrame();
    QVERIFY2(frame->toPlainText().contains("When connecting to: " + shown + "."), qPrintable(frame->toPlainText()));
    // With no script element in the document, the address was taken as text and not as markup.
    QCOMPARE(frame->findAllElements("script").count(), 0);
    QCOMPARE(frame->findAllElements("h1").count(), 1);
    QVERIFY(!frame->findFirstElement("h1").toPlainText().isEmpty());

    // An error text holding markup shows as that text.
    QWebPage errorPage;
    errorPage.mainFrame()->setHtml(WBWebPage::errorPage(address, "<script>document.title='taken'</script>"));
    QCOMPARE(errorPage.mainFrame()->findAllElements("script").count(), 0);
    QCOMPARE(errorPage.mainFrame()->findFirstElement("h1").toPlainText(),
             QStringLiteral("<script>document.title='taken'</script>"));
}

void tst_WBWebView::pluginsOnlyOfAllowedClasses()
{
    WBWebView *view = mTabs->currentWebView();
    // Plug-ins are enabled in the engine, so the list of allowed classes alone decides whether the
    // label is created.
    view->page()->settings()->setAttribute(QWebSettings::PluginsEnabled, true);
    view->loadUrl(page("plugin.html"));
    QVERIFY(waitForLoad(view));
    // The load has finished without the label, because no class is allowed yet.
    QVERIFY(!view->findChild<QLabel *>());

    WBWebPage::setAllowedPluginClasses({"QLabel"});
    // The page is loaded again, as the first load has already passed over the object.
    view->reload();
    QVERIFY(waitForLoad(view));
    // The created widget becomes a descendant of the view. It may come after the load has
    // finished, hence the wait.
    QTRY_VERIFY(view->findChild<QLabel *>());
}

QTEST_MAIN(tst_WBWebView)
#include "tst_WBWebView.moc"

void tst_WBWebView::downloadFetchedOnce()
{
    // A file the page cannot show goes to the download list; the answer the
    // page already has is the one saved, not asked for a second time.
    const QString path = QStringLiteral("/slow?size=3000&chunk=500&delay=20&tag=once");
    mPages.server().requests(true);
    WBDownloadManager *downloads = WBBrowserWindow::downloadManager();
    // Other tests share the download list, so only the growth by one entry is checked.
    const int before = downloads->downloads().size();
    mTabs->currentWebView()->loadUrl(mPages.server().url(path));
    QTRY_COMPARE_WITH_TIMEOUT(downloads->downloads().size(), before + 1, 10000);
    // The new entry is taken from the end of the list once the list has grown.
    WBDownloadItem *item = downloads->downloads().last();
    QTRY_VERIFY_WITH_TIMEOUT(item->isComplete(), 10000);
    // The saved file must have the full 3000 bytes asked for in the address, so no part of the
    // answer received before the hand-over is lost.
    QCOMPARE(QFileInfo(item->m_output.fileName()).size(), 3000);
    // Each request whose query holds the tag adds one, so requests for other addresses do not
    // count. A second fetch of the file would make this 2.
    int asked = 0;
    for (const QJsonValue &request : mPages.server().requests())
        asked += request.toObject().value("query").toString().contains("tag=once");
    QCOMPARE(asked, 1);
}
