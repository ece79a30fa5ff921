#include "desktop/OvDesktopAnnotationController.h"

#include "app/OvApplication.h"
#include "app/OvApplicationController.h"
#include "app/OvDisplayManager.h"
#include "app/OvPlatformUtils.h"
#include "app/OvSetting.h"
#include "app/OvSettings.h"
#include "board/OvBoardController.h"
#include "board/OvBoardPaletteManager.h"
#include "board/OvBoardView.h"
#include "board/OvDrawingController.h"
#include "board/OvStylusTool.h"
#include "desktop/OvCustomCaptureWindow.h"
#include "desktop/OvDesktopEraserPalette.h"
#include "desktop/OvDesktopMarkerPalette.h"
#include "desktop/OvDesktopPalette.h"
#include "desktop/OvDesktopPenPalette.h"
#include "desktop/OvWindowCapture.h"
#include "desktop/platform/OvScreenGrabber.h"
#include "desktop/platform/OvX11Desktop.h"
#include "keyboard/OvKeyboardPalette.h"
#include "mainwindow/OvMainWindow.h"
#include "palettes/OvActionPaletteButton.h"
#include "palettes/OvDockPalette.h"
#include "palettes/OvLeftPalette.h"
#include "palettes/OvMessageWindow.h"
#include "palettes/OvSplitModePalette.h"
#include "scene/OvGraphicsScene.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QCursor>
#include <QEvent>
#include <QMouseEvent>
#include <QGraphicsItem>
#include <QGraphicsPolygonItem>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <QGuiApplication>
#include <QScreen>
#include <QWindow>

namespace {

OvDrawingController *user0()
{
    return OvDrawingController::drawingController(0);
}

const QColor catchingGrey(127, 127, 127, 1);

QAction *toolAction(int tool)
{
    const OvMainWindow *window = OvApplication::mainWindow;
    if (!window)
        return nullptr;
    switch (tool) {
    case OvStylusTool::Pen:
        return window->actionPen;
    case OvStylusTool::Marker:
        return window->actionMarker;
    case OvStylusTool::Eraser:
        return window->actionEraser;
    case OvStylusTool::Selector:
        return window->actionSelector;
    case OvStylusTool::Pointer:
        return window->actionPointer;
    default:
        return nullptr;
    }
}

} // namespace

OvDesktopAnnotationController::OvDesktopAnnotationController(QObject *parent, QWidget *host)
    : QObject(parent)
    , mTransparentDrawingView(new OvBoardView(OvApplication::boardController, nullptr, false, true))
    , mDesktopScene(new OvGraphicsScene(nullptr, false))
    , mHost(host)
    , mBoardTool(user0()->stylusTool())
    , mMessageWindow(nullptr)
{
    OvBoardView *view = mTransparentDrawingView;
    view->setObjectName(QStringLiteral("OvDesktopDrawingView"));
    view->setAttribute(Qt::WA_TranslucentBackground);
    view->setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    view->setWindowTitle(tr("Tremando desktop"));
    view->setCacheMode(QGraphicsView::CacheNone);
    view->setMouseTracking(true);
    view->setAcceptDrops(true);
    view->setStyleSheet(QStringLiteral("QWidget {background-color: rgba(127, 127, 127, 0)}"));
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        view->resize(screen->virtualGeometry().size());

    view->setScene(mDesktopScene);
    mDesktopScene->setDrawingMode(true);

    mDesktopPalette = new OvDesktopPalette(view, host);
    mDesktopPalette->show();
    mDesktopPalette->updateMargins();
    mDesktopPalette->hide();

    // While the mouse uses the on-screen keyboard, the layer over the desktop
    // lets the focus and the input be, so that the keys type into the window
    // under it.
    OvMainWindow *window = OvApplication::mainWindow;
    const OvBoardController *board = OvApplication::boardController;
    const OvBoardPaletteManager *boardPalettes = board ? board->paletteManager() : nullptr;
    if (OvPlatformUtils::hasVirtualKeyboard()) {
        if (boardPalettes && boardPalettes->keyboardPalette())
            connect(boardPalettes->keyboardPalette(), &OvKeyboardPalette::keyboardActivated, view,
                    &OvBoardView::virtualKeyboardActivated);
        if (window)
            connect(window->actionVirtualKeyboard, &QAction::triggered, this,
                    &OvDesktopAnnotationController::onToolClicked);
    }

    connect(view, &OvBoardView::mousePress, this, &OvDesktopAnnotationController::onToolClicked);
    connect(view, &OvBoardView::TouchPressed, this, &OvDesktopAnnotationController::onToolClicked);
    connect(mDesktopPalette, &OvDesktopPalette::olvaneClick, this, &OvDesktopAnnotationController::goToOlvane);
    connect(mDesktopPalette, &OvDesktopPalette::customClick, this, &OvDesktopAnnotationController::customCapture);
    connect(mDesktopPalette, &OvDesktopPalette::windowClick, this, &OvDesktopAnnotationController::windowCapture);
    connect(mDesktopPalette, &OvDesktopPalette::screenClick, this, &OvDesktopAnnotationController::screenCapture);
    if (window) {
        connect(window->actionPointer, &QAction::triggered, this, &OvDesktopAnnotationController::onToolClicked);
        connect(window->actionSelector, &QAction::triggered, this, &OvDesktopAnnotationController::onToolClicked);
    }
    connect(mDesktopPalette, &OvFloatingPalette::maximized, this,
            &OvDesktopAnnotationController::onDesktopPaletteMaximized);
    connect(mDesktopPalette, &OvFloatingPalette::minimizeStart, this,
            &OvDesktopAnnotationController::onDesktopPaletteMinimize);
    connect(view, &OvBoardView::resized, this, &OvDesktopAnnotationController::onTransparentWidgetResized);
    connect(user0(), &OvDrawingController::stylusToolChanged, this, &OvDesktopAnnotationController::stylusToolChanged);

    createPropertyPalettes(true);
    if (window)
        connect(window->actionEraseDesktopAnnotations, &QAction::triggered, this,
                &OvDesktopAnnotationController::eraseDesktopAnnotations);
    onDesktopPaletteMaximized();

    // Over the desktop, where the user sees it whatever the docks do.
    mMessageWindow = new OvMessageWindow(view);
    mMessageWindow->setCustomPosition(true);
    mMessageWindow->hide();

    // The palettes over the layer decide where it lets the pointer through.
    mRegionTimer.setSingleShot(true);
    mRegionTimer.setInterval(0);
    connect(&mRegionTimer, &QTimer::timeout, this, [this] { updateInputRegion(); });
    // The pointer leaves the program's other windows, and its popups close,
    // without the layer being told.
    mPointerTimer.setInterval(pointerCheckMs);
    connect(&mPointerTimer, &QTimer::timeout, this, [this] { updatePointerGrab(); });
    view->installEventFilter(this);
    for (QObject *child : view->children())
        child->installEventFilter(this);
    // The strokes change only under the drawing tools, whose input the
    // filter sees, and by erasing, which tells it itself. The scene's
    // changed signal is left alone: a receiver of it makes the scene hand
    // its updates to the views the old way, in which an erased stroke can
    // stay painted on the layer.
}

OvDesktopAnnotationController::~OvDesktopAnnotationController()
{
    mTransparentDrawingView->removeEventFilter(this);
    mRegionTimer.stop();
    mPointerTimer.stop();
    mTransparentDrawingView->setScene(nullptr);
    delete mDesktopScene;
    delete mTransparentDrawingView;
}

void OvDesktopAnnotationController::createPropertyPalettes(bool layOutOnce)
{
    QWidget *view = mTransparentDrawingView;
    if (!mPenPalette) {
        mPenPalette = new OvDesktopPenPalette(view, mHost);
        connectPenPalette();
    }
    if (!mMarkerPalette)
        mMarkerPalette = new OvDesktopMarkerPalette(view, mHost);
    if (!mEraserPalette)
        mEraserPalette = new OvDesktopEraserPalette(view, mHost);
    if (layOutOnce) {
        for (OvDesktopPropertyPalette *palette : propertyPalettes()) {
            palette->show();
            palette->hide();
        }
    }
}

void OvDesktopAnnotationController::connectPenPalette()
{
    connect(mDesktopPalette, &OvFloatingPalette::maximized, mPenPalette.data(), &OvDesktopPenPalette::onParentMaximized);
    connect(mDesktopPalette, &OvFloatingPalette::minimizeStart, mPenPalette.data(),
            &OvDesktopPenPalette::onParentMinimized);
}

QList<OvDesktopPropertyPalette *> OvDesktopAnnotationController::propertyPalettes() const
{
    QList<OvDesktopPropertyPalette *> palettes;
    for (OvDesktopPropertyPalette *palette : {static_cast<OvDesktopPropertyPalette *>(mPenPalette.data()),
                                              static_cast<OvDesktopPropertyPalette *>(mMarkerPalette.data()),
                                              static_cast<OvDesktopPropertyPalette *>(mEraserPalette.data())}) {
        if (palette)
            palettes << palette;
    }
    return palettes;
}

void OvDesktopAnnotationController::showWindow()
{
    createPropertyPalettes(false);
    for (OvDesktopPropertyPalette *palette : propertyPalettes())
        palette->hide();

    mDesktopPalette->setDisplaySelectButtonVisible(true);
    if (OvApplicationController *application = OvApplication::applicationController)
        connect(application, &OvApplicationController::desktopMode, mDesktopPalette,
                &OvDesktopPalette::setDisplaySelectButtonVisible, Qt::UniqueConnection);
    mDesktopPalette->show();

    const bool mirrored = OvSettings::settings()->webShowPageImediatelyOnMirroredScreen->get().toBool();
    mDesktopPalette->showHideClick(mirrored);
    mDesktopPalette->updateShowHideState(mirrored);

    // The layer covers the control screen.
    const OvApplicationController *application = OvApplication::applicationController;
    const int control = application && application->displayManager()
                            ? application->displayManager()->controlScreenIndex()
                            : -1;
    QScreen *screen = QGuiApplication::screens().value(control, QGuiApplication::primaryScreen());
    if (screen)
        mTransparentDrawingView->setGeometry(screen->geometry());

    if (!mPalettePlaced) {
        mDesktopPalette->setCustomPosition(true);
        const int top = screen ? screen->geometry().top() - mTransparentDrawingView->geometry().top() : 0;
        mDesktopPalette->move(5, top + 150);
        mPalettePlaced = true;
    }

    updateBackground();
    // Over the desktop the user writes at once with the pen. The on-screen
    // keyboard, when it is up, goes along and keeps the selector it types
    // with (a drawing tool would put it away), and so does a palette folded
    // to its stylus button, which shows no tool to write with.
    mBoardTool = user0()->stylusTool();
    user0()->setStylusTool(!isTyping() && mDesktopPalette->isMaximized() ? OvStylusTool::Pen : OvStylusTool::Selector);

    mTransparentDrawingView->showFullScreen();
    showToolInEffect();
    // Mapped again, a window keeps its old place in the stack: without a
    // window manager a program opened since would lie over the layer.
    mTransparentDrawingView->raise();
    OvPlatformUtils::setDesktopMode(true);
    mDesktopPalette->setWindowOpacity(1);
    mDesktopPalette->raise();
    updateInputRegion();
}

void OvDesktopAnnotationController::hideWindow()
{
    // Every switch of the main mode comes here: only leaving desktop mode
    // swaps the tools, so that the board's tool is not replaced by a stale
    // one and the desktop's is not overwritten by the board's.
    const bool leaving = mTransparentDrawingView->isVisible();
    takePointer(false);
    mTransparentDrawingView->hide();
    mDesktopPalette->hide();
    // A keyboard brought along goes back with the board, and keeps the
    // selector there too.
    if (leaving)
        user0()->setStylusTool(isTyping() && mBoardTool != OvStylusTool::Text ? OvStylusTool::Selector : mBoardTool);
    for (OvDesktopPropertyPalette *palette : propertyPalettes())
        palette->deleteLater();
    mPenPalette = nullptr;
    mMarkerPalette = nullptr;
    mEraserPalette = nullptr;
}

void OvDesktopAnnotationController::showMessage(const QString &text, bool showSpinner)
{
    mMessageWindow->showMessage(text, showSpinner);
    mMessageWindow->raise();
}

void OvDesktopAnnotationController::transparentWidgetResized()
{
    onTransparentWidgetResized();
}

void OvDesktopAnnotationController::screenLayoutChanged()
{
    const OvApplicationController *application = OvApplication::applicationController;
    mDesktopPalette->setShowHideButtonVisible(application && application->displayManager()
                                              && application->displayManager()->hasDisplay());
}

void OvDesktopAnnotationController::goToOlvane()
{
    onToolClicked();
    hideWindow();
    if (OvBoardController *board = OvApplication::boardController) {
        if (OvBoardPaletteManager *palettes = board->paletteManager()) {
            if (OvSplitModePalette *split = palettes->splitModePalette())
                split->drawingStarted = false;
        }
    }
    OvPlatformUtils::setDesktopMode(false);
    user0()->setInDesktopMode(false);
    emit restoreOlvane();
}

void OvDesktopAnnotationController::beginCapture()
{
    onToolClicked();
    mCaptureInProgress = true;
    updateBackground();
    mDesktopPalette->hideForCapture();
}

void OvDesktopAnnotationController::endCapture()
{
    mCaptureInProgress = false;
    updateBackground();
}

QPixmap OvDesktopAnnotationController::grabScreen() const
{
    QCoreApplication::flush();
    return OvScreenGrabber::grabScreenAt(QCursor::pos());
}

void OvDesktopAnnotationController::customCapture()
{
    beginCapture();
    const QPixmap screen = grabScreen();
    int result = 0;
    QPixmap selected;
    {
        OvCustomCaptureWindow window(mDesktopPalette);
        result = window.execute(screen);
        selected = window.selectedPixmap();
    }
    if (result == QDialog::Accepted)
        emit imageCaptured(selected, false);
    mDesktopPalette->showAfterCapture();
    endCapture();
}

void OvDesktopAnnotationController::windowCapture()
{
    beginCapture();
    OvWindowCapture capture(this);
    if (capture.execute() == 1 && !capture.capturedPixmap().isNull())
        emit imageCaptured(capture.capturedPixmap(), false);
    mDesktopPalette->showAfterCapture();
    endCapture();
}

void OvDesktopAnnotationController::screenCapture()
{
    beginCapture();
    const QPixmap screen = grabScreen();
    mDesktopPalette->showAfterCapture();
    emit imageCaptured(screen, false);
    endCapture();
}

void OvDesktopAnnotationController::updateShowHideState(bool shownOnDisplay)
{
    mDesktopPalette->updateShowHideState(shownOnDisplay);
}

void OvDesktopAnnotationController::close() {}

void OvDesktopAnnotationController::stylusToolChanged(int tool, int user)
{
    Q_UNUSED(tool);
    Q_UNUSED(user);
    showToolInEffect();
    updateBackground();
}

void OvDesktopAnnotationController::showToolInEffect()
{
    // The palette's tool buttons are the board's actions: whatever changes
    // the tool over the desktop, the button checked is the tool that acts.
    if (!mTransparentDrawingView->isVisible())
        return;
    if (QAction *action = toolAction(user0()->stylusTool()))
        action->setChecked(true);
}

bool OvDesktopAnnotationController::isTyping() const
{
    const OvBoardController *board = OvApplication::boardController;
    return board && board->paletteManager() && board->paletteManager()->isKeyboardActive();
}

bool OvDesktopAnnotationController::isTransparent() const
{
    return mCaptureInProgress || user0()->stylusTool() == OvStylusTool::Selector;
}

void OvDesktopAnnotationController::updateBackground()
{
    const QBrush brush(isTransparent() ? QColor(Qt::transparent) : catchingGrey);
    if (mDesktopScene->backgroundBrush() != brush)
        mDesktopScene->setBackgroundBrush(brush);
    updateInputRegion();
}

QRegion OvDesktopAnnotationController::paletteRegion() const
{
    QRegion region;
    const QWidget *view = mTransparentDrawingView;
    for (const QObject *child : view->children()) {
        const auto *widget = qobject_cast<const QWidget *>(child);
        // The view's own viewport and scroll bar frames are not palettes.
        if (!widget || widget == mTransparentDrawingView->viewport() || !widget->isVisible()
            || widget->objectName().startsWith(QLatin1String("qt_")))
            continue;
        region += widget->geometry();
    }
    return region;
}

QRegion OvDesktopAnnotationController::annotationRegion() const
{
    QRegion region;
    for (const QGraphicsItem *item : mDesktopScene->items()) {
        // A group stands for the union of its members.
        if (!item->childItems().isEmpty() || !item->isVisible())
            continue;
        // A stroke's polygons give their bounding rectangle as their shape:
        // the ink itself is what must be seen, not a black box around it.
        QPainterPath outline;
        if (const auto *polygon = dynamic_cast<const QGraphicsPolygonItem *>(item)) {
            outline.addPolygon(polygon->polygon());
            if (polygon->pen().style() != Qt::NoPen)
                outline = QPainterPathStroker(polygon->pen()).createStroke(outline).united(outline);
        } else {
            outline = item->shape();
        }
        const QPainterPath shape = mTransparentDrawingView->mapFromScene(item->sceneTransform().map(outline));
        for (const QPolygonF &part : shape.toFillPolygons())
            region += QRegion(part.toPolygon());
    }
    return region;
}

void OvDesktopAnnotationController::updateInputRegion()
{
    QWidget *view = mTransparentDrawingView;
    if (!view->isVisible())
        return;
    const bool transparent = isTransparent();
    const QRegion palettes = paletteRegion();
    if (transparent)
        OvX11Desktop::setInputRegion(view, palettes);
    else
        OvX11Desktop::clearInputRegion(view);
    if (OvX11Desktop::hasCompositingManager()) {
        OvX11Desktop::clearVisibleRegion(view);
        updatePointerGrab();
        return;
    }
    // Without a compositing manager the layer shows only its palettes and
    // strokes, and the desktop around them is the live one: no picture of
    // it is ever taken, so none can keep what the windows below had not
    // yet repainted. The X server sends the pointer only where a window is
    // seen; a drawing tool takes it everywhere by grabbing it.
    OvX11Desktop::setVisibleRegion(view, palettes + annotationRegion());
    updatePointerGrab();
}

void OvDesktopAnnotationController::updatePointerGrab()
{
    const bool drawing = mTransparentDrawingView->isVisible() && !isTransparent()
                         && !OvX11Desktop::hasCompositingManager();
    if (!drawing) {
        mPointerTimer.stop();
        takePointer(false);
        return;
    }
    if (!mPointerTimer.isActive())
        mPointerTimer.start();
    // A popup or a dialog of the program has the pointer to itself, and the
    // program's own windows over the layer, such as the on-screen keyboard,
    // get it while it is over them; a stroke under way keeps it.
    if (QApplication::activePopupWidget() || QApplication::activeModalWidget()) {
        // Its own grab took the layer's place: letting go now would end it.
        mPointerTaken = false;
        return;
    }
    if (QGuiApplication::mouseButtons() != Qt::NoButton && mPointerTaken)
        return;
    const QWidget *under = QApplication::topLevelAt(QCursor::pos());
    takePointer(!under || under == mTransparentDrawingView);
}

void OvDesktopAnnotationController::takePointer(bool take)
{
    QWindow *window = mTransparentDrawingView->windowHandle();
    if (!window)
        return;
    if (take) {
        // Taken again each time: a popup's grab may have replaced it.
        mPointerTaken = window->setMouseGrabEnabled(true);
    } else if (mPointerTaken) {
        window->setMouseGrabEnabled(false);
        mPointerTaken = false;
    }
}

bool OvDesktopAnnotationController::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == mTransparentDrawingView) {
        switch (event->type()) {
        case QEvent::Close:
            // Closing the layer is going back, never a program without a window.
            if (mTransparentDrawingView->isVisible()) {
                event->ignore();
                goToOlvane();
                return true;
            }
            break;
        case QEvent::ChildAdded:
            static_cast<QChildEvent *>(event)->child()->installEventFilter(this);
            mRegionTimer.start();
            break;
        case QEvent::ChildRemoved:
            static_cast<QChildEvent *>(event)->child()->removeEventFilter(this);
            mRegionTimer.start();
            break;
        case QEvent::Resize:
        case QEvent::Show:
            mRegionTimer.start();
            break;
        default:
            break;
        }
        return false;
    }
    switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::Hide:
        mRegionTimer.start();
        break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseMove:
    case QEvent::MouseButtonRelease:
    case QEvent::TabletPress:
    case QEvent::TabletMove:
    case QEvent::TabletRelease:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
        // What the tools draw, rub out or point at over the desktop must be
        // seen while it happens.
        if (watched == mTransparentDrawingView->viewport() && !isTransparent()) {
            if (event->type() == QEvent::MouseMove && static_cast<QMouseEvent *>(event)->buttons() == Qt::NoButton)
                updatePointerGrab();
            else
                mRegionTimer.start();
        }
        break;
    default:
        break;
    }
    return false;
}

void OvDesktopAnnotationController::placePropertyPalette(OvDesktopPropertyPalette *palette, const QString &actionName)
{
    if (!palette)
        return;
    QPoint point = mDesktopPalette->geometry().topLeft();
    int offset = 0;
    const QList<QAction *> actions = mDesktopPalette->actions();
    for (int i = 0; i < actions.size(); ++i) {
        if (actions.at(i)->objectName() == actionName) {
            offset = i * (mDesktopPalette->buttonSize().height() + 3) + 20;
            break;
        }
    }
    const int hostWidth = mHost ? mHost->width() : 0;
    if (point.x() > mTransparentDrawingView->width() - (palette->width() + mDesktopPalette->width() + hostWidth + 20))
        point += QPoint(-palette->width(), offset);
    else
        point += QPoint(mDesktopPalette->width(), offset);
    palette->setCustomPosition(true);
    palette->move(point);
}

void OvDesktopAnnotationController::showOnlyPropertyPalette(OvDesktopPropertyPalette *palette,
                                                           const QString &actionName, bool visible)
{
    if (palette) {
        // Shown first: a palette made at this entry has its size only once laid out.
        palette->setVisible(visible);
        placePropertyPalette(palette, actionName);
        if (visible)
            palette->raise();
    }
    for (OvDesktopPropertyPalette *other : propertyPalettes()) {
        if (other != palette)
            other->hide();
    }
}

void OvDesktopAnnotationController::desktopPenActionToggled(bool checked)
{
    showOnlyPropertyPalette(mPenPalette, QStringLiteral("actionPen"), checked);
}

void OvDesktopAnnotationController::desktopMarkerActionToggled(bool checked)
{
    showOnlyPropertyPalette(mMarkerPalette, QStringLiteral("actionMarker"), checked);
}

void OvDesktopAnnotationController::desktopEraserActionToggled(bool checked)
{
    showOnlyPropertyPalette(mEraserPalette, QStringLiteral("actionEraser"), checked);
}

void OvDesktopAnnotationController::switchPropertyPalette(OvDesktopPropertyPalette *palette,
                                                         void (OvDesktopAnnotationController::*toggle)(bool))
{
    if (palette)
        (this->*toggle)(!palette->isVisible());
}

void OvDesktopAnnotationController::eraseDesktopAnnotations()
{
    if (mDesktopScene)
        mDesktopScene->removeContent(1);
    // Without a compositing manager the layer is seen only where its
    // palettes and strokes are.
    mRegionTimer.start();
}

void OvDesktopAnnotationController::drawingToolPressed(int tool, bool *pending)
{
    for (OvDesktopPropertyPalette *palette : propertyPalettes()) {
        const bool own = (tool == OvStylusTool::Pen && palette == mPenPalette)
                         || (tool == OvStylusTool::Marker && palette == mMarkerPalette)
                         || (tool == OvStylusTool::Eraser && palette == mEraserPalette);
        if (!own)
            palette->hide();
    }
    user0()->setStylusTool(tool);
    *pending = true;
    drawingToolReleased(tool, pending);
}

void OvDesktopAnnotationController::drawingToolReleased(int tool, bool *pending)
{
    QAction *action = toolAction(tool);
    if (*pending) {
        if (action)
            action->trigger();
        switch (tool) {
        case OvStylusTool::Pen:
            switchPropertyPalette(mPenPalette, &OvDesktopAnnotationController::desktopPenActionToggled);
            break;
        case OvStylusTool::Marker:
            switchPropertyPalette(mMarkerPalette, &OvDesktopAnnotationController::desktopMarkerActionToggled);
            break;
        default:
            switchPropertyPalette(mEraserPalette, &OvDesktopAnnotationController::desktopEraserActionToggled);
            break;
        }
        *pending = false;
    }
    if (action)
        action->setChecked(true);
    switchCursor(tool);
}

void OvDesktopAnnotationController::otherToolReleased(int tool)
{
    QAction *action = toolAction(tool);
    if (action)
        action->trigger();
    user0()->setStylusTool(tool);
    if (action)
        action->setChecked(true);
    switchCursor(tool);
}

void OvDesktopAnnotationController::penActionPressed()
{
    drawingToolPressed(OvStylusTool::Pen, &mPenTogglePending);
}

void OvDesktopAnnotationController::markerActionPressed()
{
    drawingToolPressed(OvStylusTool::Marker, &mMarkerTogglePending);
}

void OvDesktopAnnotationController::eraserActionPressed()
{
    drawingToolPressed(OvStylusTool::Eraser, &mEraserTogglePending);
}

void OvDesktopAnnotationController::penActionReleased()
{
    drawingToolReleased(OvStylusTool::Pen, &mPenTogglePending);
}

void OvDesktopAnnotationController::markerActionReleased()
{
    drawingToolReleased(OvStylusTool::Marker, &mMarkerTogglePending);
}

void OvDesktopAnnotationController::eraserActionReleased()
{
    drawingToolReleased(OvStylusTool::Eraser, &mEraserTogglePending);
}

void OvDesktopAnnotationController::selectorActionPressed() {}

void OvDesktopAnnotationController::pointerActionPressed() {}

void OvDesktopAnnotationController::selectorActionReleased()
{
    otherToolReleased(OvStylusTool::Selector);
}

void OvDesktopAnnotationController::pointerActionReleased()
{
    otherToolReleased(OvStylusTool::Pointer);
}

void OvDesktopAnnotationController::switchCursor(int tool)
{
    mDesktopScene->setToolCursor(tool, 4);
    mTransparentDrawingView->setToolCursor(tool);
}

namespace {

// The tool buttons of the desktop palette and the slots their press and
// release go to.
struct ToolButtonSlots
{
    QAction *action;
    void (OvDesktopAnnotationController::*pressed)();
    void (OvDesktopAnnotationController::*released)();
};

QList<ToolButtonSlots> toolButtonSlots()
{
    const OvMainWindow *window = OvApplication::mainWindow;
    if (!window)
        return {};
    using C = OvDesktopAnnotationController;
    return {{window->actionPen, &C::penActionPressed, &C::penActionReleased},
            {window->actionEraser, &C::eraserActionPressed, &C::eraserActionReleased},
            {window->actionMarker, &C::markerActionPressed, &C::markerActionReleased},
            {window->actionSelector, &C::selectorActionPressed, &C::selectorActionReleased},
            {window->actionPointer, &C::pointerActionPressed, &C::pointerActionReleased}};
}

} // namespace

void OvDesktopAnnotationController::onDesktopPaletteMaximized()
{
    for (const ToolButtonSlots &tool : toolButtonSlots()) {
        if (OvActionPaletteButton *button = mDesktopPalette->buttonForAction(tool.action)) {
            connect(button, &QAbstractButton::pressed, this, tool.pressed, Qt::UniqueConnection);
            connect(button, &QAbstractButton::released, this, tool.released, Qt::UniqueConnection);
        }
    }
}

void OvDesktopAnnotationController::onDesktopPaletteMinimize()
{
    for (const ToolButtonSlots &tool : toolButtonSlots()) {
        if (OvActionPaletteButton *button = mDesktopPalette->buttonForAction(tool.action)) {
            disconnect(button, &QAbstractButton::pressed, this, tool.pressed);
            disconnect(button, &QAbstractButton::released, this, tool.released);
        }
    }
}

void OvDesktopAnnotationController::onTransparentWidgetResized()
{
    const OvBoardController *board = OvApplication::boardController;
    const OvBoardPaletteManager *palettes = board ? board->paletteManager() : nullptr;
    if (!palettes)
        return;
    const int height = mTransparentDrawingView->height();
    // A dock lays itself out again only when its size changes: one pixel
    // wider, then back.
    for (QWidget *dock : {static_cast<QWidget *>(palettes->rightPalette()),
                          static_cast<QWidget *>(palettes->leftPalette())}) {
        if (!dock)
            continue;
        const int width = dock->width();
        dock->resize(width + 1, height);
        dock->resize(width, height);
    }
}

void OvDesktopAnnotationController::onToolClicked()
{
    for (OvDesktopPropertyPalette *palette : propertyPalettes())
        palette->hide();
}
