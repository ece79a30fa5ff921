/*
 * Compares the executable's bare file name, without folder or suffix, with one fixed name, and
 * derives the application name from the separately kept brandFlag.
 */
#include "OvBrand.h"

#include <QFileInfo>

bool OvBrand::brandFlag = false;

bool OvBrand::isKestranoExecutable(const QString &executablePath)
{
    QString name = QFileInfo(executablePath).fileName();
    if (name.endsWith(QLatin1String(".exe")))
        name.chop(4);
    return name == QLatin1String("Kestrano Digital IWB");
}

QString OvBrand::applicationName()
{
    return brandFlag ? QStringLiteral("Kestrano Digital IWB") : QStringLiteral("Tremando IWB");
}
