/*
 * Mirrors the download manager's queue in a two-column tree. An added or finished download
 * rebuilds the rows from the manager's lists, while a size update only changes the data of the
 * matching progress row. Clicks go the other way, as cancel requests to the manager; the handlers
 * leave the rows alone, and the list follows the manager's signals.
 */
#include "palettes/OvDownloadWidget.h"

#include "app/OvFileSystemUtils.h"
#include "app/OvLogging.h"
#include "browser/OvDownloadManager.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Item data of a progress row, besides the bytes received under Qt::UserRole.
constexpr int totalBytesRole = Qt::UserRole + 1;
// Only progress rows carry this role, which tells them from name rows. A name row keeps its id
// under Qt::UserRole, where a progress row keeps the bytes received.
constexpr int progressIdRole = Qt::UserRole + 2;

} // namespace

OvDownloadWidget::OvDownloadWidget(QWidget *parent, const char *objectName)
    : QWidget(parent)
    , mMainLayout(new QVBoxLayout(this))
    , mButtonLayout(new QHBoxLayout)
    , mTree(new QTreeWidget(this))
    , mCancelButton(new QPushButton(tr("Cancel"), this))
{
    setAttribute(Qt::WA_StaticContents);
    setObjectName(QString::fromUtf8(objectName));
    setWindowTitle(tr("Downloading files"));
    setStyleSheet(OvFileSystemUtils::readTextFile(QStringLiteral(":/style.qss")));
    resize(400, 300);

    mTree->setRootIsDecorated(false);
    mTree->setColumnCount(2);
    // Column 0 takes the spare width for names and bars, so the last section must not stretch;
    // column 1 stays as wide as its icon needs.
    mTree->header()->setStretchLastSection(false);
    mTree->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    mTree->header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    mTree->header()->hide();
    mMainLayout->addWidget(mTree, 1);

    mButtonLayout->addStretch();
    mCancelButton->setObjectName(QStringLiteral("DockPaletteWidgetButton"));
    mButtonLayout->addWidget(mCancelButton);
    mMainLayout->addLayout(mButtonLayout);

    OvDownloadManager *manager = OvDownloadManager::downloadManager();
    connect(manager, &OvDownloadManager::fileAddedToDownload, this, &OvDownloadWidget::onFileAddedToDownload);
    connect(manager, &OvDownloadManager::downloadUpdated, this, &OvDownloadWidget::onDownloadUpdated);
    connect(manager, qOverload<int>(&OvDownloadManager::downloadFinished), this,
            &OvDownloadWidget::onDownloadFinished);
    connect(mCancelButton, &QPushButton::clicked, this, &OvDownloadWidget::onCancelClicked);
    connect(mTree, &QTreeWidget::itemClicked, this, &OvDownloadWidget::onItemClicked);
}

void OvDownloadWidget::onFileAddedToDownload()
{
    refill();
}

void OvDownloadWidget::onDownloadFinished(int id)
{
    Q_UNUSED(id);
    refill();
}

void OvDownloadWidget::refill()
{
    mTree->clear();
    // A row that held progress before may hold a name now.
    for (int row : qAsConst(mProgressRows))
        mTree->setItemDelegateForRow(row, nullptr);
    mProgressRows.clear();

    const OvDownloadManager *manager = OvDownloadManager::downloadManager();
    const QList<sDownloadFileDesc> running = manager->currentDownloads();
    qCDebug(lcPalettes) << "Actual downloads size: " << running.size();
    for (const sDownloadFileDesc &desc : running) {
        auto *nameRow = new QTreeWidgetItem(mTree);
        nameRow->setText(0, desc.name);
        nameRow->setIcon(1, QIcon(QStringLiteral(":/images/close.svg")));
        nameRow->setData(0, Qt::UserRole, desc.id);

        auto *progressRow = new QTreeWidgetItem(mTree);
        progressRow->setData(0, Qt::UserRole, qint64(desc.currentSize));
        progressRow->setData(0, totalBytesRole, qint64(desc.totalSize));
        progressRow->setData(0, progressIdRole, desc.id);
        // Delegates are assigned by row number, so the item must be in the tree before its row is
        // asked for. With two running downloads the progress rows are 1 and 3.
        const int row = mTree->indexOfTopLevelItem(progressRow);
        // The view does not take ownership of a delegate, so the one member can serve several
        // rows.
        mTree->setItemDelegateForRow(row, &mProgressDelegate);
        mProgressRows.append(row);
    }
    const QList<sDownloadFileDesc> waiting = manager->pendingDownloads();
    for (const sDownloadFileDesc &desc : waiting) {
        auto *nameRow = new QTreeWidgetItem(mTree);
        nameRow->setText(0, desc.name);
        nameRow->setData(0, Qt::UserRole, desc.id);
    }
}

// Changes the row in place, which keeps the scroll position and selection that a refill would
// lose. An id without a progress row, such as a waiting download's, changes nothing.
void OvDownloadWidget::onDownloadUpdated(int id, qint64 received, qint64 total)
{
    for (int row = 0; row < mTree->topLevelItemCount(); ++row) {
        QTreeWidgetItem *item = mTree->topLevelItem(row);
        const QVariant rowId = item->data(0, progressIdRole);
        // An invalid variant converts to 0, so without the validity test a name row would match a
        // download whose id is 0.
        if (rowId.isValid() && rowId.toInt() == id) {
            item->setData(0, Qt::UserRole, received);
            item->setData(0, totalBytesRole, total);
            return;
        }
    }
}

void OvDownloadWidget::onCancelClicked()
{
    OvDownloadManager::downloadManager()->cancelDownloads();
}

void OvDownloadWidget::onItemClicked(QTreeWidgetItem *item, int column)
{
    // Progress rows have no text in column 0, so clicks on them end here; their Qt::UserRole holds
    // a byte count that must not be taken for an id. A waiting row passes the test even though it
    // shows no icon.
    if (column == 1 && !item->text(0).isEmpty())
        OvDownloadManager::downloadManager()->cancelDownload(item->data(0, Qt::UserRole).toInt());
}
