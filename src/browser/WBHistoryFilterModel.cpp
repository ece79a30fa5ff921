/*
 * Shows a subset of the source's rows through an index built lazily by rebuildIndex(): a list of
 * row numbers counted from the end, and a hash from address to the same number. Queries build the
 * index when needed, and the number travels in each model index as its internal id, from which
 * mapToSource() finds the source row. A single visit inserted at the top updates list and hash in
 * place; other insertions, resets and foreign removals discard them. removeRows() removes from the
 * source itself and silences the slots that would otherwise report the same change again.
 */
#include "browser/WBHistoryFilterModel.h"

#include "browser/WBHistoryModel.h"

#include <QSet>

#include <algorithm>
#include <functional>

WBHistoryFilterModel::WBHistoryFilterModel(QAbstractItemModel *sourceModel, QObject *parent)
    : QAbstractProxyModel(parent)
{
    setSourceModel(sourceModel);
}

void WBHistoryFilterModel::setSourceModel(QAbstractItemModel *newSourceModel)
{
    beginResetModel();
    if (sourceModel())
        disconnect(sourceModel(), nullptr, this, nullptr);
    QAbstractProxyModel::setSourceModel(newSourceModel);
    // The numbers belong to the old source's rows; the next query builds them anew.
    mBuilt = false;
    if (newSourceModel) {
        connect(newSourceModel, &QAbstractItemModel::modelAboutToBeReset, this,
                &WBHistoryFilterModel::sourceAboutToBeReset);
        connect(newSourceModel, &QAbstractItemModel::modelReset, this, &WBHistoryFilterModel::sourceReset);
        connect(newSourceModel, &QAbstractItemModel::dataChanged, this, &WBHistoryFilterModel::sourceDataChanged);
        connect(newSourceModel, &QAbstractItemModel::rowsInserted, this, &WBHistoryFilterModel::sourceRowsInserted);
        // Removals nobody here asked for are followed by a reset.
        connect(newSourceModel, &QAbstractItemModel::rowsAboutToBeRemoved, this,
                &WBHistoryFilterModel::sourceAboutToBeReset);
        connect(newSourceModel, &QAbstractItemModel::rowsRemoved, this, &WBHistoryFilterModel::sourceReset);
    }
    endResetModel();
}

QString WBHistoryFilterModel::urlOfSourceRow(int row) const
{
    return sourceModel()->index(row, 0).data(WBHistoryModel::HistoryUrlTextRole).toString();
}

void WBHistoryFilterModel::rebuildIndex() const
{
    if (mBuilt)
        return;
    mSourceRow.clear();
    mHistoryHash.clear();
    const int count = sourceModel() ? sourceModel()->rowCount() : 0;
    mHistoryHash.reserve(count);
    for (int i = 0; i < count; ++i) {
        const QString url = urlOfSourceRow(i);
        // Source rows run from newest to oldest, so the first time an address is met is its latest
        // visit. With the visits A, B, A, C the list becomes 4, 3, 1 and the hash A=4, B=3, C=1;
        // the second A is skipped.
        if (!mHistoryHash.contains(url)) {
            mSourceRow.append(count - i);
            mHistoryHash.insert(url, count - i);
        }
    }
    mBuilt = true;
}

bool WBHistoryFilterModel::containsUrl(const QString &url) const
{
    rebuildIndex();
    return mHistoryHash.contains(url);
}

int WBHistoryFilterModel::rowOfUrl(const QString &url) const
{
    rebuildIndex();
    const auto it = mHistoryHash.constFind(url);
    // 0 is also the row of the newest visit, so a caller that must tell the two apart asks
    // containsUrl().
    return it == mHistoryHash.constEnd() ? 0 : sourceModel()->rowCount() - *it;
}

QVariant WBHistoryFilterModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    return sourceModel() ? sourceModel()->headerData(section, orientation, role) : QVariant();
}

int WBHistoryFilterModel::rowCount(const QModelIndex &parent) const
{
    rebuildIndex();
    return parent.isValid() ? 0 : mSourceRow.count();
}

int WBHistoryFilterModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : 2;
}

QModelIndex WBHistoryFilterModel::mapToSource(const QModelIndex &proxyIndex) const
{
    if (!proxyIndex.isValid() || !sourceModel())
        return QModelIndex();
    // C of the example has id 1 and source row 4 - 1 = 3. After one more visit at the top the
    // count is 5 and the same id gives row 4, where C now is.
    const int sourceRow = sourceModel()->rowCount() - int(proxyIndex.internalId());
    return sourceModel()->index(sourceRow, proxyIndex.column());
}

QModelIndex WBHistoryFilterModel::mapFromSource(const QModelIndex &sourceIndex) const
{
    rebuildIndex();
    if (!sourceIndex.isValid())
        return QModelIndex();
    const QString url = sourceIndex.data(WBHistoryModel::HistoryUrlTextRole).toString();
    if (!mHistoryHash.contains(url))
        return QModelIndex();

    // The stored numbers fall row by row.
    const int fromEnd = sourceModel()->rowCount() - sourceIndex.row();
    // The list falls strictly, so a binary search with greater finds the first number not above
    // fromEnd. In 4, 3, 1 the older A at source row 2 has fromEnd 2; the search stops at 1, which
    // is no match.
    const auto it = std::lower_bound(mSourceRow.cbegin(), mSourceRow.cend(), fromEnd, std::greater<int>());
    // An older visit of an address has no row of its own.
    if (it == mSourceRow.cend() || *it != fromEnd)
        return QModelIndex();
    return createIndex(int(it - mSourceRow.cbegin()), sourceIndex.column(), quintptr(fromEnd));
}

QModelIndex WBHistoryFilterModel::index(int row, int column, const QModelIndex &parent) const
{
    rebuildIndex();
    if (row < 0 || row >= rowCount(parent) || column < 0 || column >= columnCount(parent))
        return QModelIndex();
    return createIndex(row, column, quintptr(mSourceRow.at(row)));
}

QModelIndex WBHistoryFilterModel::parent(const QModelIndex &) const
{
    return QModelIndex();
}

void WBHistoryFilterModel::sourceAboutToBeReset()
{
    // During removeRows() the reset or row removal is already open, and a second one must not be
    // nested in it.
    if (!mRemoving)
        beginResetModel();
}

void WBHistoryFilterModel::sourceReset()
{
    if (mRemoving)
        return;
    // Cleared before the reset ends, since views query the rows again as soon as it does.
    mBuilt = false;
    endResetModel();
}

void WBHistoryFilterModel::sourceDataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight)
{
    if (!mBuilt)
        return;
    // Neighbouring source rows need not be neighbours here, and some have no row at all, so each
    // is mapped and reported alone.
    for (int row = topLeft.row(); row <= bottomRight.row(); ++row) {
        const QModelIndex first = mapFromSource(topLeft.sibling(row, topLeft.column()));
        if (first.isValid())
            emit dataChanged(first, first.sibling(first.row(), bottomRight.column()));
    }
}

void WBHistoryFilterModel::sourceRowsInserted(const QModelIndex &parent, int start, int end)
{
    // Not built: the next query builds it with the new visit.
    if (!mBuilt || parent.isValid())
        return;
    // The store only ever adds its newest visit at the top.
    if (start != 0 || end != 0) {
        beginResetModel();
        mBuilt = false;
        endResetModel();
        return;
    }

    // The count already includes the new visit. The numbers of the older rows remain right, as
    // their distance from the end has not changed.
    const int count = sourceModel()->rowCount();
    const QString url = urlOfSourceRow(start);
    const auto it = mHistoryHash.constFind(url);
    if (it != mHistoryHash.constEnd()) {
        // The address moves to the top: its row at the older visit goes.
        const int oldRow = mapFromSource(sourceModel()->index(count - *it, 0)).row();
        // With 4, 3, 1 and a new visit to C, the count is 5 and C is found at row 2. Its removal
        // leaves 4, 3, and the insertion below makes 5, 4, 3. The hash entry has to last until the
        // row is found, because mapFromSource() looks the address up there.
        beginRemoveRows(QModelIndex(), oldRow, oldRow);
        mSourceRow.removeAt(oldRow);
        mHistoryHash.remove(url);
        endRemoveRows();
    }
    beginInsertRows(QModelIndex(), 0, 0);
    mHistoryHash.insert(url, count - start);
    mSourceRow.prepend(count);
    endInsertRows();
}

bool WBHistoryFilterModel::removeRows(int row, int count, const QModelIndex &parent)
{
    // The call to rowCount() also builds the index, which the reads of mSourceRow below rely on.
    if (row < 0 || count < 1 || row + count > rowCount(parent) || parent.isValid())
        return false;

    // Every visit between the first and the last row's goes, older visits of
    // addresses shown above among them.
    const int sourceCount = sourceModel()->rowCount();
    // Removing rows 1 and 2 (B and C) from A, B, A, C gives first = 4 - 3 = 1 and last = 4 - 1 =
    // 3, so three visits go, the older A included.
    const int first = sourceCount - mSourceRow.at(row);
    const int last = sourceCount - mSourceRow.at(row + count - 1);

    // An address of the rows removed that was visited before the last of
    // them comes back at that older visit: the rows change more than by the
    // removal, and the model is reset instead.
    QSet<QString> removed;
    for (int r = row; r < row + count; ++r)
        removed.insert(urlOfSourceRow(sourceCount - mSourceRow.at(r)));
    bool reappears = false;
    // Only visits past the last one removed can bring an address back. Removing row 0 (A) alone
    // leaves the A at source row 2, so here the model is reset.
    for (int s = last + 1; s < sourceCount && !reappears; ++s)
        reappears = removed.contains(urlOfSourceRow(s));

    // Set before the source is touched, so that its removal signals do not start a reset of their
    // own.
    mRemoving = true;
    if (reappears)
        beginResetModel();
    else
        beginRemoveRows(parent, row, row + count - 1);
    const bool done = sourceModel()->removeRows(first, last - first + 1);
    mBuilt = false;
    if (reappears) {
        endResetModel();
    } else {
        // The new numbers are needed before the persistent indexes can be corrected.
        rebuildIndex();
        // The rows above keep their places, but the source lost rows below
        // them: their numbers from the end are smaller now.
        const QModelIndexList persistent = persistentIndexList();
        // In the removal of B and C, the index of A in row 0 held 4, but one visit is left and its
        // number is now 1; with the old id mapToSource() would give row -3. Rows below the removed
        // ones keep their numbers, because their source rows and the count fall by the same
        // amount.
        QModelIndexList from;
        QModelIndexList to;
        for (const QModelIndex &idx : persistent) {
            if (idx.row() < row) {
                from << idx;
                to << createIndex(idx.row(), idx.column(), quintptr(mSourceRow.at(idx.row())));
            }
        }
        changePersistentIndexList(from, to);
        endRemoveRows();
    }
    mRemoving = false;
    return done;
}
