/*
 * Runs a tinyproxy process for a test, with its configuration and its log in a temporary folder.
 * start() finds the program, picks a port, writes the configuration, launches the process and
 * returns true once a connection to the port succeeds. Otherwise it returns false and
 * errorString() tells why. port() is 0 until start() has picked one.
 */
#pragma once

#include <QFile>
#include <QHostAddress>
#include <QProcess>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

// A tinyproxy on 127.0.0.1 for as long as this object lives, asking for
// Basic credentials when given some. Its log stays in logFile() for
// inspection while it runs.
class OvTinyproxy
{
public:
    OvTinyproxy() = default;
    OvTinyproxy(const OvTinyproxy &) = delete;
    OvTinyproxy &operator=(const OvTinyproxy &) = delete;

    ~OvTinyproxy()
    {
        if (mProcess.state() == QProcess::NotRunning)
            return;
        // The process gets five seconds to end by itself before it is killed.
        mProcess.terminate();
        if (!mProcess.waitForFinished(5000)) {
            mProcess.kill();
            mProcess.waitForFinished(5000);
        }
    }

    bool start(const QString &user = QString(), const QString &password = QString())
    {
        const QString program = QStandardPaths::findExecutable(QStringLiteral("tinyproxy"));
        if (program.isEmpty())
            return failed(QStringLiteral("tinyproxy is needed (scripts/packages.txt)"));
        mPort = freePort();
        QFile config(mFolder.filePath(QStringLiteral("tinyproxy.conf")));
        if (!mFolder.isValid() || mPort == 0 || !config.open(QIODevice::WriteOnly))
            return failed(QStringLiteral("no folder or port for tinyproxy"));
        QByteArray text = "Port " + QByteArray::number(mPort) + "\nListen 127.0.0.1\nTimeout 60\nMaxClients 20\n"
                          "LogLevel Info\nDisableViaHeader Yes\nLogFile \"" + logFile().toUtf8() + "\"\n";
        if (!user.isEmpty())
            text += "BasicAuth " + user.toUtf8() + " " + password.toUtf8() + "\n";
        config.write(text);
        // Closing writes the buffered text out before tinyproxy reads the file.
        config.close();

        mProcess.setProcessChannelMode(QProcess::MergedChannels);
        // With -d tinyproxy stays in the foreground, so mProcess is the proxy itself and its state
        // tells whether it still runs.
        mProcess.start(program, {QStringLiteral("-d"), QStringLiteral("-c"), config.fileName()});
        if (!mProcess.waitForStarted(10000))
            return failed(QStringLiteral("tinyproxy did not start: ") + mProcess.errorString());
        // A started process need not listen yet. A try takes up to 100 ms plus a pause of 50 ms,
        // so 100 tries last about 15 seconds; a process that has ended stops them early.
        for (int attempt = 0; attempt < 100; ++attempt) {
            QTcpSocket probe;
            probe.connectToHost(QHostAddress::LocalHost, mPort);
            if (probe.waitForConnected(100))
                return true;
            if (mProcess.state() == QProcess::NotRunning)
                break;
            QTest::qWait(50);
        }
        return failed(QStringLiteral("tinyproxy does not listen: ") + QString::fromLocal8Bit(mProcess.readAll()));
    }

    QString errorString() const { return mError; }
    quint16 port() const { return mPort; }
    QString logFile() const { return mFolder.filePath(QStringLiteral("tinyproxy.log")); }

private:
    static quint16 freePort()
    {
        QTcpServer server;
        // Port 0 lets the system choose; the server gives the port up on return, so that tinyproxy
        // can bind it.
        return server.listen(QHostAddress::LocalHost, 0) ? server.serverPort() : 0;
    }

    bool failed(const QString &message)
    {
        mError = message;
        return false;
    }

    // Declared before mProcess and so destroyed after it: the folder outlasts the process that
    // writes its log there.
    QTemporaryDir mFolder;
    QProcess mProcess;
    quint16 mPort = 0;
    QString mError;
};
