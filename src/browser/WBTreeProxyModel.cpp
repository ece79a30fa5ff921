/*
 * Sorts by the history model's date-time role and applies the case-insensitive filter only below
 * the top level, because a rejected top row would hide its children too.
 */
#include "browser/WBTreeProxyModel.h"

#include "browser/WBHistoryModel.h"

WBTreeProxyModel::WBTreeProxyModel(QObject *parent)
    : QSortFilterProxyModel(parent)
{
    setSortRole(WBHistoryModel::HistoryDateTimeRole);
    setFilterCaseSensitivity(Qt::CaseInsensitive);
}

bool WBTreeProxyModel::filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const
{
    if (!sourceParent.isValid())
        return true;
    return QSortFilterProxyModel::filterAcceptsRow(sourceRow, sourceParent);
}
