/*
 * Shows the manager's m_downloads to the view without a copy of its own; removeRows changes that
 * list directly and reports the change to the manager's auto-saver.
 */
#include "browser/WBDownloadModel.h"

#include "browser/OvAutoSaver.h"
#include "browser/WBDownloadItem.h"
#include "browser/WBDownloadManager.h"
#include "browser/WBSqueezeLabel.h"

#include <QPushButton>

WBDownloadModel::WBDownloadModel(WBDownloadManager *downloadManager, QObject *parent)
    : QAbstractListModel(parent)
    , m_downloadManager(downloadManager)
{
}

QVariant WBDownloadModel::data(const QModelIndex &index, int role) const
{
    if (index.row() < 0 || index.row() >= rowCount(index.parent()))
        return QVariant();
    if (role == Qt::ToolTipRole) {
        const WBDownloadItem *item = m_downloadManager->m_downloads.at(index.row());
        if (!item->isComplete())
            return item->downloadInfoLabel->text();
    }
    return QVariant();
}

int WBDownloadModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_downloadManager->m_downloads.count();
}

bool WBDownloadModel::removeRows(int row, int count, const QModelIndex &parent)
{
    if (parent.isValid())
        return false;
    QList<WBDownloadItem *> &downloads = m_downloadManager->m_downloads;
    // Backwards, so a removal does not shift the rows still to be looked at; row 2 with count 5 in
    // a list of 4 starts at 3.
    for (int i = std::min(row + count, int(downloads.count())) - 1; i >= row && i >= 0; --i) {
        WBDownloadItem *item = downloads.at(i);
        if (item->isComplete() || item->tryAgainButton->isEnabled()) {
            beginRemoveRows(parent, i, i);
            downloads.removeAt(i);
            // The item may itself have caused this through statusChanged, so it must outlive the
            // call.
            item->deleteLater();
            endRemoveRows();
        }
    }
    m_downloadManager->m_autoSaver->changeOccurred();
    return true;
}
