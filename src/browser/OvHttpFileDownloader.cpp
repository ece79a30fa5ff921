/*
 * Works through pairs of address and file as a chain driven by signals. download() stores both
 * lists, downloadNext() takes one pair off the front and starts its fetch, and the end of that
 * reply closes the file and calls downloadNext() again. The shorter list sets the number of pairs:
 * 3 addresses and 2 files give 2. A failure is kept in mSuccess while the remaining pairs still
 * run.
 */
#include "browser/OvHttpFileDownloader.h"

#include "app/OvLogging.h"
#include "browser/OvNetworkAccessManager.h"

#include <QDebug>
#include <QFile>
#include <QNetworkRequest>

OvHttpFileDownloader::OvHttpFileDownloader(QObject *parent)
    : QObject(parent)
{
}

void OvHttpFileDownloader::download(const QList<QUrl> &urls, const QList<QFile *> &files)
{
    mUrls = urls;
    mFiles = files;
    mSuccess = true;
    downloadNext();
}

void OvHttpFileDownloader::downloadNext()
{
    // A file that cannot be opened fails its pair; the chain goes on.
    while (!mUrls.isEmpty() && !mFiles.isEmpty()) {
        const QUrl url = mUrls.takeFirst();
        mCurrentFile = mFiles.takeFirst();
        if (!mCurrentFile->open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            qCritical() << "cannot open " << mCurrentFile->fileName() << " for writing ...";
            mSuccess = false;
            continue;
        }
        mReply = OvNetworkAccessManager::defaultAccessManager()->get(QNetworkRequest(url));
        // The empty overload picks the private slot; the signal of the same name takes a bool.
        connect(mReply, &QNetworkReply::finished, this, qOverload<>(&OvHttpFileDownloader::finished));
        connect(mReply, &QNetworkReply::errorOccurred, this, &OvHttpFileDownloader::error);
        connect(mReply, &QNetworkReply::downloadProgress, this, &OvHttpFileDownloader::downloadProgress);
        connect(mReply, &QNetworkReply::readyRead, this, &OvHttpFileDownloader::readyRead);
        return;
    }
    // Also reached from within download() itself when a list is empty or no file opens, so
    // receivers must be connected before that call.
    emit finished(mSuccess);
}

void OvHttpFileDownloader::readyRead()
{
    if (mReply && mCurrentFile)
        mCurrentFile->write(mReply->readAll());
}

void OvHttpFileDownloader::error(QNetworkReply::NetworkError code)
{
    qCDebug(lcBrowser) << "OvHttpFileDownloader::error : code=" << code;
    if (code != QNetworkReply::NoError)
        mSuccess = false;
}

void OvHttpFileDownloader::downloadProgress(qint64, qint64) {}

void OvHttpFileDownloader::finished()
{
    readyRead();
    mCurrentFile->flush();
    mCurrentFile->close();
    mCurrentFile = nullptr;
    // Late: the reply is the sender of the signal handled now.
    mReply->deleteLater();
    mReply = nullptr;
    downloadNext();
}
