/*
 * Drives OvWebController over a board window and local pages and checks where addresses go, which
 * windows, tabs and palettes result, and what captures and bookmarks leave behind. init() builds a
 * new board and controller for each test function and data row, and cleanup() takes them down,
 * controller first. Addresses meant for the system's browser end in a recorder registered with
 * QDesktopServices, and tests read them from its list. The URL handlers, the default locale, the
 * settings and OvApplication::webController belong to the whole process, so init() and cleanup()
 * reset those that several tests depend on.
 */
#include "../board/BoardFixture.h"
#include "../browser/BrowserPages.h"

#include "app/OvSetting.h"
#include "app/OvSettings.h"
#include "browser/WBBrowserWindow.h"
#include "browser/WBDownloadManager.h"
#include "browser/WBTabBar.h"
#include "browser/WBTabWidget.h"
#include "browser/WBWebView.h"
#include "board/OvBoardPaletteManager.h"
#include "desktop/OvDesktopAnnotationController.h"
#include "palettes/OvDockPalette.h"
#include "palettes/OvMessageWindow.h"
#include "palettes/OvWebToolsPalette.h"
#include "scene/OvGraphicsPixmapItem.h"
#include "web/OvGraphicsW3CWidgetItem.h"
#include "web/OvWebController.h"

#include <QDesktopServices>
#include <QStackedWidget>
#include <QWebFrame>
#include <QtTest>

#include <memory>

using namespace BrowserPages;

// What the system's browser was asked to open.
class UrlRecorder : public QObject
{
    Q_OBJECT

public:
    // Kept in the order of the calls. init() empties it, and a test that checks a second step
    // clears it in between.
    QList<QUrl> opened;

public slots:
    // QDesktopServices calls this by the name given to setUrlHandler(), so it has to stay a slot
    // named open that takes one QUrl; the compiler would not notice a rename.
    void open(const QUrl &url) { opened << url; }
};

// Web mode's controller over a real board, main window and application
// controller, with pages of the fixture server: the system's browser or the
// built-in one, the tutorial's and the editor's pages, whole-page and area
// captures, pages that close their window, the educational-media capture
// and bookmarks.
class tst_OvWebController : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void externalBrowserTakesHomeAndAddresses();
    void browserMadeOnceFirstAddressInFirstTabThenNewTabs();
    void rightDockGoesIntoTheBrowserWindow();
    void unsupportedInstanceIsLogged();
    void viewerPages_data();
    void viewerPages();
    void viewerPagesInSystemBrowser();
    void systemBrowserThatCannotStartIsSaid_data();
    void systemBrowserThatCannotStartIsSaid();
    void wholePageCaptureOfZoomedBody();
    void areaCaptureWithoutScreenSaysSo();
    void windowsSurviveClosingPages();
    void downloadListGoesWithWebMode();
    void toolsPaletteFollowsInstances();
    void reloadAndStopOnlyOnWideWindows_data();
    void reloadAndStopOnlyOnWideWindows();
    void oEmbedableAddresses_data();
    void oEmbedableAddresses();
    void embeddedContent_data();
    void embeddedContent();
    void oEmbedRecordsBecomeOneVideo();
    void eduMediaCapture();
    void bookmarkOfCurrentPage();

private:
    // Loads the page in the current view of the controller's browser.
    bool loadInBrowser(const QUrl &url);

    // Started once and shared by all tests, so a page written by one test stays available to the
    // later ones.
    PageServer mPages;
    UrlRecorder mBrowser;
    // Declared before mWeb, so that even without cleanup() the controller would be destroyed first
    // and the board, whose window it was given, after it.
    std::unique_ptr<BoardFixture> mBoard;
    std::unique_ptr<OvWebController> mWeb;
};

void tst_OvWebController::initTestCase()
{
    // Comes before the settings are set up, so that paths asked of QStandardPaths from then on are
    // the test locations and not the user's own.
    QStandardPaths::setTestModeEnabled(true);
    OvSettings::settings()->init();
    // Covers file as well as the web schemes, because the tutorial and editor pages are local
    // files. While these handlers stand, QDesktopServices starts no real browser.
    for (const char *scheme : {"http", "https", "file"})
        QDesktopServices::setUrlHandler(scheme, &mBrowser, "open");
    QVERIFY(writePage(mPages.folder(), "body.html",
                      // Standards mode: the body's client size is its own,
                      // not the window's.
                      "<!DOCTYPE html><html><head><title>Body</title></head>"
                      "<body style='margin:0; width:800px; height:600px; background:#0000ff'></body></html>"));
    // The embed element has a src, which embeddedContent() expects to be found. The clip itself
    // need not load for that.
    QVERIFY(writePage(mPages.folder(), "embed.html", page("Embed", "<embed src='http://video.example/clip.swf'>")));
    QVERIFY2(mPages.start(), qPrintable(mPages.errorString()));
}

// The handlers point at mBrowser, a member of this object, so they are removed before it is
// destroyed.
void tst_OvWebController::cleanupTestCase()
{
    for (const char *scheme : {"http", "https", "file"})
        QDesktopServices::unsetUrlHandler(scheme);
}

// The settings are written before the controller is made, so it sees the built-in browser and
// c.html as home page from the start. The home page differs from the pages most tests load, which
// lets them tell a page they asked for from a home page loaded by itself.
void tst_OvWebController::init()
{
    OvSettings *settings = OvSettings::settings();
    settings->webUseExternalBrowser->set(false);
    settings->webHomepage->set(mPages.page("c.html").toString());
    mBrowser.opened.clear();
    mBoard = std::make_unique<BoardFixture>();
    mBoard->showNewDocument(1);
    mWeb = std::make_unique<OvWebController>(&mBoard->window);
    // Code that reaches the controller through the application's static pointer has to find this
    // test's instance.
    OvApplication::webController = mWeb.get();
    // As the application wires them: captures go to the add-item palette.
    connect(mWeb.get(), &OvWebController::imageCaptured, mBoard->controller,
            &OvApplicationController::addCapturedPixmap);
}

void tst_OvWebController::cleanup()
{
    // Registered again after each test because systemBrowserThatCannotStartIsSaid() removes them.
    // Doing it here also covers a test function that returned early on a failed check.
    for (const char *scheme : {"http", "https", "file"})
        QDesktopServices::setUrlHandler(scheme, &mBrowser, "open");
    // Cleared before the controller is destroyed, so that nothing running during the teardown
    // finds a dangling pointer.
    OvApplication::webController = nullptr;
    mWeb.reset();
    mBoard.reset();
    QLocale::setDefault(QLocale::c());
}

// Waits up to ten seconds for the load to finish and then compares the address, so a redirect or a
// page other than the one asked for gives false. It does not open the browser itself: without a
// window it returns false, and callers show the browser first.
bool tst_OvWebController::loadInBrowser(const QUrl &url)
{
    WBBrowserWindow *window = mWeb->browserWindow(OvWebController::WebBrowser);
    if (!window)
        return false;
    WBWebView *view = window->currentWebView();
    // The spy is attached before the load starts, so that a load finishing quickly is not missed.
    QSignalSpy loaded(view, &QWebView::loadFinished);
    window->loadUrl(url);
    return loaded.wait(10000) && view->url() == url;
}

void tst_OvWebController::externalBrowserTakesHomeAndAddresses()
{
    OvSettings::settings()->webUseExternalBrowser->set(true);
    mWeb->show(OvWebController::WebBrowser);
    QCOMPARE(mBrowser.opened, QList<QUrl>{mPages.page("c.html")});
    // Showing the browser made no window, and the check after this one finds the first place in
    // the stack still without a WBBrowserWindow.
    QVERIFY(!mWeb->browserWindow(OvWebController::WebBrowser));
    QVERIFY(!qobject_cast<WBBrowserWindow *>(mWeb->webStack()->widget(0)));

    // An address goes to the system's browser, the program to desktop mode.
    mBrowser.opened.clear();
    mWeb->loadUrl(mPages.page("a.html"));
    QVERIFY(mBrowser.opened.contains(mPages.page("a.html")));
    QVERIFY(mBoard->controller->isShowingDesktop());
    QVERIFY(!mWeb->browserWindow(OvWebController::WebBrowser));
    // Leaves desktop mode before cleanup() takes the board down.
    mBoard->controller->showBoard();
}

void tst_OvWebController::browserMadeOnceFirstAddressInFirstTabThenNewTabs()
{
    // The first address replaces the home page of the browser it makes.
    mWeb->loadUrl(mPages.page("a.html"));
    WBBrowserWindow *window = mWeb->browserWindow(OvWebController::WebBrowser);
    QVERIFY(window);
    QCOMPARE(mWeb->webStack()->widget(0), window);
    QCOMPARE(mWeb->webStack()->currentWidget(), window);
    // Three places before and after: the browser window takes over the place at index 0 rather
    // than being added as a fourth widget, so an instance's number stays usable as its index in
    // the stack.
    QCOMPARE(mWeb->webStack()->count(), 3);
    QCOMPARE(mBoard->controller->mainMode(), OvApplicationController::Internet);
    WBTabWidget *tabs = window->tabWidget();
    QCOMPARE(tabs->count(), 1);
    // The title arrives with the page, some time after loadUrl() has returned, so the check is
    // repeated until it fits. Title A with a single tab shows that the home page c.html did not
    // keep the tab.
    QTRY_COMPARE_WITH_TIMEOUT(tabs->tabText(0), QStringLiteral("A"), 10000);
    QVERIFY(tabs->tabBar()->isVisibleTo(window));
    QVERIFY(mBrowser.opened.isEmpty());

    // The next opens a tab of its own.
    mWeb->loadUrl(mPages.page("b.html"));
    QCOMPARE(mWeb->browserWindow(OvWebController::WebBrowser), window);
    QCOMPARE(tabs->count(), 2);
    QTRY_COMPARE_WITH_TIMEOUT(tabs->tabText(1), QStringLiteral("B"), 10000);
    QCOMPARE(tabs->currentIndex(), 1);
    QCOMPARE(mWeb->currentPageUrl(), mPages.page("b.html"));

    // Showing the browser again neither makes another window nor loads home.
    mWeb->show(OvWebController::WebBrowser);
    QCOMPARE(mWeb->browserWindow(OvWebController::WebBrowser), window);
    QCOMPARE(tabs->count(), 2);
    QCOMPARE(mWeb->currentPageUrl(), mPages.page("b.html"));
    QVERIFY(mBrowser.opened.isEmpty());
}

void tst_OvWebController::rightDockGoesIntoTheBrowserWindow()
{
    // As the application wires them: the docks follow the mode.
    OvBoardPaletteManager *palettes = mBoard->board.paletteManager();
    connect(mBoard->controller, &OvApplicationController::mainModeChanged, palettes,
            &OvBoardPaletteManager::slot_changeMainMode);
    OvDockPalette *right = palettes->rightPalette();
    // Remembered before web mode takes the dock, to compare with once the board is back.
    QWidget *board = right->parentWidget();
    mWeb->loadUrl(mPages.page("a.html"));
    WBBrowserWindow *window = mWeb->browserWindow(OvWebController::WebBrowser);
    QVERIFY(window);
    QCOMPARE(mBoard->controller->mainMode(), OvApplicationController::Internet);

    // Web mode shows the library beside the page, inside the browser window.
    QCOMPARE(right->parentWidget(), window);
    // isVisibleTo() asks whether the dock would show if the given ancestor did, so the answer does
    // not depend on the main window being on screen.
    QVERIFY(right->isVisibleTo(window));
    QVERIFY(!right->isWindow());

    // Back on the board, the dock is the board's again.
    mBoard->controller->showBoard();
    QCOMPARE(right->parentWidget(), board);
    QVERIFY(right->isVisibleTo(board));
}

void tst_OvWebController::unsupportedInstanceIsLogged()
{
    // The text has to match to the character, doubled spaces included, and has to be announced
    // before the call. If the message is then not logged, Qt Test fails the test.
    QTest::ignoreMessage(QtCriticalMsg, "src\\web\\OvWebController  non supported web instance type  3");
    mWeb->show(3);
    QVERIFY(!mWeb->currentWindow());
    // A refused number must not leave anything half made: no instance has a window, and no place
    // in the stack holds one.
    for (int i = 0; i < OvWebController::instanceCount; ++i) {
        QVERIFY(!mWeb->browserWindow(i));
        QVERIFY(!qobject_cast<WBBrowserWindow *>(mWeb->webStack()->widget(i)));
    }
    QVERIFY(mBrowser.opened.isEmpty());
}

// The two pages differ in what a second showing does: the tutorial loads again, while the editor
// keeps its page as it is. The enum values are cast to int because the column is declared as int
// and Qt Test checks the type.
void tst_OvWebController::viewerPages_data()
{
    QTest::addColumn<int>("instance");
    QTest::addColumn<QString>("page");
    QTest::addColumn<bool>("reloadedWhenShownAgain");
    QTest::newRow("tutorial") << int(OvWebController::Tutorial) << "/etc/Tutorial/tutorial_fr/index.html" << true;
    QTest::newRow("editor") << int(OvWebController::Editor) << "/etc/TremandoEditor/editor_fr/index.html" << false;
}

void tst_OvWebController::viewerPages()
{
    QFETCH(int, instance);
    QFETCH(QString, page);
    QFETCH(bool, reloadedWhenShownAgain);
    // The installation's page, in the program's folder, in French.
    const QString path = QCoreApplication::applicationDirPath() + page;
    QVERIFY(QDir().mkpath(QFileInfo(path).path()));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(BrowserPages::page("Viewer", "viewer"));
    file.close();
    // Set before the page is shown, because the language part of the folder, fr here, comes from
    // the default locale. cleanup() puts the C locale back.
    QLocale::setDefault(QLocale(QStringLiteral("fr_FR")));
    // The web toolbar, as the browser leaves it.
    mWeb->show(OvWebController::WebBrowser);
    QToolBar *toolBar = mBoard->window.webToolBar;
    const QList<QAction *> browserToolBar = toolBar->actions();

    mWeb->show(instance);
    WBBrowserWindow *window = mWeb->browserWindow(instance);
    QVERIFY(window);
    QCOMPARE(mWeb->currentWindow(), window);
    QCOMPARE(mWeb->webStack()->widget(instance), window);
    QCOMPARE(mWeb->webStack()->currentWidget(), window);
    QTRY_COMPARE_WITH_TIMEOUT(window->currentWebView()->title(), QStringLiteral("Viewer"), 10000);
    QCOMPARE(window->currentWebView()->url(), QUrl::fromLocalFile(path));
    // Viewer windows have neither a tab bar nor an address line to show, unlike the browser
    // window, whose tab bar is visible.
    QVERIFY(!window->tabWidget()->tabBar()->isVisibleTo(window));
    QVERIFY(window->tabWidget()->lineEditStack()->isHidden());
    // It puts nothing on the web toolbar, which it never shows.
    QCOMPARE(toolBar->actions(), browserToolBar);

    // A new spy, so that the load which brought the page in is not taken for a reload. For the
    // editor, half a second without a finished load counts as no reload.
    QSignalSpy loads(window->currentWebView(), &QWebView::loadFinished);
    mWeb->show(instance);
    QCOMPARE(mWeb->browserWindow(instance), window);
    if (reloadedWhenShownAgain)
        QVERIFY(loads.wait(10000));
    else
        QVERIFY(!loads.wait(500));
    QVERIFY(mBrowser.opened.isEmpty());

    // Back in the browser, its Home and zoom buttons leave the page behind
    // it where it is.
    QTRY_COMPARE_WITH_TIMEOUT(window->currentWebView()->title(), QStringLiteral("Viewer"), 10000);
    mWeb->show(OvWebController::WebBrowser);
    WBWebView *browserView = mWeb->browserWindow(OvWebController::WebBrowser)->currentWebView();
    // Both zoom factors are read before the clicks: the browser's has to grow by 0.1, the viewer's
    // to stay. The comparison allows 1e-6 because 0.1 has no exact binary value.
    const qreal zoom = window->currentWebView()->zoomFactor();
    const qreal browserZoom = browserView->zoomFactor();
    mBoard->window.webHomeButton->click();
    mBoard->window.webBiggerButton->click();
    QVERIFY(qAbs(browserView->zoomFactor() - (browserZoom + 0.1)) < 1e-6);
    // Gives a Home click that wrongly reached the viewer time to change its page before the
    // address is compared.
    QTest::qWait(500);
    QCOMPARE(window->currentWebView()->url(), QUrl::fromLocalFile(path));
    QCOMPARE(window->currentWebView()->zoomFactor(), zoom);
}

// The pages need not exist in German, as the recorder only notes the addresses. The list is
// compared as a whole, so the order of the two calls matters and nothing else may have been
// opened.
void tst_OvWebController::viewerPagesInSystemBrowser()
{
    OvSettings::settings()->webUseExternalBrowser->set(true);
    QLocale::setDefault(QLocale(QStringLiteral("de_DE")));
    mWeb->show(OvWebController::Tutorial);
    mWeb->show(OvWebController::Editor);
    const QString folder = QCoreApplication::applicationDirPath();
    QCOMPARE(mBrowser.opened,
             (QList<QUrl>{QUrl::fromLocalFile(folder + "/etc/Tutorial/tutorial_de/index.html"),
                          QUrl::fromLocalFile(folder + "/etc/TremandoEditor/editor_de/index.html")}));
    QVERIFY(!mWeb->browserWindow(OvWebController::Tutorial));
    QVERIFY(!mWeb->browserWindow(OvWebController::Editor));
}

void tst_OvWebController::systemBrowserThatCannotStartIsSaid_data()
{
    // The way is a number that the test turns into a call: 0 shows the home page, 1 loads an
    // address, 2 shows the tutorial. The second column is the end of the address that the message
    // has to name.
    QTest::addColumn<int>("way");
    QTest::addColumn<QString>("shown");
    QTest::newRow("home page") << 0 << QStringLiteral("c.html");
    QTest::newRow("address") << 1 << QStringLiteral("a.html");
    QTest::newRow("tutorial") << 2 << QStringLiteral("/etc/Tutorial/tutorial_en/index.html");
}

void tst_OvWebController::systemBrowserThatCannotStartIsSaid()
{
    QFETCH(int, way);
    QFETCH(QString, shown);
    OvSettings::settings()->webUseExternalBrowser->set(true);
    // No handler, and no browser the test platform could start.
    for (const char *scheme : {"http", "https", "file"})
        QDesktopServices::unsetUrlHandler(scheme);
    // The tutorial row expects tutorial_en, so only the language of en_GB goes into the folder
    // name, not the country.
    QLocale::setDefault(QLocale(QStringLiteral("en_GB")));
    if (way == 0)
        mWeb->show(OvWebController::WebBrowser);
    else if (way == 1)
        mWeb->loadUrl(mPages.page("a.html"));
    else
        mWeb->show(OvWebController::Tutorial);

    // Over the desktop when the address took the program there.
    OvApplicationController *application = mBoard->controller;
    // Loading an address with the external browser switches to desktop mode, where the board's
    // message would be out of sight. The text is therefore read from the window that belongs to
    // the mode the program is in.
    const QString message = application->isShowingDesktop()
                                ? application->desktopAnnotationController()->messageWindow()->text()
                                : mBoard->message();
    QVERIFY2(message.startsWith(QLatin1String("The system's web browser could not be started to show ")),
             qPrintable(message));
    QVERIFY2(message.endsWith(shown), qPrintable(message));
    if (application->isShowingDesktop())
        application->showBoard();
}

void tst_OvWebController::wholePageCaptureOfZoomedBody()
{
    QSignalSpy captured(mWeb.get(), &OvWebController::imageCaptured);
    // Without a page there is nothing to capture.
    mWeb->captureWindow();
    QCOMPARE(captured.count(), 0);

    mWeb->show(OvWebController::WebBrowser);
    QVERIFY(loadInBrowser(mPages.page("body.html")));
    WBWebView *view = mWeb->browserWindow(OvWebController::WebBrowser)->currentWebView();
    // The body measures 800 x 600 CSS pixels, so at a zoom of 1.5 the whole page is 800 * 1.5 =
    // 1200 by 600 * 1.5 = 900 pixels, the size expected of the picture.
    view->setZoomFactor(1.5);
    // Kept for the check after the capture: whatever size the page is given while it is drawn, the
    // user's view has to have its old viewport back.
    const QSize viewport = view->page()->viewportSize();

    mWeb->captureWindow();
    // Checked without waiting: the signal has to be out by the time captureWindow() returns.
    QCOMPARE(captured.count(), 1);
    const QPixmap picture = captured.at(0).at(0).value<QPixmap>();
    QCOMPARE(picture.size(), QSize(1200, 900));
    QCOMPARE(captured.at(0).at(1).toBool(), true);
    QCOMPARE(captured.at(0).at(2).toUrl(), mPages.page("body.html"));
    // The body, blue, fills it to its corners; the page keeps its viewport.
    const QImage image = picture.toImage();
    // The last pixels are at 1199 and 899. A picture shifted, padded or cut by a scroll bar would
    // show another colour in at least one corner.
    for (const QPoint &corner : {QPoint(0, 0), QPoint(1199, 0), QPoint(0, 899), QPoint(1199, 899)})
        QCOMPARE(QColor(image.pixel(corner)), QColor(Qt::blue));
    QCOMPARE(view->page()->viewportSize(), viewport);

    // The board keeps it for the add-item palette, which puts it on the page.
    OvBoardPaletteManager *palettes = mBoard->board.paletteManager();
    // The capture reaches the palette through the connection made in init(). Picture and address
    // wait there until addItemToCurrentPage() places them, and the placed item has to carry both.
    QCOMPARE(palettes->pendingPixmap().size(), QSize(1200, 900));
    QCOMPARE(palettes->pendingUrl(), mPages.page("body.html"));
    palettes->addItemToCurrentPage();
    OvGraphicsPixmapItem *placed = nullptr;
    for (QGraphicsItem *item : mBoard->board.activeScene()->items()) {
        if (auto *pixmap = dynamic_cast<OvGraphicsPixmapItem *>(item))
            placed = pixmap;
    }
    QVERIFY(placed);
    QCOMPARE(placed->pixmap().size(), QSize(1200, 900));
    QCOMPARE(placed->sourceUrl(), mPages.page("body.html"));
}

void tst_OvWebController::areaCaptureWithoutScreenSaysSo()
{
    mWeb->show(OvWebController::WebBrowser);
    QVERIFY(loadInBrowser(mPages.page("a.html")));
    OvWebToolsPalette *palette = mWeb->currentToolsPalette();
    QVERIFY(palette);
    // The palette has to be seen first; otherwise its being visible after the capture would not
    // show that the capture brought it back.
    QTRY_VERIFY(palette->isVisible());
    QSignalSpy captured(mWeb.get(), &OvWebController::imageCaptured);

    // The offscreen platform has no screen to grab: no black picture, a
    // message, and the palette back.
    mWeb->customCapture();
    QCOMPARE(captured.count(), 0);
    QVERIFY(mWeb->messageWindow()->isVisible());
    QVERIFY(!mWeb->messageWindow()->text().isEmpty());
    QVERIFY(palette->isVisible());

    // In presentation mode the capture does nothing at all.
    mWeb->messageWindow()->hide();
    mBoard->controller->showPresentation();
    mWeb->customCapture();
    QCOMPARE(captured.count(), 0);
    QVERIFY(!mWeb->messageWindow()->isVisible());
    mBoard->controller->showBoard();
}

void tst_OvWebController::windowsSurviveClosingPages()
{
    mWeb->show(OvWebController::WebBrowser);
    WBBrowserWindow *window = mWeb->browserWindow(OvWebController::WebBrowser);
    QVERIFY(window);

    // A page that closes its window closes only its tab.
    window->loadUrl(mPages.page("closing.html"));
    // The closing page takes the last tab with it, and the window replaces that tab by an empty
    // one. The wait ends once there is one tab, without an address.
    QTRY_VERIFY_WITH_TIMEOUT(window->currentWebView()->url() != mPages.page("closing.html")
                                 && window->tabWidget()->count() == 1
                                 && window->currentWebView()->url().isEmpty(),
                             10000);
    // Lets deferred deletions run. A window that was going to delete itself would be gone by the
    // next check.
    QTest::qWait(100);
    QCOMPARE(mWeb->browserWindow(OvWebController::WebBrowser), window);
    QVERIFY(loadInBrowser(mPages.page("a.html")));

    // Nor does closing the window itself end it.
    QVERIFY(!window->close());
    QTest::qWait(100);
    QCOMPARE(mWeb->browserWindow(OvWebController::WebBrowser), window);
    QVERIFY(loadInBrowser(mPages.page("c.html")));

    // A window deleted all the same is let go; the next showing makes
    // another in the browser's place. The download list, shown as the
    // browser's tool window, is not the window's to take along.
    QPointer<WBDownloadManager> downloads = WBBrowserWindow::downloadManager();
    QCOMPARE(downloads->windowType(), Qt::Tool);
    delete window;
    QVERIFY(downloads);
    QCOMPARE(WBBrowserWindow::downloadManager(), downloads.data());
    QVERIFY(!mWeb->browserWindow(OvWebController::WebBrowser));
    QVERIFY(!mWeb->currentWindow());
    // With the browser deleted and no current window, capture, copy and bookmark have to return
    // without touching the old window.
    mWeb->captureWindow();
    mWeb->copy();
    mWeb->onActionBookmark();
    // Another instance is shown in between, so the new browser window has to return to index 0
    // even though the stack was showing a different widget.
    mWeb->show(OvWebController::Editor);
    mWeb->show(OvWebController::WebBrowser);
    WBBrowserWindow *again = mWeb->browserWindow(OvWebController::WebBrowser);
    QVERIFY(again);
    QCOMPARE(mWeb->webStack()->currentWidget(), again);
    QCOMPARE(mWeb->webStack()->indexOf(again), 0);
    QCOMPARE(mWeb->webStack()->count(), 3);
    QVERIFY(loadInBrowser(mPages.page("b.html")));
}

void tst_OvWebController::downloadListGoesWithWebMode()
{
    mWeb->loadUrl(mPages.page("a.html"));
    QCOMPARE(mBoard->controller->mainMode(), OvApplicationController::Internet);
    mBoard->window.show();
    // Reached through a static function of WBBrowserWindow and not through a window, so the same
    // list serves whichever browser window exists.
    WBDownloadManager *downloads = WBBrowserWindow::downloadManager();
    QVERIFY(downloads);
    downloads->show();
    QTRY_VERIFY(downloads->isVisible());
    // The browser's tool window does not float over the board.
    mBoard->controller->showBoard();
    QVERIFY(!downloads->isVisible());
    mBoard->window.hide();
}

void tst_OvWebController::toolsPaletteFollowsInstances()
{
    // The palette is made on the first showing of the browser and not with the controller, so
    // there is none yet.
    QVERIFY(!mWeb->currentToolsPalette());
    mWeb->show(OvWebController::WebBrowser);
    OvWebToolsPalette *palette = mWeb->currentToolsPalette();
    QVERIFY(palette);
    QTRY_VERIFY(palette->isVisible());
    QToolButton *tools = mBoard->window.webToolsButton;
    QVERIFY(tools->isChecked());
    tools->click();
    QVERIFY(!palette->isVisible());

    // The tutorial leaves the browser's palette to the button.
    mWeb->show(OvWebController::Tutorial);
    // For the tutorial the controller hands out the browser's palette, so the button goes on
    // switching the same object.
    QCOMPARE(mWeb->currentToolsPalette(), palette);
    tools->click();
    QVERIFY(palette->isVisible());
    tools->click();
    QVERIFY(!palette->isVisible());

    // The editor has none: the button does nothing.
    mWeb->show(OvWebController::Editor);
    QVERIFY(!mWeb->currentToolsPalette());
    // The palette was hidden before the editor came up, so a click that still reached it would
    // make it visible here.
    tools->click();
    QVERIFY(!palette->isVisible());

    // Back in the browser it is shown again; it was made once.
    mWeb->show(OvWebController::WebBrowser);
    QCOMPARE(mWeb->currentToolsPalette(), palette);
    QVERIFY(palette->isVisible());

    // It is web mode's: the board does not have it over its page, and web
    // mode gets it back as the button left it.
    mBoard->controller->showInternet(true);
    QVERIFY(tools->isChecked());
    mBoard->controller->showBoard();
    QVERIFY(!palette->isVisible());
    mBoard->controller->showInternet(true);
    QVERIFY(palette->isVisible());
    // The button changes the wish while web mode is up, and the trip to the board and back must
    // keep it. The last check compares palette and button with each other, so the two have to
    // agree on return.
    tools->click();
    mBoard->controller->showBoard();
    mBoard->controller->showInternet(true);
    QVERIFY(palette->isVisible() == tools->isChecked());
}

void tst_OvWebController::reloadAndStopOnlyOnWideWindows_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("shown");
    // The two rows sit on either side of the limit: at 1024 the buttons are still hidden, and one
    // pixel more brings them out.
    QTest::newRow("1024") << 1024 << false;
    QTest::newRow("1025") << 1025 << true;
}

void tst_OvWebController::reloadAndStopOnlyOnWideWindows()
{
    QFETCH(int, width);
    QFETCH(bool, shown);
    mBoard->window.resize(width, 768);
    // Called directly, so the result does not depend on a resize event reaching the window.
    mWeb->adaptToolBar();
    // The toolbar shows its buttons by their entries.
    QToolBar *toolBar = mBoard->window.webToolBar;
    // A widget in a QToolBar is shown and hidden through the QAction that holds it, so the test
    // looks up that action for each button. Asking the button itself would not tell what the
    // toolbar shows.
    for (QToolButton *button : {mBoard->window.webReloadButton, mBoard->window.webStopButton}) {
        QAction *entry = nullptr;
        for (QAction *action : toolBar->actions()) {
            if (toolBar->widgetForAction(action) == button)
                entry = action;
        }
        QVERIFY(entry);
        QCOMPARE(entry->isVisible(), shown);
    }
}

void tst_OvWebController::oEmbedableAddresses_data()
{
    QTest::addColumn<QUrl>("url");
    QTest::addColumn<bool>("embeddable");
    // On the video-sharing site the path decides: watch and embed pages count, a channel does not.
    // The last row has the same watch path and query on a host that is no provider, so the path
    // alone is not enough.
    QTest::newRow("video site, watch") << QUrl("http://www.youtube.com/watch?v=abc") << true;
    QTest::newRow("video site, embed") << QUrl("http://www.youtube.com/embed/abc") << true;
    QTest::newRow("video site, channel") << QUrl("http://www.youtube.com/user/abc") << false;
    QTest::newRow("other provider") << QUrl("http://vimeo.com/123") << true;
    QTest::newRow("photo provider") << QUrl("http://www.flickr.com/photos/x") << true;
    QTest::newRow("no provider") << QUrl("http://example.org/watch?v=abc") << false;
}

void tst_OvWebController::oEmbedableAddresses()
{
    QFETCH(QUrl, url);
    QFETCH(bool, embeddable);
    QCOMPARE(mWeb->isOEmbedable(url), embeddable);
    // Sixteen fragments, fifteen sites: the first again tenth, the
    // video-sharing site last.
    const QStringList providers = mWeb->oEmbedProviders();
    // The sizes pin down the duplicate: 16 entries but 15 different ones, because index 9 repeats
    // index 0. Removing the repeated entry shifts the later ones and fails here.
    QCOMPARE(providers.size(), 16);
    QCOMPARE(QSet<QString>(providers.begin(), providers.end()).size(), 15);
    QCOMPARE(providers.at(9), providers.at(0));
    QCOMPARE(providers.last(), QStringLiteral("youtube.com"));
}

void tst_OvWebController::embeddedContent_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<bool>("embedded");
    QTest::newRow("embed with src") << "embed.html" << true;
    QTest::newRow("plain page") << "a.html" << false;
}

void tst_OvWebController::embeddedContent()
{
    QFETCH(QString, page);
    QFETCH(bool, embedded);
    // Asked before there is a browser, the answer has to be no instead of an access to a missing
    // window.
    QVERIFY(!mWeb->hasEmbeddedContent());
    mWeb->show(OvWebController::WebBrowser);
    QVERIFY(loadInBrowser(mPages.page(page)));
    QCOMPARE(mWeb->hasEmbeddedContent(), embedded);
}

void tst_OvWebController::oEmbedRecordsBecomeOneVideo()
{
    // The library's video widget, which shows embedded videos.
    QTemporaryDir library;
    // Points the library at a temporary folder, so that the widget is found without an installed
    // library. The folder and a config.xml with an empty widget element have to be there before a
    // record is handled.
    OvSettings::settings()->setValue(QStringLiteral("Library/ApplicationsDirectory"), library.path());
    QVERIFY(QDir(library.path()).mkpath(QStringLiteral("Sel video.wgt")));
    QFile config(library.filePath(QStringLiteral("Sel video.wgt/config.xml")));
    QVERIFY(config.open(QIODevice::WriteOnly));
    config.write("<widget xmlns=\"http://www.w3.org/ns/widgets\"/>");
    config.close();

    OvGraphicsScene *scene = mBoard->board.activeScene();
    // Searches the scene anew on each call, so the same lambda serves before and after the widget
    // is added. The scene holds items of other kinds too, hence the cast.
    const auto widgets = [scene] {
        QList<OvGraphicsW3CWidgetItem *> found;
        for (QGraphicsItem *item : scene->items()) {
            if (auto *widget = dynamic_cast<OvGraphicsW3CWidgetItem *>(item))
                found << widget;
        }
        return found;
    };
    mBoard->controller->showInternet(true);
    // An empty result must have no side effect: no widget, and the program stays in web mode.
    mWeb->onOEmbedParsed({});
    QVERIFY(widgets().isEmpty());
    QCOMPARE(mBoard->controller->mainMode(), OvApplicationController::Internet);

    sOEmbedContent video;
    video.type = QStringLiteral("video");
    video.url = QStringLiteral("http://video.example/watch?v=1");
    mWeb->onOEmbedParsed({video});
    QCOMPARE(widgets().size(), 1);
    // The address travels to the widget as a preference, which is where the widget's own page can
    // read it.
    QCOMPARE(widgets().first()->preference(QStringLiteral("oembedUrl")), video.url);
    QCOMPARE(mBoard->controller->mainMode(), OvApplicationController::Board);
    QCOMPARE(OvDrawingController::drawingController(0)->stylusTool(), 3);
    // The page outlives the application in the documents' cache; its widget,
    // a window of its own, may not.
    mBoard->board.ClearUndoStack();
    for (OvGraphicsW3CWidgetItem *widget : widgets())
        scene->removeItem(widget, true);
}

void tst_OvWebController::eduMediaCapture()
{
    // The educational site is the fixture server's other host.
    QUrl site = mPages.page("edu.html");
    // The same server answers under a second loopback host. Pages loaded from the two hosts
    // therefore differ only in the host name, which is what the controller compares with the
    // setting.
    site.setHost(QStringLiteral("127.0.0.2"));
    OvSettings::settings()->webEduMediaHost->set(QStringLiteral("127.0.0.2"));
    const QString host = QStringLiteral("127.0.0.1:%1").arg(site.port());
    // The flashvars repeat two keys on purpose: mid is 1 and then 42, lang is xx and then fr. With
    // the later value winning, the request goes to /fr/fl/42. The host given there is the fixture
    // server's own, so the request can be observed.
    QVERIFY(writePage(mPages.folder(), "edu.html",
                      page("Edu", QStringLiteral("<object><param name='movie' value='x'>"
                                                 "<param name='flashvars' value='a&mid=1&lang=xx&mid=42&host=%1&lang=fr'>"
                                                 "</object>")
                                      .arg(host))));

    // Elsewhere the capture says there is nothing to capture.
    mWeb->show(OvWebController::WebBrowser);
    QVERIFY(loadInBrowser(mPages.page("a.html")));
    // The toolbar action is disabled on this page, so the capture is called directly to reach its
    // message.
    QVERIFY(!mBoard->window.actionEduMedia->isEnabled());
    mWeb->captureEduMedia();
    const auto *bubble = mBoard->board.controlView()->findChild<OvMessageWindow *>();
    QVERIFY(bubble);
    QCOMPARE(bubble->text(), QStringLiteral("Cannot find any reference to eduMedia content"));

    // On the site, its simulation goes to the board, later values winning.
    QVERIFY(loadInBrowser(site));
    // The action is enabled by the controller's look at the loaded page, which may come after the
    // load has finished, hence the repeated check.
    QTRY_VERIFY(mBoard->window.actionEduMedia->isEnabled());
    mWeb->captureEduMedia();
    QCOMPARE(mBoard->controller->mainMode(), OvApplicationController::Board);
    QCOMPARE(OvDrawingController::drawingController(0)->stylusTool(), 3);
    // Looks through the requests the server has received. That proves that the simulation was
    // asked for with the right language and number, whatever the server answered.
    const auto simulationAsked = [this] {
        for (const QJsonValue &request : mPages.server().requests()) {
            if (request.toObject().value("path").toString() == QLatin1String("/fr/fl/42"))
                return true;
        }
        return false;
    };
    // The widget loads its content after captureEduMedia() has returned, so the request is waited
    // for.
    QTRY_VERIFY_WITH_TIMEOUT(simulationAsked(), 10000);
}

void tst_OvWebController::bookmarkOfCurrentPage()
{
    mWeb->show(OvWebController::WebBrowser);
    QVERIFY(loadInBrowser(mPages.page("a.html")));
    // Bookmarks the page twice, once through the button and once through the slot. The file is
    // named after the page's title, A, and the second gets the suffix -1 instead of overwriting
    // the first; both hold nothing but the address.
    mBoard->window.webBookmarkButton->click();
    mWeb->onActionBookmark();
    const QDir folder(OvSettings::userBookmarkDirectory());
    for (const QString &name : {QStringLiteral("A.bkm"), QStringLiteral("A-1.bkm")}) {
        QFile file(folder.filePath(name));
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(name));
        QCOMPARE(QString::fromUtf8(file.readAll()), mPages.page("a.html").toString());
    }
}

QTEST_MAIN(tst_OvWebController)
#include "tst_OvWebController.moc"
