/*
 * Relays the signals of its own base fetch with the download id in front; a failure leaves as
 * downloadError alone, so downloadFinished from here means success.
 */
#include "browser/OvDownloadHttpFile.h"

OvDownloadHttpFile::OvDownloadHttpFile(int downloadId, QObject *parent)
    : OvHttpGet(parent)
    , mDownloadId(downloadId)
{
    // The base and this class both have signals of these names, hence the explicit signatures.
    connect(this, qOverload<bool, QUrl, QString, QByteArray, QPointF, QSize, bool>(&OvHttpGet::downloadFinished), this,
            &OvDownloadHttpFile::onDownloadFinished);
    connect(this, qOverload<qint64, qint64>(&OvHttpGet::downloadProgress), this,
            &OvDownloadHttpFile::onDownloadProgress);
}

void OvDownloadHttpFile::onDownloadFinished(bool pSuccess, QUrl sourceUrl, QString pContentTypeHeader,
                                            QByteArray pData, QPointF pPos, QSize pSize, bool isBackground)
{
    if (!pSuccess) {
        emit downloadError(mDownloadId);
        return;
    }
    // The fetched address serves as source and as content address.
    emit downloadFinished(mDownloadId, true, sourceUrl, sourceUrl, pContentTypeHeader, pData, pPos, pSize,
                          isBackground);
}

void OvDownloadHttpFile::onDownloadProgress(qint64 bytesReceived, qint64 bytesTotal)
{
    emit downloadProgress(mDownloadId, bytesReceived, bytesTotal);
}
