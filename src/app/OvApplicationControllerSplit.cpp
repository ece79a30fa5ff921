// The split switches of the application controller: one to four users side
// by side on the board, each with palettes and toolbar controls of their own.

#include "app/OvApplication.h"
#include "app/OvApplicationController.h"
#include "app/OvLogging.h"
#include "app/OvSetting.h"
#include "app/OvSettings.h"
#include "board/OvBoardController.h"
#include "board/OvBoardPaletteManager.h"
#include "mainwindow/OvMainWindow.h"
#include "palettes/OvSplitModePalette.h"
#include "scene/OvGraphicsScene.h"

#include <QDebug>
#include <QGuiApplication>
#include <QScreen>
#include <QToolBar>

// The argument is the number of users beyond the first: 0 stands for one user and 3 for four.
void OvApplicationController::changeToSplit1()
{
    changeToSplit(0);
}

void OvApplicationController::changeToSplit2()
{
    changeToSplit(1);
}

void OvApplicationController::changeToSplit3()
{
    changeToSplit(2);
}

void OvApplicationController::changeToSplit4()
{
    changeToSplit(3);
}

void OvApplicationController::changeToSplit(int target)
{
    // Asking for the mode already set leaves everything alone, including a drawing under way and
    // the chosen colours.
    if (splitMode == target)
        return;

    OvBoardController *board = OvApplication::boardController;
    OvBoardPaletteManager *palettes = board ? board->paletteManager() : nullptr;
    // Runs before any palettes are added or removed, so the split palette starts the new mode with
    // no drawing marked as started.
    if (palettes && palettes->splitModePalette()) {
        palettes->splitModePalette()->drawingStarted = false;
        palettes->splitModePalette()->resetUsers();
    }

    // Back to one user, a presentation keeps the colours it shows.
    if (target > 0 || mMainMode != Presentation)
        emit setDefaultColors();
    emit defaultzoomandposition(5);
    emit defaultzoomandposition(6);

    // Users are added or removed by difference, not rebuilt: from four users to two, splitMode is
    // 3 and target 1, so two sets of palettes and controls go.
    if (splitMode > target) {
        const int removed = splitMode - target;
        if (palettes)
            palettes->removeUserPalettes(removed);
        if (board)
            board->removeUserToolbarControls(removed);
        // The split toolbar stays while at least two users remain.
        if (target == 0)
            mMainWindow->splitToolBar->hide();
    } else {
        // Only leaving the one-user mode places the toolbar; going from two users to three finds
        // it already there.
        if (splitMode == 0) {
            const bool top = OvSettings::settings()->appToolBarPositionedAtTop->get().toBool();
            const Qt::ToolBarArea area = top ? Qt::TopToolBarArea : Qt::BottomToolBarArea;
            mMainWindow->splitToolBar->show();
            // The break has to come before the toolbar, which then starts a row of its own instead
            // of joining the last one.
            mMainWindow->addToolBarBreak(area);
            mMainWindow->addToolBar(area, mMainWindow->splitToolBar);
            if (!top)
                mMainWindow->boardToolBar->setAutoFillBackground(false);
        }
        const int added = target - splitMode;
        if (palettes)
            palettes->addUserPalettes(added);
        if (board)
            board->addUserToolbarControls(added);
    }

    // Stored only now, because both branches above count from the old mode.
    splitMode = target;
    OvSettings::settings()->inSplitMode = target > 0;
    if (palettes)
        palettes->applySplitMode(target > 0 ? target : -1);

    // The scene gets the screen less the toolbars: on 1920 by 1080, with a board toolbar of 60 and
    // a split toolbar of 40, it becomes 1920 by 980.
    if (board && board->activeScene()) {
        const QScreen *screen = QGuiApplication::primaryScreen();
        const QRect desktop = screen ? screen->geometry() : QRect();
        int height = desktop.height() - OvApplication::toolBarHeight();
        if (target > 0)
            height -= mMainWindow->splitToolBar->rect().height();
        board->activeScene()->setNominalSize(QSize(desktop.width(), height));
    }

    qCDebug(lcApp).noquote() << QStringLiteral("zmiana na tryb %1-osobowy").arg(target + 1);
}
