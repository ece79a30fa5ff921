#include "desktop/OvDesktopAnnotationController.h"

#include "app/OvApplication.h"
#include "app/OvPlatformUtils.h"
#include "board/OvBoardController.h"
#include "board/OvBoardPaletteManager.h"
#include "board/OvBoardView.h"
#include "keyboard/OvKeyboardPalette.h"
#include "palettes/OvDockPalette.h"
#include "palettes/OvLeftPalette.h"

#include <QGuiApplication>
#include <QScreen>

OvDesktopAnnotationController::OvDesktopAnnotationController(QObject *parent, QWidget *rightPalette)
    : QObject(parent)
    , mTransparentDrawingView(new OvBoardView(OvApplication::boardController, nullptr, false, true))
{
    Q_UNUSED(rightPalette);
    mTransparentDrawingView->setWindowFlags(Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::Tool);
    mTransparentDrawingView->setAttribute(Qt::WA_TranslucentBackground);
    mTransparentDrawingView->setStyleSheet(QStringLiteral("background: transparent"));

    // While the mouse uses the on-screen keyboard, the layer over the desktop
    // lets the focus and the input be, so that the keys type into the window
    // under it.
    const OvBoardController *board = OvApplication::boardController;
    const OvBoardPaletteManager *palettes = board ? board->paletteManager() : nullptr;
    if (OvPlatformUtils::hasVirtualKeyboard() && palettes && palettes->keyboardPalette())
        connect(palettes->keyboardPalette(), &OvKeyboardPalette::keyboardActivated, mTransparentDrawingView,
                &OvBoardView::virtualKeyboardActivated);
}

OvDesktopAnnotationController::~OvDesktopAnnotationController()
{
    delete mTransparentDrawingView;
}

void OvDesktopAnnotationController::showWindow()
{
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        mTransparentDrawingView->setGeometry(screen->geometry());
    mTransparentDrawingView->show();
}

void OvDesktopAnnotationController::hideWindow()
{
    mTransparentDrawingView->hide();
}

void OvDesktopAnnotationController::transparentWidgetResized()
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

void OvDesktopAnnotationController::updateShowHideState(bool shownOnDisplay)
{
    Q_UNUSED(shownOnDisplay);
}

void OvDesktopAnnotationController::close() {}

void OvDesktopAnnotationController::screenLayoutChanged() {}
