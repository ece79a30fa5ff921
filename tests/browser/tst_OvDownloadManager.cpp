#include "browser/OvDownloadManager.h"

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
    void cleanup();
    void twoRunTheRestWait();
    void modalRequestsGoFirst();
    void progressIsKeptAndReported();
    void lastDownloadFinishesTheQueue();
    void cancellingOneRequest();
    void cancellingEverythingStartsIdsAgain();

private:
    static OvDownloadManager *manager() { return OvDownloadManager::downloadManager(); }
};

void tst_OvDownloadManager::cleanup()
{
    OvDownloadManager::destroy();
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

QTEST_MAIN(tst_OvDownloadManager)
#include "tst_OvDownloadManager.moc"
