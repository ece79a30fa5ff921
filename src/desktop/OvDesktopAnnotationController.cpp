#include "desktop/OvDesktopAnnotationController.h"

#include "app/OvApplication.h"
#include "board/OvBoardView.h"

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

void OvDesktopAnnotationController::updateShowHideState(bool shownOnDisplay)
{
    Q_UNUSED(shownOnDisplay);
}

void OvDesktopAnnotationController::close() {}

void OvDesktopAnnotationController::screenLayoutChanged() {}
