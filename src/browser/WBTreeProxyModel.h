#pragma once

#include <QSortFilterProxyModel>

// Sorts and filters a history view over the day tree: visits by their time
// and the filter's text, days always shown.
class WBTreeProxyModel : public QSortFilterProxyModel
{
    Q_OBJECT

public:
    explicit WBTreeProxyModel(QObject *parent = nullptr);

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;
};
