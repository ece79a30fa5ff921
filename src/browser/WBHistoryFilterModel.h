#pragma once

#include <QAbstractProxyModel>
#include <QHash>
#include <QList>

// The history with every address once, at its most recent visit, newest
// first; answers whether an address was visited. Each row is known by its
// source row counted from the end (source row count − source row), which
// stays valid while the source adds visits at its top.
class WBHistoryFilterModel : public QAbstractProxyModel
{
    Q_OBJECT

public:
    explicit WBHistoryFilterModel(QAbstractItemModel *sourceModel, QObject *parent = nullptr);

    bool containsUrl(const QString &url) const;
    // The source row of the address's newest visit; 0 when it was not visited.
    int rowOfUrl(const QString &url) const;

    void setSourceModel(QAbstractItemModel *sourceModel) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QModelIndex mapToSource(const QModelIndex &proxyIndex) const override;
    QModelIndex mapFromSource(const QModelIndex &sourceIndex) const override;
    QModelIndex index(int row, int column, const QModelIndex &parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex &index = QModelIndex()) const override;
    bool removeRows(int row, int count, const QModelIndex &parent = QModelIndex()) override;

private slots:
    void sourceAboutToBeReset();
    void sourceReset();
    void sourceDataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight);
    void sourceRowsInserted(const QModelIndex &parent, int start, int end);

private:
    // Built on first use after every change it cannot follow row by row.
    void rebuildIndex() const;
    QString urlOfSourceRow(int row) const;

    mutable QList<int> mSourceRow;
    mutable QHash<QString, int> mHistoryHash;
    mutable bool mBuilt = false;
    // While this model removes source rows itself and reports that alone.
    bool mRemoving = false;
};
