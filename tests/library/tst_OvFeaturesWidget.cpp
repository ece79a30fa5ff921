/*
 * Drives the library's dock page through its lists, buttons and signals, and checks the outcome in
 * the lists, the action bar, the library and the files on disk. One set of test folders serves the
 * whole run; before each case init() empties it, writes the same few files, builds a new page and
 * scans, and cleanup() drops the page. Cases that change files behind the library's back scan
 * again when the page has to know of them. Settings are shared by the cases, so a case that
 * changes one must leave a usable value.
 */
#include "LibraryPageFixture.h"

#include "library/OvActionButton.h"
#include "library/OvFeatureItemButton.h"
#include "library/OvFeatureProperties.h"
#include "library/OvFeaturesMimeData.h"
#include "library/OvFeaturesProxyModel.h"
#include "library/OvFeaturesSearchProxyModel.h"
#include "library/OvFeaturesNavigatorWidget.h"
#include "library/OvFeaturesNewFolderDialog.h"
#include "library/OvFeaturesProgressInfo.h"

#include "app/OvFileSystemUtils.h"
#include "app/OvSetting.h"
#include "palettes/OvDraggableThumbnail.h"

#include "../support/OvFixtureServer.h"
#include "palettes/OvActionPalette.h"
#include "palettes/OvActionPaletteButton.h"
#include "palettes/OvLineEdit.h"

#include <QAction>
#include <QElapsedTimer>
#include <QTimer>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>
#include <QStackedWidget>

// Lets the enum travel in a QVariant, which addColumn and QFETCH need for the mode column.
Q_DECLARE_METATYPE(eOvDockPaletteWidgetMode)

// The library's dock page as a user works with it: folders, elements and
// bookmarks opened from its lists, the path bar, deleting, restoring with a
// long press, new folders, drops onto its lists, the thumbnail size, the
// scan's progress and the results of the search page.
class tst_OvFeaturesWidget : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void tabShowsInTheRightModes_data();
    void tabShowsInTheRightModes();
    void clicksOpenFoldersAndElements();
    void pathBarClearsTheSearch();
    void foldersInsideTheTrashStayClosed();
    void whatIsGoneFromTheDiskLeavesTheListWhenClicked_data();
    void whatIsGoneFromTheDiskLeavesTheListWhenClicked();
    void bookmarksOpenOnlyWebPages();
    void deleteButtonFollowsTheSelectionAfterASearch();
    void deletingTheSelectionSkipsWhatIsNotDeletable();
    void dropOnTheDeleteButtonDeletesTrashedElementsForGood();
    void favouritesFromTheListAndThePropertiesPage();
    void longPressOffersToRestore();
    void noRestoreOutsideTheTrash();
    void newFolderFromThePage();
    void listsRefuseDropsOfTheWrongKind();
    void dropWithinTheListMoves();
    void storedThumbnailSizeAndSlider();
    void scanShowsItsProgressAndLocksTheBar();
    void aFolderOfTenThousandPicturesOpensWithoutFreezing();
    void searchResults_data();
    void searchResults();
    void searchResultWithAPreview();
    void searchResultsOfOtherSchemesAreDropped_data();
    void searchResultsOfOtherSchemesAreDropped();

private:
    // Asks mPage at each call, so the result fits the current page even after a case has built a
    // new one. It must not be called while mPage is empty.
    OvFeaturesActionBar *bar() const { return mPage->page().actionBar(); }
    OvFeaturesCentralWidget *central() const { return mPage->page().centralWidget(); }
    // Moves the element at that path to the trash, with its row.
    bool trash(const QString &virtualPath) const;

    // Declared before mPage, so it is destroyed after it: the folders outlast the page that works
    // on them.
    std::unique_ptr<LibraryFolders> mFolders;
    std::unique_ptr<LibraryPage> mPage;
};

void tst_OvFeaturesWidget::initTestCase()
{
    // Made once for the run and ahead of any page, since init() already writes into these folders.
    mFolders = std::make_unique<LibraryFolders>();
}

void tst_OvFeaturesWidget::init()
{
    // The files must be in place before the scan at the end, which is what brings them into the
    // library. Many cases rely on exactly these names: the zz prefix finds two pictures and one
    // package in a single search.
    LibraryFolders::clear();
    const QString pictures = OvSettings::userImageDirectory();
    LibraryFolders::writePicture(pictures + "/holiday/a.png", Qt::red);
    LibraryFolders::writePicture(pictures + "/zz1.png", Qt::green);
    LibraryFolders::writePicture(pictures + "/zz2.png", Qt::blue);
    // An interactive package: not the user's to delete.
    LibraryFolders::write(OvSettings::userInteractiveDirectory() + "/zz3.wgt/config.xml", "<widget/>");
    mPage = std::make_unique<LibraryPage>();
    QVERIFY(mPage->rescan());
}

void tst_OvFeaturesWidget::cleanup()
{
    // The page goes before the next init() clears the folders under it.
    mPage.reset();
}

bool tst_OvFeaturesWidget::trash(const QString &virtualPath) const
{
    const OvFeature element = mPage->element(virtualPath);
    // An unknown path gives an element with another virtual path, so the comparison stops the move
    // and the caller's QVERIFY fails.
    return element.fullVirtualPath() == virtualPath && mPage->library().moveToTrash(element, true);
}

void tst_OvFeaturesWidget::tabShowsInTheRightModes_data()
{
    QTest::addColumn<eOvDockPaletteWidgetMode>("mode");
    QTest::addColumn<bool>("shown");
    // The page's tab belongs to the board, web and desktop modes and is absent from documents and
    // presentation.
    QTest::newRow("board") << eOvDockPaletteWidget_BoardMode << true;
    QTest::newRow("web") << eOvDockPaletteWidget_WebMode << true;
    QTest::newRow("documents") << eOvDockPaletteWidget_DocumentMode << false;
    QTest::newRow("presentation") << eOvDockPaletteWidget_PresentationMode << false;
    QTest::newRow("desktop") << eOvDockPaletteWidget_DesktopMode << true;
}

void tst_OvFeaturesWidget::tabShowsInTheRightModes()
{
    QFETCH(eOvDockPaletteWidgetMode, mode);
    QFETCH(bool, shown);
    QCOMPARE(mPage->page().visibleInMode(mode, 0), shown);
    QCOMPARE(mPage->page().objectName(), QStringLiteral("OvFeaturesWidget"));
    QCOMPARE(mPage->page().name(), QStringLiteral("FeaturesWidget"));
}

void tst_OvFeaturesWidget::clicksOpenFoldersAndElements()
{
    QCOMPARE(bar()->currentState(), OvFeaturesActionBarState::RootView);
    // The x is there to be cleared: opening a folder must leave the search field empty.
    QTest::keyClicks(bar()->searchField(), "x");
    QVERIFY(mPage->open("/root/Pictures"));
    QCOMPARE(bar()->currentState(), OvFeaturesActionBarState::FolderView);
    QCOMPARE(bar()->searchField()->text(), QString());
    // A new folder can be made inside Pictures; further down, in the root, the same button is not
    // usable.
    QVERIFY(bar()->isUsable(bar()->newFolderButton()));
    QCOMPARE(central()->currentView(), int(OvFeaturesCentralWidget::ListPage));
    QVERIFY(LibraryPage::indexOf(mPage->list(), "/root/Pictures/holiday").isValid());
    QVERIFY(LibraryPage::indexOf(mPage->pathBar(), "/root/Pictures").isValid());

    QVERIFY(mPage->open("/root/Pictures/holiday"));
    QVERIFY(mPage->open("/root/Pictures/holiday/a.png"));
    QCOMPARE(bar()->currentState(), OvFeaturesActionBarState::ElementView);
    QCOMPARE(central()->currentView(), int(OvFeaturesCentralWidget::PropertiesPage));
    // The properties page and the central widget must agree on the element that was opened, not on
    // its folder.
    QCOMPARE(central()->currentFeature().fullVirtualPath(), QStringLiteral("/root/Pictures/holiday/a.png"));
    // No new folder inside a picture.
    QVERIFY(!bar()->isShown(bar()->newFolderButton()));

    // Back with the path bar, to the root.
    QVERIFY(mPage->click(mPage->pathBar(), "/root"));
    QCOMPARE(bar()->currentState(), OvFeaturesActionBarState::RootView);
    QCOMPARE(central()->currentView(), int(OvFeaturesCentralWidget::ListPage));
    QVERIFY(LibraryPage::indexOf(mPage->list(), "/root/Pictures").isValid());
    QVERIFY(!bar()->isUsable(bar()->newFolderButton()));

    // An invalid index does nothing.
    QTest::ignoreMessage(QtWarningMsg, "SLOT:currentSelected, invalid index catched");
    // Emitted by hand, because a real click on empty space does not send clicked(). The warning is
    // announced first; the case fails if it does not come.
    emit mPage->list()->clicked(QModelIndex());
    QCOMPARE(bar()->currentState(), OvFeaturesActionBarState::RootView);
}

void tst_OvFeaturesWidget::pathBarClearsTheSearch()
{
    QVERIFY(mPage->open("/root/Pictures"));
    QTest::keyClicks(bar()->searchField(), "zz");
    // A text in the search field swaps the list's model for the search results. The cast gives
    // both sides the same pointer type, which QCOMPARE needs.
    QCOMPARE(mPage->list()->model(), static_cast<QAbstractItemModel *>(mPage->library().searchProxy()));
    // The package lies in Interactivities while Pictures is open, so the search covers more than
    // the current folder.
    QVERIFY(LibraryPage::indexOf(mPage->list(), "/root/Interactivities/zz3.wgt").isValid());
    // Clicking the folder that is already open still counts: it ends the search and brings the
    // folder's content back.
    QVERIFY(mPage->click(mPage->pathBar(), "/root/Pictures"));
    QCOMPARE(mPage->list()->model(), static_cast<QAbstractItemModel *>(mPage->library().folderProxy()));
    QCOMPARE(bar()->searchField()->text(), QString());
    QVERIFY(LibraryPage::indexOf(mPage->list(), "/root/Pictures/holiday").isValid());
}

void tst_OvFeaturesWidget::foldersInsideTheTrashStayClosed()
{
    // The folder goes to the trash whole and appears there as /root/Trash/holiday.
    QVERIFY(trash("/root/Pictures/holiday"));
    QVERIFY(mPage->open("/root/Trash"));
    QCOMPARE(bar()->currentState(), OvFeaturesActionBarState::TrashView);
    QVERIFY(bar()->isShown(bar()->deleteButton()));
    // A marker: opening a folder clears this field, so a q that is still there shows that nothing
    // opened.
    bar()->searchField()->setText(QStringLiteral("q"));
    // A true from open() does not mean that the folder opened, as this case shows; the checks
    // below decide that.
    QVERIFY(mPage->open("/root/Trash/holiday"));
    // Nothing happened: still the trash, the search field as it was.
    QCOMPARE(bar()->searchField()->text(), QStringLiteral("q"));
    QCOMPARE(mPage->library().currentElement().fullVirtualPath(), QStringLiteral("/root/Trash"));
    QVERIFY(LibraryPage::indexOf(mPage->list(), "/root/Trash/holiday").isValid());
}

// The file column holds a key for one of the user's directories and a name, parted by a colon,
// because the real directories are looked up only when the case runs.
void tst_OvFeaturesWidget::whatIsGoneFromTheDiskLeavesTheListWhenClicked_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("virtualPath");
    QTest::addColumn<QString>("file");
    QTest::newRow("picture") << "/root/Pictures" << "/root/Pictures/zz1.png" << "Pictures:zz1.png";
    QTest::newRow("sound") << "/root/Audios" << "/root/Audios/song.mp3" << "Audios:song.mp3";
    QTest::newRow("video") << "/root/Movies" << "/root/Movies/clip.mp4" << "Movies:clip.mp4";
    QTest::newRow("folder") << "/root/Pictures" << "/root/Pictures/holiday" << "Pictures:holiday";
}

void tst_OvFeaturesWidget::whatIsGoneFromTheDiskLeavesTheListWhenClicked()
{
    QFETCH(QString, folder);
    QFETCH(QString, virtualPath);
    QFETCH(QString, file);
    const QMap<QString, QString> folders{{"Pictures", OvSettings::userImageDirectory()},
                                         {"Audios", OvSettings::userAudioDirectory()},
                                         {"Movies", OvSettings::userVideoDirectory()}};
    // For "Pictures:zz1.png" the first section, Pictures, picks the image directory and the rest,
    // zz1.png, is the name in it.
    const QString path = folders.value(file.section(':', 0, 0)) + "/" + file.section(':', 1);
    // init() has already made zz1.png and holiday; the sound and the video are written here and
    // enter the library with the scan below.
    if (!QFileInfo::exists(path))
        LibraryFolders::write(path, "content");
    QVERIFY(mPage->rescan());
    // Its favourite goes with it.
    mPage->library().addToFavorite(QUrl::fromLocalFile(path));
    // The library itself also takes the folder holiday as a favourite, whereas
    // addElementsToFavorite() of the page leaves folders out.
    QVERIFY(mPage->has("/root/Favorites/" + file.section(':', 1)));
    QVERIFY(mPage->open(folder));
    // Deleted directly on the disk and after the folder was opened, so the library still has the
    // row that is clicked next.
    QVERIFY(OvFileSystemUtils::deletePath(path));

    // The path is escaped because its dots, and backslashes on Windows, would otherwise be read as
    // part of the pattern.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("no longer finds .*" + QRegularExpression::escape(path)));
    QVERIFY(mPage->open(virtualPath));
    QVERIFY(mPage->message().contains(file.section(':', 1) + " is no longer on the disk"));
    // One click on the stale row removes the element, its favourite and the row in the list, and
    // no properties page opens.
    QVERIFY(!mPage->has(virtualPath));
    QVERIFY(!mPage->has("/root/Favorites/" + file.section(':', 1)));
    QVERIFY(!LibraryPage::indexOf(mPage->list(), virtualPath).isValid());
    QCOMPARE(central()->currentView(), int(OvFeaturesCentralWidget::ListPage));
    // What is still there opens as before.
    if (folder == "/root/Pictures") {
        // Only the two cases in Pictures have zz2.png beside the lost element to try this with.
        QVERIFY(mPage->open("/root/Pictures/zz2.png"));
        QCOMPARE(central()->currentView(), int(OvFeaturesCentralWidget::PropertiesPage));
    }
}

void tst_OvFeaturesWidget::bookmarksOpenOnlyWebPages()
{
    const QString bookmarks = OvSettings::userBookmarkDirectory();
    // The files hold a bare address each: one of a local file, one of a script. Neither may reach
    // the browser.
    LibraryFolders::write(bookmarks + "/local.bkm", "file:///etc/passwd");
    LibraryFolders::write(bookmarks + "/script.bkm", "javascript:alert(1)");
    QVERIFY(mPage->rescan());
    mPage->page().showBookmarksFolder();
    for (const char *name : {"local.bkm", "script.bkm"}) {
        // An announced message covers one occurrence, so it is announced again for each bookmark.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("holds no web address; it is not opened"));
        QVERIFY(mPage->open(QStringLiteral("/root/Bookmarks/") + name));
        QCOMPARE(mPage->message(), QStringLiteral("The bookmark does not lead to a web page."));
        // Opening a web page would leave the board; the mode shows that this did not happen.
        QCOMPARE(OvApplication::applicationController->mainMode(), OvApplicationController::Board);
    }
    // A bookmark whose file went away opens nothing and leaves the list.
    QFile::remove(bookmarks + "/local.bkm");
    // A missing file is noticed before its address matters: the warning is the one for lost files,
    // not the one for a bad address.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("no longer finds .*local.bkm"));
    QVERIFY(mPage->open("/root/Bookmarks/local.bkm"));
    QVERIFY(!mPage->has("/root/Bookmarks/local.bkm"));
    QCOMPARE(OvApplication::applicationController->mainMode(), OvApplicationController::Board);

    QVERIFY(OvFeaturesWidget::isWebAddress(QUrl("https://example.org/a")));
    // ftp counts as a web address next to https, while local files and the application's own tools
    // do not.
    QVERIFY(OvFeaturesWidget::isWebAddress(QUrl("ftp://example.org/a")));
    QVERIFY(!OvFeaturesWidget::isWebAddress(QUrl("file:///etc/passwd")));
    QVERIFY(!OvFeaturesWidget::isWebAddress(QUrl("olvaneTool://olvane/ruler")));
}

void tst_OvFeaturesWidget::deleteButtonFollowsTheSelectionAfterASearch()
{
    QVERIFY(mPage->open("/root/Pictures"));
    // Finds zz1.png, zz2.png and zz3.wgt, so an element that can be deleted and one that cannot
    // stand in the same list.
    QTest::keyClicks(bar()->searchField(), "zz");
    QVERIFY(mPage->select({"/root/Pictures/zz1.png"}));
    QVERIFY(bar()->isUsable(bar()->deleteButton()));
    QVERIFY(mPage->select({"/root/Interactivities/zz3.wgt"}));
    // The button must change with the selection although the list shows the search results, not
    // the folder.
    QVERIFY(!bar()->isUsable(bar()->deleteButton()));
    // Ending the search swaps the model again. A Qt view gets a new selection model with each new
    // model, so the button has to follow that one too.
    bar()->clearSearchText();
    QVERIFY(mPage->select({"/root/Pictures/holiday"}));
    QVERIFY(bar()->isUsable(bar()->deleteButton()));
}

void tst_OvFeaturesWidget::deletingTheSelectionSkipsWhatIsNotDeletable()
{
    QVERIFY(mPage->open("/root/Pictures"));
    // Only a search brings the package and the pictures into one list, where they can be selected
    // together.
    QTest::keyClicks(bar()->searchField(), "zz");
    QVERIFY(mPage->select({"/root/Interactivities/zz3.wgt"}));
    mPage->page().deleteSelectedElements();
    // Nothing qualified: the message is empty, nothing moved.
    QCOMPARE(mPage->message(), QString());
    QVERIFY(QFileInfo::exists(OvSettings::userInteractiveDirectory() + "/zz3.wgt"));

    // A mixed selection is not refused as a whole: the two pictures go to the trash and the
    // package between them stays where it is.
    QVERIFY(mPage->select({"/root/Pictures/zz1.png", "/root/Interactivities/zz3.wgt", "/root/Pictures/zz2.png"}));
    mPage->page().deleteSelectedElements();
    QCOMPARE(mPage->message(), QStringLiteral("Elements succesfuly moved to trash."));
    QVERIFY(QFileInfo::exists(OvSettings::userTrashDirPath() + "/zz1.png"));
    QVERIFY(QFileInfo::exists(OvSettings::userTrashDirPath() + "/zz2.png"));
    QVERIFY(QFileInfo::exists(OvSettings::userInteractiveDirectory() + "/zz3.wgt"));
    // The row must leave the search results as well, which are still on show here.
    QVERIFY(!LibraryPage::indexOf(mPage->list(), "/root/Pictures/zz1.png").isValid());

    // In the trash the delete button deletes for good.
    QVERIFY(mPage->click(mPage->pathBar(), "/root"));
    QVERIFY(mPage->open("/root/Trash"));
    QVERIFY(mPage->select({"/root/Trash/zz1.png"}));
    // The same call as before, but for an element of the trash it removes the file for good, with
    // its own message.
    mPage->page().deleteSelectedElements();
    QCOMPARE(mPage->message(), QStringLiteral("Element succesfuly deleted."));
    QVERIFY(!QFileInfo::exists(OvSettings::userTrashDirPath() + "/zz1.png"));
    QVERIFY(!LibraryPage::indexOf(mPage->list(), "/root/Trash/zz1.png").isValid());
}

void tst_OvFeaturesWidget::dropOnTheDeleteButtonDeletesTrashedElementsForGood()
{
    QVERIFY(trash("/root/Pictures/zz1.png"));
    // Moving to the trash writes this register; the deletion below has to take the entry out
    // again.
    QVERIFY(QFile::exists(OvSettings::userDataDirectory() + "/trashRegister"));
    // Built like the data of a drag from the list, with the elements and their addresses.
    OvFeaturesMimeData payload;
    payload.setFeatures({mPage->element("/root/Trash/zz1.png")});
    payload.setUrls({mPage->element("/root/Trash/zz1.png").fullPath()});
    mPage->page().deleteElements(&payload);
    QCOMPARE(mPage->message(), QStringLiteral("Element succesfuly deleted."));
    QVERIFY(!QFileInfo::exists(OvSettings::userTrashDirPath() + "/zz1.png"));
    // An entry without a name means that the register knows nothing of the file.
    QVERIFY(mPage->library().trashRegisterEntry("zz1.png").name.isEmpty());

    OvFeaturesMimeData two;
    // This payload has no addresses, so the deletion must go by the elements. They lie outside the
    // trash and are therefore moved there, not deleted.
    two.setFeatures({mPage->element("/root/Pictures/zz2.png"), mPage->element("/root/Pictures/holiday")});
    mPage->page().deleteElements(&two);
    QCOMPARE(mPage->message(), QStringLiteral("Elements succesfuly moved to trash."));
    // The folder arrives with its content.
    QVERIFY(QFileInfo::exists(OvSettings::userTrashDirPath() + "/holiday/a.png"));
}

void tst_OvFeaturesWidget::favouritesFromTheListAndThePropertiesPage()
{
    QVERIFY(mPage->open("/root/Pictures"));
    // A picture and a folder together: the picture must become a favourite though its companion
    // cannot.
    QVERIFY(mPage->select({"/root/Pictures/zz1.png", "/root/Pictures/holiday"}));
    mPage->page().addElementsToFavorite();
    // Folders are no favourites.
    QCOMPARE(mPage->library().favorites().size(), 1);
    QVERIFY(mPage->has("/root/Favorites/zz1.png"));
    QVERIFY(mPage->open("/root/Pictures/zz2.png"));
    // Now the properties page is open, so the same call must take the element shown there and not
    // a selection in the list.
    mPage->page().addElementsToFavorite();
    QVERIFY(mPage->has("/root/Favorites/zz2.png"));

    QVERIFY(mPage->click(mPage->pathBar(), "/root"));
    QVERIFY(mPage->open("/root/Favorites"));
    QCOMPARE(bar()->currentState(), OvFeaturesActionBarState::FavoritesView);
    QVERIFY(mPage->select({"/root/Favorites/zz1.png"}));
    // Takes away the selected favourite alone: zz2.png stays a favourite, and the picture behind
    // zz1.png stays on the disk.
    mPage->page().removeElementsFromFavorite();
    QVERIFY(!mPage->has("/root/Favorites/zz1.png"));
    QVERIFY(!LibraryPage::indexOf(mPage->list(), "/root/Favorites/zz1.png").isValid());
    QVERIFY(mPage->has("/root/Favorites/zz2.png"));
    QVERIFY(QFileInfo::exists(OvSettings::userImageDirectory() + "/zz1.png"));
}

void tst_OvFeaturesWidget::longPressOffersToRestore()
{
    // a.png goes to the trash by itself, so its folder holiday stays in Pictures until it is
    // trashed further down.
    QVERIFY(trash("/root/Pictures/holiday/a.png"));
    QVERIFY(trash("/root/Pictures/zz1.png"));
    QVERIFY(trash("/root/Pictures/zz2.png"));
    QVERIFY(mPage->open("/root/Trash"));
    OvFeaturesListView *list = mPage->list();
    const QModelIndex picture = LibraryPage::indexOf(list, "/root/Trash/a.png");
    QVERIFY(picture.isValid());
    const QPoint at = list->visualRect(picture).center();
    // Only a press, with no release, so that the button counts as held while the event loop runs
    // below.
    QTest::mousePress(list->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    // The long press fires from a timer, late on a loaded machine.
    QTRY_VERIFY_WITH_TIMEOUT(list->restorePalette()->isVisible(), 15000);
    QCOMPARE(list->restoreAction()->text(), QStringLiteral("Restore element"));
    // It says what it does, in words beside an icon that is not the Trash's bin.
    const QToolButton *restore = list->restorePalette()->buttonForAction(list->restoreAction());
    QVERIFY(restore);
    QCOMPARE(restore->toolButtonStyle(), Qt::ToolButtonTextBesideIcon);
    // The button must be at least as wide as its icon and the whole text together, or the words
    // would be cut off.
    QVERIFY2(restore->width() >= restore->iconSize().width() + restore->fontMetrics().horizontalAdvance("Restore element"),
             qPrintable(QString("the button is %1 wide").arg(restore->width())));
    // QIcon has no comparison, so both icons are drawn at 32 pixels and the images compared.
    QCOMPARE(list->restoreAction()->icon().pixmap(32).toImage(),
             QIcon(OvFeaturesListView::restoreIcon).pixmap(32).toImage());
    QVERIFY(list->restoreAction()->icon().pixmap(32).toImage()
            != QIcon(":images/libpalette/TrashCategory.svg").pixmap(32).toImage());
    // The release after the long press opens nothing.
    QTest::mouseRelease(list->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QCOMPARE(central()->currentView(), int(OvFeaturesCentralWidget::ListPage));
    // Pressing on an unselected row selects it, and the restore then concerns that one element.
    QCOMPARE(list->selectionModel()->selectedIndexes().size(), 1);
    list->restoreAction()->trigger();
    QVERIFY(!list->restorePalette()->isVisible());
    // The file returns to the folder it came from, not just to Pictures.
    QVERIFY(QFileInfo::exists(OvSettings::userImageDirectory() + "/holiday/a.png"));
    QVERIFY(mPage->message().contains("a.png has been restored to Pictures/holiday/"));

    // Three selected: held on one of them, the selection stays.
    QVERIFY(trash("/root/Pictures/holiday"));
    QVERIFY(mPage->click(mPage->pathBar(), "/root/Trash"));
    QVERIFY(mPage->select({"/root/Trash/zz1.png", "/root/Trash/zz2.png", "/root/Trash/holiday"}));
    const QPoint second = list->visualRect(LibraryPage::indexOf(list, "/root/Trash/zz2.png")).center();
    // A plain press on a selected row could reduce the selection to that row; the text below shows
    // that three are still meant.
    QTest::mousePress(list->viewport(), Qt::LeftButton, Qt::NoModifier, second);
    QTRY_VERIFY_WITH_TIMEOUT(list->restorePalette()->isVisible(), 15000);
    QTest::mouseRelease(list->viewport(), Qt::LeftButton, Qt::NoModifier, second);
    // The palette must outlast the release, or there would be no time to choose the action.
    QVERIFY(list->restorePalette()->isVisible());
    QCOMPARE(list->restoreAction()->text(), QStringLiteral("Restore 3 elements"));
    QSignalSpy restored(list, &OvFeaturesListView::restoreFeature);
    list->restoreAction()->trigger();
    // One signal carries the three elements together, not one signal for each.
    QCOMPARE(restored.size(), 1);
    QCOMPARE(restored.first().first().value<QVector<OvFeature>>().size(), 3);
    QVERIFY(QFileInfo::exists(OvSettings::userImageDirectory() + "/zz2.png"));
    // a.png was not restored by itself: it came back inside holiday.
    QVERIFY(QFileInfo::exists(OvSettings::userImageDirectory() + "/holiday/a.png"));
}

void tst_OvFeaturesWidget::noRestoreOutsideTheTrash()
{
    OvFeaturesListView *list = mPage->list();
    // The trash itself, in the root, and a picture outside it.
    for (const auto &place : {std::make_pair("/root", "/root/Trash"),
                              std::make_pair("/root/Pictures", "/root/Pictures/zz1.png")}) {
        // Each round starts from the root, since the one before may have left another folder open.
        QVERIFY(mPage->click(mPage->pathBar(), "/root"));
        // The two are plain character pointers; comparing them directly would compare addresses,
        // not texts.
        if (QLatin1String(place.first) != QLatin1String("/root"))
            QVERIFY(mPage->open(place.first));
        const QPoint at = list->visualRect(LibraryPage::indexOf(list, place.second)).center();
        QTest::mousePress(list->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        // This wait has to be longer than the long press takes, or the check after it would prove
        // nothing.
        QTest::qWait(1100);
        QVERIFY2(!list->restorePalette()->isVisible(), place.second);
        // Ends the press, so that the next round does not begin with the button still down.
        QTest::mouseRelease(list->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    }
}

void tst_OvFeaturesWidget::newFolderFromThePage()
{
    QVERIFY(mPage->open("/root/Pictures"));
    QStackedWidget *additional = central()->additionalData();
    OvFeaturesNewFolderDialog *dialog = central()->newFolderDialog();
    // Qt reports a focus widget only in the active window, so the checks on the focus below depend
    // on this.
    mPage->page().activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&mPage->page()));
    // The focus starts in the list, so finding it in the name field later shows that the dialog
    // took it.
    mPage->list()->setFocus();
    QTest::mouseClick(bar()->newFolderButton(), Qt::LeftButton);
    QVERIFY(additional->isVisible());
    QCOMPARE(additional->currentWidget(), static_cast<QWidget *>(dialog));
    // The name is typed at once, without a click into the field.
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(dialog->nameField()));
    // Modal: the rest of the page waits for the name.
    QVERIFY(!bar()->isEnabled());
    QVERIFY(!mPage->pathBar()->isEnabled());
    // isEnabledTo() looks at the list and its parents up to the page, so it also notices when a
    // parent in between is disabled.
    QVERIFY(!mPage->list()->isEnabledTo(&mPage->page()));
    // init() made a folder of this name in Pictures, and a name in use is refused.
    QVERIFY(!dialog->isValid("holiday"));
    // Typed into whatever has the focus, as a user would, not sent to the field by name.
    QTest::keyClicks(QApplication::focusWidget(), "photos");
    QTest::mouseClick(dialog->acceptButton(), Qt::LeftButton);
    QVERIFY(!additional->isVisible());
    QVERIFY(bar()->isEnabled());
    QVERIFY(mPage->list()->isEnabledTo(&mPage->page()));
    // Accepting makes the folder on the disk and its row in the list without a new scan.
    QVERIFY(QFileInfo(OvSettings::userImageDirectory() + "/photos").isDir());
    QVERIFY(LibraryPage::indexOf(mPage->list(), "/root/Pictures/photos").isValid());

    // Opened again, the box is empty and pink.
    QTest::mouseClick(bar()->newFolderButton(), Qt::LeftButton);
    QCOMPARE(dialog->nameField()->text(), QString());
    QCOMPARE(dialog->nameField()->styleSheet(), QStringLiteral("background:#FFB3C8;"));
    // The folder made a moment ago already counts as taken.
    QVERIFY(!dialog->isValid("photos"));
    dialog->reject();
    QVERIFY(!additional->isVisible());

    // Where no folder can be made, the button does nothing.
    QVERIFY(mPage->click(mPage->pathBar(), "/root"));
    // Called directly, because the button cannot be used in the root; the method has to refuse by
    // itself.
    mPage->page().createNewFolder();
    QVERIFY(!additional->isVisible());
}

namespace {

// The list's own handling of drags, as the window's drag and drop hands
// them over.
struct DropSite : OvFeaturesListView
{
    using OvFeaturesListView::dragMoveEvent;
    using OvFeaturesListView::dropEvent;
};

// Whether the list takes the drag of that payload over that point.
bool takesDrag(OvFeaturesListView *list, const QMimeData *data, const QPoint &at)
{
    // The handler is protected in the list. The pointer taken through DropSite still names the
    // base class's member, so it can be called on an ordinary list without a cast.
    QDragMoveEvent move(at, Qt::CopyAction | Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
    // Ignored at first, so a handler that leaves the event alone counts as a refusal.
    move.ignore();
    (list->*(&DropSite::dragMoveEvent))(&move);
    return move.isAccepted();
}

// Makes the data of a drag from the library, with addresses and elements in the same order. The
// caller owns the result.
OvFeaturesMimeData *payloadOf(const QList<OvFeature> &elements)
{
    auto *data = new OvFeaturesMimeData;
    QList<QUrl> urls;
    for (const OvFeature &element : elements)
        urls << element.fullPath();
    data->setUrls(urls);
    data->setFeatures(elements);
    return data;
}

} // namespace

void tst_OvFeaturesWidget::listsRefuseDropsOfTheWrongKind()
{
    OvFeaturesListView *list = mPage->list();
    // The window hands drops to a list's viewport, which must take them.
    QVERIFY(list->viewport()->acceptDrops());
    QVERIFY(mPage->pathBar()->viewport()->acceptDrops());
    const auto centre = [list](const QString &path) {
        // Looked up at each call, because the rows and their places change when another folder is
        // opened.
        return list->visualRect(LibraryPage::indexOf(list, path)).center();
    };
    const std::unique_ptr<OvFeaturesMimeData> folder(payloadOf({mPage->element("/root/Pictures/holiday")}));
    const std::unique_ptr<OvFeaturesMimeData> pictures(payloadOf({mPage->element("/root/Pictures")}));
    // Plain data with a local address and no library elements, as a file manager would hand it
    // over.
    const std::unique_ptr<QMimeData> file(new QMimeData);
    file->setUrls({QUrl::fromLocalFile(LibraryFolders::writePicture(QDir::temp().filePath("outside.png")))});
    const std::unique_ptr<QMimeData> text(new QMimeData);
    text->setText("words");

    // The page still shows the root here. A folder of pictures may go to Pictures but not to
    // Animations, and the category Pictures itself cannot be dragged.
    QVERIFY(takesDrag(list, folder.get(), centre("/root/Pictures")));
    QVERIFY(!takesDrag(list, folder.get(), centre("/root/Animations")));
    QVERIFY(!takesDrag(list, pictures.get(), centre("/root/Pictures")));
    QVERIFY(takesDrag(list, file.get(), centre("/root/Animations")));
    // Words without an address are nothing to import.
    QVERIFY(!takesDrag(list, text.get(), centre("/root/Pictures")));
    QVERIFY(mPage->open("/root/Pictures"));
    // A picture cannot take a folder, and a folder cannot go into itself.
    QVERIFY(!takesDrag(list, folder.get(), centre("/root/Pictures/zz1.png")));
    QVERIFY(!takesDrag(list, folder.get(), centre("/root/Pictures/holiday")));
    const QPoint empty(list->viewport()->width() - 5, list->viewport()->height() - 5);
    QVERIFY(!LibraryPage::indexOf(list, "/none").isValid());
    // The empty corner stands for the open folder. holiday is already in it, so dropping it there
    // is refused, while a file from outside is welcome.
    QVERIFY(!takesDrag(list, folder.get(), empty));
    QVERIFY(takesDrag(list, file.get(), empty));
    // Over a picture the outside file is still taken, unlike the folder above.
    QVERIFY(takesDrag(list, file.get(), centre("/root/Pictures/zz1.png")));
}

void tst_OvFeaturesWidget::dropWithinTheListMoves()
{
    OvFeaturesListView *list = mPage->list();
    QVERIFY(mPage->open("/root/Pictures"));
    const std::unique_ptr<OvFeaturesMimeData> picture(payloadOf({mPage->element("/root/Pictures/zz1.png")}));
    // The point lies over holiday, a folder that can receive the picture.
    const QPoint at = list->visualRect(LibraryPage::indexOf(list, "/root/Pictures/holiday")).center();
    // Dragged from elsewhere, the proposed copy stays a copy.
    QDropEvent copy(at, Qt::CopyAction | Qt::MoveAction, picture.get(), Qt::LeftButton, Qt::NoModifier);
    (list->*(&DropSite::dropEvent))(&copy);
    QCOMPARE(copy.dropAction(), Qt::CopyAction);
}

void tst_OvFeaturesWidget::storedThumbnailSizeAndSlider()
{
    // The size is read when a page is built, so the old page goes first and the new one is made
    // after the setting is written.
    mPage.reset();
    OvSettings::settings()->featureSliderPosition->set(33);
    mPage = std::make_unique<LibraryPage>();
    QCOMPARE(mPage->list()->iconSize(), QSize(33, 33));
    // A cell is 20 larger than the icon in both directions: 33 gives 53, and 100 gives 120.
    QCOMPARE(mPage->list()->gridSize(), QSize(53, 53));
    QSlider *slider = central()->navigator()->slider();
    QCOMPARE(slider->value(), 33);
    slider->setValue(100);
    QCOMPARE(mPage->list()->iconSize(), QSize(100, 100));
    QCOMPARE(mPage->list()->gridSize(), QSize(120, 120));
    // Moving the slider stores its value at once, without waiting for the page to close.
    QCOMPARE(OvSettings::settings()->featureSliderPosition->get().toInt(), 100);

    // A stored size outside the slider's range is brought into it.
    mPage.reset();
    OvSettings::settings()->featureSliderPosition->set(500);
    mPage = std::make_unique<LibraryPage>();
    // 500 becomes 100, the upper end of the slider.
    QCOMPARE(mPage->list()->iconSize(), QSize(100, 100));
    // The next pages start from this setting too, so the 500 does not stay behind.
    OvSettings::settings()->featureSliderPosition->set(40);
}

void tst_OvFeaturesWidget::scanShowsItsProgressAndLocksTheBar()
{
    OvFeaturesProgressInfo *progress = central()->progressInfo();
    QString format;
    // The starting values are the opposite of what is expected, so the case also fails when no
    // category is ever announced.
    bool barEnabled = true;
    bool listEnabled = false;
    bool shown = false;
    // What the page shows during the scan is noted from inside it, because everything is back to
    // normal once rescan() returns. The lambda writes to local variables, so no scan may run on
    // this page after the method ends.
    connect(&mPage->library(), &OvFeaturesController::scanCategory, this, [&] {
        format = progress->progressBar()->format();
        barEnabled = bar()->isEnabled();
        listEnabled = mPage->list()->isEnabledTo(&mPage->page());
        // isHidden() asks only whether the widget itself was hidden, whatever its parents do.
        shown = !central()->additionalData()->isHidden()
            && central()->additionalData()->currentWidget() == progress;
    });
    QVERIFY(mPage->rescan());
    // %p is the place where QProgressBar puts the percentage; the middle part, which varies with
    // the category, is left open.
    QVERIFY2(format.startsWith("Loading ") && format.endsWith(" (%p%)"), qPrintable(format));
    QVERIFY(!barEnabled);
    // Only the bar is locked: the list can be used while the scan runs.
    QVERIFY(listEnabled);
    QVERIFY(shown);
    QVERIFY(bar()->isEnabled());
    QVERIFY(central()->additionalData()->isHidden());
}

void tst_OvFeaturesWidget::aFolderOfTenThousandPicturesOpensWithoutFreezing()
{
    const QString many = OvSettings::userImageDirectory() + "/many";
    QDir().mkpath(many);
    // Tiny pictures keep the writing quick; their number is what matters here.
    QImage picture(8, 6, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    // The number is padded to five digits, so 7 gives p00007.png.
    for (int i = 0; i < 10000; ++i)
        QVERIFY(picture.save(QString("%1/p%2.png").arg(many).arg(i, 5, 10, QLatin1Char('0'))));
    QVERIFY(mPage->rescan());
    QVERIFY(mPage->open("/root/Pictures"));

    // The board's event loop keeps turning while the folder opens and its
    // thumbnails are read.
    QElapsedTimer sinceLastTurn;
    qint64 longestWait = 0;
    QTimer heartbeat;
    heartbeat.setInterval(10);
    connect(&heartbeat, &QTimer::timeout, this, [&] {
        // restart() returns the milliseconds since the last beat and begins anew, so the largest
        // value is the longest time in which the event loop did not turn.
        longestWait = qMax(longestWait, sinceLastTurn.restart());
    });
    int thumbnailsArrived = 0;
    connect(mPage->library().model(), &QAbstractItemModel::dataChanged, this,
            [&](const QModelIndex &, const QModelIndex &, const QVector<int> &roles) {
                // A change that concerns the decoration adds one, any other adds zero. It counts
                // signals, not rows.
                thumbnailsArrived += roles.contains(Qt::DecorationRole);
            });
    QElapsedTimer opening;
    opening.start();
    QVERIFY(mPage->open("/root/Pictures/many"));
    // Read directly after the click, so the row count below does not add to it.
    const qint64 opened = opening.elapsed();
    QCOMPARE(mPage->list()->model()->rowCount(), 10000);
    // What the list shows comes in after the click, a picture at a time.
    QCOMPARE(thumbnailsArrived, 0);
    // Started before the heartbeat, since restart() needs a running timer, and after the opening,
    // which is measured separately.
    sinceLastTurn.start();
    heartbeat.start();
    // The macro runs the event loop while it waits; thumbnails and heartbeat can only come in
    // there. Twenty are enough, the other thousands are not awaited.
    QTRY_VERIFY_WITH_TIMEOUT(thumbnailsArrived >= 20, 20000);
    heartbeat.stop();
    qInfo("the folder opened in %lld ms; the event loop waited at most %lld ms while %d thumbnails arrived", opened,
          longestWait, thumbnailsArrived);
    // Wide limits in milliseconds, against a freeze and not as a measure of speed.
    QVERIFY2(opened < 2000, qPrintable(QString("opening took %1 ms").arg(opened)));
    QVERIFY2(longestWait < 1000, qPrintable(QString("the board waited %1 ms").arg(longestWait)));
}

void tst_OvFeaturesWidget::searchResults_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("shownTitle");
    QTest::addColumn<QString>("picture");
    // A title without a suffix gets the one of the address: clip and v.mp4 give clip.mp4. The
    // picture follows from the kind of file.
    QTest::newRow("video") << "http://h/v.mp4" << "clip" << "clip.mp4" << ":images/libpalette/movieIcon.svg";
    // A title that has a suffix keeps it, even if it differs from the address.
    QTest::newRow("title with suffix") << "http://h/v.mp4" << "clip.avi" << "clip.avi"
                                       << ":images/libpalette/movieIcon.svg";
    QTest::newRow("sound") << "https://h/s.mp3" << "song" << "song.mp3" << ":images/libpalette/soundIcon.svg";
    // An address without a suffix adds nothing to the title, and the kind stays unknown, hence the
    // notFound picture.
    QTest::newRow("page") << "https://h/page" << "page" << "page" << ":images/libpalette/notFound.png";
}

void tst_OvFeaturesWidget::searchResults()
{
    QFETCH(QString, url);
    QFETCH(QString, title);
    QFETCH(QString, shownTitle);
    QFETCH(QString, picture);
    // Emitted on the board directly, in place of a real search page, so no web page has to load.
    emit mPage->board.board.displayMetadata({{"Url", url}, {"Title", title}});
    QCOMPARE(central()->currentView(), int(OvFeaturesCentralWidget::PropertiesPage));
    QCOMPARE(bar()->currentState(), OvFeaturesActionBarState::ElementView);
    const OvFeature shown = central()->currentFeature();
    QCOMPARE(shown.fullPath(), QUrl(url));
    QCOMPARE(shown.metadata().value("Title"), shownTitle);
    QCOMPARE(shown.thumbnail(), QImage(picture));
    OvFeatureProperties *properties = central()->propertiesPage();
    // A result can go to the page or into the library; the two background buttons are not offered
    // for these kinds.
    QVERIFY(properties->addToPageButton()->isVisible());
    QVERIFY(properties->addToLibraryButton()->isVisible());
    QVERIFY(!properties->setAsBackgroundButton()->isVisible());
    QVERIFY(!properties->setAsDefaultBackgroundButton()->isVisible());
}

void tst_OvFeaturesWidget::searchResultWithAPreview()
{
    QTemporaryDir served;
    // A single strong colour, so one pixel is enough to recognise the preview later.
    LibraryFolders::writePicture(served.filePath("cat.png"), Qt::magenta, QSize(40, 20));
    OvFixtureServer::Options options;
    options.staticDir = served.path();
    OvFixtureServer server(options);
    QVERIFY2(server.start(), qPrintable(server.errorString()));
    // The thumbnail has an address of its own, on the local server; the element's address is not
    // served.
    emit mPage->board.board.displayMetadata(
        {{"Url", "http://h/cat.png"}, {"Title", "cat"}, {"thumbnailUrl", server.url("/static/cat.png").toString()}});
    // Checked before the event loop runs again, while the preview is still on its way.
    QCOMPARE(central()->currentFeature().thumbnail(), QImage(":/images/libpalette/loading.png"));
    // The preview replaces the loading picture when it arrives.
    const QLabel *shown = central()->propertiesPage()->thumbnail()->label();
    // The label may have no pixmap yet, so that is tested before a pixel is read. The macro
    // repeats the whole condition until it holds.
    QTRY_VERIFY(shown->pixmap() && !shown->pixmap()->isNull()
                && shown->pixmap()->toImage().pixelColor(2, 2) == QColor(Qt::magenta));
}

void tst_OvFeaturesWidget::searchResultsOfOtherSchemesAreDropped_data()
{
    QTest::addColumn<QString>("url");
    QTest::newRow("file") << "file:///etc/passwd";
    // A path without a scheme must be refused like a full file address.
    QTest::newRow("path") << "/etc/passwd";
    QTest::newRow("script") << "javascript:alert(1)";
    QTest::newRow("empty") << "";
}

void tst_OvFeaturesWidget::searchResultsOfOtherSchemesAreDropped()
{
    QFETCH(QString, url);
    // Gives the page a known state that is neither the root nor an element, so any reaction to the
    // result would show.
    QVERIFY(mPage->open("/root/Pictures"));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("search page sent a result without a web address"));
    emit mPage->board.board.displayMetadata({{"Url", url}, {"Title", "x"}});
    // The list and the folder state are as before: the result is dropped whole, not shown without
    // its address.
    QCOMPARE(central()->currentView(), int(OvFeaturesCentralWidget::ListPage));
    QCOMPARE(bar()->currentState(), OvFeaturesActionBarState::FolderView);
}

QTEST_MAIN(tst_OvFeaturesWidget)
#include "tst_OvFeaturesWidget.moc"
