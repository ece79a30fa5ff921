#include "OvBrand.h"

#include <QFileInfo>

#include "app/OvApplication.h"

bool OvBrand::isKestranoExecutable(const QString &executablePath)
{
    QString name = QFileInfo(executablePath).fileName();
    if (name.endsWith(QLatin1String(".exe")))
        name.chop(4);
    return name == QLatin1String("Kestrano Digital IWB");
}

QString OvBrand::applicationName()
{
    return OvApplication::brandFlag ? QStringLiteral("Kestrano Digital IWB")
                                    : QStringLiteral("Tremando IWB");
}
