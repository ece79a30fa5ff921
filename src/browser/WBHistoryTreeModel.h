#pragma once

#include <QAbstractProxyModel>
#include <QList>

// The history with every address once (the filter model) arranged in days:
// one top-level row per day, newest first, with that day's visits as its
// children. A day row's identifier is 0, a visit's is its day + 1.
class WBHistoryTreeModel : public QAbstractProxyModel
{
    Q_OBJECT

public:
    explicit WBHistoryTreeModel(QAbstractItemModel *sourceModel, QObject *parent = nullptr);

    // The source row of the day's first visit; for the day after the last,
    // the number of rows, so that the difference of two days' starts is
    // always a day's number of visits.
    int dayStartRow(int day) const;

    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QModelIndex mapToSource(const QModelIndex &proxyIndex) const override;
    QModelIndex mapFromSource(const QModelIndex &sourceIndex) const override;
    QModelIndex index(int row, int column, const QModelIndex &parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex &index = QModelIndex()) const override;
    bool hasChildren(const QModelIndex &parent = QModelIndex()) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool removeRows(int row, int count, const QModelIndex &parent = QModelIndex()) override;
    void setSourceModel(QAbstractItemModel *sourceModel) override;

private slots:
    void sourceAboutToBeReset();
    void sourceReset();
    void sourceRowsInserted(const QModelIndex &parent, int start, int end);
    void sourceRowsAboutToBeRemoved(const QModelIndex &parent, int start, int end);
    void sourceRowsRemoved();
    void sourceDataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight);

private:
    void computeDayStarts() const;
    void forgetDayStarts();
    // The rows this model knows of, which lag behind the source while it
    // catches up with a change: a row at or after the shift's start stands
    // for the source row the shift further on.
    int rowsKnown() const;
    int toSourceRow(int row) const;
    int fromSourceRow(int sourceRow) const;
    QDate dateOfRow(int row) const;
    // The visits of the days from `day` on changed day by `delta`.
    void moveVisitsOfDays(int day, int delta);

    mutable QList<int> mDayStarts;
    mutable bool mDayStartsKnown = false;
    int mShiftFrom = 0;
    int mShift = 0;
    // The days were told of the source's removal before it happened.
    bool mFollowedRemoval = false;
};
