/*
 * Runs the page operations of OvPersistenceManager on real document folders and checks what
 * becomes of page files, thumbnails, cached scenes and page count. Each fixture page has a letter
 * that is planted three times by makeDocument: in the page's uuid, as the thumbnail's only byte
 * and as the name of the cached scene. pagesOf, thumbnailsOf and cacheOf read the letters back as
 * strings, so an operation shows as a rearrangement, such as "ABC" to "BCA". The manager, its
 * cache and the settings are shared by the tests and outlive each of them; cleanup deletes only
 * the documents.
 */
#include <QtTest>

#include <QDir>
#include <QImage>
#include <QImageReader>
#include <QPixmap>
#include <QPointer>
#include <QRegularExpression>
#include <QSignalSpy>
#include <tuple>

#include "../support/OvPlantedFile.h"
#include "OvStorageTestHelpers.h"
#include "app/OvFileSystemUtils.h"
#include "app/OvSettings.h"
#include "documents/OvDocumentProxy.h"
#include "documents/OvDocumentTreeModel.h"
#include "scene/OvGraphicsScene.h"
#include "scene/OvGraphicsTextItem.h"
#include "storage/OvPersistenceManager.h"
#include "storage/OvThumbnailAdaptor.h"

using namespace OvStorageTest;

namespace {

// Page letters stand for page uuids; each page file and thumbnail of a
// fixture carries its letter, so that the files can be followed by name.
QString uuidOfLetter(QChar letter)
{
    // 'A' gives "aaaaaaaa-0000-4000-8000-000000000000". Letters after F are no hexadecimal digits:
    // letterOfPage compares text and can follow them all the same, but a check that goes through
    // QUuid needs a letter from A to F.
    return QStringLiteral("%1%1%1%1%1%1%1%1-0000-4000-8000-000000000000").arg(letter.toLower());
}

// A page without any items, whose only distinguishing mark is the uuid. Two pages of the same
// letter are equal byte for byte.
QByteArray pageFile(QChar letter)
{
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" "
                          "xmlns:ov=\"%1\" version=\"1.1\" ov:version=\"4.7.0\" ov:uuid=\"%2\">\n</svg>\n")
        .arg(OvDocumentProxy::documentNamespaceUri, uuidOfLetter(letter))
        .toUtf8();
}

QString pageName(int index)
{
    // Pads the number to three digits: 1 gives "page001.svg".
    return QStringLiteral("page%1.svg").arg(index, 3, 10, QLatin1Char('0'));
}

QString thumbnailName(int index)
{
    return QStringLiteral("page%1.thumbnail.jpg").arg(index, 3, 10, QLatin1Char('0'));
}

// The letter of a page file: its uuid's letter, "*" for a uuid of no
// fixture page, "_" for no file.
QChar letterOfPage(const QString &path)
{
    if (!QFileInfo(path).isFile())
        return QLatin1Char('_');
    static const QRegularExpression uuid(QStringLiteral("ov:uuid=\"([^\"]*)\""));
    const QString text = QString::fromUtf8(readAll(path));
    // Without a match captured(1) is empty and equals no letter's uuid, so a damaged page shows as
    // "*", just like a page with a newly made uuid.
    const QString value = uuid.match(text).captured(1);
    for (QChar letter = QLatin1Char('A'); letter <= QLatin1Char('Z'); letter = QChar(letter.unicode() + 1))
        if (value == uuidOfLetter(letter))
            return letter;
    return QLatin1Char('*');
}

// Takes the first byte as the letter, so an existing file must not be empty. A real JPEG starts
// with the byte 0xFF and shows as that character, which missingThumbnailsAreGenerated filters out.
QChar letterOfThumbnail(const QString &path)
{
    if (!QFileInfo(path).isFile())
        return QLatin1Char('_');
    return QLatin1Char(readAll(path).at(0));
}

} // namespace

class tst_OvPersistencePages : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void pageOperations_data();
    void pageOperations();
    void copyBetweenDocuments();
    void failedRenamesChangeNothing_data();
    void failedRenamesChangeNothing();
    void failedInsertKeepsTheScene();
    void deletedPagesGoToTheTrash();
    void deletingEveryPageDeletesTheDocument();
    void appendDocumentFolder();
    void loadingUsesTheCache();
    void reassignCachedScenes();
    void createdPagesAreWritten();
    void appendedUnstoredPageIsWrittenOnlyFilled();
    void loadedPagesAreCachedAndEvicted();
    void missingTitlePageIsWrittenInPlace();
    void unreadableTitlePageGetsOneBefore();
    void titlePageOfAnEmptyDocumentIsCounted();
    void failedSaveKeepsTheChanges();
    void savingLeavesTheEditors();
    void savesReplaceWhatIsPlantedInTheirPlace_data();
    void savesReplaceWhatIsPlantedInTheirPlace();
    void missingThumbnailsAreGenerated();

private:
    // A document of the repository with one page per letter, the pages of
    // the cached letters having a scene in the cache.
    OvDocumentProxy *makeDocument(const QString &letters, const QString &cached = QString());
    // Looks at indexes 0 to count - 1 only, so a document with more than eight pages needs a
    // larger count.
    QString pagesOf(OvDocumentProxy *document, int count = 8) const;
    QString thumbnailsOf(OvDocumentProxy *document, int count = 8) const;
    // For each index, the letter of the scene the cache holds there, "_" for none.
    QString cacheOf(OvDocumentProxy *document, int count = 8);
    QStringList leftovers(OvDocumentProxy *document) const;

    // The program's single instance, fetched in initTestCase and not owned here.
    OvPersistenceManager *mManager = nullptr;
    // Guarded pointers, because the manager may delete a document itself, as it does when its last
    // page goes; cleanup then finds null.
    QList<QPointer<OvDocumentProxy>> mDocuments;
    // Goes up across all tests and is not reset, so that no two fixture documents share a folder.
    int mDocumentCount = 0;
};

void tst_OvPersistencePages::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    OvSettings::settings()->init();
    // QSignalSpy stores signal arguments in QVariants, which needs the pointer type registered
    // before the first spy is made.
    qRegisterMetaType<OvDocumentProxy *>();
    OvSettings::settings()->setValue(QStringLiteral("DockPalette/TeacherGuideActivatePageZero"), true);
    mManager = OvPersistenceManager::instance();
    QVERIFY(mManager);
}

// Runs after each test and each data row. Deleting a null pointer does nothing, so documents that
// are gone already need no check.
void tst_OvPersistencePages::cleanup()
{
    for (const QPointer<OvDocumentProxy> &document : qAsConst(mDocuments))
        delete document.data();
    mDocuments.clear();
    // No event loop runs between tests, so objects given to deleteLater would stay; this carries
    // out the pending deletions for all of them.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Writes the files directly, without the manager, so that a test starts from a known state.
// Returns null if a file or folder cannot be made, which each caller has to check. A letter in
// cached that is not among the pages has no effect.
OvDocumentProxy *tst_OvPersistencePages::makeDocument(const QString &letters, const QString &cached)
{
    // The count is raised here and used again for the title: the first document lies in "Fixture
    // Document 0" and is called "Lesson 1".
    const QString folder =
        mManager->documentRepositoryPath() + QStringLiteral("/Fixture Document %1").arg(mDocumentCount++);
    if (!QDir().mkpath(folder))
        return nullptr;
    auto *document = new OvDocumentProxy(folder);
    document->setMetaData(OvDocumentProxy::lessonKey, QStringLiteral("Lesson %1").arg(mDocumentCount));
    for (int i = 0; i < letters.size(); ++i) {
        if (!writeAll(folder + "/" + pageName(i), pageFile(letters.at(i)))
            || !writeAll(folder + "/" + thumbnailName(i), QByteArray(1, letters.at(i).toLatin1())))
            return nullptr;
        if (cached.contains(letters.at(i))) {
            auto *scene = new OvGraphicsScene(document, false);
            // The name ties the scene to its page. cacheOf reads it, and a scene loaded anew from
            // the file would not have it.
            scene->setObjectName(letters.at(i));
            // A new scene counts as modified, and saving a modified one would write over the
            // fixture's page file.
            scene->setModified(false);
            mManager->sceneCache().insert(document, i, scene);
        }
    }
    // Set by hand, since the manager had no part in writing the pages.
    document->setPageCount(letters.size());
    mDocuments << document;
    return document;
}

// The letters of the pages 0 to count - 1, without the trailing "_".
template<typename LetterOf>
QString lettersOf(int count, LetterOf letterOf)
{
    QString letters;
    for (int i = 0; i < count; ++i)
        letters += letterOf(i);
    // Takes off only the gaps at the end: "A_BC____" becomes "A_BC". A gap within the pages stays
    // visible, while one after the last page does not show and has to be caught by the page count.
    while (letters.endsWith(QLatin1Char('_')))
        letters.chop(1);
    return letters;
}

QString tst_OvPersistencePages::pagesOf(OvDocumentProxy *document, int count) const
{
    return lettersOf(count, [&](int i) { return letterOfPage(document->persistencePath() + "/" + pageName(i)); });
}

QString tst_OvPersistencePages::thumbnailsOf(OvDocumentProxy *document, int count) const
{
    return lettersOf(count,
                     [&](int i) { return letterOfThumbnail(document->persistencePath() + "/" + thumbnailName(i)); });
}

QString tst_OvPersistencePages::cacheOf(OvDocumentProxy *document, int count)
{
    return lettersOf(count, [&](int i) {
        // Names the value function of QHash explicitly, so the look-up goes past any function of
        // that name in the cache class and works on the plain table.
        OvGraphicsScene *scene = mManager->sceneCache().QHash::value(OvSceneCacheID(document, i));
        // at(0) needs a name that is not empty, so a test has to name each scene it leaves in the
        // cache before it calls cacheOf.
        return scene ? scene->objectName().at(0) : QLatin1Char('_');
    });
}

QStringList tst_OvPersistencePages::leftovers(OvDocumentProxy *document) const
{
    // Moves go through temporary names ending in .tmp; after an operation none may remain, be it a
    // file or a folder.
    return QDir(document->persistencePath()).entryList({QStringLiteral("*.tmp")}, QDir::AllEntries | QDir::Hidden);
}

void tst_OvPersistencePages::pageOperations_data()
{
    QTest::addColumn<QString>("pages");
    QTest::addColumn<QString>("cached");
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QList<int>>("arguments");
    QTest::addColumn<QString>("expectedPages");
    QTest::addColumn<QString>("expectedThumbnails");
    QTest::addColumn<QString>("expectedCache");
    QTest::addColumn<int>("expectedPageCount");
    // The index given with documentSceneCreated, -1 for none.
    QTest::addColumn<int>("createdIndex");

    // The page is taken out and put in again at the target index: A leaves index 0, B and C move
    // down by one, and A ends at 2. Files, thumbnails and cached scenes have to move alike.
    QTest::newRow("move 0 to 2") << "ABC" << "ABC" << "move" << QList<int>{0, 2} << "BCA" << "BCA" << "BCA" << 3 << -1;
    QTest::newRow("move 2 to 0") << "ABC" << "ABC" << "move" << QList<int>{2, 0} << "CAB" << "CAB" << "CAB" << 3 << -1;
    // With only B and D cached the empty places have to move too: D goes from 3 to 2 and B from 1
    // to 3, while 0, 1 and 4 end up without a scene.
    QTest::newRow("move 1 to 3, some cached")
        << "ABCDE" << "BD" << "move" << QList<int>{1, 3} << "ACDBE" << "ACDBE" << "__DB" << 5 << -1;
    QTest::newRow("move to the same index") << "ABC" << "B" << "move" << QList<int>{1, 1} << "ABC" << "ABC" << "_B" << 3
                                            << -1;
    // With three pages the highest target index is 2, so a move to 3 is ignored as a whole and not
    // cut down to the last index.
    QTest::newRow("move past the last page") << "ABC" << "ABC" << "move" << QList<int>{0, 3} << "ABC" << "ABC" << "ABC"
                                             << 3 << -1;
    QTest::newRow("duplicate the last page")
        << "ABC" << "ABC" << "duplicate" << QList<int>{2} << "ABC*" << "ABCC" << "ABC" << 4 << 3;
    // The copy goes right behind its original. Its page gets a new uuid and shows as "*", its
    // thumbnail is a plain copy and repeats the A, and no scene is cached for it, so the cache has
    // a gap at 1.
    QTest::newRow("duplicate the first page")
        << "ABC" << "ABC" << "duplicate" << QList<int>{0} << "A*BC" << "AABC" << "A_BC" << 4 << 1;
    // The copy ends up at the target index itself, and C moves from 2 to 3. Unlike a duplicate, it
    // is not announced by documentSceneCreated.
    QTest::newRow("copy forward in one document")
        << "ABC" << "ABC" << "copy" << QList<int>{0, 2} << "AB*C" << "ABAC" << "AB_C" << 4 << -1;
    // Within one document a copy to an index below the source changes nothing; nor does a copy
    // onto the source itself.
    QTest::newRow("copy back in one document")
        << "ABC" << "ABC" << "copy" << QList<int>{2, 1} << "ABC" << "ABC" << "ABC" << 3 << -1;
    QTest::newRow("copy onto itself") << "ABC" << "" << "copy" << QList<int>{1, 1} << "ABC" << "ABC" << "" << 3 << -1;
    // The inserted scene N is only cached here: its place among the files stays empty, yet the
    // page counts and the later pages make room for it.
    QTest::newRow("insert at 1") << "ABC" << "ABC" << "insert" << QList<int>{1} << "A_BC" << "A_BC" << "ANBC" << 4 << 1;
    // The page without a file comes last, where pagesOf drops the gap, so only the cache and the
    // count of 3 show it.
    QTest::newRow("insert after the last") << "AB" << "A" << "insert" << QList<int>{2} << "AB" << "AB" << "A_N" << 3
                                           << 2;
    QTest::newRow("delete 1 and 3 of 5")
        << "ABCDE" << "ACE" << "delete" << QList<int>{1, 3} << "ACE" << "ACE" << "ACE" << 3 << -1;
    // Indexes refer to the document as it was before the deletion, and a repeated one counts once.
    // Indexes 3 and 0 are D and A, which leaves "BCE", with E's scene moved from 4 to 2.
    QTest::newRow("delete with repeats, unordered")
        << "ABCDE" << "E" << "delete" << QList<int>{3, 0, 3} << "BCE" << "BCE" << "__E" << 3 << -1;
    QTest::newRow("delete nothing") << "ABC" << "B" << "delete" << QList<int>{} << "ABC" << "ABC" << "_B" << 3 << -1;
}

void tst_OvPersistencePages::pageOperations()
{
    QFETCH(QString, pages);
    QFETCH(QString, cached);
    QFETCH(QString, operation);
    QFETCH(QList<int>, arguments);
    QFETCH(QString, expectedPages);
    QFETCH(QString, expectedThumbnails);
    QFETCH(QString, expectedCache);
    QFETCH(int, expectedPageCount);
    QFETCH(int, createdIndex);

    OvDocumentProxy *document = makeDocument(pages, cached);
    QVERIFY(document);
    // Made after the document, so that it records nothing but the operation's own signals.
    QSignalSpy created(mManager, &OvPersistenceManager::documentSceneCreated);

    if (operation == "move") {
        mManager->moveSceneToIndex(document, arguments.at(0), arguments.at(1));
    } else if (operation == "duplicate") {
        mManager->duplicateDocumentScene(document, arguments.at(0));
    } else if (operation == "copy") {
        mManager->copyDocumentScene(document, arguments.at(0), document, arguments.at(1));
    } else if (operation == "insert") {
        auto *scene = new OvGraphicsScene(nullptr, false);
        scene->setObjectName("N");
        mManager->insertDocumentSceneAt(document, scene, arguments.at(0), false);
        // The scene came without a document. The manager has to enter this one and make it the
        // scene's parent, so that the scene is deleted along with the document.
        QCOMPARE(scene->document(), document);
        QCOMPARE(scene->parent(), document);
    } else {
        mManager->deleteDocumentScenes(document, arguments);
    }

    QCOMPARE(pagesOf(document), expectedPages);
    QCOMPARE(thumbnailsOf(document), expectedThumbnails);
    QCOMPARE(cacheOf(document), expectedCache);
    QCOMPARE(document->pageCount(), expectedPageCount);
    QCOMPARE(leftovers(document), QStringList());

    // Deleted pages are put in a trash document, which announces new pages of its own; only the
    // signals for the fixture document count here.
    QList<int> createdInDocument;
    for (const QList<QVariant> &signal : qAsConst(created))
        if (signal.at(0).value<OvDocumentProxy *>() == document)
            createdInDocument << signal.at(1).toInt();
    QCOMPARE(createdInDocument, createdIndex < 0 ? QList<int>() : QList<int>{createdIndex});

    // A copied page has an identity of its own, unlike any other page.
    if (expectedPages.contains(QLatin1Char('*'))) {
        const int copy = expectedPages.indexOf(QLatin1Char('*'));
        QStringList uuids;
        // Compares whole files: "*" only says that a uuid belongs to no letter, not that the copy
        // differs from every other page of the document.
        for (int i = 0; i < expectedPages.size(); ++i)
            uuids << QString::fromUtf8(readAll(document->persistencePath() + "/" + pageName(i)));
        QCOMPARE(uuids.count(uuids.at(copy)), 1);
    }
}

void tst_OvPersistencePages::copyBetweenDocuments()
{
    OvDocumentProxy *source = makeDocument("ABC");
    OvDocumentProxy *target = makeDocument("XYZ", "XYZ");
    QVERIFY(source && target);
    // B is read from the source and put at 1 in the target, so Y and Z with their cached scenes
    // move up by one. The source must not change, since nothing is moved out of it.
    mManager->copyDocumentScene(source, 1, target, 1);
    QCOMPARE(pagesOf(target), QStringLiteral("X*YZ"));
    QCOMPARE(thumbnailsOf(target), QStringLiteral("XBYZ"));
    QCOMPARE(cacheOf(target), QStringLiteral("X_YZ"));
    QCOMPARE(target->pageCount(), 4);
    QCOMPARE(pagesOf(source), QStringLiteral("ABC"));
    QCOMPARE(source->pageCount(), 3);
}

void tst_OvPersistencePages::failedRenamesChangeNothing_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QList<int>>("arguments");
    // A folder in the way of one rename: root cannot write over it either.
    QTest::addColumn<QString>("obstacle");
    QTest::addColumn<bool>("obstacleIsFile");

    // A move parks the page under a temporary name that carries the target's number, so moving 0
    // to 2 needs page002.tmp and moving 2 to 0 needs page000.tmp. An entry by that name must stop
    // the move and not be overwritten.
    QTest::newRow("stale temporary page of a move") << "move" << QList<int>{0, 2} << "page002.tmp" << true;
    QTest::newRow("temporary thumbnail in the way") << "move" << QList<int>{0, 2} << "page002.thumbnail.tmp" << false;
    QTest::newRow("move back, stale temporary") << "move" << QList<int>{2, 0} << "page000.tmp" << false;
    // To make room in a document of three pages, the page at 2 has to go to 3. Its thumbnail finds
    // a folder at that name, so renames done before that point have to be taken back.
    QTest::newRow("duplicate, thumbnail in the way")
        << "duplicate" << QList<int>{0} << "page003.thumbnail.jpg" << false;
    QTest::newRow("copy, thumbnail in the way") << "copy" << QList<int>{0, 1} << "page003.thumbnail.jpg" << false;
    QTest::newRow("create, thumbnail in the way") << "create" << QList<int>{0} << "page003.thumbnail.jpg" << false;
}

// The checks are the same for all rows: an operation that cannot be carried out in full must leave
// files, thumbnails, cache and count as they were and announce no page.
void tst_OvPersistencePages::failedRenamesChangeNothing()
{
    QFETCH(QString, operation);
    QFETCH(QList<int>, arguments);
    QFETCH(QString, obstacle);
    QFETCH(bool, obstacleIsFile);

    OvDocumentProxy *document = makeDocument("ABC", "ABC");
    QVERIFY(document);
    const QString obstaclePath = document->persistencePath() + "/" + obstacle;
    if (obstacleIsFile)
        QVERIFY(writeAll(obstaclePath, pageFile('Q')));
    else
        QVERIFY(QDir().mkpath(obstaclePath));
    QSignalSpy created(mManager, &OvPersistenceManager::documentSceneCreated);

    if (operation == "move")
        mManager->moveSceneToIndex(document, arguments.at(0), arguments.at(1));
    else if (operation == "duplicate")
        mManager->duplicateDocumentScene(document, arguments.at(0));
    else if (operation == "copy")
        mManager->copyDocumentScene(document, arguments.at(0), document, arguments.at(1));
    else
        QVERIFY(!mManager->createDocumentSceneAt(document, arguments.at(0), true));

    QCOMPARE(pagesOf(document), QStringLiteral("ABC"));
    // An obstacle at page003.thumbnail.jpg is a folder, not a file, so it reads as a gap and drops
    // off the end.
    QCOMPARE(thumbnailsOf(document), QStringLiteral("ABC"));
    QCOMPARE(cacheOf(document), QStringLiteral("ABC"));
    QCOMPARE(document->pageCount(), 3);
    QCOMPARE(created.count(), 0);
    // What was in the way is left as it was.
    if (obstacleIsFile)
        QCOMPARE(letterOfPage(obstaclePath), QLatin1Char('Q'));
    else
        QVERIFY(QFileInfo(obstaclePath).isDir());
}

void tst_OvPersistencePages::failedInsertKeepsTheScene()
{
    OvDocumentProxy *document = makeDocument("ABC", "AC");
    OvDocumentProxy *other = makeDocument("X");
    QVERIFY(document && other);
    // Stands where the thumbnail of C, the last page, has to go when an insertion at 0 moves the
    // pages up.
    QVERIFY(QDir().mkpath(document->persistencePath() + "/page003.thumbnail.jpg"));
    auto *scene = new OvGraphicsScene(other, false);
    scene->setObjectName("N");
    mManager->insertDocumentSceneAt(document, scene, 0, false);
    // The scene is still alive and belongs to its former document: the manager takes it over only
    // if the insertion succeeds.
    QCOMPARE(scene->document(), other);
    QCOMPARE(pagesOf(document), QStringLiteral("ABC"));
    QCOMPARE(cacheOf(document), QStringLiteral("A_C"));
    QCOMPARE(document->pageCount(), 3);
}

void tst_OvPersistencePages::deletedPagesGoToTheTrash()
{
    OvDocumentProxy *document = makeDocument("ABCDE", "ACE");
    QVERIFY(document);
    document->setMetaData(OvDocumentProxy::lessonKey, QStringLiteral("Fractions"));
    // Page D holds no page the reader can take; it still reaches the trash.
    const QByteArray unreadable = "<html ov:uuid=\"" + uuidOfLetter('D').toUtf8() + "\"/>";
    QVERIFY(writeAll(document->persistencePath() + "/" + pageName(3), unreadable));
    QSignalSpy willBeDeleted(mManager, &OvPersistenceManager::documentSceneWillBeDeleted);
    QSignalSpy created(mManager, &OvPersistenceManager::documentSceneCreated);

    // Given in falling order, so that the order of signals and of trash pages can be told from the
    // order in the document.
    mManager->deleteDocumentScenes(document, {3, 1});

    QCOMPARE(willBeDeleted.count(), 2);
    QCOMPARE(willBeDeleted.at(0).at(1).toInt(), 3);
    QCOMPARE(willBeDeleted.at(1).at(1).toInt(), 1);
    QCOMPARE(pagesOf(document), QStringLiteral("ACE"));
    QCOMPARE(document->pageCount(), 3);

    // The trash document holds the pages in the order they were given.
    QCOMPARE(created.count(), 2);
    // The trash document is not handed back by the deletion, so the test gets it from the first
    // signal. The new pages are numbered 0 and 1 there, whatever their index was before.
    auto *trash = created.at(0).at(0).value<OvDocumentProxy *>();
    QCOMPARE(created.at(0).at(1).toInt(), 0);
    QCOMPARE(created.at(1).at(1).toInt(), 1);
    QVERIFY(trash != document);
    // Both pages keep their uuids on the way to the trash, otherwise they would show as "*".
    QCOMPARE(pagesOf(trash), QStringLiteral("DB"));
    // As stored for D; drawn from its scene when the page was written there for B.
    QCOMPARE(readAll(trash->persistencePath() + "/" + pageName(0)), unreadable);
    QCOMPARE(thumbnailsOf(trash).at(0), QLatin1Char('D'));
    // The fixture's thumbnail is a single byte and no picture, so a width of 400 proves that a new
    // one was drawn for B.
    QCOMPARE(QImage(trash->persistencePath() + "/" + thumbnailName(1)).width(), 400);
    QVERIFY(QFile(trash->persistencePath() + "/" + pageName(1)).size() > pageFile('B').size());
    QCOMPARE(trash->pageCount(), 2);
    QCOMPARE(trash->metaData(OvDocumentProxy::lessonKey).toString(), QStringLiteral("Fractions"));
    QVERIFY(isSubPathOf(trash->persistencePath(), mManager->documentRepositoryPath()));
    OvDocumentTreeModel *tree = mManager->documentTreeModel();
    QVERIFY(tree->nodeNameList(tree->goTo("_Trash:")).contains("Fractions"));
}

// Naming all pages, here with 2 given twice, deletes the whole document: its folder goes at once,
// the object only when the deferred deletion is carried out.
void tst_OvPersistencePages::deletingEveryPageDeletesTheDocument()
{
    QPointer<OvDocumentProxy> document = makeDocument("ABC", "B");
    QVERIFY(document);
    // Kept in a variable of its own, because the document may no longer be asked once it is
    // deleted.
    const QString folder = document->persistencePath();
    QSignalSpy documentDeleted(mManager, &OvPersistenceManager::documentWillBeDeleted);
    mManager->deleteDocumentScenes(document, {2, 0, 1, 2});
    QCOMPARE(documentDeleted.count(), 1);
    QVERIFY(!QFileInfo::exists(folder));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!document);
}

void tst_OvPersistencePages::appendDocumentFolder()
{
    OvDocumentProxy *target = makeDocument("ABC");
    QVERIFY(target);
    QTemporaryDir unpacked;
    QVERIFY(unpacked.isValid());
    const QString folder = unpacked.path();
    // A folder without any page is refused, which the caller learns from the result.
    QVERIFY(mManager->appendDocumentFolder(folder, target) == false);

    QVERIFY(writeAll(folder + "/page001.svg", pageFile('X')));
    QVERIFY(writeAll(folder + "/page002.svg", pageFile('Y')));
    // Thumbnails are taken by position, not by the page file's number.
    QVERIFY(writeAll(folder + "/page000.thumbnail.jpg", "x"));
    QVERIFY(writeAll(folder + "/page001.thumbnail.jpg", "y"));
    // Has one digit in place of three and is not taken for a page: the count below goes from 3 to
    // 5, not to 6.
    QVERIFY(writeAll(folder + "/page1.svg", pageFile('Z')));
    QVERIFY(QDir().mkpath(folder + "/images"));
    QVERIFY(writeAll(folder + "/images/{pic}.png", "png"));

    QVERIFY(mManager->appendDocumentFolder(folder, target));
    QCOMPARE(target->pageCount(), 5);
    QCOMPARE(pagesOf(target), QStringLiteral("ABC**"));
    // X is the first page found and takes the first thumbnail, "x", although its own file has the
    // number 1; Y takes "y" in the same way.
    QCOMPARE(thumbnailsOf(target), QStringLiteral("ABCxy"));
    QCOMPARE(readAll(target->persistencePath() + "/images/{pic}.png"), QByteArray("png"));
    // The appended pages have identities of their own.
    QVERIFY(readAll(target->persistencePath() + "/page003.svg") != readAll(target->persistencePath() + "/page004.svg"));

    // Appended again with one more picture: the media the document holds
    // already stay as they are, and the new one comes along.
    QVERIFY(writeAll(folder + "/images/{pic}.png", "changed"));
    // The same two pages are appended once more and count anew, from 5 to 7; only the media are
    // matched by file name.
    QVERIFY(writeAll(folder + "/images/{new}.png", "new"));
    QVERIFY(mManager->appendDocumentFolder(folder, target));
    QCOMPARE(target->pageCount(), 7);
    QCOMPARE(readAll(target->persistencePath() + "/images/{pic}.png"), QByteArray("png"));
    QCOMPARE(readAll(target->persistencePath() + "/images/{new}.png"), QByteArray("new"));
}

void tst_OvPersistencePages::loadingUsesTheCache()
{
    OvDocumentProxy *document = makeDocument("ABC", "AB");
    QVERIFY(document);
    // The name "A" below shows that the cached scene is returned, as the page file knows no such
    // name.
    OvGraphicsScene *first = mManager->loadDocumentScene(document, 0);
    QVERIFY(first);
    QCOMPARE(first->objectName(), QStringLiteral("A"));
    QVERIFY(mManager->isSceneCached(document, 1));
    QVERIFY(!mManager->isSceneCached(document, 2));
    // The page loaded last is the most recently used one.
    QCOMPARE(mManager->sceneCache().recencyOrder().last(), OvSceneCacheID(document, 0));
    QCOMPARE(mManager->loadDocumentScene(document, 0), first);

    // Saving an unmodified scene writes no page but caches it; the modified
    // document gets its metadata file.
    QVERIFY(document->isModified());
    auto *scene = new OvGraphicsScene(document, false);
    scene->setObjectName("S");
    // Cleared because a new scene counts as modified and would then be written over page C.
    scene->setModified(false);
    const QByteArray before = readAll(document->persistencePath() + "/page002.svg");
    QVERIFY(mManager->persistDocumentScene(document, scene, 2));
    QCOMPARE(readAll(document->persistencePath() + "/page002.svg"), before);
    QCOMPARE(readAll(document->persistencePath() + "/page002.thumbnail.jpg"), QByteArray("C"));
    // The saved scene takes index 2 in the cache although it was not written, next to the scenes
    // cached before.
    QCOMPARE(cacheOf(document), QStringLiteral("ABS"));
    QVERIFY(QFileInfo::exists(document->persistencePath() + "/metadata.rdf"));
}

// Two proxies stand for the same folder. The cache is keyed by proxy and page index, so scenes
// have to be given new keys when one proxy takes over from another, and their own document pointer
// has to follow.
void tst_OvPersistencePages::reassignCachedScenes()
{
    OvDocumentProxy *document = makeDocument("ABC", "AC");
    QVERIFY(document);
    auto *moved = new OvDocumentProxy(document->persistencePath());
    mDocuments << moved;
    moved->setPageCount(3);
    mManager->reassignCachedScenes(moved, document);
    QCOMPARE(cacheOf(document), QString());
    QCOMPARE(cacheOf(moved), QStringLiteral("A_C"));
    QCOMPARE(mManager->loadDocumentScene(moved, 2)->document(), moved);
}

void tst_OvPersistencePages::createdPagesAreWritten()
{
    OvDocumentProxy *document = makeDocument("AB", "AB");
    QVERIFY(document);
    QSignalSpy created(mManager, &OvPersistenceManager::documentSceneCreated);
    OvGraphicsScene *scene = mManager->createDocumentSceneAt(document, 1, true);
    QVERIFY(scene);
    // Named at once, before cacheOf reads the first character of the name.
    scene->setObjectName("N");
    QCOMPARE(pagesOf(document), QStringLiteral("A*B"));
    QCOMPARE(cacheOf(document), QStringLiteral("ANB"));
    QCOMPARE(document->pageCount(), 3);
    // The page has just been written, so there is nothing left to save.
    QVERIFY(!scene->isModified());
    QCOMPARE(created.count(), 1);
    QCOMPARE(created.at(0).at(1).toInt(), 1);
    // A new page has the screen's size less the toolbar: 400 wide and in proportion.
    const QSize nominal = scene->nominalSize();
    QImageReader thumbnail(document->persistencePath() + "/" + thumbnailName(1));
    QCOMPARE(thumbnail.format(), QByteArray("jpeg"));
    // Dividing as qreal keeps the fraction, and int cuts the result off. A nominal size of 1920 by
    // 1010 gives a ratio of about 1.901, and 400 divided by it is 210.4, so the height is 210.
    QCOMPARE(thumbnail.size(), QSize(400, int(400 / (qreal(nominal.width()) / nominal.height()))));
    const QString xmllint = tool("xmllint");
    if (xmllint.isEmpty())
        QFAIL("xmllint (Debian package libxml2-utils) is needed to check the written page");
    // xmllint only parses the page here and prints nothing; a null result, unlike an empty one,
    // means that it failed.
    QVERIFY(!runTool(xmllint, {"--noout", document->persistencePath() + "/" + pageName(1)}).isNull());
}

void tst_OvPersistencePages::appendedUnstoredPageIsWrittenOnlyFilled()
{
    OvDocumentProxy *document = makeDocument("AB", "AB");
    QVERIFY(document);
    QSignalSpy created(mManager, &OvPersistenceManager::documentSceneCreated);
    OvGraphicsScene *scene = mManager->appendUnstoredDocumentScene(document);
    QVERIFY(scene);
    scene->setObjectName("N");
    // Counted and cached, but neither its page file nor its thumbnail is
    // written empty, nor are the pages before it touched.
    QCOMPARE(pagesOf(document), QStringLiteral("AB"));
    QCOMPARE(thumbnailsOf(document), QStringLiteral("AB"));
    QCOMPARE(cacheOf(document), QStringLiteral("ABN"));
    QCOMPARE(document->pageCount(), 3);
    QCOMPARE(created.count(), 1);
    QCOMPARE(created.at(0).at(1).toInt(), 2);
    // Two pages and two thumbnails from the fixture, and nothing more.
    QCOMPARE(QDir(document->persistencePath()).entryList(QDir::Files).size(), 4);
    // Filled and stored by its maker, it is the last page like any other.
    scene->setModified(true);
    QVERIFY(mManager->persistDocumentScene(document, scene, 2));
    QCOMPARE(pagesOf(document), QStringLiteral("AB*"));
    QCOMPARE(mManager->sceneCount(document), 3);
    QVERIFY(QFileInfo::exists(document->persistencePath() + "/" + thumbnailName(2)));
    OvGraphicsScene *next = mManager->appendUnstoredDocumentScene(document);
    QVERIFY(next);
    next->setObjectName("M");
    QCOMPARE(cacheOf(document), QStringLiteral("ABNM"));
    QCOMPARE(document->pageCount(), 4);
    // One made before the page before it is stored comes after it all the
    // same, which a maker storing its pages while it makes the next needs.
    OvGraphicsScene *after = mManager->appendUnstoredDocumentScene(document);
    QVERIFY(after);
    after->setObjectName("L");
    QCOMPARE(cacheOf(document), QStringLiteral("ABNML"));
    // The page before this one has no file yet, so the index can only come from the page count,
    // which was 4, and not from the files in the folder.
    QCOMPARE(created.last().at(1).toInt(), 4);
    QCOMPARE(document->pageCount(), 5);
    QCOMPARE(pagesOf(document), QStringLiteral("AB*"));
}

void tst_OvPersistencePages::loadedPagesAreCachedAndEvicted()
{
    // Pages cached by earlier cases would be the first to go.
    const QList<OvSceneCacheID> earlier = mManager->sceneCache().keys();
    // Goes through a copy of the keys, because removing entries while walking the cache itself
    // would upset the iteration.
    for (const OvSceneCacheID &key : earlier)
        mManager->sceneCache().removeScene(key.documentProxy, key.pageIndex);
    QCOMPARE(mManager->sceneCache().size(), 0);
    OvSettings::settings()->setValue(QStringLiteral("App/PageCacheSize"), 2);
    OvDocumentProxy *document = makeDocument("ABC");
    QVERIFY(document);
    // A guarded pointer, so that the test can see the scene's deletion without touching a deleted
    // object.
    QPointer<OvGraphicsScene> first = mManager->loadDocumentScene(document, 0);
    QVERIFY(first);
    QVERIFY(!first->isModified());
    QCOMPARE(first->uuid(), QUuid(uuidOfLetter('A')));
    first->setViewState(OvGraphicsScene::SceneViewState(3.0, 7, 8));
    QCOMPARE(mManager->loadDocumentScene(document, 0), first.data());
    QVERIFY(mManager->loadDocumentScene(document, 1));
    // The cache holds two scenes. Page 0 was used before page 1, so it is the one that has to make
    // room for page 2.
    QVERIFY(mManager->loadDocumentScene(document, 2));
    QVERIFY(!mManager->isSceneCached(document, 0));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // An evicted scene is deleted, but by deferred deletion, so the pointer turns null only after
    // the events above are sent.
    QVERIFY(!first);

    // Read again from its file, with the view it had.
    OvGraphicsScene *again = mManager->loadDocumentScene(document, 0);
    QVERIFY(again);
    QCOMPARE(again->uuid(), QUuid(uuidOfLetter('A')));
    // The scene is a new object, so the manager must have kept the view apart from it when the old
    // one was evicted.
    QCOMPARE(again->viewState().zoomFactor, 3.0);
    QCOMPARE(again->viewState().horizontalPosition, 7);
    // Pages 1 and 2 were left in the cache; reading page 0 again pushes out 1, the one used longer
    // ago.
    QVERIFY(!mManager->isSceneCached(document, 1));
    // The setting outlasts this test, so it is raised again to a size that holds a whole fixture
    // document.
    OvSettings::settings()->setValue(QStringLiteral("App/PageCacheSize"), 20);
}

void tst_OvPersistencePages::missingTitlePageIsWrittenInPlace()
{
    OvDocumentProxy *document = makeDocument("ABC");
    QVERIFY(document);
    QVERIFY(QFile::remove(document->persistencePath() + "/" + pageName(0)));
    // A gap at index 0 still counts as a page. That is why the title page can be written into it
    // without moving B and C.
    QCOMPARE(mManager->sceneCount(document), 3);
    OvGraphicsScene *title = mManager->loadDocumentScene(document, 0);
    QVERIFY(title);
    QCOMPARE(pagesOf(document), QStringLiteral("*BC"));
    QCOMPARE(mManager->sceneCount(document), 3);
    QCOMPARE(mManager->loadDocumentScene(document, 0), title);
    QCOMPARE(mManager->loadDocumentScene(document, 1)->uuid(), QUuid(uuidOfLetter('B')));
}

void tst_OvPersistencePages::titlePageOfAnEmptyDocumentIsCounted()
{
    // A document without any page file gets its title page written in
    // place, by the board loading page 0 and by the thumbnail list alike.
    for (bool throughThumbnails : {false, true}) {
        OvDocumentProxy *document = makeDocument(QString());
        QVERIFY(document);
        // The count of 0 turns to 1 through the loading itself, which both ways of loading have to
        // see to.
        QCOMPARE(mManager->sceneCount(document), 0);
        if (throughThumbnails) {
            QList<const QPixmap *> thumbnails;
            OvThumbnailAdaptor::load(document, thumbnails);
            QCOMPARE(thumbnails.size(), 1);
            OvThumbnailAdaptor::clearThumbnails(thumbnails);
        } else {
            QVERIFY(mManager->loadDocumentScene(document, 0));
        }
        QCOMPARE(pagesOf(document), QStringLiteral("*"));
        QCOMPARE(document->pageCount(), 1);
        // The next page goes after the title page, not over it.
        QVERIFY(mManager->createDocumentSceneAt(document, 1, false));
        // Had the title page not been counted, the new page at 1 would leave the count at 1.
        QCOMPARE(document->pageCount(), 2);
        QCOMPARE(mManager->sceneCount(document), 2);
    }
}

// A page file that exists but cannot be read is kept: it moves to index 1 and a new title page
// goes before it, so the count rises to 4. Where the file is absent, the new page takes its place
// instead.
void tst_OvPersistencePages::unreadableTitlePageGetsOneBefore()
{
    OvDocumentProxy *document = makeDocument("ABC");
    QVERIFY(document);
    QVERIFY(writeAll(document->persistencePath() + "/" + pageName(0), "damaged"));
    OvGraphicsScene *title = mManager->loadDocumentScene(document, 0);
    QVERIFY(title);
    QCOMPARE(readAll(document->persistencePath() + "/" + pageName(1)), QByteArray("damaged"));
    // The two stars differ in kind: the first page has a new uuid, the second has none at all.
    QCOMPARE(pagesOf(document), QStringLiteral("**BC"));
    QCOMPARE(document->pageCount(), 4);
}

void tst_OvPersistencePages::savingLeavesTheEditors()
{
    // A page is written as it stands outside any edit: nothing selected and
    // no text item left in its editor.
    OvDocumentProxy *document = makeDocument("AB");
    QVERIFY(document);
    auto *scene = new OvGraphicsScene(document, false);
    auto *text = new OvGraphicsTextItem;
    scene->addItem(text, true);
    text->setPlainText(QStringLiteral("note"));
    // Qt ignores setSelected for an item without this flag, and the check after the save would
    // then prove nothing.
    text->setFlag(QGraphicsItem::ItemIsSelectable, true);
    text->setSelected(true);
    text->activateTextEditor(true);
    QVERIFY(mManager->persistDocumentScene(document, scene, 2));
    QVERIFY(!text->isSelected());
    QVERIFY(!text->isTextEditorActive());
}

// When the page cannot be written, persistDocumentScene says so, the scene stays marked as
// modified and stays in the cache. A later save can thus still write the changes.
void tst_OvPersistencePages::failedSaveKeepsTheChanges()
{
    OvDocumentProxy *document = makeDocument("AB");
    QVERIFY(document);
    // A folder where the page file goes: no one can write the page there.
    QVERIFY(QDir().mkpath(document->persistencePath() + "/" + pageName(5)));
    auto *scene = new OvGraphicsScene(document, false);
    scene->setObjectName("S");
    QVERIFY(scene->isModified());
    QVERIFY(!mManager->persistDocumentScene(document, scene, 5));
    QVERIFY(scene->isModified());
    // The thumbnail must not be made either, or it would show a page that has no file.
    QVERIFY(!QFileInfo::exists(document->persistencePath() + "/" + thumbnailName(5)));
    // The same object comes back from the cache; at this index there is only a folder, from which
    // no page could be read.
    QCOMPARE(mManager->loadDocumentScene(document, 5), scene);
}

void tst_OvPersistencePages::savesReplaceWhatIsPlantedInTheirPlace_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("kind");
    // What each file starts with once it is written.
    QTest::addColumn<QByteArray>("start");
    const QList<std::tuple<QString, QByteArray>> files{{pageName(1), "<?xml"},
                                                       {thumbnailName(1), "\xff\xd8"},
                                                       {QStringLiteral("metadata.rdf"), "<?xml"},
                                                       {QStringLiteral("folders.xml"), "<?xml"}};
    // Each of the four files gets two rows, one with a link and one with a pipe in its place.
    for (const auto &[file, start] : files) {
        QTest::newRow(qPrintable(file + " as a link")) << file << int(OvPlantedFile::LinkToOutsideFile) << start;
        QTest::newRow(qPrintable(file + " as a pipe")) << file << int(OvPlantedFile::NamedPipe) << start;
    }
}

void tst_OvPersistencePages::savesReplaceWhatIsPlantedInTheirPlace()
{
    // A link to a file outside the repository, or a pipe, in place of a
    // file the program writes: the save puts a regular file in its place and
    // neither writes through the link nor waits on the pipe.
    QFETCH(QString, file);
    QFETCH(int, kind);
    QFETCH(QByteArray, start);
    OvDocumentProxy *document = makeDocument("AB");
    QVERIFY(document);
    // folders.xml describes the repository as a whole and lies at its top, while the other files
    // lie in the document's folder.
    const bool tree = file == QLatin1String("folders.xml");
    const QString path = (tree ? mManager->documentRepositoryPath() : document->persistencePath()) + "/" + file;
    OvPlantedFile planted(path, OvPlantedFile::Kind(kind));
    QVERIFY(planted.plant());

    if (tree) {
        QVERIFY(mManager->writeFoldersXml());
    } else if (file == QLatin1String("metadata.rdf")) {
        document->setMetaData(OvDocumentProxy::lessonKey, QStringLiteral("Planted"));
        QCOMPARE(mManager->persistDocumentMetadata(document), document);
    } else {
        // A new scene counts as modified, so this save writes both the page and its thumbnail,
        // whichever of the two the row has replaced.
        auto *scene = new OvGraphicsScene(document, false);
        scene->addItem(new OvGraphicsTextItem, true);
        QVERIFY(mManager->persistDocumentScene(document, scene, 1));
    }

    QString why;
    QVERIFY2(planted.untouched(&why), qPrintable(why));
    // Comes before the file is read: opening a pipe still in place could block the test for good.
    QVERIFY(planted.replacedByRegularFile());
    QVERIFY(readAll(path).startsWith(start));
}

void tst_OvPersistencePages::missingThumbnailsAreGenerated()
{
    OvDocumentProxy *document = makeDocument("ABCDEFGH");
    QVERIFY(document);
    // Gaps at the start, the middle and near the end, with present thumbnails between them, show
    // that each is looked at on its own.
    for (int i : {1, 4, 6})
        QVERIFY(QFile::remove(document->persistencePath() + "/" + thumbnailName(i)));
    // Asking for one thumbnail fills in all that are absent, so 1 and 6 are made by this call too.
    // The pixmap belongs to the caller.
    QPixmap *one = OvThumbnailAdaptor::get(document, 4);
    QCOMPARE(one->width(), 400);
    delete one;
    // Every missing one was made; those present were left alone.
    QCOMPARE(thumbnailsOf(document).remove(QChar(0xff)), QStringLiteral("ACDFH"));
    for (int i : {1, 4, 6})
        QCOMPARE(QImage(document->persistencePath() + "/" + thumbnailName(i)).width(), 400);
    // Drawn only: none of them stays in the cache.
    QCOMPARE(cacheOf(document), QString());

    // A missing title page is stored first and leads the list.
    OvDocumentProxy *untitled = makeDocument("ABC");
    QVERIFY(untitled);
    QVERIFY(QFile::remove(untitled->persistencePath() + "/" + pageName(0)));
    QVERIFY(QFile::remove(untitled->persistencePath() + "/" + thumbnailName(0)));
    QList<const QPixmap *> list;
    OvThumbnailAdaptor::load(untitled, list);
    // The title page is written into its place at index 0, so the list has three entries and not
    // four.
    QCOMPARE(list.size(), 3);
    QCOMPARE(list.at(0)->width(), 400);
    // The fixture's thumbnails are no pictures; present, they are kept.
    QVERIFY(list.at(1)->isNull());
    QCOMPARE(pagesOf(untitled), QStringLiteral("*BC"));
    // The pixmaps in the list were made for the caller and have to be released through the
    // adaptor.
    OvThumbnailAdaptor::clearThumbnails(list);
}

// Supplies main with an application object, which the scenes and pixmaps used here need before
// they can be made.
QTEST_MAIN(tst_OvPersistencePages)
#include "tst_OvPersistencePages.moc"
