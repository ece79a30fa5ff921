/*
 * Starts fetches with OvHttpGet and OvDownloadHttpFile against a local fixture server and checks
 * what their signals, failure reason and answer file report. A test puts its QSignalSpy on the
 * fetch before calling get(), lets the event loop run in wait(), then reads the recorded
 * arguments, mostly through Finished. The plain server starts once for the class, and its log is
 * read with requests(true) before a test, so request counts belong to the running test. Expected
 * warnings are announced with ignoreMessage() before the get, and one that fails to come fails the
 * test.
 */
#include <QtTest>

#include <QApplication>
#include <QMessageBox>
#include <QAbstractNetworkCache>
#include <QNetworkReply>
#include <QPushButton>

#include "../OvModalAnswerer.h"
#include "../support/OvFixtureServer.h"
#include "app/OvSettings.h"
#include "browser/OvDownloadHttpFile.h"
#include "browser/OvHttpGet.h"
#include "browser/OvNetworkAccessManager.h"

namespace {

// A fraction and a negative number, so a detour through QPoint would show: 12.5 would come back as
// 13.
const QPointF position(12.5, -3);
const QSize size(640, 480);

// The arguments of one downloadFinished of OvHttpGet.
struct Finished
{
    // Reads the arguments by position, so a changed order in the signal must be followed here. The
    // list needs all seven entries, which rules out the signal of OvDownloadHttpFile that puts an
    // id first and carries two addresses.
    explicit Finished(const QList<QVariant> &arguments)
        : success(arguments.at(0).toBool())
        , url(arguments.at(1).toUrl())
        , contentType(arguments.at(2).toString())
        , data(arguments.at(3).toByteArray())
        , position(arguments.at(4).toPointF())
        , size(arguments.at(5).toSize())
        , isBackground(arguments.at(6).toBool())
    {
    }
    bool success;
    // Where the chain ended, not where it began: a get of /chain/3 reports /chain/0. A refused
    // redirect reports the address that sent it.
    QUrl url;
    // Holds the reason in words when success is false, for example "more than 10 redirects".
    QString contentType;
    // Empty after a failure, but also after a success whose answer went into a file.
    QByteArray data;
    QPointF position;
    QSize size;
    bool isBackground;
};

} // namespace

// QTest runs the private slots in the order declared here. A slot ending in _data fills the table
// for the slot of the same name, which then runs once per row, with init() before each run.
class tst_OvHttpGet : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void redirectsAreFollowed_data();
    void redirectsAreFollowed();
    void redirectLoopFailsAfterTheLimit();
    void moveWithoutAddressFails();
    void refusedRedirects_data();
    void refusedRedirects();
    void noDowngradeFromHttps();
    void errorEndsTheChain();
    void progress_data();
    void progress();
    void newGetDropsTheRunningOne();
    void deletedWhileRunning();
    void downloadFileReportsWithItsId();
    void downloadFileFailure();
    void downloadFileDeletedWhileRunning();
    void answersBeyondTheMemoryLimitStop_data();
    void answersBeyondTheMemoryLimitStop();
    void largeAnswerStreamsIntoItsFile();
    void streamedAnswerBeyondItsFileLimitStops();
    void silentServerTimesOut();

private:
    OvFixtureServer mServer;
};

void tst_OvHttpGet::initTestCase()
{
    // Comes before the first use of OvSettings, so that paths looked up through QStandardPaths
    // already point to the test locations and not to the user's own files.
    QStandardPaths::setTestModeEnabled(true);
    OvSettings::settings();
    // A failure here makes QTest skip all test functions, so none of them checks again that the
    // server runs.
    QVERIFY2(mServer.start(), qPrintable(mServer.errorString()));
}

void tst_OvHttpGet::init()
{
    // Without this, exact counts such as the 4 requests of a redirect chain would include those of
    // earlier tests and rows.
    mServer.requests(true);
}

void tst_OvHttpGet::redirectsAreFollowed_data()
{
    QTest::addColumn<QString>("path");
    QTest::newRow("relative locations") << "/chain/3";
    QTest::newRow("absolute locations") << "/chain/3?absolute=1";
}

void tst_OvHttpGet::redirectsAreFollowed()
{
    QFETCH(QString, path);
    OvHttpGet get;
    QSignalSpy finished(&get, &OvHttpGet::downloadFinished);
    get.get(mServer.url(path), position, size, true);
    // The spy's wait() counts only signals that come after it is called. That works because get()
    // returns before the event loop has handled any answer.
    QVERIFY(finished.wait(10000));
    // Leaves time for a second downloadFinished, say one for an intermediate redirect, which the
    // count below would catch.
    QTest::qWait(200);
    QCOMPARE(finished.count(), 1);
    const Finished result(finished.first());
    QVERIFY(result.success);
    QCOMPARE(result.url, mServer.url("/chain/0"));
    QCOMPARE(result.data, QByteArray("chain end"));
    QCOMPARE(result.contentType, QString("text/plain"));
    QCOMPARE(result.position, position);
    QCOMPARE(result.size, size);
    QVERIFY(result.isBackground);
    // One request per hop: /chain/3, /chain/2, /chain/1 and /chain/0.
    QCOMPARE(mServer.requests().size(), 4);
}

void tst_OvHttpGet::redirectLoopFailsAfterTheLimit()
{
    OvHttpGet get;
    QSignalSpy finished(&get, &OvHttpGet::downloadFinished);
    // The last address asked for is /loop/10: ten redirects lead there from /loop/0, and the
    // redirect it answers with would be the eleventh.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("/loop/10 stopped: more than 10 redirects$"));
    get.get(mServer.url("/loop/0"));
    QVERIFY(finished.wait(10000));
    QTest::qWait(200);
    QCOMPARE(finished.count(), 1);
    // The eleventh answer is one more move, not the content asked for.
    const Finished result(finished.first());
    QVERIFY(!result.success);
    QCOMPARE(result.url, mServer.url("/loop/10"));
    QVERIFY(result.data.isEmpty());
    QCOMPARE(result.contentType, QString("more than 10 redirects"));
    QCOMPARE(get.failureReason(), result.contentType);
    // Requests /loop/0 to /loop/10 make eleven; the address named in the last answer is not asked
    // for.
    QCOMPARE(mServer.requests().size(), 11);

    // The count starts again with the next chain.
    get.get(mServer.url("/chain/2"));
    QVERIFY(finished.wait(10000));
    // The spy still holds the failure of the first get, so the new result is the last entry, not
    // the first.
    QCOMPARE(Finished(finished.last()).data, QByteArray("chain end"));
}

void tst_OvHttpGet::moveWithoutAddressFails()
{
    OvHttpGet get;
    QSignalSpy finished(&get, &OvHttpGet::downloadFinished);
    // A redirect status with no Location header: there is nowhere to go, so the fetch must fail
    // and report the address it was on instead of passing off the 303 as content.
    const QUrl url = mServer.url("/status/303");
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("stopped: the server answered 303 without a new address$"));
    get.get(url);
    QVERIFY(finished.wait(10000));
    const Finished result(finished.first());
    QVERIFY(!result.success);
    QCOMPARE(result.url, url);
    QVERIFY(result.data.isEmpty());
}

void tst_OvHttpGet::refusedRedirects_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("scheme");

    // Owned by the test object, because the rows keep only the file's name: a local object would
    // remove the file before the test function runs.
    QTemporaryFile *file = new QTemporaryFile(this);
    QVERIFY(file->open());
    file->write("local secret bytes");
    // Brings the bytes to disk, so that a redirect wrongly followed would really deliver them and
    // show up in the data.
    file->flush();
    QTest::newRow("file") << QUrl::fromLocalFile(file->fileName()).toString() << "file";
    QTest::newRow("data") << "data:text/plain,local%20secret%20bytes" << "data";
    QTest::newRow("qrc") << "qrc:/style.qss" << "qrc";
}

void tst_OvHttpGet::refusedRedirects()
{
    QFETCH(QString, target);
    QFETCH(QString, scheme);
    OvHttpGet get;
    QSignalSpy finished(&get, &OvHttpGet::downloadFinished);
    // The target must travel as a single query value. A %20 inside it becomes %2520, and decoding
    // it once gives back the target as written in the table.
    const QUrl url = mServer.url("/redirect?to=" + QUrl::toPercentEncoding(target));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Redirect to " + scheme + ":.* refused"));
    get.get(url);
    QVERIFY(finished.wait(10000));
    QTest::qWait(200);
    QCOMPARE(finished.count(), 1);
    const Finished result(finished.first());
    QVERIFY(!result.success);
    // The refused target never becomes the reported address; the result stays with the server that
    // sent the redirect.
    QCOMPARE(result.url, url);
    QVERIFY2(result.contentType.contains("refused"), qPrintable(result.contentType));
    QVERIFY(result.data.isEmpty());
}

void tst_OvHttpGet::noDowngradeFromHttps()
{
    OvFixtureServer secure(OvFixtureServer::Options::https());
    QVERIFY2(secure.start(), qPrintable(secure.errorString()));
    // The test's own certificate is let through as a user would.
    QWidget window;
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    // Has to exist before the get, because the certificate question opens while finished.wait()
    // runs the event loop and would otherwise stay unanswered. The button is found by its visible
    // text.
    OvModalAnswerer<QMessageBox> answerer([](QMessageBox *box) {
        for (QAbstractButton *button : box->buttons()) {
            if (button->text() == "Yes")
                button->click();
        }
    });

    OvHttpGet get;
    QSignalSpy finished(&get, &OvHttpGet::downloadFinished);
    const QUrl url = secure.url("/redirect?to=" + QUrl::toPercentEncoding(mServer.url("/echo").toString()));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Redirect from a secure address to http:.* refused"));
    get.get(url);
    QVERIFY(finished.wait(10000));
    const Finished result(finished.first());
    QVERIFY(!result.success);
    QCOMPARE(result.url, url);
    // One request got through to the secure server, so the handshake succeeded and it was the
    // redirect that ended the fetch. The plain server, where the redirect pointed, saw nothing.
    QCOMPARE(secure.requests().size(), 1);
    QVERIFY(mServer.requests().isEmpty());
}

void tst_OvHttpGet::errorEndsTheChain()
{
    OvHttpGet get;
    QSignalSpy finished(&get, &OvHttpGet::downloadFinished);
    const QUrl url = mServer.url("/redirect?to=/status/404");
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("/status/404\" get finished with error :  QNetworkReply::ContentNotFoundError$"));
    get.get(url, position, size, false);
    QVERIFY(finished.wait(10000));
    const Finished result(finished.first());
    QVERIFY(!result.success);
    QCOMPARE(result.url, mServer.url("/status/404"));
    // With an HTTP error the reason carries the server's status text, while the url above is the
    // one after the redirect.
    QVERIFY2(result.contentType.contains("Not Found"), qPrintable(result.contentType));
    QVERIFY(result.data.isEmpty());
    QCOMPARE(result.position, position);

    // The count went back to zero: a whole chain of ten follows.
    get.get(mServer.url("/chain/10"));
    QVERIFY(finished.wait(10000));
    QCOMPARE(Finished(finished.last()).data, QByteArray("chain end"));
}

void tst_OvHttpGet::progress_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<qint64>("total");
    // The casts are needed because a row's value must have exactly the column's type, and a bare
    // 1000 is an int. The server sends four chunks of 250 bytes, 50 ms apart.
    QTest::newRow("known length") << "/slow?size=1000&chunk=250&delay=50" << qint64(1000);
    // Qt reports -1 as the total when the length is not known.
    QTest::newRow("chunked, no length") << "/chunked?parts=4&delay=50" << qint64(-1);
}

void tst_OvHttpGet::progress()
{
    QFETCH(QString, path);
    QFETCH(qint64, total);
    OvHttpGet get;
    QSignalSpy progress(&get, &OvHttpGet::downloadProgress);
    QSignalSpy finished(&get, &OvHttpGet::downloadFinished);
    get.get(mServer.url(path));
    QVERIFY(finished.wait(10000));
    QVERIFY(Finished(finished.first()).success);
    if (total < 0) {
        // Four parts of 7 bytes, so the one progress signal allowed below must say 28 of 28.
        const QByteArray body("part 0\npart 1\npart 2\npart 3\n");
        QCOMPARE(Finished(finished.first()).data, body);
        // Nothing while the body arrives; the toolkit tells the size it
        // learnt once the reply ends.
        QVERIFY(progress.count() <= 1);
        if (!progress.isEmpty())
            QCOMPARE(progress.first(), (QList<QVariant>{qint64(body.size()), qint64(body.size())}));
        return;
    }
    QCOMPARE(Finished(finished.first()).data.size(), int(total));
    // Four chunks are sent, but several may arrive together, so only a lower bound can be checked.
    QVERIFY(progress.count() >= 2);
    for (const QList<QVariant> &step : progress)
        QCOMPARE(step.at(1).toLongLong(), total);
    QCOMPARE(progress.last().at(0).toLongLong(), total);
}

void tst_OvHttpGet::newGetDropsTheRunningOne()
{
    OvHttpGet get;
    QSignalSpy finished(&get, &OvHttpGet::downloadFinished);
    // Ten chunks at 100 ms take about a second. The second get comes after 150 ms, in the middle
    // of the body, and the wait of 1500 ms below outlasts what the first would have needed.
    get.get(mServer.url("/slow?size=1000&chunk=100&delay=100"));
    QTest::qWait(150);
    get.get(mServer.url("/chain/0"));
    QVERIFY(finished.wait(10000));
    QTest::qWait(1500);
    QCOMPARE(finished.count(), 1);
    QCOMPARE(Finished(finished.first()).url, mServer.url("/chain/0"));
}

void tst_OvHttpGet::deletedWhileRunning()
{
    auto *get = new OvHttpGet;
    QSignalSpy finished(get, &OvHttpGet::downloadFinished);
    QNetworkReply *reply = get->get(mServer.url("/slow?size=1000&chunk=100&delay=100"));
    QSignalSpy replyGone(reply, &QObject::destroyed);
    QTest::qWait(150);
    delete get;
    // Checked with no event loop in between: the reply must go together with its fetch, and a
    // deleteLater() would still leave this at zero.
    QCOMPARE(replyGone.count(), 1);
    QCOMPARE(finished.count(), 0);
    // The server's answer arriving later reaches nobody.
    QTest::qWait(1200);
}

void tst_OvHttpGet::downloadFileReportsWithItsId()
{
    OvDownloadHttpFile file(7);
    // The signal is overloaded, so the full argument list selects the one that starts with the id.
    // Its positions differ from those in Finished: id, success, two addresses, then type, data,
    // position, size and background.
    QSignalSpy finished(&file, qOverload<int, bool, QUrl, QUrl, QString, QByteArray, QPointF, QSize, bool>(
                                   &OvDownloadHttpFile::downloadFinished));
    QSignalSpy progress(&file, qOverload<int, qint64, qint64>(&OvDownloadHttpFile::downloadProgress));
    QSignalSpy error(&file, &OvDownloadHttpFile::downloadError);
    file.get(mServer.url("/slow?size=300&chunk=100&delay=30"), position, size, true);
    QVERIFY(finished.wait(10000));
    const QList<QVariant> result = finished.first();
    QCOMPARE(result.at(0).toInt(), 7);
    QVERIFY(result.at(1).toBool());
    QCOMPARE(result.at(2).toUrl(), mServer.url("/slow?size=300&chunk=100&delay=30"));
    // Both addresses are the same here, as no redirect took place.
    QCOMPARE(result.at(3).toUrl(), result.at(2).toUrl());
    QCOMPARE(result.at(4).toString(), QString("application/octet-stream"));
    QCOMPARE(result.at(5).toByteArray(), QByteArray(300, 'x'));
    QCOMPARE(result.at(6).toPointF(), position);
    QCOMPARE(result.at(7).toSize(), size);
    QVERIFY(result.at(8).toBool());
    QVERIFY(!progress.isEmpty());
    QCOMPARE(progress.last(), (QList<QVariant>{7, qint64(300), qint64(300)}));
    QCOMPARE(error.count(), 0);
}

void tst_OvHttpGet::downloadFileFailure()
{
    OvDownloadHttpFile file(9);
    QSignalSpy finished(&file, qOverload<int, bool, QUrl, QUrl, QString, QByteArray, QPointF, QSize, bool>(
                                   &OvDownloadHttpFile::downloadFinished));
    QSignalSpy error(&file, &OvDownloadHttpFile::downloadError);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("get finished with error"));
    file.get(mServer.url("/status/404"));
    QVERIFY(error.wait(10000));
    // A failed file download is told through downloadError with the id alone; the check after the
    // short wait makes sure that this downloadFinished does not come as well.
    QCOMPARE(error.first(), QList<QVariant>{9});
    QTest::qWait(100);
    QCOMPARE(finished.count(), 0);
}

void tst_OvHttpGet::downloadFileDeletedWhileRunning()
{
    // Deleted while its reply runs, the fetch of a download tells nothing
    // more: the reply's last words would reach the slots of the part of it
    // already gone.
    auto *file = new OvDownloadHttpFile(3);
    QSignalSpy progress(file, qOverload<int, qint64, qint64>(&OvDownloadHttpFile::downloadProgress));
    QSignalSpy error(file, &OvDownloadHttpFile::downloadError);
    // A thousand chunks at 20 ms would take some 20 seconds, so the reply is surely still running
    // when the first progress arrives and the object is deleted.
    QNetworkReply *reply = file->get(mServer.url("/slow?size=100000&chunk=100&delay=20"));
    QSignalSpy replyGone(reply, &QObject::destroyed);
    QTRY_VERIFY(!progress.isEmpty());
    // Nothing runs the event loop between this count and the delete, so any further signal could
    // only come from the destruction itself.
    const int before = progress.count();
    delete file;
    QCOMPARE(replyGone.count(), 1);
    QCOMPARE(progress.count(), before);
    QCOMPARE(error.count(), 0);
}

void tst_OvHttpGet::answersBeyondTheMemoryLimitStop_data()
{
    QTest::addColumn<QString>("path");
    // An answer without end, and a small gzip answer that unpacks to 256 MB.
    QTest::newRow("endless") << "/endless?type=application/octet-stream";
    QTest::newRow("gzip") << "/gzip?size=268435456";
}

void tst_OvHttpGet::answersBeyondTheMemoryLimitStop()
{
    QFETCH(QString, path);
    OvHttpGet get;
    // The limit applies to the unpacked bytes, or the small gzip answer would pass. The 1048576
    // bytes set here appear as "1 MB" in the reason.
    get.setMemoryLimit(1024 * 1024);
    QSignalSpy finished(&get, &OvHttpGet::downloadFinished);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("stopped: the answer is larger than 1 MB$"));
    get.get(mServer.url(path));
    QVERIFY(finished.wait(20000));
    QTest::qWait(200);
    QCOMPARE(finished.count(), 1);
    const Finished result(finished.first());
    QVERIFY(!result.success);
    QVERIFY(result.data.isEmpty());
    QCOMPARE(result.contentType, QString("the answer is larger than 1 MB"));
    QVERIFY(!get.reply());
    // Nor does the disk cache keep what came before the stop.
    QAbstractNetworkCache *cache = OvNetworkAccessManager::defaultAccessManager()->cache();
    QVERIFY(cache);
    // The cache belongs to the shared manager and can hold entries of other fetches, so the bound
    // is 4 MB and not zero. It is far below the 256 MB of the gzip row.
    QTRY_VERIFY2(cache->cacheSize() < 4 * 1024 * 1024, qPrintable(QString::number(cache->cacheSize())));
}

void tst_OvHttpGet::largeAnswerStreamsIntoItsFile()
{
    QTemporaryDir folder;
    const QString target = folder.filePath("answer.bin");
    OvHttpGet get;
    get.setMemoryLimit(1000);
    QString askedType;
    // With this function set, passing the memory limit no longer ends the fetch: it is asked for a
    // file name and the answer goes there. The first chunk of 5000 bytes already exceeds the limit
    // of 1000.
    get.setFileForLargeAnswers([&](const QString &contentType, const QUrl &) {
        askedType = contentType;
        return target;
    });
    QSignalSpy finished(&get, &OvHttpGet::downloadFinished);
    get.get(mServer.url("/slow?size=50000&chunk=5000&delay=10"));
    QVERIFY(finished.wait(10000));
    const Finished result(finished.first());
    QVERIFY(result.success);
    QVERIFY(result.data.isEmpty());
    QCOMPARE(askedType, QString("application/octet-stream"));
    QCOMPARE(get.answerFile(), target);
    QFile file(target);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The file must hold the whole answer, including the bytes that had arrived before the switch
    // from memory.
    QCOMPARE(file.readAll(), QByteArray(50000, 'x'));

    // A small answer stays in memory.
    get.get(mServer.url("/chain/0"));
    QVERIFY(finished.wait(10000));
    QCOMPARE(Finished(finished.last()).data, QByteArray("chain end"));
    // The name belongs to one answer only, so the next get must clear it, even though the function
    // that supplies names stays set.
    QVERIFY(get.answerFile().isEmpty());
}

void tst_OvHttpGet::streamedAnswerBeyondItsFileLimitStops()
{
    QTemporaryDir folder;
    const QString target = folder.filePath("endless.bin");
    OvHttpGet get;
    get.setMemoryLimit(1000);
    // Two limits work in turn: past 1000 bytes the answer moves to the file, and past 2 MB there
    // the fetch stops. The stop must also remove the partial file and leave answerFile() empty.
    get.setFileForLargeAnswers([&](const QString &, const QUrl &) { return target; }, 2 * 1024 * 1024);
    QSignalSpy finished(&get, &OvHttpGet::downloadFinished);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("stopped: the answer is larger than 2 MB$"));
    get.get(mServer.url("/endless"));
    QVERIFY(finished.wait(20000));
    QVERIFY(!Finished(finished.first()).success);
    QVERIFY(get.answerFile().isEmpty());
    QVERIFY2(!QFile::exists(target), "the part of the answer stays behind");
}

void tst_OvHttpGet::silentServerTimesOut()
{
    // A server that takes the request and says nothing: the network
    // layer's time-out ends the fetch, with a reason the user can read.
    OvNetworkAccessManager *manager = OvNetworkAccessManager::defaultAccessManager();
    QCOMPARE(manager->transferTimeout(), OvNetworkAccessManager::defaultTransferTimeout);
    // OvHttpGet fetches through this shared manager, so the shorter time-out of one second reaches
    // the fetch below without being passed to it.
    manager->setTransferTimeout(1000);
    OvHttpGet get;
    QSignalSpy finished(&get, &OvHttpGet::downloadFinished);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("/silent\" get finished with error"));
    get.get(mServer.url("/silent"));
    QVERIFY(finished.wait(10000));
    // Put back ahead of the comparisons, because a failing one returns from the function at once
    // and later fetches would keep the short time-out.
    manager->setTransferTimeout(OvNetworkAccessManager::defaultTransferTimeout);
    const Finished result(finished.first());
    QVERIFY(!result.success);
    QCOMPARE(result.contentType, QString("the server did not answer in time"));
}

// Supplies the main() and the application object that the test window needs. The .moc include
// belongs to it, since a Q_OBJECT class defined in a .cpp file has its generated code compiled in
// there.
QTEST_MAIN(tst_OvHttpGet)
#include "tst_OvHttpGet.moc"
