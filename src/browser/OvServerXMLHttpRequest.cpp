/*
 * Runs an HTTP request from its start to one finished signal. Each verb method calls start, fills
 * the headers and hands the reply to take, which connects it to the slots; these gather the body
 * in mResponse and note failures in mHasError and the texts. onFinished then either sends the
 * request on to a redirect's target or reports the result and schedules the object's deletion, so
 * the object must be made on the heap.
 */
#include "browser/OvServerXMLHttpRequest.h"

#include "app/OvLogging.h"
#include "app/OvReplyLimits.h"
#include "browser/OvNetworkAccessManager.h"
#include "browser/OvRedirect.h"

#include <QLocale>
#include <QNetworkRequest>
#include <QtDebug>

namespace {

// Addresses in the log lose their user part: it may hold a password.
QString shown(const QUrl &url)
{
    return url.toString(QUrl::RemoveUserInfo);
}

} // namespace

OvServerXMLHttpRequest::OvServerXMLHttpRequest(OvNetworkAccessManager *network, const QString &contentType)
    : QObject(network)
    , mContentType(contentType)
    , mNetwork(network)
{
}

OvServerXMLHttpRequest::~OvServerXMLHttpRequest()
{
    // The reply belongs to the manager, so without this the transfer would outlive its requester.
    // Deleting a null pointer does nothing.
    delete mReply.data();
}

void OvServerXMLHttpRequest::addHeader(const QString &name, const QString &value)
{
    mExtraHeaders.insert(name, value);
}

void OvServerXMLHttpRequest::setVerbose(bool verbose)
{
    mVerbose = verbose;
}

bool OvServerXMLHttpRequest::start(const QUrl &url, QNetworkRequest &request)
{
    // A call during a running request leaves that request alone, and false makes the verb method
    // return without sending. The redirect count is not reset here, because every hop of a chain
    // passes through start as well.
    if (mIsRunning) {
        qCDebug(lcBrowser) << this << "already running ...";
        return false;
    }
    mIsRunning = true;
    mResponse.clear();
    mHasError = false;
    mErrorString.clear();
    mStopReason.clear();
    mAnswerTooLarge = false;
    request.setUrl(url);
    return true;
}

// Only the names are logged: the values may be logins or tokens.
void OvServerXMLHttpRequest::addExtraHeaders(QNetworkRequest &request) const
{
    for (auto it = mExtraHeaders.cbegin(); it != mExtraHeaders.cend(); ++it) {
        // Setting a raw header replaces an earlier one of the same name, so an extra header wins
        // over the content type or accept header set before this call.
        request.setRawHeader(it.key().toUtf8(), it.value().toUtf8());
        if (mVerbose)
            qCDebug(lcBrowser) << it.key();
    }
}

void OvServerXMLHttpRequest::setCarriesCredentials(bool carries)
{
    mCarriesCredentials = carries;
}

bool OvServerXMLHttpRequest::carriesCredentials() const
{
    // The owner's flag covers logins that no header name reveals; otherwise one telling header
    // name is enough.
    if (mCarriesCredentials)
        return true;
    for (auto it = mExtraHeaders.cbegin(); it != mExtraHeaders.cend(); ++it) {
        if (OvRedirect::isCredentialHeader(it.key().toUtf8()))
            return true;
    }
    return false;
}

void OvServerXMLHttpRequest::post(const QUrl &url, const QByteArray &payload)
{
    QNetworkRequest request;
    if (!start(url, request))
        return;
    request.setHeader(QNetworkRequest::ContentTypeHeader, mContentType);
    request.setHeader(QNetworkRequest::ContentLengthHeader, payload.size());
    addExtraHeaders(request);
    if (mVerbose) {
        qCDebug(lcBrowser) << "posting" << payload.size() / 1024 << "KB of data to " << shown(url);
        qCDebug(lcBrowser) << "posting" << payload.size() << "B of data to " << shown(url);
    }
    // Kept so that onFinished can send the body again to a redirect's target. On such a hop
    // payload refers to this very member, and the self-assignment changes nothing.
    mPostPayload = payload;
    take(mNetwork->post(request, payload));
}

void OvServerXMLHttpRequest::put(const QUrl &url, const QByteArray &payload)
{
    QNetworkRequest request;
    if (!start(url, request))
        return;
    request.setHeader(QNetworkRequest::ContentTypeHeader, mContentType);
    request.setRawHeader(acceptHeader, xmlContentType);
    request.setHeader(QNetworkRequest::ContentLengthHeader, payload.size());
    addExtraHeaders(request);
    if (mVerbose)
        qCDebug(lcBrowser) << "putting" << payload.size() / 1024 << "KB of data to " << shown(url);
    mPutPayload = payload;
    take(mNetwork->put(request, payload));
}

void OvServerXMLHttpRequest::get(const QUrl &url)
{
    QNetworkRequest request;
    if (!start(url, request))
        return;
    request.setRawHeader(acceptHeader, xmlContentType);
    addExtraHeaders(request);
    if (mVerbose)
        qCDebug(lcBrowser) << "getting from" << shown(url);
    take(mNetwork->get(request));
}

// Carried as a POST that asks the server to take it as a delete.
void OvServerXMLHttpRequest::deleteUrl(const QUrl &url)
{
    QNetworkRequest request;
    if (!start(url, request))
        return;
    request.setHeader(QNetworkRequest::ContentTypeHeader, mContentType);
    request.setRawHeader(acceptHeader, xmlContentType);
    request.setRawHeader(methodOverrideHeader, deleteMethod);
    addExtraHeaders(request);
    if (mVerbose)
        qCDebug(lcBrowser) << "deleting to" << shown(url);
    take(mNetwork->post(request, deletePayload));
}

void OvServerXMLHttpRequest::take(QNetworkReply *reply)
{
    // Set before the connections, since the slots reach the reply through this member.
    mReply = reply;
    connect(reply, &QNetworkReply::finished, this, &OvServerXMLHttpRequest::onFinished);
    connect(reply, &QNetworkReply::errorOccurred, this, &OvServerXMLHttpRequest::onError);
    connect(reply, &QNetworkReply::downloadProgress, this, &OvServerXMLHttpRequest::onDownloadProgress);
    connect(reply, &QNetworkReply::uploadProgress, this, &OvServerXMLHttpRequest::onUploadProgress);
    connect(reply, &QNetworkReply::readyRead, this, &OvServerXMLHttpRequest::onReadyRead);
}

void OvServerXMLHttpRequest::dropReply()
{
    if (!mReply)
        return;
    // Disconnected first, so that no late signal of the old reply is taken for one of the next.
    // Deletion is deferred because this runs inside the reply's own finished signal.
    disconnect(mReply, nullptr, this, nullptr);
    mReply->deleteLater();
    mReply = nullptr;
}

void OvServerXMLHttpRequest::onReadyRead()
{
    // The flag also stops the re-entry from abort, whose finished signal leads through onFinished
    // back to here.
    if (!mReply || mAnswerTooLarge)
        return;
    const QByteArray chunk = mReply->readAll();
    // Tested before appending, so mResponse never exceeds the limit: a body of exactly 16777216
    // bytes is kept, one byte more stops the request.
    if (mResponse.size() + chunk.size() > maximumAnswerSize) {
        qWarning() << "answer of" << shown(mReply->url()) << "larger than" << maximumAnswerSize << "bytes: stopped";
        // Flags and texts are set before abort, which emits its signals at once: onError then sees
        // mAnswerTooLarge and leaves the text as it is.
        mHasError = true;
        mAnswerTooLarge = true;
        mErrorString = tr("the answer is larger than %1 MB").arg(maximumAnswerSize / (1024 * 1024));
        mStopReason = mErrorString;
        mResponse.clear();
        // Finished comes from the abort, and reports the failure.
        mReply->abort();
        return;
    }
    mResponse += chunk;
    if (mVerbose)
        qCDebug(lcBrowser) << "reply has been read";
}

void OvServerXMLHttpRequest::onError(QNetworkReply::NetworkError code)
{
    if (mVerbose)
        qCDebug(lcBrowser) << "receive error";
    if (code != QNetworkReply::NoError) {
        mHasError = true;
        // Apart from an answer too large, which is stopped here, the network
        // layer cancels a request that comes too slowly, and the manager's
        // transfer time-out one that gets no answer: each says so.
        if (!mAnswerTooLarge) {
            // Asked first, because a stop by the reply limits may also arrive as a cancelled
            // operation and would pass for a time-out. With a transfer time-out of 30000 ms the
            // other text says 30 seconds.
            mStopReason = OvReplyLimits::stopReason(mReply);
            if (!mStopReason.isEmpty())
                mErrorString = mStopReason;
            else if (code == QNetworkReply::OperationCanceledError && mNetwork->transferTimeout() > 0)
                mErrorString = tr("no answer from the server for %1 seconds")
                                   .arg(QLocale().toString(mNetwork->transferTimeout() / 1000.0));
            else if (mReply)
                mErrorString = mReply->errorString();
        }
    }
}

void OvServerXMLHttpRequest::onDownloadProgress(qint64 bytesReceived, qint64 bytesTotal)
{
    // The total is -1 when the server names no length; the test keeps that and zero out of the
    // division. 512000 of 2048000 bytes logs 25 %. The signal passes the raw numbers on, -1
    // included.
    if (mVerbose && bytesTotal > 1024)
        qCDebug(lcBrowser) << "downloadProgress" << bytesReceived * 100 / bytesTotal << "% (" << bytesReceived / 1024 << "/"
                 << bytesTotal / 1024 << "KB)";
    emit progress(bytesReceived, bytesTotal);
}

void OvServerXMLHttpRequest::onUploadProgress(qint64 bytesSent, qint64 bytesTotal)
{
    if (mVerbose && bytesTotal > 0) {
        qCDebug(lcBrowser) << "receive data";
        qCDebug(lcBrowser) << "uploadProgress" << bytesSent * 100 / bytesTotal << "% (" << bytesSent / 1024 << "/"
                 << bytesTotal / 1024 << "KB)";
    }
    emit progress(bytesSent, bytesTotal);
}

void OvServerXMLHttpRequest::onFinished()
{
    if (!mReply)
        return;
    // Takes the bytes still buffered in the reply, which would be lost once it is dropped.
    onReadyRead();
    // Sizes only: the answer may hold a session or a token.
    if (mVerbose) {
        if (mResponse.size() >= 1024)
            qCDebug(lcBrowser) << "processed" << mResponse.size() / 1024 << "KB";
        else
            qCDebug(lcBrowser) << "processed" << mResponse.size() << "B";
    }

    // The redirect and the operation are read while the reply still exists; the redirect keeps its
    // own copy of the target, so it stays usable after dropReply.
    const OvRedirect redirect(mReply, carriesCredentials());
    const QNetworkAccessManager::Operation operation = mReply->operation();
    const bool repeatable = operation == QNetworkAccessManager::GetOperation
                            || operation == QNetworkAccessManager::PutOperation
                            || operation == QNetworkAccessManager::PostOperation;
    // Tested before counting: ten hops are followed, and an eleventh redirect in the chain is
    // reported as a failure.
    if (redirect.isRedirect() && repeatable && mRedirectCount < OvRedirect::limit) {
        if (redirect.isAllowed()) {
            // Cleared first, or start would refuse the next hop as already running. start also
            // empties mResponse, so the redirect's own body never reaches the caller.
            mIsRunning = false;
            ++mRedirectCount;
            dropReply();
            if (operation == QNetworkAccessManager::GetOperation)
                get(redirect.target());
            else if (operation == QNetworkAccessManager::PutOperation)
                put(redirect.target(), mPutPayload);
            else
                post(redirect.target(), mPostPayload);
            return;
        }
        qWarning().noquote() << redirect.refusal();
        mHasError = true;
        mErrorString = redirect.refusal();
    } else if (redirect.isRedirect()) {
        // Not followed any further: a move is not the answer asked for.
        qWarning() << "more than" << OvRedirect::limit << "redirects from" << shown(mReply->url());
        mHasError = true;
    }

    mRedirectCount = 0;
    dropReply();
    // A slot of finished may delete this object, so members are touched afterwards only if it
    // still lives. mIsRunning stays set, so a new request made from such a slot is turned down by
    // start.
    const QPointer<OvServerXMLHttpRequest> alive(this);
    emit finished(!mHasError, mResponse);
    if (alive)
        deleteLater();
}
