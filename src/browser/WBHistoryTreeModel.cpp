/*
 * Groups a flat, date-ordered source into days by means of one list, mDayStarts, holding the first
 * row of each day; row counts and both mappings are computed from it. The list is counted when
 * first needed and dropped when the source resets. For a single new visit at the top, and for
 * removals, it is adjusted in step with the row signals, so that views keep their place. The
 * source changes before or after this model has told its own rows, and mShiftFrom and mShift
 * bridge the two numberings meanwhile.
 */
#include "browser/WBHistoryTreeModel.h"

#include "browser/WBHistoryModel.h"

#include <QDate>
#include <QIcon>

#include <algorithm>

WBHistoryTreeModel::WBHistoryTreeModel(QAbstractItemModel *sourceModel, QObject *parent)
    : QAbstractProxyModel(parent)
{
    setSourceModel(sourceModel);
}

void WBHistoryTreeModel::setSourceModel(QAbstractItemModel *newSourceModel)
{
    beginResetModel();
    if (sourceModel())
        disconnect(sourceModel(), nullptr, this, nullptr);
    QAbstractProxyModel::setSourceModel(newSourceModel);
    if (newSourceModel) {
        connect(newSourceModel, &QAbstractItemModel::modelAboutToBeReset, this,
                &WBHistoryTreeModel::sourceAboutToBeReset);
        connect(newSourceModel, &QAbstractItemModel::modelReset, this, &WBHistoryTreeModel::sourceReset);
        connect(newSourceModel, &QAbstractItemModel::layoutAboutToBeChanged, this,
                &WBHistoryTreeModel::sourceAboutToBeReset);
        connect(newSourceModel, &QAbstractItemModel::layoutChanged, this, &WBHistoryTreeModel::sourceReset);
        connect(newSourceModel, &QAbstractItemModel::rowsInserted, this, &WBHistoryTreeModel::sourceRowsInserted);
        connect(newSourceModel, &QAbstractItemModel::rowsAboutToBeRemoved, this,
                &WBHistoryTreeModel::sourceRowsAboutToBeRemoved);
        connect(newSourceModel, &QAbstractItemModel::rowsRemoved, this, &WBHistoryTreeModel::sourceRowsRemoved);
        connect(newSourceModel, &QAbstractItemModel::dataChanged, this, &WBHistoryTreeModel::sourceDataChanged);
    }
    // Goes before endResetModel, since views start asking again at that signal and would get the
    // former source's days.
    forgetDayStarts();
    endResetModel();
}

int WBHistoryTreeModel::rowsKnown() const
{
    return sourceModel() ? sourceModel()->rowCount() - mShift : 0;
}

int WBHistoryTreeModel::toSourceRow(int row) const
{
    // With mShiftFrom 5 and mShift 3, row 4 is source row 4 and row 5 is source row 8.
    return row < mShiftFrom ? row : row + mShift;
}

int WBHistoryTreeModel::fromSourceRow(int sourceRow) const
{
    if (sourceRow < mShiftFrom)
        return sourceRow;
    // In such a case source rows 5 to 7 have no row here, and source row 8 is row 5.
    if (sourceRow < mShiftFrom + mShift)
        return -1;
    return sourceRow - mShift;
}

QDate WBHistoryTreeModel::dateOfRow(int row) const
{
    return sourceModel()->index(toSourceRow(row), 0).data(WBHistoryModel::HistoryDateRole).toDate();
}

void WBHistoryTreeModel::computeDayStarts() const
{
    if (mDayStartsKnown)
        return;
    mDayStarts.clear();
    QDate previous;
    const int rows = rowsKnown();
    for (int row = 0; row < rows; ++row) {
        const QDate date = dateOfRow(row);
        // Rows dated Tuesday, Tuesday, Monday give the starts 0 and 2. The test for row 0 opens a
        // day even if its date is invalid and so equal to the empty `previous`.
        if (row == 0 || date != previous)
            mDayStarts.append(row);
        previous = date;
    }
    mDayStartsKnown = true;
}

void WBHistoryTreeModel::forgetDayStarts()
{
    mDayStarts.clear();
    mDayStartsKnown = false;
}

int WBHistoryTreeModel::dayStartRow(int day) const
{
    if (day <= 0)
        return 0;
    computeDayStarts();
    if (day < mDayStarts.count())
        return mDayStarts.at(day);
    // With starts 0 and 2 and 5 rows, day 1 ends at 5 and so has 5 - 2 = 3 visits.
    return rowsKnown();
}

QVariant WBHistoryTreeModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    return sourceModel() ? sourceModel()->headerData(section, orientation, role) : QVariant();
}

QVariant WBHistoryTreeModel::data(const QModelIndex &index, int role) const
{
    if (index.isValid() && index.internalId() == 0) {
        const int start = dayStartRow(index.row());
        if (role == Qt::DisplayRole || role == Qt::EditRole) {
            if (index.column() == 0) {
                const QDate date = dateOfRow(start);
                if (date == QDate::currentDate())
                    return tr("Earlier Today");
                return date.toString(QStringLiteral("dddd, MMMM d, yyyy"));
            }
            // Asked at column 0, because rowCount gives 0 for a parent in another column.
            if (index.column() == 1)
                return tr("%1 items").arg(rowCount(index.sibling(index.row(), 0)));
        }
        if (index.column() == 0) {
            if (role == Qt::DecorationRole)
                return QIcon(QStringLiteral(":history.png"));
            if (role == WBHistoryModel::HistoryDateRole)
                return dateOfRow(start);
        }
    }
    return QAbstractProxyModel::data(index, role);
}

int WBHistoryTreeModel::columnCount(const QModelIndex &parent) const
{
    return sourceModel() ? sourceModel()->columnCount(mapToSource(parent)) : 0;
}

int WBHistoryTreeModel::rowCount(const QModelIndex &parent) const
{
    // The invalid root index has identifier 0 as well, so this turns visits away and lets the root
    // and the days through.
    if (parent.internalId() != 0 || parent.column() > 0 || !sourceModel())
        return 0;
    if (parent.isValid())
        return dayStartRow(parent.row() + 1) - dayStartRow(parent.row());
    computeDayStarts();
    return mDayStarts.count();
}

QModelIndex WBHistoryTreeModel::mapToSource(const QModelIndex &proxyIndex) const
{
    if (!proxyIndex.isValid() || proxyIndex.internalId() == 0 || !sourceModel())
        return QModelIndex();
    const int row = dayStartRow(int(proxyIndex.internalId()) - 1) + proxyIndex.row();
    return sourceModel()->index(toSourceRow(row), proxyIndex.column());
}

QModelIndex WBHistoryTreeModel::mapFromSource(const QModelIndex &sourceIndex) const
{
    if (!sourceIndex.isValid())
        return QModelIndex();
    const int row = fromSourceRow(sourceIndex.row());
    if (row < 0)
        return QModelIndex();
    computeDayStarts();
    // The last day starting at or before the row.
    const auto after = std::upper_bound(mDayStarts.cbegin(), mDayStarts.cend(), row);
    // Starts 0 and 2 with row 3: both lie at or before it, so it is day 1, row 3 - 2 = 1,
    // identifier 2.
    const int day = std::max(0, int(after - mDayStarts.cbegin()) - 1);
    return createIndex(row - dayStartRow(day), sourceIndex.column(), quintptr(day + 1));
}

QModelIndex WBHistoryTreeModel::index(int row, int column, const QModelIndex &parent) const
{
    if (row < 0 || column < 0 || column >= columnCount(parent) || parent.column() > 0
        || row >= rowCount(parent))
        return QModelIndex();
    if (!parent.isValid())
        return createIndex(row, column, quintptr(0));
    return createIndex(row, column, quintptr(parent.row() + 1));
}

QModelIndex WBHistoryTreeModel::parent(const QModelIndex &index) const
{
    if (!index.isValid() || index.internalId() == 0)
        return QModelIndex();
    return createIndex(int(index.internalId()) - 1, 0, quintptr(0));
}

bool WBHistoryTreeModel::hasChildren(const QModelIndex &parent) const
{
    const QModelIndex grandparent = this->parent(parent);
    return !grandparent.isValid();
}

Qt::ItemFlags WBHistoryTreeModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsDragEnabled;
}

bool WBHistoryTreeModel::removeRows(int row, int count, const QModelIndex &parent)
{
    if (row < 0 || count < 1 || row + count > rowCount(parent) || !sourceModel())
        return false;
    // The rows here change through the signals the source sends while removing, not in this
    // method.
    if (parent.isValid())
        return sourceModel()->removeRows(row + dayStartRow(parent.row()), count);
    // From the last day up: removing a day moves the rows after it, while the starts of the days
    // still to go stay valid.
    for (int day = row + count - 1; day >= row; --day) {
        const int start = dayStartRow(day);
        if (!sourceModel()->removeRows(start, dayStartRow(day + 1) - start))
            return false;
    }
    return true;
}

void WBHistoryTreeModel::sourceAboutToBeReset()
{
    beginResetModel();
}

void WBHistoryTreeModel::sourceReset()
{
    forgetDayStarts();
    endResetModel();
}

void WBHistoryTreeModel::moveVisitsOfDays(int day, int delta)
{
    // Row insertion and removal adjust the rows of persistent indexes at the changed level, not
    // the identifiers of visits below it. With delta 1 a visit of day 2 goes from identifier 3 to
    // 4; without this it would point into the neighbouring day.
    const QModelIndexList persistent = persistentIndexList();
    QModelIndexList from;
    QModelIndexList to;
    for (const QModelIndex &idx : persistent) {
        if (int(idx.internalId()) > day) {
            from << idx;
            to << createIndex(idx.row(), idx.column(), quintptr(int(idx.internalId()) + delta));
        }
    }
    changePersistentIndexList(from, to);
}

void WBHistoryTreeModel::sourceRowsInserted(const QModelIndex &parent, int start, int end)
{
    if (parent.isValid())
        return;
    // Anything but the newest visit arriving at the top, or days nobody has
    // seen yet: counted again.
    if (!mDayStartsKnown || start != 0 || end != 0) {
        forgetDayStarts();
        beginResetModel();
        endResetModel();
        return;
    }

    // Until told, the known days stand one row further down the source.
    mShiftFrom = 0;
    // The source already holds the new visit at row 0; with the shift, dateOfRow(0) below reads
    // source row 1, the visit that was newest before.
    mShift = 1;
    const QDate date = sourceModel()->index(0, 0).data(WBHistoryModel::HistoryDateRole).toDate();
    const bool newDay = mDayStarts.isEmpty() || dateOfRow(0) != date;
    if (newDay) {
        beginInsertRows(QModelIndex(), 0, 0);
        for (int &dayStart : mDayStarts)
            ++dayStart;
        // Starts 0 and 2 have become 1 and 3, and now 0, 1 and 3.
        mDayStarts.prepend(0);
        mShift = 0;
        moveVisitsOfDays(0, 1);
        endInsertRows();
    } else {
        beginInsertRows(index(0, 0), 0, 0);
        // The newest day still starts at 0 and the days after it move down: 0 and 2 become 0 and
        // 3.
        for (int day = 1; day < mDayStarts.count(); ++day)
            ++mDayStarts[day];
        mShift = 0;
        endInsertRows();
    }
}

void WBHistoryTreeModel::sourceRowsAboutToBeRemoved(const QModelIndex &parent, int start, int end)
{
    // Stays false when the days were not counted, so that sourceRowsRemoved resets if somebody
    // counts them during the removal.
    mFollowedRemoval = false;
    if (parent.isValid() || !mDayStartsKnown)
        return;

    // From the last row up, so that the rows already gone are always the
    // ones from `i` + 1 to `end`: the rows after them stand that many
    // further on in the source, which still holds them all.
    mShiftFrom = end + 1;
    mShift = 0;
    int i = end;
    while (i >= start) {
        const auto after = std::upper_bound(mDayStarts.cbegin(), mDayStarts.cend(), i);
        const int day = int(after - mDayStarts.cbegin()) - 1;
        const int dayStart = mDayStarts.at(day);
        const int visits = dayStartRow(day + 1) - dayStart;
        // Both ends of the day must fall within the removal. With starts 0, 2 and 5, 7 rows, and
        // rows 3 to 6 going, day 2 goes whole (5 and 6); then rows 4 and 3 leave day 1 one at a
        // time, as its start 2 lies before 3.
        if (dayStart >= start && i == dayStart + visits - 1) {
            // The whole day goes.
            beginRemoveRows(QModelIndex(), day, day);
            mDayStarts.removeAt(day);
            for (int later = day; later < mDayStarts.count(); ++later)
                mDayStarts[later] -= visits;
            // The shift grows by the rows just told: once day 2 of that example is gone it starts
            // at 5 and is 2 long, so rowsKnown gives 7 - 2 = 5.
            mShiftFrom = dayStart;
            mShift += visits;
            // Starts at the day after: the visits of the removed day go with it.
            moveVisitsOfDays(day + 1, -1);
            endRemoveRows();
            i = dayStart - 1;
        } else {
            beginRemoveRows(index(day, 0), i - dayStart, i - dayStart);
            for (int later = day + 1; later < mDayStarts.count(); ++later)
                --mDayStarts[later];
            mShiftFrom = i;
            ++mShift;
            endRemoveRows();
            --i;
        }
    }
    mFollowedRemoval = true;
}

void WBHistoryTreeModel::sourceRowsRemoved()
{
    // The source has now dropped the rows itself, so both numberings agree again.
    mShiftFrom = 0;
    mShift = 0;
    if (mFollowedRemoval || !mDayStartsKnown)
        return;
    // Days counted while the source was removing rows no longer hold.
    forgetDayStarts();
    beginResetModel();
    endResetModel();
}

void WBHistoryTreeModel::sourceDataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight)
{
    if (!mDayStartsKnown)
        return;
    // Goes row by row, since a range in the source may span days and dataChanged needs both
    // corners under one parent.
    for (int row = topLeft.row(); row <= bottomRight.row(); ++row) {
        const QModelIndex first = mapFromSource(topLeft.sibling(row, topLeft.column()));
        if (first.isValid())
            emit dataChanged(first, first.sibling(first.row(), bottomRight.column()));
    }
}
