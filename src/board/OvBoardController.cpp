#include "board/OvBoardController.h"

#include "app/OvApplication.h"
#include "app/OvApplicationController.h"
#include "app/OvSettings.h"
#include "board/OvBoardPaletteManager.h"
#include "board/OvBoardView.h"
#include "board/OvDrawingController.h"
#include "mainwindow/OvMainWindow.h"
#include "scene/OvGraphicsScene.h"
#include "storage/OvPersistenceManager.h"
#include "web/OvGraphicsWidgetItem.h"

#include <QAction>
#include <QToolButton>
#include <QUndoStack>

OvBoardController::OvBoardController(OvMainWindow *mainWindow)
    : groupButtonText(tr("Group"))
    , ungroupButtonText(tr("Ungroup"))
    , mMainWindow(mainWindow)
{
}

void OvBoardController::init()
{
    mControlView = new OvBoardView(this, -2000, 1000, mMainWindow);
    mMainWindow->addBoardWidget(mControlView);
    mDisplayView = new OvBoardView(this, -2000, 1000, nullptr);
    mDisplayView->setInteractive(false);
    mPaletteManager = new OvBoardPaletteManager(mMainWindow, this);
    connect(mMainWindow->actionSleep, &QAction::triggered, this, &OvBoardController::blackout);
}

void OvBoardController::setupLayout() {}

void OvBoardController::closing()
{
    mIsClosing = true;
    if (OvApplication::undoStack)
        OvApplication::undoStack->clear();
}

// The board action lives on as the board toolbar's board button.
void OvBoardController::show()
{
    mMainWindow->boardBoardButton->setChecked(true);
}

void OvBoardController::hide()
{
    mMainWindow->boardBoardButton->setChecked(false);
}

void OvBoardController::saveActiveScene(bool updateThumbnail)
{
    Q_UNUSED(updateThumbnail);
    if (mActiveScene)
        OvPersistenceManager::instance()->persistDocumentScene(mActiveScene->document(), mActiveScene,
                                                               mActiveSceneIndex);
}

void OvBoardController::activateDocumentScene(OvDocumentProxy *document, int pageIndex, bool forceReload,
                                              bool onImport)
{
    Q_UNUSED(forceReload);
    Q_UNUSED(onImport);
    if (mActiveScene)
        saveActiveScene(true);
    mActiveSceneIndex = qMax(0, pageIndex);
    mActiveScene = OvPersistenceManager::instance()->loadDocumentScene(document, mActiveSceneIndex);
    setDocumentWithoutReload(mActiveScene ? mActiveScene->document() : nullptr);
    if (mControlView)
        mControlView->setScene(mActiveScene);
    if (mDisplayView)
        mDisplayView->setScene(mActiveScene);
    emit activeSceneChanged();
}

QWidget *OvBoardController::controlContainer() const
{
    return mControlView ? mControlView->parentWidget() : nullptr;
}

void OvBoardController::setCacheEnabled(bool enabled)
{
    mCacheEnabled = enabled;
    if (enabled)
        emit cacheEnabled();
    else
        emit cacheDisabled();
}

void OvBoardController::moveGraphicsWidgetToControlView(OvGraphicsWidgetItem *item)
{
    if (item)
        item->remove(false);
}

void OvBoardController::letterboxToDisplay(const QRect &displayGeometry)
{
    Q_UNUSED(displayGeometry);
}

void OvBoardController::setToolbarTexts() {}

void OvBoardController::showMessage(const QString &message, bool showSpinningWheel)
{
    Q_UNUSED(message);
    Q_UNUSED(showSpinningWheel);
}

void OvBoardController::hideMessage() {}

void OvBoardController::downloadURL(const QUrl &url, const QString &contentType, const QPointF &position,
                                    const QSize &size, bool isBackground)
{
    Q_UNUSED(url);
    Q_UNUSED(contentType);
    Q_UNUSED(position);
    Q_UNUSED(size);
    Q_UNUSED(isBackground);
}

void OvBoardController::cut() {}
void OvBoardController::copy() {}
void OvBoardController::paste() {}

void OvBoardController::setDisabled(bool disable)
{
    if (mControlView)
        mControlView->setDisabled(disable);
}

// Widgets on pages are never frozen in this system.
void OvBoardController::freezeW3CWidgets(bool freeze)
{
    Q_UNUSED(freeze);
}

void OvBoardController::setDefaultColorIndex()
{
    OvDrawingController::drawingController(0)->setStylusTool(0);
}

void OvBoardController::stylusToolDoubleClicked(int tool)
{
    Q_UNUSED(tool);
}

void OvBoardController::setWidePageSize(bool checked)
{
    Q_UNUSED(checked);
}

void OvBoardController::setWidePageSize16_10(bool checked)
{
    Q_UNUSED(checked);
}

void OvBoardController::setRegularPageSize(bool checked)
{
    Q_UNUSED(checked);
}

void OvBoardController::applyPageSize(const QSize &size)
{
    if (OvGraphicsScene *scene = activeScene())
        scene->setNominalSize(size);
}

void OvBoardController::blackout()
{
    if (OvApplication::applicationController)
        OvApplication::applicationController->blackout();
}

void OvBoardController::setSystemScaleFactor(qreal factor)
{
    if (factor > 0)
        mSystemScaleFactor = factor;
}

void OvBoardController::setCurrentZoom(qreal zoom)
{
    if (zoom > 0)
        mCurrentZoom = zoom;
}

// Every user draws with the colours chosen in the settings until the split
// palettes give each user a choice of their own.
QColor OvBoardController::penColorOnDarkBackground(int side) const
{
    Q_UNUSED(side);
    return OvSettings::settings()->penColor(true);
}

QColor OvBoardController::penColorOnLightBackground(int side) const
{
    Q_UNUSED(side);
    return OvSettings::settings()->penColor(false);
}

QColor OvBoardController::markerColorOnDarkBackground(int side) const
{
    Q_UNUSED(side);
    return OvSettings::settings()->markerColor(true);
}

QColor OvBoardController::markerColorOnLightBackground(int side) const
{
    Q_UNUSED(side);
    return OvSettings::settings()->markerColor(false);
}

void OvBoardController::addUserToolbarControls(int count)
{
    mUserToolbarControlCount = qBound(0, mUserToolbarControlCount + count, OvSettings::splitUserCount - 1);
}

void OvBoardController::removeUserToolbarControls(int count)
{
    mUserToolbarControlCount = qBound(0, mUserToolbarControlCount - count, OvSettings::splitUserCount - 1);
}
