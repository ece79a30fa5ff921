/*
 * Finds the page behind each request, refuses what that page may not load and sends the rest
 * through the base class. Replies to requests that were sent pass through watchAnswer, which puts
 * limits on those of confined pages.
 */
#include "web/OvConfiningNetworkAccessManager.h"

#include "app/OvReplyLimits.h"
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
    // A request that belongs to no page skips this check and is sent on.
    if (page && !page->mayLoad(request.url())) {
        qWarning() << "a widget page's request for the local file" << request.url().toLocalFile()
                   << "refused: outside its package";
        // The refusal comes back as a reply with ContentAccessDenied, not as null, and the base
        // class is not called.
        return new OvRefusedReply(operation, request, QNetworkReply::ContentAccessDenied,
                                  tr("Access to %1 denied").arg(request.url().toString()), this);
    }
    QNetworkReply *reply = QNetworkAccessManager::createRequest(operation, request, outgoingData);
    watchAnswer(reply, page);
    return reply;
}

void OvConfiningNetworkAccessManager::watchAnswer(QNetworkReply *reply, const OvWebPage *page)
{
    // The web engine keeps what it is sent: an endless page would take all
    // the memory there is.
    if (page && page->isConfined())
        OvReplyLimits::watch(reply, OvWebPage::confinedDocumentLimit, OvWebPage::confinedAnswerLimit, mAnswerPace);
}
