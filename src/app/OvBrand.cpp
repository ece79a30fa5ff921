#include "OvBrand.h"

#include <QFileInfo>

namespace {
bool sBrandFlag = false;
}

bool OvBrand::isKestranoExecutable(const QString &executablePath)
{
    QString name = QFileInfo(executablePath).fileName();
    if (name.endsWith(QLatin1String(".exe")))
        name.chop(4);
    return name == QLatin1String("Kestrano Digital IWB");
}

bool OvBrand::brandFlag()
{
    return sBrandFlag;
}

void OvBrand::setBrandFlag(bool kestrano)
{
    sBrandFlag = kestrano;
}

QString OvBrand::applicationName()
{
    return sBrandFlag ? QStringLiteral("Kestrano Digital IWB") : QStringLiteral("Tremando IWB");
}
