#pragma once

#include <QAbstractTableModel>

class WBHistoryItem;
class WBHistoryManager;

// Every visit of the history store, newest first, in two columns: title and
// address.
class WBHistoryModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    // Fixed at 33 to 36, the numbers callers know them by: below this
    // toolkit's first user role (256), though clashing with none of its roles.
    enum Roles {
        HistoryDateRole = 33,
        HistoryDateTimeRole,
        HistoryUrlRole,
        HistoryUrlTextRole
    };

    explicit WBHistoryModel(WBHistoryManager *history, QObject *parent = nullptr);

    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    bool removeRows(int row, int count, const QModelIndex &parent = QModelIndex()) override;

public slots:
    void historyReset();
    void entryAdded();
    void entryUpdated(int offset);

private:
    // The store adds a visit before it reports it: until the report, rows
    // stand for the entries below those not yet announced.
    int unannounced() const;

    WBHistoryManager *mHistory;
    int mRows = 0;
    // While this model installs the store's new list itself.
    bool mReplacing = false;
};
