#pragma once

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QtTest>

// Two linked pseudo-terminals made by socat, as links in a folder: what is
// written to one end is read from the other, like a serial cable.
class SocatPtyPair
{
public:
    ~SocatPtyPair()
    {
        mSocat.terminate();
        mSocat.waitForFinished();
    }

    // Starts socat; a test that calls it fails when socat is missing.
    void start(const QString &first, const QString &second)
    {
        const QString socat = QStandardPaths::findExecutable(QStringLiteral("socat"));
        if (socat.isEmpty())
            QFAIL("socat is needed to make the serial device's pseudo-terminals; install the socat package");
        mSocat.start(socat, {QStringLiteral("pty,raw,echo=0,link=") + first,
                             QStringLiteral("pty,raw,echo=0,link=") + second});
        QVERIFY2(mSocat.waitForStarted(), "socat does not start");
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(first) && QFile::exists(second), 10000);
    }

private:
    QProcess mSocat;
};
