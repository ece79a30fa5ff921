#include "library/OvFeaturesController.h"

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
