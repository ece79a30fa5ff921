/*
 * Turns requests and replies into download rows and keeps the list in the settings. Both ways in
 * end in processDownloadedContent, which makes a WBDownloadItem, and appendItem puts it into
 * m_downloads, the list that the model reads directly, and into the view. From then on a row's
 * statusChanged leads to updateRow, which refreshes the row and may remove it through the model.
 * The constructor restores the list that save() writes, so the two have to agree on the key names
 * and their unbroken numbering.
 */
#include "browser/WBDownloadManager.h"

#include "app/OvLogging.h"
#include "app/OvSettingsFile.h"
#include "browser/OvAutoSaver.h"
#include "browser/OvBrowserState.h"
#include "browser/OvNetworkAccessManager.h"
#include "browser/WBDownloadItem.h"
#include "browser/WBDownloadModel.h"
#include "browser/WBEditTableView.h"
#include "browser/WBSqueezeLabel.h"

#include <QDebug>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QHeaderView>
#include <QMetaEnum>
#include <QNetworkReply>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>

namespace {

const QString settingsGroup = QStringLiteral("downloadmanager");
const QString policyKey = QStringLiteral("removeDownloadsPolicy");
const QString entryPattern = QStringLiteral("download_%1_");
const QString urlKey = QStringLiteral("url");
const QString locationKey = QStringLiteral("location");
const QString doneKey = QStringLiteral("done");
constexpr int iconSize = 48;

} // namespace

WBDownloadManager::WBDownloadManager(QWidget *parent)
    : QDialog(parent)
    , m_autoSaver(new OvAutoSaver(this))
    , m_manager(OvNetworkAccessManager::defaultAccessManager())
{
    setupUi(this);
    hide();
    downloadsView->setShowGrid(false);
    downloadsView->verticalHeader()->hide();
    downloadsView->horizontalHeader()->hide();
    downloadsView->setAlternatingRowColors(true);
    downloadsView->horizontalHeader()->setStretchLastSection(true);
    m_model = new WBDownloadModel(this, this);
    downloadsView->setModel(m_model);
    connect(cleanupButton, &QPushButton::clicked, this, &WBDownloadManager::cleanup);
    // Needs the model and the view set up above, since restored rows go through appendItem.
    restoreList();
}

WBDownloadManager::~WBDownloadManager()
{
    // updateRow does not report a row that merely changed state, so a change is reported here
    // before the save is asked for.
    m_autoSaver->changeOccurred();
    m_autoSaver->saveIfNecessary();
}

int WBDownloadManager::runningCount() const
{
    int running = 0;
    for (const WBDownloadItem *item : m_downloads) {
        // The stop button decides, not isRunning(): a restored unfinished row shows its progress
        // bar but has nothing to stop.
        if (item->stopButton->isEnabled())
            ++running;
    }
    return running;
}

void WBDownloadManager::setRemovePolicy(RemovePolicy policy)
{
    if (policy == m_removePolicy)
        return;
    m_removePolicy = policy;
    m_autoSaver->changeOccurred();
}

void WBDownloadManager::download(const QNetworkRequest &request, bool requestFileName)
{
    if (request.url().isEmpty())
        return;
    processDownloadedContent(m_manager->get(request), requestFileName);
}

void WBDownloadManager::handleUnsupportedContent(QNetworkReply *reply, bool requestFileName,
                                                 QString customDownloadPath)
{
    if (!reply || reply->url().isEmpty()) {
        // The reply was handed over, so it is disposed of here; deleting null does nothing.
        delete reply;
        return;
    }
    processDownloadedContent(reply, requestFileName, customDownloadPath);
}

void WBDownloadManager::processDownloadedContent(QNetworkReply *reply, bool requestFileName,
                                                 QString customDownloadPath)
{
    if (!reply || reply->url().isEmpty())
        return;
    bool isNumber = false;
    const int length = reply->header(QNetworkRequest::ContentLengthHeader).toInt(&isNumber);
    // Only a stated length of 0 is dropped; with no length header isNumber is false and the
    // download goes on.
    if (isNumber && length == 0)
        return;
    qCDebug(lcBrowser) << "redirect" << reply->header(QNetworkRequest::LocationHeader);
    qCDebug(lcBrowser) << "ContentTypeHeader" << reply->header(QNetworkRequest::ContentTypeHeader);
    qCDebug(lcBrowser) << "DownloadManager::handleUnsupportedContent" << reply->url() << "requestFileName" << requestFileName;
    appendItem(new WBDownloadItem(reply, requestFileName, this, customDownloadPath));
}

void WBDownloadManager::appendItem(WBDownloadItem *item)
{
    connect(item, &WBDownloadItem::statusChanged, this, &WBDownloadManager::updateRow);
    const int row = m_downloads.count();
    // The model counts m_downloads itself, so the append must lie between begin and end, and the
    // index for the row widget exists only afterwards.
    m_model->beginInsertRows(QModelIndex(), row, row);
    m_downloads.append(item);
    m_model->endInsertRows();
    refreshItemCount();
    // Restoring the list at start must not pop the window up.
    if (!m_restoring)
        show();
    downloadsView->setIndexWidget(m_model->index(row, 0), item);
    showIcon(item);
    downloadsView->setRowHeight(row, item->sizeHint().height());
}

void WBDownloadManager::showIcon(WBDownloadItem *item)
{
    // Created on first use; cleanup() drops it once the list is empty.
    if (!m_iconProvider)
        m_iconProvider = std::make_unique<QFileIconProvider>();
    QIcon icon = m_iconProvider->icon(QFileInfo(item->m_output.fileName()));
    if (icon.isNull())
        icon = style()->standardIcon(QStyle::SP_FileIcon);
    item->fileIcon->setPixmap(icon.pixmap(iconSize, iconSize));
}

void WBDownloadManager::updateRow()
{
    auto *item = qobject_cast<WBDownloadItem *>(sender());
    const int row = m_downloads.indexOf(item);
    // -1 covers a call without a sending row as well as a row already removed.
    if (row == -1)
        return;
    showIcon(item);
    downloadsView->setRowHeight(row, item->minimumSizeHint().height());
    // In private browsing a row goes as soon as it stops running, even after a failure; otherwise
    // only complete ones go, under SuccessFullDownload.
    const bool remove = (!item->isRunning() && OvBrowserState::privateBrowsing())
                        || (item->isComplete() && m_removePolicy == SuccessFullDownload);
    if (remove)
        m_model->removeRow(row);
    updateCleanupButton();
}

void WBDownloadManager::updateCleanupButton()
{
    // Three rows with one running leave two to clean up, so the button is enabled; with all three
    // running it is not.
    cleanupButton->setEnabled(m_downloads.count() - runningCount() > 0);
}

void WBDownloadManager::cleanup()
{
    if (m_downloads.isEmpty())
        return;
    // The model skips rows it may not remove, so the list need not be empty afterwards.
    m_model->removeRows(0, m_downloads.count());
    refreshItemCount();
    if (m_downloads.isEmpty())
        m_iconProvider.reset();
    m_autoSaver->changeOccurred();
}

void WBDownloadManager::refreshItemCount()
{
    const int count = m_downloads.count();
    itemCount->setText(count == 1 ? tr("1 Download") : tr("%1 Downloads", "always >= 2").arg(count));
}

void WBDownloadManager::save() const
{
    OvSettingsFile settings;
    settings.beginGroup(settingsGroup);
    const QMetaEnum policies = QMetaEnum::fromType<RemovePolicy>();
    // Stored by name, so reordering the enum does not change the meaning of saved settings.
    settings.setValue(policyKey, QLatin1String(policies.valueToKey(m_removePolicy)));
    if (m_removePolicy == Exit)
        return;
    int k = 0;
    for (; k < m_downloads.count(); ++k) {
        const WBDownloadItem *item = m_downloads.at(k);
        const QString prefix = entryPattern.arg(k);
        settings.setValue(prefix + urlKey, item->m_url);
        settings.setValue(prefix + locationKey, QFileInfo(item->m_output).filePath());
        settings.setValue(prefix + doneKey, item->isComplete());
    }
    // After a shrink from five rows to three, k starts at 3 and the entries 3 and 4 are removed;
    // left behind, they would come back in restoreList, which reads until a number is missing.
    for (; settings.contains(entryPattern.arg(k) + urlKey); ++k) {
        const QString prefix = entryPattern.arg(k);
        settings.remove(prefix + urlKey);
        settings.remove(prefix + locationKey);
        settings.remove(prefix + doneKey);
    }
}

void WBDownloadManager::restoreList()
{
    m_restoring = true;
    OvSettingsFile settings;
    settings.beginGroup(settingsGroup);
    const QMetaEnum policies = QMetaEnum::fromType<RemovePolicy>();
    const QByteArray policyName = settings.value(policyKey, QStringLiteral("Never")).toString().toLatin1();
    bool known = false;
    const int policy = policies.keyToValue(policyName.constData(), &known);
    // An unknown name falls back to Never.
    m_removePolicy = known ? RemovePolicy(policy) : Never;

    for (int k = 0; settings.contains(entryPattern.arg(k) + urlKey); ++k) {
        const QString prefix = entryPattern.arg(k);
        const QUrl url = settings.value(prefix + urlKey).toUrl();
        const QString location = settings.value(prefix + locationKey).toString();
        const bool done = settings.value(prefix + doneKey, true).toBool();
        if (url.isEmpty() || location.isEmpty())
            continue;
        // Without a reply nothing starts; an unfinished row gets an enabled try-again button,
        // which asks for m_url anew.
        auto *item = new WBDownloadItem(nullptr, false, this);
        item->m_output.setFileName(location);
        item->fileNameLabel->setText(QFileInfo(location).fileName());
        item->m_url = url;
        item->stopButton->setVisible(false);
        item->stopButton->setEnabled(false);
        item->tryAgainButton->setVisible(!done);
        item->tryAgainButton->setEnabled(!done);
        item->progressBar->setVisible(!done);
        appendItem(item);
    }
    updateCleanupButton();
    m_restoring = false;
}
