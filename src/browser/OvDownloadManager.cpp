#include "browser/OvDownloadManager.h"

#include <algorithm>

namespace {

constexpr int slotCount = 2;
constexpr int unusedSlot = -1;

} // namespace

QPointer<OvDownloadManager> OvDownloadManager::sSingleton;

OvDownloadManager::OvDownloadManager()
{
    setObjectName(QStringLiteral("OvDownloadManager"));
    reset();
    connect(this, &OvDownloadManager::fileAddedToDownload, this, &OvDownloadManager::onUpdateDownloadLists);
}

OvDownloadManager *OvDownloadManager::downloadManager()
{
    if (!sSingleton)
        sSingleton = new OvDownloadManager;
    return sSingleton;
}

void OvDownloadManager::destroy()
{
    delete sSingleton;
}

void OvDownloadManager::reset()
{
    mCurrentList.clear();
    mPendingList.clear();
    mNextDownloadId = 1;
    mDownloadSlots = QVector<int>(slotCount, unusedSlot);
}

int OvDownloadManager::addFileToDownload(sDownloadFileDesc desc)
{
    desc.id = mNextDownloadId++;
    mPendingList.append(desc);
    if (desc.modal)
        std::stable_partition(mPendingList.begin(), mPendingList.end(),
                              [](const sDownloadFileDesc &pending) { return pending.modal; });
    emit fileAddedToDownload();
    return desc.id;
}

void OvDownloadManager::onUpdateDownloadLists()
{
    for (int &slot : mDownloadSlots) {
        if (mPendingList.isEmpty())
            return;
        if (slot != unusedSlot)
            continue;
        const sDownloadFileDesc desc = mPendingList.takeFirst();
        mCurrentList.append(desc);
        slot = desc.id;
    }
}

void OvDownloadManager::onDownloadProgress(int id, qint64 received, qint64 total)
{
    const auto running = std::find_if(mCurrentList.begin(), mCurrentList.end(),
                                      [id](const sDownloadFileDesc &desc) { return desc.id == id; });
    if (running == mCurrentList.end())
        return;
    if (received >= 0 && total >= 0) {
        running->currentSize = int(received);
        running->totalSize = int(total);
        emit downloadUpdated(id, received, total);
        return;
    }
    mCurrentList.erase(running);
    freeSlot(id);
    onUpdateDownloadLists();
    emit downloadFinished(id);
    if (mCurrentList.isEmpty() && mPendingList.isEmpty())
        finishQueue(false);
}

void OvDownloadManager::cancelDownload(int id)
{
    const auto matches = [id](const sDownloadFileDesc &desc) { return desc.id == id; };
    const auto running = std::find_if(mCurrentList.begin(), mCurrentList.end(), matches);
    if (running != mCurrentList.end()) {
        mCurrentList.erase(running);
    } else {
        const auto pending = std::find_if(mPendingList.begin(), mPendingList.end(), matches);
        if (pending == mPendingList.end())
            return;
        mPendingList.erase(pending);
    }
    freeSlot(id);
    onUpdateDownloadLists();
    if (mCurrentList.isEmpty() && mPendingList.isEmpty())
        finishQueue(false);
}

void OvDownloadManager::cancelDownloads()
{
    reset();
    finishQueue(true);
}

void OvDownloadManager::freeSlot(int id)
{
    for (int &slot : mDownloadSlots) {
        if (slot == id)
            slot = unusedSlot;
    }
}

void OvDownloadManager::finishQueue(bool cancelled)
{
    if (cancelled)
        emit cancelAllDownloads();
    else
        emit allDownloadsFinished();
}
