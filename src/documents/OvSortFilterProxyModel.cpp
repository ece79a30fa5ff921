#include "documents/OvSortFilterProxyModel.h"

#include "documents/OvDocumentTreeModel.h"

OvSortFilterProxyModel::OvSortFilterProxyModel()
{
    setDynamicSortFilter(true);
    setSortCaseSensitivity(Qt::CaseInsensitive);
}

bool OvSortFilterProxyModel::lessThan(const QModelIndex &left, const QModelIndex &right) const
{
    // Never less than each other: a stable sort leaves them in the tree's order.
    if (const auto *tree = qobject_cast<const OvDocumentTreeModel *>(sourceModel())) {
        if (tree->isCatalog(left) || tree->isCatalog(right))
            return false;
    }
    return QSortFilterProxyModel::lessThan(left, right);
}
