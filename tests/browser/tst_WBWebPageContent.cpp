/*
 * Loads files from a local page server into a browser tab and follows each one to where it ends
 * up: the PDF importer, the widget library or the download folder. The server, the board and the
 * importer live for the whole run, while the tabs are made anew for each test. The download list
 * and the importer's records carry over from test to test, so the PDF test compares counts taken
 * before and after. Questions put in message boxes are answered by a callback that must be in
 * place before the page is loaded.
 */
#include "BrowserPages.h"

#include "../OvModalAnswerer.h"
#include "../board/BoardFixture.h"
#include "../board/ContentFiles.h"
#include "../board/RecordingPdfImporter.h"
#include "app/OvSettings.h"
#include "browser/WBBrowserWindow.h"
#include "browser/WBDownloadItem.h"
#include "browser/WBDownloadManager.h"
#include "browser/WBTabWidget.h"
#include "browser/WBWebView.h"
#include "importexport/OvDocumentManager.h"

#include <QAbstractButton>
#include <QDeadlineTimer>
#include <QLineEdit>
#include <QMessageBox>
#include <QWebFrame>
#include <QtTest>

// What a browser page does with content the engine cannot show: a PDF goes
// onto the board's current page or to the download list as the user
// answers, a widget package to the user's widget library, anything else to
// the download list.
class tst_WBWebPageContent : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void pdfGoesWhereTheUserSays_data();
    void pdfGoesWhereTheUserSays();
    void widgetPackagesGoToTheWidgetLibrary();
    void otherContentGoesToTheDownloadList();
    void addressLineStaysWithThePageAfterADownload();
    void cleanupTestCase();

private:
    QUrl page(const QString &name) const { return mPages.page(name); }
    // The download-list entry made for the address, waiting for it.
    WBDownloadItem *waitForDownload(const QUrl &url);

    BrowserPages::PageServer mPages;
    // Handed to the document manager in initTestCase(); this pointer stays behind so that the
    // tests can read what was imported.
    RecordingPdfImporter *mPdfImporter = nullptr;
    std::unique_ptr<BoardFixture> mBoard;
    // Made in init() and dropped in cleanup(), so each test and each data row starts with a single
    // fresh tab.
    std::unique_ptr<WBTabWidget> mTabs;
};

void tst_WBWebPageContent::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    OvSettings::settings()->init();
    mPdfImporter = new RecordingPdfImporter;
    new OvDocumentManager({mPdfImporter}, {}, this);
    QVERIFY(ContentFiles::writeFile(mPages.folder().filePath("paper.pdf"), "%PDF-1.4 fixture"));
    QVERIFY(ContentFiles::writeFile(mPages.folder().filePath("clock.wgt"),
                                    ContentFiles::zip({{"config.xml", "<widget/>"}, {"index.html", "clock"}})));
    QVERIFY(ContentFiles::writeFile(mPages.folder().filePath("data.bin"), "\x01\x02\x03"));
    QVERIFY(ContentFiles::writeFile(mPages.folder().filePath("linked.bin"), "\x04\x05"));
    QVERIFY(BrowserPages::writePage(mPages.folder(), "download.html",
                                    BrowserPages::page("Download", "<a id='file' href='linked.bin'>file</a>")));
    QVERIFY2(mPages.start(), qPrintable(mPages.errorString()));
    mBoard = std::make_unique<BoardFixture>();
    // Adding a PDF needs a document to add it to; pdfGoesWhereTheUserSays() finds this one as the
    // selected document.
    mBoard->showNewDocument(1);
}

void tst_WBWebPageContent::init()
{
    mTabs = std::make_unique<WBTabWidget>();
    mTabs->resize(800, 600);
    mTabs->newTab(true);
}

void tst_WBWebPageContent::cleanup()
{
    mTabs.reset();
}

WBDownloadItem *tst_WBWebPageContent::waitForDownload(const QUrl &url)
{
    // The manager comes from a static call and outlives the tabs, so entries of earlier tests are
    // still in its list.
    WBDownloadManager *downloads = WBBrowserWindow::downloadManager();
    WBDownloadItem *found = nullptr;
    const auto find = [&]() {
        // The loop runs to the end, so the last entry wins when several have the same address.
        for (WBDownloadItem *item : downloads->downloads()) {
            if (item->m_url == url)
                found = item;
        }
        return found != nullptr;
    };
    // Waiting in steps of 20 ms keeps the event loop running, without which no download could
    // start. After 10 seconds the result is null, and the callers check for that.
    QDeadlineTimer deadline(10000);
    while (!find() && !deadline.hasExpired())
        QTest::qWait(20);
    return found;
}

void tst_WBWebPageContent::pdfGoesWhereTheUserSays_data()
{
    QTest::addColumn<QString>("answer");
    QTest::newRow("add to the document") << "Add to Current Document";
    QTest::newRow("download") << "Download";
}

void tst_WBWebPageContent::pdfGoesWhereTheUserSays()
{
    QFETCH(QString, answer);
    // Counts taken before the load, because earlier rows may already have added pages, imports or
    // downloads.
    OvDocumentProxy *document = mBoard->board.selectedDocument();
    const int pages = document->pageCount();
    const int imported = mPdfImporter->paths.size();
    const int downloads = WBBrowserWindow::downloadManager()->downloads().size();

    QString question;
    QStringList buttons;
    // The answerer is set up before the load and works on the box once it opens. It notes the
    // question and all button labels first, then clicks the button whose label is the row's
    // answer.
    OvModalAnswerer<QMessageBox> answerer([&](QMessageBox *box) {
        question = box->text();
        for (QAbstractButton *button : box->buttons())
            buttons << button->text();
        for (QAbstractButton *button : box->buttons()) {
            if (button->text() == answer)
                button->click();
        }
    });
    mTabs->currentWebView()->loadUrl(page("paper.pdf"));
    QTRY_VERIFY_WITH_TIMEOUT(!question.isEmpty(), 10000);
    QCOMPARE(question, QStringLiteral("Download PDF Document: would you prefer to download the PDF file or add it to "
                                      "the current Tremando document?"));
    QCOMPARE(buttons, QStringList({"Download", "Add to Current Document"}));

    if (answer == "Download") {
        QVERIFY(waitForDownload(page("paper.pdf")));
        QCOMPARE(WBBrowserWindow::downloadManager()->downloads().size(), downloads + 1);
        // A wrong import would come a little later, so it gets some time to show up before the
        // counts are compared.
        QTest::qWait(200);
        QCOMPARE(mPdfImporter->paths.size(), imported);
        QCOMPARE(document->pageCount(), pages);
    } else {
        QTRY_COMPARE_WITH_TIMEOUT(mPdfImporter->paths.size(), imported + 1, 10000);
        // Adding the PDF also brings the user from the browser to the board.
        QCOMPARE(mBoard->controller->mainMode(), OvApplicationController::Board);
        QCOMPARE(mPdfImporter->contents.last(), QByteArray("%PDF-1.4 fixture"));
        // The document grows by one page, and the download list must stay as it was.
        QCOMPARE(document->pageCount(), pages + 1);
        QCOMPARE(WBBrowserWindow::downloadManager()->downloads().size(), downloads);
    }
}

void tst_WBWebPageContent::widgetPackagesGoToTheWidgetLibrary()
{
    // Counts the boxes, so that a second question about the same package would fail the test.
    int questions = 0;
    OvModalAnswerer<QMessageBox> answerer([&questions](QMessageBox *box) {
        ++questions;
        box->button(QMessageBox::Yes)->click();
    });
    mTabs->currentWebView()->loadUrl(page("clock.wgt"));
    WBDownloadItem *item = waitForDownload(page("clock.wgt"));
    QVERIFY(item);
    QTRY_VERIFY_WITH_TIMEOUT(item->isComplete(), 10000);
    const QString library = OvSettings::userGipLibraryDirectory();
    // The package itself is saved in the library folder, not in the ordinary download folder.
    QCOMPARE(QFileInfo(item->m_output.fileName()).absolutePath(), QDir(library).absolutePath());
    // The question may still be open when the download is complete, so it is waited for before the
    // unpacked files are read.
    QTRY_COMPARE(questions, 1);
    // The package is unpacked into a folder named after the file with "Dir" in front, so clock.wgt
    // becomes Dirclock.wgt.
    QCOMPARE(ContentFiles::readFile(library + "/Dirclock.wgt/index.html"), QByteArray("clock"));
}

void tst_WBWebPageContent::otherContentGoesToTheDownloadList()
{
    mTabs->currentWebView()->loadUrl(page("data.bin"));
    WBDownloadItem *item = waitForDownload(page("data.bin"));
    QVERIFY(item);
    QTRY_VERIFY_WITH_TIMEOUT(item->isComplete(), 10000);
    QCOMPARE(QFileInfo(item->m_output.fileName()).absolutePath(),
             QDir(WBDownloadItem::defaultDownloadFolder()).absolutePath());
    // Comparing the bytes shows that the content arrived whole and unchanged.
    QCOMPARE(ContentFiles::readFile(item->m_output.fileName()), QByteArray("\x01\x02\x03"));
}

void tst_WBWebPageContent::addressLineStaysWithThePageAfterADownload()
{
    WBWebView *view = mTabs->currentWebView();
    view->loadUrl(page("download.html"));
    // The link can be clicked by script only once the page holding it has loaded.
    QVERIFY(BrowserPages::waitForLoad(view));
    QLineEdit *line = mTabs->currentLineEdit();
    QTRY_COMPARE(line->text(), page("download.html").toString());
    // A click on the link whose content becomes a download: the page stays,
    // and so does its address.
    view->page()->mainFrame()->evaluateJavaScript("document.getElementById('file').click()");
    // The entry in the list shows that the click did lead to a download, so the address checks
    // that follow are made after it began.
    QVERIFY(waitForDownload(page("linked.bin")));
    QTRY_COMPARE(line->text(), page("download.html").toString());
    QCOMPARE(view->url(), page("download.html"));
}

// The pages hold items whose widgets must go while the application still
// exists, as the application's own shutdown does it.
void tst_WBWebPageContent::cleanupTestCase()
{
    // The tabs and the board go first and the persistence manager last. Resetting tabs that
    // cleanup() has already dropped does no harm.
    mTabs.reset();
    mBoard.reset();
    OvPersistenceManager::destroyInstance();
}

QTEST_MAIN(tst_WBWebPageContent)
#include "tst_WBWebPageContent.moc"
