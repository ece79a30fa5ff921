#pragma once

#include <QNetworkAccessManager>
#include <QPointer>
#include <QSslError>
#include <QStringList>

class QAuthenticator;
class QNetworkProxy;

// The one access manager of the program: every request passes through it. It
// carries the cookie jar, the disk cache in the data directory and the
// configured proxy, allows pipelining on every request, and holds the three
// conversations the network can need: a login dialog for sites, a silent
// proxy login from the vault, and the question whether to ignore TLS errors.
class OvNetworkAccessManager : public QNetworkAccessManager
{
    Q_OBJECT

public:
    static inline const QString cacheFolderName = QStringLiteral("web-cache");
    // Proxy-authentication requests answered before the proxy login gives up.
    static constexpr int proxyAuthenticationAttempts = 3;
    // Milliseconds a request may go without a byte before it ends with an
    // error, so that a server that never answers holds nothing for ever.
    static constexpr int defaultTransferTimeout = 30000;
    // Bytes the network thread reads ahead of a reader whose answers are
    // bounded: with more, a program too busy to take the data for a while
    // receives all that came meanwhile in one piece, and the reader (the
    // web engine among them) has it before the bound is checked.
    static constexpr qint64 limitedReadAhead = 1024 * 1024;

    // Keeps what the network thread gathers of the reply, while the thread
    // that reads it is busy, to limitedReadAhead. For readers that take
    // every piece as it comes: unbounded, a busy moment lets gigabytes
    // gather, more than one read can take (beyond 2 GB it gives nothing),
    // and an endless answer would pass for a short or empty success.
    static void boundReadAhead(QNetworkReply *reply);

    // The shared manager, made on first use as a child of the application.
    static OvNetworkAccessManager *defaultAccessManager();

    explicit OvNetworkAccessManager(QObject *parent = nullptr);

    // The base's get; the network layer's own classes send through it.
    virtual QNetworkReply *get(const QNetworkRequest &request);

protected:
    QNetworkReply *createRequest(Operation operation, const QNetworkRequest &request,
                                 QIODevice *outgoingData) override;

private slots:
    void authenticationRequired(QNetworkReply *reply, QAuthenticator *auth);
    void proxyAuthenticationRequired(const QNetworkProxy &proxy, QAuthenticator *auth);
    void sslErrors(QNetworkReply *reply, const QList<QSslError> &error);

private:
    // Aborts the reply once it has brought more than its limit: documentLimit
    // for documents, text and scripts (and answers of no type), otherLimit
    // for the rest.
    static void limitAnswer(QNetworkReply *reply, qint64 documentLimit, qint64 otherLimit);

    static QPointer<OvNetworkAccessManager> sDefault;

    // "host:port" of the servers whose TLS errors the user chose to ignore
    // in this run; never stored.
    QStringList mSslAcceptedHosts;
    int mProxyAuthenticationCount = 0;
};
