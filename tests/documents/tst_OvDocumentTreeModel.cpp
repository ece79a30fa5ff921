/*
 * Builds a new tree model for each test, fills it with proxies from a fake store and checks the
 * rows, the documents' metadata and the store's log after each change. Paths lead to folders,
 * which are made on demand; a document's subject decides its folder, and renaming or moving a
 * folder writes new subjects into the documents below it. A model tester watches the rows during
 * each test. The store outlives the models, and its log is cleared after the setup so that it
 * holds just the calls under test. Indexes that must survive inserted or moved rows are kept as
 * persistent ones.
 */
#include "FakePersistenceManager.h"

#include "app/OvMimeData.h"
#include "app/OvSettings.h"
#include "app/OvStringUtils.h"
#include "documents/OvDocumentTreeMimeData.h"
#include "documents/OvDocumentTreeModel.h"
#include "documents/OvDocumentTreeNode.h"

#include <QAbstractItemModelTester>
#include <QBrush>
#include <QFont>
#include <QIcon>
#include <QPointer>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QtTest>

class tst_OvDocumentTreeModel : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();
    void freshModelHasTheFixedFolders();
    void goToFindsAndCreatesFolders_data();
    void goToFindsAndCreatesFolders();
    void goToStepsOnlyThroughFolders();
    void documentsLandByTheirSubject();
    void childrenAreSorted();
    void renamedFolderIsStillFound();
    void folderRenameRewritesSubjectsBelow();
    void namesAreTakenLiterally();
    void renameRefusals_data();
    void renameRefusals();
    void uniqueNames_data();
    void uniqueNames();
    void copiedFolderGetsAFreeName();
    void moveRefusals();
    void moveRewritesSubjectAndKeepsTheProxy();
    void copyModeDuplicatesTheDocument();
    void moveDropClonesAndFollowsTheCurrentDocument();
    void dropIntoOwnDescendantCopiesNothing();
    void flags_data();
    void flags();
    void removeRowsRemovesExactlyThoseRows();
    void dateRoles();
    void iconsShowWhatARowIs();
    void dragPayload();
    void pageDropAppendsThePages();
    void lookups();

private:
    OvDocumentProxy *document(const QString &name, const QString &subject = QString(),
                              const QString &date = QStringLiteral("2012-03-05T13:07:09Z"));
    QModelIndex child(const QModelIndex &parent, const QString &name) const;

    // One store for the whole run, made in initTestCase() and deleted at the end; pages and log
    // entries would carry over from test to test if its log were not cleared in init().
    FakePersistenceManager *mStore = nullptr;
    OvDocumentTreeModel *mModel = nullptr;
    // Attached to the model for the length of one test. It checks the model's consistency whenever
    // rows change, so a test can fail here without a comparison of its own.
    QAbstractItemModelTester *mTester = nullptr;
};

void tst_OvDocumentTreeModel::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    mStore = new FakePersistenceManager;
}

void tst_OvDocumentTreeModel::cleanupTestCase()
{
    delete mStore;
}

void tst_OvDocumentTreeModel::init()
{
    mModel = new OvDocumentTreeModel;
    // In QtTest mode a broken model rule is reported as a failure of the running test, not just as
    // a logged warning.
    mTester = new QAbstractItemModelTester(mModel, QAbstractItemModelTester::FailureReportingMode::QtTest);
    mStore->log.clear();
}

void tst_OvDocumentTreeModel::cleanup()
{
    // The tester observes the model, so it goes before it.
    delete mTester;
    delete mModel;
}

// Writes the metadata straight into the proxy and does not add it to the model; the caller does
// that. Creation and update date start out equal, so a test that needs them to differ sets
// updatedAtKey afterwards. Without a subject, the document belongs to the untitled folder.
OvDocumentProxy *tst_OvDocumentTreeModel::document(const QString &name, const QString &subject,
                                                   const QString &date)
{
    OvDocumentProxy *proxy = mStore->makeDocument({0});
    proxy->setMetaData(OvDocumentProxy::lessonKey, name);
    proxy->setMetaData(OvDocumentProxy::subjectKey, subject);
    proxy->setMetaData(OvDocumentProxy::dateKey, date);
    proxy->setMetaData(OvDocumentProxy::updatedAtKey, date);
    return proxy;
}

// Compares node names, not the text a view shows: the first top folder is found as "MyDocuments",
// not "My documents". The first match wins, and no match gives an invalid index.
QModelIndex tst_OvDocumentTreeModel::child(const QModelIndex &parent, const QString &name) const
{
    for (int row = 0; row < mModel->rowCount(parent); ++row) {
        const QModelIndex index = mModel->index(row, 0, parent);
        if (mModel->nodeFromIndex(index)->nodeName() == name)
            return index;
    }
    return QModelIndex();
}

void tst_OvDocumentTreeModel::freshModelHasTheFixedFolders()
{
    QCOMPARE(mModel->rowCount(), 3);
    QCOMPARE(mModel->columnCount(), 3);
    // The node names stay fixed and serve in paths and subjects, while the texts compared below
    // are what the user reads.
    QCOMPARE(mModel->nodeNameList(QModelIndex()), QStringList({"MyDocuments", "Models", "_Trash:"}));
    QCOMPARE(mModel->index(0, 0).data().toString(), QStringLiteral("My documents"));
    QCOMPARE(mModel->index(1, 0).data().toString(), QStringLiteral("Models"));
    QCOMPARE(mModel->index(2, 0).data().toString(), QStringLiteral("Trash"));
    QCOMPARE(QModelIndex(mModel->myDocumentsIndex()), mModel->index(0, 0));
    QCOMPARE(QModelIndex(mModel->modelsIndex()), mModel->index(1, 0));
    QCOMPARE(QModelIndex(mModel->trashIndex()), mModel->index(2, 0));
    const QModelIndex untitled = mModel->untitledDocumentsIndex();
    QCOMPARE(untitled, mModel->index(0, 0, mModel->index(0, 0)));
    QCOMPARE(untitled.data().toString(), QStringLiteral("Untitled documents"));
    QCOMPARE(mModel->nodeFromIndex(untitled)->nodeName(), QStringLiteral("UntitledDocuments"));
    QVERIFY(mModel->isCatalog(mModel->trashIndex()));
    // Only the three top folders are catalogs; the untitled folder is constant, meaning it cannot
    // be renamed or moved, but it is an ordinary child of the first.
    QVERIFY(!mModel->isCatalog(untitled));
    QVERIFY(mModel->isConstant(untitled));
    // A top folder's virtual path begins with a slash, while a deeper one's does not. Code that
    // compares or joins these paths has to allow for both forms.
    QCOMPARE(mModel->virtualPathForIndex(mModel->myDocumentsIndex()), QStringLiteral("/MyDocuments"));
    QCOMPARE(mModel->virtualPathForIndex(mModel->trashIndex()), QStringLiteral("/_Trash:"));
    QCOMPARE(mModel->virtualPathForIndex(untitled), QStringLiteral("MyDocuments/UntitledDocuments"));
    QCOMPARE(mModel->virtualDirForIndex(mModel->modelsIndex()), QString());
}

void tst_OvDocumentTreeModel::goToFindsAndCreatesFolders_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("virtualPath");
    QTest::addColumn<int>("newFolders");
    // A path without any name leads to the untitled folder, and so does one made of slashes only,
    // since empty parts are skipped.
    QTest::newRow("empty") << "" << "MyDocuments/UntitledDocuments" << 0;
    QTest::newRow("slashes only") << "//" << "MyDocuments/UntitledDocuments" << 0;
    // A path whose first part is no top folder starts below My documents, so "A/B" creates both A
    // and B there. "Models/X" names a top folder and creates only X.
    QTest::newRow("relative") << "A/B" << "MyDocuments/A/B" << 2;
    QTest::newRow("my documents") << "/MyDocuments" << "/MyDocuments" << 0;
    QTest::newRow("trash") << "/_Trash:" << "/_Trash:" << 0;
    QTest::newRow("models") << "Models/X" << "Models/X" << 1;
    QTest::newRow("untitled") << "MyDocuments/UntitledDocuments" << "MyDocuments/UntitledDocuments" << 0;
    QTest::newRow("double slashes") << "MyDocuments//A//B/" << "MyDocuments/A/B" << 2;
}

void tst_OvDocumentTreeModel::goToFindsAndCreatesFolders()
{
    QFETCH(QString, path);
    QFETCH(QString, virtualPath);
    QFETCH(int, newFolders);
    QSignalSpy inserted(mModel, &QAbstractItemModel::rowsInserted);
    const QModelIndex folder = mModel->goTo(path);
    QVERIFY(folder.isValid());
    QVERIFY(mModel->isFolder(folder));
    QCOMPARE(mModel->virtualPathForIndex(folder), virtualPath);
    // Folders are inserted one at a time, so the signal count equals the number of new folders; a
    // path that exists already emits nothing.
    QCOMPARE(inserted.count(), newFolders);
    // A second visit finds the same folder.
    QCOMPARE(mModel->goTo(path), folder);
    QCOMPARE(inserted.count(), newFolders);
}

void tst_OvDocumentTreeModel::goToStepsOnlyThroughFolders()
{
    // A document called A lies where the path expects a folder A. Names may coincide between the
    // two kinds, so goTo() has to pass over the document and create a folder beside it.
    OvDocumentProxy *proxy = document(QStringLiteral("A"), QStringLiteral("/MyDocuments"));
    mModel->addDocument(proxy);
    const QModelIndex folder = mModel->goTo(QStringLiteral("A/B"));
    QVERIFY(folder.isValid());
    QCOMPARE(mModel->virtualPathForIndex(folder), QStringLiteral("MyDocuments/A/B"));
    QVERIFY(mModel->isFolder(folder.parent()));
    QVERIFY(mModel->indexForProxy(proxy).isValid());
}

void tst_OvDocumentTreeModel::documentsLandByTheirSubject()
{
    OvDocumentProxy *untitled = document(QStringLiteral("first"));
    mModel->addDocument(untitled);
    QCOMPARE(mModel->indexForProxy(untitled).parent(), QModelIndex(mModel->untitledDocumentsIndex()));

    OvDocumentProxy *deep = document(QStringLiteral("second"), QStringLiteral("MyDocuments/Maths/Algebra"));
    // The folders Maths and Algebra do not exist yet; adding the document creates them from its
    // subject.
    mModel->addDocument(deep);
    const QModelIndex index = mModel->indexForProxy(deep);
    QCOMPARE(mModel->virtualPathForIndex(index.parent()), QStringLiteral("MyDocuments/Maths/Algebra"));
    QCOMPARE(index.data().toString(), QStringLiteral("second"));
    QCOMPARE(mModel->proxyForIndex(index), deep);

    OvDocumentProxy *nameless = document(QString());
    const int before = mModel->rowCount(mModel->untitledDocumentsIndex());
    mModel->addDocument(nameless);
    // Without a name the document is not added, so the model does not take it over and the test
    // has to delete it.
    QVERIFY(!mModel->indexForProxy(nameless).isValid());
    QCOMPARE(mModel->rowCount(mModel->untitledDocumentsIndex()), before);
    delete nameless;

    // A null document has to be ignored; reaching the end of the test without a crash is the
    // check.
    mModel->addDocument(nullptr);
}

void tst_OvDocumentTreeModel::childrenAreSorted()
{
    const QModelIndex folder = mModel->goTo(QStringLiteral("Sorted"));
    mModel->addDocument(document(QStringLiteral("old"), QString(), QStringLiteral("2010-01-01T10:00:00Z")), folder);
    mModel->addFolder(QStringLiteral("a"), folder);
    mModel->addDocument(document(QStringLiteral("new"), QString(), QStringLiteral("2014-01-01T10:00:00Z")), folder);
    mModel->addFolder(QStringLiteral("B"), folder);
    mModel->addDocument(document(QStringLiteral("middle"), QString(), QStringLiteral("2012-01-01T10:00:00Z")), folder);
    // Folders come first, by name with capitals ahead of small letters, so B precedes a. Documents
    // follow by date, newest first: 2014, 2012, 2010. The order of insertion plays no part.
    QCOMPARE(mModel->nodeNameList(folder), QStringList({"B", "a", "new", "middle", "old"}));
}

void tst_OvDocumentTreeModel::renamedFolderIsStillFound()
{
    // Folders are found by halving their sorted names; a rename that puts a
    // name out of order must not hide it, nor any other folder.
    const QModelIndex parent = mModel->goTo(QStringLiteral("Renamed"));
    for (const QString &name : {QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d")})
        mModel->addFolder(name, parent);
    // Persistent, so that it still points to the renamed folder when it is compared after further
    // calls on the model.
    const QPersistentModelIndex renamed = child(parent, QStringLiteral("b"));
    QVERIFY(mModel->setData(renamed, QStringLiteral("z")));
    // The rename does not sort again: z keeps row 0. Halving z, c, d in search of z would compare
    // with c, go right and miss it, and the search must cope with that.
    QCOMPARE(mModel->nodeNameList(parent), QStringList({"z", "c", "d"}));

    const int rows = mModel->rowCount(parent);
    QCOMPARE(mModel->goTo(QStringLiteral("Renamed/z")), QModelIndex(renamed));
    QCOMPARE(mModel->goTo(QStringLiteral("Renamed/c")), child(parent, QStringLiteral("c")));
    QCOMPARE(mModel->goTo(QStringLiteral("Renamed/d")), child(parent, QStringLiteral("d")));
    // The same count shows that the three visits found existing folders and did not create second
    // ones with the same name.
    QCOMPARE(mModel->rowCount(parent), rows);
    const QModelIndex added = mModel->goTo(QStringLiteral("Renamed/a"));
    QCOMPARE(mModel->goTo(QStringLiteral("Renamed/a")), added);
    // The first visit creates "a" among names that are out of order, and the second must find it,
    // so exactly one row is added.
    QCOMPARE(mModel->rowCount(parent), rows + 1);
}

void tst_OvDocumentTreeModel::folderRenameRewritesSubjectsBelow()
{
    OvDocumentProxy *direct = document(QStringLiteral("direct"), QStringLiteral("MyDocuments/A/B"));
    OvDocumentProxy *below = document(QStringLiteral("below"), QStringLiteral("MyDocuments/A/B/D"));
    OvDocumentProxy *outside = document(QStringLiteral("outside"), QStringLiteral("MyDocuments/A"));
    mModel->addDocument(direct);
    mModel->addDocument(below);
    mModel->addDocument(outside);
    // Cleared after the documents are in, so the log shows only the writes caused by the rename.
    mStore->log.clear();

    const QModelIndex folder = mModel->goTo(QStringLiteral("A/B"));
    QSignalSpy changed(mModel, &QAbstractItemModel::dataChanged);
    QVERIFY(mModel->setData(folder, QStringLiteral("C")));
    // The folder's own row is announced once; the documents below it change their subject but not
    // the text in their row.
    QCOMPARE(changed.count(), 1);
    QCOMPARE(folder.data().toString(), QStringLiteral("C"));
    QCOMPARE(direct->groupName(), QStringLiteral("MyDocuments/A/C"));
    // Only the renamed part of the path changes: "MyDocuments/A/B/D" becomes "MyDocuments/A/C/D",
    // and the deeper folder D keeps its place.
    QCOMPARE(below->groupName(), QStringLiteral("MyDocuments/A/C/D"));
    QCOMPARE(outside->groupName(), QStringLiteral("MyDocuments/A"));
    QCOMPARE(direct->name(), QStringLiteral("direct"));
    // Subfolders stand before documents, so the document in D is written before the one directly
    // in the folder. The document in A is missing because its subject did not change.
    QCOMPARE(mStore->log, QStringList({"metadata below", "metadata direct"}));
    QCOMPARE(mModel->goTo(QStringLiteral("A/C")), folder);
}

void tst_OvDocumentTreeModel::namesAreTakenLiterally()
{
    OvDocumentProxy *proxy = document(QStringLiteral("plain"), QStringLiteral("MyDocuments/A"));
    mModel->addDocument(proxy);
    const QModelIndex index = mModel->indexForProxy(proxy);
    mStore->log.clear();
    // The signs inside the name must not be read as a separator or a placeholder. The name begins
    // with that of a top folder, yet the document keeps its folder and only its name changes.
    QVERIFY(mModel->setData(index, QStringLiteral("Models+!##sX")));
    QCOMPARE(proxy->name(), QStringLiteral("Models+!##sX"));
    QCOMPARE(proxy->groupName(), QStringLiteral("MyDocuments/A"));
    QCOMPARE(index.data().toString(), QStringLiteral("Models+!##sX"));
    QCOMPARE(mStore->log, QStringList({"metadata Models+!##sX"}));

    const QModelIndex folder = mModel->goTo(QStringLiteral("A"));
    QVERIFY(mModel->setData(folder, QStringLiteral("E+!##sF")));
    QCOMPARE(proxy->groupName(), QStringLiteral("MyDocuments/E+!##sF"));
    // The untitled folder and the renamed one: two rows show that no part of the odd name was
    // split off into another folder.
    QCOMPARE(mModel->rowCount(mModel->myDocumentsIndex()), 2);
}

void tst_OvDocumentTreeModel::renameRefusals_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("name");
    QTest::newRow("empty name") << "folder" << "";
    // A slash would split the name into two folders when the path is read back, so a folder name
    // may not contain one.
    QTest::newRow("slash in a folder name") << "folder" << "x/y";
    QTest::newRow("fixed folder") << "untitled" << "Other";
    QTest::newRow("top folder") << "trash" << "Bin";
    QTest::newRow("invalid index") << "none" << "Other";
}

void tst_OvDocumentTreeModel::renameRefusals()
{
    QFETCH(QString, target);
    QFETCH(QString, name);
    QModelIndex index;
    if (target == "folder")
        index = mModel->goTo(QStringLiteral("Keep"));
    else if (target == "untitled")
        index = mModel->untitledDocumentsIndex();
    else if (target == "trash")
        index = mModel->trashIndex();
    // "none" matches no branch and leaves the index invalid. There is no node to read then, so
    // both name lookups are guarded, and setData() itself must withstand such an index.
    const QString before = index.isValid() ? mModel->nodeFromIndex(index)->nodeName() : QString();
    QVERIFY(!mModel->setData(index, name));
    if (index.isValid())
        QCOMPARE(mModel->nodeFromIndex(index)->nodeName(), before);
}

void tst_OvDocumentTreeModel::uniqueNames_data()
{
    QTest::addColumn<QStringList>("siblings");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expected");
    QTest::newRow("free") << QStringList() << "X" << "X";
    QTest::newRow("taken") << QStringList({"X"}) << "X" << "X 1";
    QTest::newRow("taken twice") << QStringList({"X", "X 1"}) << "X" << "X 2";
    // The lowest free number is taken, not one more than the highest: with "X" and "X 2" present
    // the answer is "X 1".
    QTest::newRow("gap") << QStringList({"X", "X 2"}) << "X" << "X 1";
    // Names that differ only in case do not collide.
    QTest::newRow("other case") << QStringList({"x"}) << "X" << "X";
}

void tst_OvDocumentTreeModel::uniqueNames()
{
    QFETCH(QStringList, siblings);
    QFETCH(QString, name);
    QFETCH(QString, expected);
    const QModelIndex folder = mModel->goTo(QStringLiteral("Names"));
    for (const QString &sibling : siblings)
        mModel->addFolder(sibling, folder);
    // This only works out a name and adds nothing, so the caller still has to use it before
    // another row takes it.
    QCOMPARE(mModel->adjustNameForParentIndex(name, folder), expected);
}

void tst_OvDocumentTreeModel::copiedFolderGetsAFreeName()
{
    const QModelIndex source = mModel->goTo(QStringLiteral("Source/X"));
    const QPersistentModelIndex target = mModel->goTo(QStringLiteral("Target"));
    mModel->addFolder(QStringLiteral("X"), target);
    mModel->addFolder(QStringLiteral("X 1"), target);

    QMimeData *data = mModel->mimeData({source});
    // Row -1 with a valid parent is Qt's way of saying that the drop was on the item itself and
    // not between two rows.
    QVERIFY(mModel->dropMimeData(data, Qt::CopyAction, -1, 0, target));
    delete data;
    // X and "X 1" are taken in the target, so the copy becomes "X 2" rather than merging with the
    // folder of the same name.
    QCOMPARE(mModel->nodeNameList(target), QStringList({"X", "X 1", "X 2"}));
    // The name is adjusted on the copy only; the source folder remains with its own name.
    QVERIFY(child(mModel->goTo(QStringLiteral("Source")), QStringLiteral("X")).isValid());
}

void tst_OvDocumentTreeModel::moveRefusals()
{
    const QPersistentModelIndex a = mModel->goTo(QStringLiteral("A"));
    const QPersistentModelIndex b = mModel->goTo(QStringLiteral("A/B"));
    mModel->addDocument(document(QStringLiteral("doc"), QStringLiteral("MyDocuments/A")));
    QSignalSpy moved(mModel, &QAbstractItemModel::rowsMoved);

    // B lies inside A, so this would cut A off from the tree together with its new parent. The
    // next call, onto itself, fails for the same reason.
    mModel->moveIndex(a, b);
    mModel->moveIndex(a, a);
    // B is a child of A already. A move that went ahead could find its own name taken and rename
    // the folder.
    mModel->moveIndex(b, a);
    // The untitled folder is fixed in its place, as are the top folders, one of which is tried
    // next.
    mModel->moveIndex(mModel->untitledDocumentsIndex(), b);
    mModel->moveIndex(mModel->trashIndex(), b);
    // An invalid index is the root, which takes no moved folders.
    mModel->moveIndexes({a}, QModelIndex());
    QCOMPARE(moved.count(), 0);
    QCOMPARE(mModel->virtualPathForIndex(b), QStringLiteral("MyDocuments/A/B"));
    QCOMPARE(mModel->nodeNameList(a), QStringList({"B", "doc"}));
}

void tst_OvDocumentTreeModel::moveRewritesSubjectAndKeepsTheProxy()
{
    OvDocumentProxy *moving = document(QStringLiteral("report"), QStringLiteral("MyDocuments/A"));
    OvDocumentProxy *staying = document(QStringLiteral("report"), QStringLiteral("MyDocuments/B"));
    mModel->addDocument(moving);
    mModel->addDocument(staying);
    const QPersistentModelIndex b = mModel->goTo(QStringLiteral("B"));
    mStore->log.clear();
    QSignalSpy moved(mModel, &QAbstractItemModel::rowsMoved);

    // Dropped on a document, the move goes into that document's folder.
    mModel->moveIndex(mModel->indexForProxy(moving), mModel->indexForProxy(staying));
    QCOMPARE(moved.count(), 1);
    const QModelIndex index = mModel->indexForProxy(moving);
    QCOMPARE(index.parent(), QModelIndex(b));
    // A move keeps the same proxy object, unlike a copy or a drop, so pointers held elsewhere
    // remain good. The index has to be looked up again, as the row is in another folder now.
    QCOMPARE(mModel->proxyForIndex(index), moving);
    QCOMPARE(moving->groupName(), QStringLiteral("MyDocuments/B"));
    QCOMPARE(moving->name(), QStringLiteral("report 1"));
    // New name and new subject reach the store in one write, and the document that was there first
    // is not written at all.
    QCOMPARE(mStore->log, QStringList({"metadata report 1"}));

    const QPersistentModelIndex c = mModel->goTo(QStringLiteral("C"));
    mModel->moveIndex(b, c);
    // Moving a folder rewrites the subjects of the documents it holds: "MyDocuments/B" becomes
    // "MyDocuments/C/B" for both.
    QCOMPARE(moving->groupName(), QStringLiteral("MyDocuments/C/B"));
    QCOMPARE(staying->groupName(), QStringLiteral("MyDocuments/C/B"));
}

void tst_OvDocumentTreeModel::copyModeDuplicatesTheDocument()
{
    OvDocumentProxy *original = document(QStringLiteral("lesson"), QStringLiteral("MyDocuments/A"));
    mModel->addDocument(original);
    const QPersistentModelIndex b = mModel->goTo(QStringLiteral("B"));
    mStore->log.clear();

    const QPersistentModelIndex copy =
        mModel->copyIndexToNewParent(mModel->indexForProxy(original), b, OvDocumentTreeModel::Copy);
    QVERIFY(copy.isValid());
    QCOMPARE(copy.parent(), QModelIndex(b));
    OvDocumentProxy *duplicate = mModel->proxyForIndex(copy);
    QVERIFY(duplicate && duplicate != original);
    // The copy is a document of its own in the store, with another path. Compare the move by drop
    // below, where two proxies stand for one document.
    QVERIFY(!duplicate->isSameDocument(original));
    QCOMPARE(duplicate->groupName(), QStringLiteral("MyDocuments/B"));
    QCOMPARE(duplicate->name(), QStringLiteral("lesson"));
    QCOMPARE(original->groupName(), QStringLiteral("MyDocuments/A"));
    QVERIFY(fromUtcIsoDate(duplicate->metaData("UpdatedAt").toString()).isValid());
    // The store duplicates first, and the metadata is written afterwards, since the new subject
    // belongs to the duplicate and must not reach the original.
    QCOMPARE(mStore->log.first(), QStringLiteral("duplicate lesson"));
    QVERIFY(mStore->log.contains(QStringLiteral("metadata lesson")));

    // A second copy into the same folder gets a free name.
    const QPersistentModelIndex second =
        mModel->copyIndexToNewParent(mModel->indexForProxy(original), b, OvDocumentTreeModel::Copy);
    // The first copy keeps the name "lesson", as the target folder was empty; the second finds it
    // taken and becomes "lesson 1".
    QCOMPARE(mModel->proxyForIndex(second)->name(), QStringLiteral("lesson 1"));
}

void tst_OvDocumentTreeModel::moveDropClonesAndFollowsTheCurrentDocument()
{
    OvDocumentProxy *original = document(QStringLiteral("current"), QStringLiteral("MyDocuments/A"));
    mModel->addNewDocument(original);
    mModel->setCurrentDocument(original);
    const QModelIndex source = mModel->indexForProxy(original);
    QCOMPARE(mModel->currentNode(), mModel->nodeFromIndex(source));
    const QPersistentModelIndex b = mModel->goTo(QStringLiteral("B"));
    QSignalSpy currentMoved(mModel, &OvDocumentTreeModel::currentIndexMoved);

    QMimeData *data = mModel->mimeData({source});
    // For a move by drag, a Qt item view removes the source row itself after the drop. The model
    // therefore adds a second row and leaves the first in place.
    QVERIFY(mModel->dropMimeData(data, Qt::MoveAction, -1, 0, b));
    delete data;
    QCOMPARE(currentMoved.count(), 1);
    // The signal carries the index of the new row, so a view can follow the current document
    // before the old row goes away.
    const QModelIndex clone = currentMoved.at(0).at(0).toModelIndex();
    QCOMPARE(clone.parent(), QModelIndex(b));
    OvDocumentProxy *cloneProxy = mModel->proxyForIndex(clone);
    QVERIFY(cloneProxy != original);
    // Another proxy object, but the same document: removing the source row later may delete the
    // original proxy without touching the clone.
    QVERIFY(cloneProxy->isSameDocument(original));
    QCOMPARE(cloneProxy->groupName(), QStringLiteral("MyDocuments/B"));
    // The original was added as a new document, and this mark has to pass to the clone, or it
    // would be lost with the source row.
    QVERIFY(mModel->newDocuments().contains(cloneProxy));
    // Both rows hold the same document until the view removes the source row; the first one counts.
    QCOMPARE(mModel->indexForProxy(cloneProxy).parent(), mModel->goTo(QStringLiteral("A")));
}

void tst_OvDocumentTreeModel::dropIntoOwnDescendantCopiesNothing()
{
    const QPersistentModelIndex a = mModel->goTo(QStringLiteral("A"));
    const QPersistentModelIndex b = mModel->goTo(QStringLiteral("A/B"));
    QSignalSpy inserted(mModel, &QAbstractItemModel::rowsInserted);
    for (Qt::DropAction action : {Qt::CopyAction, Qt::MoveAction}) {
        QMimeData *data = mModel->mimeData({a});
        // Copying A into its own subfolder would keep finding the copy just made inside what is
        // still to be copied, so both actions must leave the tree alone.
        QVERIFY(mModel->dropMimeData(data, action, -1, 0, b));
        delete data;
    }
    QCOMPARE(inserted.count(), 0);
    QCOMPARE(mModel->rowCount(b), 0);
}

void tst_OvDocumentTreeModel::flags_data()
{
    QTest::addColumn<QString>("what");
    QTest::addColumn<int>("expected");
    // What each row in this table has in common; the other flags show what the user may do with
    // it.
    const int base = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
    QTest::newRow("my documents") << "my documents" << (base | Qt::ItemIsDropEnabled);
    QTest::newRow("untitled") << "untitled" << (base | Qt::ItemIsDropEnabled);
    QTest::newRow("trash") << "trash" << (base | Qt::ItemIsDropEnabled);
    QTest::newRow("folder") << "folder"
                            << (base | Qt::ItemIsEditable | Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled);
    // A document takes no drops by its flags, while folders do, including the fixed ones.
    QTest::newRow("document") << "document" << (base | Qt::ItemIsEditable | Qt::ItemIsDragEnabled);
    // In the trash, rows can be dragged out again but not renamed, so the editable flag is missing
    // for documents and folders alike.
    QTest::newRow("document in trash") << "trashed" << (base | Qt::ItemIsDragEnabled);
    QTest::newRow("folder in trash") << "trashed folder" << (base | Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled);
}

void tst_OvDocumentTreeModel::flags()
{
    QFETCH(QString, what);
    QFETCH(int, expected);
    OvDocumentProxy *doc = document(QStringLiteral("doc"), QStringLiteral("MyDocuments/F"));
    OvDocumentProxy *trashed = document(QStringLiteral("gone"), QStringLiteral("_Trash:"));
    mModel->addDocument(doc);
    mModel->addDocument(trashed);
    mModel->goTo(QStringLiteral("/_Trash:/Old"));
    // Persistent, because goTo() may insert rows while the list is being built, which would shift
    // plain indexes taken earlier.
    const QHash<QString, QPersistentModelIndex> indexes{
        {"my documents", mModel->myDocumentsIndex()},
        {"untitled", mModel->untitledDocumentsIndex()},
        {"trash", mModel->trashIndex()},
        {"folder", mModel->goTo(QStringLiteral("F"))},
        {"document", mModel->indexForProxy(doc)},
        {"trashed", mModel->indexForProxy(trashed)},
        {"trashed folder", mModel->goTo(QStringLiteral("/_Trash:/Old"))}};
    const QModelIndex index = indexes.value(what);
    QCOMPARE(int(mModel->flags(index)), expected);
    // The flags belong to the whole row, so the date column has to answer like the name column.
    QCOMPARE(int(mModel->flags(index.siblingAtColumn(2))), expected);
    QCOMPARE(int(mModel->flags(QModelIndex())), int(Qt::NoItemFlags));
    QCOMPARE(mModel->supportedDropActions(), Qt::CopyAction | Qt::MoveAction);
}

void tst_OvDocumentTreeModel::removeRowsRemovesExactlyThoseRows()
{
    const QPersistentModelIndex folder = mModel->goTo(QStringLiteral("R"));
    // A QPointer turns null once its object is deleted, which shows here which proxies the model
    // destroyed with their rows.
    QList<QPointer<OvDocumentProxy>> proxies;
    for (const char *date : {"2014-01-01T00:00:00Z", "2013-01-01T00:00:00Z", "2012-01-01T00:00:00Z"}) {
        // The year serves as the name, so the expected lists show both which document it is and
        // the order, newest first.
        OvDocumentProxy *proxy = document(QString::fromLatin1(date).left(4), QString(), QString::fromLatin1(date));
        mModel->addNewDocument(proxy, folder);
        proxies << proxy;
    }
    mModel->addFolder(QStringLiteral("Sub"), folder);
    OvDocumentProxy *nested = document(QStringLiteral("nested"), QStringLiteral("MyDocuments/R/Sub"));
    mModel->addNewDocument(nested);
    QPointer<OvDocumentProxy> nestedGuard(nested);
    // The current document lies two levels down, so removing the folder Sub has to reach it as
    // well.
    mModel->setCurrentDocument(nested);
    QCOMPARE(mModel->nodeNameList(folder), QStringList({"Sub", "2014", "2013", "2012"}));

    // Four rows exist, and 3 + 2 goes past the end; such a range is refused as a whole rather than
    // cut down to the row that exists.
    QVERIFY(!mModel->removeRows(3, 2, folder));
    QVERIFY(!mModel->removeRows(-1, 1, folder));
    // Takes Sub with the document inside it, and 2014; the rows after them move up.
    QVERIFY(mModel->removeRows(0, 2, folder));
    QCOMPARE(mModel->nodeNameList(folder), QStringList({"2013", "2012"}));
    QVERIFY(nestedGuard.isNull());
    QVERIFY(proxies.at(0).isNull());
    QVERIFY(!proxies.at(1).isNull());
    QVERIFY(!proxies.at(2).isNull());
    // The current node was deleted along with Sub, so the model must forget it and not keep a
    // pointer to freed memory.
    QCOMPARE(mModel->currentNode(), nullptr);
    // Four documents were added as new; the nested one and 2014 are gone, which leaves 2013 and
    // 2012.
    QCOMPARE(mModel->newDocuments().size(), 2);
}

void tst_OvDocumentTreeModel::dateRoles()
{
    const QPersistentModelIndex folder = mModel->goTo(QStringLiteral("Dates"));
    // A folder without documents has no date to show, so it answers with a null QDateTime.
    QCOMPARE(folder.data(OvDocumentTreeModel::CreationDateRole).toDateTime(), QDateTime());
    OvDocumentProxy *late = document(QStringLiteral("late"), QString(), QStringLiteral("2014-06-01T08:30:00Z"));
    OvDocumentProxy *early = document(QStringLiteral("early"), QString(), QStringLiteral("2011-02-03T04:05:06Z"));
    late->setMetaData(OvDocumentProxy::updatedAtKey, QStringLiteral("2015-01-01T00:00:00Z"));
    mModel->addDocument(late, folder);
    mModel->addDocument(early, folder);
    mModel->addFolder(QStringLiteral("Empty"), folder);

    const QDateTime earliest(QDate(2011, 2, 3), QTime(4, 5, 6), Qt::UTC);
    // A folder's creation date is the earliest among its contents, 2011 here. The empty subfolder
    // has no date and must not win over the real ones.
    QCOMPARE(folder.data(OvDocumentTreeModel::CreationDateRole).toDateTime(), earliest);
    QCOMPARE(mModel->indexForProxy(late).data(OvDocumentTreeModel::UpdateDateRole).toDateTime(),
             QDateTime(QDate(2015, 1, 1), QTime(0, 0), Qt::UTC));
    // Taken after the last insertion: the folder Empty sorts before the documents and shifts this
    // one from row 0 to row 1.
    const QModelIndex lateIndex = mModel->indexForProxy(late);
    // Shown as day, month, year, with the time left in UTC: 08:30Z appears as 08:30 whatever the
    // zone of the machine.
    QCOMPARE(lateIndex.siblingAtColumn(1).data().toString(), QStringLiteral("01/06/2014 08:30"));
    QCOMPARE(lateIndex.siblingAtColumn(2).data().toString(), QStringLiteral("01/01/2015 00:00"));
    // The date role gives a folder a date, but its date column stays empty.
    QCOMPARE(folder.sibling(folder.row(), 1).data().toString(), QString());
    QCOMPARE(lateIndex.data(OvDocumentTreeModel::NodeRole).value<OvDocumentTreeNode *>(),
             mModel->nodeFromIndex(lateIndex));
    QCOMPARE(folder.data(Qt::BackgroundRole).value<QBrush>().color(), QColor("#D9DFEB"));
    // A plain document has no background of its own until it is highlighted, while a folder is
    // tinted from the start.
    QVERIFY(!lateIndex.data(Qt::BackgroundRole).isValid());
    mModel->setHighLighted(lateIndex);
    QCOMPARE(lateIndex.data(Qt::BackgroundRole).value<QBrush>().color(), QColor("#6682B5"));
    QVERIFY(mModel->myDocumentsIndex().data(Qt::FontRole).value<QFont>().bold());
    QCOMPARE(mModel->myDocumentsIndex().data(Qt::ForegroundRole).value<QBrush>().color(), QColor(Qt::darkGray));
    QVERIFY(!folder.data(Qt::FontRole).isValid());
}

void tst_OvDocumentTreeModel::iconsShowWhatARowIs()
{
    OvDocumentProxy *proxy = document(QStringLiteral("doc"), QStringLiteral("MyDocuments/I"));
    mModel->addDocument(proxy);
    const QModelIndex doc = mModel->indexForProxy(proxy);
    const QModelIndex folder = doc.parent();
    // QIcon has no comparison, so both sides are drawn at the same size and compared as images.
    const auto icon = [](const QModelIndex &index) {
        return index.data(Qt::DecorationRole).value<QIcon>().pixmap(16).toImage();
    };
    const auto resource = [](const char *path) { return QIcon(QString::fromLatin1(path)).pixmap(16).toImage(); };
    // A missing resource gives a null image, and two null images are equal, so without this check
    // the comparisons below could pass on nothing.
    for (const char *path : {":images/folder.png", ":images/trash.png", ":images/currentDocument.png",
                             ":images/libpalette/ApplicationsCategory.svg", ":images/toolbar/board.png"})
        QVERIFY2(!resource(path).isNull(), path);
    QCOMPARE(icon(folder), resource(":images/folder.png"));
    QCOMPARE(icon(mModel->trashIndex()), resource(":images/trash.png"));
    QCOMPARE(icon(mModel->untitledDocumentsIndex()), resource(":images/libpalette/ApplicationsCategory.svg"));
    QCOMPARE(icon(doc), resource(":images/toolbar/board.png"));
    QSignalSpy changed(mModel, &QAbstractItemModel::dataChanged);
    mModel->setCurrentDocument(proxy);
    // No document was current before, so only the row that becomes current needs a repaint.
    QCOMPARE(changed.count(), 1);
    QCOMPARE(icon(doc), resource(":images/currentDocument.png"));
    QVERIFY(!doc.siblingAtColumn(1).data(Qt::DecorationRole).isValid());
    // The view asks at every paint of a row: its file is not read again,
    // and the scaled pixmaps the icon keeps serve the next paint.
    const auto iconKey = [](const QModelIndex &index) {
        return index.data(Qt::DecorationRole).value<QIcon>().cacheKey();
    };
    // Equal cache keys from two requests mean that both answers share one icon; an icon built anew
    // for each request would have a key of its own.
    for (const QModelIndex &row : {doc, folder, QModelIndex(mModel->trashIndex())})
        QCOMPARE(iconKey(row), iconKey(row));
}

void tst_OvDocumentTreeModel::dragPayload()
{
    const QModelIndex a = mModel->goTo(QStringLiteral("A"));
    const QModelIndex b = mModel->goTo(QStringLiteral("B"));
    QCOMPARE(mModel->mimeTypes(), QStringList({"text/uri-list", "image/png", "image/tiff", "image/gif", "image/jpeg"}));
    // The invalid index in the middle is dropped, leaving two indexes and two URLs, so a receiver
    // need not check for it.
    QMimeData *data = mModel->mimeData({a, QModelIndex(), b});
    auto *treeData = qobject_cast<OvDocumentTreeMimeData *>(data);
    QVERIFY(treeData);
    QCOMPARE(treeData->indexes(), QList<QModelIndex>({a, b}));
    QVERIFY(data->hasFormat("text/uri-list"));
    QCOMPARE(data->urls().size(), 2);
    delete data;

    QMimeData foreign;
    foreign.setText(QStringLiteral("hello"));
    // The expected message has to be announced before the call; if it did not come, QtTest would
    // fail the test.
    QTest::ignoreMessage(QtDebugMsg, "Incorrect mimeData, only internal one supported");
    QVERIFY(!mModel->dropMimeData(&foreign, Qt::CopyAction, -1, 0, b));
    QVERIFY(!mModel->dropMimeData(&foreign, Qt::IgnoreAction, -1, 0, b));
}

void tst_OvDocumentTreeModel::pageDropAppendsThePages()
{
    OvDocumentProxy *target = document(QStringLiteral("target"), QStringLiteral("MyDocuments/P"));
    // The page list is replaced in the fake and stored again before the document enters the model,
    // so that appending starts at 2 for two pages and not at the count makeDocument() began with.
    mStore->pages[target] = {0, 1};
    mStore->store(target);
    OvDocumentProxy *source = document(QStringLiteral("source"), QStringLiteral("MyDocuments/P"));
    mStore->pages[source] = {7, 8, 9};
    mStore->store(source);
    mModel->addDocument(target);
    mModel->addDocument(source);
    mStore->log.clear();

    OvMimeData pages({OvMimeDataItem(source, 2), OvMimeDataItem(source, 0)});
    QVERIFY(mModel->dropMimeData(&pages, Qt::CopyAction, -1, 0, mModel->indexForProxy(target)));
    // Pages go in the order of the payload, not of the source: index 2 is copied to place 2, then
    // index 0 to place 3, the end having moved on by one.
    QCOMPARE(mStore->log, QStringList({"copy 2->2", "copy 0->3"}));
    // Index 2 of the source holds 9 and index 0 holds 7, so those follow the target's own 0 and 1.
    QCOMPARE(mStore->pages.value(target), QList<int>({0, 1, 9, 7}));

    // A page payload dropped on a folder has no document to take it.
    QTest::ignoreMessage(QtDebugMsg,
                         "an error ocured while parsing  \"application/vnd.ferrolis-olvane-page\"");
    // The folder holds two documents, but the model does not choose one of them; the drop is
    // refused.
    QVERIFY(!mModel->dropMimeData(&pages, Qt::CopyAction, -1, 0, mModel->goTo(QStringLiteral("P"))));
}

void tst_OvDocumentTreeModel::lookups()
{
    OvDocumentProxy *proxy = document(QStringLiteral("doc"), QStringLiteral("Models/M"));
    mModel->addDocument(proxy);
    const QModelIndex index = mModel->indexForProxy(proxy);
    // Another proxy object with the same path. The lookup goes by document and not by pointer, so
    // it has to find the same row.
    OvDocumentProxy samePath(proxy->persistencePath());
    QCOMPARE(mModel->indexForProxy(&samePath), index);
    QCOMPARE(mModel->indexForNode(mModel->nodeFromIndex(index)), index);
    QCOMPARE(QModelIndex(mModel->pIndexForNode(mModel->nodeFromIndex(index))), index);
    // A node on the stack that was never added, so it has no row; the lookup must say so instead
    // of giving it one.
    OvDocumentTreeNode stray(OvDocumentTreeNode::Folder, QStringLiteral("stray"));
    QVERIFY(!mModel->indexForNode(&stray).isValid());
    QVERIFY(!mModel->indexForNode(nullptr).isValid());
    QVERIFY(mModel->inModel(index));
    // The tests for a place ask for something below it: the Models folder is not itself in Models.
    QVERIFY(!mModel->inModel(mModel->modelsIndex()));
    QVERIFY(!mModel->inTrash(index));
    QVERIFY(mModel->isOutsideTrash(index));
    QVERIFY(!mModel->isOutsideTrash(mModel->trashIndex()));
    // An invalid index is nowhere, so it does not count as outside the trash either; a caller need
    // not test for it first.
    QVERIFY(!mModel->isOutsideTrash(QModelIndex()));
    QVERIFY(mModel->isDocument(index));
    QVERIFY(!mModel->isFolder(index));
    QVERIFY(mModel->nodeNameList(index).isEmpty());
    QVERIFY(mModel->isDescendantOf(index, mModel->modelsIndex()));
    QVERIFY(!mModel->isDescendantOf(QModelIndex(), mModel->modelsIndex()));
    QVERIFY(mModel->inUntitledDocuments(mModel->goTo(QStringLiteral("MyDocuments/UntitledDocuments/U"))));
    QVERIFY(mModel->inMyDocuments(mModel->untitledDocumentsIndex()));

    // A document takes no children.
    OvDocumentTreeNode orphan(OvDocumentTreeNode::Folder, QStringLiteral("x"));
    QVERIFY(!mModel->addNode(&orphan, index).isValid());
    QVERIFY(!mModel->addNode(&orphan, QModelIndex()).isValid());
    QCOMPARE(mModel->rowCount(), 3);
    QVERIFY(!orphan.parentNode());

    // Nor is a document copied onto a document, and nothing is duplicated for it.
    OvDocumentProxy *other = document(QStringLiteral("other"), QStringLiteral("Models/M"));
    mModel->addDocument(other);
    mStore->log.clear();
    // The refusal has to come before the store is asked to duplicate anything, or a document
    // without a row would be left behind; the empty log shows that.
    QVERIFY(!mModel->copyIndexToNewParent(index, mModel->indexForProxy(other), OvDocumentTreeModel::Copy).isValid());
    QVERIFY(mStore->log.isEmpty());
    // A document aimed at a document stays out of the tree, and alive.
    OvDocumentProxy *lost = document(QStringLiteral("lost"));
    QPointer<OvDocumentProxy> lostGuard(lost);
    mModel->addDocument(lost, mModel->indexForProxy(other));
    QVERIFY(!mModel->indexForProxy(lost).isValid());
    QVERIFY(!lostGuard.isNull());
    // The model refused the document and so did not take it over, which leaves the deletion to the
    // test.
    delete lost;
}

QTEST_MAIN(tst_OvDocumentTreeModel)
#include "tst_OvDocumentTreeModel.moc"
