#pragma once

#include <QByteArray>
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QSize>
#include <QUrl>

#include <functional>
#include <memory>

class QFile;
class QNetworkReply;

// Fetches one address into memory through the shared access manager,
// follows its redirects, and reports the whole body in one signal together
// with the placement the requester handed in (where the content goes).
// Reusable: every get replaces the running request. What it keeps in memory
// is bounded: beyond its limit the answer goes on into a file when the owner
// named one, else the fetch stops and fails with the reason.
class OvHttpGet : public QObject
{
    Q_OBJECT

public:
    // What one answer may hold in memory unless the owner says otherwise.
    static constexpr qint64 defaultMemoryLimit = 64 * 1024 * 1024;
    // What an answer streamed into a file may hold.
    static constexpr qint64 defaultFileLimit = qint64(4) * 1024 * 1024 * 1024;

    // Where an answer too large for memory goes on, from its content type
    // and address; empty when it may not go into a file.
    using FileForAnswer = std::function<QString(const QString &contentType, const QUrl &url)>;

    explicit OvHttpGet(QObject *parent = nullptr);
    ~OvHttpGet() override;

    void setMemoryLimit(qint64 bytes) { mMemoryLimit = bytes; }
    qint64 memoryLimit() const { return mMemoryLimit; }
    // Answers larger than the memory limit are streamed into the file
    // named, up to fileLimit bytes; the file is removed when the fetch fails.
    void setFileForLargeAnswers(FileForAnswer fileForAnswer, qint64 fileLimit = defaultFileLimit);
    // The file the last answer went into; empty when it was kept in memory.
    QString answerFile() const { return mAnswerFile; }
    // Why the last fetch failed, as the user may be told; empty after a
    // success.
    QString failureReason() const { return mFailureReason; }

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
    // Ends the running reply without hearing from it again.
    void dropReply();
    void stopTooLarge(qint64 limit);
    bool spill(const QByteArray &chunk);

    QByteArray mBuffer;
    qint64 mMemoryLimit = defaultMemoryLimit;
    FileForAnswer mFileForAnswer;
    qint64 mFileLimit = defaultFileLimit;
    std::unique_ptr<QFile> mFile;
    QString mAnswerFile;
    QString mFailureReason;
    // Guarded: the manager deletes its replies when it goes first.
    QPointer<QNetworkReply> mReply;
    QPointF mPosition;
    QSize mSize;
    bool mIsBackground = false;
    int mRedirectCount = 0;
};
