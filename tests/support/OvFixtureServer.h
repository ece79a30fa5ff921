#pragma once

#include <QByteArray>
#include <QDir>
#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>

// The fixture HTTP server of the tests (tests/support/fixture_server.py,
// whose header lists its endpoints), run for as long as this object lives:
// on 127.0.0.1, on a free port, over HTTPS with a fresh self-signed
// certificate when asked. It ends with the object, and on its own when the
// test process dies (its input closes).
//
//     OvFixtureServer server;
//     QVERIFY2(server.start(), qPrintable(server.errorString()));
//     QUrl url = server.url("/chain/3");
class OvFixtureServer
{
public:
    struct Options
    {
        bool tls = false;
        QString staticDir;
        // "user:password" a proxy request must carry (see --proxy-auth).
        QString proxyAuth;

        static Options https()
        {
            Options options;
            options.tls = true;
            return options;
        }
        static Options proxy(const QString &userAndPassword)
        {
            Options options;
            options.proxyAuth = userAndPassword;
            return options;
        }
    };

    OvFixtureServer() = default;
    explicit OvFixtureServer(const Options &options)
        : mOptions(options)
    {
    }
    OvFixtureServer(const OvFixtureServer &) = delete;
    OvFixtureServer &operator=(const OvFixtureServer &) = delete;

    ~OvFixtureServer() { stop(); }

    static QString scriptPath() { return QStringLiteral(OV_TEST_SUPPORT_DIR "/fixture_server.py"); }

    bool start()
    {
        const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
        if (python.isEmpty())
            return failed(QStringLiteral("python3 is needed (scripts/packages.txt)"));
        QStringList arguments{scriptPath()};
        if (!mOptions.staticDir.isEmpty())
            arguments << QStringLiteral("--static") << mOptions.staticDir;
        if (!mOptions.proxyAuth.isEmpty())
            arguments << QStringLiteral("--proxy-auth") << mOptions.proxyAuth;
        if (mOptions.tls) {
            if (!makeCertificate())
                return false;
            arguments << QStringLiteral("--tls-cert") << certificateFile() << QStringLiteral("--tls-key")
                      << mFolder.filePath(QStringLiteral("key.pem"));
        }
        mProcess.setProcessChannelMode(QProcess::SeparateChannels);
        mProcess.start(python, arguments);
        if (!mProcess.waitForStarted(10000))
            return failed(QStringLiteral("the fixture server did not start: ") + mProcess.errorString());
        QByteArray line;
        while (!line.endsWith('\n')) {
            if (!mProcess.waitForReadyRead(10000))
                return failed(QStringLiteral("the fixture server told no port: ")
                              + QString::fromLocal8Bit(mProcess.readAllStandardError()));
            line += mProcess.readLine();
        }
        if (!line.startsWith("PORT "))
            return failed(QStringLiteral("unexpected first line of the fixture server: ") + QString::fromLocal8Bit(line));
        mPort = quint16(line.mid(5).trimmed().toUInt());
        return mPort != 0 || failed(QStringLiteral("the fixture server told port 0"));
    }

    void stop()
    {
        if (mProcess.state() == QProcess::NotRunning)
            return;
        mProcess.closeWriteChannel();
        if (!mProcess.waitForFinished(5000)) {
            mProcess.kill();
            mProcess.waitForFinished(5000);
        }
    }

    QString errorString() const { return mError; }
    quint16 port() const { return mPort; }
    QString scheme() const { return mOptions.tls ? QStringLiteral("https") : QStringLiteral("http"); }
    // The PEM certificate an HTTPS server shows.
    QString certificateFile() const { return mFolder.filePath(QStringLiteral("cert.pem")); }

    // An address on the server; pathAndQuery begins with "/". "127.0.0.2"
    // names the same server under another host name.
    QUrl url(const QString &pathAndQuery, const QString &host = QStringLiteral("127.0.0.1")) const
    {
        return QUrl(QStringLiteral("%1://%2:%3%4").arg(scheme(), host).arg(mPort).arg(pathAndQuery));
    }

    // The requests the server received so far (see /requests), optionally
    // forgetting them.
    QJsonArray requests(bool clear = false) { return fetch(clear ? "/requests?clear=1" : "/requests").array(); }
    // The same with each request's body bytes in "body_base64".
    QJsonArray requestsWithBodies() { return fetch("/requests?bodies=1").array(); }
    QJsonObject stats(bool reset = false) { return fetch(reset ? "/stats?reset=1" : "/stats").object(); }

    // A request's headers as a name (lower case) to value map.
    static QMap<QString, QString> headers(const QJsonObject &request)
    {
        QMap<QString, QString> map;
        for (const QJsonValue &pair : request.value(QStringLiteral("headers")).toArray())
            map.insert(pair.toArray().at(0).toString().toLower(), pair.toArray().at(1).toString());
        return map;
    }

    // Fetches a JSON answer of the server directly, past any proxy and with
    // the server's own certificate accepted; null on failure.
    QJsonDocument fetch(const QString &pathAndQuery)
    {
        QNetworkAccessManager manager;
        manager.setProxy(QNetworkProxy::NoProxy);
        QNetworkReply *reply = manager.get(QNetworkRequest(url(pathAndQuery)));
        QObject::connect(reply, &QNetworkReply::sslErrors, reply,
                         [reply](const QList<QSslError> &) { reply->ignoreSslErrors(); });
        QEventLoop loop;
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        QTimer::singleShot(10000, &loop, &QEventLoop::quit);
        loop.exec();
        const QJsonDocument answer = reply->isFinished() ? QJsonDocument::fromJson(reply->readAll()) : QJsonDocument();
        delete reply;
        return answer;
    }

private:
    bool failed(const QString &message)
    {
        mError = message;
        return false;
    }

    bool makeCertificate()
    {
        const QString openssl = QStandardPaths::findExecutable(QStringLiteral("openssl"));
        if (openssl.isEmpty())
            return failed(QStringLiteral("openssl is needed (scripts/packages.txt)"));
        QProcess process;
        process.start(openssl, {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"),
                                QStringLiteral("rsa:2048"), QStringLiteral("-nodes"), QStringLiteral("-days"),
                                QStringLiteral("2"), QStringLiteral("-subj"), QStringLiteral("/CN=127.0.0.1"),
                                QStringLiteral("-addext"), QStringLiteral("subjectAltName=IP:127.0.0.1,DNS:localhost"),
                                QStringLiteral("-keyout"), mFolder.filePath(QStringLiteral("key.pem")),
                                QStringLiteral("-out"), certificateFile()});
        if (!process.waitForFinished(60000) || process.exitCode() != 0)
            return failed(QStringLiteral("openssl req -x509 failed: ")
                          + QString::fromLocal8Bit(process.readAllStandardError()));
        return true;
    }

    Options mOptions;
    QTemporaryDir mFolder;
    QProcess mProcess;
    quint16 mPort = 0;
    QString mError;
};
