#pragma once

#include <QByteArray>
#include <QMap>
#include <QNetworkReply>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

class OvNetworkAccessManager;
class QNetworkRequest;

// Sends one request with a body to a server (an XML REST service, or a form
// or upload of the publishers), collects the whole answer, follows its
// redirects, and reports the outcome once with the answer's body before it
// deletes itself. Callers must not use it after finished.
class OvServerXMLHttpRequest : public QObject
{
    Q_OBJECT

public:
    static inline const QByteArray acceptHeader = QByteArrayLiteral("ACCEPT");
    static inline const QByteArray xmlContentType = QByteArrayLiteral("application/xml");
    static inline const QByteArray methodOverrideHeader = QByteArrayLiteral("X_HTTP_METHOD_OVERRIDE");
    static inline const QByteArray deleteMethod = QByteArrayLiteral("delete");
    static inline const QByteArray deletePayload = QByteArrayLiteral("<fake/>");
    // The answers are XML documents of a service: one larger than this is
    // no answer of it, and is not kept.
    static constexpr qint64 maximumAnswerSize = 16 * 1024 * 1024;

    // The manager sends the requests and is the object's parent.
    OvServerXMLHttpRequest(OvNetworkAccessManager *network, const QString &contentType = QString());
    ~OvServerXMLHttpRequest() override;

    // A raw header for every later request (a second value for a name replaces the first).
    void addHeader(const QString &name, const QString &value);
    void setVerbose(bool verbose);
    // The body or a header carries a login or a key the header names do not
    // tell (a password in a form, a developer key): redirects then stay on
    // the host, as for a credential header.
    void setCarriesCredentials(bool carries);
    // Why the last request failed as the network tells it; empty after a
    // success. Read it in a slot of finished.
    QString errorString() const { return mErrorString; }
    // Why the network layer ended the last request (a time-out, an answer
    // too large); empty when it did not.
    QString stopReason() const { return mStopReason; }

    void post(const QUrl &url, const QByteArray &payload);
    void put(const QUrl &url, const QByteArray &payload);
    void get(const QUrl &url);
    void deleteUrl(const QUrl &url);

signals:
    void finished(bool success, QByteArray response);
    void progress(qint64 bytesSent, qint64 bytesTotal);

private slots:
    void onFinished();
    void onError(QNetworkReply::NetworkError code);
    void onDownloadProgress(qint64 bytesReceived, qint64 bytesTotal);
    void onUploadProgress(qint64 bytesSent, qint64 bytesTotal);
    void onReadyRead();

private:
    bool start(const QUrl &url, QNetworkRequest &request);
    void addExtraHeaders(QNetworkRequest &request) const;
    bool carriesCredentials() const;
    void take(QNetworkReply *reply);
    void dropReply();

    bool mHasError = false;
    bool mAnswerTooLarge = false;
    bool mIsRunning = false;
    QString mContentType;
    // Guarded: the manager deletes its replies when it goes first.
    QPointer<QNetworkReply> mReply;
    QByteArray mResponse;
    QMap<QString, QString> mExtraHeaders;
    OvNetworkAccessManager *mNetwork;
    bool mVerbose = false;
    bool mCarriesCredentials = false;
    QString mErrorString;
    QString mStopReason;
    int mRedirectCount = 0;
    QByteArray mPutPayload;
    QByteArray mPostPayload;
};
