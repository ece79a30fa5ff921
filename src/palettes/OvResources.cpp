#include "palettes/OvResources.h"

#include "app/OvSettings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFontDatabase>
#include <QPixmap>

QPointer<OvResources> OvResources::sInstance;

OvResources *OvResources::resources()
{
    if (!sInstance)
        sInstance = new OvResources(QCoreApplication::instance());
    return sInstance;
}

OvResources::OvResources(QObject *parent)
    : QObject(parent)
    , penCursor(Qt::CrossCursor)
    , eraserCursor(QPixmap(QStringLiteral(":/images/cursors/eraser.png")), 21, 21)
    , markerCursor(QPixmap(QStringLiteral(":/images/cursors/marker.png")), 3, 30)
    , pointerCursor(QPixmap(QStringLiteral(":/images/cursors/laser.png")), 2, 1)
    , handCursor(Qt::OpenHandCursor)
    , zoomInCursor(QPixmap(QStringLiteral(":/images/cursors/zoomIn.png")), 9, 9)
    , zoomOutCursor(QPixmap(QStringLiteral(":/images/cursors/zoomOut.png")), 9, 9)
    , arrowCursor(Qt::ArrowCursor)
    , playCursor(QPixmap(QStringLiteral(":/images/cursors/play.png")), 6, 1)
    , textCursor(Qt::ArrowCursor)
    , richTextCursor(Qt::ArrowCursor)
{
    const QDir fonts(OvSettings::applicationCustomizationFontsDirectory());
    const QFileInfoList files = fonts.entryInfoList(QDir::Files);
    for (const QFileInfo &file : files) {
        const int id = QFontDatabase::addApplicationFont(file.absoluteFilePath());
        if (id >= 0)
            mCustomFontList << QFontDatabase::applicationFontFamilies(id);
    }
}
