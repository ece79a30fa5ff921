/*
 * Switches the program between its main modes and keeps toolbars, main window, display screens,
 * mirror and desktop layer in step. The constructor builds the helpers and connects their signals;
 * setupScreens then hands the widgets to the display manager. A mode switch picks a toolbar,
 * records mMainMode and emits mainModeChanged, while showDesktop leaves mMainMode alone so that
 * hideDesktop can return to it. Clipboard actions, messages and opened files are dispatched on the
 * same field. The board, document and web controllers are reached through the statics of
 * OvApplication, which can be null.
 */
#include "app/OvApplicationController.h"

#include "app/OvApplication.h"
#include "app/OvDisplayManager.h"
#include "app/OvPlatformUtils.h"
#include "app/OvSetting.h"
#include "app/OvSettings.h"
#include "app/OvStringUtils.h"
#include "app/OvToolBarSeparator.h"
#include "board/OvBoardController.h"
#include "board/OvBoardPaletteManager.h"
#include "board/OvBoardServices.h"
#include "board/OvBoardView.h"
#include "board/OvDrawingController.h"
#include "board/OvStylusTool.h"
#include "desktop/OvDesktopAnnotationController.h"
#include "documents/OvDocumentController.h"
#include "importexport/OvDocumentManager.h"
#include "mainwindow/OvMainWindow.h"
#include "palettes/OvDockPalette.h"
#include "palettes/OvScreenMirror.h"
#include "scene/OvGraphicsScene.h"
#include "storage/OvPersistenceManager.h"
#include "web/OvGraphicsW3CWidgetItem.h"
#include "web/OvWebController.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QProcess>
#include <QScreen>
#include <QScrollBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QUuid>
#include <QWidgetAction>

namespace {

// A toolbar holds its widgets through actions, so the button is first traced to the action that
// carries it and the separator goes in before that action. A null argument, or a button that isn't
// on the bar, leaves the bar as it is.
void insertSeparatorBefore(QToolBar *toolBar, QWidget *button)
{
    if (!toolBar || !button)
        return;
    const QList<QAction *> entries = toolBar->actions();
    for (QAction *entry : entries) {
        if (toolBar->widgetForAction(entry) == button) {
            toolBar->insertWidget(entry, OvApplicationController::createToolBarSeparator(toolBar, Qt::Horizontal));
            return;
        }
    }
}

} // namespace

// The connections to the web controller and the board's palette manager are made here once and
// skipped if those objects are null. They therefore have to exist before this constructor runs, or
// their captured pictures don't reach addCapturedPixmap by this route.
OvApplicationController::OvApplicationController(OvBoardView *controlView, OvBoardView *displayView,
                                                 OvMainWindow *mainWindow, QObject *parent,
                                                 OvDockPalette *rightPalette)
    : QObject(parent)
    , mMainWindow(mainWindow)
    , mControlView(controlView)
    , mDisplayView(displayView)
{
    // Lets the enum travel as an argument of queued signals, which need a registered type to copy
    // it.
    qRegisterMetaType<OvApplicationController::MainMode>();
    // The value is static and outlives any one controller, so a new controller starts again with a
    // single user.
    splitMode = 0;

    mDisplayManager = new OvDisplayManager(this);
    mDesktopAnnotationController = new OvDesktopAnnotationController(this, rightPalette);

    // Directly connected slots run in the order of connection: this controller handles a layout
    // change before the annotation layer and the web controller do.
    connect(mDisplayManager, &OvDisplayManager::screenLayoutChanged, this, &OvApplicationController::screenLayoutChanged);
    connect(mDisplayManager, &OvDisplayManager::screenLayoutChanged, mDesktopAnnotationController,
            &OvDesktopAnnotationController::screenLayoutChanged);
    if (OvApplication::webController)
        connect(mDisplayManager, &OvDisplayManager::screenLayoutChanged, OvApplication::webController,
                &OvWebController::screenLayoutChanged);

    // The signal has two arguments and the slot three. A default argument doesn't count when a
    // slot is connected by its address, so the lambda makes the call and leaves the source address
    // empty.
    connect(mDesktopAnnotationController, &OvDesktopAnnotationController::imageCaptured, this,
            [this](const QPixmap &pixmap, bool pageMode) { addCapturedPixmap(pixmap, pageMode); });
    connect(mDesktopAnnotationController, &OvDesktopAnnotationController::restoreOlvane, this,
            &OvApplicationController::hideDesktop);

    // The number of views is fixed here; a later change of the screen layout does not add or
    // remove any. They have no parent and are deleted in the destructor.
    for (int i = 0; i < mDisplayManager->previousPageScreenCount(); ++i) {
        auto *view = new OvBoardView(OvApplication::boardController, -2000, 1000, nullptr);
        // These views only show pages, so mouse and key events must not reach the items of the
        // scene.
        view->setInteractive(false);
        mPreviousViews << view;
    }

    // One scene shared by all previous page views that have no page to show.
    mBlackScene = new OvGraphicsScene(nullptr, true);
    mBlackScene->setBackground(true, OvPageBackground::Plain);

    // Created only if a second screen is present at this moment. Otherwise the pointer stays null,
    // which is why each later use tests it.
    if (mDisplayManager->numScreens() >= 2)
        mMirror = new OvScreenMirror(nullptr);

    if (OvApplication::webController)
        connect(OvApplication::webController, &OvWebController::imageCaptured, this,
                &OvApplicationController::addCapturedPixmap);

    // Runs from the event loop about a second later, so it doesn't hold up the start. With this
    // object as the context, the call is dropped if the controller is destroyed first.
    QTimer::singleShot(1000, this, &OvApplicationController::checkUpdateAtLaunch);

    // The buttons must already be on their bars at this point, since a separator is placed only in
    // front of a button that is found.
    insertSeparatorBefore(mMainWindow->boardToolBar, mMainWindow->boardUndoButton);
    insertSeparatorBefore(mMainWindow->boardToolBar, mMainWindow->boardSplitButton);
    insertSeparatorBefore(mMainWindow->documentToolBar, mMainWindow->documentNewDocumentButton);
    insertSeparatorBefore(mMainWindow->documentToolBar, mMainWindow->documentImportButton);
    insertSeparatorBefore(mMainWindow->documentToolBar, mMainWindow->documentDuplicateButton);
    insertSeparatorBefore(mMainWindow->documentToolBar, mMainWindow->documentOpenButton);
    insertSeparatorBefore(mMainWindow->webToolBar, mMainWindow->webBackButton);
    insertSeparatorBefore(mMainWindow->webToolBar, mMainWindow->webBiggerButton);
    insertSeparatorBefore(mMainWindow->webToolBar, mMainWindow->webPresentationButton);

    if (OvApplication::boardController && OvApplication::boardController->paletteManager())
        connect(OvApplication::boardController->paletteManager(), &OvBoardPaletteManager::imageCaptured, this,
                [this](const QPixmap &pixmap, bool pageMode) { addCapturedPixmap(pixmap, pageMode); });
}

// Frees what was created without an owner. The views go before the black scene they may still be
// showing, and deleting a null mirror does nothing.
OvApplicationController::~OvApplicationController()
{
    qDeleteAll(mPreviousViews);
    delete mBlackScene;
    delete mMirror;
}

// The widgets are attached before the screens are enabled and adjusted, so that the adjustment has
// all of them to place. The annotation layer's view and the previous page views come from the
// constructor.
void OvApplicationController::setupScreens(bool useMultiScreen)
{
    mDisplayManager->attachControlWidget(mMainWindow);
    mDisplayManager->attachDisplayWidget(mDisplayView);
    // A list of view pointers doesn't convert to a list of widget pointers, so a new list is built
    // from its range.
    mDisplayManager->attachPreviousPageWidgets(QList<QWidget *>(mPreviousViews.begin(), mPreviousViews.end()));
    mDisplayManager->attachDesktopWidget(mDesktopAnnotationController->drawingView());
    mDisplayManager->enableMultiScreen(useMultiScreen);
    mDisplayManager->adjustScreens(-1);
}

void OvApplicationController::screenLayoutChanged()
{
    // Taken first, so that the stored position is the one from before the views are rearranged by
    // the steps below.
    if (mControlView)
        storeScrollPosition(mControlView->horizontalScrollBar()->value(), mControlView->verticalScrollBar()->value());
    updateModeButtons();
    adjustDisplayView();
    if (OvApplication::boardController) {
        // With a display, the board is given that view's geometry; the empty rectangle stands for
        // having no display to match.
        if (mDisplayManager->hasDisplay() && mDisplayView)
            OvApplication::boardController->letterboxToDisplay(mDisplayView->geometry());
        else
            OvApplication::boardController->letterboxToDisplay(QRect());
    }
    // A count of zero puts the black scene on all previous page views, so pages laid out for the
    // old screens don't stay up.
    showPagesOnPreviousViews(0, nullptr);
}

void OvApplicationController::storeScrollPosition(int horizontal, int vertical)
{
    mControlViewHorizontalScroll = horizontal;
    mControlViewVerticalScroll = vertical;
}

// Reads mMainMode, so a mode switch has to set that field before calling this. In a narrow window
// the button of the current mode is hidden to save room; in a wide one it stays visible but
// disabled.
void OvApplicationController::updateModeButtons()
{
    OvMainWindow *w = mMainWindow;
    // A width of exactly 1024 still counts as narrow. In board mode at 1000 pixels the clear page
    // and board buttons disappear and the icons are 42 wide; at 1025 both buttons show and the
    // icons are 48 wide.
    const bool wide = w->width() > 1024;

    w->actionClearPage->setVisible(mMainMode == Board && wide);
    w->boardBoardAction->setVisible(!(mMainMode == Board && !wide));
    w->webWebAction->setVisible(!(mMainMode == Internet && !wide));
    w->documentDocumentAction->setVisible(!(mMainMode == Document && !wide));

    for (QToolBar *bar : {w->boardToolBar, w->splitToolBar})
        bar->setIconSize(QSize(wide ? 48 : 42, bar->iconSize().height()));

    w->boardBoardAction->setEnabled(mMainMode != Board);
    w->webWebAction->setEnabled(mMainMode != Internet);
    w->documentDocumentAction->setEnabled(mMainMode != Document);

    if (OvApplication::documentController) {
        // This function also runs on layout changes, so it can be reached many times within
        // document mode. The unique connection keeps one focus change from calling the slot
        // several times, and disconnecting when nothing is connected is harmless.
        if (mMainMode == Document)
            connect(qApp, &QApplication::focusChanged, OvApplication::documentController,
                    &OvDocumentController::focusChanged, Qt::UniqueConnection);
        else
            disconnect(qApp, &QApplication::focusChanged, OvApplication::documentController,
                       &OvDocumentController::focusChanged);
    }
    if (mMainMode == Board && w->documentDuplicateButton)
        w->documentDuplicateButton->setEnabled(true);

    if (OvApplication::boardController)
        OvApplication::boardController->setToolbarTexts();
    if (OvApplication::webController)
        OvApplication::webController->adaptToolBar();
}

// Scales the display view so that the whole nominal page fits it, multiplied by the board's own
// zoom. A 1280 x 960 page on a 1920 x 1080 display gives 1.5 and 1.125; the smaller one is used,
// and with a zoom of 2 the final scale is 2.25.
void OvApplicationController::adjustDisplayView()
{
    OvBoardController *board = OvApplication::boardController;
    OvGraphicsScene *scene = board ? board->activeScene() : nullptr;
    if (!mDisplayView || !scene)
        return;
    const QSize nominal = scene->nominalSize();
    // Both sizes are divisors below, so a page without a valid size leaves the view unchanged.
    if (nominal.width() <= 0 || nominal.height() <= 0)
        return;
    const qreal factor = qMin(qreal(mDisplayView->width()) / nominal.width(),
                              qreal(mDisplayView->height()) / nominal.height());
    const qreal scale = board->currentZoom() * factor;
    const QTransform scaling = QTransform::fromScale(scale, scale);
    // Setting an equal transform would only cause needless work. The centring below runs in either
    // case, because the board can be moved without being zoomed.
    if (mDisplayView->transform() != scaling)
        mDisplayView->setTransform(scaling);
    mDisplayView->centerOn(scene->viewCenter());
}

// Hands out pages backwards from index count - 1, one per view, and gives the black scene to the
// views left over. With a count of 1 and two views, the first shows page 0 and the second is
// black; with a count of 3 they show pages 2 and 1.
void OvApplicationController::showPagesOnPreviousViews(int count, OvDocumentProxy *document)
{
    for (OvBoardView *view : qAsConst(mPreviousViews)) {
        if (count > 0) {
            --count;
            OvGraphicsScene *scene = OvPersistenceManager::instance()->loadDocumentScene(document, count);
            // If a page can't be loaded, the view keeps the scene it had, and the count has still
            // moved on for the next view.
            if (scene) {
                view->setScene(scene);
                // Scaling multiplies the present transform, so without this reset the factors of
                // successive pages would add up.
                view->resetTransform();
                const QRectF page = scene->primaryScreenRect();
                if (page.width() > 0) {
                    // Fits the page by width alone: a view 800 wide showing a page 1600 wide gets
                    // 0.5. The test above keeps a page without width from being a divisor.
                    const qreal scale = view->width() / page.width();
                    view->scale(scale, scale);
                }
                view->centerOn(page.center());
            }
        } else {
            view->setScene(mBlackScene);
        }
    }
}

void OvApplicationController::blackout()
{
    mDisplayManager->blackout();
}

// Uses the board controller without testing it; the mode switches call this only after making sure
// that it exists.
void OvApplicationController::setActiveSceneRenderTarget(int target)
{
    if (OvGraphicsScene *scene = OvApplication::boardController->activeScene())
        scene->setRenderTarget(target);
}

// No bar equals null, so passing null hides all four.
void OvApplicationController::showOnlyToolBar(QToolBar *shown)
{
    for (QToolBar *bar : {mMainWindow->boardToolBar, mMainWindow->webToolBar, mMainWindow->documentToolBar,
                          mMainWindow->splitToolBar})
        bar->setVisible(bar == shown);
}

// The mode is recorded before the buttons are updated and the signal is sent, since both the
// update and the listeners may read it. The desktop layer is taken down here too, which makes this
// the way back from the desktop as well.
void OvApplicationController::showBoard()
{
    showOnlyToolBar(mMainWindow->boardToolBar);

    mMainMode = Board;
    updateModeButtons();
    // Gives the display screen back to the board's display view in case the mirror was on it.
    mirroring(false);
    mMainWindow->switchToBoardWidget();

    if (OvApplication::boardController) {
        // Returns the scene to screen rendering after the web or editor mode has set it to the
        // image target.
        setActiveSceneRenderTarget(OvGraphicsScene::Screen);
        OvApplication::boardController->show();
    }

    mIsShowingDesktop = false;
    OvPlatformUtils::setDesktopMode(false);
    mDesktopAnnotationController->hideWindow();

    mMainWindow->show();
    emit mainModeChanged(Board);

    if (OvApplication::boardController) {
        if (OvGraphicsScene *scene = OvApplication::boardController->activeScene())
            scene->updateGroupButtonState();
    }

    // The board comes back with the pen, unless the on-screen keyboard came
    // back with it: the pen would put it away.
    OvDrawingController *user0 = OvDrawingController::drawingController(0);
    const OvBoardPaletteManager *palettes =
        OvApplication::boardController ? OvApplication::boardController->paletteManager() : nullptr;
    if (user0->stylusTool() != 0 && !(palettes && palettes->isKeyboardActive()))
        user0->setStylusTool(0);

    if (OvApplication::boardController)
        OvApplication::boardController->freezeW3CWidgets(false);
}

// Uses the board widget as showBoard does, but shows no toolbar and leaves the current stylus tool
// alone. The mode is set before the signal, so a listener that asks for mainMode reads the new
// value.
void OvApplicationController::showPresentation()
{
    mirroring(false);
    mMainWindow->switchToBoardWidget();
    if (OvApplication::boardController) {
        setActiveSceneRenderTarget(OvGraphicsScene::Screen);
        OvApplication::boardController->show();
    }
    if (mIsShowingDesktop) {
        mIsShowingDesktop = false;
        OvPlatformUtils::setDesktopMode(false);
        mDesktopAnnotationController->hideWindow();
    }
    mMainWindow->show();
    mMainMode = Presentation;
    showOnlyToolBar(nullptr);
    emit mainModeChanged(Presentation);
}

// Has two outcomes. With the built-in web view, this is a normal mode switch. With an external
// browser, the desktop layer comes up instead, and openBrowser decides whether the web controller
// is shown too; without that setting the argument has no effect.
void OvApplicationController::showInternet(bool openBrowser)
{
    if (OvApplication::boardController) {
        setActiveSceneRenderTarget(OvGraphicsScene::Image);
        // The page is saved while it is still the active one on the board, before the board is
        // hidden.
        OvApplication::boardController->saveActiveScene();
        OvApplication::boardController->hide();
    }

    if (OvSettings::settings()->webUseExternalBrowser->get().toBool()) {
        // The true keeps showDesktop from making its platform call for entering the desktop.
        showDesktop(true);
        // The system's browser is the window to work in: the selector lets
        // the clicks through to it.
        OvDrawingController::drawingController(0)->setStylusTool(OvStylusTool::Selector);
        if (openBrowser && OvApplication::webController)
            OvApplication::webController->show(0);
        // mMainMode isn't changed and mainModeChanged isn't sent on this path, so leaving the
        // desktop returns to the earlier mode: someone who came from the board goes back to the
        // board.
        return;
    }

    showOnlyToolBar(mMainWindow->webToolBar);
    mMainMode = Internet;
    updateModeButtons();
    mMainWindow->show();
    mDesktopAnnotationController->hideWindow();
    if (OvApplication::webController)
        OvApplication::webController->show(0);
    emit mainModeChanged(Internet);
}

void OvApplicationController::showDocument()
{
    showOnlyToolBar(mMainWindow->documentToolBar);
    mMainMode = Document;
    updateModeButtons();
    mirroring(false);
    mMainWindow->switchToDocumentsWidget();

    if (OvBoardController *board = OvApplication::boardController) {
        OvGraphicsScene *scene = board->activeScene();
        // Saving has to come before the documents screen is shown below, because that screen reads
        // the pages again and would otherwise show the old state. An unmodified page isn't
        // written.
        if (scene && scene->isModified())
            board->saveActiveScene();
        board->hide();
    }
    // The documents screen reads the pages of its document afresh.
    if (OvDocumentController *documents = OvApplication::documentController)
        documents->show();
    mMainWindow->show();
    mDesktopAnnotationController->hideWindow();
    emit mainModeChanged(Document);
}

// None of the three mode buttons belongs to this mode, so updateModeButtons leaves all of them
// visible and enabled, while the clear page button is hidden.
void OvApplicationController::showPelorinEditor()
{
    if (OvApplication::boardController) {
        setActiveSceneRenderTarget(OvGraphicsScene::Image);
        OvApplication::boardController->saveActiveScene();
        OvApplication::boardController->hide();
    }
    if (OvApplication::webController)
        OvApplication::webController->show(2);
    showOnlyToolBar(nullptr);
    mMainMode = PelorinEditor;
    updateModeButtons();
    mDesktopAnnotationController->hideWindow();
    mirroring(false);
    emit mainModeChanged(PelorinEditor);
}

// Lays the annotation layer over the desktop in place of the main window. This isn't a main mode:
// mMainMode keeps its value, and hideDesktop uses it to find the way back.
void OvApplicationController::showDesktop(bool keepFrontProcess)
{
    // Asked for before the window is hidden, so that the mirror copies the screen the user was
    // working on.
    const QScreen *screen = mMainWindow->screen();
    if (OvApplication::boardController)
        OvApplication::boardController->hide();
    mMainWindow->hide();
    mDesktopAnnotationController->showWindow();
    if (mMirror && screen)
        mMirror->setSourceRect(screen->geometry());
    mIsShowingDesktop = true;
    emit desktopMode(true);
    if (!keepFrontProcess)
        OvPlatformUtils::desktopModeEntered();
    // The layer chose the tool it begins with, and shows it chosen.
    OvDrawingController::drawingController(0)->setInDesktopMode(true);
}

// Runs the whole switch of the remembered mode again, which brings back its toolbar, widget and
// main window, and sends mainModeChanged again before desktopMode reports false.
void OvApplicationController::hideDesktop()
{
    switch (mMainMode) {
    case Board:
        showBoard();
        break;
    case Internet:
        showInternet(true);
        break;
    case Document:
        showDocument();
        break;
    case PelorinEditor:
        showPelorinEditor();
        break;
    default:
        // Presentation, and the modes no switch enters, show nothing again.
        break;
    }
    // Of the switches called above, only showBoard clears this flag itself, so it is cleared here
    // for the others.
    mIsShowingDesktop = false;
    mDisplayManager->adjustScreens(-1);
    emit desktopMode(false);
}

// Chooses what the display screen shows: the mirror when on, the board's display view when off.
// Without a mirror, the display view is attached in both cases.
void OvApplicationController::mirroring(bool on)
{
    if (!mMirror) {
        mDisplayManager->attachDisplayWidget(mDisplayView);
    } else {
        if (on) {
            // The mirror is started before it is attached, and below it is stopped only after the
            // display view has replaced it, so it is running for as long as it is the attached
            // widget.
            mMirror->start();
            mDisplayManager->attachDisplayWidget(mMirror);
        } else {
            mDisplayManager->attachDisplayWidget(mDisplayView);
            mMirror->stop();
        }
        // The mirror exists if there were two screens at the start, but one may have been
        // unplugged since, so the number is checked again.
        mMirror->setVisible(on && mDisplayManager->numScreens() > 1);
    }
    mDesktopAnnotationController->updateShowHideState(on);
    mMainWindow->actionWebShowHideOnDisplay->setChecked(on);
}

// Without a mirror the widget is not remembered; the call simply has no effect.
void OvApplicationController::setMirrorSourceWidget(QWidget *widget)
{
    if (mMirror)
        mMirror->setSourceWidget(widget);
}

void OvApplicationController::useMultiScreen(bool use)
{
    mDisplayManager->enableMultiScreen(use);
    mDisplayManager->adjustScreens(0);
    OvSettings::settings()->appUseMusliscreenMode->set(use);
}

// Becomes true only when the application object is being destroyed, not as soon as quitting is
// requested.
bool OvApplicationController::isApplicationClosing() const
{
    return QCoreApplication::closingDown();
}

// Picks one place for the message: the desktop layer if it is up, the documents screen in document
// mode, and the board in all other modes, including web and presentation. Between board and
// documents, the other side's message is hidden first so that an old one doesn't linger there.
void OvApplicationController::showMessage(const QString &message, bool showSpinningWheel)
{
    if (isApplicationClosing())
        return;
    // Over the desktop the main window is hidden: the message shows there.
    if (mIsShowingDesktop) {
        mDesktopAnnotationController->showMessage(message, showSpinningWheel);
        return;
    }
    OvBoardController *board = OvApplication::boardController;
    OvDocumentController *documents = OvApplication::documentController;
    if (mMainMode == Document) {
        if (board)
            board->hideMessage();
        if (documents)
            documents->showMessage(message, showSpinningWheel);
    } else {
        if (documents)
            documents->hideMessage();
        if (board)
            board->showMessage(message, showSpinningWheel);
    }
}

// Folders and missing paths are ignored, and a failed import ends quietly. From the board or the
// web the new document opens on the board; in document mode it is selected in the list; in the
// other modes it is imported without a change of view.
void OvApplicationController::openFile(const QString &path)
{
    if (!QFileInfo(path).isFile())
        return;
    OvDocumentProxy *document = OvDocumentManager::instance()->addFileToDocument(QFile(path), QString(), true);
    if (!document)
        return;
    if (mMainMode == Board || mMainMode == Internet) {
        if (OvApplication::boardController) {
            OvApplication::boardController->activateDocumentScene(document, 0, false, true);
            showBoard();
        }
    } else if (mMainMode == Document) {
        if (OvApplication::documentController)
            OvApplication::documentController->selectDocument(document, true);
    }
}

// A null picture must be stopped here, because its width and height are divisors when the
// placement is worked out.
void OvApplicationController::addCapturedPixmap(const QPixmap &pixmap, bool pageMode, const QUrl &sourceUrl)
{
    OvBoardController *board = OvApplication::boardController;
    if (pixmap.isNull() || !board || !board->activeScene())
        return;
    const CapturedPlacement placement = placeCapturedPixmap(pixmap.size(), board->activeScene()->nominalSize(),
                                                            board->systemScaleFactor(), pageMode);
    board->paletteManager()->addItem(pixmap, placement.position, placement.scaleFactor, sourceUrl);
}

// For a 2000 x 1000 picture, a system scale of 2 and an 800 x 600 page, the picture counts as 1000
// x 500 and is fitted into 800 x 500, giving 800 x 400 and a factor of 400 / 1000 = 0.4. The
// system scale must be above zero, as it is a divisor.
OvApplicationController::CapturedPlacement OvApplicationController::placeCapturedPixmap(const QSize &pixmap,
                                                                                      const QSize &page,
                                                                                      qreal systemScaleFactor,
                                                                                      bool pageMode)
{
    const qreal w = pixmap.width() / systemScaleFactor;
    const qreal h = pixmap.height() / systemScaleFactor;

    // The width limit is never above the picture's own scaled width, so a small picture isn't
    // enlarged to fill the page.
    const int limitWidth = qMin(int(w), page.width());
    // In page mode the height isn't held to the page, so a tall capture keeps its full length and
    // only its width is fitted.
    const int limitHeight = pageMode ? pixmap.height() : qMin(int(h), page.height());
    const QSizeF fitted = QSizeF(w, h).scaled(limitWidth, limitHeight, Qt::KeepAspectRatio);

    CapturedPlacement placement;
    placement.scaleFactor = qMin(fitted.height() / pixmap.height(), fitted.width() / pixmap.width());
    // A 1000 x 3000 capture on an 800 x 600 page at system scale 1 becomes 800 x 2400, and y is
    // 1200 - 300 = 900. Measured from the centre of the page, a picture centred there has its top
    // at 900 - 1200 = -300, level with the top of the page.
    if (pageMode)
        placement.position.setY(fitted.height() / 2 - int(page.height() / 2));
    return placement;
}

// Wraps the code in a widget package on disk and then adds that package to the board like a
// downloaded local file. The board is shown first, so it stays in front even if writing the
// package fails and nothing is added.
void OvApplicationController::addCapturedEmbedCode(const QString &embedCode)
{
    if (embedCode.isEmpty())
        return;
    showBoard();
    const QString folder = OvSettings::userInteractiveDirectory() + "/" + tr("Web");
    // The new identifier keeps two captures of the same code apart. An empty result means that no
    // package was written.
    const QString package = OvGraphicsW3CWidgetItem::writeHtmlWrapperWidget(
        embedCode, QDir(folder), QSize(300, 150), toCanonicalUuid(QUuid::createUuid()));
    if (!package.isEmpty() && OvApplication::boardController)
        OvApplication::boardController->downloadURL(QUrl::fromLocalFile(package), QString(), QPointF(0, 0), QSize(),
                                                    false);
}

// Callers pass the same action as one member function per controller, so the closing, mode and
// null tests stand in one place. At most one of the three is called.
void OvApplicationController::routeClipboardAction(void (OvBoardController::*board)(),
                                                   void (OvDocumentController::*documents)(),
                                                   void (OvWebController::*web)())
{
    if (isApplicationClosing())
        return;
    if (mMainMode == Board && OvApplication::boardController)
        (OvApplication::boardController->*board)();
    else if (mMainMode == Document && OvApplication::documentController)
        (OvApplication::documentController->*documents)();
    else if (mMainMode == Internet && OvApplication::webController)
        (OvApplication::webController->*web)();
}

void OvApplicationController::actionCut()
{
    routeClipboardAction(&OvBoardController::cut, &OvDocumentController::cut, &OvWebController::cut);
}

void OvApplicationController::actionCopy()
{
    routeClipboardAction(&OvBoardController::copy, &OvDocumentController::copy, &OvWebController::copy);
}

void OvApplicationController::actionPaste()
{
    routeClipboardAction(&OvBoardController::paste, &OvDocumentController::paste, &OvWebController::paste);
}

void OvApplicationController::runCalibrateApp()
{
    const QString program = OvSettings::settings()->appCalibrateAppPath->get().toString();
    if (program.isEmpty()) {
        const QString message = tr("Application not defined");
        if (mMainMode == Board) {
            if (OvApplication::boardController)
                OvApplication::boardController->showMessage(message, false);
        } else if (OvApplication::webController) {
            OvApplication::webController->showMessage(message, false);
        }
        return;
    }
    // The configured path is the program itself, started without a shell and
    // without arguments, so no part of it is read as a command line.
    auto *process = new QProcess(parent());
    // A program that ended, or never started, leaves no process object behind.
    connect(process, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished), process, &QObject::deleteLater);
    // A program that can't be started doesn't emit finished, so this case needs its own clean-up.
    // The deletion is deferred because the process object may still be in use by the calls below
    // when the error arrives.
    connect(process, &QProcess::errorOccurred, process, [process](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            process->deleteLater();
    });
    process->start(program, QStringList(), QIODevice::ReadWrite);
    // Blocks the calling thread until the program ends or 30 seconds have passed. A program that
    // takes longer isn't stopped; its process object is removed when it finally finishes.
    process->waitForFinished(30000);
}

void OvApplicationController::checkUpdateRequest()
{
    // No update service is configured for this system: nothing is asked or shown.
}

void OvApplicationController::checkUpdateAtLaunch()
{
    // Read at start like every setting the preferences offer; no request follows.
    OvSettings::settings()->appEnableAutomaticSoftwareUpdates->get();
}

// The steps depend on their order: screen work stops first, then pending imports are completed,
// and the repository's own records are written after that.
void OvApplicationController::closing()
{
    if (mMirror)
        mMirror->stop();
    mDesktopAnnotationController->hideWindow();
    mDesktopAnnotationController->close();
    // A file still being imported goes into the repository whole.
    OvDocumentManager::instance()->finishImports();
    OvPersistenceManager *persistence = OvPersistenceManager::instance();
    // Written after finishImports, which can still add to the repository.
    persistence->writeFoldersXml();
    // Last: the record holds only while the repository stays as it is now.
    persistence->rememberLastUsedDocument();
}

// A missing folder gives an empty list, and unreadable or empty files are left out. The test for
// the ending is case-sensitive, so a file named X.JS is skipped.
QStringList OvApplicationController::widgetInlineJavaScripts() const
{
    const QDir folder(OvPlatformUtils::applicationResourcesDirectory() + "/widget-inline-js");
    QStringList scripts;
    const QFileInfoList files = folder.entryInfoList(QDir::Files, QDir::Name);
    for (const QFileInfo &file : files) {
        if (!file.fileName().endsWith(QLatin1String(".js")))
            continue;
        QFile script(file.absoluteFilePath());
        if (!script.open(QIODevice::ReadOnly))
            continue;
        const QString content = QString::fromUtf8(script.readAll());
        if (!content.isEmpty())
            scripts << content;
    }
    // Sorts by the text of the scripts, which replaces the file name order of the listing: if a.js
    // begins with "var z" and b.js with "var a", the content of b.js comes first.
    scripts.sort();
    return scripts;
}

QFrame *OvApplicationController::createToolBarSeparator(QWidget *parent, Qt::Orientation orientation)
{
    return OvToolBarSeparator::create(parent, orientation);
}

int OvApplicationController::splitMode = 0;

// Adds the current split mode to the shared calculation. Both overloads convert to the same
// function, so whole and fractional coordinates are assigned to users by one rule.
int OvApplicationController::userIndexAt(int x, int offset)
{
    return OvBoardServices::userIndexAt(qreal(x), qreal(offset), splitMode);
}

int OvApplicationController::userIndexAt(qreal x, qreal offset)
{
    return OvBoardServices::userIndexAt(x, offset, splitMode);
}
