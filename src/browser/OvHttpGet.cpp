/*
 * Fetches one address at a time and reports the outcome through downloadFinished. The answer
 * gathers in mBuffer and moves to a file once it outgrows the memory limit, provided a path for
 * one is supplied. requestFinished() follows a permitted redirect by calling get() again, so
 * receivers hear only of the last address. Failures end in fail(); those met while data is still
 * being taken in call dropReply() first, and a null mReply then tells the callers further up that
 * the outcome is already reported.
 */
#include "browser/OvHttpGet.h"

#include "app/OvLogging.h"
#include "app/OvReplyLimits.h"
#include "browser/OvNetworkAccessManager.h"
#include "browser/OvRedirect.h"

#include <QFile>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QtDebug>

OvHttpGet::OvHttpGet(QObject *parent)
    : QObject(parent)
{
}

OvHttpGet::~OvHttpGet()
{
    // Whatever the reply still says while it is aborted must not reach
    // the slots of a class derived from this one, which is gone already.
    if (mReply) {
        disconnect(mReply, nullptr, this, nullptr);
        mReply->abort();
        delete mReply.data();
    }
    if (mFile) {
        mFile->remove();
        mFile.reset();
    }
}

// An empty path from fileForAnswer refuses the file, and the answer then fails as too large for
// memory. fileLimit counts the whole answer, including the part first held in memory.
void OvHttpGet::setFileForLargeAnswers(FileForAnswer fileForAnswer, qint64 fileLimit)
{
    mFileForAnswer = std::move(fileForAnswer);
    mFileLimit = fileLimit;
}

void OvHttpGet::dropReply()
{
    if (!mReply)
        return;
    QNetworkReply *reply = mReply;
    mReply = nullptr;
    // Must come before abort(), which emits finished and would otherwise run requestFinished() for
    // a fetch that is being given up.
    disconnect(reply, nullptr, this, nullptr);
    reply->abort();
    // Deferred: the reply may be the one whose signal is handled now.
    reply->deleteLater();
}

// The position, size and background flag are only kept to be handed back in downloadFinished.
// mRedirectCount is not reset here, because a followed redirect passes through here too and the
// count has to survive it.
QNetworkReply *OvHttpGet::get(QUrl url, QPointF pos, QSize size, bool isBackground)
{
    mPosition = pos;
    mSize = size;
    mIsBackground = isBackground;

    if (mReply) {
        disconnect(mReply, nullptr, this, nullptr);
        // Deferred, since on a redirect this runs inside the old reply's finished signal.
        mReply->deleteLater();
    }
    if (mFile) {
        mFile->remove();
        mFile.reset();
    }
    mAnswerFile.clear();
    mFailureReason.clear();

    QNetworkReply *reply = OvNetworkAccessManager::defaultAccessManager()->get(QNetworkRequest(url));
    mReply = reply;
    mBuffer.clear();
    connect(reply, &QNetworkReply::finished, this, &OvHttpGet::requestFinished);
    connect(reply, &QNetworkReply::readyRead, this, &OvHttpGet::readyRead);
    connect(reply, &QNetworkReply::downloadProgress, this, &OvHttpGet::downloadProgressed);
    return reply;
}

void OvHttpGet::readyRead()
{
    if (!mReply)
        return;
    const QByteArray chunk = mReply->readAll();
    if (chunk.isEmpty())
        return;
    if (mFile) {
        spill(chunk);
        return;
    }
    // The limit itself still fits: with a limit of 10 bytes and 6 held, 4 more stay in memory
    // while 5 more move everything to a file.
    if (mBuffer.size() + chunk.size() <= mMemoryLimit) {
        mBuffer += chunk;
        return;
    }
    const QString path = mFileForAnswer
        ? mFileForAnswer(mReply->header(QNetworkRequest::ContentTypeHeader).toString(), mReply->url())
        : QString();
    if (path.isEmpty()) {
        stopTooLarge(mMemoryLimit);
        return;
    }
    mFile = std::make_unique<QFile>(path);
    if (!mFile->open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        qWarning() << "cannot write the answer of" << mReply->url().toString(QUrl::RemoveUserInfo) << "to" << path;
        // Let go before fail(), which deletes the file mFile names: NewOnly also refuses a path
        // that already exists, and that file does not belong to this fetch.
        mFile.reset();
        const QUrl url = mReply->url();
        dropReply();
        fail(url, tr("the file for the answer cannot be written"));
        return;
    }
    const QByteArray held = mBuffer;
    mBuffer.clear();
    // The held bytes come first to keep the answer in order. If they fail, mFile and mReply are
    // already gone, so the chunk must not follow.
    if (spill(held))
        spill(chunk);
}

bool OvHttpGet::spill(const QByteArray &chunk)
{
    if (mFile->size() + chunk.size() > mFileLimit) {
        stopTooLarge(mFileLimit);
        return false;
    }
    if (mFile->write(chunk) == chunk.size())
        return true;
    // Read before dropReply(), which clears mReply.
    const QUrl url = mReply->url();
    qWarning() << "writing the answer of" << url.toString(QUrl::RemoveUserInfo) << "failed:" << mFile->errorString();
    dropReply();
    fail(url, tr("the answer could not be written: %1").arg(mFile->errorString()));
    return false;
}

void OvHttpGet::stopTooLarge(qint64 limit)
{
    const QUrl url = mReply->url();
    // Whole division: 5242880 bytes read as 5 MB, and a part of a megabyte is cut off.
    const QString reason = tr("the answer is larger than %1 MB").arg(limit / (1024 * 1024));
    qWarning().noquote() << url.toString(QUrl::RemoveUserInfo) << "stopped:" << reason;
    dropReply();
    fail(url, reason);
}

void OvHttpGet::downloadProgressed(qint64 bytesReceived, qint64 bytesTotal)
{
    // Qt passes -1 while the total is unknown; no progress is reported then.
    if (bytesTotal != -1)
        emit downloadProgress(bytesReceived, bytesTotal);
}

void OvHttpGet::requestFinished()
{
    if (!mReply)
        return;

    const QUrl url = mReply->url();
    if (mReply->error() != QNetworkReply::NoError) {
        qWarning() << url.toString(QUrl::RemoveUserInfo) << "get finished with error : " << mReply->error();
        // Only the network layer aborts a reply this fetch still listens to.
        fail(url, OvReplyLimits::failureText(mReply));
        return;
    }

    qCDebug(lcBrowser) << url.toString(QUrl::RemoveUserInfo) << "http get finished ...";
    // Takes the unread rest, which may itself break a limit or fail to be written. The outcome is
    // then already reported and mReply null, so the check below prevents a second report.
    readyRead();
    if (!mReply)
        return;
    const OvRedirect redirect(mReply);
    const int status = mReply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (redirect.isRedirect()) {
        if (!redirect.isAllowed()) {
            qWarning().noquote() << redirect.refusal();
            fail(url, redirect.refusal());
            return;
        }
        // Tested before counting, so exactly OvRedirect::limit redirects are followed and the next
        // one fails.
        if (mRedirectCount >= OvRedirect::limit) {
            const QString reason = tr("more than %1 redirects").arg(OvRedirect::limit);
            qWarning().noquote() << url.toString(QUrl::RemoveUserInfo) << "stopped:" << reason;
            fail(url, reason);
            return;
        }
        ++mRedirectCount;
        get(redirect.target(), mPosition, mSize, mIsBackground);
        return;
    }
    // A move that names no place to go is no content either.
    if (status >= 300 && status <= 399) {
        const QString reason = tr("the server answered %1 without a new address").arg(status);
        qWarning().noquote() << url.toString(QUrl::RemoveUserInfo) << "stopped:" << reason;
        fail(url, reason);
        return;
    }

    mRedirectCount = 0;
    if (mFile) {
        mFile->close();
        // Releasing mFile without remove() leaves the finished file on disk: the destructor, get()
        // and fail() delete only a file still held there. mBuffer is empty in this case, so the
        // signal below carries no bytes and the answer is found through mAnswerFile.
        mAnswerFile = mFile->fileName();
        mFile.reset();
    }
    emit downloadFinished(true, url, mReply->header(QNetworkRequest::ContentTypeHeader).toString(), mBuffer,
                          mPosition, mSize, mIsBackground);
}

// The reason goes out in the place of the content type and also stays in mFailureReason until the
// next get(). The signal comes last, after the partial answer is discarded and the redirect count
// is back to zero.
void OvHttpGet::fail(const QUrl &url, const QString &reason)
{
    mBuffer.clear();
    mRedirectCount = 0;
    if (mFile) {
        mFile->remove();
        mFile.reset();
    }
    mFailureReason = reason;
    emit downloadFinished(false, url, reason, QByteArray(), mPosition, mSize, mIsBackground);
}

QNetworkReply *OvHttpGet::reply() const
{
    return mReply;
}
