/*
 * Presents the store's list as table rows without keeping a copy: data reads the entries at each
 * call, and the model holds just a row count of its own. That count changes between the begin and
 * end calls that announce a change, so it may lag behind the store, and unannounced turns the gap
 * into an offset between row and entry. Removal goes the other way, from here into the store.
 */
#include "browser/WBHistoryModel.h"

#include "browser/WBHistoryManager.h"

#include <QFileInfo>
#include <QUrl>

#include <algorithm>

WBHistoryModel::WBHistoryModel(WBHistoryManager *history, QObject *parent)
    : QAbstractTableModel(parent)
    , mHistory(history)
    , mRows(history->entries().count())
{
    connect(history, &WBHistoryManager::historyReset, this, &WBHistoryModel::historyReset);
    connect(history, &WBHistoryManager::entryRemoved, this, &WBHistoryModel::historyReset);
    connect(history, &WBHistoryManager::entryAdded, this, &WBHistoryModel::entryAdded);
    connect(history, &WBHistoryManager::entryUpdated, this, &WBHistoryModel::entryUpdated);
}

void WBHistoryModel::historyReset()
{
    // While removeRows installs its list, the rows are already being announced as removed; a reset
    // inside that pair would break the sequence views rely on.
    if (mReplacing)
        return;
    beginResetModel();
    mRows = mHistory->entries().count();
    endResetModel();
}

void WBHistoryModel::entryAdded()
{
    beginInsertRows(QModelIndex(), 0, 0);
    ++mRows;
    endInsertRows();
}

void WBHistoryModel::entryUpdated(int offset)
{
    // With one visit not yet announced, entry 3 is row 2; entry 0 becomes row -1, which gives an
    // invalid index, and nothing is emitted.
    const QModelIndex idx = index(offset - unannounced(), 0);
    if (idx.isValid())
        emit dataChanged(idx, idx);
}

int WBHistoryModel::unannounced() const
{
    return std::max(0, mHistory->entries().count() - mRows);
}

QVariant WBHistoryModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole) {
        switch (section) {
        case 0:
            return tr("Title");
        case 1:
            return tr("Address");
        }
    }
    return QAbstractTableModel::headerData(section, orientation, role);
}

QVariant WBHistoryModel::data(const QModelIndex &index, int role) const
{
    const QList<WBHistoryItem> lst = mHistory->entries();
    const int entry = index.row() + unannounced();
    if (!index.isValid() || entry < 0 || entry >= lst.size())
        return QVariant();

    const WBHistoryItem &item = lst.at(entry);
    switch (role) {
    case HistoryDateTimeRole:
        return item.dateTime;
    case HistoryDateRole:
        return item.dateTime.date();
    case HistoryUrlRole:
        return QUrl(item.url);
    case HistoryUrlTextRole:
        return item.url;
    case Qt::DisplayRole:
    case Qt::EditRole:
        switch (index.column()) {
        case 0:
            if (item.title.isEmpty()) {
                // An untitled visit takes the last part of its path: /docs/guide.html shows
                // guide.html, while /docs/ has no such part and shows the address.
                const QString page = QFileInfo(QUrl(item.url).path()).fileName();
                return page.isEmpty() ? item.url : page;
            }
            return item.title;
        case 1:
            return item.url;
        }
    }
    return QVariant();
}

int WBHistoryModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : 2;
}

int WBHistoryModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : mRows;
}

bool WBHistoryModel::removeRows(int row, int count, const QModelIndex &parent)
{
    if (parent.isValid() || row < 0 || count < 1 || row + count > rowCount(parent))
        return false;

    const int lastRow = row + count - 1;
    beginRemoveRows(parent, row, lastRow);
    QList<WBHistoryItem> lst = mHistory->entries();
    // Skips entries not yet announced, which stand before row 0 in the store's list.
    const int first = row + unannounced();
    lst.erase(lst.begin() + first, lst.begin() + first + count);
    mReplacing = true;
    mHistory->replaceEntries(lst);
    mReplacing = false;
    // Lowered before endRemoveRows, as views may ask for rowCount as soon as that signals.
    mRows -= count;
    endRemoveRows();
    // The store's expiry may have dropped more on the way.
    if (mRows != mHistory->entries().count())
        historyReset();
    return true;
}
