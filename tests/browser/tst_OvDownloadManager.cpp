#include "../support/OvBusyProgram.h"
#include "../support/OvFixtureServer.h"
#include "OvTestEnvironment.h"
#include "browser/OvDownloadManager.h"
#include "browser/OvHttpGet.h"
#include "browser/OvNetworkAccessManager.h"
#include "documents/OvDocumentProxy.h"

#include <QRegularExpression>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QUrlQuery>
#include <QtTest>

namespace {

// No destination is set, and such a request reports to the board. The tests that only look at the
// queue do not return to the event loop, so whether anything answers at this address plays no part
// in them; the others replace sourceUrl.
sDownloadFileDesc request(const QString &name, bool modal = false)
{
    sDownloadFileDesc desc;
    desc.name = name;
    desc.sourceUrl = QStringLiteral("http://127.0.0.1/") + name;
    desc.modal = modal;
    return desc;
}

// The arguments of one addDownloadedFileToBoard.
struct BoardResult
{
    // Reads the nine arguments by position, so it has to follow the parameter order of the signal.
    // A QVariant that cannot be converted gives a default value and no error: a changed signature
    // would show up as an empty or false field.
    explicit BoardResult(const QList<QVariant> &arguments)
        : success(arguments.at(0).toBool())
        , sourceUrl(arguments.at(1).toUrl())
        , contentUrl(arguments.at(2).toUrl())
        , contentType(arguments.at(3).toString())
        , data(arguments.at(4).toByteArray())
        , position(arguments.at(5).toPointF())
        , size(arguments.at(6).toSize())
        , isSyncOperation(arguments.at(7).toBool())
        , isBackground(arguments.at(8).toBool())
    {
    }
    bool success;
    QUrl sourceUrl;
    QUrl contentUrl;
    QString contentType;
    QByteArray data;
    QPointF position;
    QSize size;
    bool isSyncOperation;
    bool isBackground;
};

// A short write counts as failure, so a test does not go on with half a file.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QStringList names(const QList<sDownloadFileDesc> &downloads)
{
    QStringList result;
    for (const sDownloadFileDesc &desc : downloads)
        result << desc.name;
    return result;
}

// A port of this machine nothing listens on.
quint16 closedPort()
{
    // The system picks a free port; the server closes as the function returns, so a connection to
    // that port is refused.
    QTcpServer server;
    server.listen(QHostAddress::LocalHost);
    return server.serverPort();
}

} // namespace

// The queue of the download manager: two running at most, the order of the
// waiting ones, ending and cancelling.
class tst_OvDownloadManager : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void twoRunTheRestWait();
    void modalRequestsGoFirst();
    void progressIsKeptAndReported();
    void lastDownloadFinishesTheQueue();
    void cancellingOneRequest();
    void cancellingEverythingStartsIdsAgain();

    // The work of the requests: fetched from a local server, copied into
    // the board's document, or refused.
    void boardRequestIsFetched();
    void failedFetchEndsAsFailure_data();
    void failedFetchEndsAsFailure();
    void otherSchemesAreNeverFetched();
    void localFileIsCopiedIntoTheDocument_data();
    void localFileIsCopiedIntoTheDocument();
    void localCopyFailure();
    void cancelledCopyLeavesNothing();

    // Against the server: what runs at once, what the user is told of a
    // failure, and which receiver hears of the result.
    void slowDownloadsRunTwoAtATime();
    void failureIsShownAndEndsTheDownload_data();
    void failureIsShownAndEndsTheDownload();
    void resultGoesToTheNamedReceiver();
    void modalRequestsShowTheDownloadWindow();

    // Answers that never come or never end.
    void silentServersFreeTheirSlots();
    void largeBoardAnswerGoesIntoTheDocument();
    void answerTooLargeForAWidgetFails();

private:
    std::unique_ptr<OvTestEnvironment> mEnvironment;
    std::unique_ptr<OvFixtureServer> mServer;
    // Served by the fixture server below /static/.
    QTemporaryDir mStatic;
    // Shared by all tests of the class. Tests that store a copy here remove it again, since
    // localCopyFailure expects to find no file at the top level.
    QTemporaryDir mDocumentFolder;
    // Asked anew for each use: cleanup() destroys the manager, so a pointer kept from one test
    // would dangle in the next.
    static OvDownloadManager *manager() { return OvDownloadManager::downloadManager(); }
};

void tst_OvDownloadManager::initTestCase()
{
    mEnvironment = std::make_unique<OvTestEnvironment>();
    // The tests compare the received bytes with exactly this text, so a change here has to be made
    // there too.
    QVERIFY(writeFile(mStatic.filePath("clip.png"), QByteArray("\x89PNG not really a picture")));
    OvFixtureServer::Options options;
    options.staticDir = mStatic.path();
    mServer = std::make_unique<OvFixtureServer>(options);
    QVERIFY2(mServer->start(), qPrintable(mServer->errorString()));
}

// Runs after failed tests as well. The next call of manager() creates a new one with an empty
// queue and ids from 1, which the tests that use fixed ids depend on.
void tst_OvDownloadManager::cleanup()
{
    OvDownloadManager::destroy();
    mEnvironment->reset();
}

void tst_OvDownloadManager::twoRunTheRestWait()
{
    QCOMPARE(manager()->objectName(), QStringLiteral("OvDownloadManager"));
    QSignalSpy added(manager(), &OvDownloadManager::fileAddedToDownload);
    // The ids count up from 1 in the order of the calls, whether a request starts at once or
    // waits.
    QCOMPARE(manager()->addFileToDownload(request("a")), 1);
    QCOMPARE(manager()->addFileToDownload(request("b")), 2);
    QCOMPARE(manager()->addFileToDownload(request("c")), 3);
    // The signal is sent for the waiting request too, not only for the two that started.
    QCOMPARE(added.count(), 3);
    QCOMPARE(names(manager()->currentDownloads()), QStringList({"a", "b"}));
    QCOMPARE(names(manager()->pendingDownloads()), QStringList({"c"}));

    // Either running one ending frees its slot for the waiting one.
    QSignalSpy finished(manager(), qOverload<int>(&OvDownloadManager::downloadFinished));
    // Minus one for both the received and the total size marks the end of the download and is not
    // a progress value. Here it ends a, and c moves up behind b.
    manager()->onDownloadProgress(1, -1, -1);
    QCOMPARE(finished.count(), 1);
    QCOMPARE(finished.at(0).at(0).toInt(), 1);
    QCOMPARE(names(manager()->currentDownloads()), QStringList({"b", "c"}));
    QVERIFY(manager()->pendingDownloads().isEmpty());
}

// The first two take both slots, and a modal request does not push them out. Among the waiting
// ones the modal requests come before the plain ones, each group in the order of its arrival.
void tst_OvDownloadManager::modalRequestsGoFirst()
{
    manager()->addFileToDownload(request("running 1"));
    manager()->addFileToDownload(request("running 2"));
    manager()->addFileToDownload(request("plain 1"));
    manager()->addFileToDownload(request("plain 2"));
    manager()->addFileToDownload(request("modal 1", true));
    manager()->addFileToDownload(request("modal 2", true));
    QCOMPARE(names(manager()->pendingDownloads()), QStringList({"modal 1", "modal 2", "plain 1", "plain 2"}));
}

void tst_OvDownloadManager::progressIsKeptAndReported()
{
    manager()->addFileToDownload(request("a"));
    QSignalSpy updated(manager(), &OvDownloadManager::downloadUpdated);
    manager()->onDownloadProgress(1, 250, 1000);
    QCOMPARE(updated.count(), 1);
    // Argument 1 is the number of bytes received so far, 250 of 1000; the same numbers are kept in
    // the description of the running download.
    QCOMPARE(updated.at(0).at(1).toLongLong(), 250);
    QCOMPARE(manager()->currentDownloads().at(0).currentSize, 250);
    QCOMPARE(manager()->currentDownloads().at(0).totalSize, 1000);
    // A report for a download that does not run changes nothing.
    manager()->onDownloadProgress(7, 1, 2);
    QCOMPARE(updated.count(), 1);
}

// The second download is ended first: the signal depends on the queue being empty and not on which
// one ends last.
void tst_OvDownloadManager::lastDownloadFinishesTheQueue()
{
    QSignalSpy allFinished(manager(), &OvDownloadManager::allDownloadsFinished);
    manager()->addFileToDownload(request("a"));
    manager()->addFileToDownload(request("b"));
    manager()->onDownloadProgress(2, -1, -1);
    QCOMPARE(allFinished.count(), 0);
    manager()->onDownloadProgress(1, -1, -1);
    QCOMPARE(allFinished.count(), 1);
}

// Ids 1 to 4 stand for a to d. Cancelling c only shortens the queue, cancelling a lets d in, and
// cancelling b and d empties it. That last step counts as the end of all downloads, reported once.
void tst_OvDownloadManager::cancellingOneRequest()
{
    QSignalSpy allFinished(manager(), &OvDownloadManager::allDownloadsFinished);
    // Nothing runs: nothing happens.
    manager()->cancelDownload(1);
    QCOMPARE(allFinished.count(), 0);

    manager()->addFileToDownload(request("a"));
    manager()->addFileToDownload(request("b"));
    manager()->addFileToDownload(request("c"));
    manager()->addFileToDownload(request("d"));
    // A waiting one leaves the queue and starts nothing new.
    manager()->cancelDownload(3);
    QCOMPARE(names(manager()->currentDownloads()), QStringList({"a", "b"}));
    QCOMPARE(names(manager()->pendingDownloads()), QStringList({"d"}));
    // A running one frees its slot.
    manager()->cancelDownload(1);
    QCOMPARE(names(manager()->currentDownloads()), QStringList({"b", "d"}));
    manager()->cancelDownload(2);
    manager()->cancelDownload(4);
    QCOMPARE(allFinished.count(), 1);
}

// Drops running and waiting requests together and resets the counter. The next request therefore
// has id 1 again and starts at once, as both slots are free.
void tst_OvDownloadManager::cancellingEverythingStartsIdsAgain()
{
    QSignalSpy cancelled(manager(), &OvDownloadManager::cancelAllDownloads);
    manager()->addFileToDownload(request("a"));
    manager()->addFileToDownload(request("b"));
    manager()->addFileToDownload(request("c"));
    manager()->cancelDownloads();
    QCOMPARE(cancelled.count(), 1);
    QVERIFY(manager()->currentDownloads().isEmpty());
    QVERIFY(manager()->pendingDownloads().isEmpty());
    QCOMPARE(manager()->addFileToDownload(request("d")), 1);
    QCOMPARE(names(manager()->currentDownloads()), QStringList({"d"}));
}

void tst_OvDownloadManager::boardRequestIsFetched()
{
    QSignalSpy results(manager(), &OvDownloadManager::addDownloadedFileToBoard);
    QSignalSpy modalFinished(manager(), &OvDownloadManager::downloadModalFinished);
    QSignalSpy allFinished(manager(), &OvDownloadManager::allDownloadsFinished);
    // Modal, so that the signal for the end of the modal downloads can be checked along with the
    // result.
    sDownloadFileDesc desc = request("clip.png", true);
    desc.sourceUrl = mServer->url("/static/clip.png").toString();
    desc.position = QPointF(30, -40);
    desc.size = QSize(320, 240);
    desc.isBackground = true;
    manager()->addFileToDownload(desc);
    QVERIFY(results.wait(10000));
    const BoardResult result(results.first());
    QVERIFY(result.success);
    QCOMPARE(result.sourceUrl, mServer->url("/static/clip.png"));
    // An answer kept in memory travels in data, and sourceUrl is the address it came from;
    // contentUrl is used only when the content was stored as a file.
    QVERIFY(result.contentUrl.isEmpty());
    QCOMPARE(result.contentType, QStringLiteral("image/png"));
    QCOMPARE(result.data, QByteArray("\x89PNG not really a picture"));
    QCOMPARE(result.position, QPointF(30, -40));
    QCOMPARE(result.size, QSize(320, 240));
    QVERIFY(!result.isSyncOperation);
    QVERIFY(result.isBackground);
    // The wait returns after the event loop has finished what it was doing, so the signals sent
    // along with the result have already been counted.
    QCOMPARE(modalFinished.count(), 1);
    QCOMPARE(allFinished.count(), 1);
    QVERIFY(manager()->currentDownloads().isEmpty());
}

void tst_OvDownloadManager::failedFetchEndsAsFailure_data()
{
    QTest::addColumn<QString>("path");
    QTest::newRow("not found") << "/status/404";
    QTest::newRow("server error") << "/status/500";
    // The server answers with a redirect out of http. It must end as a failure with no data, not
    // with the content of the local file.
    QTest::newRow("redirect to a file address") << "/redirect?to=file:///etc/passwd";
}

void tst_OvDownloadManager::failedFetchEndsAsFailure()
{
    QFETCH(QString, path);
    QSignalSpy results(manager(), &OvDownloadManager::addDownloadedFileToBoard);
    QSignalSpy finished(manager(), qOverload<int>(&OvDownloadManager::downloadFinished));
    sDownloadFileDesc desc = request("failing", true);
    desc.sourceUrl = mServer->url(path).toString();
    const int id = manager()->addFileToDownload(desc);
    QVERIFY(results.wait(10000));
    const BoardResult result(results.first());
    QVERIFY(!result.success);
    // The address asked for, also after the redirect, so the receiver can match the failure to its
    // request.
    QCOMPARE(result.sourceUrl, mServer->url(path));
    QVERIFY(result.data.isEmpty());
    // A failure ends the download like a success does; otherwise its slot would stay taken.
    QCOMPARE(finished.count(), 1);
    QCOMPARE(finished.first().first().toInt(), id);
}

void tst_OvDownloadManager::otherSchemesAreNeverFetched()
{
    QSignalSpy results(manager(), &OvDownloadManager::addDownloadedFileToBoard);
    // Earlier tests have made requests of this server. The record is cleared so that the empty
    // list expected below speaks for this test alone.
    mServer->requests(true);
    // Two sources, one for each slot, so both are refused without one waiting for the other. The
    // ftp address names the fixture server's own port.
    for (const QString &source : {QStringLiteral("ftp://127.0.0.1:%1/static/clip.png").arg(mServer->port()),
                                  QStringLiteral("data:image/png;base64,AAAA")}) {
        sDownloadFileDesc desc = request("refused");
        desc.sourceUrl = source;
        manager()->addFileToDownload(desc);
    }
    // Reported from the event loop, not inside the call that queued it.
    QCOMPARE(results.count(), 0);
    // Both failures come once the event loop runs. A caller thus has the id from
    // addFileToDownload() before it hears of the result.
    QTRY_COMPARE(results.count(), 2);
    QVERIFY(!BoardResult(results.at(0)).success);
    QVERIFY(!BoardResult(results.at(1)).success);
    QVERIFY(mServer->requests().isEmpty());
    QVERIFY(manager()->currentDownloads().isEmpty());
}

// The rows vary how the source is given, as a plain path or a file URL, and whether another
// address is named as the origin of the content. The kind of file decides the folder, and a pdf
// goes into the document folder itself.
void tst_OvDownloadManager::localFileIsCopiedIntoTheDocument_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<bool>("asFileUrl");
    QTest::addColumn<QString>("contentSource");
    QTest::addColumn<QString>("subfolder");
    QTest::newRow("video path") << "clip.avi" << false << "/dropped/clip.avi" << "videos";
    QTest::newRow("video file URL") << "clip.mp4" << true << "" << "videos";
    QTest::newRow("audio file URL") << "sound.mp3" << true << "" << "audios";
    QTest::newRow("pdf into the document folder") << "paper.pdf" << false << "" << "";
}

void tst_OvDownloadManager::localFileIsCopiedIntoTheDocument()
{
    QFETCH(QString, fileName);
    QFETCH(bool, asFileUrl);
    QFETCH(QString, contentSource);
    QFETCH(QString, subfolder);
    QTemporaryDir sources;
    const QString source = sources.filePath(fileName);
    const QByteArray bytes = QByteArray("content of ") + fileName.toUtf8();
    QVERIFY(writeFile(source, bytes));
    OvDocumentProxy document(mDocumentFolder.path());
    // The board gets a plain pointer to a local object, valid only until this test function
    // returns.
    mEnvironment->board.document = &document;

    QSignalSpy results(manager(), &OvDownloadManager::addDownloadedFileToBoard);
    sDownloadFileDesc desc = request(fileName);
    desc.sourceUrl = asFileUrl ? QUrl::fromLocalFile(source).toString() : source;
    desc.contentSourceUrl = contentSource;
    manager()->addFileToDownload(desc);
    QVERIFY(results.wait(10000));
    const BoardResult result(results.first());
    QVERIFY(result.success);
    // A copied file is handed over by its place and not by its bytes, so type and data are empty.
    QVERIFY(result.contentType.isEmpty());
    QVERIFY(result.data.isEmpty());
    // The address first asked for, else the local file.
    QCOMPARE(result.contentUrl, QUrl::fromLocalFile(contentSource.isEmpty() ? source : contentSource));

    // For a copy, sourceUrl is where the file now is in the document, while contentUrl says where
    // it came from.
    const QFileInfo stored(result.sourceUrl.toLocalFile());
    // cleanPath() takes care of the empty subfolder: the folder followed by "/" and nothing
    // becomes the folder itself, without the trailing slash that absolutePath() would not have
    // either.
    QCOMPARE(stored.absolutePath(), QDir::cleanPath(mDocumentFolder.path() + "/" + subfolder));
    // The copy is named by a new UUID and keeps only the suffix. QUuid gives a null id for text
    // that is not a UUID, so this fails if the original name was used.
    QVERIFY(!QUuid(stored.completeBaseName()).isNull());
    QCOMPARE(stored.suffix(), QFileInfo(fileName).suffix());
    QFile copy(stored.absoluteFilePath());
    QVERIFY(copy.open(QIODevice::ReadOnly));
    QCOMPARE(copy.readAll(), bytes);
    // The source must still be there: the file is copied, not moved.
    QVERIFY(QFileInfo::exists(source));
    QFile::remove(stored.absoluteFilePath());
}

void tst_OvDownloadManager::localCopyFailure()
{
    QSignalSpy results(manager(), &OvDownloadManager::addDownloadedFileToBoard);
    OvDocumentProxy document(mDocumentFolder.path());
    // No document on the board: nowhere to copy to.
    QTemporaryDir sources;
    QVERIFY(writeFile(sources.filePath("clip.avi"), "video"));
    sDownloadFileDesc desc = request("clip.avi");
    desc.sourceUrl = sources.filePath("clip.avi");
    manager()->addFileToDownload(desc);
    QVERIFY(results.wait(10000));
    QVERIFY(!BoardResult(results.last()).success);
    // The path was given plainly, and the failure names it as a file URL. results.last() is used
    // because the spy also collects the second failure further down.
    QCOMPARE(BoardResult(results.last()).sourceUrl, QUrl::fromLocalFile(sources.filePath("clip.avi")));

    // A file that is not there.
    mEnvironment->board.document = &document;
    desc.sourceUrl = sources.filePath("missing.avi");
    manager()->addFileToDownload(desc);
    QVERIFY(results.wait(10000));
    QVERIFY(!BoardResult(results.last()).success);
    // Neither attempt may leave a partial or empty file in the document folder.
    QVERIFY(QDir(mDocumentFolder.path()).entryList(QDir::Files | QDir::NoDotAndDotDot).isEmpty());
}

void tst_OvDownloadManager::cancelledCopyLeavesNothing()
{
    QTemporaryDir sources;
    // Large enough that the copy still runs when it is cancelled.
    QVERIFY(writeFile(sources.filePath("long.avi"), QByteArray(64 * 1024 * 1024, 'v')));
    OvDocumentProxy document(mDocumentFolder.path());
    mEnvironment->board.document = &document;
    QSignalSpy results(manager(), &OvDownloadManager::addDownloadedFileToBoard);
    sDownloadFileDesc desc = request("long.avi");
    desc.sourceUrl = sources.filePath("long.avi");
    const int id = manager()->addFileToDownload(desc);
    // Called right after the request, with no return to the event loop in between. The slot is
    // free at once, even though the copy itself may still be going on.
    manager()->cancelDownload(id);
    QVERIFY(manager()->currentDownloads().isEmpty());
    // The copy ends on its own, when the manager goes at the latest; what it
    // stored does not stay in the document.
    QTest::qWait(200);
    // Destroying the manager ends the wait for the copy, so the folder can be looked at afterwards
    // without racing against it. cleanup() calls destroy() again, when there is no manager left.
    OvDownloadManager::destroy();
    QCOMPARE(results.count(), 0);
    // Looks in "videos" because that is where a finished copy of an avi would be.
    QVERIFY(QDir(mDocumentFolder.filePath("videos")).entryList(QDir::Files).isEmpty());
    QVERIFY(QFileInfo::exists(sources.filePath("long.avi")));
}

void tst_OvDownloadManager::slowDownloadsRunTwoAtATime()
{
    // Statistics and requests are cleared first; the count of five and the order checked below
    // must not include other tests.
    mServer->stats(true);
    mServer->requests(true);
    QSignalSpy allFinished(manager(), &OvDownloadManager::allDownloadsFinished);
    QSignalSpy finished(manager(), qOverload<int>(&OvDownloadManager::downloadFinished));
    QList<int> ids;
    for (const QString name : {"one", "two", "three", "four"}) {
        sDownloadFileDesc desc = request(name);
        // 1500 bytes in pieces of 100 make 15 delayed pieces, long enough for the modal request to
        // be queued before the first download ends. The name is sent along so that the server's
        // record shows the order.
        desc.sourceUrl = mServer->url("/slow?size=1500&chunk=100&delay=40&name=" + name).toString();
        ids << manager()->addFileToDownload(desc);
    }
    QCOMPARE(ids, QList<int>({1, 2, 3, 4}));
    // Queued behind two waiting ones, the modal request goes first.
    sDownloadFileDesc modal = request("modal", true);
    modal.sourceUrl = mServer->url("/slow?size=500&chunk=100&delay=40&name=modal").toString();
    QCOMPARE(manager()->addFileToDownload(modal), 5);
    QCOMPARE(names(manager()->currentDownloads()), QStringList({"one", "two"}));
    QCOMPARE(names(manager()->pendingDownloads()), QStringList({"modal", "three", "four"}));

    // The first download to end gives its slot to the modal request, although "three" and "four"
    // were queued before it.
    QVERIFY(finished.wait(20000));
    QCOMPARE(manager()->currentDownloads().size(), 2);
    QVERIFY(names(manager()->currentDownloads()).contains("modal"));
    QTRY_COMPARE_WITH_TIMEOUT(allFinished.count(), 1, 30000);
    QCOMPARE(finished.count(), 5);

    const QJsonObject stats = mServer->stats();
    // Pipelined over one connection or not, never more than two at once.
    QVERIFY(stats.value("max_open").toInt() >= 1);
    QVERIFY(stats.value("max_open").toInt() <= 2);
    QCOMPARE(stats.value("total").toInt(), 5);
    QStringList order;
    for (const QJsonValue &seen : mServer->requests())
        order << QUrlQuery(seen.toObject().value("query").toString()).queryItemValue("name");
    // "one" and "two" start together and may reach the server in either order, so only the third
    // place is compared.
    QCOMPARE(order.mid(2, 1), QStringList({"modal"}));

    // Cancelling everything starts the ids again.
    sDownloadFileDesc again = request("again");
    again.sourceUrl = mServer->url("/slow?size=5000&chunk=100&delay=100").toString();
    // The queue ran empty, yet the id is 6: finishing all downloads does not start the ids again,
    // only cancelling them does.
    QCOMPARE(manager()->addFileToDownload(again), 6);
    manager()->cancelDownloads();
    QCOMPARE(manager()->addFileToDownload(request("first")), 1);
}

// The addresses can be built here because initTestCase() has already started the server. Both a
// failure with an explanation of its own and one without are covered; the latter shows the bare
// sentence.
void tst_OvDownloadManager::failureIsShownAndEndsTheDownload_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("message");
    QTest::newRow("not found") << mServer->url("/status/404").toString()
                               << "Download failed. the remote content was not found at the server (similar to "
                                  "HTTP error 404)";
    // Nothing listens on the port, so the connection itself fails and no HTTP status is involved.
    QTest::newRow("connection refused")
        << QStringLiteral("http://127.0.0.1:%1/static/clip.png").arg(closedPort())
        << "Download failed. the remote server refused the connection (the server is not accepting requests)";
    QTest::newRow("server error, a code of no text")
        << mServer->url("/status/500").toString() << "Download failed.";
}

void tst_OvDownloadManager::failureIsShownAndEndsTheDownload()
{
    QFETCH(QString, source);
    QFETCH(QString, message);
    QSignalSpy finished(manager(), qOverload<int>(&OvDownloadManager::downloadFinished));
    sDownloadFileDesc desc = request("failing");
    desc.sourceUrl = source;
    const int id = manager()->addFileToDownload(desc);
    QVERIFY(finished.wait(10000));
    QCOMPARE(finished.first().first().toInt(), id);
    // Comparing the whole list checks that the user is told exactly once.
    QCOMPARE(mEnvironment->board.messages, QStringList({message}));
    // The message is shown without the spinning wheel, since nothing is going on any more.
    QCOMPARE(mEnvironment->board.spinningWheels, QList<bool>({false}));
    QVERIFY(manager()->currentDownloads().isEmpty());
}

void tst_OvDownloadManager::resultGoesToTheNamedReceiver()
{
    QSignalSpy board(manager(), &OvDownloadManager::addDownloadedFileToBoard);
    QSignalSpy library(manager(), &OvDownloadManager::addDownloadedFileToLibrary);
    // downloadFinished is overloaded: this form brings the result to a widget, the one with an int
    // only announces that an id has ended. Both are watched here.
    QSignalSpy widget(manager(), qOverload<bool, sDownloadFileDesc, QByteArray>(&OvDownloadManager::downloadFinished));
    QSignalSpy added(manager(), &OvDownloadManager::fileAddedToDownload);
    QSignalSpy updated(manager(), &OvDownloadManager::downloadUpdated);
    QSignalSpy ended(manager(), qOverload<int>(&OvDownloadManager::downloadFinished));
    QSignalSpy allFinished(manager(), &OvDownloadManager::allDownloadsFinished);
    // The order in which the download list hears of a request.
    QStringList heard;
    // The lambdas refer to the local list; their connections last until cleanup() destroys the
    // manager.
    connect(manager(), &OvDownloadManager::fileAddedToDownload, this, [&heard] { heard << "added"; });
    // Any number of progress reports may come, so a run of them is noted once. last() needs a list
    // that is not empty, which holds because "added" is heard before the first update.
    connect(manager(), &OvDownloadManager::downloadUpdated, this, [&heard] {
        if (heard.last() != "updated")
            heard << "updated";
    });
    connect(manager(), qOverload<int>(&OvDownloadManager::downloadFinished), this, [&heard] { heard << "finished"; });
    connect(manager(), &OvDownloadManager::allDownloadsFinished, this, [&heard] { heard << "all finished"; });

    const QString picture = mServer->url("/static/clip.png").toString();
    sDownloadFileDesc nobody = request("nobody");
    // A destination that none of the three receivers answers to. The download still runs and ends
    // in the usual order, but no receiver gets a result.
    nobody.destination = 3;
    nobody.sourceUrl = picture;
    manager()->addFileToDownload(nobody);
    QVERIFY(allFinished.wait(10000));
    // The download list must know a request before it is updated, and the end of the queue is
    // reported after the end of its last download.
    QCOMPARE(heard, QStringList({"added", "updated", "finished", "all finished"}));
    QCOMPARE(board.count() + library.count() + widget.count(), 0);
    QCOMPARE(ended.count(), 1);

    sDownloadFileDesc forLibrary = request("Clip title");
    forLibrary.destination = 1;
    forLibrary.sourceUrl = picture;
    manager()->addFileToDownload(forLibrary);
    QVERIFY(library.wait(10000));
    QCOMPARE(library.first().at(0).toBool(), true);
    QCOMPARE(library.first().at(1).toUrl(), QUrl(picture));
    QCOMPARE(library.first().at(2).toString(), QStringLiteral("image/png"));
    QCOMPARE(library.first().at(3).toByteArray(), QByteArray("\x89PNG not really a picture"));
    // The library gets the name of the request as its title, here a text unrelated to the file
    // name in the address.
    QCOMPARE(library.first().at(4).toString(), QStringLiteral("Clip title"));

    sDownloadFileDesc forWidget = request("clip.png", true);
    forWidget.destination = 2;
    forWidget.sourceUrl = picture;
    forWidget.dropPoint = QPoint(12, 34);
    forWidget.dropActions = Qt::CopyAction;
    const int widgetId = manager()->addFileToDownload(forWidget);
    QVERIFY(widget.wait(10000));
    QVERIFY(widget.first().at(0).toBool());
    // A widget gets the whole description back: the id and the drop data it gave, and the content
    // type filled in from the answer.
    const auto delivered = widget.first().at(1).value<sDownloadFileDesc>();
    QCOMPARE(delivered.id, widgetId);
    QCOMPARE(delivered.contentTypeHeader, QStringLiteral("image/png"));
    QCOMPARE(delivered.dropPoint, QPoint(12, 34));
    QCOMPARE(delivered.dropActions, Qt::DropActions(Qt::CopyAction));
    QCOMPARE(widget.first().at(2).toByteArray(), QByteArray("\x89PNG not really a picture"));

    // A failed widget request is still handed back, so the widget stops waiting.
    forWidget.sourceUrl = mServer->url("/status/404").toString();
    manager()->addFileToDownload(forWidget);
    QVERIFY(widget.wait(10000));
    // last() because the spy still holds the successful delivery from before.
    QVERIFY(!widget.last().at(0).toBool());
    QCOMPARE(board.count(), 0);
    // One for each of the four requests: nobody, library, and the widget twice.
    QCOMPARE(added.count(), 3 + 0 + 1);
    QVERIFY(updated.count() >= 1);
}

void tst_OvDownloadManager::modalRequestsShowTheDownloadWindow()
{
    QSignalSpy modalFinished(manager(), &OvDownloadManager::downloadModalFinished);
    const int plain = manager()->addFileToDownload(request("plain"));
    QVERIFY(mEnvironment->board.downloadWindowStates.isEmpty());
    // The downloads tab appears for any request, the download window only for a modal one.
    QCOMPARE(mEnvironment->board.downloadsTabStates, QList<bool>({true}));
    const int modal = manager()->addFileToDownload(request("modal", true));
    QCOMPARE(mEnvironment->board.downloadWindowStates, QList<bool>({true}));
    // The plain one ends first: the user still waits for the modal one.
    manager()->onDownloadProgress(plain, -1, -1);
    // The last modal download decides, not the first to end: the plain one leaves the window open.
    QCOMPARE(modalFinished.count(), 0);
    QCOMPARE(mEnvironment->board.downloadWindowStates, QList<bool>({true}));
    manager()->onDownloadProgress(modal, -1, -1);
    QCOMPARE(modalFinished.count(), 1);
    QCOMPARE(mEnvironment->board.downloadWindowStates, QList<bool>({true, false}));
    // The queue is done: the board's tab goes too.
    QCOMPARE(mEnvironment->board.downloadsTabStates, QList<bool>({true, true, false}));
}

void tst_OvDownloadManager::silentServersFreeTheirSlots()
{
    // Two servers that take the request and never answer hold both slots
    // until the network layer's time-out ends them; then the third runs.
    OvNetworkAccessManager *network = OvNetworkAccessManager::defaultAccessManager();
    // The access manager is shared by the whole program. 1500 ms keeps the test short, and the
    // normal value has to be put back afterwards.
    network->setTransferTimeout(1500);
    QSignalSpy board(manager(), &OvDownloadManager::addDownloadedFileToBoard);
    for (const QString &path : {QStringLiteral("/silent"), QStringLiteral("/silent"), QStringLiteral("/static/clip.png")}) {
        sDownloadFileDesc desc = request("waiting");
        desc.sourceUrl = mServer->url(path).toString();
        manager()->addFileToDownload(desc);
    }
    // Both slots are held by the silent requests, so the picture can start only after one of them
    // has been ended.
    QCOMPARE(manager()->currentDownloads().size(), 2);
    QTRY_COMPARE_WITH_TIMEOUT(board.count(), 3, 15000);
    // Restored before the checks that follow, since a check that fails leaves the function at
    // once.
    network->setTransferTimeout(OvNetworkAccessManager::defaultTransferTimeout);
    QVERIFY(!BoardResult(board.at(0)).success);
    QVERIFY(!BoardResult(board.at(1)).success);
    const BoardResult healthy(board.at(2));
    QVERIFY(healthy.success);
    QCOMPARE(healthy.data, QByteArray("\x89PNG not really a picture"));
    const QString timedOut = QStringLiteral("Download failed. the server did not answer in time");
    // The same text twice, one message for each silent request; the healthy one adds none.
    QCOMPARE(mEnvironment->board.messages, QStringList({timedOut, timedOut}));
    QVERIFY(manager()->currentDownloads().isEmpty());
}

void tst_OvDownloadManager::largeBoardAnswerGoesIntoTheDocument()
{
    // A video larger than what a download keeps in memory comes as a file
    // of the board's document, as a local copy does.
    OvDocumentProxy document(mDocumentFolder.path());
    mEnvironment->board.document = &document;
    // One MiB more than the limit, so the answer cannot stay in memory as a whole.
    const qint64 size = OvHttpGet::defaultMemoryLimit + 1024 * 1024;
    QSignalSpy board(manager(), &OvDownloadManager::addDownloadedFileToBoard);
    sDownloadFileDesc desc = request("film");
    desc.sourceUrl =
        mServer->url(QStringLiteral("/slow?size=%1&chunk=4194304&delay=0&type=video/mp4").arg(size)).toString();
    manager()->addFileToDownload(desc);
    QVERIFY(board.wait(30000));
    const BoardResult result(board.first());
    QVERIFY(result.success);
    QVERIFY(result.data.isEmpty());
    // As with a local copy, contentUrl is the origin and sourceUrl the stored file, with data left
    // empty.
    QCOMPARE(result.contentUrl, QUrl(desc.sourceUrl));
    const QFileInfo stored(result.sourceUrl.toLocalFile());
    QCOMPARE(stored.absolutePath(), QDir::cleanPath(mDocumentFolder.path() + "/videos"));
    // The path of the address is "/slow" and has no suffix, so "mp4" can only come from the type
    // video/mp4.
    QCOMPARE(stored.suffix(), QStringLiteral("mp4"));
    QVERIFY(!QUuid(stored.completeBaseName()).isNull());
    // The full size shows that the part received before the limit was reached is in the file as
    // well.
    QCOMPARE(stored.size(), size);
    // The folder outlives the test, and a later look into "videos" must not find this file.
    QFile::remove(stored.absoluteFilePath());
}

void tst_OvDownloadManager::answerTooLargeForAWidgetFails()
{
    // A widget takes its download in memory: beyond the limit it hears of
    // a failure, and the user reads why.
    mServer->stats(true);
    QSignalSpy widget(manager(), qOverload<bool, sDownloadFileDesc, QByteArray>(&OvDownloadManager::downloadFinished));
    sDownloadFileDesc desc = request("endless");
    // The widget is the receiver, and unlike the board it has no document into which a large
    // answer could go.
    desc.destination = 2;
    desc.sourceUrl = mServer->url("/endless").toString();
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("stopped: the answer is larger than 64 MB$"));
    // A program busy for a while, as on a loaded machine: the network
    // thread once read on meanwhile, gigabytes of it, which came in one
    // piece too large to be read, and the endless answer ended as an empty
    // success.
    const OvBusyProgram busy(5000);
    manager()->addFileToDownload(desc);
    QVERIFY(widget.wait(60000));
    QVERIFY(!widget.first().at(0).toBool());
    // The part already received is not handed over; a widget could otherwise take it for the
    // complete answer.
    QVERIFY(widget.first().at(2).toByteArray().isEmpty());
    QCOMPARE(mEnvironment->board.messages, QStringList({"Download failed. the answer is larger than 64 MB"}));
    // The limit, what the network reads ahead and the sockets' buffers.
    const double sent = mServer->stats().value("endless_sent").toDouble();
    // An endless answer cannot be compared with an exact size. Less than twice the limit leaves
    // room for what was under way and still shows that the transfer was stopped and not read on
    // unseen.
    QVERIFY2(sent < 2.0 * OvHttpGet::defaultMemoryLimit, qPrintable(QString("%1 bytes sent").arg(sent)));
}

QTEST_MAIN(tst_OvDownloadManager)
#include "tst_OvDownloadManager.moc"
