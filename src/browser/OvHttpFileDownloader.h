#pragma once

#include <QList>
#include <QNetworkReply>
#include <QObject>
#include <QUrl>

class QFile;

// Fetches a list of addresses into a list of files, one pair after the
// other, and tells once at the end whether every fetch went well.
class OvHttpFileDownloader : public QObject
{
    Q_OBJECT

public:
    explicit OvHttpFileDownloader(QObject *parent = nullptr);

    // The files are not owned; each is opened, truncated and closed here.
    void download(const QList<QUrl> &urls, const QList<QFile *> &files);

signals:
    void finished(bool success);

private slots:
    void finished();
    void error(QNetworkReply::NetworkError code);
    void downloadProgress(qint64 bytesReceived, qint64 bytesTotal);
    void readyRead();

private:
    void downloadNext();

    QList<QUrl> mUrls;
    QList<QFile *> mFiles;
    QNetworkReply *mReply = nullptr;
    QFile *mCurrentFile = nullptr;
    bool mSuccess = true;
};
