#pragma once

#include "browser/sDownloadFileDesc.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QVector>

// The application's download queue: at most two requests run at a time, the
// others wait in order, modal ones first. Not done yet: performing a running
// request (the HTTP fetch and the local copy), handing its result to the
// board, the library or a web widget, the download window of modal requests
// and the board's downloads tab; until then a running request ends only
// through a progress report of -1 or a cancel.
class OvDownloadManager : public QObject
{
    Q_OBJECT

public:
    static OvDownloadManager *downloadManager();
    static void destroy();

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

private:
    OvDownloadManager();
    void reset();
    void freeSlot(int id);
    void finishQueue(bool cancelled);

    QList<sDownloadFileDesc> mCurrentList;
    QList<sDownloadFileDesc> mPendingList;
    int mNextDownloadId = 1;
    // -1 marks a free slot, else the id of the download in it.
    QVector<int> mDownloadSlots;

    static QPointer<OvDownloadManager> sSingleton;
};
