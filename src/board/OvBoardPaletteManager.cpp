#include "board/OvBoardPaletteManager.h"

#include "app/OvApplication.h"
#include "app/OvSetting.h"
#include "app/OvSettings.h"
#include "board/OvBoardController.h"
#include "board/OvDrawingController.h"
#include "board/OvStylusTool.h"
#include "documents/OvDocumentProxy.h"
#include "library/OvFeaturesWidget.h"
#include "mainwindow/OvMainWindow.h"
#include "palettes/OvCreateLinkPalette.h"
#include "palettes/OvDockDownloadWidget.h"
#include "palettes/OvDockPalette.h"
#include "palettes/OvDrawingPalette.h"
#include "palettes/OvLeftPalette.h"
#include "palettes/OvPageNavigationWidget.h"
#include "palettes/OvRightPalette.h"
#include "palettes/OvSplitModePalette.h"
#include "palettes/OvStylusPalette.h"
#include "palettes/OvZoomPalette.h"

#include <QGuiApplication>
#include <QScreen>
#include <QToolButton>

namespace {

// The size of the control screen: the second screen while the screens are
// swapped and there is one, else the first.
QSize controlScreenSize()
{
    const QList<QScreen *> screens = QGuiApplication::screens();
    const bool swapped = OvSettings::settings()->appSwapControlAndDisplayScreens->get().toBool();
    const QScreen *screen = screens.value(swapped && screens.size() > 1 ? 1 : 0, QGuiApplication::primaryScreen());
    return screen ? screen->geometry().size() : QSize();
}

// Room above the bottom of the control screen for a single user's palette.
constexpr int singleUserStylusRise = 150;

} // namespace

OvBoardPaletteManager::OvBoardPaletteManager(QWidget *container, OvBoardController *controller)
    : QObject(controller)
    , mContainer(container)
    , mBoardController(controller)
    , mLeftPalette(new OvLeftPalette(container, "OvLeftPalette"))
    , mPageNavigationWidget(new OvPageNavigationWidget(mLeftPalette, "OvPageNavigationWidget"))
    , mRightPalette(new OvRightPalette(container, "OvRightPalette"))
    , mSplitModePalette(new OvSplitModePalette(container))
    , mFeaturesWidget(new OvFeaturesWidget(mRightPalette))
    , mDownloadsPage(new OvDockDownloadWidget(mRightPalette, "OvDockDownloadWidget"))
{
    mLeftPalette->registerWidget(mPageNavigationWidget);
    mLeftPalette->connectSignals();
    mLeftPalette->switchMode(eOvDockPaletteWidget_BoardMode);
    // Pages added or removed beside the one shown change the count.
    connect(controller, &OvDocumentContainer::documentThumbnailsUpdated, this,
            &OvBoardPaletteManager::updatePageNumber);

    mRightPalette->registerWidget(mDownloadsPage);
    mRightPalette->connectSignals();
    mRightPalette->setOrientation(OvDockPalette::Right);
    // Kept out of sight until its pages and per-mode widths are placed.
    mRightPalette->hide();

    createStylusPalettes();
    createDrawingPalette();
    mZoomPalette = new OvZoomPalette(container, controller);
    if (OvStylusPalette *stylus = stylusPalette(0))
        stylus->stackUnder(mZoomPalette);
}

OvDockPalette *OvBoardPaletteManager::rightPalette() const
{
    return mRightPalette;
}

void OvBoardPaletteManager::showDownloadsTab()
{
    mDownloadsPage->setVisibleState(true);
    mRightPalette->addTab(mDownloadsPage);
    mRightPalette->moveTabs();
    mRightPalette->show();
}

void OvBoardPaletteManager::hideDownloadsTab()
{
    mDownloadsPage->setVisibleState(false);
    mRightPalette->removeTab(mDownloadsPage);
    mRightPalette->moveTabs();
    if (mRightPalette->tabCount() == 0)
        mRightPalette->hide();
}

OvStylusPalette *OvBoardPaletteManager::stylusPalette(int user)
{
    return OvApplication::stylusPalettes.value(user, nullptr);
}

void OvBoardPaletteManager::createStylusPalettes()
{
    // Whatever the start-up put into the list goes, so that index and user
    // coincide.
    const QList<OvStylusPalette *> old = OvApplication::stylusPalettes;
    OvApplication::stylusPalettes.clear();
    for (OvStylusPalette *palette : old) {
        if (palette) {
            palette->disconnect();
            palette->deleteLater();
        }
    }
    // The palette copies the main window's tool actions.
    if (!OvApplication::mainWindow)
        return;

    const bool vertical = OvSettings::settings()->appToolBarOrientationVertical->get().toBool();
    auto *stylus = new OvStylusPalette(mContainer, vertical ? Qt::Vertical : Qt::Horizontal);
    connect(stylus, QOverload<int>::of(&OvStylusPalette::stylusToolDoubleClicked), mBoardController,
            &OvBoardController::stylusToolDoubleClicked);
    OvDrawingController::drawingController(0)->connectStylusPalette(stylus->toolActions());
    stylus->show();
}

void OvBoardPaletteManager::createDrawingPalette()
{
    OvMainWindow *window = OvApplication::mainWindow;
    if (!window)
        return;
    const bool vertical = OvSettings::settings()->appToolBarOrientationVertical->get().toBool();
    mDrawingPalette = new OvDrawingPalette(mContainer, vertical ? Qt::Vertical : Qt::Horizontal, 0);
    mDrawingPalette->hide();
    if (window->boardDrawingButton)
        connect(window->boardDrawingButton, &QToolButton::toggled, this, &OvBoardPaletteManager::toggleDrawingPalette);
    // Any tool but shape drawing closes the open sub-palette.
    connect(OvDrawingController::drawingController(0), &OvDrawingController::stylusToolChanged, mDrawingPalette,
            [palette = mDrawingPalette](int tool) {
                if (tool != OvStylusTool::ShapeDrawing)
                    palette->hideSubPalettes();
            });
}

void OvBoardPaletteManager::containerResized()
{
    // Both docks keep to the board's full height, and take the width of
    // their mode again within the board's new width.
    for (OvDockPalette *dock : {static_cast<OvDockPalette *>(mLeftPalette), static_cast<OvDockPalette *>(mRightPalette)})
        dock->fitParent();
    const QSize screen = controlScreenSize();
    if (OvStylusPalette *stylus = stylusPalette(0)) {
        stylus->adjustSizeAndPosition(true, false);
        // Not done yet: the places of two to four users' palettes.
        if (stylus->orientation() == Qt::Vertical)
            stylus->moveInsideParent(
                QPoint(screen.width() - stylus->width(), screen.height() / 2 - stylus->height() / 2));
        else
            stylus->moveInsideParent(QPoint(int(screen.width() * 0.5 - stylus->width() / 2),
                                            screen.height() - singleUserStylusRise));
    }
    if (mZoomPalette) {
        const int m = paletteMargin;
        const int w = mContainer->width() - 2 * m;
        const int h = mContainer->height() - 2 * m;
        mZoomPalette->move(m + w - mZoomPalette->width(), m + h - m - mZoomPalette->height());
        mZoomPalette->adjustSizeAndPosition(true, false);
    }
}

void OvBoardPaletteManager::notifyDocumentControllerReady()
{
    emit connectToDocController();
}

OvCreateLinkPalette *OvBoardPaletteManager::createLinkPalette()
{
    delete mLinkPalette;
    mLinkPalette = new OvCreateLinkPalette(mContainer);
    return mLinkPalette;
}

OvCreateLinkPalette *OvBoardPaletteManager::linkPalette() const
{
    return mLinkPalette;
}

void OvBoardPaletteManager::addItem(const QPixmap &pixmap, const QPointF &position, qreal scaleFactor,
                                    const QUrl &sourceUrl)
{
    mPendingPixmap = pixmap;
    mPendingPosition = position;
    mPendingScaleFactor = scaleFactor;
    mPendingUrl = sourceUrl;
}

void OvBoardPaletteManager::addItem(const QUrl &url)
{
    mPendingUrl = url;
    mPendingPixmap = QPixmap();
    mPendingPosition = QPointF(0, 0);
    mPendingScaleFactor = 1.0;
}

void OvBoardPaletteManager::activeSceneChanged()
{
    updatePageNumber();
}

void OvBoardPaletteManager::updatePageNumber()
{
    const OvDocumentProxy *document = mBoardController->selectedDocument();
    mPageNavigationWidget->setPageNumber(mBoardController->activeSceneIndex(), document ? document->pageCount() : 0);
}

// Not done yet: the right dock and the floating palettes of each mode.
void OvBoardPaletteManager::slot_changeMainMode(OvApplicationController::MainMode mode)
{
    int dockMode = eOvDockPaletteWidget_BoardMode;
    switch (mode) {
    case OvApplicationController::Internet:
        dockMode = eOvDockPaletteWidget_WebMode;
        break;
    case OvApplicationController::Document:
        dockMode = eOvDockPaletteWidget_DocumentMode;
        break;
    case OvApplicationController::Presentation:
        dockMode = eOvDockPaletteWidget_PresentationMode;
        break;
    default:
        break;
    }
    mLeftPalette->setVisible(mLeftPalette->switchMode(dockMode));
}

void OvBoardPaletteManager::slot_changeDesktopMode(bool desktopMode)
{
    if (desktopMode)
        mLeftPalette->setVisible(mLeftPalette->switchMode(eOvDockPaletteWidget_DesktopMode));
    else if (OvApplication::applicationController)
        slot_changeMainMode(OvApplication::applicationController->mainMode());
}

void OvBoardPaletteManager::addUserPalettes(int count)
{
    mUserPaletteCount = qBound(0, mUserPaletteCount + count, OvSettings::splitUserCount - 1);
    mSplitModePalette->layoutUsers(mUserPaletteCount);
}

void OvBoardPaletteManager::removeUserPalettes(int count)
{
    mUserPaletteCount = qBound(0, mUserPaletteCount - count, OvSettings::splitUserCount - 1);
    mSplitModePalette->layoutUsers(mUserPaletteCount);
}

void OvBoardPaletteManager::applySplitMode(int splitMode)
{
    const int users = qMax(0, splitMode) + 1;
    for (int user = 0; user < users; ++user)
        OvDrawingController::drawingController(user)->setStylusTool(0);
}

void OvBoardPaletteManager::showVirtualKeyboard(bool show)
{
    if (show)
        OvDrawingController::drawingController(0)->setStylusTool(OvStylusTool::Selector);
}

void OvBoardPaletteManager::connectUserStylusButton(QAbstractButton *button, int user)
{
    Q_UNUSED(button);
    Q_UNUSED(user);
}

void OvBoardPaletteManager::toggleDrawingPalette(bool checked)
{
    if (!mDrawingPalette)
        return;
    mDrawingPalette->setVisible(checked);
    if (checked && !mDrawingPalettePlaced) {
        mDrawingPalette->adjustSizeAndPosition(true, true);
        mDrawingPalette->initPosition();
        mDrawingPalettePlaced = true;
    }
    if (checked)
        mDrawingPalette->raise();
}

void OvBoardPaletteManager::toggleDrawingPalette2nd(bool checked)
{
    Q_UNUSED(checked);
}

void OvBoardPaletteManager::toggleDrawingPalette3rd(bool checked)
{
    Q_UNUSED(checked);
}

void OvBoardPaletteManager::toggleDrawingPalette4th(bool checked)
{
    Q_UNUSED(checked);
}
