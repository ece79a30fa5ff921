#pragma once

#include "web/OvConfiningNetworkAccessManager.h"

#include <QPointer>
#include <QSslError>
#include <QStringList>

class QAuthenticator;
class QNetworkProxy;

// The one access manager of the program: every request passes through it,
// a confined page's held to what the page may load. It carries the cookie
// jar, the disk cache in the data directory and the configured proxy,
// allows pipelining on every request, holds every answer to a bounded
// read-ahead, a size limit and a minimum rate, and holds the three
// conversations the network can need: a login dialog for sites, a silent
// proxy login from the vault, and the question whether to ignore TLS errors.
class OvNetworkAccessManager : public OvConfiningNetworkAccessManager
{
    Q_OBJECT

public:
    static inline const QString cacheFolderName = QStringLiteral("web-cache");
    // Proxy-authentication requests answered before the proxy login gives up.
    static constexpr int proxyAuthenticationAttempts = 3;
    // Milliseconds a request may go without a byte before it ends with an
    // error, so that a server that never answers holds nothing for ever.
    static constexpr int defaultTransferTimeout = 30000;
    // What one answer may bring a web page that is not confined: a
    // document, which the engine holds and lays out whole, and anything
    // else (pictures, media).
    static constexpr qint64 pageDocumentLimit = 64 * 1024 * 1024;
    static constexpr qint64 pageAnswerLimit = 1024 * 1024 * 1024;
    // What one answer may bring any other reader; each bounds what it keeps
    // of it further.
    static constexpr qint64 readerAnswerLimit = qint64(4) * 1024 * 1024 * 1024;

    // The shared manager, made on first use as a child of the application.
    static OvNetworkAccessManager *defaultAccessManager();

    explicit OvNetworkAccessManager(QObject *parent = nullptr);

    // The base's get; the network layer's own classes send through it.
    virtual QNetworkReply *get(const QNetworkRequest &request);


protected:
    QNetworkReply *createRequest(Operation operation, const QNetworkRequest &request,
                                 QIODevice *outgoingData) override;
    void watchAnswer(QNetworkReply *reply, const OvWebPage *page) override;

private slots:
    void authenticationRequired(QNetworkReply *reply, QAuthenticator *auth);
    void proxyAuthenticationRequired(const QNetworkProxy &proxy, QAuthenticator *auth);
    void sslErrors(QNetworkReply *reply, const QList<QSslError> &error);

private:
    static QPointer<OvNetworkAccessManager> sDefault;

    // "host:port" of the servers whose TLS errors the user chose to ignore
    // in this run; never stored.
    QStringList mSslAcceptedHosts;
    int mProxyAuthenticationCount = 0;
};
