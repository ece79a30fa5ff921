#pragma once

#include <QNetworkReply>

// The answer to a request the network layer does not send: it fails with
// the reason given, from the event loop as a real reply would, and holds no
// data.
class OvRefusedReply : public QNetworkReply
{
    Q_OBJECT

public:
    OvRefusedReply(QNetworkAccessManager::Operation operation, const QNetworkRequest &request,
                   QNetworkReply::NetworkError error, const QString &reason, QObject *parent = nullptr);

    void abort() override;
    qint64 bytesAvailable() const override { return 0; }
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char *data, qint64 maxSize) override;
};
