#pragma once

#include <QAbstractListModel>

class WBDownloadManager;

// The rows of the download list, one per download. Only finished, failed
// or stopped downloads can be removed: running ones stay.
class WBDownloadModel : public QAbstractListModel
{
    Q_OBJECT

public:
    explicit WBDownloadModel(WBDownloadManager *downloadManager, QObject *parent = nullptr);

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    bool removeRows(int row, int count, const QModelIndex &parent = QModelIndex()) override;

private:
    // The list announces the rows it appends.
    friend class WBDownloadManager;

    WBDownloadManager *m_downloadManager;
};
