/*
 * Builds a controller over a small tree of real files, waits for its scan, and attaches two list
 * views to it, one for the content and one for the path. The tests then change the folder shown,
 * search, add folders or scan again, and read the result back through the models of those views.
 * The content view switches between two proxies, one for the folder and one for the search, and
 * much of the checking is about which of them is in place. Expected rows are full virtual paths,
 * taken from the tree that init() writes.
 */
#include "LibraryFixture.h"

#include "library/OvFeaturesItemDelegate.h"
#include "library/OvFeaturesPathItemDelegate.h"
#include "library/OvFeaturesPathProxyModel.h"
#include "library/OvFeaturesProxyModel.h"
#include "library/OvFeaturesSearchProxyModel.h"

#include <QListView>

// What the library's lists show of the controller: the folder shown and
// its path, the search, the folders made in it and a new scan.
class tst_OvFeaturesControllerViews : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void listsAreSetUp();
    void folderAndPathFollowTheFolderShown();
    void elementsByListName();
    void searchNeedsTwoCharacters();
    void namesOfTheFoldersShown();
    void newFolders_data();
    void newFolders();
    void rescanListsTheFoldersAgain();

private:
    std::unique_ptr<LibraryFolders> mFolders;
    std::unique_ptr<OvFeaturesController> mLibrary;
    std::unique_ptr<QListView> mList;
    // The views show models that belong to the controller, so cleanup() deletes them before it.
    std::unique_ptr<QListView> mPath;
};

void tst_OvFeaturesControllerViews::initTestCase()
{
    mFolders = std::make_unique<LibraryFolders>();
}

void tst_OvFeaturesControllerViews::init()
{
    LibraryFolders::clear();
    const QString pictures = OvSettings::userImageDirectory();
    LibraryFolders::writePicture(pictures + "/cat.png");
    LibraryFolders::writePicture(pictures + "/Animals/dog.png");
    // Animals holds both a picture and a folder with a picture, so a test can tell direct children
    // from deeper ones.
    LibraryFolders::writePicture(pictures + "/Animals/Cats/tom.png");
    LibraryFolders::write(OvSettings::userAudioDirectory() + "/meow.mp3");
    mLibrary = std::make_unique<OvFeaturesController>();
    // The scan needs no call beyond the constructor. The spy is attached before the event loop
    // runs again, and wait() fails the setup if no signal comes within ten seconds.
    QSignalSpy finished(mLibrary.get(), &OvFeaturesController::scanFinished);
    QVERIFY(finished.wait(10000));
    mList = std::make_unique<QListView>();
    // The views carry the same names that getFeature() takes to tell the two lists apart. They are
    // set before the views are handed to the controller.
    mList->setObjectName(OvFeaturesController::featureListName);
    mPath = std::make_unique<QListView>();
    mPath->setObjectName(OvFeaturesController::pathListName);
    mLibrary->assignFeaturesListView(mList.get());
    mLibrary->assignPathListView(mPath.get());
}

void tst_OvFeaturesControllerViews::cleanup()
{
    mList.reset();
    mPath.reset();
    mLibrary.reset();
}

void tst_OvFeaturesControllerViews::listsAreSetUp()
{
    QCOMPARE(mList->model(), mLibrary->folderProxy());
    // With no search running, the current list model is the folder proxy.
    QCOMPARE(mLibrary->currentListModel(), mLibrary->folderProxy());
    QCOMPARE(mList->iconSize(), QSize(40, 40));
    QCOMPARE(mList->gridSize(), QSize(60, 60));
    QCOMPARE(mList->viewMode(), QListView::IconMode);
    QCOMPARE(mList->dragDropMode(), QAbstractItemView::DragDrop);
    QCOMPARE(mList->selectionMode(), QAbstractItemView::ContiguousSelection);
    // The cast gives null for a delegate of another class, so this checks the type and not just
    // that one is set.
    QVERIFY(qobject_cast<OvFeaturesItemDelegate *>(mList->itemDelegate()));

    QCOMPARE(mPath->model(), mLibrary->pathProxy());
    QCOMPARE(mPath->iconSize(), QSize(30, 30));
    QCOMPARE(mPath->gridSize(), QSize(50, 40));
    QCOMPARE(mPath->height(), 60);
    QCOMPARE(mPath->selectionMode(), QAbstractItemView::NoSelection);
    // The path list takes drops but starts no drags, unlike the element list above, which does
    // both.
    QCOMPARE(mPath->dragDropMode(), QAbstractItemView::DropOnly);
    QCOMPARE(mPath->flow(), QListView::LeftToRight);
    // One row without wrapping and without a scroll bar keeps the path on a single line inside the
    // fixed height.
    QVERIFY(!mPath->isWrapping());
    QCOMPARE(mPath->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QVERIFY(qobject_cast<OvFeaturesPathItemDelegate *>(mPath->itemDelegate()));
}

void tst_OvFeaturesControllerViews::folderAndPathFollowTheFolderShown()
{
    mLibrary->setCurrentElement(mLibrary->featureByFullVirtualPath("/root/Pictures/Animals"));
    mLibrary->siftElements("/root/Pictures/Animals");
    // Only direct children are shown: tom.png lies one level deeper, in Cats, and stays out.
    QCOMPARE(rowsOf(*mList->model()), QStringList({"/root/Pictures/Animals/Cats", "/root/Pictures/Animals/dog.png"}));
    // The path list holds each folder from the root down to the one shown, in that order.
    QCOMPARE(rowsOf(*mPath->model()), QStringList({"/root", "/root/Pictures", "/root/Pictures/Animals"}));
    // The folder fills while elements arrive.
    mLibrary->model()->addItem(ElementLibrary::element("/root/Pictures/Animals/ant.png", OvFeatureElementType::Image));
    // The new picture takes row 1, which dog.png held before. It is sorted in although it was
    // added last, with no scan and no new call to siftElements().
    QCOMPARE(rowsOf(*mList->model()).at(1), QStringLiteral("/root/Pictures/Animals/ant.png"));
}

void tst_OvFeaturesControllerViews::elementsByListName()
{
    mLibrary->siftElements("/root/Pictures");
    // Row 0 of the path is /root, so row 1 is Pictures. The other list has Animals in row 0.
    const QModelIndex inPath = mPath->model()->index(1, 0);
    const QModelIndex inList = mList->model()->index(0, 0);
    QCOMPARE(mLibrary->getFeature(inPath, OvFeaturesController::pathListName).fullVirtualPath(),
             QStringLiteral("/root/Pictures"));
    QCOMPARE(mLibrary->getFeature(inList, OvFeaturesController::featureListName).fullVirtualPath(),
             QStringLiteral("/root/Pictures/Animals"));
    // An unknown list name gives an element with an empty path, which is how callers can tell that
    // nothing was found.
    QVERIFY(mLibrary->getFeature(inList, QStringLiteral("Other")).fullPath().isEmpty());
    // An index of one list is not read through the other.
    QVERIFY(mLibrary->getFeature(inList, OvFeaturesController::pathListName).fullPath().isEmpty());
}

void tst_OvFeaturesControllerViews::searchNeedsTwoCharacters()
{
    mLibrary->siftElements("/root/Pictures");
    // The letter occurs in cat.png, so it is the length of the text, not a lack of matches, that
    // keeps the folder in view.
    mLibrary->searchStarted("c", mList.get());
    QCOMPARE(mList->model(), mLibrary->folderProxy());
    mLibrary->searchStarted("ow", mList.get());
    QCOMPARE(mList->model(), mLibrary->searchProxy());
    QCOMPARE(mLibrary->currentListModel(), mLibrary->searchProxy());
    // The match is in the middle of the name and in another category, so a search is not bound to
    // the start of a name or to the folder shown.
    QCOMPARE(rowsOf(*mList->model()), QStringList({"/root/Audios/meow.mp3"}));
    mLibrary->searchStarted("", mList.get());
    QCOMPARE(mList->model(), mLibrary->folderProxy());
    // Back to Animals and cat.png: the folder chosen before the search is still in effect.
    QCOMPARE(rowsOf(*mList->model()).size(), 2);
}

void tst_OvFeaturesControllerViews::namesOfTheFoldersShown()
{
    mLibrary->siftElements("/root/Pictures");
    // Names only, without paths. The picture beside Animals is left out, and so is Cats, which
    // lies one level deeper.
    QCOMPARE(mLibrary->currentFolderNames(), QStringList({"Animals"}));
    mLibrary->siftElements("/root/Pictures/Animals");
    QCOMPARE(mLibrary->currentFolderNames(), QStringList({"Cats"}));
}

void tst_OvFeaturesControllerViews::newFolders_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("name");
    // The path the folder should get, starting with its category. Empty means that the name or the
    // place must be refused.
    QTest::addColumn<QString>("made");
    QTest::newRow("in a category") << "/root/Pictures"
                                   << "Trips"
                                   << "Pictures/Trips";
    QTest::newRow("in a folder") << "/root/Pictures/Animals"
                                 << "Birds"
                                 << "Pictures/Animals/Birds";
    QTest::newRow("at the root") << "/root"
                                 << "Nowhere"
                                 << "";
    QTest::newRow("up") << "/root/Pictures"
                        << ".."
                        << "";
    QTest::newRow("hidden") << "/root/Pictures"
                            << ".notes"
                            << "";
    QTest::newRow("with a slash") << "/root/Pictures"
                                  << "a/b"
                                  << "";
    // Two spaces are not an empty string, so a plain test for emptiness would let this name
    // through.
    QTest::newRow("blank") << "/root/Pictures"
                           << "  "
                           << "";
    QTest::newRow("in the favourites") << "/root/Favorites"
                                       << "Mine"
                                       << "";
}

void tst_OvFeaturesControllerViews::newFolders()
{
    QFETCH(QString, folder);
    QFETCH(QString, name);
    QFETCH(QString, made);
    // addNewFolder() gets only a name. The parent is the current element, so that has to be set
    // first.
    mLibrary->setCurrentElement(mLibrary->featureByFullVirtualPath(folder));
    const int elements = mLibrary->elements().size();
    // Hidden entries are included, otherwise a .notes folder made by mistake would go unnoticed.
    const QStringList before = QDir(OvSettings::userImageDirectory()).entryList(QDir::AllEntries | QDir::Hidden);
    QCOMPARE(mLibrary->addNewFolder(name), !made.isEmpty());
    if (made.isEmpty()) {
        QCOMPARE(mLibrary->elements().size(), elements);
        QCOMPARE(QDir(OvSettings::userImageDirectory()).entryList(QDir::AllEntries | QDir::Hidden), before);
        // Looks for a folder made at the root of the file system, as an empty parent path would
        // cause. Names with a leading dot are skipped, since the root followed by two dots exists
        // anyway.
        if (!name.startsWith('.'))
            QVERIFY(!QFileInfo::exists(QDir::rootPath() + name));
        return;
    }
    // Cuts the category's eight letters and keeps the slash: Pictures/Trips becomes /Trips, which
    // is added to the user's picture folder.
    const QString path = OvSettings::userImageDirectory() + made.mid(QStringLiteral("Pictures").size());
    QVERIFY(QFileInfo(path).isDir());
    // A new folder is appended, so it is the last element.
    const OvFeature element = mLibrary->elements().last();
    QCOMPARE(element.fullVirtualPath(), folder + "/" + name);
    QCOMPARE(element.fullPath(), QUrl::fromLocalFile(path));
    QCOMPARE(element.type(), OvFeatureElementType::Folder);
    QCOMPARE(element.permissions(), 15);
}

void tst_OvFeaturesControllerViews::rescanListsTheFoldersAgain()
{
    LibraryFolders::writePicture(OvSettings::userImageDirectory() + "/new.png");
    // Attached before the rescan starts, so that its signal cannot be missed.
    QSignalSpy finished(mLibrary.get(), &OvFeaturesController::scanFinished);
    mLibrary->rescanModel();
    QVERIFY(finished.wait(10000));
    QStringList pictures;
    for (const OvFeature &element : mLibrary->elements()) {
        if (element.virtualDirectory().startsWith("/root/Pictures"))
            pictures << element.fullVirtualPath();
    }
    // Sorting makes the check independent of the scan order. It compares by character code, so
    // Animals comes before cat.png. Because the whole list is compared, a folder listed twice by
    // the second scan would fail as well.
    pictures.sort();
    QCOMPARE(
        pictures,
        QStringList({"/root/Pictures/Animals", "/root/Pictures/Animals/Cats", "/root/Pictures/Animals/Cats/tom.png",
                     "/root/Pictures/Animals/dog.png", "/root/Pictures/cat.png", "/root/Pictures/new.png"}));
}

QTEST_MAIN(tst_OvFeaturesControllerViews)
#include "tst_OvFeaturesControllerViews.moc"
