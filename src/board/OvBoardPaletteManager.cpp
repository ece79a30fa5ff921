#include "board/OvBoardPaletteManager.h"

#include "board/OvBoardController.h"
#include "library/OvFeaturesWidget.h"
#include "palettes/OvDockPalette.h"
#include "palettes/OvSplitModePalette.h"

OvBoardPaletteManager::OvBoardPaletteManager(QWidget *container, OvBoardController *controller)
    : QObject(controller)
    , mRightPalette(new OvDockPalette(container))
    , mSplitModePalette(new OvSplitModePalette(container))
    , mFeaturesWidget(new OvFeaturesWidget(mRightPalette))
{
}

void OvBoardPaletteManager::notifyDocumentControllerReady()
{
    emit connectToDocController();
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
