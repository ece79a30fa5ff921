#include "browser/OvDownloadManager.h"

#include "app/OvFileSystemUtils.h"
#include "board/OvBoardServices.h"
#include "browser/OvDownloadHttpFile.h"
#include "documents/OvDocumentFolderNames.h"
#include "documents/OvDocumentProxy.h"
#include "storage/OvPersistenceManager.h"

#include <QDebug>
#include <QFile>
#include <QThread>
#include <QTimer>
#include <QUuid>

#include <algorithm>

namespace {

constexpr int slotCount = 2;
constexpr int unusedSlot = -1;
constexpr int boardDestination = 0;

bool isLocalSource(const QString &source)
{
    return source.startsWith(QLatin1String("file://")) || source.startsWith(QLatin1Char('/'));
}

QString localPathOf(const QString &source)
{
    return source.startsWith(QLatin1String("file://")) ? QUrl(source).toLocalFile() : source;
}

QUrl urlOfText(const QString &text)
{
    return text.startsWith(QLatin1Char('/')) ? QUrl::fromLocalFile(text) : QUrl(text);
}

// Where a local file goes in the document: media into their folders, any
// other file into the document folder itself.
QString documentSubfolderFor(const QString &path)
{
    switch (OvFileSystemUtils::mimeTypeClass(OvFileSystemUtils::mimeTypeFromFileName(path))) {
    case OvMimeType::Video:
        return OvDocumentFolderNames::videosFolder;
    case OvMimeType::Audio:
        return OvDocumentFolderNames::audiosFolder;
    default:
        return QString();
    }
}

} // namespace

QPointer<OvDownloadManager> OvDownloadManager::sSingleton;

OvDownloadManager::OvDownloadManager()
{
    setObjectName(QStringLiteral("OvDownloadManager"));
    reset();
    connect(this, &OvDownloadManager::fileAddedToDownload, this, &OvDownloadManager::onUpdateDownloadLists);
}

OvDownloadManager::~OvDownloadManager()
{
    // The fetches are children and go with the manager. The copies finish,
    // and what they stored is not wanted any more.
    for (const LocalCopy &copy : qAsConst(mCopies)) {
        copy.thread->wait();
        delete copy.thread;
        if (copy.result->copied)
            QFile::remove(copy.result->storedPath);
    }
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
    const QList<sDownloadFileDesc> running = mCurrentList;
    for (const sDownloadFileDesc &desc : running)
        stopWork(desc.id);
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
        startDownload(desc);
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
    endDownload(id);
}

void OvDownloadManager::startDownload(const sDownloadFileDesc &desc)
{
    if (isLocalSource(desc.sourceUrl)) {
        startLocalCopy(desc);
        return;
    }
    const QString scheme = QUrl(desc.sourceUrl).scheme().toLower();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https")) {
        startHttpFetch(desc);
        return;
    }
    // Nothing but the web is fetched. Reported from the event loop, as a
    // fetch would be, so that the queue is not changed under its caller.
    qWarning() << "download of" << desc.sourceUrl << "refused: only http and https addresses are fetched";
    const int id = desc.id;
    const QUrl source(desc.sourceUrl);
    QTimer::singleShot(0, this, [this, id, source] {
        if (runningDownload(id) && !mHttpFetches.contains(id) && !mLocalCopies.contains(id))
            deliver(id, false, source, QUrl(), QString(), QByteArray());
    });
}

void OvDownloadManager::startLocalCopy(const sDownloadFileDesc &desc)
{
    const OvDocumentProxy *document = OvBoardServices::instance()->selectedDocument();
    const QString documentFolder = document ? document->persistencePath() : QString();
    const QString sourcePath = localPathOf(desc.sourceUrl);
    const QString subfolder = documentSubfolderFor(sourcePath);
    auto result = std::make_shared<LocalCopyResult>();
    QThread *thread = QThread::create([documentFolder, sourcePath, subfolder, result] {
        result->copied = OvPersistenceManager::copyFileIntoDocumentFolder(
            documentFolder, sourcePath, subfolder, QUuid::createUuid(), result->storedPath);
    });
    const int id = desc.id;
    connect(thread, &QThread::finished, this, [this, id, thread, result] { localCopyFinished(id, thread, *result); });
    mCopies.append({thread, result});
    mLocalCopies.insert(id, thread);
    thread->start();
}

void OvDownloadManager::localCopyFinished(int id, QThread *thread, const LocalCopyResult &result)
{
    mCopies.erase(std::remove_if(mCopies.begin(), mCopies.end(),
                                 [thread](const LocalCopy &copy) { return copy.thread == thread; }),
                  mCopies.end());
    thread->deleteLater();
    if (mLocalCopies.value(id) != thread) {
        // Cancelled while it ran: its copy is not wanted in the document.
        if (result.copied)
            QFile::remove(result.storedPath);
        return;
    }
    mLocalCopies.remove(id);
    const sDownloadFileDesc *desc = runningDownload(id);
    if (!desc)
        return;
    const QString asked = desc->contentSourceUrl.isEmpty() ? localPathOf(desc->sourceUrl) : desc->contentSourceUrl;
    if (!result.copied) {
        qWarning() << "copying" << desc->sourceUrl << "into the document failed";
        deliver(id, false, urlOfText(desc->sourceUrl), urlOfText(asked), QString(), QByteArray());
        return;
    }
    deliver(id, true, QUrl::fromLocalFile(result.storedPath), urlOfText(asked), QString(), QByteArray());
}

void OvDownloadManager::startHttpFetch(const sDownloadFileDesc &desc)
{
    auto *fetch = new OvDownloadHttpFile(desc.id, this);
    mHttpFetches.insert(desc.id, fetch);
    connect(fetch, qOverload<int, qint64, qint64>(&OvDownloadHttpFile::downloadProgress), this,
            [this](int id, qint64 received, qint64 total) {
                // A negative total would end the download.
                if (received >= 0 && total >= 0)
                    onDownloadProgress(id, received, total);
            });
    connect(fetch,
            qOverload<int, bool, QUrl, QUrl, QString, QByteArray, QPointF, QSize, bool>(
                &OvDownloadHttpFile::downloadFinished),
            this,
            [this](int id, bool, QUrl sourceUrl, QUrl, QString contentType, QByteArray data, QPointF, QSize, bool) {
                httpFetchFinished(id, sourceUrl, contentType, data);
            });
    connect(fetch, &OvDownloadHttpFile::downloadError, this, [this](int id) {
        if (const sDownloadFileDesc *running = runningDownload(id))
            deliver(id, false, QUrl(running->sourceUrl), urlOfText(running->contentSourceUrl), QString(),
                    QByteArray());
    });
    fetch->get(QUrl(desc.sourceUrl), desc.position, desc.size, desc.isBackground);
}

void OvDownloadManager::httpFetchFinished(int id, const QUrl &sourceUrl, const QString &contentType,
                                          const QByteArray &data)
{
    const sDownloadFileDesc *desc = runningDownload(id);
    if (!desc)
        return;
    deliver(id, true, sourceUrl, urlOfText(desc->contentSourceUrl), contentType, data);
}

void OvDownloadManager::deliver(int id, bool success, const QUrl &sourceUrl, const QUrl &contentUrl,
                                const QString &contentType, const QByteArray &data)
{
    const sDownloadFileDesc *running = runningDownload(id);
    if (!running)
        return;
    const sDownloadFileDesc desc = *running;
    stopWork(id);
    if (desc.destination == boardDestination)
        emit addDownloadedFileToBoard(success, sourceUrl, contentUrl, contentType, data, desc.position, desc.size,
                                      false, desc.isBackground);
    endDownload(id);
    if (desc.modal)
        emit downloadModalFinished();
}

void OvDownloadManager::endDownload(int id)
{
    const auto running = std::find_if(mCurrentList.begin(), mCurrentList.end(),
                                      [id](const sDownloadFileDesc &desc) { return desc.id == id; });
    if (running == mCurrentList.end())
        return;
    stopWork(id);
    mCurrentList.erase(running);
    freeSlot(id);
    onUpdateDownloadLists();
    emit downloadFinished(id);
    if (mCurrentList.isEmpty() && mPendingList.isEmpty())
        finishQueue(false);
}

void OvDownloadManager::stopWork(int id)
{
    if (OvDownloadHttpFile *fetch = mHttpFetches.take(id)) {
        // Late: the fetch may be the sender of the signal handled now.
        disconnect(fetch, nullptr, this, nullptr);
        fetch->deleteLater();
    }
    // A copy cannot be stopped; taken off the list, its result is dropped.
    mLocalCopies.remove(id);
}

const sDownloadFileDesc *OvDownloadManager::runningDownload(int id) const
{
    for (const sDownloadFileDesc &desc : mCurrentList) {
        if (desc.id == id)
            return &desc;
    }
    return nullptr;
}

void OvDownloadManager::cancelDownload(int id)
{
    const auto matches = [id](const sDownloadFileDesc &desc) { return desc.id == id; };
    const auto running = std::find_if(mCurrentList.begin(), mCurrentList.end(), matches);
    if (running != mCurrentList.end()) {
        stopWork(id);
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
