/*
 * Filters the library down to one folder and sorts what is left. setFolder stores the path and
 * runs the filter again; filterAcceptsRow compares against that path, lessThan orders the accepted
 * rows.
 */
#include "library/OvFeaturesProxyModel.h"

#include "library/OvFeature.h"
#include "library/OvFeaturesModel.h"

OvFeaturesProxyModel::OvFeaturesProxyModel(QObject *parent)
    : QSortFilterProxyModel(parent)
{
    setDynamicSortFilter(true);
}

void OvFeaturesProxyModel::setFolder(const QString &virtualPath)
{
    mFolder = virtualPath;
    invalidateFilter();
}

bool OvFeaturesProxyModel::filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const
{
    // Asking the library model directly spares a QVariant for each row; another source model, or a
    // row without an element, goes through the role below.
    const auto *library = qobject_cast<const OvFeaturesModel *>(sourceModel());
    if (const OvFeature *element = library ? library->elementAt(sourceRow) : nullptr)
        return element->virtualDirectory().compare(mFolder, Qt::CaseInsensitive) == 0;
    const QModelIndex index = sourceModel()->index(sourceRow, 0, sourceParent);
    return index.data(OvFeaturesModel::VirtualDirectoryRole).toString().compare(mFolder, Qt::CaseInsensitive) == 0;
}

bool OvFeaturesProxyModel::lessThan(const QModelIndex &left, const QModelIndex &right) const
{
    const OvFeature a = OvFeaturesModel::elementOf(left);
    const OvFeature b = OvFeaturesModel::elementOf(right);
    const bool aFolder = a.type() == OvFeatureElementType::Folder;
    const bool bFolder = b.type() == OvFeatureElementType::Folder;
    // In ascending order a folder is less than anything else; sort keys decide only between two
    // folders or two non-folders.
    if (aFolder != bFolder)
        return aFolder;
    // Code unit by code unit: upper-case letters before lower-case ones.
    return a.sortKey() < b.sortKey();
}
