/*
 * Checks the two fetchers against a local HTTP server that runs for the whole test class, with one
 * temporary folder holding the downloaded files. The chain tests hand over a list of addresses and
 * a list of files, then read the single success flag of the finished signal and the contents left
 * on disk. The thread test collects signals sent from a worker thread and then shuts that thread
 * down. File names differ between the tests because the folder is shared.
 */
#include "../support/OvFixtureServer.h"
#include "app/OvSettings.h"
#include "browser/OvDownloadThread.h"
#include "browser/OvHttpFileDownloader.h"

#include <QTemporaryDir>
#include <QtTest>

// The two small fetchers: a chain of addresses into files, and one address
// fetched in a thread of its own.
class tst_OvHttpFileDownloader : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void chainFillsEveryFile();
    void emptyListsFinishAtOnce();
    void failedFetchGoesOnAndFails();
    void unopenableFileFailsItsPair();
    void threadReportsProgressAndEnd();

private:
    OvFixtureServer mServer;
    QTemporaryDir mFolder;
};

void tst_OvHttpFileDownloader::initTestCase()
{
    // Test mode comes before the first use of the settings, so that standard paths looked up there
    // lead to test locations and not to the user's own.
    QStandardPaths::setTestModeEnabled(true);
    OvSettings::settings();
    QVERIFY2(mServer.start(), qPrintable(mServer.errorString()));
}

// The second file starts with text longer than its download, so leftover bytes would show if the
// file were not emptied when opened for writing.
void tst_OvHttpFileDownloader::chainFillsEveryFile()
{
    QFile first(mFolder.filePath("first.txt"));
    QFile second(mFolder.filePath("second.txt"));
    QVERIFY(second.open(QIODevice::WriteOnly));
    second.write("an older and much longer content that must go");
    second.close();
    mServer.requests(true);
    OvHttpFileDownloader downloader;
    QSignalSpy finished(&downloader, qOverload<bool>(&OvHttpFileDownloader::finished));
    // Three addresses for two files: the third is not fetched.
    downloader.download({mServer.url("/chain/0"), mServer.url("/chunked?parts=3&delay=20"), mServer.url("/chain/0")},
                        {&first, &second});
    QVERIFY(finished.wait(10000));
    QCOMPARE(finished.first().first().toBool(), true);
    QVERIFY(!first.isOpen());
    QVERIFY(first.open(QIODevice::ReadOnly));
    QCOMPARE(first.readAll(), QByteArray("chain end"));
    QVERIFY(second.open(QIODevice::ReadOnly));
    QCOMPARE(second.readAll(), QByteArray("part 0\npart 1\npart 2\n"));
    QCOMPARE(mServer.requests().size(), 2);
}

void tst_OvHttpFileDownloader::emptyListsFinishAtOnce()
{
    OvHttpFileDownloader downloader;
    QSignalSpy finished(&downloader, qOverload<bool>(&OvHttpFileDownloader::finished));
    downloader.download({}, {});
    // No event loop runs between the call and this count, so the signal has to be sent inside
    // download() itself; waiting for it afterwards would time out.
    QCOMPARE(finished.count(), 1);
    QCOMPARE(finished.first().first().toBool(), true);
}

void tst_OvHttpFileDownloader::failedFetchGoesOnAndFails()
{
    QFile missing(mFolder.filePath("missing.txt"));
    QFile found(mFolder.filePath("found.txt"));
    OvHttpFileDownloader downloader;
    QSignalSpy finished(&downloader, qOverload<bool>(&OvHttpFileDownloader::finished));
    downloader.download({mServer.url("/status/404"), mServer.url("/chain/0")}, {&missing, &found});
    QVERIFY(finished.wait(10000));
    // One signal stands for the whole chain: the 404 makes it false, and the later success neither
    // resets it nor adds another signal.
    QCOMPARE(finished.count(), 1);
    QCOMPARE(finished.first().first().toBool(), false);
    QVERIFY(found.open(QIODevice::ReadOnly));
    QCOMPARE(found.readAll(), QByteArray("chain end"));
}

void tst_OvHttpFileDownloader::unopenableFileFailsItsPair()
{
    // QFile creates no parent folders, so opening this path fails before anything can be written.
    QFile nowhere(mFolder.filePath("no/such/folder/file.txt"));
    QFile found(mFolder.filePath("after.txt"));
    OvHttpFileDownloader downloader;
    QSignalSpy finished(&downloader, qOverload<bool>(&OvHttpFileDownloader::finished));
    // Must be set before the download starts; the test also fails if this message never comes.
    QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("^cannot open .* for writing ...$"));
    downloader.download({mServer.url("/chain/0"), mServer.url("/chain/0")}, {&nowhere, &found});
    QVERIFY(finished.wait(10000));
    QCOMPARE(finished.first().first().toBool(), false);
    QVERIFY(found.open(QIODevice::ReadOnly));
    QCOMPARE(found.readAll(), QByteArray("chain end"));
}

void tst_OvHttpFileDownloader::threadReportsProgressAndEnd()
{
    OvDownloadThread thread(nullptr, "download thread");
    QCOMPARE(thread.objectName(), QStringLiteral("download thread"));
    // The signals come from the thread: taken in here through the events.
    QList<QList<qint64>> progress;
    QList<int> finished;
    connect(&thread, &OvDownloadThread::downloadProgress, this,
            [&progress](int id, qint64 current, qint64 total) { progress.append({id, current, total}); });
    connect(&thread, &OvDownloadThread::downloadFinised, this, [&finished](int id) { finished << id; });
    thread.download(7, mServer.url("/slow?size=600&chunk=200&delay=30").toString());
    QTRY_COMPARE_WITH_TIMEOUT(finished, QList<int>({7}), 10000);
    QVERIFY(!progress.isEmpty());
    // 600 bytes in chunks of 200 end at 600 of 600, under the id 7 given to download().
    QCOMPARE(progress.last(), QList<qint64>({7, 600, 600}));
    // The thread outlives its download, so it must be stopped and waited for before the local
    // object is destroyed.
    QVERIFY(thread.isRunning());
    thread.stop();
    QVERIFY(thread.wait(5000));
}

QTEST_MAIN(tst_OvHttpFileDownloader)
#include "tst_OvHttpFileDownloader.moc"
