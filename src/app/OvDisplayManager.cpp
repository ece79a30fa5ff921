#include "app/OvDisplayManager.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

OvDisplayManager::OvDisplayManager(QObject *parent)
    : QObject(parent)
{
}

int OvDisplayManager::numScreens() const
{
    return QGuiApplication::screens().count();
}

void OvDisplayManager::adjustScreens(int screen)
{
    Q_UNUSED(screen);
    const QScreen *primary = QGuiApplication::primaryScreen();
    if (mControlWidget && primary)
        mControlWidget->setGeometry(primary->geometry());
    emit screenLayoutChanged();
}

void OvDisplayManager::blackout() {}

void OvDisplayManager::unBlackout() {}
