/*
 * Reshapes the day tree by arithmetic on row numbers, keeping no list of rows. topVisitCount and
 * firstDayUsedUp say how the newest day is split, and folderRow and both mapping methods derive
 * their rows from these two. A visit inside a folder carries its row in the filter model, two
 * models down, from which parent finds its day again. As those numbers shift with the history, a
 * change of the tree's rows or layout resets the whole model, and old indexes lapse with it.
 */
#include "browser/WBHistoryMenuModel.h"

#include "browser/WBHistoryTreeModel.h"

#include <algorithm>

WBHistoryMenuModel::WBHistoryMenuModel(WBHistoryTreeModel *sourceModel, QObject *parent)
    : QAbstractProxyModel(parent)
    , mTreeModel(sourceModel)
{
    setSourceModel(sourceModel);
    // The rows are laid out anew from the days at every change of the tree.
    const auto begin = [this]() { beginResetModel(); };
    const auto end = [this]() { endResetModel(); };
    // One new visit can change two levels at once: with 15 visits in the newest day, a sixteenth
    // pushes the oldest of them into a folder that did not exist before. A reset covers that
    // without working out moves.
    connect(sourceModel, &QAbstractItemModel::modelAboutToBeReset, this, begin);
    connect(sourceModel, &QAbstractItemModel::modelReset, this, end);
    connect(sourceModel, &QAbstractItemModel::layoutAboutToBeChanged, this, begin);
    connect(sourceModel, &QAbstractItemModel::layoutChanged, this, end);
    connect(sourceModel, &QAbstractItemModel::rowsAboutToBeInserted, this, begin);
    connect(sourceModel, &QAbstractItemModel::rowsInserted, this, end);
    connect(sourceModel, &QAbstractItemModel::rowsAboutToBeRemoved, this, begin);
    connect(sourceModel, &QAbstractItemModel::rowsRemoved, this, end);
}

QAbstractItemModel *WBHistoryMenuModel::filterModel() const
{
    return mTreeModel->sourceModel();
}

int WBHistoryMenuModel::topVisitCount() const
{
    if (mTreeModel->rowCount() == 0)
        return 0;
    return std::min(maxTopVisits, mTreeModel->rowCount(mTreeModel->index(0, 0)));
}

bool WBHistoryMenuModel::firstDayUsedUp() const
{
    // With 15 visits or fewer the top takes the whole day; with 16, one is left for a folder.
    return mTreeModel->rowCount() > 0 && topVisitCount() == mTreeModel->rowCount(mTreeModel->index(0, 0));
}

int WBHistoryMenuModel::folderRow(int day) const
{
    // With 20 visits in the newest day, day 1 gets row 15 + 1 = 16, behind the newest day's folder
    // at 15; with 4 visits that folder is missing and day 1 gets 4 + 1 - 1 = 4.
    return topVisitCount() + day - (firstDayUsedUp() ? 1 : 0);
}

int WBHistoryMenuModel::columnCount(const QModelIndex &parent) const
{
    return mTreeModel->columnCount(mapToSource(parent));
}

int WBHistoryMenuModel::rowCount(const QModelIndex &parent) const
{
    if (parent.column() > 0)
        return 0;
    const int top = topVisitCount();
    // The row that a folder after the last day would get equals the number of rows.
    if (!parent.isValid())
        return folderRow(mTreeModel->rowCount());
    if (parent.internalId() == topLevel && parent.row() < top)
        return 0;
    const QModelIndex treeIndex = mapToSource(parent);
    const int rows = mTreeModel->rowCount(treeIndex);
    const bool firstDay = treeIndex.isValid() && !treeIndex.parent().isValid() && treeIndex.row() == 0;
    return firstDay ? rows - top : rows;
}

QModelIndex WBHistoryMenuModel::mapToSource(const QModelIndex &proxyIndex) const
{
    if (!proxyIndex.isValid())
        return QModelIndex();
    if (proxyIndex.internalId() == topLevel) {
        const int top = topVisitCount();
        if (proxyIndex.row() < top)
            return mTreeModel->index(proxyIndex.row(), proxyIndex.column(), mTreeModel->index(0, 0));
        // Undoes folderRow: without a folder for the newest day, the first folder row stands for
        // day 1.
        const int day = proxyIndex.row() - top + (firstDayUsedUp() ? 1 : 0);
        return mTreeModel->index(day, proxyIndex.column());
    }
    return mTreeModel->mapFromSource(filterModel()->index(int(proxyIndex.internalId()), proxyIndex.column()));
}

QModelIndex WBHistoryMenuModel::mapFromSource(const QModelIndex &sourceIndex) const
{
    if (!sourceIndex.isValid())
        return QModelIndex();
    const QModelIndex day = sourceIndex.parent();
    if (!day.isValid()) {
        if (sourceIndex.row() == 0 && firstDayUsedUp())
            return QModelIndex();
        return createIndex(folderRow(sourceIndex.row()), sourceIndex.column(), topLevel);
    }
    const int top = day.row() == 0 ? topVisitCount() : 0;
    if (sourceIndex.row() < top)
        return createIndex(sourceIndex.row(), sourceIndex.column(), topLevel);
    const int filterRow = mTreeModel->mapToSource(sourceIndex).row();
    return createIndex(sourceIndex.row() - top, sourceIndex.column(), quintptr(filterRow));
}

QModelIndex WBHistoryMenuModel::index(int row, int column, const QModelIndex &parent) const
{
    if (row < 0 || column < 0 || column >= columnCount(parent) || parent.column() > 0
        || row >= rowCount(parent))
        return QModelIndex();
    if (!parent.isValid())
        return createIndex(row, column, topLevel);

    const QModelIndex treeParent = mapToSource(parent);
    // The first visits of the newest day are shown at the top, so row 0 of its folder is its
    // sixteenth visit.
    const int offset = treeParent.row() == 0 ? topVisitCount() : 0;
    const QModelIndex treeIndex = mTreeModel->index(row + offset, column, treeParent);
    int id = mTreeModel->mapToSource(treeIndex).row();
    if (id == -1)
        id = treeIndex.row();
    return createIndex(row, column, quintptr(id));
}

QModelIndex WBHistoryMenuModel::parent(const QModelIndex &index) const
{
    if (!index.isValid() || index.internalId() == topLevel)
        return QModelIndex();
    // The visit's row in the filter model leads to its tree row, whose parent is the day.
    const QModelIndex treeIndex = mTreeModel->mapFromSource(filterModel()->index(int(index.internalId()), 0));
    const QModelIndex day = treeIndex.parent();
    return createIndex(folderRow(day.row()), day.column(), topLevel);
}
