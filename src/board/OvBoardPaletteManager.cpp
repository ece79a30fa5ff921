#include "board/OvBoardPaletteManager.h"

#include "app/OvSettings.h"
#include "board/OvBoardController.h"
#include "board/OvDrawingController.h"
#include "board/OvStylusTool.h"
#include "library/OvFeaturesWidget.h"
#include "palettes/OvCreateLinkPalette.h"
#include "palettes/OvDockPalette.h"
#include "palettes/OvSplitModePalette.h"

OvBoardPaletteManager::OvBoardPaletteManager(QWidget *container, OvBoardController *controller)
    : QObject(controller)
    , mContainer(container)
    , mRightPalette(new OvDockPalette(1, container, "OvDockPalette"))
    , mSplitModePalette(new OvSplitModePalette(container))
    , mFeaturesWidget(new OvFeaturesWidget(mRightPalette))
{
    mRightPalette->setOrientation(OvDockPalette::Right);
    // Kept out of sight until its pages and per-mode widths are placed.
    mRightPalette->hide();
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
    Q_UNUSED(pixmap);
    Q_UNUSED(position);
    Q_UNUSED(scaleFactor);
    Q_UNUSED(sourceUrl);
}

void OvBoardPaletteManager::slot_changeMainMode(OvApplicationController::MainMode mode)
{
    Q_UNUSED(mode);
}

void OvBoardPaletteManager::slot_changeDesktopMode(bool desktopMode)
{
    Q_UNUSED(desktopMode);
}

void OvBoardPaletteManager::addUserPalettes(int count)
{
    mUserPaletteCount = qBound(0, mUserPaletteCount + count, OvSettings::splitUserCount - 1);
}

void OvBoardPaletteManager::removeUserPalettes(int count)
{
    mUserPaletteCount = qBound(0, mUserPaletteCount - count, OvSettings::splitUserCount - 1);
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
    Q_UNUSED(checked);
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
