/*
 * Runs the library's trash against real folders on disk. Before each test the folders are cleared,
 * one red picture is written and a new LibraryBoard scans it. The tests then move elements out
 * through trash(), restore or delete them through the controller, and compare what is left in four
 * places: the files, the listed elements, the trashRegister file and the message shown. A restore
 * depends on the register row written by the earlier move, so several tests write that row by
 * hand. Questions asked in a message box are answered by an Answer object that has to exist before
 * the call that asks.
 */
#include "LibraryBoardFixture.h"

#include "../OvModalAnswerer.h"
#include "../board/ContentFiles.h"

#include <QMessageBox>
#include <QPushButton>

using namespace ContentFiles;

namespace {

// Returns the whole register as text. A row reads name;source folder;virtual folder and ends with
// a newline, so comparing the full text also shows up rows that were left over.
QString registerContent()
{
    return QString::fromUtf8(readFile(OvSettings::userDataDirectory() + "/trashRegister"));
}

// Answers the next question with the button of that text, and keeps its text.
struct Answer
{
    explicit Answer(const QString &button)
        : answerer([this, button](QMessageBox *box) {
            // The texts are copied before the click, because the click can close the box.
            text = box->text();
            title = box->windowTitle();
            for (QAbstractButton *choice : box->buttons()) {
                // The label has to match in full. Where no button carries it, nothing is clicked
                // here.
                if (choice->text() == button)
                    choice->click();
            }
        })
    {}

    QString text;
    QString title;
    // Declared last, so text and title exist before it and outlive it. Its callback writes to both
    // through the captured this pointer, so an Answer must not be copied or moved to another
    // place.
    OvModalAnswerer<QMessageBox> answerer;
};

} // namespace

// The library's trash: moving elements in, deleting them for good, and
// putting them back where they came from.
class tst_OvFeaturesControllerTrash : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls initTestCase() once, and init() and cleanup() around each test function and
    // each row of its data table. A function ending in _data fills the table for the test of the
    // same name.
    void initTestCase();
    void init();
    void cleanup();

    void trashedElementIsRegisteredAtOnce();
    void elementOfTheSameNameGivesWay_data();
    void elementOfTheSameNameGivesWay();
    void sameNameInsideATrashedFolderStays();
    void trashedFavouriteLeavesTheFavourites();
    void restoreGoesBackToItsFolder();
    void restoreToATakenPlaceAsks_data();
    void restoreToATakenPlaceAsks();
    void folderRestoredUnderAFreeName();
    void missingFolderIsMadeAgain();
    void threeRestoresOneMessage();
    void withoutARecordRestoresIntoTheCategoryUserFolder();
    void recordOutsideTheUserFoldersIsNotFollowed();
    void deletedForGood();

private:
    // Moves the element at that path to the trash, with its row.
    bool trash(const QString &virtualPath);

    std::unique_ptr<LibraryFolders> mFolders;
    // Made anew for each test. Tests that edit the register by hand also replace it halfway, so
    // that the restoring library starts after the edit.
    std::unique_ptr<LibraryBoard> mBoard;
};

void tst_OvFeaturesControllerTrash::initTestCase()
{
    mFolders = std::make_unique<LibraryFolders>();
}

void tst_OvFeaturesControllerTrash::init()
{
    LibraryFolders::clear();
    // The picture has to be on disk before the scan, which is how it becomes an element. Its red
    // colour tells it apart from the green pictures that later take the same name.
    LibraryFolders::writePicture(OvSettings::userImageDirectory() + "/holiday/a.png", Qt::red);
    mBoard = std::make_unique<LibraryBoard>();
    QVERIFY(mBoard->rescan());
}

void tst_OvFeaturesControllerTrash::cleanup()
{
    mBoard.reset();
}

bool tst_OvFeaturesControllerTrash::trash(const QString &virtualPath)
{
    const OvFeature element = mBoard->element(virtualPath);
    // The path is compared first because a lookup that finds nothing must not lead to a move. The
    // helper then returns false, and the QVERIFY around it stops the test at that point.
    return element.fullVirtualPath() == virtualPath && mBoard->library().moveToTrash(element, true);
}

void tst_OvFeaturesControllerTrash::trashedElementIsRegisteredAtOnce()
{
    QVERIFY(trash("/root/Pictures/holiday/a.png"));
    const QString holiday = OvSettings::userImageDirectory() + "/holiday";
    // The register is read straight after the move, with no rescan and no shutdown between, so the
    // row must already be in the file by then.
    QCOMPARE(registerContent(), "a.png;" + holiday + ";/root/Pictures/holiday\n");
    QVERIFY(QFileInfo::exists(OvSettings::userTrashDirPath() + "/a.png"));
    QVERIFY(!QFileInfo::exists(holiday + "/a.png"));
    QVERIFY(mBoard->has("/root/Trash/a.png"));
    QVERIFY(!mBoard->has("/root/Pictures/holiday/a.png"));

    // A file inside a folder of its own name keeps that folder.
    LibraryFolders::write(OvSettings::userImageDirectory() + "/pics/pics");
    QVERIFY(mBoard->rescan());
    QVERIFY(trash("/root/Pictures/pics/pics"));
    // Both recorded folders must still end in pics: only the last part of the path is the
    // element's name, although the folder above it reads the same. The test uses contains()
    // because the row of a.png was written earlier.
    QVERIFY(registerContent().contains("pics;" + OvSettings::userImageDirectory() + "/pics;/root/Pictures/pics\n"));
}

void tst_OvFeaturesControllerTrash::elementOfTheSameNameGivesWay_data()
{
    // The element in the trash as a scan found it, or as the move made it
    // (then the list alone holds its texts).
    QTest::addColumn<bool>("rescanned");
    QTest::newRow("scanned") << true;
    QTest::newRow("just moved") << false;
}

void tst_OvFeaturesControllerTrash::elementOfTheSameNameGivesWay()
{
    QFETCH(bool, rescanned);
    QVERIFY(trash("/root/Pictures/holiday/a.png"));
    // Both branches put a second a.png into Pictures. The rescan also reads the trash again, while
    // importImage() adds the picture and leaves the trashed element as moveToTrash() made it.
    if (rescanned) {
        LibraryFolders::writePicture(OvSettings::userImageDirectory() + "/a.png", Qt::green);
        QVERIFY(mBoard->rescan());
    } else {
        QImage green(4, 4, QImage::Format_RGB32);
        green.fill(Qt::green);
        QVERIFY(mBoard->library().importImage(green, "a.png"));
    }
    QVERIFY(trash("/root/Pictures/a.png"));
    // Green is the second picture, so the newcomer took the place of the red one instead of being
    // refused or renamed.
    QCOMPARE(QImage(OvSettings::userTrashDirPath() + "/a.png").pixelColor(0, 0), QColor(Qt::green));
    // Counts the rows for the path, since has() could not tell one row from two. A second row
    // would be a leftover of the replaced picture.
    int listed = 0;
    for (const OvFeature &element : mBoard->library().elements())
        listed += element.fullVirtualPath() == QLatin1String("/root/Trash/a.png");
    QCOMPARE(listed, 1);
    // One row remains and names Pictures as the source. The earlier row, which named holiday, must
    // be gone, or a restore could send the green picture to the wrong folder.
    QCOMPARE(registerContent(), "a.png;" + OvSettings::userImageDirectory() + ";/root/Pictures\n");
}

void tst_OvFeaturesControllerTrash::sameNameInsideATrashedFolderStays()
{
    LibraryFolders::writePicture(OvSettings::userImageDirectory() + "/album/a.png", Qt::blue);
    QVERIFY(mBoard->rescan());
    // The album goes first, so the trash already holds album/a.png when the loose a.png arrives.
    // Only an element directly in the trash under that name gives way, not one deeper down.
    QVERIFY(trash("/root/Pictures/album"));
    QVERIFY(trash("/root/Pictures/holiday/a.png"));
    QVERIFY(QFileInfo::exists(OvSettings::userTrashDirPath() + "/album/a.png"));
    QVERIFY(QFileInfo::exists(OvSettings::userTrashDirPath() + "/a.png"));
}

void tst_OvFeaturesControllerTrash::trashedFavouriteLeavesTheFavourites()
{
    OvFeaturesController &library = mBoard->library();
    const OvFeature picture = mBoard->element("/root/Pictures/holiday/a.png");
    // Favourites are added by file path, while the listing shows them under /root/Favorites. The
    // move has to clear both the listed row and the controller's own favourites.
    library.addToFavorite(picture.fullPath());
    QVERIFY(mBoard->has("/root/Favorites/a.png"));
    QVERIFY(trash("/root/Pictures/holiday/a.png"));
    QVERIFY(!mBoard->has("/root/Favorites/a.png"));
    QVERIFY(library.favorites().isEmpty());
}

void tst_OvFeaturesControllerTrash::restoreGoesBackToItsFolder()
{
    QVERIFY(trash("/root/Pictures/holiday/a.png"));
    // The element is looked up again under /root/Trash, because the move changed its virtual path.
    mBoard->library().restoreFeature({mBoard->element("/root/Trash/a.png")});
    QVERIFY(QFileInfo::exists(OvSettings::userImageDirectory() + "/holiday/a.png"));
    QVERIFY(!QFileInfo::exists(OvSettings::userTrashDirPath() + "/a.png"));
    QVERIFY(mBoard->has("/root/Pictures/holiday/a.png"));
    QVERIFY(!mBoard->has("/root/Trash/a.png"));
    // The message names the target by its virtual folder without the leading /root/, so
    // /root/Pictures/holiday becomes Pictures/holiday/.
    QCOMPARE(mBoard->message(), QStringLiteral("a.png has been restored to Pictures/holiday/\n"));
    // An entry with an empty name stands for no record. Were the row left behind, it would
    // describe an element that is no longer in the trash.
    QVERIFY(mBoard->library().trashRegisterEntry("a.png").name.isEmpty());
}

void tst_OvFeaturesControllerTrash::restoreToATakenPlaceAsks_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("restored");
    QTest::newRow("yes") << "Yes" << true;
    QTest::newRow("no") << "No" << false;
}

void tst_OvFeaturesControllerTrash::restoreToATakenPlaceAsks()
{
    QFETCH(QString, button);
    QFETCH(bool, restored);
    QVERIFY(trash("/root/Pictures/holiday/a.png"));
    const QString holiday = OvSettings::userImageDirectory() + "/holiday";
    // Takes the old place with a green picture, written straight to disk without a rescan. The
    // colours later show which picture is which.
    LibraryFolders::writePicture(holiday + "/a.png", Qt::green);
    // Has to be in place before restoreFeature(), which asks its question during the call.
    Answer answer(button);
    mBoard->library().restoreFeature({mBoard->element("/root/Trash/a.png")});
    QCOMPARE(answer.title, QStringLiteral("Move file"));
    // The free name puts the number before the suffix: a.png is taken, so a1.png is offered.
    QCOMPARE(answer.text,
             QStringLiteral("There is a file with the same name in this location.\n\n"
                            "The file will be moved and rename to a1.png\n\n"
                            "Are you sure to move and rename the file ?"));
    // The picture that holds the place stays untouched whichever button is pressed.
    QCOMPARE(QImage(holiday + "/a.png").pixelColor(0, 0), QColor(Qt::green));
    QCOMPARE(QFileInfo::exists(holiday + "/a1.png"), restored);
    QCOMPARE(QFileInfo::exists(OvSettings::userTrashDirPath() + "/a.png"), !restored);
    QCOMPARE(mBoard->has("/root/Pictures/holiday/a1.png"), restored);
    QCOMPARE(mBoard->has("/root/Trash/a.png"), !restored);
    // Red under the new name shows that the trashed picture itself was moved, not a copy of the
    // green one.
    if (restored)
        QCOMPARE(QImage(holiday + "/a1.png").pixelColor(0, 0), QColor(Qt::red));
}

void tst_OvFeaturesControllerTrash::folderRestoredUnderAFreeName()
{
    const QString pictures = OvSettings::userImageDirectory();
    LibraryFolders::writePicture(pictures + "/photos.old/p.png");
    QVERIFY(mBoard->rescan());
    QVERIFY(trash("/root/Pictures/photos.old"));
    // An empty folder of the same name is enough to take the place.
    QDir().mkpath(pictures + "/photos.old");
    Answer answer("Yes");
    mBoard->library().restoreFeature({mBoard->element("/root/Trash/photos.old")});
    QCOMPARE(answer.title, QStringLiteral("Move folder"));
    // For this folder the part from the dot on is dropped before the number is added, so
    // photos.old becomes photos1.
    QVERIFY(answer.text.contains("The folder will be moved and rename to photos1"));
    QVERIFY(QFileInfo::exists(pictures + "/photos1/p.png"));
    QVERIFY(mBoard->has("/root/Pictures/photos1"));
    // Looked up by its new file path, since the elements inside a renamed folder must follow it
    // too: p.png has to be listed below photos1, not below photos.old.
    const OvFeature inside = mBoard->library().featureByFullPath(pictures + "/photos1/p.png");
    QCOMPARE(inside.virtualDirectory(), QStringLiteral("/root/Pictures/photos1"));
}

void tst_OvFeaturesControllerTrash::missingFolderIsMadeAgain()
{
    // The picture is trashed before its folder, so it has a row of its own that points to holiday.
    // Trashed along with the folder, it would have been deleted with it.
    QVERIFY(trash("/root/Pictures/holiday/a.png"));
    QVERIFY(trash("/root/Pictures/holiday"));
    // The folder went for good.
    mBoard->library().deleteItem(mBoard->element("/root/Trash/holiday"));
    mBoard->library().restoreFeature({mBoard->element("/root/Trash/a.png")});
    QVERIFY(QFileInfo::exists(OvSettings::userImageDirectory() + "/holiday/a.png"));
    // The folder is made on disk and also listed as an element, otherwise the restored picture
    // would sit in a folder that nobody can open from the library.
    QVERIFY(mBoard->has("/root/Pictures/holiday"));
    QVERIFY(mBoard->has("/root/Pictures/holiday/a.png"));
}

void tst_OvFeaturesControllerTrash::threeRestoresOneMessage()
{
    LibraryFolders::write(OvSettings::userAudioDirectory() + "/s.mp3");
    QVERIFY(mBoard->library().addBookmark("news", "http://h/"));
    QVERIFY(mBoard->rescan());
    QVERIFY(trash("/root/Pictures/holiday/a.png"));
    QVERIFY(trash("/root/Audios/s.mp3"));
    QVERIFY(trash("/root/Bookmarks/news.bkm"));
    // All three go into a single call. The expected text has one line for each, in the order given
    // here, and each ends with a newline.
    mBoard->library().restoreFeature({mBoard->element("/root/Trash/a.png"), mBoard->element("/root/Trash/s.mp3"),
                                      mBoard->element("/root/Trash/news.bkm")});
    QCOMPARE(mBoard->message(),
             QStringLiteral("a.png has been restored to Pictures/holiday/\n"
                            "s.mp3 has been restored to Audios/\n"
                            "news.bkm has been restored to Bookmarks/\n"));
    QVERIFY(QFileInfo::exists(OvSettings::userBookmarkDirectory() + "/news.bkm"));
}

void tst_OvFeaturesControllerTrash::withoutARecordRestoresIntoTheCategoryUserFolder()
{
    LibraryFolders::write(OvSettings::userTrashDirPath() + "/b.mp3", "sound");
    // Empties the register, so b.mp3 lies in the trash with nothing to say where it came from. The
    // category is then all that is left to choose a folder by.
    LibraryFolders::write(OvSettings::userDataDirectory() + "/trashRegister", "");
    mBoard.reset();
    mBoard = std::make_unique<LibraryBoard>();
    QVERIFY(mBoard->rescan());
    mBoard->library().restoreFeature({mBoard->element("/root/Trash/b.mp3")});
    QVERIFY(QFileInfo::exists(OvSettings::userAudioDirectory() + "/b.mp3"));
    // Audios has an application folder besides the user's own, and a restore must not write into
    // that one.
    QVERIFY(!QFileInfo::exists(LibraryFolders::applicationFolder("Library/AudiosDirectory") + "/b.mp3"));
    QCOMPARE(mBoard->message(), QStringLiteral("b.mp3 has been restored to Audios/\n"));
}

void tst_OvFeaturesControllerTrash::recordOutsideTheUserFoldersIsNotFollowed()
{
    // A folder that really exists, so a restore that followed the record would succeed and be
    // noticed. It is removed when the test ends.
    QTemporaryDir elsewhere;
    LibraryFolders::writePicture(OvSettings::userTrashDirPath() + "/c.png");
    LibraryFolders::write(OvSettings::userDataDirectory() + "/trashRegister",
                          "c.png;" + elsewhere.path().toUtf8() + ";/root/Pictures/holiday\n");
    mBoard.reset();
    mBoard = std::make_unique<LibraryBoard>();
    QVERIFY(mBoard->rescan());
    mBoard->library().restoreFeature({mBoard->element("/root/Trash/c.png")});
    QVERIFY(!QFileInfo::exists(elsewhere.filePath("c.png")));
    // The picture lands in Pictures itself, not in the holiday folder that the row gives as
    // virtual folder, so neither half of the refused record is used.
    QVERIFY(QFileInfo::exists(OvSettings::userImageDirectory() + "/c.png"));
    QVERIFY(mBoard->has("/root/Pictures/c.png"));
}

void tst_OvFeaturesControllerTrash::deletedForGood()
{
    QVERIFY(trash("/root/Pictures/holiday/a.png"));
    // Kept as a copy, because both calls below need the element.
    const OvFeature trashed = mBoard->element("/root/Trash/a.png");
    mBoard->library().unregisterTrashedItem(trashed);
    mBoard->library().deleteItem(trashed);
    QVERIFY(!QFileInfo::exists(OvSettings::userTrashDirPath() + "/a.png"));
    QVERIFY(!mBoard->has("/root/Trash/a.png"));
    // QString treats null and empty as equal, so a register file emptied of its rows passes.
    QCOMPARE(registerContent(), QString());
}

QTEST_MAIN(tst_OvFeaturesControllerTrash)
#include "tst_OvFeaturesControllerTrash.moc"
