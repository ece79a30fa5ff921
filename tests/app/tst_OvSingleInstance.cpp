#include <QtTest>

#include <QLocalSocket>
#include <QSignalSpy>
#include <QStandardPaths>

#include <atomic>
#include <memory>
#include <thread>

#include "app/OvSingleInstance.h"

// The channel through which a later start hands its file to the running
// program, and what junk on it may do.
class tst_OvSingleInstance : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void messageReachesTheRunningInstance();
    void idleClientsAreBoundedAndDropped();
    void junkFramesAreRefused_data();
    void junkFramesAreRefused();
    void messagesOutliveTheirConnection();

private:
    // Sends from a thread of its own, while this thread's loop serves the listener.
    bool sendFromOtherThread(const QString &message);

    QString mIdentifier;
    std::unique_ptr<OvSingleInstance> mInstance;
};

void tst_OvSingleInstance::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
}

void tst_OvSingleInstance::init()
{
    mIdentifier = QStringLiteral("tst_OvSingleInstance %1").arg(QTest::currentTestFunction());
    mInstance.reset(new OvSingleInstance(mIdentifier));
    QVERIFY(mInstance->listen());
}

bool tst_OvSingleInstance::sendFromOtherThread(const QString &message)
{
    std::atomic<bool> done{false};
    bool taken = false;
    std::thread client([&] {
        // A later start of the same program reaches the same channel.
        taken = OvSingleInstance(mIdentifier).sendMessage(message, 5000);
        done = true;
    });
    // The listener answers from this thread's event loop.
    for (int waited = 0; !done && waited < 15000; waited += 10)
        QTest::qWait(10);
    client.join();
    return taken;
}

void tst_OvSingleInstance::messageReachesTheRunningInstance()
{
    QSignalSpy received(mInstance.get(), &OvSingleInstance::messageReceived);
    QVERIFY(sendFromOtherThread(QStringLiteral("/tmp/a lesson.ovz")));
    QTRY_COMPARE(received.count(), 1);
    QCOMPARE(received.first().first().toString(), QStringLiteral("/tmp/a lesson.ovz"));
}

void tst_OvSingleInstance::idleClientsAreBoundedAndDropped()
{
    // 1,200 idle clients once held 1,200 descriptors of the program for as
    // long as they liked. (300 here stay within this test's own descriptors.)
    constexpr int idle = 300;
    std::vector<std::unique_ptr<QLocalSocket>> clients;
    for (int i = 0; i < idle; ++i) {
        clients.emplace_back(new QLocalSocket);
        clients.back()->connectToServer(mInstance->serverName());
        QVERIFY(clients.back()->waitForConnected(5000));
        QCoreApplication::processEvents();
    }
    const auto stillConnected = [&] {
        int open = 0;
        QCoreApplication::processEvents();
        for (const auto &client : clients) {
            client->waitForReadyRead(0);
            if (client->state() == QLocalSocket::ConnectedState)
                ++open;
        }
        return open;
    };
    QTRY_VERIFY_WITH_TIMEOUT(stillConnected() <= 8, 10000);

    // A later start still gets through the crowd.
    QSignalSpy received(mInstance.get(), &OvSingleInstance::messageReceived);
    QVERIFY(sendFromOtherThread(QStringLiteral("through")));
    QTRY_COMPARE(received.count(), 1);

    // And nobody stays connected without a message for ever.
    QTRY_COMPARE_WITH_TIMEOUT(stillConnected(), 0, 20000);
}

void tst_OvSingleInstance::junkFramesAreRefused_data()
{
    QTest::addColumn<QByteArray>("frame");
    QTest::newRow("length past the limit") << QByteArray("\xff\xff\xff\xff", 4) + QByteArray(64, 'x');
    QTest::newRow("half a length") << QByteArray("\x00\x00", 2);
    QTest::newRow("length without text") << QByteArray("\x00\x00\x00\x10", 4);
}

void tst_OvSingleInstance::junkFramesAreRefused()
{
    QFETCH(QByteArray, frame);
    QSignalSpy received(mInstance.get(), &OvSingleInstance::messageReceived);
    QLocalSocket client;
    client.connectToServer(mInstance->serverName());
    QVERIFY(client.waitForConnected(5000));
    client.write(frame);
    QVERIFY(client.waitForBytesWritten(5000));
    // Refused at once, or dropped at the latest with the time-out.
    QTRY_VERIFY_WITH_TIMEOUT((client.waitForReadyRead(0), client.state() != QLocalSocket::ConnectedState), 20000);
    QCOMPARE(received.count(), 0);
    QVERIFY(sendFromOtherThread(QStringLiteral("after the junk")));
    QTRY_COMPARE(received.count(), 1);
}

namespace {

QByteArray frameOf(const QByteArray &text)
{
    QByteArray frame;
    QDataStream(&frame, QIODevice::WriteOnly) << quint32(text.size());
    return frame + text;
}

} // namespace

void tst_OvSingleInstance::messagesOutliveTheirConnection()
{
    // One connection brings two messages at once. The receiver of the first
    // asks the user (a dialog with its own event loop), during which the
    // client goes away and the server's end of the connection is deleted;
    // the second message used to be read from that socket afterwards.
    QLocalSocket client;
    client.connectToServer(mInstance->serverName());
    QVERIFY(client.waitForConnected(5000));

    QStringList received;
    bool nested = false;
    bool handling = false;
    int acknowledgements = -1;
    connect(mInstance.get(), &OvSingleInstance::messageReceived, this, [&](const QString &message) {
        nested = nested || handling;
        handling = true;
        received << message;
        if (received.size() == 1) {
            // Both were taken before the first was handed on.
            for (int waited = 0; client.bytesAvailable() < 2 && waited < 5000; waited += 10)
                client.waitForReadyRead(10);
            acknowledgements = int(client.bytesAvailable());
            client.abort();
            QEventLoop dialog;
            QTimer::singleShot(300, &dialog, &QEventLoop::quit);
            dialog.exec();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        handling = false;
    });
    client.write(frameOf("/tmp/first.ovz") + frameOf("/tmp/second.ovz"));
    QVERIFY(client.waitForBytesWritten(5000));

    // Well before the idle connection's time-out.
    QTRY_COMPARE_WITH_TIMEOUT(received.size(), 2, 3000);
    QCOMPARE(received, QStringList({"/tmp/first.ovz", "/tmp/second.ovz"}));
    QCOMPARE(acknowledgements, 2);
    QVERIFY(!nested);
}

QTEST_GUILESS_MAIN(tst_OvSingleInstance)
#include "tst_OvSingleInstance.moc"
