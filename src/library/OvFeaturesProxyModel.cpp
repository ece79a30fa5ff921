#include "library/OvFeaturesProxyModel.h"

#include "library/OvFeature.h"
#include "library/OvFeaturesModel.h"

#include <QRegularExpression>

OvFeaturesProxyModel::OvFeaturesProxyModel(QObject *parent)
    : QSortFilterProxyModel(parent)
{
    setDynamicSortFilter(true);
}

void OvFeaturesProxyModel::setFolder(const QString &virtualPath)
{
    setFilterRegularExpression(
        QRegularExpression(QRegularExpression::anchoredPattern(QRegularExpression::escape(virtualPath)),
                           QRegularExpression::CaseInsensitiveOption));
}

bool OvFeaturesProxyModel::filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const
{
    const QModelIndex index = sourceModel()->index(sourceRow, 0, sourceParent);
    const QString directory = index.data(OvFeaturesModel::VirtualDirectoryRole).toString();
    return filterRegularExpression().match(directory).hasMatch();
}

bool OvFeaturesProxyModel::lessThan(const QModelIndex &left, const QModelIndex &right) const
{
    const OvFeature a = left.data(OvFeaturesModel::FeatureRole).value<OvFeature>();
    const OvFeature b = right.data(OvFeaturesModel::FeatureRole).value<OvFeature>();
    const bool aFolder = a.type() == OvFeatureElementType::Folder;
    const bool bFolder = b.type() == OvFeatureElementType::Folder;
    if (aFolder != bFolder)
        return aFolder;
    // Code unit by code unit: upper-case letters before lower-case ones.
    return a.sortKey() < b.sortKey();
}
