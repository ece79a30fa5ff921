#include "web/OvConfiningNetworkAccessManager.h"

#include "web/OvRefusedReply.h"
#include "web/OvWebPage.h"

#include <QDebug>
#include <QNetworkReply>

OvConfiningNetworkAccessManager::OvConfiningNetworkAccessManager(QObject *parent)
    : QNetworkAccessManager(parent)
{
}

QNetworkReply *OvConfiningNetworkAccessManager::createRequest(Operation operation, const QNetworkRequest &request,
                                                              QIODevice *outgoingData)
{
    OvWebPage *page = OvWebPage::pageOfRequest(request);
    if (page && !page->mayLoad(request.url())) {
        qWarning() << "a widget page's request for the local file" << request.url().toLocalFile()
                   << "refused: outside its package";
        return new OvRefusedReply(operation, request, QNetworkReply::ContentAccessDenied,
                                  tr("Access to %1 denied").arg(request.url().toString()), this);
    }
    QNetworkReply *reply = QNetworkAccessManager::createRequest(operation, request, outgoingData);
    if (page && page->isConfined())
        limitAnswer(reply, OvWebPage::confinedDocumentLimit, OvWebPage::confinedAnswerLimit);
    return reply;
}

void OvConfiningNetworkAccessManager::boundReadAhead(QNetworkReply *reply)
{
    reply->setReadBufferSize(limitedReadAhead);
}

void OvConfiningNetworkAccessManager::limitAnswer(QNetworkReply *reply, qint64 documentLimit, qint64 otherLimit)
{
    // The web engine keeps what it is sent: an endless page would take
    // all the memory there is. The progress checked here comes after the
    // engine has read the data, and only every so often: what the engine
    // is given beyond the limit stays small only while the network reads
    // little ahead of it.
    boundReadAhead(reply);
    const auto stopBeyondLimit = [reply, documentLimit, otherLimit](qint64 received, qint64) {
        const QString type = reply->header(QNetworkRequest::ContentTypeHeader).toString().toLower();
        const bool document = type.isEmpty() || type.startsWith(QLatin1String("text/"))
            || type.contains(QLatin1String("xml")) || type.contains(QLatin1String("json"))
            || type.contains(QLatin1String("javascript"));
        const qint64 limit = document ? documentLimit : otherLimit;
        if (received <= limit)
            return;
        qWarning() << "answer of" << reply->url().toString(QUrl::RemoveUserInfo) << "stopped: larger than" << limit
                   << "bytes";
        reply->abort();
    };
    connect(reply, &QNetworkReply::downloadProgress, reply, stopBeyondLimit);
}
