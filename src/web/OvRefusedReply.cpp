/*
 * Builds a network reply that is already finished and in error when its constructor returns; only
 * the signals wait for the event loop.
 */
#include "web/OvRefusedReply.h"

#include <QTimer>

OvRefusedReply::OvRefusedReply(QNetworkAccessManager::Operation operation, const QNetworkRequest &request,
                               QNetworkReply::NetworkError error, const QString &reason, QObject *parent)
    : QNetworkReply(parent)
{
    setOperation(operation);
    setRequest(request);
    setUrl(request.url());
    setError(error, reason);
    open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    setFinished(true);
    // The caller gets time to connect to the signals; deleting the reply first cancels the call.
    QTimer::singleShot(0, this, [this, error] {
        emit errorOccurred(error);
        emit finished();
    });
}

void OvRefusedReply::abort() {}

qint64 OvRefusedReply::readData(char *, qint64)
{
    return -1;
}
