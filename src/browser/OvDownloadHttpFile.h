#pragma once

#include "browser/OvHttpGet.h"

// A fetch bound to one download of the download queue: the download id goes
// in front of every signal, and a failure is reported on its own.
class OvDownloadHttpFile : public OvHttpGet
{
    Q_OBJECT

public:
    explicit OvDownloadHttpFile(int downloadId, QObject *parent = nullptr);

signals:
    void downloadProgress(int id, qint64 current, qint64 total);
    void downloadFinished(int id, bool pSuccess, QUrl sourceUrl, QUrl contentUrl, QString pContentTypeHeader,
                          QByteArray pData, QPointF pPos, QSize pSize, bool isBackground);
    void downloadError(int id);

private slots:
    void onDownloadFinished(bool pSuccess, QUrl sourceUrl, QString pContentTypeHeader, QByteArray pData,
                            QPointF pPos, QSize pSize, bool isBackground);
    void onDownloadProgress(qint64 bytesReceived, qint64 bytesTotal);

private:
    int mDownloadId;
};
