#pragma once

#include <QAtomicInteger>
#include <QString>
#include <QThread>

class QNetworkReply;

// Fetches one address from a thread of its own, over an access manager of
// that thread, and reports progress and the end by download id. Runs until
// stopped.
class OvDownloadThread : public QThread
{
    Q_OBJECT

public:
    OvDownloadThread(QObject *parent, const char *name);
    ~OvDownloadThread() override;

    void download(int id, const QString &url);
    // Ends the thread's event loop, and so the fetch, within moments.
    void stop();

signals:
    void downloadProgress(int id, qint64 current, qint64 total);
    void downloadFinised(int id);

protected:
    void run() override;

private:
    QAtomicInteger<bool> mRunning = false;
    int mDownloadId = 0;
    QString mUrl;
};
