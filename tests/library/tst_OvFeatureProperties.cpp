/*
 * Drives the library's element page on a real board and checks it from outside: clicks reported by
 * the list views choose an element, mouse events press the page's buttons, and the scene, the
 * palette or the download manager shows the effect. The settings and folders are set up once,
 * while each case and each data row gets refilled folders, a new board and a finished scan.
 * Elements in the library are reached through the lists with show(); results with a web address go
 * straight to showElement(). The download manager is shared by the cases, so cleanup() cancels
 * what they queued.
 */
#include "LibraryPageFixture.h"

#include "library/OvFeatureItemButton.h"
#include "library/OvFeatureProperties.h"

#include "browser/OvDownloadManager.h"
#include "palettes/OvActionPalette.h"
#include "palettes/OvDraggableThumbnail.h"
#include "tools/OvGraphicsRuler.h"

#include <QLabel>
#include <QTreeWidget>

// The library's page of one element: the buttons each kind of element
// offers, the size of its picture, what it knows of the element, and what
// its buttons do to the board, to the page's background and to the
// downloads.
class tst_OvFeatureProperties : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void buttonsFollowTheKindOfElement_data();
    void buttonsFollowTheKindOfElement();
    void pictureFollowsThePageWidth_data();
    void pictureFollowsThePageWidth();
    void informationsListTheMetadata();
    void addToPagePutsTheElementOnTheBoard();
    void clickSetsTheBackgroundHoldOpensTheDispositions();
    void addToLibraryQueuesADownload();

private:
    OvFeatureProperties *properties() const { return mPage->page().centralWidget()->propertiesPage(); }
    // Opens the element in the library's lists, as a click does.
    bool show(const QString &folder, const QString &virtualPath) const;

    std::unique_ptr<LibraryFolders> mFolders;
    std::unique_ptr<LibraryPage> mPage;
};

void tst_OvFeatureProperties::initTestCase()
{
    // Must come before any board, because it turns on the test mode of the standard paths and
    // points the library's settings at the test's folders.
    mFolders = std::make_unique<LibraryFolders>();
}

void tst_OvFeatureProperties::init()
{
    LibraryFolders::clear();
    // 80 pixels wide, less than any width pictureFollowsThePageWidth expects, so those widths can
    // only come from scaling to the page.
    LibraryFolders::writePicture(OvSettings::userImageDirectory() + "/sky.png", Qt::cyan, QSize(80, 40));
    LibraryFolders::write(OvSettings::userAudioDirectory() + "/song.wav", "RIFF");
    LibraryFolders::write(OvSettings::userVideoDirectory() + "/clip.mp4", "....");
    mPage = std::make_unique<LibraryPage>();
    // The scan must end before a case looks for a row; after ten seconds without scanFinished this
    // fails and the case is not run.
    QVERIFY(mPage->rescan());
}

void tst_OvFeatureProperties::cleanup()
{
    OvDownloadManager::downloadManager()->cancelDownloads();
    mPage.reset();
}

bool tst_OvFeatureProperties::show(const QString &folder, const QString &virtualPath) const
{
    // Starting at the root makes the call work from whatever folder an earlier call left open. The
    // chain stops at the first path that has no row. True means only that the clicks were
    // reported, so buttonsFollowTheKindOfElement also compares the current element.
    return mPage->click(mPage->pathBar(), "/root") && mPage->open(folder) && mPage->open(virtualPath);
}

void tst_OvFeatureProperties::buttonsFollowTheKindOfElement_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("element");
    QTest::addColumn<bool>("backgrounds");
    QTest::newRow("picture") << "/root/Pictures" << "/root/Pictures/sky.png" << true;
    QTest::newRow("sound") << "/root/Audios" << "/root/Audios/song.wav" << false;
    QTest::newRow("video") << "/root/Movies" << "/root/Movies/clip.mp4" << false;
    // init() writes no file for this one: the Ruler is among the elements the library lists by
    // itself.
    QTest::newRow("tool") << "/root/Applications" << "/root/Applications/Ruler" << false;
}

void tst_OvFeatureProperties::buttonsFollowTheKindOfElement()
{
    QFETCH(QString, folder);
    QFETCH(QString, element);
    QFETCH(bool, backgrounds);
    QVERIFY(show(folder, element));
    QCOMPARE(properties()->currentElement().fullVirtualPath(), element);
    QVERIFY(properties()->addToPageButton()->isVisible());
    // These elements are in the library already; the button is offered for a web result, as
    // addToLibraryQueuesADownload checks.
    QVERIFY(!properties()->addToLibraryButton()->isVisible());
    QCOMPARE(properties()->setAsBackgroundButton()->isVisible(), backgrounds);
    QCOMPARE(properties()->setAsDefaultBackgroundButton()->isVisible(), backgrounds);
    QCOMPARE(properties()->addToPageButton()->text(), QStringLiteral("Add to page"));
    QCOMPARE(properties()->addToPageButton()->objectName(), QStringLiteral("OvFeatureItemButton"));
}

void tst_OvFeatureProperties::pictureFollowsThePageWidth_data()
{
    QTest::addColumn<int>("pageWidth");
    QTest::addColumn<int>("pictureWidth");
    // The expected width is the page's less 40, at most 400: 439 gives 399, 440 gives exactly 400,
    // and 700 stays at 400 instead of 660.
    QTest::newRow("narrow") << 300 << 260;
    QTest::newRow("just narrow") << 439 << 399;
    QTest::newRow("wide") << 440 << 400;
    QTest::newRow("wider") << 700 << 400;
}

void tst_OvFeatureProperties::pictureFollowsThePageWidth()
{
    QFETCH(int, pageWidth);
    QFETCH(int, pictureWidth);
    QVERIFY(show("/root/Pictures", "/root/Pictures/sky.png"));
    properties()->resize(pageWidth, 600);
    const QLabel *shown = properties()->thumbnail()->label();
    QVERIFY(shown->pixmap());
    QCOMPARE(shown->pixmap()->width(), pictureWidth);
}

void tst_OvFeatureProperties::informationsListTheMetadata()
{
    QVERIFY(show("/root/Pictures", "/root/Pictures/sky.png"));
    QCOMPARE(properties()->informations()->topLevelItemCount(), 0);
    OvFeature result(QStringLiteral("/root"), QImage(), QString(), QUrl("http://h/a.png"),
                     OvFeatureElementType::Item, OvFeature::AllPermissions);
    result.setMetadata({{"Title", "a"}, {"Author", "someone"}, {"Url", "http://h/a.png"}});
    properties()->showElement(result);
    QTreeWidget *list = properties()->informations();
    QCOMPARE(list->topLevelItemCount(), 3);
    // In key order.
    QCOMPARE(list->topLevelItem(0)->text(0), QStringLiteral("Author"));
    QCOMPARE(list->topLevelItem(0)->text(1), QStringLiteral("someone"));
    QCOMPARE(list->topLevelItem(2)->text(0), QStringLiteral("Url"));
}

void tst_OvFeatureProperties::addToPagePutsTheElementOnTheBoard()
{
    OvGraphicsScene *page = mPage->board.board.activeScene();
    QVERIFY(show("/root/Applications", "/root/Applications/Ruler"));
    QTest::mouseClick(properties()->addToPageButton(), Qt::LeftButton);
    const auto hasRuler = [page] {
        const QList<QGraphicsItem *> items = page->items();
        return std::any_of(items.cbegin(), items.cend(),
                           [](QGraphicsItem *item) { return dynamic_cast<OvGraphicsRuler *>(item) != nullptr; });
    };
    QTRY_VERIFY(hasRuler());
    // Counted only once the ruler has arrived; a ruler landing later would make the count grow
    // without the picture.
    const int before = page->items().size();
    QVERIFY(show("/root/Pictures", "/root/Pictures/sky.png"));
    QTest::mouseClick(properties()->addToPageButton(), Qt::LeftButton);
    QTRY_VERIFY(page->items().size() > before);
}

void tst_OvFeatureProperties::clickSetsTheBackgroundHoldOpensTheDispositions()
{
    OvGraphicsScene *page = mPage->board.board.activeScene();
    OvActionPalette *dispositions = mPage->board.board.paletteManager()->imageBackgroundPalette();
    QVERIFY(show("/root/Pictures", "/root/Pictures/sky.png"));
    OvFeatureItemButton *button = properties()->setAsBackgroundButton();

    // Held for a second: the dispositions, and no background. The hold is
    // waited for as a state: on a loaded machine its timer fires late.
    QVERIFY(dispositions);
    QTest::mousePress(button, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(dispositions->isVisible(), 20000);
    QTest::mouseRelease(button, Qt::LeftButton);
    // Leaves time for a background set late by the release to appear, since the next check is for
    // something that must not happen.
    QTest::qWait(100);
    QVERIFY(!page->backgroundObject());
    // Hidden again so that the last check proves the short click did not open it.
    dispositions->hide();

    // A short click sets it.
    QTest::mousePress(button, Qt::LeftButton);
    QTest::mouseRelease(button, Qt::LeftButton);
    QTRY_VERIFY(page->backgroundObject());
    QVERIFY(!dispositions->isVisible());
}

void tst_OvFeatureProperties::addToLibraryQueuesADownload()
{
    // A result without a title is fetched under an empty name.
    OvFeature result(QStringLiteral("/root"), QImage(), QString(), QUrl("http://192.0.2.1/a.png"),
                     OvFeatureElementType::Item, OvFeature::AllPermissions);
    properties()->showElement(result);
    // isVisibleTo() asks only about the button within the page: the element came without show(),
    // so the page itself may not be on display, and isVisible() would then be false.
    QVERIFY(properties()->addToLibraryButton()->isVisibleTo(properties()));
    OvDownloadManager *downloads = OvDownloadManager::downloadManager();
    QSignalSpy queued(downloads, &OvDownloadManager::fileAddedToDownload);
    QTest::mouseClick(properties()->addToLibraryButton(), Qt::LeftButton);
    // Compared at once, without waiting: the signal has to come during the click itself.
    QCOMPARE(queued.size(), 1);
    // The manager may have started the download or still hold it back, so both lists are searched
    // for the single entry.
    const QList<sDownloadFileDesc> all = downloads->currentDownloads() + downloads->pendingDownloads();
    QCOMPARE(all.size(), 1);
    QCOMPARE(all.first().destination, 1);
    QCOMPARE(all.first().name, QString());
    QCOMPARE(all.first().sourceUrl, QStringLiteral("http://192.0.2.1/a.png"));
    QVERIFY(!all.first().isBackground);
    QVERIFY(!all.first().modal);
}

QTEST_MAIN(tst_OvFeatureProperties)
#include "tst_OvFeatureProperties.moc"
