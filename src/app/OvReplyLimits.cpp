/*
 * Ends a network answer that grows too large or comes too slowly, by hanging a watcher on the
 * reply as its child. Progress signals feed the byte counts; size is judged at each download
 * signal, the average rate on a single-shot timer that re-arms itself. The first breach stores its
 * reason and aborts the reply, and a stored reason makes later checks return at once. Callers get
 * the reason by looking the watcher up on the reply, so they must ask before the reply is deleted.
 */
#include "app/OvReplyLimits.h"

#include <QNetworkReply>
#include <QtDebug>

namespace {

constexpr qint64 megabyte = 1024 * 1024;
// The longest the rate goes unchecked: the time an answer waits for its
// reader is measured at the checks.
constexpr qint64 longestCheckInterval = 5000;
// Floor for the re-arm time, so that an answer hovering at the minimum rate is not checked in a
// tight loop.
constexpr qint64 shortestCheckInterval = 250;

// Chooses which of the two limits applies. The substring tests also catch compound types:
// "image/svg+xml" counts as a document through "xml", while "image/png" does not.
bool isDocument(const QNetworkReply *reply)
{
    const QString type = reply->header(QNetworkRequest::ContentTypeHeader).toString().toLower();
    return type.isEmpty() || type.startsWith(QLatin1String("text/")) || type.contains(QLatin1String("xml"))
           || type.contains(QLatin1String("json")) || type.contains(QLatin1String("javascript"));
}

} // namespace

void OvReplyLimits::watch(QNetworkReply *reply, qint64 documentLimit, qint64 otherLimit)
{
    watch(reply, documentLimit, otherLimit, Pace());
}

void OvReplyLimits::watch(QNetworkReply *reply, qint64 documentLimit, qint64 otherLimit, const Pace &pace)
{
    // Nothing keeps the pointer because the constructor makes the object a child of the reply,
    // which deletes it. A null reply is ignored.
    if (reply)
        new OvReplyLimits(reply, documentLimit, otherLimit, pace);
}

QString OvReplyLimits::failureText(const QNetworkReply *reply)
{
    const QString reason = stopReason(reply);
    // A null reply leaves here with an empty text, before the dereference below.
    if (!reason.isEmpty() || !reply)
        return reason;
    return reply->error() == QNetworkReply::OperationCanceledError ? tr("the server did not answer in time")
                                                                   : reply->errorString();
}

QString OvReplyLimits::stopReason(const QNetworkReply *reply)
{
    const auto *limits = reply ? reply->findChild<OvReplyLimits *>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
    return limits ? limits->mReason : QString();
}

OvReplyLimits::OvReplyLimits(QNetworkReply *reply, qint64 documentLimit, qint64 otherLimit, const Pace &pace)
    : QObject(reply)
    , mReply(reply)
    , mDocumentLimit(documentLimit)
    , mOtherLimit(otherLimit)
    , mPace(pace)
{
    reply->setReadBufferSize(readAhead);
    // The toolkit hands the bound to its network thread only once the
    // request has started there: a request with a body starts later than
    // this, and would not hear of a bound given before. Given again once it
    // runs, and when the answer begins, it holds for every request.
    QMetaObject::invokeMethod(
        this, [reply] { reply->setReadBufferSize(readAhead); }, Qt::QueuedConnection);
    connect(reply, &QNetworkReply::metaDataChanged, this, [reply] { reply->setReadBufferSize(readAhead); });
    mClock.start();
    connect(reply, &QNetworkReply::downloadProgress, this, [this](qint64 bytes, qint64) { received(bytes); });
    connect(reply, &QNetworkReply::uploadProgress, this, [this](qint64 bytes, qint64) { sent(bytes); });
    connect(reply, &QNetworkReply::finished, &mPaceCheck, &QTimer::stop);
    mPaceCheck.setSingleShot(true);
    connect(&mPaceCheck, &QTimer::timeout, this, &OvReplyLimits::checkPace);
    // A minimum rate of zero or less turns the pace check off, which also keeps checkPace() from
    // dividing by zero.
    if (mPace.minimumBytesPerSecond > 0 && !reply->isFinished())
        mPaceCheck.start(mPace.graceMilliseconds);
}

void OvReplyLimits::received(qint64 bytes)
{
    mReceived = bytes;
    const qint64 limit = isDocument(mReply) ? mDocumentLimit : mOtherLimit;
    if (mReceived <= limit || !mReason.isEmpty())
        return;
    qWarning() << "answer of" << mReply->url().toString(QUrl::RemoveUserInfo) << "stopped: larger than" << limit
               << "bytes";
    stop(tr("the answer is larger than %1 MB").arg(limit / megabyte));
}

void OvReplyLimits::sent(qint64 bytes)
{
    mSent = bytes;
}

void OvReplyLimits::checkPace()
{
    if (mReply->isFinished() || !mReason.isEmpty())
        return;
    const qint64 now = mClock.elapsed();
    const qint64 buffer = mReply->readBufferSize();
    // Half a buffer unread, 524288 bytes with the usual read-ahead, is taken as a lagging reader,
    // and the whole time since the last check is credited to it.
    const bool waitsForReader = buffer > 0 && mReply->bytesAvailable() >= buffer / 2;
    if (waitsForReader)
        mReaderTime += now - mLastCheck;
    mLastCheck = now;
    const qint64 rate = mPace.minimumBytesPerSecond;
    // With the default pace and no reader time, a check at 40 s counts 10 s, so at least 10000 *
    // 1024 / 1000 = 10240 bytes must have moved.
    const qint64 counted = now - mReaderTime - mPace.graceMilliseconds;
    const qint64 moved = mReceived + mSent;
    if (counted > 0 && moved < counted * rate / 1000) {
        qWarning() << "answer of" << mReply->url().toString(QUrl::RemoveUserInfo) << "stopped: slower than" << rate
                   << "bytes a second";
        stop(tr("time-out: the answer came at less than %1 KB a second after %2 s")
                 .arg(double(rate) / 1024)
                 .arg(mPace.graceMilliseconds / 1000));
        return;
    }
    // Next when the answer, moving no more, would fall below the rate.
    const qint64 behind = mPace.graceMilliseconds + mReaderTime + moved * 1000 / rate - now;
    // With the default pace, 20480 bytes moved and 40 s gone, behind is 30000 + 20000 - 40000 =
    // 10000 ms, cut to 5000. A lagging reader is looked at again after 1000 ms.
    mPaceCheck.start(int(qBound(shortestCheckInterval, waitsForReader ? shortestCheckInterval * 4 : behind,
                                longestCheckInterval)));
}

void OvReplyLimits::stop(const QString &reason)
{
    // Stored before the abort, which makes the reply emit finished: a slot there may already ask
    // for the reason.
    mReason = reason;
    mPaceCheck.stop();
    mReply->abort();
}
