#pragma once

#include <QAbstractProxyModel>

class WBHistoryTreeModel;

// The day tree reshaped for a menu: the newest visits (at most 15, all of
// the newest day) stand at the top, followed by the day folders; the newest
// day's folder holds its visits beyond those, and is left out when there are
// none. A top-level row's identifier is -1; a row in a folder has the row of
// its visit in the filter model.
class WBHistoryMenuModel : public QAbstractProxyModel
{
    Q_OBJECT

public:
    static constexpr int maxTopVisits = 15;

    explicit WBHistoryMenuModel(WBHistoryTreeModel *sourceModel, QObject *parent = nullptr);

    int topVisitCount() const;

    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QModelIndex mapFromSource(const QModelIndex &sourceIndex) const override;
    QModelIndex mapToSource(const QModelIndex &proxyIndex) const override;
    QModelIndex index(int row, int column, const QModelIndex &parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex &index = QModelIndex()) const override;

private:
    static constexpr quintptr topLevel = quintptr(-1);

    // The newest day's visits all stand at the top: it gets no folder.
    bool firstDayUsedUp() const;
    // The top-level row of a day's folder.
    int folderRow(int day) const;
    QAbstractItemModel *filterModel() const;

    WBHistoryTreeModel *mTreeModel;
};
