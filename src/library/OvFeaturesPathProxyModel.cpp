#include "library/OvFeaturesPathProxyModel.h"

#include "library/OvFeature.h"
#include "library/OvFeaturesModel.h"

OvFeaturesPathProxyModel::OvFeaturesPathProxyModel(QObject *parent)
    : QSortFilterProxyModel(parent)
{ }

bool OvFeaturesPathProxyModel::filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const
{
    const OvFeature element = OvFeaturesModel::elementOf(sourceModel()->index(sourceRow, 0, sourceParent));
    if (!element.isFolder())
        return false;
    // By whole segments, case-sensitively: the element's path is the shown
    // folder's path or begins it.
    const QString folder = element.fullVirtualPath();
    return mPath == folder || mPath.startsWith(folder + QLatin1Char('/'));
}
