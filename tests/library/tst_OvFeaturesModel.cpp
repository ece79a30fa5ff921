/*
 * Runs the library's model against real files: a test writes pictures, sounds or folders into the
 * user's library folders, has scan() build a controller over them, then reads, drags, moves,
 * removes or renames elements through the model. Results are checked twice where it matters, on
 * disk by file path and in the list by virtual path such as /root/Pictures/a.png. Files must be
 * written before scan() for the controller to list them by itself. The folders are shared by the
 * whole run and cleared before each test, while the controller lives for one test only. The
 * removal test by rows works on a plain list instead and needs no files.
 */
#include "LibraryFixture.h"

#include "library/OvFeaturesMimeData.h"
#include "library/OvFeaturesProxyModel.h"

#include <QIcon>

namespace {

// The row of the element at that virtual path in the library model.
QModelIndex indexOf(const OvFeaturesModel &model, const QString &virtualPath)
{
    // The model is a flat list, so walking the top-level rows reaches folders and their content
    // alike. With two elements at one path the first row wins.
    for (int row = 0; row < model.rowCount(); ++row) {
        const QModelIndex index = model.index(row, 0);
        if (index.data(OvFeaturesModel::FeatureRole).value<OvFeature>().fullVirtualPath() == virtualPath)
            return index;
    }
    // An invalid index means the path is not listed, and tests use isValid() on it to check that
    // an element is gone.
    return QModelIndex();
}

// The element at that virtual path.
OvFeature featureAt(const OvFeaturesModel &model, const QString &virtualPath)
{
    // For a path that is not listed the invalid index yields an empty QVariant, so the caller gets
    // a default-constructed OvFeature and no failure here.
    return indexOf(model, virtualPath).data(OvFeaturesModel::FeatureRole).value<OvFeature>();
}

// Counting, unlike indexOf(), shows duplicates: 0 is gone, 1 is listed once, 2 would mean an old
// entry stayed beside a new one. Each comparison adds 0 or 1.
int countOf(const OvFeaturesController &controller, const QString &virtualPath)
{
    int found = 0;
    for (const OvFeature &element : controller.elements())
        found += element.fullVirtualPath() == virtualPath;
    return found;
}

// The trash holds a.png, deleted from that folder by the register.
void trashedPicture(const QString &formerFolder, const QString &formerVirtualPath)
{
    // The file name is fixed, so the trashed element is found at /root/Trash/a.png after the scan.
    LibraryFolders::writePicture(OvSettings::userTrashDirPath() + QStringLiteral("/a.png"));
    // One register line holds the file name, its former folder on disk and its former virtual
    // folder, split by semicolons and ended by a newline. The two folders are separate arguments
    // so that a test can make them disagree.
    LibraryFolders::write(OvSettings::userDataDirectory() + QStringLiteral("/trashRegister"),
                          "a.png;" + formerFolder.toUtf8() + ";" + formerVirtualPath.toUtf8() + "\n");
}

} // namespace

// The library's one model: its roles, drag payload and drops, and the moves,
// removals and renames the rest of the library makes through it.
class tst_OvFeaturesModel : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this once, before the first test.
    void initTestCase();
    // Qt Test runs init() before and cleanup() after each test function, and for a test with a
    // data table around each of its rows.
    void init();
    void cleanup();
    void roles();
    // A slot ending in _data fills the table for the slot of the same name without it, which then
    // runs once per row.
    void toolTipsNameTheWholeNameAndThePlaceOnDisk_data();
    void toolTipsNameTheWholeNameAndThePlaceOnDisk();
    void dragAndDropFlags_data();
    void dragAndDropFlags();
    void payloadOfDraggedElements();
    void dropsThatDoNothing();
    void droppedLibraryElementsMoveIntoTheFolder();
    void droppedFilesAreCopiedIntoTheirCategory();
    void folderMovedToTheTrashTakesItsContent();
    void moveOntoATakenNameKeepsBothFiles();
    void elementOutOfTheTrashGoesBackWhereItCameFrom();
    void ordinaryMoveIgnoresTheTrashRegister();
    void registerPointingOutsideTheUserFoldersIsNotFollowed();
    void removeRows_data();
    void removeRows();
    void removeFavoriteItemLeavesTheOriginal();
    void renameOnDiskAndInTheList();
    void picturesGetTheirThumbnailWhenShown();
    void pictureGoneSinceTheScanShowsAsNotFound();

private:
    void scan();

    // Declared before the controller, so it is destroyed after it, as members go in reverse order.
    std::unique_ptr<LibraryFolders> mFolders;
    std::unique_ptr<OvFeaturesController> mController;
};

void tst_OvFeaturesModel::initTestCase()
{
    mFolders = std::make_unique<LibraryFolders>();
}

void tst_OvFeaturesModel::init()
{
    // Without this, a file left by one test or data row would be scanned by the next and upset row
    // counts and name clashes.
    LibraryFolders::clear();
}

void tst_OvFeaturesModel::cleanup()
{
    // Dropped here so that no controller is still alive when init() clears the folders for the
    // next test.
    mController.reset();
}

// A controller over what the test put into the folders, scanned.
void tst_OvFeaturesModel::scan()
{
    mController = std::make_unique<OvFeaturesController>();
    // The spy has to be connected before the scan ends. wait() runs the event loop for up to ten
    // seconds and returns false if the signal does not come in that time, which fails the test.
    QSignalSpy finished(mController.get(), &OvFeaturesController::scanFinished);
    QVERIFY(finished.wait(10000));
}

void tst_OvFeaturesModel::roles()
{
    const QString picture = LibraryFolders::writePicture(OvSettings::userImageDirectory() + QStringLiteral("/a.png"));
    scan();
    const OvFeaturesModel &model = *mController->model();
    const QModelIndex index = indexOf(model, QStringLiteral("/root/Pictures/a.png"));
    QVERIFY(index.isValid());
    QCOMPARE(index.data(Qt::DisplayRole).toString(), QStringLiteral("a.png"));
    // The virtual folder alone, without the element's own name; the name comes from DisplayRole.
    QCOMPARE(index.data(Qt::UserRole).toString(), QStringLiteral("/root/Pictures"));
    // The whole element travels in the variant. Its fullPath() is a file URL, so the plain path is
    // converted before comparing.
    QCOMPARE(index.data(Qt::UserRole + 1).value<OvFeature>().fullPath(), QUrl::fromLocalFile(picture));
    QVERIFY(!index.data(Qt::DecorationRole).value<QIcon>().isNull());
    // One row past the last must give no data.
    QVERIFY(!model.index(model.rowCount(), 0).data(Qt::DisplayRole).isValid());
    // Even a valid index has no child rows: folders are told by virtual paths, not by a tree of
    // indexes.
    QCOMPARE(model.rowCount(index), 0);
    // Lists are compared place by place, so the order of the types counts too.
    QCOMPARE(model.mimeTypes(), QStringList({"text/uri-list", "image/png", "image/tiff", "image/gif", "image/jpeg"}));
    QCOMPARE(model.supportedDropActions(), Qt::CopyAction | Qt::MoveAction);
}

void tst_OvFeaturesModel::toolTipsNameTheWholeNameAndThePlaceOnDisk_data()
{
    // Column names must match the names given to QFETCH in the test itself.
    QTest::addColumn<QString>("virtualPath");
    QTest::addColumn<QString>("toolTip");
    const QString nl = QStringLiteral("\n");
    // A category names the folder the user's own files go to.
    QTest::newRow("root") << "/root" << "root";
    // The expected tip is two lines: the name, then the folder on disk.
    QTest::newRow("pictures") << "/root/Pictures" << "Pictures" + nl + OvSettings::userImageDirectory();
    QTest::newRow("interactivities")
        << "/root/Interactivities" << "Interactivities" + nl + OvSettings::userInteractiveDirectory();
    QTest::newRow("bookmarks, one folder") << "/root/Bookmarks" << "Bookmarks" + nl + OvSettings::userBookmarkDirectory();
    // With no folder on disk to name, the tip is the bare name, with no line break after it.
    QTest::newRow("favourites, none") << "/root/Favorites" << "Favorites";
    QTest::newRow("folder") << "/root/Pictures/holiday" << "holiday" + nl + OvSettings::userImageDirectory() + "/holiday";
    QTest::newRow("picture") << "/root/Pictures/holiday/a.png"
                             << "a.png" + nl + OvSettings::userImageDirectory() + "/holiday/a.png";
}

void tst_OvFeaturesModel::toolTipsNameTheWholeNameAndThePlaceOnDisk()
{
    QFETCH(QString, virtualPath);
    QFETCH(QString, toolTip);
    // This one picture serves the rows for the folder and for the picture; the categories need no
    // file to be listed. It is written again for each row because init() has cleared the folders.
    LibraryFolders::writePicture(OvSettings::userImageDirectory() + QStringLiteral("/holiday/a.png"));
    scan();
    const QModelIndex index = indexOf(*mController->model(), virtualPath);
    QVERIFY(index.isValid());
    QCOMPARE(index.data(Qt::ToolTipRole).toString(), toolTip);
}

void tst_OvFeaturesModel::dragAndDropFlags_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("draggable");
    QTest::addColumn<bool>("droppable");
    // Root, categories and the trash take drops but stay where they are; a folder does both; a
    // picture can only be dragged.
    QTest::newRow("root") << "/root" << false << true;
    QTest::newRow("category") << "/root/Pictures" << false << true;
    QTest::newRow("trash") << "/root/Trash" << false << true;
    QTest::newRow("folder") << "/root/Pictures/B" << true << true;
    QTest::newRow("picture") << "/root/Pictures/a.png" << true << false;
    // A text file is still listed, as the test requires a valid index for it, but it takes part in
    // neither side of a drag.
    QTest::newRow("unknown kind") << "/root/Pictures/t.txt" << false << false;
}

void tst_OvFeaturesModel::dragAndDropFlags()
{
    QFETCH(QString, path);
    QFETCH(bool, draggable);
    QFETCH(bool, droppable);
    const QString pictures = OvSettings::userImageDirectory();
    LibraryFolders::writePicture(pictures + QStringLiteral("/a.png"));
    LibraryFolders::writePicture(pictures + QStringLiteral("/B/b.png"));
    LibraryFolders::write(pictures + QStringLiteral("/t.txt"));
    scan();
    const QModelIndex index = indexOf(*mController->model(), path);
    QVERIFY(index.isValid());
    // Only the two drag and drop bits are tested, so other flags may change without breaking this.
    const Qt::ItemFlags flags = mController->model()->flags(index);
    QCOMPARE(flags.testFlag(Qt::ItemIsDragEnabled), draggable);
    QCOMPARE(flags.testFlag(Qt::ItemIsDropEnabled), droppable);
}

void tst_OvFeaturesModel::payloadOfDraggedElements()
{
    const QString picture = LibraryFolders::writePicture(OvSettings::userImageDirectory() + QStringLiteral("/a.png"));
    const QString sound = LibraryFolders::write(OvSettings::userAudioDirectory() + QStringLiteral("/s.mp3"));
    const QString video = LibraryFolders::write(OvSettings::userVideoDirectory() + QStringLiteral("/v.mp4"));
    scan();
    const OvFeaturesModel &model = *mController->model();
    // The caller owns what mimeData() returns, hence the unique_ptr.
    std::unique_ptr<QMimeData> two(model.mimeData({indexOf(model, QStringLiteral("/root/Pictures/a.png")),
                                                   indexOf(model, QStringLiteral("/root/Audios/s.mp3"))}));
    // The cast gives null for a plain QMimeData, so it is checked before the payload is used.
    const auto *payload = qobject_cast<const OvFeaturesMimeData *>(two.get());
    QVERIFY(payload);
    // The URLs keep the order of the indexes passed in, picture first and sound second.
    QCOMPARE(payload->urls(), QList<QUrl>({QUrl::fromLocalFile(picture), QUrl::fromLocalFile(sound)}));
    // One type number per element in the same order, joined by colons: 8 for the picture and 6 for
    // the sound make "8:6". A single element gives its number with no colon, as the video's "7"
    // below.
    QCOMPARE(payload->data(QStringLiteral("Pelorin/featureTypes")), QByteArray("8:6"));
    QCOMPARE(virtualPaths(payload->features()), QStringList({"/root/Pictures/a.png", "/root/Audios/s.mp3"}));
    // The ordinary URL list is offered beside the library's own format, so a target that knows
    // only files can read the drag too.
    QVERIFY(payload->formats().contains(QStringLiteral("text/uri-list")));

    std::unique_ptr<QMimeData> one(model.mimeData({indexOf(model, QStringLiteral("/root/Movies/v.mp4"))}));
    QCOMPARE(one->data(QStringLiteral("Pelorin/featureTypes")), QByteArray("7"));
    QCOMPARE(one->urls(), QList<QUrl>({QUrl::fromLocalFile(video)}));
}

void tst_OvFeaturesModel::dropsThatDoNothing()
{
    scan();
    OvFeaturesModel &model = *mController->model();
    const int rows = model.rowCount();
    QMimeData text;
    text.setText(QStringLiteral("words"));
    // Row -1 with column 0 is how Qt reports a drop on an item, or on empty space when the parent
    // is invalid, and not between two rows. Plain text holds nothing the library takes, so the
    // drop is refused.
    QVERIFY(!model.dropMimeData(&text, Qt::CopyAction, -1, 0, QModelIndex()));
    QMimeData urls;
    urls.setUrls({QUrl::fromLocalFile(QStringLiteral("/nowhere/a.png"))});
    // Qt::IgnoreAction counts as handled and returns true, yet adds nothing, as the row count at
    // the end confirms.
    QVERIFY(model.dropMimeData(&urls, Qt::IgnoreAction, -1, 0, QModelIndex()));
    // The model has a single column, so a drop on column 1 is refused whatever it carries.
    QVERIFY(!model.dropMimeData(&urls, Qt::CopyAction, -1, 1, QModelIndex()));
    QCOMPARE(model.rowCount(), rows);
}

void tst_OvFeaturesModel::droppedLibraryElementsMoveIntoTheFolder()
{
    const QString pictures = OvSettings::userImageDirectory();
    LibraryFolders::writePicture(pictures + QStringLiteral("/a.png"));
    LibraryFolders::writePicture(pictures + QStringLiteral("/b.png"));
    // An empty folder is enough: the scan lists it and it can be a drop target.
    QDir().mkpath(pictures + QStringLiteral("/Animals"));
    scan();
    OvFeaturesModel &model = *mController->model();
    // This index is used again after the first drop, which holds only while a drop does not shift
    // the rows above it.
    const QModelIndex animals = indexOf(model, QStringLiteral("/root/Pictures/Animals"));
    std::unique_ptr<QMimeData> payload(model.mimeData({indexOf(model, QStringLiteral("/root/Pictures/a.png"))}));
    // Returning true for a move tells the dragging view that it may remove its own rows. Until it
    // does, the element is listed at both its old and its new path.
    QVERIFY(model.dropMimeData(payload.get(), Qt::MoveAction, -1, 0, animals));
    QVERIFY(QFileInfo::exists(pictures + QStringLiteral("/Animals/a.png")));
    QVERIFY(!QFileInfo::exists(pictures + QStringLiteral("/a.png")));
    QVERIFY(indexOf(model, QStringLiteral("/root/Pictures/Animals/a.png")).isValid());
    // The dragging list removes the dragged row itself.
    QVERIFY(indexOf(model, QStringLiteral("/root/Pictures/a.png")).isValid());

    // On no element: into the folder shown.
    mController->setCurrentElement(animals.data(OvFeaturesModel::FeatureRole).value<OvFeature>());
    // reset() frees the first payload once its drop is done.
    payload.reset(model.mimeData({indexOf(model, QStringLiteral("/root/Pictures/b.png"))}));
    QVERIFY(model.dropMimeData(payload.get(), Qt::MoveAction, -1, 0, QModelIndex()));
    QVERIFY(QFileInfo::exists(pictures + QStringLiteral("/Animals/b.png")));

    // On the category: into the user's own folder of it, never the program's.
    const QModelIndex category = indexOf(model, QStringLiteral("/root/Pictures"));
    // b.png is now dragged from Animals, where the drop before put it, back to the category.
    payload.reset(model.mimeData({indexOf(model, QStringLiteral("/root/Pictures/Animals/b.png"))}));
    QVERIFY(model.dropMimeData(payload.get(), Qt::MoveAction, -1, 0, category));
    QVERIFY(QFileInfo::exists(pictures + QStringLiteral("/b.png")));
    QVERIFY(!QFileInfo::exists(OvSettings::applicationImageLibraryDirectory() + QStringLiteral("/b.png")));
    QCOMPARE(mController->featureByFullVirtualPath(QStringLiteral("/root/Pictures/b.png")).fullPath(),
             QUrl::fromLocalFile(pictures + QStringLiteral("/b.png")));
}

void tst_OvFeaturesModel::droppedFilesAreCopiedIntoTheirCategory()
{
    // Stands for a place outside the library; the directory and its files are deleted when the
    // test ends.
    QTemporaryDir outside;
    const QString picture = LibraryFolders::writePicture(outside.filePath(QStringLiteral("p.png")));
    const QString sound = LibraryFolders::write(outside.filePath(QStringLiteral("s.mp3")));
    QDir().mkpath(OvSettings::userImageDirectory() + QStringLiteral("/Animals"));
    scan();
    OvFeaturesModel &model = *mController->model();
    QMimeData drop;
    // A plain QMimeData with URLs, not the library's own payload, so the model treats the files as
    // coming from outside.
    drop.setUrls({QUrl::fromLocalFile(picture), QUrl::fromLocalFile(sound)});
    // Dropped on a folder of Pictures, each file goes to its category's own folder.
    QVERIFY(model.dropMimeData(&drop, Qt::CopyAction, -1, 0, indexOf(model, QStringLiteral("/root/Pictures/Animals"))));
    // The kind of file picks the target: p.png goes to the pictures and s.mp3 to the sounds,
    // although both were dropped on one folder.
    QVERIFY(QFileInfo::exists(OvSettings::userImageDirectory() + QStringLiteral("/p.png")));
    QVERIFY(QFileInfo::exists(OvSettings::userAudioDirectory() + QStringLiteral("/s.mp3")));
    // The source must survive, since outside files are copied and not moved.
    QVERIFY(QFileInfo::exists(picture));
    QVERIFY(indexOf(model, QStringLiteral("/root/Pictures/p.png")).isValid());
    QVERIFY(indexOf(model, QStringLiteral("/root/Audios/s.mp3")).isValid());
    // The same file again: nothing new.
    const int rows = model.rowCount();
    // A repeated drop still returns true, but the row count must not grow.
    QVERIFY(model.dropMimeData(&drop, Qt::CopyAction, -1, 0, QModelIndex()));
    QCOMPARE(model.rowCount(), rows);

    // A picture's data, wherever it is dropped, joins the user's pictures.
    QImage image(5, 5, QImage::Format_RGB32);
    image.fill(Qt::blue);
    // Image data brings no file name or URL, so the model has to make up a name and write the file
    // itself.
    QMimeData data;
    data.setImageData(image);
    QVERIFY(model.dropMimeData(&data, Qt::CopyAction, -1, 0, indexOf(model, QStringLiteral("/root/Movies"))));
    // The varying part of the made-up name is matched by a wildcard; exactly one such file may
    // exist.
    const QStringList imported
        = QDir(OvSettings::userImageDirectory()).entryList({QStringLiteral("ImportedImage-*.png")}, QDir::Files);
    QCOMPARE(imported.size(), 1);
    // New elements join the end of the list, so last() is the imported picture. It is listed with
    // type Item and under Pictures, though it was dropped on Movies.
    QCOMPARE(mController->elements().last().type(), OvFeatureElementType::Item);
    QCOMPARE(mController->elements().last().virtualDirectory(), QStringLiteral("/root/Pictures"));
}

void tst_OvFeaturesModel::folderMovedToTheTrashTakesItsContent()
{
    const QString animals = OvSettings::userImageDirectory() + QStringLiteral("/Animals");
    LibraryFolders::writePicture(animals + QStringLiteral("/cat.png"));
    LibraryFolders::writePicture(animals + QStringLiteral("/dog.png"));
    scan();
    OvFeaturesModel &model = *mController->model();
    const OvFeature folder = featureAt(model, QStringLiteral("/root/Pictures/Animals"));
    // After moveElement() with true as the last argument, the element's old entry is gone from the
    // list, so no view has to remove it. A plain drop leaves that to the dragging view.
    QVERIFY(model.moveElement(folder, mController->trashElement(), true));

    const QString trashed = OvSettings::userTrashDirPath() + QStringLiteral("/Animals");
    QVERIFY(QFileInfo::exists(trashed + QStringLiteral("/cat.png")));
    QVERIFY(QFileInfo::exists(trashed + QStringLiteral("/dog.png")));
    QVERIFY(!QFileInfo::exists(animals));
    // Moving a folder must also give each child a new file path and a new virtual folder;
    // otherwise the children would still point at files that have left.
    for (const char *name : {"cat.png", "dog.png"}) {
        const OvFeature child = mController->featureByFullPath(trashed + QLatin1Char('/') + QLatin1String(name));
        QCOMPARE(child.virtualDirectory(), QStringLiteral("/root/Trash/Animals"));
        QCOMPARE(child.permissions(), 3);
        QVERIFY(child.isInTrash());
    }
    // The folder itself is added after its children, so it is the last element and not dog.png or
    // cat.png.
    const OvFeature moved = mController->elements().last();
    QCOMPARE(moved.fullVirtualPath(), QStringLiteral("/root/Trash/Animals"));
    QCOMPARE(moved.fullPath(), QUrl::fromLocalFile(trashed));
    QCOMPARE(moved.type(), OvFeatureElementType::Folder);
    QVERIFY(!indexOf(model, QStringLiteral("/root/Pictures/Animals")).isValid());
    // The trash shows it at once.
    OvFeaturesProxyModel &proxy = *mController->folderProxy();
    // The proxy narrows the flat list to what lies in one virtual folder: cat.png and dog.png make
    // two rows, without a new scan.
    proxy.setFolder(QStringLiteral("/root/Trash/Animals"));
    QCOMPARE(proxy.rowCount(), 2);
}

void tst_OvFeaturesModel::moveOntoATakenNameKeepsBothFiles()
{
    const QString pictures = OvSettings::userImageDirectory();
    // Both files are called a.png, so their colours tell them apart: if one overwrote the other,
    // its pixel at (0, 0) would change.
    LibraryFolders::writePicture(pictures + QStringLiteral("/a.png"), Qt::red);
    LibraryFolders::writePicture(pictures + QStringLiteral("/B/a.png"), Qt::green);
    scan();
    OvFeaturesModel &model = *mController->model();
    const int rows = model.rowCount();
    const OvFeature source = featureAt(model, QStringLiteral("/root/Pictures/a.png"));
    const OvFeature folder = featureAt(model, QStringLiteral("/root/Pictures/B"));
    // The expected message must be announced before the call that logs it, and the test fails if
    // it does not come.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("could not move .* is there already")));
    QVERIFY(!model.moveElement(source, folder, true));
    QCOMPARE(QImage(pictures + QStringLiteral("/a.png")).pixelColor(0, 0), QColor(Qt::red));
    QCOMPARE(QImage(pictures + QStringLiteral("/B/a.png")).pixelColor(0, 0), QColor(Qt::green));
    QCOMPARE(model.rowCount(), rows);

    // Dropped with another that moves: the drop is no whole move, so the
    // dragging list keeps its rows; the model lists the one that moved
    // where it went, the other where it stays.
    LibraryFolders::writePicture(pictures + QStringLiteral("/c.png"), Qt::blue);
    // c.png is written after the scan, so the controller does not know it; its element is built by
    // hand and added to the model.
    const OvFeature other(QStringLiteral("/root/Pictures/c.png"), QImage(), QStringLiteral("c.png"),
                          QUrl::fromLocalFile(pictures + QStringLiteral("/c.png")), OvFeatureElementType::Image, 3);
    model.addItem(other);
    // The blocked a.png comes first and c.png second, so c.png moves only if one failure does not
    // stop the rest of the drop.
    std::unique_ptr<QMimeData> payload(
        model.mimeData({indexOf(model, QStringLiteral("/root/Pictures/a.png")),
                        indexOf(model, QStringLiteral("/root/Pictures/c.png"))}));
    // One announcement covers one message, so the second refusal needs its own.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("could not move .* is there already")));
    QVERIFY(!model.dropMimeData(payload.get(), Qt::MoveAction, -1, 0, indexOf(model, QStringLiteral("/root/Pictures/B"))));
    QVERIFY(QFileInfo::exists(pictures + QStringLiteral("/B/c.png")));
    // Because the drop returned false, no view will remove rows, and the model itself must drop
    // the old entry of c.png. Hence a.png once, c.png no longer at its old path and once in B.
    QCOMPARE(countOf(*mController, QStringLiteral("/root/Pictures/a.png")), 1);
    QCOMPARE(countOf(*mController, QStringLiteral("/root/Pictures/c.png")), 0);
    QCOMPARE(countOf(*mController, QStringLiteral("/root/Pictures/B/c.png")), 1);
}

void tst_OvFeaturesModel::elementOutOfTheTrashGoesBackWhereItCameFrom()
{
    const QString holiday = OvSettings::userImageDirectory() + QStringLiteral("/holiday");
    // The former folder exists when the move starts, so the register points at a real place.
    QDir().mkpath(holiday);
    trashedPicture(holiday, QStringLiteral("/root/Pictures/holiday"));
    QDir().mkpath(OvSettings::userImageDirectory() + QStringLiteral("/other"));
    scan();
    OvFeaturesModel &model = *mController->model();
    const OvFeature trashed = featureAt(model, QStringLiteral("/root/Trash/a.png"));
    const OvFeature other = featureAt(model, QStringLiteral("/root/Pictures/other"));
    // Dropped on "other", but the register names "holiday": for the file on disk the register wins
    // over the drop target.
    QVERIFY(model.moveElement(trashed, other, true));
    QVERIFY(QFileInfo::exists(holiday + QStringLiteral("/a.png")));
    QVERIFY(!QFileInfo::exists(OvSettings::userImageDirectory() + QStringLiteral("/other/a.png")));
    const OvFeature moved = mController->elements().last();
    // Its file went home; its element shows where it was dropped.
    QCOMPARE(moved.fullVirtualPath(), QStringLiteral("/root/Pictures/other/a.png"));
    QCOMPARE(moved.fullPath(), QUrl::fromLocalFile(holiday + QStringLiteral("/a.png")));
    QCOMPARE(countOf(*mController, QStringLiteral("/root/Trash/a.png")), 0);
}

void tst_OvFeaturesModel::ordinaryMoveIgnoresTheTrashRegister()
{
    const QString pictures = OvSettings::userImageDirectory();
    QDir().mkpath(pictures + QStringLiteral("/holiday"));
    QDir().mkpath(pictures + QStringLiteral("/other"));
    LibraryFolders::writePicture(pictures + QStringLiteral("/a.png"));
    // The trash gets a file of the same name with a register entry naming "holiday". A lookup by
    // name alone would send the ordinary picture there too.
    trashedPicture(pictures + QStringLiteral("/holiday"), QStringLiteral("/root/Pictures/holiday"));
    scan();
    OvFeaturesModel &model = *mController->model();
    const OvFeature source = featureAt(model, QStringLiteral("/root/Pictures/a.png"));
    const OvFeature other = featureAt(model, QStringLiteral("/root/Pictures/other"));
    QVERIFY(model.moveElement(source, other, true));
    QVERIFY(QFileInfo::exists(pictures + QStringLiteral("/other/a.png")));
    QVERIFY(!QFileInfo::exists(pictures + QStringLiteral("/holiday/a.png")));
}

void tst_OvFeaturesModel::registerPointingOutsideTheUserFoldersIsNotFollowed()
{
    QTemporaryDir elsewhere;
    QDir().mkpath(OvSettings::userImageDirectory() + QStringLiteral("/other"));
    // The virtual folder in this entry is an ordinary one, so it is the folder on disk, outside
    // the user's folders, that rules the entry out.
    trashedPicture(elsewhere.path(), QStringLiteral("/root/Pictures"));
    scan();
    OvFeaturesModel &model = *mController->model();
    const OvFeature trashed = featureAt(model, QStringLiteral("/root/Trash/a.png"));
    const OvFeature other = featureAt(model, QStringLiteral("/root/Pictures/other"));
    // The move itself still succeeds and falls back to the folder it was dropped on.
    QVERIFY(model.moveElement(trashed, other, true));
    QVERIFY(!QFileInfo::exists(elsewhere.filePath(QStringLiteral("a.png"))));
    QVERIFY(QFileInfo::exists(OvSettings::userImageDirectory() + QStringLiteral("/other/a.png")));
}

void tst_OvFeaturesModel::removeRows_data()
{
    QTest::addColumn<int>("elements");
    QTest::addColumn<bool>("removed");
    // The test removes three rows from row 2, that is rows 2, 3 and 4. Four elements end at row 3,
    // so the call is refused; five end at row 4, so it works and leaves two.
    QTest::newRow("beyond the end") << 4 << false;
    QTest::newRow("up to the end") << 5 << true;
}

void tst_OvFeaturesModel::removeRows()
{
    // The model gets a pointer to this list, so the list is declared first and outlives it.
    QList<OvFeature> list;
    QFETCH(int, elements);
    for (int i = 0; i < elements; ++i)
        list << OvFeature(QStringLiteral("/root/e%1").arg(i), QImage(), QString(), QUrl(), OvFeatureElementType::Image);
    OvFeaturesController controller;
    OvFeaturesModel model(&list, &controller);
    QFETCH(bool, removed);
    // Removal is all or nothing: a range reaching past the end leaves the list whole and does not
    // remove the rows that do exist.
    QCOMPARE(model.removeRows(2, 3), removed);
    QCOMPARE(model.rowCount(), removed ? 2 : elements);
    QVERIFY(!model.removeRows(-1, 1));
    // 7 lies past the end in both rows of the table and -1 before the start; both calls must leave
    // the list as it is.
    model.removeItemAt(7);
    model.removeItemAt(-1);
    QCOMPARE(model.rowCount(), removed ? 2 : elements);
    // A plain string must match the logged message exactly, including its unusual capitals.
    QTest::ignoreMessage(QtDebugMsg, "no matches in deleting item from OvFEaturesModel");
    model.removeItem(OvFeature(QStringLiteral("/root/none"), QImage(), QString(), QUrl(), OvFeatureElementType::Image));
}

void tst_OvFeaturesModel::removeFavoriteItemLeavesTheOriginal()
{
    const QString picture = LibraryFolders::writePicture(OvSettings::userImageDirectory() + QStringLiteral("/a.png"));
    scan();
    // The same file is now listed twice, under Pictures and under Favorites, so removing one entry
    // must be told apart from removing the other.
    mController->addToFavorite(QUrl::fromLocalFile(picture));
    QCOMPARE(countOf(*mController, QStringLiteral("/root/Favorites/a.png")), 1);
    // Another file, on this file system.
    mController->model()->removeFavoriteItem(QUrl::fromLocalFile(picture).toString().toUpper());
    // The upper-case URL differs from the stored one only by case and must not match, so the
    // favourite stays.
    QCOMPARE(countOf(*mController, QStringLiteral("/root/Favorites/a.png")), 1);
    mController->model()->removeFavoriteItem(QUrl::fromLocalFile(picture).toString());
    QCOMPARE(countOf(*mController, QStringLiteral("/root/Favorites/a.png")), 0);
    QCOMPARE(countOf(*mController, QStringLiteral("/root/Pictures/a.png")), 1);
}

void tst_OvFeaturesModel::renameOnDiskAndInTheList()
{
    const QString pictures = OvSettings::userImageDirectory();
    LibraryFolders::writePicture(pictures + QStringLiteral("/Cat.JPG"));
    LibraryFolders::writePicture(pictures + QStringLiteral("/taken.jpg"));
    scan();
    OvFeaturesModel &model = *mController->model();
    // Not const, because renameElement() also updates the element passed in; its new name is
    // checked below.
    OvFeature cat = featureAt(model, QStringLiteral("/root/Pictures/Cat.JPG"));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("cannot rename .* the name is taken")));
    // The new name is given without an extension. Cat.JPG keeps its own in lower case, so "taken"
    // becomes taken.jpg, which exists, and the rename is refused.
    QVERIFY(!model.renameElement(cat, QStringLiteral("taken")));
    QVERIFY(QFileInfo::exists(pictures + QStringLiteral("/Cat.JPG")));
    // The same element is used again, so the refused rename must have left it fit for use. "Tiger"
    // becomes Tiger.jpg.
    QVERIFY(model.renameElement(cat, QStringLiteral("Tiger")));
    QVERIFY(QFileInfo::exists(pictures + QStringLiteral("/Tiger.jpg")));
    QCOMPARE(cat.name(), QStringLiteral("Tiger.jpg"));
    QVERIFY(indexOf(model, QStringLiteral("/root/Pictures/Tiger.jpg")).isValid());
    QVERIFY(!indexOf(model, QStringLiteral("/root/Pictures/Cat.JPG")).isValid());
}

void tst_OvFeaturesModel::picturesGetTheirThumbnailWhenShown()
{
    LibraryFolders::writePicture(OvSettings::userImageDirectory() + QStringLiteral("/wide.png"), Qt::blue,
                                 QSize(1000, 500));
    scan();
    OvFeaturesModel &model = *mController->model();
    const QModelIndex index = indexOf(model, QStringLiteral("/root/Pictures/wide.png"));
    // Connected before the first request for the icon, since that request starts the loading.
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    const QIcon waiting = index.data(Qt::DecorationRole).value<QIcon>();
    QVERIFY(!waiting.isNull());
    QVERIFY(changed.wait(10000));
    // The first argument of dataChanged is the top-left index: the signal must name the row of
    // this picture.
    QCOMPARE(changed.first().at(0).toModelIndex(), index);
    // Asking again now gives the real thumbnail. 1000 by 500 fitted into a 128 pixel square keeps
    // its 2:1 shape, so 128 by 64.
    const QPixmap shown = index.data(Qt::DecorationRole).value<QIcon>().pixmap(128, 128);
    QCOMPARE(shown.size(), QSize(128, 64));
    QCOMPARE(shown.toImage().pixelColor(60, 30), QColor(Qt::blue));
}

void tst_OvFeaturesModel::pictureGoneSinceTheScanShowsAsNotFound()
{
    const QString picture = LibraryFolders::writePicture(OvSettings::userImageDirectory() + QStringLiteral("/gone.png"),
                                                         Qt::blue, QSize(50, 50));
    scan();
    // Removed after the scan, so the element is still listed but its file can no longer be read.
    QVERIFY(QFile::remove(picture));
    OvFeaturesModel &model = *mController->model();
    const QModelIndex index = indexOf(model, QStringLiteral("/root/Pictures/gone.png"));
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression(QStringLiteral("cannot read the picture .*gone.png")));
    // The returned icon is not needed; the call only starts the loading that fails.
    index.data(Qt::DecorationRole);
    QVERIFY(changed.wait(10000));
    const QImage shown = index.data(Qt::DecorationRole).value<QIcon>().pixmap(96, 96).toImage();
    // The expected picture is read from the same resource, so the test holds if the artwork
    // changes. Size and two points are compared, not every pixel.
    const QImage notFound(QStringLiteral(":images/libpalette/notFound.png"));
    QCOMPARE(shown.size(), notFound.size());
    QCOMPARE(shown.pixelColor(48, 30), notFound.pixelColor(48, 30));
    QCOMPARE(shown.pixelColor(48, 70), notFound.pixelColor(48, 70));
}

// Provides main() with the Qt application object that icons and pixmaps need, and runs the slots.
// The .moc file is included because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(tst_OvFeaturesModel)
#include "tst_OvFeaturesModel.moc"
