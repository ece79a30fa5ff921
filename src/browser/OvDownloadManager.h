#pragma once

#include "browser/sDownloadFileDesc.h"

#include <QByteArray>
#include <QHash>
#include <QNetworkReply>
#include <QList>
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QSize>
#include <QString>
#include <QUrl>
#include <QVector>

#include <memory>

class QThread;
class OvDownloadHttpFile;

// The application's download queue: at most two requests run at a time, the
// others wait in order, modal ones first. A running request fetches an http
// or https address over the shared access manager, or copies a local file
// ("file://" or an absolute path) into the board's document in a thread of
// its own; requests of any other scheme fail without being fetched. The
// result goes to the receiver the request names: the board, the library or
// a web widget. While a modal request remains, the download window is shown;
// while the queue works, the board's downloads tab.
class OvDownloadManager : public QObject
{
    Q_OBJECT

public:
    static OvDownloadManager *downloadManager();
    static void destroy();
    ~OvDownloadManager() override;

    // Queues the request and returns its id.
    int addFileToDownload(sDownloadFileDesc desc);
    QList<sDownloadFileDesc> currentDownloads() const { return mCurrentList; }
    QList<sDownloadFileDesc> pendingDownloads() const { return mPendingList; }
    void cancelDownloads();
    void cancelDownload(int id);

public slots:
    void onUpdateDownloadLists();
    // A negative size ends the download.
    void onDownloadProgress(int id, qint64 received, qint64 total);

signals:
    void fileAddedToDownload();
    void downloadUpdated(int id, qint64 received, qint64 total);
    void downloadFinished(int id);
    void cancelAllDownloads();
    void allDownloadsFinished();
    // A board request ended. A local copy arrives as the stored copy's
    // file URL with the address first asked for (the local path when none
    // was given), no content type and no bytes; a fetched address with the
    // address fetched, the content type received and the bytes.
    void addDownloadedFileToBoard(bool pSuccess, QUrl sourceUrl, QUrl contentUrl, QString pContentTypeHeader,
                                  QByteArray pData, QPointF pPos, QSize pSize, bool isSyncOperation,
                                  bool isBackground);
    // A library request ended; pTitle is the request's name.
    void addDownloadedFileToLibrary(bool pSuccess, QUrl sourceUrl, QString pContentTypeHeader, QByteArray pData,
                                    QString pTitle);
    // A web widget request ended; desc carries the content type received.
    void downloadFinished(bool pSuccess, sDownloadFileDesc desc, QByteArray pData);
    // No modal request remains, running or pending.
    void downloadModalFinished();

public:
    // The status line text of a failed fetch: "Download failed." followed
    // by what the code means, when it is one the user can be told about.
    static QString failureMessage(QNetworkReply::NetworkError code);

private:
    // What the thread of a local copy hands back.
    struct LocalCopyResult
    {
        bool copied = false;
        QString storedPath;
    };
    struct LocalCopy
    {
        QThread *thread;
        std::shared_ptr<LocalCopyResult> result;
    };

    OvDownloadManager();
    void reset();
    void freeSlot(int id);
    void finishQueue(bool cancelled);

    void startDownload(const sDownloadFileDesc &desc);
    void startLocalCopy(const sDownloadFileDesc &desc);
    void startHttpFetch(const sDownloadFileDesc &desc);
    void localCopyFinished(int id, QThread *thread, const LocalCopyResult &result);
    void httpFetchFinished(int id, const QUrl &sourceUrl, const QString &contentType, const QByteArray &data);
    // Hands the result to the request's receiver, then ends the request.
    void deliver(int id, bool success, const QUrl &sourceUrl, const QUrl &contentUrl, const QString &contentType,
                 const QByteArray &data);
    void endDownload(int id);
    void fetchFailed(int id);
    // Hides the download window once no modal request remains.
    void checkModal();
    void stopWork(int id);
    const sDownloadFileDesc *runningDownload(int id) const;

    QList<sDownloadFileDesc> mCurrentList;
    QList<sDownloadFileDesc> mPendingList;
    int mNextDownloadId = 1;
    // -1 marks a free slot, else the id of the download in it.
    QVector<int> mDownloadSlots;
    // The work of the running downloads by id.
    QHash<int, OvDownloadHttpFile *> mHttpFetches;
    QHash<int, QThread *> mLocalCopies;
    // Every copy whose result was not taken yet, those of cancelled
    // downloads too: a thread is never left to outlive the manager.
    QList<LocalCopy> mCopies;

    static QPointer<OvDownloadManager> sSingleton;
};
