/*
 * Resolves links and dots in both folder and file before comparing the two canonical paths.
 */
#include "web/OvWidgetPackage.h"

#include <QDir>
#include <QFileInfo>

QString OvWidgetPackage::fileInside(const QString &packageFolder, const QString &file)
{
    const QDir package(packageFolder);
    const QString packagePath = package.canonicalPath();
    if (packagePath.isEmpty() || file.isEmpty())
        return QString();
    const QFileInfo info(package.filePath(file));
    const QString path = info.canonicalFilePath();
    // The added slash keeps a sibling such as "/a/pkg2" from passing as inside "/a/pkg".
    if (!info.isFile() || !path.startsWith(packagePath + QLatin1Char('/')))
        return QString();
    return path;
}
