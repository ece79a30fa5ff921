#pragma once

#include <QAbstractProxyModel>

// The addresses of the history for the completion of the address line, each
// twice: rows 2k and 2k + 1 stand for source row k, the first with the full
// address, the second without scheme and user, so that typing either form
// completes.
class WBHistoryCompletionModel : public QAbstractProxyModel
{
    Q_OBJECT

public:
    explicit WBHistoryCompletionModel(QObject *parent = nullptr);

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QModelIndex mapFromSource(const QModelIndex &sourceIndex) const override;
    QModelIndex mapToSource(const QModelIndex &proxyIndex) const override;
    QModelIndex index(int row, int column, const QModelIndex &parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex &index = QModelIndex()) const override;
    void setSourceModel(QAbstractItemModel *sourceModel) override;

private slots:
    // Any change of the source resets this model.
    void sourceAboutToChange();
    void sourceReset();
    void sourceDataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight);
};
