/*
 * Builds at most one live window per web instance, on demand, and routes web commands to the one
 * shown last. show() picks the browser or a viewer, createWindow() swaps a placeholder for the
 * real window, and showWindow() brings the stack, the mirror and the main window into line. Most
 * commands go through mCurrentWindow, so it must be set before the helpers that read it run.
 * Captured pictures leave by the imageCaptured signal, while embedded videos and simulations go to
 * the board. With the external-browser setting on, show() hands the address to the desktop and
 * makes no window.
 */
#include "web/OvWebController.h"

#include "app/OvApplication.h"
#include "app/OvApplicationController.h"
#include "app/OvDisplayManager.h"
#include "app/OvLogging.h"
#include "app/OvSetting.h"
#include "app/OvSettings.h"
#include "board/OvBoardController.h"
#include "board/OvBoardPaletteManager.h"
#include "board/OvDrawingController.h"
#include "browser/WBBrowserWindow.h"
#include "browser/WBDownloadManager.h"
#include "browser/WBTabBar.h"
#include "browser/WBTabWidget.h"
#include "browser/WBWebView.h"
#include "desktop/OvCustomCaptureWindow.h"
#include "desktop/platform/OvScreenGrabber.h"
#include "library/OvFeaturesWidget.h"
#include "mainwindow/OvMainWindow.h"
#include "palettes/OvMessageWindow.h"
#include "palettes/OvWebToolsPalette.h"
#include "scene/OvGraphicsScene.h"
#include "web/OvTrapWebPageContentController.h"

#include <QCoreApplication>
#include <QCursor>
#include <QDebug>
#include <QDesktopServices>
#include <QEvent>
#include <QGuiApplication>
#include <QLocale>
#include <QPainter>
#include <QRegularExpression>
#include <QScreen>
#include <QStackedWidget>
#include <QTabBar>
#include <QToolButton>
#include <QWebElement>
#include <QWebFrame>
#include <QWebPage>

namespace {

// The selector: the board's tool once a capture has put something there.
constexpr int selectorTool = 3;

// The body's place and size as the page lays it out, in the order they are
// asked.
const char *const bodyClientScripts[] = {
    "document.getElementsByTagName('body')[0].clientTop",
    "document.getElementsByTagName('body')[0].clientLeft",
    "document.getElementsByTagName('body')[0].clientWidth",
    "document.getElementsByTagName('body')[0].clientHeight",
};

// Sites whose pages are embeddable videos, photos, slides and the like, by a
// fragment of their address; the video-sharing site, whose pages are
// videos only at some addresses, comes last.
const QStringList oEmbedProviderList = {
    QStringLiteral("vimeo.com"),       QStringLiteral("flickr.com"),   QStringLiteral("slideshare.net"),
    QStringLiteral("dailymotion.com"), QStringLiteral("hulu.com"),     QStringLiteral("imdb.com"),
    QStringLiteral("qik.com"),         QStringLiteral("revision3.com"), QStringLiteral("viddler.com"),
    QStringLiteral("vimeo.com"),       QStringLiteral("wikipedia.org"), QStringLiteral("wordpress.com"),
    QStringLiteral("amazon.com"),      QStringLiteral("scribd.com"),   QStringLiteral("smugmug.com"),
    QStringLiteral("youtube.com"),
};
// isOEmbedable() compares the matched provider with this text, so it must stay identical to its
// entry in the list above, or every page of that site would count as a video.
const QString videoSharingProvider = QStringLiteral("youtube.com");

// May be null, so the callers here test the result before using it.
OvApplicationController *applicationController()
{
    return OvApplication::applicationController;
}

// A widget the browser window put on the shared web toolbar shows and hides
// through its toolbar entry: the toolbar's layout overrules the widget's own.
void setToolBarWidgetVisible(OvMainWindow *window, QWidget *widget, bool visible)
{
    if (!window || !window->webToolBar)
        return;
    // The toolbar wraps an added widget in an action; widgetForAction() leads back from each
    // action to its widget. A widget that is not on the toolbar matches nothing and is left alone.
    for (QAction *action : window->webToolBar->actions()) {
        if (window->webToolBar->widgetForAction(action) == widget)
            action->setVisible(visible);
    }
}

} // namespace

// The controller is a child of the main window's central widget and works without a main window:
// each use of it is guarded. The parser gets no parent because it is a member, which a QObject
// parent must not delete.
OvWebController::OvWebController(OvMainWindow *mainWindow)
    : QObject(mainWindow ? mainWindow->centralWidget() : nullptr)
    , mWebStack(new QStackedWidget())
    , mMainWindow(mainWindow)
    , mOEmbedProviders(oEmbedProviderList)
    , mOEmbedParser(nullptr, "OvOEmbedParser")
{
    if (mMainWindow && mMainWindow->webToolsButton)
        connect(mMainWindow->webToolsButton, &QToolButton::toggled, this, &OvWebController::toggleWebToolsPalette);
    if (mMainWindow && mMainWindow->webBookmarkButton)
        connect(mMainWindow->webBookmarkButton, &QToolButton::clicked, this, &OvWebController::onActionBookmark);

    // One empty page per instance, added in enum order, makes the stack index equal the instance
    // number until windows start to replace them.
    for (auto &placeholder : mPlaceholders) {
        placeholder = new QWidget(mWebStack);
        mWebStack->addWidget(placeholder);
    }
    if (mMainWindow)
        mMainWindow->addWebWidget(mWebStack);
    // Parsing reports back through this signal, so getEmbeddableContent() returns nothing itself;
    // the results arrive in onOEmbedParsed().
    connect(&mOEmbedParser, &OvOEmbedParser::oembedParsed, this, &OvWebController::onOEmbedParsed);

    // Its parent is the web view of the moment, none yet.
    mMessageWindow = std::make_unique<OvMessageWindow>(nullptr);
    mMessageWindow->hide();
}

OvWebController::~OvWebController()
{
    // The browser windows in the stack are its children and are deleted with it, each taking along
    // its content capture controller.
    delete mWebStack;
}

void OvWebController::show(int instance)
{
    switch (instance) {
    case WebBrowser:
        showBrowser();
        break;
    case Tutorial:
    case Editor:
        showViewer(instance);
        break;
    default:
        qCritical() << "src\\web\\OvWebController" << " non supported web instance type " << instance;
        break;
    }
}

// Makes the window and registers it for its instance, but does not make it current or show it: the
// callers set mCurrentWindow and then call showWindow(). The instance must be a valid index, which
// show() ensures through its switch.
WBBrowserWindow *OvWebController::createWindow(int instance, bool viewerOnly)
{
    // The tutorial and the editor never show the web toolbar: bound to it,
    // they would follow its buttons from behind the browser (Home or Back
    // would move the editor's page) and leave their widgets on it.
    auto *window = new WBBrowserWindow(mMainWindow ? mMainWindow->centralWidget() : nullptr,
                                       viewerOnly ? nullptr : mMainWindow, viewerOnly);
    connect(window, &WBBrowserWindow::activeViewChange, this, &OvWebController::setSourceWidget);
    // Routes the window's close events through eventFilter(), which refuses them.
    window->installEventFilter(this);

    // The window takes the place of its instance's placeholder; when an
    // earlier window of the instance was closed, the stack lost that place,
    // and the new window goes where the instance's order puts it.
    const int placeholderIndex = mPlaceholders[instance] ? mWebStack->indexOf(mPlaceholders[instance]) : -1;
    int index = placeholderIndex;
    // Counts the lower instances that still hold a place in the stack. For the editor (2), with
    // the browser present and the tutorial's window gone, only instance 0 counts, so the index is
    // 1.
    if (index < 0) {
        index = 0;
        for (int i = 0; i < instance; ++i) {
            if (mBrowserWindows[i] || mPlaceholders[i])
                ++index;
        }
    }
    // The index was read before this removal, so inserting there puts the window exactly where the
    // placeholder was and the other pages keep their order.
    if (placeholderIndex >= 0) {
        QWidget *placeholder = mPlaceholders[instance];
        mWebStack->removeWidget(placeholder);
        delete placeholder;
    }
    mWebStack->insertWidget(index, window);
    mBrowserWindows[instance] = window;
    // The window owns its content capture, which goes with it.
    new OvTrapWebPageContentController(window, mMainWindow);
    connect(window, &WBBrowserWindow::activeViewPageChanged, this, &OvWebController::activePageChanged);
    return window;
}

// Splits into work done once, when the browser window does not exist yet, and work done at each
// showing. If the window has gone since, the first part runs again for its replacement.
void OvWebController::showBrowser()
{
    OvSettings *settings = OvSettings::settings();
    const QUrl home = WBBrowserWindow::guessUrlFromString(settings->webHomepage->get().toString());
    // Tested before any state changes, so with the system's browser the current window and palette
    // stay as they were.
    if (settings->webUseExternalBrowser->get().toBool()) {
        openInSystemBrowser(home);
        return;
    }

    mCurrentPalette = WebBrowser;
    if (!mBrowserWindows[WebBrowser]) {
        WBBrowserWindow *window = createWindow(WebBrowser, false);
        // Set early because showTabAtTop() and adaptToolBar() below act on mCurrentWindow; without
        // it they would reach the previous window or none.
        mCurrentWindow = window;
        // The download list stays a child of the main window, which outlives
        // every browser window: it only shows as their tool window.
        if (WBDownloadManager *downloads = WBBrowserWindow::downloadManager()) {
            downloads->setWindowFlags(downloads->windowFlags() | Qt::Tool);
            // A tool window of the browser goes with web mode: it would
            // float over the board and the documents.
            if (OvApplicationController *application = applicationController()) {
                // The download list is the connection's context object, so the connection ends
                // with it and the lambda cannot run on a deleted widget.
                connect(application, &OvApplicationController::mainModeChanged, downloads,
                        [downloads](OvApplicationController::MainMode mode) {
                            if (mode != OvApplicationController::Internet)
                                downloads->hide();
                        });
            }
        }
        if (mMainWindow) {
            for (QToolButton *menu :
                 {mMainWindow->boardMenuButton, mMainWindow->webMenuButton, mMainWindow->documentMenuButton}) {
                if (menu)
                    OvApplication::decorateActionMenu(menu);
            }
            const bool bookmarkButtons = settings->webShowAddBookmarkButton->get().toBool();
            mMainWindow->actionBookmarks->setVisible(bookmarkButtons);
            mMainWindow->actionAddBookmark->setVisible(bookmarkButtons);
        }
        showTabAtTop(settings->appToolBarPositionedAtTop->get().toBool());
        adaptToolBar();
        window->loadUrl(home);
        window->tabWidget()->tabBar()->show();
        // The address field sits on the shared toolbar here, so it is shown through its action;
        // showViewer() can hide its own field directly, as a viewer's window is not bound to that
        // toolbar.
        setToolBarWidgetVisible(mMainWindow, window->tabWidget()->lineEditStack(), true);
    }
    mCurrentWindow = mBrowserWindows[WebBrowser];

    showWindow(WebBrowser);
    // Comes before the mirroring action is set below: the palette setup connects that action to
    // toogleMirroring(), so a change of its checked state already reaches the mirror on the first
    // showing.
    setupToolsPalette();
    screenLayoutChanged();
    if (mMainWindow)
        mMainWindow->actionWebShowHideOnDisplay->setChecked(
            settings->webShowPageImediatelyOnMirroredScreen->get().toBool());
    if (OvWebToolsPalette *palette = currentToolsPalette())
        palette->show();
}

void OvWebController::openInSystemBrowser(const QUrl &url)
{
    // A false result means the desktop could not hand the address on, and is the only case
    // reported.
    if (!QDesktopServices::openUrl(url))
        OvApplication::showMessage(tr("The system's web browser could not be started to show %1")
                                       .arg(url.toDisplayString()));
}

// Shows the tutorial or the editor in a window without tabs or an address field. The tutorial
// loads its start page again at each showing, whereas the editor loads it only when its window is
// made and so keeps its state between showings.
void OvWebController::showViewer(int instance)
{
    const QUrl page = viewerPageUrl(instance);
    if (OvSettings::settings()->webUseExternalBrowser->get().toBool()) {
        openInSystemBrowser(page);
        return;
    }

    // No palette is ever stored for the editor, so from here on currentToolsPalette() gives null
    // and the tools button has nothing to toggle until the browser is shown again.
    if (instance == Editor)
        mCurrentPalette = Editor;
    WBBrowserWindow *window = mBrowserWindows[instance];
    if (!window) {
        window = createWindow(instance, true);
        // As in showBrowser(), adaptToolBar() needs the new window to be current already.
        mCurrentWindow = window;
        adaptToolBar();
        window->loadUrl(page);
        window->tabWidget()->tabBar()->hide();
        window->tabWidget()->lineEditStack()->hide();
    } else if (instance == Tutorial) {
        window->loadUrl(page);
    }
    mCurrentWindow = window;

    showWindow(instance);
    screenLayoutChanged();
    if (mMainWindow)
        mMainWindow->actionWebShowHideOnDisplay->setChecked(
            OvSettings::settings()->webShowPageImediatelyOnMirroredScreen->get().toBool());
}

QUrl OvWebController::viewerPageUrl(int instance)
{
    // QLocale names look like "fr_FR"; the first two characters give "fr", which selects the
    // folder "tutorial_fr" or "editor_fr" beside the program.
    const QString language = QLocale().name().left(2);
    const QString page = instance == Tutorial ? QStringLiteral("/etc/Tutorial/tutorial")
                                              : QStringLiteral("/etc/TremandoEditor/editor");
    return QUrl::fromLocalFile(QCoreApplication::applicationDirPath() + page + QLatin1Char('_') + language
                               + QStringLiteral("/index.html"));
}

// The instance's window must exist, since it is used without a test; both callers create it first
// if need be.
void OvWebController::showWindow(int instance)
{
    WBBrowserWindow *window = mBrowserWindows[instance];
    mWebStack->setCurrentWidget(window);
    // The mirror is given the window's paint widget, and later follows the active view through
    // setSourceWidget().
    if (OvApplicationController *application = applicationController())
        application->setMirrorSourceWidget(window->paintWidget());
    if (mMainWindow)
        mMainWindow->switchToWebWidget();
}

// Makes the browser's palette once and connects the web tool actions along with it. The early
// return matters for those connections too: made twice, one click would capture twice.
void OvWebController::setupToolsPalette()
{
    if (currentToolsPalette() || !mMainWindow)
        return;
    auto *palette = new OvWebToolsPalette(mMainWindow);
    mToolsPalettes[WebBrowser] = palette;
    palette->show();
    palette->updateMargins();

    connect(mMainWindow->actionWebCustomCapture, &QAction::triggered, this, &OvWebController::customCapture);
    connect(mMainWindow->actionWebWindowCapture, &QAction::triggered, this, &OvWebController::captureWindow);
    connect(mMainWindow->actionEduMedia, &QAction::triggered, this, &OvWebController::captureEduMedia);
    connect(mMainWindow->actionWebTrapContent, &QAction::triggered, this, &OvWebController::webTrapContent);
    connect(mMainWindow->actionWebShowHideOnDisplay, &QAction::toggled, this, &OvWebController::toogleMirroring);
    // The palette floats over the whole main window: it would stay over the
    // board and the documents, acting on a page no one sees, and only web
    // mode's toolbar has the button that puts it away.
    if (OvApplicationController *application = applicationController()) {
        // With the palette as context, the connection dies with it. Coming back to web mode shows
        // the palette only if its button is still checked, so a palette the user put away stays
        // away.
        connect(application, &OvApplicationController::mainModeChanged, palette,
                [this, palette](OvApplicationController::MainMode mode) {
                    palette->setVisible(mode == OvApplicationController::Internet
                                        && mMainWindow->webToolsButton && mMainWindow->webToolsButton->isChecked());
                });
    }

    // The palette was shown briefly above so that its margins could be updated; it is hidden again
    // while it is sized and placed.
    palette->hide();
    palette->adjustSizeAndPosition(true, true);
    // With a view 1000 wide and 700 high and a palette 60 by 300, it moves to x = 1000 - 60 - 20 =
    // 920 and y = (700 - 300) / 2 = 200.
    if (mSourceWidget) {
        // 20 pixels from the right edge of the web view, halfway down.
        palette->setCustomPosition(true);
        palette->move(mSourceWidget->width() - palette->width() - 20,
                      (mSourceWidget->height() - palette->height()) / 2);
    }
    // Clicking, rather than showing the palette directly, keeps button and palette in step: the
    // toggled signal runs toggleWebToolsPalette().
    if (mMainWindow->webToolsButton)
        mMainWindow->webToolsButton->click();
}

OvWebToolsPalette *OvWebController::currentToolsPalette() const
{
    // The index is -1 until the browser or the editor has been shown, and must not reach the
    // array.
    return mCurrentPalette >= 0 ? mToolsPalettes[mCurrentPalette].data() : nullptr;
}

WBBrowserWindow *OvWebController::browserWindow(int instance) const
{
    // Out-of-range numbers give null, just like an instance that has no window.
    return instance >= 0 && instance < instanceCount ? mBrowserWindows[instance].data() : nullptr;
}

WBBrowserWindow *OvWebController::currentWindow() const
{
    return mCurrentWindow;
}

QWidget *OvWebController::currentWebBrowser() const
{
    return mCurrentWindow;
}

// The root of nearly all page commands; null when there is no current window, so each caller tests
// it.
WBWebView *OvWebController::currentView() const
{
    return mCurrentWindow ? mCurrentWindow->currentWebView() : nullptr;
}

bool OvWebController::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Close) {
        // Consuming the event is what stops the close: the window never sees it, and ignoring it
        // tells Qt that it was refused. Events of other watched objects pass through.
        for (const QPointer<WBBrowserWindow> &window : mBrowserWindows) {
            if (window == watched) {
                event->ignore();
                return true;
            }
        }
    }
    return QObject::eventFilter(watched, event);
}

void OvWebController::closing() {}

void OvWebController::showTabAtTop(bool atTop)
{
    if (mCurrentWindow)
        mCurrentWindow->showTabAtTop(atTop);
}

void OvWebController::loadUrl(const QUrl &url)
{
    // Must be read before web mode is shown, because showing it can create the window. A new
    // window then loads the address over its home page in the same tab; an existing one keeps its
    // tabs and opens another.
    const bool browserExisted = !mBrowserWindows[WebBrowser].isNull();
    if (OvApplicationController *application = applicationController())
        application->showInternet(false);
    else
        show(WebBrowser);

    // Web mode is entered first even when the address itself goes to the system's browser.
    if (OvSettings::settings()->webUseExternalBrowser->get().toBool()) {
        openInSystemBrowser(url);
        return;
    }
    // Showing web mode does not guarantee a window, so this is tested afterwards.
    if (!mCurrentWindow)
        return;
    if (browserExisted)
        mCurrentWindow->loadUrlInNewTab(url);
    else
        mCurrentWindow->loadUrl(url);
}

void OvWebController::adaptToolBar()
{
    // The limit is exclusive: at 1024 pixels the two buttons are hidden, at 1025 they show.
    // Without a main window the layout counts as narrow.
    const bool wide = mMainWindow && mMainWindow->width() > 1024;
    if (mMainWindow) {
        for (QToolButton *button : {mMainWindow->webReloadButton, mMainWindow->webStopButton})
            setToolBarWidgetVisible(mMainWindow, button, wide);
    }
    if (mCurrentWindow)
        mCurrentWindow->adaptToolBar(wide);
}

void OvWebController::showMessage(const QString &message, bool showSpinner)
{
    const bool swapped = OvSettings::settings()->appSwapControlAndDisplayScreens->get().toBool();
    const QList<QScreen *> screens = QGuiApplication::screens();
    // The control screen is the first one, or the second when the screens are swapped. If that
    // index does not exist, as with swapping on a single screen, the primary screen is used.
    QScreen *screen = screens.value(swapped ? 1 : 0, QGuiApplication::primaryScreen());
    const QRect geometry = screen ? screen->geometry() : QRect();
    // The text is set before the move because the window's own size enters the position. On a 1920
    // by 1080 screen, a 300 by 100 message goes to x = 960 - 150 = 810 and y = 540 - 100 = 440.
    mMessageWindow->setMessageText(message);
    // Relative to the origin: its bottom edge on the screen's middle.
    mMessageWindow->move(geometry.width() / 2 - mMessageWindow->width() / 2,
                         geometry.height() / 2 - mMessageWindow->height());
    mMessageWindow->adjustSizeAndPosition(true, true);
    mMessageWindow->showMessage(message, showSpinner);
}

void OvWebController::createNewTab()
{
    // Without a window, web mode is asked for first; the second test is still needed because that
    // may not have produced one.
    if (!mCurrentWindow) {
        if (OvApplicationController *application = applicationController())
            application->showInternet(true);
    }
    if (mCurrentWindow)
        mCurrentWindow->createNewTab();
}

QUrl OvWebController::currentPageUrl() const
{
    WBWebView *view = currentView();
    return view ? view->url() : QUrl();
}

void OvWebController::screenLayoutChanged()
{
    OvApplicationController *application = applicationController();
    // The mirroring action is of use only with a display attached, so its visibility follows the
    // display manager, and it is hidden while there is no application controller.
    const bool hasDisplay = application && application->displayManager() && application->displayManager()->hasDisplay();
    if (mMainWindow)
        mMainWindow->actionWebShowHideOnDisplay->setVisible(hasDisplay);
}

void OvWebController::setSourceWidget(QWidget *widget)
{
    // Remembered for controlView() and for placing the tools palette; the guarded pointer turns
    // null when the view is deleted.
    mSourceWidget = widget;
    if (OvApplicationController *application = applicationController())
        application->setMirrorSourceWidget(widget);
}

void OvWebController::toggleWebToolsPalette(bool checked)
{
    if (OvWebToolsPalette *palette = currentToolsPalette())
        palette->setVisible(checked);
}

// Lays the page out at its full content size, paints it, then crops it to the body. The viewport
// is changed on the live page, so every path after that change must reach the line that restores
// it.
QPixmap OvWebController::renderCurrentPage() const
{
    WBWebView *view = currentView();
    QWebPage *page = view ? view->page() : nullptr;
    QWebFrame *frame = page ? page->mainFrame() : nullptr;
    if (!frame)
        return QPixmap();
    qCDebug(lcWeb) << frame->contentsSize();

    // The body is measured before the viewport grows, so the crop describes the page as the user
    // sees it laid out.
    QVariant results[4];
    for (int i = 0; i < 4; ++i)
        results[i] = frame->evaluateJavaScript(QString::fromLatin1(bodyClientScripts[i]));

    const QSize viewport = page->viewportSize();
    page->setViewportSize(frame->contentsSize());
    // The frame takes the new size on its next layout; the viewport is it.
    QPixmap picture(page->viewportSize());
    // Pages without a background of their own leave pixels unpainted; white fills these.
    picture.fill(Qt::white);
    {
        // The inner scope ends the painter before the pixmap is copied below.
        QPainter painter(&picture);
        frame->render(&painter);
    }

    bool valid = true;
    for (const QVariant &result : results)
        valid = valid && result.isValid() && !result.isNull();
    // The crop needs all four numbers; if one script gives nothing or a non-number, the uncropped
    // picture is returned.
    if (valid) {
        bool converted[4];
        int values[4];
        const qreal zoom = frame->zoomFactor();
        // Scripts answer in unzoomed page pixels while the picture is drawn zoomed. At a zoom of
        // 1.5, a body 800 by 600 at 0, 0 is cut out as 1200 by 900.
        for (int i = 0; i < 4; ++i)
            values[i] = int(results[i].toInt(&converted[i]) * zoom);
        // Asked top first, then left.
        if (converted[0] && converted[1] && converted[2] && converted[3])
            picture = picture.copy(values[1], values[0], values[2], values[3]);
    }
    page->setViewportSize(viewport);
    return picture;
}

void OvWebController::captureWindow()
{
    // A null picture also covers the case of no current page, so nothing is emitted then.
    const QPixmap picture = renderCurrentPage();
    if (picture.isNull())
        return;
    emit imageCaptured(picture, true, currentPageUrl());
}

// Hides the palette, grabs the screen under the cursor and lets the user select an area of that
// picture. The palette is shown again whether the grab fails or the user accepts or cancels.
void OvWebController::customCapture()
{
    OvApplicationController *application = applicationController();
    // Does nothing in presentation mode, and leaves before the palette is touched.
    if (application && application->mainMode() == OvApplicationController::Presentation)
        return;

    OvWebToolsPalette *palette = currentToolsPalette();
    if (palette)
        palette->hide();
    // The palette must be gone from the screen before it is grabbed.
    QCoreApplication::processEvents();

    const QPixmap screen = OvScreenGrabber::grabScreenAt(QCursor::pos());
    if (screen.isNull()) {
        qWarning() << "The screen could not be captured: the window system gives no picture of it";
        showMessage(tr("The screen cannot be captured here."), false);
    } else {
        OvCustomCaptureWindow capture(mCurrentWindow);
        capture.show();
        // execute() returns once the user has finished, so the capture window can live on the
        // stack. False marks the picture as an area rather than the whole page.
        if (capture.execute(screen) == QDialog::Accepted)
            emit imageCaptured(capture.selectedPixmap(), false, currentPageUrl());
    }
    if (palette)
        palette->show();
}

void OvWebController::toogleMirroring(bool checked)
{
    if (OvApplicationController *application = applicationController())
        application->mirroring(checked);
}

QWidget *OvWebController::controlView() const
{
    return mSourceWidget;
}

void OvWebController::addEmbeddedVideo(const QUrl &url)
{
    OvBoardController *board = OvApplication::boardController;
    OvGraphicsScene *scene = board ? board->activeScene() : nullptr;
    // If there is no scene or it refuses the video, the user stays where they are and the tool
    // does not change.
    if (!scene || !scene->addEmbeddedVideo(url, QPointF(0, 0)))
        return;
    if (OvApplicationController *application = applicationController())
        application->showBoard();
    OvDrawingController::drawingController(0)->setStylusTool(selectorTool);
}

// Takes an address given by the caller and, unlike the overload below, does not parse the page. A
// current view is still required.
void OvWebController::captureoEmbed(const QUrl &url)
{
    if (!currentView())
        return;
    if (isOEmbedable(url))
        addEmbeddedVideo(url);
}

void OvWebController::captureoEmbed()
{
    WBWebView *view = currentView();
    if (!view)
        return;
    getEmbeddableContent();
    if (isOEmbedable(view->url()))
        addEmbeddedVideo(view->url());
}

void OvWebController::getEmbeddableContent()
{
    WBWebView *view = currentView();
    QNetworkAccessManager *manager = view ? view->page()->networkAccessManager() : nullptr;
    if (!manager)
        return;
    // Set before each parse because the current view, and with it the network manager, may have
    // changed since the last one.
    mOEmbedParser.setNetworkAccessManager(manager);
    mOEmbedParser.parse(view->page()->mainFrame()->toHtml());
}

void OvWebController::onOEmbedParsed(const QVector<sOEmbedContent> &contents)
{
    QList<QUrl> urls;
    for (const sOEmbedContent &content : contents)
        urls << QUrl(content.url);
    // No records means no video and no switch to the board. One record passes its address on; two
    // or more pass an empty one.
    if (urls.isEmpty())
        return;
    // Several records name no single video: the widget gets no address.
    addEmbeddedVideo(urls.size() == 1 ? urls.first() : QUrl());
}

// Looks through the object elements of the current frame for a "flashvars" parameter that names a
// simulation. The first complete one is downloaded to the board and ends the search; incomplete
// ones are skipped.
void OvWebController::captureEduMedia()
{
    WBWebView *view = currentView();
    if (!view)
        return;
    if (!isEduMedia(view->url())) {
        OvApplication::showMessage(tr("Cannot find any reference to eduMedia content"), false);
        return;
    }

    const QWebElementCollection objects = view->page()->currentFrame()->findAllElements(QStringLiteral("object"));
    for (const QWebElement &object : objects) {
        for (const QWebElement &param : object.findAll(QStringLiteral("param"))) {
            if (param.attribute(QStringLiteral("name")) != QLatin1String("flashvars"))
                continue;
            QString mid;
            QString lang;
            QString host;
            // The value is a list of pairs in any order: "lang=en&mid=42&host=H" gives the path
            // "/en/fl/42" on host H. Parts without an equals sign are ignored, since fields[1]
            // would not exist.
            for (const QString &part : param.attribute(QStringLiteral("value")).split(QLatin1Char('&'))) {
                const QStringList fields = part.split(QLatin1Char('='));
                if (fields.size() < 2)
                    continue;
                if (fields[0] == QLatin1String("mid"))
                    mid = fields[1];
                else if (fields[0] == QLatin1String("lang"))
                    lang = fields[1];
                else if (fields[0] == QLatin1String("host"))
                    host = fields[1];
            }
            if (mid.isEmpty() || lang.isEmpty() || host.isEmpty())
                continue;
            const QUrl simulation(QStringLiteral("http://") + host + QLatin1Char('/') + lang + QStringLiteral("/fl/")
                                  + mid);
            if (OvBoardController *board = OvApplication::boardController)
                board->downloadURL(simulation, QString(), QPointF(0, 0), QSize(), false);
            if (OvApplicationController *application = applicationController())
                application->showBoard();
            OvDrawingController::drawingController(0)->setStylusTool(selectorTool);
            return;
        }
    }
}

bool OvWebController::isOEmbedable(const QUrl &url) const
{
    const QString text = url.toString();
    // The first provider found decides. On the video-sharing site an address with "watch?v=" or
    // "/embed/" qualifies and its start page does not; for the other sites any page does.
    for (const QString &provider : mOEmbedProviders) {
        if (!text.contains(provider))
            continue;
        if (provider == videoSharingProvider)
            return text.contains(QLatin1String("/embed/")) || text.contains(QLatin1String("watch?v="));
        return true;
    }
    return false;
}

QList<QUrl> OvWebController::embedUrls(const QString &html, const QString &tag, const QString &attribute)
{
    // The dot must match line breaks too, since the attribute may stand on a later line than the
    // tag's name.
    const QRegularExpression afterTag(QStringLiteral("<%1(.*)").arg(tag),
                                      QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch tagMatch = afterTag.match(html);
    if (!tagMatch.hasMatch() || tagMatch.captured(1).isEmpty())
        return {};
    // Accepts single or double quotes and spaces around the equals sign: for "src", the text src =
    // 'a.mp4' gives a.mp4. An empty value counts as no address.
    const QRegularExpression value(QRegularExpression::escape(attribute) + QStringLiteral("\\s*=\\s*[\"']([^\"']*)[\"']"));
    const QRegularExpressionMatch valueMatch = value.match(tagMatch.captured(1));
    if (!valueMatch.hasMatch() || valueMatch.captured(1).isEmpty())
        return {};
    return {QUrl(valueMatch.captured(1))};
}

// True if the page advertises an oEmbed record or has an embed, video or object tag followed by an
// address. It only inspects the HTML and requests nothing.
bool OvWebController::hasEmbeddedContent() const
{
    WBWebView *view = currentView();
    if (!view)
        return false;
    const QString html = view->page()->mainFrame()->toHtml();
    // Matches the end of a type such as "json+oembed" up to the closing bracket; there must be
    // some text between, which is where a link's address can stand. Being static, the pattern is
    // built once.
    static const QRegularExpression oembed(QStringLiteral("\\+oembed([^>]*)>"));
    const QRegularExpressionMatch match = oembed.match(html);
    if (match.hasMatch() && !match.captured(1).isEmpty())
        return true;
    const QPair<QString, QString> tags[] = {{QStringLiteral("embed"), QStringLiteral("src")},
                                            {QStringLiteral("video"), QStringLiteral("src")},
                                            {QStringLiteral("object"), QStringLiteral("data")}};
    for (const auto &tag : tags) {
        if (!embedUrls(html, tag.first, tag.second).isEmpty())
            return true;
    }
    return false;
}

bool OvWebController::isEduMedia(const QUrl &url) const
{
    // The host is read from the settings at each call and may occur anywhere in the address.
    return url.toString().contains(OvSettings::settings()->webEduMediaHost->get().toString());
}

namespace {

void triggerPageAction(WBWebView *view, QWebPage::WebAction action)
{
    // Uses the view's own page action, so the command applies to that page's selection or focus.
    if (view)
        view->pageAction(action)->trigger();
}

} // namespace

void OvWebController::copy()
{
    triggerPageAction(currentView(), QWebPage::Copy);
}

void OvWebController::paste()
{
    triggerPageAction(currentView(), QWebPage::Paste);
}

void OvWebController::cut()
{
    triggerPageAction(currentView(), QWebPage::Cut);
}

// Brings the state that depends on the page up to date: the content capture's list, the trap
// button and the eduMedia action. Listeners are told last, when these already fit the new page,
// and are never given a null view.
void OvWebController::activePageChanged()
{
    WBWebView *view = currentView();
    if (!view)
        return;
    if (OvTrapWebPageContentController *trap = trapController()) {
        if (view->page())
            trap->updateTrapContentFromPage(view->page()->currentFrame());
    }
    if (mMainWindow) {
        // Trapping is not carried over to another page, so its button starts unchecked.
        mMainWindow->actionWebTrap->setChecked(false);
        mMainWindow->actionEduMedia->setEnabled(isEduMedia(view->url()));
    }
    emit activeWebPageChanged(view);
}

void OvWebController::toggleWebTrap(bool checked)
{
    if (WBWebView *view = currentView())
        view->setIsTrapping(checked);
}

void OvWebController::webTrapContent()
{
    if (OvTrapWebPageContentController *trap = trapController())
        trap->showTrapWindow();
    // Run by hand because opening the capture window changes no page, yet its list must be filled
    // from the current one.
    activePageChanged();
}

// Finds the controller that createWindow() made as a direct child of the window. Giving it another
// parent would make this search fail; limiting the search to direct children avoids walking the
// window's whole tree.
OvTrapWebPageContentController *OvWebController::trapController() const
{
    return mCurrentWindow ? mCurrentWindow->findChild<OvTrapWebPageContentController *>(QString(),
                                                                                       Qt::FindDirectChildrenOnly)
                          : nullptr;
}

void OvWebController::onActionBookmark()
{
    WBWebView *view = currentView();
    if (!view)
        return;
    QWebFrame *frame = view->page()->mainFrame();
    const QString url = frame->url().toString();
    // A page without a title is bookmarked under its address, so the entry is not left without a
    // name.
    const QString title = frame->title().isEmpty() ? url : frame->title();
    OvBoardController *board = OvApplication::boardController;
    // The features widget is reached through the board's palettes; if one link of that chain is
    // absent, no bookmark is added.
    if (board && board->paletteManager() && board->paletteManager()->featuresWidget())
        board->paletteManager()->featuresWidget()->addBookmark(title, url);
}
