#include "library/OvFeaturesController.h"

#include "app/OvFileSystemUtils.h"
#include "app/OvSettings.h"

#include <QDir>
#include <QFile>

OvFeaturesController::OvFeaturesController(QObject *parent)
    : QObject(parent)
{
}

OvFeature OvFeaturesController::featureByFullVirtualPath(const QString &path) const
{
    Q_UNUSED(path);
    return OvFeature();
}

OvFeature OvFeaturesController::featureByFullPath(const QString &filePath) const
{
    Q_UNUSED(filePath);
    return OvFeature();
}

void OvFeaturesController::addBookmark(const QString &name, const QString &url)
{
    const QDir folder(OvSettings::userBookmarkDirectory());
    const QString cleaned = OvFileSystemUtils::cleanName(name);
    QString path = folder.filePath(cleaned + QStringLiteral(".bkm"));
    for (int i = 1; QFile::exists(path); ++i)
        path = folder.filePath(cleaned + QStringLiteral("-%1.bkm").arg(i));
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Text))
        file.write(url.toUtf8());
}
