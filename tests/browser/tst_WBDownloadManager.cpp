#include "../OvModalAnswerer.h"
#include "../support/OvFixtureServer.h"
#include "app/OvSettings.h"
#include "browser/WBDownloadItem.h"
#include "browser/OvNetworkAccessManager.h"
#include "browser/WBDownloadManager.h"
#include "browser/WBEditTableView.h"
#include "browser/WBSqueezeLabel.h"

#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>
#include <QWebSettings>

namespace {

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A zip archive of the given entries, written by Python's zipfile, so that
// the archive is not one of the program's own making.
bool writeZip(const QString &path, const QStringList &entries)
{
    QStringList script{"import sys, zipfile",
                       "with zipfile.ZipFile(sys.argv[1], 'w') as z:"};
    for (const QString &entry : entries)
        script << QStringLiteral("    z.writestr(%1, 'content of ' + %1)").arg("'" + entry + "'");
    QProcess python;
    python.start("python3", {"-c", script.join('\n'), path});
    return python.waitForFinished(10000) && python.exitCode() == 0;
}

} // namespace

// The browser's download list and its rows: the files downloads land in,
// the list kept between runs, removing finished rows, and widget packages.
class tst_WBDownloadManager : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void sizesReadInWholeUnits_data();
    void sizesReadInWholeUnits();
    void downloadsTakeFreeNames();
    void unopenableFileIsReported();
    void stoppedItemCanBeTriedAgain();
    void silentServerEndsAsAFailure();

    void listIsSavedAndRestored();
    void exitPolicyLeavesSavedEntries();
    void cleanUpLeavesRunningItems();
    void removePolicies_data();
    void removePolicies();
    void deleteKeySelectsTheRowAbove();

    void widgetPackageIsUnpackedWhenAccepted_data();
    void widgetPackageIsUnpackedWhenAccepted();

private:
    // Starts a download of the server's path into the download folder and
    // waits until its row has finished.
    WBDownloadItem *downloadAndWait(WBDownloadManager &list, const QString &path);

    QTemporaryDir mStatic;
    OvFixtureServer mServer{[this] {
        OvFixtureServer::Options options;
        options.staticDir = mStatic.path();
        return options;
    }()};
    std::unique_ptr<QTemporaryDir> mFolder;
};

void tst_WBDownloadManager::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QCoreApplication::setOrganizationName("Tremando IWB download list test");
    OvSettings::settings();
    QVERIFY(writeFile(mStatic.filePath("a.pdf"), "%PDF-1.4 new"));
    QVERIFY(writeZip(mStatic.filePath("clock.WGT"), {"index.html", "config.xml"}));
    QVERIFY(writeZip(mStatic.filePath("evil.wgt"), {"index.html", "../../escaped.html"}));
    QVERIFY2(mServer.start(), qPrintable(mServer.errorString()));
}

void tst_WBDownloadManager::init()
{
    mFolder = std::make_unique<QTemporaryDir>();
    QSettings store;
    store.remove("downloadmanager");
    store.setValue("downloadmanager/downloadDirectory", mFolder->filePath("downloads"));
    QDir().mkpath(mFolder->filePath("downloads"));
}

void tst_WBDownloadManager::cleanup()
{
    QWebSettings::globalSettings()->setAttribute(QWebSettings::PrivateBrowsingEnabled, false);
}

WBDownloadItem *tst_WBDownloadManager::downloadAndWait(WBDownloadManager &list, const QString &path)
{
    const int before = list.downloads().count();
    list.download(mServer.url(path));
    if (list.downloads().count() != before + 1)
        return nullptr;
    WBDownloadItem *item = list.downloads().last();
    if (!QTest::qWaitFor([item] { return !item->isRunning(); }, 10000))
        return nullptr;
    return item;
}

void tst_WBDownloadManager::sizesReadInWholeUnits_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<QString>("text");
    QTest::newRow("bytes") << 1023 << "1023 bytes";
    QTest::newRow("one KB") << 1024 << "1 KB";
    QTest::newRow("KB rounded down") << 1048575 << "1023 KB";
    QTest::newRow("one MB") << 1048576 << "1 MB";
    QTest::newRow("negative") << -5 << "-5 bytes";
}

void tst_WBDownloadManager::sizesReadInWholeUnits()
{
    QFETCH(int, size);
    QFETCH(QString, text);
    QCOMPARE(WBDownloadItem::sizeText(size), text);
}

void tst_WBDownloadManager::downloadsTakeFreeNames()
{
    const QString folder = mFolder->filePath("downloads");
    QVERIFY(writeFile(folder + "/a.pdf", "old"));
    QVERIFY(writeFile(folder + "/a-1.pdf", "older"));
    WBDownloadManager list;
    WBDownloadItem *item = downloadAndWait(list, "/static/a.pdf");
    QVERIFY(item);
    QCOMPARE(item->m_output.fileName(), folder + "/a-2.pdf");
    QCOMPARE(readFile(folder + "/a-2.pdf"), QByteArray("%PDF-1.4 new"));
    QCOMPARE(readFile(folder + "/a.pdf"), QByteArray("old"));
    QVERIFY(item->isComplete());
    QCOMPARE(item->downloadInfoLabel->text(), QStringLiteral("12 bytes"));
    QCOMPARE(item->fileNameLabel->text(), QStringLiteral("a-2.pdf"));
    QVERIFY(list.isVisible());

    // An address of a folder names no file.
    item = downloadAndWait(list, "/echo/");
    QVERIFY(item);
    QCOMPARE(item->m_output.fileName(), folder + "/unnamed_download.");
    item = downloadAndWait(list, "/echo/");
    QVERIFY(item);
    QCOMPARE(item->m_output.fileName(), folder + "/unnamed_download-1.");
    QVERIFY(readFile(folder + "/unnamed_download-1.").contains("\"path\": \"/echo/\""));
    QCOMPARE(list.itemCount->text(), QStringLiteral("3 Downloads"));
}

void tst_WBDownloadManager::unopenableFileIsReported()
{
    // Below a file, no folder can be made.
    QVERIFY(writeFile(mFolder->filePath("plain"), "x"));
    QSettings().setValue("downloadmanager/downloadDirectory", mFolder->filePath("plain/below"));
    WBDownloadManager list;
    WBDownloadItem *item = downloadAndWait(list, "/static/a.pdf");
    QVERIFY(item);
    QVERIFY2(item->downloadInfoLabel->text().startsWith("Error opening saved file: "),
             qPrintable(item->downloadInfoLabel->text()));
    QVERIFY(item->tryAgainButton->isVisible());
    QVERIFY(!item->isComplete());
    QVERIFY(!QFileInfo::exists(mFolder->filePath("plain/below")));
}

void tst_WBDownloadManager::stoppedItemCanBeTriedAgain()
{
    mServer.requests(true);
    WBDownloadManager list;
    list.download(mServer.url("/slow?size=4000&chunk=200&delay=100"));
    WBDownloadItem *item = list.downloads().value(0);
    QVERIFY(item);
    QTRY_VERIFY_WITH_TIMEOUT(item->progressBar->value() >= 400, 10000);
    QVERIFY(item->isRunning());
    QVERIFY(list.runningCount() == 1);
    item->stopButton->click();
    QTRY_VERIFY(!item->isRunning());
    QVERIFY2(QRegularExpression("^\\d+ bytes of 3 KB - Stopped$").match(item->downloadInfoLabel->text()).hasMatch(),
             qPrintable(item->downloadInfoLabel->text()));
    QVERIFY(item->tryAgainButton->isEnabled());
    QVERIFY(!item->stopButton->isVisible());
    QVERIFY(list.cleanupButton->isEnabled());

    item->tryAgainButton->click();
    QVERIFY(item->isRunning());
    QTRY_VERIFY_WITH_TIMEOUT(!item->isRunning(), 15000);
    QVERIFY(item->isComplete());
    QCOMPARE(QFileInfo(item->m_output.fileName()).size(), 4000);
    QCOMPARE(mServer.requests().size(), 2);
}

void tst_WBDownloadManager::silentServerEndsAsAFailure()
{
    // The network layer gives up on a server that never answers: the row
    // says so and offers to try again, as for any failure.
    OvNetworkAccessManager *network = OvNetworkAccessManager::defaultAccessManager();
    network->setTransferTimeout(1000);
    WBDownloadManager list;
    WBDownloadItem *item = downloadAndWait(list, "/silent");
    network->setTransferTimeout(OvNetworkAccessManager::defaultTransferTimeout);
    QVERIFY(item);
    QCOMPARE(item->downloadInfoLabel->text(), QStringLiteral("Network Error: the server did not answer in time"));
    QVERIFY(item->tryAgainButton->isVisible());
    QVERIFY(!item->isComplete());
}

void tst_WBDownloadManager::listIsSavedAndRestored()
{
    const QString folder = mFolder->filePath("downloads");
    {
        QSettings store;
        store.beginGroup("downloadmanager");
        store.setValue("removeDownloadsPolicy", "no such policy");
        store.setValue("download_0_url", QUrl("http://example.invalid/done.pdf"));
        store.setValue("download_0_location", folder + "/done.pdf");
        store.setValue("download_1_url", QUrl("http://example.invalid/half.pdf"));
        store.setValue("download_1_location", folder + "/half.pdf");
        store.setValue("download_1_done", false);
        // Without a location: skipped, and the reading goes on.
        store.setValue("download_2_url", QUrl("http://example.invalid/nowhere.pdf"));
        store.setValue("download_3_url", QUrl("http://example.invalid/last.pdf"));
        store.setValue("download_3_location", folder + "/last.pdf");
    }
    auto list = std::make_unique<WBDownloadManager>();
    QCOMPARE(list->removePolicy(), WBDownloadManager::Never);
    QVERIFY(!list->isVisible());
    QCOMPARE(list->downloads().size(), 3);
    WBDownloadItem *done = list->downloads().at(0);
    QVERIFY(done->isComplete());
    QCOMPARE(done->fileNameLabel->text(), QStringLiteral("done.pdf"));
    WBDownloadItem *half = list->downloads().at(1);
    QVERIFY(!half->isComplete());
    QVERIFY(half->tryAgainButton->isEnabled());
    QVERIFY(!half->stopButton->isEnabled());
    QVERIFY(half->isRunning());
    QCOMPARE(half->m_url, QUrl("http://example.invalid/half.pdf"));
    QCOMPARE(list->itemCount->text(), QStringLiteral("3 Downloads"));
    QVERIFY(list->cleanupButton->isEnabled());

    // Cleaned up to nothing and gone: the old entries are removed.
    list->cleanup();
    QCOMPARE(list->downloads().size(), 0);
    QCOMPARE(list->itemCount->text(), QStringLiteral("0 Downloads"));
    list.reset();
    QSettings store;
    store.beginGroup("downloadmanager");
    QCOMPARE(store.value("removeDownloadsPolicy").toString(), QStringLiteral("Never"));
    QVERIFY(!store.contains("download_0_url"));
    QVERIFY(!store.contains("download_1_location"));
    QVERIFY(!store.contains("download_3_url"));

    // Three entries saved, one restored: entry 0 written, 1 and 2 removed.
    store.setValue("download_0_url", QUrl("http://example.invalid/kept.pdf"));
    store.setValue("download_0_location", folder + "/kept.pdf");
    store.setValue("download_0_done", false);
    store.setValue("download_1_url", QUrl("http://example.invalid/one.pdf"));
    store.setValue("download_2_url", QUrl("http://example.invalid/two.pdf"));
    store.sync();
    list = std::make_unique<WBDownloadManager>();
    QCOMPARE(list->downloads().size(), 1);
    list.reset();
    store.sync();
    QCOMPARE(store.value("download_0_url").toUrl(), QUrl("http://example.invalid/kept.pdf"));
    QCOMPARE(store.value("download_0_location").toString(), folder + "/kept.pdf");
    QCOMPARE(store.value("download_0_done").toBool(), false);
    QVERIFY(!store.contains("download_1_url"));
    QVERIFY(!store.contains("download_2_url"));
}

void tst_WBDownloadManager::exitPolicyLeavesSavedEntries()
{
    QSettings store;
    store.beginGroup("downloadmanager");
    store.setValue("removeDownloadsPolicy", "Exit");
    store.setValue("download_0_url", QUrl("http://example.invalid/a.pdf"));
    store.setValue("download_0_location", mFolder->filePath("a.pdf"));
    store.setValue("download_1_url", QUrl("http://example.invalid/b.pdf"));
    store.setValue("download_1_location", mFolder->filePath("b.pdf"));
    store.sync();
    {
        WBDownloadManager list;
        QCOMPARE(list.removePolicy(), WBDownloadManager::Exit);
        QCOMPARE(list.property("removePolicy").value<WBDownloadManager::RemovePolicy>(), WBDownloadManager::Exit);
        list.cleanup();
        QVERIFY(list.downloads().isEmpty());
    }
    store.sync();
    QCOMPARE(store.value("removeDownloadsPolicy").toString(), QStringLiteral("Exit"));
    QVERIFY(store.contains("download_0_url"));
    QVERIFY(store.contains("download_1_location"));
}

void tst_WBDownloadManager::cleanUpLeavesRunningItems()
{
    WBDownloadManager list;
    QVERIFY(downloadAndWait(list, "/static/a.pdf"));
    QVERIFY(downloadAndWait(list, "/status/404"));
    list.download(mServer.url("/slow?size=3000&chunk=100&delay=100"));
    WBDownloadItem *running = list.downloads().last();
    QVERIFY(running->isRunning());
    QVERIFY(list.cleanupButton->isEnabled());
    list.cleanup();
    QCOMPARE(list.downloads(), QList<WBDownloadItem *>({running}));
    QCOMPARE(list.itemCount->text(), QStringLiteral("1 Download"));
    QCOMPARE(list.downloadsView->model()->rowCount(), 1);
    running->stopButton->click();
}

void tst_WBDownloadManager::removePolicies_data()
{
    QTest::addColumn<QString>("policy");
    QTest::addColumn<bool>("privateBrowsing");
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("stays");
    QTest::newRow("never, finished") << "Never" << false << "/static/a.pdf" << true;
    QTest::newRow("on success, finished") << "SuccessFullDownload" << false << "/static/a.pdf" << false;
    QTest::newRow("on success, failed") << "SuccessFullDownload" << false << "/status/404" << true;
    QTest::newRow("exit, finished") << "Exit" << false << "/static/a.pdf" << true;
    QTest::newRow("private browsing, failed") << "Never" << true << "/status/404" << false;
}

void tst_WBDownloadManager::removePolicies()
{
    QFETCH(QString, policy);
    QFETCH(bool, privateBrowsing);
    QFETCH(QString, path);
    QFETCH(bool, stays);
    QSettings().setValue("downloadmanager/removeDownloadsPolicy", policy);
    QWebSettings::globalSettings()->setAttribute(QWebSettings::PrivateBrowsingEnabled, privateBrowsing);
    WBDownloadManager list;
    list.download(mServer.url(path));
    QCOMPARE(list.downloads().size(), 1);
    QPointer<WBDownloadItem> item = list.downloads().first();
    QTRY_VERIFY_WITH_TIMEOUT(!item || !item->isRunning(), 10000);
    QCOMPARE(list.downloads().size(), stays ? 1 : 0);
    QCOMPARE(list.downloadsView->model()->rowCount(), stays ? 1 : 0);
    // A removed row's item goes later, with the events.
    QTRY_COMPARE(item.isNull(), !stays);
}

void tst_WBDownloadManager::deleteKeySelectsTheRowAbove()
{
    QSettings store;
    store.beginGroup("downloadmanager");
    for (int k = 0; k < 3; ++k) {
        store.setValue(QStringLiteral("download_%1_url").arg(k), QUrl(QStringLiteral("http://example.invalid/%1").arg(k)));
        store.setValue(QStringLiteral("download_%1_location").arg(k), mFolder->filePath(QString::number(k)));
    }
    store.sync();
    WBDownloadManager list;
    QCOMPARE(list.downloads().size(), 3);
    WBEditTableView *view = list.downloadsView;
    view->setCurrentIndex(view->model()->index(2, 0));
    QTest::keyClick(view, Qt::Key_Delete);
    QCOMPARE(list.downloads().size(), 2);
    QCOMPARE(view->currentIndex().row(), 1);
    QVERIFY(view->selectionModel()->isRowSelected(1, QModelIndex()));
    QTest::keyClick(view, Qt::Key_Backspace);
    QCOMPARE(list.downloads().size(), 1);
    QCOMPARE(list.downloads().first()->m_url, QUrl("http://example.invalid/0"));
}

void tst_WBDownloadManager::widgetPackageIsUnpackedWhenAccepted_data()
{
    QTest::addColumn<QString>("package");
    QTest::addColumn<bool>("accept");
    QTest::addColumn<QStringList>("unpacked");
    QTest::newRow("accepted") << "clock.WGT" << true << QStringList({"config.xml", "index.html"});
    QTest::newRow("declined") << "clock.WGT" << false << QStringList();
    QTest::newRow("escaping entries") << "evil.wgt" << true << QStringList();
}

void tst_WBDownloadManager::widgetPackageIsUnpackedWhenAccepted()
{
    QFETCH(QString, package);
    QFETCH(bool, accept);
    QFETCH(QStringList, unpacked);
    const QString folder = mFolder->filePath("downloads");
    int questions = 0;
    OvModalAnswerer<QMessageBox> answerer([&questions, accept](QMessageBox *box) {
        ++questions;
        box->button(accept ? QMessageBox::Yes : QMessageBox::No)->click();
    });
    WBDownloadManager list;
    WBDownloadItem *item = downloadAndWait(list, "/static/" + package);
    QVERIFY(item);
    QTRY_VERIFY(item->isComplete());
    QCOMPARE(questions, 1);
    const QString target = folder + "/Dir" + package;
    QCOMPARE(QDir(target).entryList(QDir::Files, QDir::Name), unpacked);
    // Accepted, the archive goes, whether or not it could be unpacked.
    QCOMPARE(QFileInfo::exists(folder + "/" + package), !accept);
    QVERIFY(!QFileInfo::exists(mFolder->filePath("escaped.html")));
    QVERIFY(!QFileInfo::exists(folder + "/escaped.html"));
    if (!unpacked.isEmpty())
        QCOMPARE(readFile(target + "/index.html"), QByteArray("content of index.html"));
}

QTEST_MAIN(tst_WBDownloadManager)
#include "tst_WBDownloadManager.moc"
