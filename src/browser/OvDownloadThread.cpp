#include "browser/OvDownloadThread.h"

#include "app/OvLogging.h"
#include "app/OvReplyLimits.h"
#include "browser/OvNetworkAccessManager.h"

#include <QDebug>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

namespace {
// How often the loop looks whether the thread was stopped: a stop that
// comes before the loop runs is seen too.
constexpr int stopCheckMs = 50;
} // namespace

OvDownloadThread::OvDownloadThread(QObject *parent, const char *name)
    : QThread(parent)
{
    setObjectName(QString::fromUtf8(name));
}

OvDownloadThread::~OvDownloadThread()
{
    stop();
    wait();
}

void OvDownloadThread::download(int id, const QString &url)
{
    mDownloadId = id;
    mUrl = url;
    mRunning = true;
    start(QThread::InheritPriority);
}

void OvDownloadThread::stop()
{
    mRunning = false;
}

void OvDownloadThread::run()
{
    qCDebug(lcBrowser) << mUrl;
    // The manager and its reply live and report in this thread; the loop
    // below delivers their signals until stop().
    QNetworkAccessManager manager;
    // A server that never answers ends the fetch, as with the shared manager.
    manager.setTransferTimeout(QNetworkRequest::DefaultTransferTimeoutConstant);
    QNetworkReply *reply = manager.get(QNetworkRequest(QUrl(mUrl)));
    // Nor does a server that answers a byte now and then.
    OvReplyLimits::watch(reply, OvNetworkAccessManager::readerAnswerLimit, OvNetworkAccessManager::readerAnswerLimit);
    const int id = mDownloadId;
    // Only the progress is reported: the answer itself is not kept.
    connect(reply, &QNetworkReply::readyRead, reply, [reply] { reply->skip(reply->bytesAvailable()); });
    connect(reply, &QNetworkReply::downloadProgress, reply, [this, id](qint64 received, qint64 total) {
        qCDebug(lcBrowser) << received << " on " << total;
        emit downloadProgress(id, received, total);
    });
    connect(reply, &QNetworkReply::finished, reply, [this, id] { emit downloadFinised(id); });
    QTimer stopCheck;
    connect(&stopCheck, &QTimer::timeout, &stopCheck, [this] {
        if (!mRunning)
            exit();
    });
    stopCheck.start(stopCheckMs);
    exec();
    delete reply;
}
