#pragma once

#include <QByteArray>
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QSize>
#include <QUrl>

class QNetworkReply;

// Fetches one address into memory through the shared access manager,
// follows its redirects, and reports the whole body in one signal together
// with the placement the requester handed in (where the content goes).
// Reusable: every get replaces the running request.
class OvHttpGet : public QObject
{
    Q_OBJECT

public:
    explicit OvHttpGet(QObject *parent = nullptr);
    ~OvHttpGet() override;

    // Starts the fetch; the reply is returned so that the caller can abort it.
    QNetworkReply *get(QUrl url, QPointF pos = QPointF(), QSize size = QSize(), bool isBackground = false);
    // The reply of the request now running (the last of its redirects).
    QNetworkReply *reply() const;

signals:
    void downloadProgress(qint64 bytesReceived, qint64 bytesTotal);
    void downloadFinished(bool pSuccess, QUrl sourceUrl, QString pContentTypeHeader, QByteArray pData,
                          QPointF pPos, QSize pSize, bool isBackground);

private slots:
    void readyRead();
    void requestFinished();
    void downloadProgressed(qint64 bytesReceived, qint64 bytesTotal);

private:
    void fail(const QUrl &url, const QString &reason);

    QByteArray mBuffer;
    // Guarded: the manager deletes its replies when it goes first.
    QPointer<QNetworkReply> mReply;
    QPointF mPosition;
    QSize mSize;
    bool mIsBackground = false;
    int mRedirectCount = 0;
    bool mDestroying = false;
};
