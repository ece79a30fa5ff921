#pragma once

#include <QSortFilterProxyModel>

// The documents tree as the screen shows it, sorted by name or by one of the
// dates, case-insensitively. The three fixed top folders keep their own
// order (My documents, Models, Trash) whatever the sort.
class OvSortFilterProxyModel : public QSortFilterProxyModel
{
    Q_OBJECT

public:
    OvSortFilterProxyModel();

protected:
    bool lessThan(const QModelIndex &left, const QModelIndex &right) const override;
};
