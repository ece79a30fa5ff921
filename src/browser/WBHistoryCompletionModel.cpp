/*
 * Stores no rows of its own: indexes come from row arithmetic and each text is read from the
 * source when asked for, with data() going through mapToSource(). setSourceModel() connects the
 * source's signals in pairs, where an "about to" signal opens a reset and the matching finished
 * signal closes it. Changed data is passed on as a range of twice the rows, without a reset.
 */
#include "browser/WBHistoryCompletionModel.h"

#include "browser/WBHistoryModel.h"

#include <QUrl>

WBHistoryCompletionModel::WBHistoryCompletionModel(QObject *parent)
    : QAbstractProxyModel(parent)
{
}

QVariant WBHistoryCompletionModel::data(const QModelIndex &index, int role) const
{
    if (sourceModel() && (role == Qt::EditRole || role == Qt::DisplayRole) && index.isValid()) {
        // The proxy's single column maps to source column 0, so the address is taken from the
        // sibling in column 1.
        const QModelIndex idx = mapToSource(index);
        const QString urlText = idx.sibling(idx.row(), 1).data(WBHistoryModel::HistoryUrlTextRole).toString();
        if (index.row() % 2 == 0)
            return urlText;
        QString bare = QUrl(urlText).toString(QUrl::RemoveScheme | QUrl::RemoveUserInfo | QUrl::StripTrailingSlash);
        // What is left of the authority's "//"; an address without one
        // (about:, data:) keeps all its characters.
        if (bare.startsWith(QLatin1String("//")))
            bare.remove(0, 2);
        return bare;
    }
    return QAbstractProxyModel::data(index, role);
}

int WBHistoryCompletionModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() || !sourceModel() ? 0 : sourceModel()->rowCount(parent) * 2;
}

int WBHistoryCompletionModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : 1;
}

QModelIndex WBHistoryCompletionModel::mapFromSource(const QModelIndex &sourceIndex) const
{
    // Picks the even row of the pair, so source row 3 gives row 6. A source index in column 1, or
    // an invalid one (row -1 becomes -2), fails the range check in index() and comes back invalid.
    return index(sourceIndex.row() * 2, sourceIndex.column());
}

QModelIndex WBHistoryCompletionModel::mapToSource(const QModelIndex &proxyIndex) const
{
    if (!sourceModel() || !proxyIndex.isValid())
        return QModelIndex();
    // Integer division takes both rows of a pair to the same source row: 6 / 2 and 7 / 2 are 3.
    return sourceModel()->index(proxyIndex.row() / 2, proxyIndex.column());
}

QModelIndex WBHistoryCompletionModel::index(int row, int column, const QModelIndex &parent) const
{
    if (row < 0 || row >= rowCount(parent) || column < 0 || column >= columnCount(parent))
        return QModelIndex();
    return createIndex(row, column);
}

QModelIndex WBHistoryCompletionModel::parent(const QModelIndex &) const
{
    return QModelIndex();
}

void WBHistoryCompletionModel::setSourceModel(QAbstractItemModel *newSourceModel)
{
    beginResetModel();
    // Must come before the base class replaces sourceModel(); an old source left connected would
    // go on resetting this model.
    if (sourceModel())
        disconnect(sourceModel(), nullptr, this, nullptr);
    QAbstractProxyModel::setSourceModel(newSourceModel);
    if (newSourceModel) {
        connect(newSourceModel, &QAbstractItemModel::modelAboutToBeReset, this,
                &WBHistoryCompletionModel::sourceAboutToChange);
        connect(newSourceModel, &QAbstractItemModel::modelReset, this, &WBHistoryCompletionModel::sourceReset);
        connect(newSourceModel, &QAbstractItemModel::rowsAboutToBeInserted, this,
                &WBHistoryCompletionModel::sourceAboutToChange);
        connect(newSourceModel, &QAbstractItemModel::rowsInserted, this, &WBHistoryCompletionModel::sourceReset);
        connect(newSourceModel, &QAbstractItemModel::rowsAboutToBeRemoved, this,
                &WBHistoryCompletionModel::sourceAboutToChange);
        connect(newSourceModel, &QAbstractItemModel::rowsRemoved, this, &WBHistoryCompletionModel::sourceReset);
        connect(newSourceModel, &QAbstractItemModel::dataChanged, this,
                &WBHistoryCompletionModel::sourceDataChanged);
    }
    endResetModel();
}

void WBHistoryCompletionModel::sourceAboutToChange()
{
    // Left open on purpose: sourceReset() closes it once the source has finished changing.
    beginResetModel();
}

void WBHistoryCompletionModel::sourceReset()
{
    endResetModel();
}

void WBHistoryCompletionModel::sourceDataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight)
{
    // Source rows 2 to 3 become rows 4 to 7. The source's columns are ignored, because a change in
    // either could alter the one text shown here.
    const QModelIndex first = index(topLeft.row() * 2, 0);
    const QModelIndex last = index(bottomRight.row() * 2 + 1, 0);
    if (first.isValid() && last.isValid())
        emit dataChanged(first, last);
}
