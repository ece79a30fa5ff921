#include "palettes/OvResources.h"

#include "app/OvSettings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFontDatabase>

QPointer<OvResources> OvResources::sInstance;

OvResources *OvResources::resources()
{
    if (!sInstance)
        sInstance = new OvResources(QCoreApplication::instance());
    return sInstance;
}

OvResources::OvResources(QObject *parent)
    : QObject(parent)
{
    const QDir fonts(OvSettings::applicationCustomizationFontsDirectory());
    const QFileInfoList files = fonts.entryInfoList(QDir::Files);
    for (const QFileInfo &file : files) {
        const int id = QFontDatabase::addApplicationFont(file.absoluteFilePath());
        if (id >= 0)
            mCustomFontList << QFontDatabase::applicationFontFamilies(id);
    }
}
