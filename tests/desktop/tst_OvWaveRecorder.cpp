/*
 * Drives the wave recorder through open, start, stop and close, and checks which buffers it hands
 * on and with which time stamps. Most tests put a fake audio input in place of the system's: they
 * deliver bytes to its feed, wait until these are taken, and read the log that listens to the
 * recorder's signal. The last test removes the fake and records from ALSA's null device. The
 * factory for inputs is global, so it is set before each test and cleared after it.
 */
#include "desktop/podcast/OvWaveRecorder.h"

#include "OvFakeAudioInput.h"

#include <QMutex>
#include <QMutexLocker>
#include <QtTest>

// What the recorder handed on: sizes and time stamps, in order.
class WaveLog : public QObject
{
public:
    explicit WaveLog(OvWaveRecorder *recorder)
    {
        // The direct connection runs take in whichever thread emits, before the emit returns, so
        // the buffer is read while the recorder still holds it. That is also why the entries need
        // a mutex.
        connect(recorder, &OvWaveRecorder::newWaveBuffer, this, &WaveLog::take, Qt::DirectConnection);
    }
    QList<QPair<quint32, long>> entries() const
    {
        QMutexLocker lock(&mMutex);
        return mEntries;
    }
    QList<long> timeStamps() const
    {
        QList<long> stamps;
        // The loop runs over a copy, with the lock already released, so a recorder that is still
        // running is not held up by it.
        for (const auto &entry : entries())
            stamps << entry.second;
        return stamps;
    }

private:
    void take(OvWaveBuffer *buffer, long timeStamp)
    {
        QMutexLocker lock(&mMutex);
        // Only the size and the stamp are kept, never the pointer, so the log does not depend on
        // how long the buffer lives.
        mEntries << qMakePair(buffer->bytesRecorded, timeStamp);
    }
    mutable QMutex mMutex;
    QList<QPair<quint32, long>> mEntries;
};

class tst_OvWaveRecorder : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        mFeed = std::make_shared<OvFakeAudioInput::Feed>();
        OvFakeAudioInput::install(mFeed);
    }
    void cleanup() { OvAudioInput::setFactory({}); }

    void timeStampsFollowTheSoundHandedOn()
    {
        OvWaveRecorder recorder;
        WaveLog log(&recorder);
        QVERIFY(recorder.open(QString()));
        // Nothing is handed on before start.
        mFeed->deliver(QByteArray(17640, '\1'));
        QTest::qWait(100);
        QVERIFY(log.entries().isEmpty());

        QVERIFY(recorder.start());
        QVERIFY(recorder.isRecording());
        for (int bytes : {8820, 3, 17640})
            mFeed->deliver(QByteArray(bytes, '\1'));
        QVERIFY(mFeed->waitUntilTaken());
        // The first entry is the sound delivered before start: it is held back, then handed on at
        // 0. Each stamp is the length of the sound before it, at 176400 bytes a second: 17640
        // bytes make 100 ms, 8820 more make 150, and 3 bytes are too few to move the last stamp.
        const QList<QPair<quint32, long>> expected{{17640, 0}, {8820, 100}, {3, 150}, {17640, 150}};
        QCOMPARE(log.entries(), expected);
        QVERIFY(recorder.stop());
        QVERIFY(!recorder.isRecording());
        QVERIFY(recorder.close());
    }

    void resumeGoesOnFromThePausedTime()
    {
        OvWaveRecorder recorder;
        WaveLog log(&recorder);
        QVERIFY(recorder.open(QString()));
        QVERIFY(recorder.start());
        mFeed->deliver(QByteArray(17640, '\1'));
        mFeed->deliver(QByteArray(17640, '\1'));
        QVERIFY(mFeed->waitUntilTaken());
        QVERIFY(recorder.stop());
        QVERIFY(recorder.start());
        mFeed->deliver(QByteArray(17640, '\1'));
        QVERIFY(mFeed->waitUntilTaken());
        QVERIFY(recorder.stop());
        // After the stop nothing more is handed on, and close returns it all.
        mFeed->deliver(QByteArray(17640, '\1'));
        QTest::qWait(100);
        QVERIFY(recorder.close());
        // The third buffer follows 200 ms of recorded sound, so its stamp is 200 although a stop
        // and a start lie between. The fourth came after the last stop and has no entry.
        QCOMPARE(log.timeStamps(), (QList<long>{0, 100, 200}));
    }

    void deviceNames_data()
    {
        QTest::addColumn<QString>("asked");
        QTest::addColumn<QString>("opened");
        QTest::newRow("empty: the default") << QString() << QString();
        // A name that is not found does not make open fail; the input is then opened with an empty
        // name, as for the default.
        QTest::newRow("no such input: the default") << QStringLiteral("No such input 42") << QString();
        QTest::newRow("an input of the system") << QStringLiteral("null") << QStringLiteral("null");
    }
    void deviceNames()
    {
        QFETCH(QString, asked);
        QFETCH(QString, opened);
        QVERIFY2(OvWaveRecorder::inputDeviceNames().contains(QStringLiteral("null")),
                 qPrintable(OvWaveRecorder::inputDeviceNames().join(QLatin1Char(','))));
        OvWaveRecorder recorder;
        QVERIFY(recorder.open(asked));
        QCOMPARE(mFeed->openedDevice, opened);
        QVERIFY(recorder.close());
    }

    void inputThatCannotOpen()
    {
        mFeed->failOpen = true;
        OvWaveRecorder recorder;
        // The expected warning has to be announced before the call that causes it, and the test
        // fails if it does not come.
        QTest::ignoreMessage(QtWarningMsg, "Cannot open wave in device default (No such device)");
        QVERIFY(!recorder.open(QString()));
        QVERIFY(recorder.lastErrorMessage().startsWith(QLatin1String("Cannot open wave in device ")));
        // After a failed open, start must refuse, while close still succeeds.
        QVERIFY(!recorder.start());
        QVERIFY(recorder.close());
    }

    // ALSA's own null input: silence, as fast as it is read.
    void recordsFromTheSystemsNullInput()
    {
        OvAudioInput::setFactory({});
        OvWaveRecorder recorder;
        WaveLog log(&recorder);
        QVERIFY2(recorder.open(QStringLiteral("null")), qPrintable(recorder.lastErrorMessage()));
        QVERIFY(recorder.start());
        QTRY_VERIFY(log.entries().size() >= 3);
        QVERIFY(recorder.stop());
        QVERIFY(recorder.close());
        const auto entries = log.entries();
        QCOMPARE(entries.first().first, quint32(17640));
        // Two full buffers of 100 ms come before the third, so its stamp is 200 however fast the
        // device was read.
        QCOMPARE(entries.at(2).second, 200L);
    }

private:
    // Shared with the installed fake and made anew for each test, so a failOpen or an openedDevice
    // of one test does not reach the next.
    std::shared_ptr<OvFakeAudioInput::Feed> mFeed;
};

QTEST_GUILESS_MAIN(tst_OvWaveRecorder)
#include "tst_OvWaveRecorder.moc"
