/*
 * Queues downloads and runs at most two at a time, as file copies on worker threads or as HTTP
 * fetches. A request waits in the pending list until a slot is free, then moves to the running
 * list, and its source decides how it is fetched. Results and failures meet in deliver, which
 * signals the destination and then ends the download, and that starts the next one. The id ties
 * together list entry, slot, fetch and copy; work whose id has been dropped is ignored when it
 * reports late. Cancelling skips deliver, so the destination hears nothing of that download.
 */
#include "browser/OvDownloadManager.h"

#include "app/OvFileSystemUtils.h"
#include "board/OvBoardServices.h"
#include "browser/OvDownloadHttpFile.h"
#include "documents/OvDocumentFolderNames.h"
#include "documents/OvDocumentProxy.h"
#include "storage/OvPersistenceManager.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <QTimer>
#include <QUuid>

#include <algorithm>

namespace {

constexpr int slotCount = 2;
// Ids count up from 1, so this value cannot be mistaken for a download.
constexpr int unusedSlot = -1;
// These are compared with the destination number of a request; a request with any other number is
// fetched and ended, but its result goes to nobody.
constexpr int boardDestination = 0;
constexpr int libraryDestination = 1;
constexpr int webWidgetDestination = 2;

// The text is kept untranslated and is translated when a message is built, so it follows the
// language in use at that moment.
struct FailureText
{
    QNetworkReply::NetworkError code;
    const char *text;
};

// What the user is told of a fetch that failed with each code.
const FailureText failureTexts[] = {
    {QNetworkReply::ConnectionRefusedError,
     QT_TRANSLATE_NOOP("OvDownloadManager",
                       "the remote server refused the connection (the server is not accepting requests)")},
    {QNetworkReply::RemoteHostClosedError,
     QT_TRANSLATE_NOOP("OvDownloadManager", "the remote server closed the connection prematurely, before the entire "
                                            "reply was received and processed")},
    {QNetworkReply::HostNotFoundError,
     QT_TRANSLATE_NOOP("OvDownloadManager", "the remote host name was not found (invalid hostname)")},
    {QNetworkReply::TimeoutError,
     QT_TRANSLATE_NOOP("OvDownloadManager", "the connection to the remote server timed out")},
    {QNetworkReply::OperationCanceledError,
     QT_TRANSLATE_NOOP("OvDownloadManager",
                       "the operation was canceled via calls to abort() or close() before it was finished.")},
    {QNetworkReply::SslHandshakeFailedError,
     QT_TRANSLATE_NOOP("OvDownloadManager", "the SSL/TLS handshake failed and the encrypted channel could not be "
                                            "established. The sslErrors() signal should have been emitted.")},
    {QNetworkReply::TemporaryNetworkFailureError,
     QT_TRANSLATE_NOOP("OvDownloadManager",
                       "the connection was broken due to disconnection from the network, however the system has "
                       "initiated roaming to another access point. The request should be resubmitted and will be "
                       "processed as soon as the connection is re-established.")},
    {QNetworkReply::UnknownNetworkError,
     QT_TRANSLATE_NOOP("OvDownloadManager", "an unknown network-related error was detected")},
    {QNetworkReply::ProxyConnectionRefusedError,
     QT_TRANSLATE_NOOP("OvDownloadManager", "the connection to the proxy server was refused (the proxy server is not "
                                            "accepting requests)")},
    {QNetworkReply::ProxyConnectionClosedError,
     QT_TRANSLATE_NOOP("OvDownloadManager", "the proxy server closed the connection prematurely, before the entire "
                                            "reply was received and processed")},
    {QNetworkReply::ProxyNotFoundError,
     QT_TRANSLATE_NOOP("OvDownloadManager", "the proxy host name was not found (invalid proxy hostname)")},
    {QNetworkReply::ProxyTimeoutError,
     QT_TRANSLATE_NOOP("OvDownloadManager",
                       "the connection to the proxy timed out or the proxy did not reply in time to the request sent")},
    {QNetworkReply::ProxyAuthenticationRequiredError,
     QT_TRANSLATE_NOOP("OvDownloadManager", "the proxy requires authentication in order to honour the request but "
                                            "did not accept any credentials offered (if any)")},
    {QNetworkReply::UnknownProxyError,
     QT_TRANSLATE_NOOP("OvDownloadManager", "an unknown proxy-related error was detected")},
    {QNetworkReply::ContentAccessDenied,
     QT_TRANSLATE_NOOP("OvDownloadManager",
                       "the access to the remote content was denied (similar to HTTP error 401)")},
    {QNetworkReply::ContentOperationNotPermittedError,
     QT_TRANSLATE_NOOP("OvDownloadManager", "the operation requested on the remote content is not permitted")},
    {QNetworkReply::ContentNotFoundError,
     QT_TRANSLATE_NOOP("OvDownloadManager",
                       "the remote content was not found at the server (similar to HTTP error 404)")},
    {QNetworkReply::AuthenticationRequiredError,
     QT_TRANSLATE_NOOP("OvDownloadManager", "the remote server requires authentication to serve the content but the "
                                            "credentials provided were not accepted (if any)")},
    {QNetworkReply::ContentReSendError,
     QT_TRANSLATE_NOOP("OvDownloadManager", "the request needed to be sent again, but this failed for example because "
                                            "the upload data could not be read a second time.")},
    {QNetworkReply::UnknownContentError,
     QT_TRANSLATE_NOOP("OvDownloadManager", "an unknown error related to the remote content was detected")},
    {QNetworkReply::ProtocolUnknownError,
     QT_TRANSLATE_NOOP("OvDownloadManager",
                       "the Network Access API cannot honor the request because the protocol is not known")},
    {QNetworkReply::ProtocolInvalidOperationError,
     QT_TRANSLATE_NOOP("OvDownloadManager", "the requested operation is invalid for this protocol")},
    {QNetworkReply::ProtocolFailure,
     QT_TRANSLATE_NOOP("OvDownloadManager",
                       "a breakdown in protocol was detected (parsing error, invalid or unexpected responses, etc.)")},
};

bool isLocalSource(const QString &source)
{
    return source.startsWith(QLatin1String("file://")) || source.startsWith(QLatin1Char('/'));
}

QString localPathOf(const QString &source)
{
    return source.startsWith(QLatin1String("file://")) ? QUrl(source).toLocalFile() : source;
}

// A bare path must not be parsed as an address: in "/a/b#1.png" the part from the # on would
// become a fragment and be lost from the path.
QUrl urlOfText(const QString &text)
{
    return text.startsWith(QLatin1Char('/')) ? QUrl::fromLocalFile(text) : QUrl(text);
}

// Where a file of that type goes in the document: media into their folders,
// any other file into the document folder itself.
QString documentSubfolderForType(const QString &mimeType)
{
    switch (OvFileSystemUtils::mimeTypeClass(mimeType)) {
    case OvMimeType::Video:
        return OvDocumentFolderNames::videosFolder;
    case OvMimeType::Audio:
        return OvDocumentFolderNames::audiosFolder;
    default:
        return QString();
    }
}

QString documentSubfolderFor(const QString &path)
{
    return documentSubfolderForType(OvFileSystemUtils::mimeTypeFromFileName(path));
}

// Where a board download too large for memory is streamed: into the
// document, where its local copy would go, under a new name with the suffix
// of its type (or of its address); empty without a document.
QString fileForLargeAnswer(const QString &documentFolder, const QString &contentType, const QUrl &url)
{
    if (documentFolder.isEmpty())
        return QString();
    // Parameters and case are dropped before the lookup: "Video/MP4; codecs=x" becomes
    // "video/mp4".
    const QString mimeType = contentType.section(QLatin1Char(';'), 0, 0).trimmed().toLower();
    QString suffix = OvFileSystemUtils::fileExtensionFromMimeType(mimeType);
    QString subfolder = documentSubfolderForType(mimeType);
    // When the type yields no suffix, the subfolder is chosen anew along with it, so that both
    // follow the name in the address. The path leaves out the query: one ending in "/a/Clip.MP4"
    // gives the suffix "mp4".
    if (suffix.isEmpty()) {
        const QString name = QFileInfo(url.path()).fileName();
        suffix = QFileInfo(name).suffix().toLower();
        subfolder = documentSubfolderFor(name);
    }
    const QString folder = documentFolder + QLatin1Char('/') + subfolder;
    if (!QDir().mkpath(folder))
        return QString();
    // The new name keeps two downloads of the same address from writing to one file. Without a
    // suffix no dot is added.
    return folder + QLatin1Char('/') + QUuid::createUuid().toString()
        + (suffix.isEmpty() ? QString() : QLatin1Char('.') + suffix);
}

} // namespace

QPointer<OvDownloadManager> OvDownloadManager::sSingleton;

// The reset also builds the slots, without which the queue could start nothing. Connecting the
// manager to its own signal makes each added request try for a slot at once.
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
        // A QThread must not be deleted while it runs, and the result may be read only after the
        // worker has stopped writing it. Cancelled copies are waited for too, since they stay in
        // this list until their thread has finished.
        copy.thread->wait();
        delete copy.thread;
        if (copy.result->copied)
            QFile::remove(copy.result->storedPath);
    }
}

OvDownloadManager *OvDownloadManager::downloadManager()
{
    // The QPointer turns null when the manager is deleted, so a call after destroy() builds a new
    // one.
    if (!sSingleton)
        sSingleton = new OvDownloadManager;
    return sSingleton;
}

void OvDownloadManager::destroy()
{
    delete sSingleton;
}

// Stops what runs and empties the queue without any signal; cancelDownloads adds those. Ids start
// again at 1, so a cancelled copy still at work may share its id with a new download. This is why
// localCopyFinished compares threads and does not rely on the id alone.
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
    // A modal request overtakes the waiting ones that are not modal, but not the running ones, and
    // the order within both groups stays. With 3 and 4 waiting, modal 5 gives 5, 3, 4, and a
    // further modal 6 gives 5, 6, 3, 4.
    if (desc.modal) {
        std::stable_partition(mPendingList.begin(), mPendingList.end(),
                              [](const sDownloadFileDesc &pending) { return pending.modal; });
        OvBoardServices::instance()->setDownloadWindowShown(true);
    }
    OvBoardServices::instance()->setDownloadsTabShown(true);
    // The manager's own slot runs inside this emit, so the download may have been started before
    // the caller receives its id.
    emit fileAddedToDownload();
    return desc.id;
}

void OvDownloadManager::onUpdateDownloadLists()
{
    // Gives each free slot the oldest waiting request. With requests 1, 2 and 3 and both slots
    // free, the slots become 1 and 2 while 3 waits; once 1 has ended, 3 takes the first slot.
    for (int &slot : mDownloadSlots) {
        if (mPendingList.isEmpty())
            return;
        if (slot != unusedSlot)
            continue;
        // The request is listed as running and holds its slot before any work starts, because the
        // handlers of the work look it up by id and ignore one they do not find.
        const sDownloadFileDesc desc = mPendingList.takeFirst();
        mCurrentList.append(desc);
        slot = desc.id;
        startDownload(desc);
    }
}

// A negative number means the end of the download, not progress: received 512 of total -1 ends it
// without a result for its destination. The HTTP fetches therefore filter such reports out before
// they get here.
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

// Local sources are tested first, since a bare path has no scheme and would otherwise be refused.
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
    // By the time this runs the download may be cancelled and its id given to another one after a
    // reset. A fetch or copy registered under the id shows that it belongs to other work, which
    // must not be ended here.
    QTimer::singleShot(0, this, [this, id, source] {
        if (runningDownload(id) && !mHttpFetches.contains(id) && !mLocalCopies.contains(id))
            deliver(id, false, source, QUrl(), QString(), QByteArray());
    });
}

void OvDownloadManager::startLocalCopy(const sDownloadFileDesc &desc)
{
    // The document is looked up here and not in the worker, which gets plain strings of its own. A
    // change of the selected document during the copy therefore does not redirect it.
    const OvDocumentProxy *document = OvBoardServices::instance()->selectedDocument();
    const QString documentFolder = document ? document->persistencePath() : QString();
    const QString sourcePath = localPathOf(desc.sourceUrl);
    const QString subfolder = documentSubfolderFor(sourcePath);
    // Shared by the worker that fills it, the handler that reads it and the list the destructor
    // goes through, so it lives as long as the last of them needs it.
    auto result = std::make_shared<LocalCopyResult>();
    QThread *thread = QThread::create([documentFolder, sourcePath, subfolder, result] {
        result->copied = OvPersistenceManager::copyFileIntoDocumentFolder(
            documentFolder, sourcePath, subfolder, QUuid::createUuid(), result->storedPath);
    });
    const int id = desc.id;
    // With the manager as context the handler runs in the manager's thread, so the lists need no
    // lock.
    connect(thread, &QThread::finished, this, [this, id, thread, result] { localCopyFinished(id, thread, *result); });
    // Two records with different lives: mCopies holds the thread until it has finished,
    // mLocalCopies only while its result is wanted. Both are filled before the thread starts, so
    // that the finish handler finds them.
    mCopies.append({thread, result});
    mLocalCopies.insert(id, thread);
    thread->start();
}

void OvDownloadManager::localCopyFinished(int id, QThread *thread, const LocalCopyResult &result)
{
    // Off the list before the thread is deleted; otherwise the destructor would wait on a pointer
    // that is gone.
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
    // The content address tells where the file came from: the one given with the request or, if
    // that is empty, the local source path. The source address passed on success is the stored
    // copy instead.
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
    // Registered before get() is called, so that a signal sent early finds its fetch.
    auto *fetch = new OvDownloadHttpFile(desc.id, this);
    mHttpFetches.insert(desc.id, fetch);
    // The board takes large media as files of its document; the library
    // and widgets take what they get in memory, within its limit.
    if (desc.destination == boardDestination) {
        const OvDocumentProxy *document = OvBoardServices::instance()->selectedDocument();
        // Captured when the fetch starts, so a large answer goes into the document selected then,
        // even if another is selected by the time it arrives.
        const QString documentFolder = document ? document->persistencePath() : QString();
        fetch->setFileForLargeAnswers([documentFolder](const QString &contentType, const QUrl &url) {
            return fileForLargeAnswer(documentFolder, contentType, url);
        });
    }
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
                // The success flag can be left unread, since OvDownloadHttpFile reports a failure
                // through downloadError instead.
                httpFetchFinished(id, sourceUrl, contentType, data);
            });
    connect(fetch, &OvDownloadHttpFile::downloadError, this, &OvDownloadManager::fetchFailed);
    fetch->get(QUrl(desc.sourceUrl), desc.position, desc.size, desc.isBackground);
}

// A code without a text of its own, such as NoError, gives the opening sentence alone; fetchFailed
// uses that to append a reason from the fetch.
QString OvDownloadManager::failureMessage(QNetworkReply::NetworkError code)
{
    QString message = QCoreApplication::translate("OvDownloadManager", "Download failed.");
    for (const FailureText &failure : failureTexts) {
        if (failure.code == code)
            return message + QLatin1Char(' ') + QCoreApplication::translate("OvDownloadManager", failure.text);
    }
    return message;
}

void OvDownloadManager::fetchFailed(int id)
{
    const sDownloadFileDesc *running = runningDownload(id);
    OvDownloadHttpFile *fetch = mHttpFetches.value(id);
    if (!running || !fetch)
        return;
    // Reply, reason and message must be read before deliver, which drops the fetch and schedules
    // its deletion.
    const QNetworkReply *reply = fetch->reply();
    // A reason of the fetch's own (too large, no answer in time, a refused
    // redirect) tells more than the code of the reply it stopped.
    const QString reason = fetch->failureReason();
    // A reply that ended with ContentNotFoundError gets the table's text after "Download failed.";
    // one that was canceled, or no reply at all, gets the fetch's reason there, if it has one.
    const QString message = reply && reply->error() != QNetworkReply::OperationCanceledError
        ? failureMessage(reply->error())
        : failureMessage(QNetworkReply::NoError) + (reason.isEmpty() ? QString() : QLatin1Char(' ') + reason);
    // The receiver still hears of the failure: a widget or the library may
    // be waiting for this request. The board's own word on it comes first,
    // so that the reason is what the user reads.
    deliver(id, false, QUrl(running->sourceUrl), urlOfText(running->contentSourceUrl), QString(), QByteArray());
    OvBoardServices::instance()->showMessage(message);
}

void OvDownloadManager::httpFetchFinished(int id, const QUrl &sourceUrl, const QString &contentType,
                                          const QByteArray &data)
{
    const sDownloadFileDesc *desc = runningDownload(id);
    if (!desc)
        return;
    const OvDownloadHttpFile *fetch = mHttpFetches.value(id);
    const QString answerFile = fetch ? fetch->answerFile() : QString();
    // The data stays empty here, as the content is in the file; the address it came from goes
    // along as the content address.
    if (!answerFile.isEmpty()) {
        // Streamed into the document: handed over as a local copy is.
        deliver(id, true, QUrl::fromLocalFile(answerFile), sourceUrl, QString(), QByteArray());
        return;
    }
    deliver(id, true, sourceUrl, urlOfText(desc->contentSourceUrl), contentType, data);
}

void OvDownloadManager::deliver(int id, bool success, const QUrl &sourceUrl, const QUrl &contentUrl,
                                const QString &contentType, const QByteArray &data)
{
    const sDownloadFileDesc *running = runningDownload(id);
    if (!running)
        return;
    // A copy, because receivers of the signals below may cancel downloads and so change the list
    // the pointer leads into.
    sDownloadFileDesc desc = *running;
    // Comes before the signals, so that nothing more from this fetch or copy reaches the manager
    // while the receivers work.
    stopWork(id);
    switch (desc.destination) {
    case boardDestination:
        emit addDownloadedFileToBoard(success, sourceUrl, contentUrl, contentType, data, desc.position, desc.size,
                                      false, desc.isBackground);
        break;
    case libraryDestination:
        emit addDownloadedFileToLibrary(success, sourceUrl, contentType, data, desc.name);
        break;
    case webWidgetDestination:
        // Set on the copy, so the header reaches the widget while the queue's entry stays as it
        // was.
        desc.contentTypeHeader = contentType;
        emit downloadFinished(success, desc, data);
        break;
    default:
        break;
    }
    // Runs for an unknown destination as well, or its slot would stay taken. If a receiver has
    // already cancelled the download, this finds no entry and does nothing.
    endDownload(id);
}

// Waiting requests count too, so the window stays open between two modal downloads. With no modal
// request left the signal is sent, whether or not the download that just ended was modal.
void OvDownloadManager::checkModal()
{
    const auto isModal = [](const sDownloadFileDesc &desc) { return desc.modal; };
    if (std::any_of(mCurrentList.cbegin(), mCurrentList.cend(), isModal)
        || std::any_of(mPendingList.cbegin(), mPendingList.cend(), isModal))
        return;
    OvBoardServices::instance()->setDownloadWindowShown(false);
    emit downloadModalFinished();
}

// The entry and its slot go first, so that the next request can start in the freed place. The end
// is signalled after that, and the queue counts as finished only when nothing runs or waits. A
// second call for the same id returns early.
void OvDownloadManager::endDownload(int id)
{
    const auto running = std::find_if(mCurrentList.begin(), mCurrentList.end(),
                                      [id](const sDownloadFileDesc &desc) { return desc.id == id; });
    if (running == mCurrentList.end())
        return;
    stopWork(id);
    mCurrentList.erase(running);
    freeSlot(id);
    checkModal();
    onUpdateDownloadLists();
    emit downloadFinished(id);
    if (mCurrentList.isEmpty() && mPendingList.isEmpty())
        finishQueue(false);
}

// May be called again for the same id: take() then returns null and the removal finds nothing. The
// running list is left alone, so callers can keep an iterator into it across this call.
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

// The pointer leads into the running list and holds only until that list changes. A waiting, ended
// or cancelled download gives null.
const sDownloadFileDesc *OvDownloadManager::runningDownload(int id) const
{
    for (const sDownloadFileDesc &desc : mCurrentList) {
        if (desc.id == id)
            return &desc;
    }
    return nullptr;
}

// Works for running and waiting downloads alike, and an unknown id changes nothing. Unlike
// endDownload it does not signal the end of this id.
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
    // A waiting download holds no slot, so this frees one only if the download was running.
    freeSlot(id);
    checkModal();
    onUpdateDownloadLists();
    if (mCurrentList.isEmpty() && mPendingList.isEmpty())
        finishQueue(false);
}

void OvDownloadManager::cancelDownloads()
{
    // With both lists empty, checkModal is sure to close the window and report the modal downloads
    // as finished before the cancellation is signalled.
    reset();
    checkModal();
    finishQueue(true);
}

void OvDownloadManager::freeSlot(int id)
{
    for (int &slot : mDownloadSlots) {
        if (slot == id)
            slot = unusedSlot;
    }
}

// Receivers get one of the two signals, so a cancelled queue is not reported as a finished one.
void OvDownloadManager::finishQueue(bool cancelled)
{
    OvBoardServices::instance()->setDownloadsTabShown(false);
    if (cancelled)
        emit cancelAllDownloads();
    else
        emit allDownloadsFinished();
}
