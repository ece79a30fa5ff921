#include "../support/OvFixtureServer.h"
#include "OvTestEnvironment.h"
#include "browser/OvDownloadManager.h"
#include "documents/OvDocumentProxy.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {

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

private:
    std::unique_ptr<OvTestEnvironment> mEnvironment;
    std::unique_ptr<OvFixtureServer> mServer;
    QTemporaryDir mStatic;
    QTemporaryDir mDocumentFolder;
    static OvDownloadManager *manager() { return OvDownloadManager::downloadManager(); }
};

void tst_OvDownloadManager::initTestCase()
{
    mEnvironment = std::make_unique<OvTestEnvironment>();
    QVERIFY(writeFile(mStatic.filePath("clip.png"), QByteArray("\x89PNG not really a picture")));
    OvFixtureServer::Options options;
    options.staticDir = mStatic.path();
    mServer = std::make_unique<OvFixtureServer>(options);
    QVERIFY2(mServer->start(), qPrintable(mServer->errorString()));
}

void tst_OvDownloadManager::cleanup()
{
    OvDownloadManager::destroy();
    mEnvironment->reset();
}

void tst_OvDownloadManager::twoRunTheRestWait()
{
    QCOMPARE(manager()->objectName(), QStringLiteral("OvDownloadManager"));
    QSignalSpy added(manager(), &OvDownloadManager::fileAddedToDownload);
    QCOMPARE(manager()->addFileToDownload(request("a")), 1);
    QCOMPARE(manager()->addFileToDownload(request("b")), 2);
    QCOMPARE(manager()->addFileToDownload(request("c")), 3);
    QCOMPARE(added.count(), 3);
    QCOMPARE(names(manager()->currentDownloads()), QStringList({"a", "b"}));
    QCOMPARE(names(manager()->pendingDownloads()), QStringList({"c"}));

    // Either running one ending frees its slot for the waiting one.
    QSignalSpy finished(manager(), qOverload<int>(&OvDownloadManager::downloadFinished));
    manager()->onDownloadProgress(1, -1, -1);
    QCOMPARE(finished.count(), 1);
    QCOMPARE(finished.at(0).at(0).toInt(), 1);
    QCOMPARE(names(manager()->currentDownloads()), QStringList({"b", "c"}));
    QVERIFY(manager()->pendingDownloads().isEmpty());
}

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
    QCOMPARE(updated.at(0).at(1).toLongLong(), 250);
    QCOMPARE(manager()->currentDownloads().at(0).currentSize, 250);
    QCOMPARE(manager()->currentDownloads().at(0).totalSize, 1000);
    // A report for a download that does not run changes nothing.
    manager()->onDownloadProgress(7, 1, 2);
    QCOMPARE(updated.count(), 1);
}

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
    QVERIFY(result.contentUrl.isEmpty());
    QCOMPARE(result.contentType, QStringLiteral("image/png"));
    QCOMPARE(result.data, QByteArray("\x89PNG not really a picture"));
    QCOMPARE(result.position, QPointF(30, -40));
    QCOMPARE(result.size, QSize(320, 240));
    QVERIFY(!result.isSyncOperation);
    QVERIFY(result.isBackground);
    QCOMPARE(modalFinished.count(), 1);
    QCOMPARE(allFinished.count(), 1);
    QVERIFY(manager()->currentDownloads().isEmpty());
}

void tst_OvDownloadManager::failedFetchEndsAsFailure_data()
{
    QTest::addColumn<QString>("path");
    QTest::newRow("not found") << "/status/404";
    QTest::newRow("server error") << "/status/500";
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
    QCOMPARE(result.sourceUrl, mServer->url(path));
    QVERIFY(result.data.isEmpty());
    QCOMPARE(finished.count(), 1);
    QCOMPARE(finished.first().first().toInt(), id);
}

void tst_OvDownloadManager::otherSchemesAreNeverFetched()
{
    QSignalSpy results(manager(), &OvDownloadManager::addDownloadedFileToBoard);
    mServer->requests(true);
    for (const QString &source : {QStringLiteral("ftp://127.0.0.1:%1/static/clip.png").arg(mServer->port()),
                                  QStringLiteral("data:image/png;base64,AAAA")}) {
        sDownloadFileDesc desc = request("refused");
        desc.sourceUrl = source;
        manager()->addFileToDownload(desc);
    }
    // Reported from the event loop, not inside the call that queued it.
    QCOMPARE(results.count(), 0);
    QTRY_COMPARE(results.count(), 2);
    QVERIFY(!BoardResult(results.at(0)).success);
    QVERIFY(!BoardResult(results.at(1)).success);
    QVERIFY(mServer->requests().isEmpty());
    QVERIFY(manager()->currentDownloads().isEmpty());
}

void tst_OvDownloadManager::localFileIsCopiedIntoTheDocument_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<bool>("asFileUrl");
    QTest::addColumn<QString>("contentSource");
    QTest::addColumn<QString>("subfolder");
    QTest::newRow("video path") << "clip.avi" << false << "/dropped/clip.avi" << "videos";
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
    mEnvironment->board.document = &document;

    QSignalSpy results(manager(), &OvDownloadManager::addDownloadedFileToBoard);
    sDownloadFileDesc desc = request(fileName);
    desc.sourceUrl = asFileUrl ? QUrl::fromLocalFile(source).toString() : source;
    desc.contentSourceUrl = contentSource;
    manager()->addFileToDownload(desc);
    QVERIFY(results.wait(10000));
    const BoardResult result(results.first());
    QVERIFY(result.success);
    QVERIFY(result.contentType.isEmpty());
    QVERIFY(result.data.isEmpty());
    // The address first asked for, else the local file.
    QCOMPARE(result.contentUrl, QUrl::fromLocalFile(contentSource.isEmpty() ? source : contentSource));

    const QFileInfo stored(result.sourceUrl.toLocalFile());
    QCOMPARE(stored.absolutePath(), QDir::cleanPath(mDocumentFolder.path() + "/" + subfolder));
    QVERIFY(!QUuid(stored.completeBaseName()).isNull());
    QCOMPARE(stored.suffix(), QFileInfo(fileName).suffix());
    QFile copy(stored.absoluteFilePath());
    QVERIFY(copy.open(QIODevice::ReadOnly));
    QCOMPARE(copy.readAll(), bytes);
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
    QCOMPARE(BoardResult(results.last()).sourceUrl, QUrl::fromLocalFile(sources.filePath("clip.avi")));

    // A file that is not there.
    mEnvironment->board.document = &document;
    desc.sourceUrl = sources.filePath("missing.avi");
    manager()->addFileToDownload(desc);
    QVERIFY(results.wait(10000));
    QVERIFY(!BoardResult(results.last()).success);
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
    manager()->cancelDownload(id);
    QVERIFY(manager()->currentDownloads().isEmpty());
    // The copy ends on its own, when the manager goes at the latest; what it
    // stored does not stay in the document.
    QTest::qWait(200);
    OvDownloadManager::destroy();
    QCOMPARE(results.count(), 0);
    QVERIFY(QDir(mDocumentFolder.filePath("videos")).entryList(QDir::Files).isEmpty());
    QVERIFY(QFileInfo::exists(sources.filePath("long.avi")));
}

QTEST_MAIN(tst_OvDownloadManager)
#include "tst_OvDownloadManager.moc"
