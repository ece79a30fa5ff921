/*
 * Drives the persistence manager through the life of a document repository on disk: start and
 * scan, making, copying, importing, deleting and purging documents, restarts, and finally the loss
 * of the repository. The first function lays out the folders before the manager exists, and the
 * test functions then run in their declared order on that one repository, some relying on
 * documents that earlier ones left. Destroying the instance and asking for it again stands for a
 * program restart. Results are checked in the document tree as well as in the files.
 */
#include <QtTest>

#include <QDir>
#include <QAbstractButton>
#include <QEventLoop>
#include <QGraphicsView>
#include <QMessageBox>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <sys/time.h>
#include <utime.h>

#include "OvStorageTestHelpers.h"
#include "OvTestBoardServices.h"
#include "../OvModalAnswerer.h"
#include "app/OvApplication.h"
#include "app/OvApplicationBoardServices.h"
#include "app/OvBrand.h"
#include "app/OvSettings.h"
#include "app/OvFileSystemUtils.h"
#include "documents/OvDocumentProxy.h"
#include "documents/OvDocumentTreeModel.h"
#include "mainwindow/OvMainWindow.h"
#include "scene/OvGraphicsPolygonItem.h"
#include "scene/OvGraphicsScene.h"
#include "storage/OvMetadataDcSubsetAdaptor.h"
#include "storage/OvPersistenceManager.h"

using namespace OvStorageTest;

namespace {

// The %1 takes the repository path with native separators. The same text is expected in the
// message box and, when there is no main window, in the debug output.
const QString lossText = QStringLiteral(
    "Tremando has lost access to the document repository '%1'. Unfortunately the application must shut down "
    "to avoid data corruption. Latest changes may be lost as well.");
// Must match the debug message to the letter. QTest::ignoreMessage also fails a test when an
// announced message does not arrive, so the loops that use this text state how many the scan has
// to print at least.
const char *emptyNameMessage =
    "Group name and document name are empty in OvPersistenceManager::createDocumentProxiesStructure()";

// The title comes back as the metadata "Lesson" and the type as "Subject", the group that decides
// the folder in the tree. All three arguments go into the XML as they are, so extra can carry
// whole elements, and a name or group must not contain markup characters.
QByteArray namedMetadata(const QString &name, const QString &group, const QString &extra = QString())
{
    return metadataFile("<dc:title>" + name + "</dc:title><dc:type>" + group + "</dc:type>"
                        "<dc:date>2012-03-05T14:07:09Z</dc:date><ov:size>800x600</ov:size>" + extra);
}

// The page's uuid is written without braces on the svg element. Tests search the stored file for
// that same text to tell whether a page kept its identity or was given a new one.
QByteArray pageFile(const QString &uuid)
{
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" "
                          "xmlns:ov=\"%1\" version=\"1.1\" ov:version=\"4.7.0\" ov:uuid=\"%2\">\n"
                          "<rect ov:uuid=\"item\"/>\n</svg>\n")
        .arg(OvDocumentProxy::documentNamespaceUri, uuid)
        .toUtf8();
}

// Sets whole seconds. Creating an entry in a folder gives the folder a new time, so a caller fills
// the folder first and sets its time afterwards.
bool setModificationTime(const QString &path, qint64 secondsSinceEpoch)
{
    utimbuf times;
    times.actime = static_cast<time_t>(secondsSinceEpoch);
    times.modtime = static_cast<time_t>(secondsSinceEpoch);
    return utime(QFile::encodeName(path).constData(), &times) == 0;
}

// One document row of the tree, flattened for comparison. The proxy is borrowed from the tree, so
// an entry must not be used after the manager is destroyed or the document deleted.
struct DocumentEntry
{
    QString folderPath; // "/"-joined node names of its folder
    QString name;
    OvDocumentProxy *proxy;
};

// Walks the tree depth first in row order; the default parent, an invalid index, is the root.
// Folders add no entry of their own, so a folder without documents does not show up here, though
// it does in rowsOf.
QList<DocumentEntry> documentsOf(const OvDocumentTreeModel *model, const QModelIndex &parent = QModelIndex())
{
    QList<DocumentEntry> entries;
    for (int row = 0; row < model->rowCount(parent); ++row) {
        const QModelIndex index = model->index(row, 0, parent);
        if (model->isFolder(index))
            entries << documentsOf(model, index);
        else
            entries << DocumentEntry{model->virtualPathForIndex(parent), model->nodeNameList(parent).at(row),
                                     model->proxyForIndex(index)};
    }
    return entries;
}

// Every row of the tree in row order, folders without documents included.
QStringList rowsOf(const OvDocumentTreeModel *model, const QModelIndex &parent = QModelIndex())
{
    QStringList rows;
    for (int row = 0; row < model->rowCount(parent); ++row) {
        const QModelIndex index = model->index(row, 0, parent);
        const OvDocumentProxy *proxy = model->proxyForIndex(index);
        // A document's row has three parts, such as "MyDocuments/Maths|Same|good-new"; a folder's
        // row has two, as it has no proxy and so no folder on disk to name.
        rows << model->virtualPathForIndex(parent) + "|" + model->nodeNameList(parent).at(row)
                    + (proxy ? "|" + QFileInfo(proxy->persistencePath()).fileName() : QString());
        rows << rowsOf(model, index);
    }
    return rows;
}

// A null proxy gives an empty string, so a comparison reports a wrong value instead of crashing
// the run.
QString folderNameOf(const OvDocumentProxy *proxy)
{
    return proxy ? QFileInfo(proxy->persistencePath()).fileName() : QString();
}

// Sorting makes the result independent of the row order, so this suits tests that care where a
// document is but not at which row. Tests of the order itself use nodeNameList or rowsOf.
QStringList describe(const QList<DocumentEntry> &entries)
{
    QStringList texts;
    for (const DocumentEntry &entry : entries)
        texts << entry.folderPath + "|" + entry.name + "|" + QFileInfo(entry.proxy->persistencePath()).fileName();
    std::sort(texts.begin(), texts.end());
    return texts;
}

// The manager with every stored document read, as documents mode has it.
OvPersistenceManager *scannedManager()
{
    OvPersistenceManager *manager = OvPersistenceManager::instance();
    manager->finishRepositoryScan();
    return manager;
}

// Looks a document up by its folder on disk, because names repeat: two documents are called "Same"
// in the group Maths. The lookup first brings the scan to its end, and null means that the tree
// does not show such a folder.
OvDocumentProxy *scannedDocument(const QString &folderName)
{
    for (const DocumentEntry &entry : documentsOf(scannedManager()->documentTreeModel())) {
        if (entry.proxy && QFileInfo(entry.proxy->persistencePath()).fileName() == folderName)
            return entry.proxy;
    }
    return nullptr;
}

} // namespace

// QtTest runs the private slots in the order they are declared, and that order matters:
// foldersSurviveRestart, for example, expects the "Same (copy)" made by duplicateDocument and the
// "After" made by persistDocumentMetadata.
class tst_OvPersistenceManager : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void startupScan();
    void sceneCount_data();
    void sceneCount();
    void createDocument_data();
    void createDocument();
    void distinctFoldersWithinOneMillisecond();
    void persistDocumentMetadata();
    void duplicateDocument();
    void createDocumentFromDir();
    void importedSetShowsInMyDocuments();
    void deleteDocument();
    void purgeEmptyDocuments();
    void foldersSurviveRestart();
    void hostileDocumentsCannotStopTheStart();
    void scanPlacesDocumentsNewestFirst_data();
    void scanPlacesDocumentsNewestFirst();
    void pageShownAtExit();
    void scanOrderIsTheTimeSortReversed_data();
    void scanOrderIsTheTimeSortReversed();
    void recordedDocumentOpensBeforeTheScan();
    void documentMadeBeforeTheScanEndsIsReadOnce();
    void recordThatDoesNotHoldIsNeverOpened_data();
    void recordThatDoesNotHoldIsNeverOpened();
    // Last: after it the repository is gone for the rest of the run.
    void repositoryLoss();

private:
    // The record lies beside the repository and not in it. Writing or removing it therefore leaves
    // the repository's own modification time alone, which is the very value the record holds.
    QString recordPath() const { return QFileInfo(mRepository).path() + "/lastDocument"; }
    // A record of the folder name against the repository as it is now.
    bool writeRecord(const QString &name, qint64 timeOffset = 0) const
    {
        // An offset of 0 gives a record that matches the repository; -1000 gives one that is a
        // second too old. Adding or removing a folder directly in the repository changes this
        // time, so the record has to be written after such changes.
        const qint64 time = QFileInfo(mRepository).lastModified().toMSecsSinceEpoch() + timeOffset;
        return writeAll(recordPath(), name.toUtf8() + '\n' + QByteArray::number(time) + '\n');
    }
    // A document of one folder, updated at that time, with or without a page.
    bool writeDocument(const QString &folder, const QString &name, const QString &group, const QString &updated,
                       bool withPage = true) const
    {
        // The chain stops at the first step that fails. The creation date is the same for every
        // document made here and just the update time differs, so it is the update time that
        // decides which one was used last. Each page gets a random uuid, so no two documents share
        // one.
        return QDir().mkpath(folder)
               && writeAll(folder + "/metadata.rdf",
                           metadataFile("<dc:title>" + name + "</dc:title><dc:type>" + group
                                        + "</dc:type><dc:date>2012-03-05T14:07:09Z</dc:date><ov:updated-at>"
                                        + updated + "</ov:updated-at><ov:size>800x600</ov:size>"))
               && (!withPage || writeAll(folder + "/page000.svg", pageFile(QUuid::createUuid().toString(QUuid::WithoutBraces))));
    }

    QString mRepository;
    // Holds what must stay outside the repository, such as the target of a link and a foreign
    // document folder. It is removed by itself at the end of the run.
    QTemporaryDir mOutside;
};

void tst_OvPersistenceManager::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    OvSettings::settings()->init();
    // Makes the pointer type known to Qt's meta-type system, so that a QSignalSpy can record a
    // signal argument of this type.
    qRegisterMetaType<OvDocumentProxy *>();
    // Set before any document is made: the tests expect "2.2." as versionCreation of new and
    // copied documents, the version without what follows its last dot.
    QCoreApplication::setApplicationVersion(QStringLiteral("2.2.0"));
    QVERIFY(mOutside.isValid());
    mRepository = OvSettings::userDocumentDirectory();
    QVERIFY(QFileInfo(mRepository).isDir());
    const QDir repository(mRepository);

    // Good documents: two of the same group and name, the older with two pages.
    for (const char *folder : {"good-old", "good-new", "only-subfolders", "empty-lesson", "damaged",
                               "unreadable", "truncated", "escape"})
        QVERIFY(repository.mkpath(folder));
    QVERIFY(writeAll(mRepository + "/good-old/metadata.rdf", namedMetadata("Same", "Maths")));
    QVERIFY(writeAll(mRepository + "/good-old/page000.svg", pageFile("aaaaaaaa-0000-0000-0000-000000000000")));
    QVERIFY(writeAll(mRepository + "/good-old/page001.svg", pageFile("aaaaaaaa-0000-0000-0000-000000000001")));
    // This document has no page file, only metadata, and the scan is still expected to show it.
    QVERIFY(writeAll(mRepository + "/good-new/metadata.rdf", namedMetadata("Same", "Maths")));
    // Empty and damaged documents: none appears, none is deleted.
    QVERIFY(repository.mkpath("only-subfolders/images"));
    QVERIFY(writeAll(mRepository + "/only-subfolders/images/a.png", "png"));
    QVERIFY(writeAll(mRepository + "/empty-lesson/metadata.rdf", namedMetadata("", "Maths")));
    QVERIFY(writeAll(mRepository + "/damaged/metadata.rdf", "<<<not xml"));
    // A folder takes the place of the metadata file: the name exists but cannot be read as a file.
    // The page beside it does not make up for that, and the document stays out of the tree.
    QVERIFY(repository.mkpath("unreadable/metadata.rdf"));
    QVERIFY(writeAll(mRepository + "/unreadable/page000.svg", pageFile("bbbbbbbb-0000-0000-0000-000000000000")));
    QByteArray truncated = namedMetadata("Cut short", "History");
    // Keeps six characters of the size tag, so the file ends in "<ov:si". Title and group stand
    // before the cut, and the test expects the document to appear as "Cut short" in History all
    // the same.
    truncated.truncate(truncated.indexOf("<ov:size>") + 6);
    QVERIFY(writeAll(mRepository + "/truncated/metadata.rdf", truncated));
    // Group and background taken from a file never become paths.
    QVERIFY(writeAll(mRepository + "/escape/metadata.rdf",
                     namedMetadata("Escape", "../../../outside",
                                   "<ov:defaultBackgroundImage>../../x.png</ov:defaultBackgroundImage>")));
    // A link to a folder outside the repository is no document of it.
    QVERIFY(QDir().mkpath(mOutside.filePath("linked")));
    QVERIFY(writeAll(mOutside.filePath("linked/metadata.rdf"), namedMetadata("Linked", "Maths")));
    // The link sits directly in the repository, where the scan looks. The list in startupScan has
    // no "Linked", so following it would fail that test.
    QVERIFY(QFile::link(mOutside.filePath("linked"), mRepository + "/link"));
    // Kept/Deep and Empty hold no document, so this file is the only thing that can bring them
    // back at the start.
    QVERIFY(writeAll(mRepository + "/folders.xml",
                     "<content><folder name=\"MyDocuments\"><folder name=\"Kept\"><folder name=\"Deep\"/></folder>"
                     "</folder><folder name=\"Models\"><folder name=\"Empty\"/></folder></content>"));

    // Done last, because every file written into a folder above gave it a new time. The document
    // good-old gets the earlier of the two times.
    QVERIFY(setModificationTime(mRepository + "/good-old", 1000000000));
    QVERIFY(setModificationTime(mRepository + "/good-new", 1500000000));
}

void tst_OvPersistenceManager::startupScan()
{
    // The messages have to be announced before the manager is first asked for, since the scan that
    // prints them runs from there.
    for (int i = 0; i < 3; ++i)
        QTest::ignoreMessage(QtDebugMsg, emptyNameMessage);
    OvPersistenceManager *manager = scannedManager();
    QVERIFY(manager);
    QCOMPARE(manager->documentRepositoryPath(), mRepository);
    QCOMPARE(manager->parent(), QCoreApplication::instance());
    const OvDocumentTreeModel *model = manager->documentTreeModel();

    const QStringList expected = {
        "MyDocuments/../../../outside|Escape|escape",
        "MyDocuments/History|Cut short|truncated",
        "MyDocuments/Maths|Same|good-new",
        "MyDocuments/Maths|Same|good-old",
    };
    // Four of the folders laid out above do not appear: only-subfolders, empty-lesson, damaged and
    // unreadable. The link is missing as well. The group "../../../outside" survives, but merely
    // as the name of a folder in the tree.
    QCOMPARE(describe(documentsOf(model)), expected);

    OvDocumentProxy *old = scannedDocument("good-old");
    QVERIFY(old);
    QCOMPARE(old->pageCount(), 2);
    QCOMPARE(old->metaData("Version").toString(), QStringLiteral("4.1"));
    // Read from the text "800x600" in the metadata: width first, then height.
    QCOMPARE(old->defaultDocumentSize(), QSize(800, 600));
    OvDocumentProxy *escape = scannedDocument("escape");
    QVERIFY(escape);
    // A background name with path parts is dropped as a whole, not shortened to x.png.
    QCOMPARE(escape->metaData("defaultBackgroundImage").toString(), QString());
    QVERIFY(!escape->hasDefaultImageBackground());

    // Folders of the folder tree file came back, empty ones included.
    OvDocumentTreeModel *tree = manager->documentTreeModel();
    // goTo makes a folder that is missing, so reaching Kept proves nothing by itself. The proof is
    // its child Deep, which this call does not name and which can only have come from the folders
    // file.
    QCOMPARE(tree->nodeNameList(tree->goTo("MyDocuments/Kept")), QStringList("Deep"));
    QVERIFY(tree->nodeNameList(tree->modelsIndex()).contains("Empty"));

    // Nothing was deleted or made outside the repository.
    for (const char *folder : {"only-subfolders/images/a.png", "empty-lesson/metadata.rdf", "damaged/metadata.rdf",
                               "unreadable/page000.svg", "truncated/metadata.rdf"})
        QVERIFY2(QFileInfo::exists(mRepository + "/" + folder), folder);
    QVERIFY(!QFileInfo::exists(QFileInfo(mRepository).absolutePath() + "/outside"));
    // Documents found by the scan do not count as new. purgeEmptyDocuments works on the new ones,
    // so a stored document without pages is not at risk from it.
    QVERIFY(tree->newDocuments().isEmpty());
}

// Counting runs up from the first page number and stops at the first gap: page000 and page002 give
// 1. With a title page it starts at 0, and a missing page000 is counted if page001 is there, so
// page001 and page002 give 3. Without a title page it starts at 1, so page000 and page001 give 1.
void tst_OvPersistenceManager::sceneCount_data()
{
    QTest::addColumn<bool>("titlePage");
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<int>("count");
    QTest::newRow("title page, all files") << true << QStringList{"page000.svg", "page001.svg", "page002.svg"} << 3;
    QTest::newRow("title page not written yet") << true << QStringList{"page001.svg", "page002.svg"} << 3;
    QTest::newRow("title page, no files") << true << QStringList() << 0;
    QTest::newRow("title page, gap") << true << QStringList{"page000.svg", "page002.svg"} << 1;
    QTest::newRow("no title page: page000 ignored") << false << QStringList{"page000.svg", "page001.svg"} << 1;
    QTest::newRow("no title page, first missing") << false << QStringList{"page002.svg"} << 0;
    QTest::newRow("thumbnails do not count") << false << QStringList{"page001.thumbnail.jpg"} << 0;
}

void tst_OvPersistenceManager::sceneCount()
{
    QFETCH(bool, titlePage);
    QFETCH(QStringList, files);
    QFETCH(int, count);
    // Each row has a folder named after its tag, so the page files of one row cannot raise the
    // count of another.
    const QString folder = mOutside.filePath(QString("count-%1").arg(QTest::currentDataTag()));
    QVERIFY(QDir().mkpath(folder));
    for (const QString &file : files)
        QVERIFY(writeAll(folder + "/" + file, pageFile(QUuid::createUuid().toString(QUuid::WithoutBraces))));
    OvSettings::settings()->setValue("DockPalette/TeacherGuideActivatePageZero", titlePage);
    OvDocumentProxy proxy(folder);
    const int result = OvPersistenceManager::instance()->sceneCount(&proxy);
    // Put back before the comparison, because a failing QCOMPARE leaves the function at once and
    // the tests that follow would run with this row's setting.
    OvSettings::settings()->setValue("DockPalette/TeacherGuideActivatePageZero", true);
    QCOMPARE(result, count);
}

void tst_OvPersistenceManager::createDocument_data()
{
    QTest::addColumn<bool>("withEmptyPage");
    QTest::addColumn<bool>("kestrano");
    QTest::addColumn<QString>("prefix");
    QTest::newRow("folder only") << false << false << "Tremando Document ";
    QTest::newRow("with a page") << true << false << "Tremando Document ";
    QTest::newRow("other brand") << false << true << "KestranoDigital Document ";
}

void tst_OvPersistenceManager::createDocument()
{
    QFETCH(bool, withEmptyPage);
    QFETCH(bool, kestrano);
    QFETCH(QString, prefix);
    OvPersistenceManager *manager = OvPersistenceManager::instance();
    QSignalSpy listChanged(manager, &OvPersistenceManager::proxyListChanged);
    QSignalSpy created(manager, &OvPersistenceManager::documentCreated);
    QSignalSpy sceneCreated(manager, &OvPersistenceManager::documentSceneCreated);

    // The brand is a global flag, switched on for this one call and cleared before the first
    // check, so a failed check cannot leave the other brand set for later tests.
    OvBrand::brandFlag = kestrano;
    // All three rows ask for the same name in the same group. With false as the last argument the
    // name is not questioned, so each row gets a document of its own.
    OvDocumentProxy *proxy = manager->createDocument("Maths/Algebra", "Lesson 1", withEmptyPage, QString(), 0, false);
    OvBrand::brandFlag = false;
    QVERIFY(proxy);

    const QFileInfo folder(proxy->persistencePath());
    QVERIFY(folder.isDir());
    QCOMPARE(folder.absolutePath(), mRepository);
    // The folder name is the brand's prefix plus a time down to the millisecond, as in "Tremando
    // Document 2012-03-05 14-07-09.123". The prefix is escaped so that it is matched as plain
    // text.
    const QRegularExpression name("^" + QRegularExpression::escape(prefix)
                                  + "\\d{4}-\\d\\d-\\d\\d \\d\\d-\\d\\d-\\d\\d\\.\\d{3}$");
    QVERIFY2(name.match(folder.fileName()).hasMatch(), qPrintable(folder.fileName()));

    QCOMPARE(proxy->metaData("Subject").toString(), QStringLiteral("Maths/Algebra"));
    QCOMPARE(proxy->metaData("Lesson").toString(), QStringLiteral("Lesson 1"));
    QCOMPARE(proxy->metaData("Version").toString(), QStringLiteral("4.7.0"));
    QCOMPARE(proxy->metaData("versionCreation").toString(), QStringLiteral("2.2."));
    const QString date = proxy->metaData("date").toString();
    QVERIFY2(QRegularExpression("^\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\dZ$").match(date).hasMatch(),
             qPrintable(date));
    QCOMPARE(proxy->metaData("UpdatedAt").toString(), date);

    OvDocumentTreeModel *tree = manager->documentTreeModel();
    const QModelIndex index = tree->indexForProxy(proxy);
    QVERIFY(index.isValid());
    // The slash in the group makes two nested folders in the tree, Maths and Algebra, while the
    // metadata keeps the group as one string.
    QCOMPARE(tree->virtualPathForIndex(index.parent()), QStringLiteral("MyDocuments/Maths/Algebra"));
    QCOMPARE(listChanged.count(), 1);
    // createDocument announces the changed list but not documentCreated; duplicateDocument and
    // createDocumentFromDir are the calls whose tests expect that signal.
    QCOMPARE(created.count(), 0);
    QCOMPARE(sceneCreated.count(), withEmptyPage ? 1 : 0);
    QCOMPARE(proxy->pageCount(), withEmptyPage ? 1 : 0);
    // Saving the first page stores the new document's metadata with it.
    QCOMPARE(QFileInfo::exists(folder.filePath() + "/metadata.rdf"), withEmptyPage);
}

// Folder names carry the time to the millisecond, and twenty documents made in a row can easily
// fall into the same one. The set drops equal paths, so a size of 20 shows that no two documents
// share a folder.
void tst_OvPersistenceManager::distinctFoldersWithinOneMillisecond()
{
    OvPersistenceManager *manager = OvPersistenceManager::instance();
    QSet<QString> paths;
    for (int i = 0; i < 20; ++i) {
        OvDocumentProxy *proxy = manager->createDocument(QString(), QString("Burst %1").arg(i), false, QString(), 0,
                                                         false);
        QVERIFY(proxy);
        paths.insert(proxy->persistencePath());
    }
    QCOMPARE(paths.size(), 20);

    // A folder that already has the next name is not taken over.
    const QString first = manager->generateUniqueDocumentPath();
    QVERIFY(QDir().mkpath(first));
    // generateUniqueDocumentPath returns a path without creating it, which is why the test makes
    // the first folder itself. With that name taken, the next call has to give another one that is
    // still free.
    const QString second = manager->generateUniqueDocumentPath();
    QVERIFY(second != first);
    QVERIFY(!QFileInfo::exists(second));
    QVERIFY(QDir().rmdir(first));
    QCOMPARE(QFileInfo(manager->generateUniqueDocumentPath(mOutside.path())).absolutePath(), mOutside.path());
}

void tst_OvPersistenceManager::persistDocumentMetadata()
{
    OvPersistenceManager *manager = OvPersistenceManager::instance();
    OvDocumentProxy *proxy = manager->createDocument("History", "Before", false, QString(), 0, false);
    QVERIFY(proxy);
    proxy->setMetaData("Lesson", QStringLiteral("After"));
    proxy->setMetaData("sessionAuthors", QStringLiteral("A. Teacher"));
    QSignalSpy changed(manager, &OvPersistenceManager::documentMetadataChanged);
    // Returns the proxy it was given on success and null when the file could not be written, so
    // callers have to look at the result.
    QCOMPARE(manager->persistDocumentMetadata(proxy), proxy);
    QCOMPARE(changed.count(), 1);
    // Loaded again from the folder and not taken from the proxy, so the check covers what was
    // really written to disk.
    const QMap<QString, QVariant> stored = OvMetadataDcSubsetAdaptor::load(proxy->persistencePath());
    QCOMPARE(stored.value("Lesson").toString(), QStringLiteral("After"));
    QCOMPARE(stored.value("sessionAuthors").toString(), QStringLiteral("A. Teacher"));
    QCOMPARE(stored.value("ID").toString(), proxy->metaData("ID").toString());

    // A failed write is no success.
    OvDocumentProxy lost(mOutside.filePath("no-such-folder"));
    QCOMPARE(manager->persistDocumentMetadata(&lost), static_cast<OvDocumentProxy *>(nullptr));
}

void tst_OvPersistenceManager::duplicateDocument()
{
    OvPersistenceManager *manager = OvPersistenceManager::instance();
    OvDocumentProxy *source = scannedDocument("good-old");
    QVERIFY(source);
    // The pages are read before the copy is made, because duplicating rewrites the source's page
    // files. Afterwards these bytes are expected in the copy and no longer in the source.
    const QByteArray page0 = readAll(source->persistencePath() + "/page000.svg");
    const QByteArray page1 = readAll(source->persistencePath() + "/page001.svg");
    // One page is loaded beforehand, so that the test also covers a scene in memory. If the scene
    // kept the old uuid, the next save would put the old identity back into the source file.
    OvGraphicsScene *loaded = manager->loadDocumentScene(source, 0);
    QVERIFY(loaded);
    QCOMPARE(loaded->uuid(), QUuid("aaaaaaaa-0000-0000-0000-000000000000"));

    QStringList signalOrder;
    // Serves as the context of the three connections. It is declared after signalOrder and so
    // destroyed before it, which ends the connections while the list they append to still exists.
    QObject guard;
    connect(manager, &OvPersistenceManager::documentMetadataChanged, &guard, [&] { signalOrder << "metadata"; });
    connect(manager, &OvPersistenceManager::proxyListChanged, &guard, [&] { signalOrder << "list"; });
    connect(manager, &OvPersistenceManager::documentCreated, &guard, [&] { signalOrder << "created"; });

    OvDocumentProxy *copy = manager->duplicateDocument(source);
    QVERIFY(copy);
    // The metadata is reported before the list changes, and the list before the new document is
    // announced, so whoever handles documentCreated meets a document that is already complete.
    QCOMPARE(signalOrder, QStringList({"metadata", "list", "created"}));
    QCOMPARE(copy->metaData("Lesson").toString(), QStringLiteral("Same (copy)"));
    QVERIFY(copy->metaData("ID").toString() != source->metaData("ID").toString());
    QVERIFY(!copy->uuid().isNull());
    QCOMPARE(copy->metaData("versionCreation").toString(), QStringLiteral("2.2."));
    QCOMPARE(copy->pageCount(), 2);
    QVERIFY(copy->persistencePath() != source->persistencePath());
    QCOMPARE(QFileInfo(copy->persistencePath()).absolutePath(), mRepository);

    // The copy keeps the identities the pages had; the source pages get new ones.
    QCOMPARE(readAll(copy->persistencePath() + "/page000.svg"), page0);
    QCOMPARE(readAll(copy->persistencePath() + "/page001.svg"), page1);
    QVERIFY(readAll(source->persistencePath() + "/page000.svg") != page0);
    QVERIFY(!readAll(source->persistencePath() + "/page000.svg").contains("aaaaaaaa-0000-0000-0000-000000000000"));
    // The loaded source page has its new identity as well.
    QVERIFY(readAll(source->persistencePath() + "/page000.svg")
                .contains(loaded->uuid().toString(QUuid::WithoutBraces).toLatin1()));

    const QMap<QString, QVariant> stored = OvMetadataDcSubsetAdaptor::load(copy->persistencePath());
    QCOMPARE(stored.value("Lesson").toString(), QStringLiteral("Same (copy)"));
    QCOMPARE(stored.value("ID").toString(), copy->metaData("ID").toString());
    // The caller places the copy in the tree.
    QVERIFY(!manager->documentTreeModel()->indexForProxy(copy).isValid());
    // The copy was not put in the tree, so the test releases the object itself. Its folder stays
    // on disk, and foldersSurviveRestart expects to find "Same (copy)" there.
    delete copy;

    // A source folder that cannot be copied gives no copy and leaves no folder.
    OvDocumentProxy missing(mRepository + "/missing-source");
    // Folder names before the failing call. The same list afterwards shows that no half-made copy
    // was left in the repository.
    const QStringList before = QDir(mRepository).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    QVERIFY(!manager->duplicateDocument(&missing));
    QCOMPARE(QDir(mRepository).entryList(QDir::Dirs | QDir::NoDotAndDotDot), before);
}

void tst_OvPersistenceManager::createDocumentFromDir()
{
    OvPersistenceManager *manager = OvPersistenceManager::instance();
    const QString folder = mRepository + "/unpacked";
    QVERIFY(QDir().mkpath(folder));
    // A document's ID is the namespace address, a slash and a uuid. The import has to replace it,
    // or an original and its import would have the same ID.
    const QString oldId = OvDocumentProxy::documentNamespaceUri + "/cccccccc-0000-0000-0000-000000000000";
    QVERIFY(writeAll(folder + "/metadata.rdf",
                     namedMetadata("Imported", "Geography", "<dc:identifier>" + oldId + "</dc:identifier>")));
    QVERIFY(writeAll(folder + "/page000.svg", pageFile("dddddddd-0000-0000-0000-000000000000")));
    QSignalSpy created(manager, &OvPersistenceManager::documentCreated);
    QSignalSpy listChanged(manager, &OvPersistenceManager::proxyListChanged);

    OvDocumentProxy *proxy = manager->createDocumentFromDir(folder, "Ignored group", "Ignored name", false, false, false);
    QVERIFY(proxy);
    QCOMPARE(created.count(), 1);
    QCOMPARE(listChanged.count(), 1);
    // The file's values replace the arguments; the identity is new.
    QCOMPARE(proxy->metaData("Lesson").toString(), QStringLiteral("Imported"));
    QCOMPARE(proxy->metaData("Subject").toString(), QStringLiteral("Geography"));
    QVERIFY(proxy->metaData("ID").toString() != oldId);
    QCOMPARE(proxy->pageCount(), 1);
    // The new ID must be in the metadata file as well as in the proxy, otherwise the next start
    // would read the old one again.
    QCOMPARE(OvMetadataDcSubsetAdaptor::load(folder).value("ID").toString(), proxy->metaData("ID").toString());
    QVERIFY(!readAll(folder + "/page000.svg").contains("dddddddd-0000-0000-0000-000000000000"));
    OvDocumentTreeModel *tree = manager->documentTreeModel();
    QCOMPARE(tree->virtualPathForIndex(tree->indexForProxy(proxy).parent()), QStringLiteral("MyDocuments/Geography"));

    // The same folder's name taken: the name the user gives instead is the
    // one its metadata keeps, so it stays after a restart.
    const QString again = mRepository + "/unpacked-again";
    QVERIFY(QDir().mkpath(again));
    QVERIFY(writeAll(again + "/metadata.rdf", namedMetadata("Imported", "Geography", QString())));
    QVERIFY(writeAll(again + "/page000.svg", pageFile("eeeeeeee-0000-0000-0000-000000000000")));
    OvTestBoardServices board;
    board.documentName = "Imported again";
    OvBoardServices::install(&board);
    OvDocumentProxy *renamed = manager->createDocumentFromDir(again, QString(), QString(), false, false, true);
    // The board is a local object, so it is taken out again before it goes out of scope, and
    // before the checks, which can leave the function early.
    OvBoardServices::install(nullptr);
    QVERIFY(renamed);
    QCOMPARE(renamed->name(), QStringLiteral("Imported again"));
    QCOMPARE(OvMetadataDcSubsetAdaptor::load(again).value("Lesson").toString(), QStringLiteral("Imported again"));
    // Its page has a new uuid as well.
    QVERIFY(!readAll(again + "/page000.svg").contains("eeeeeeee-0000-0000-0000-000000000000"));

    // Pages made for the folder alone keep the uuids they were written with.
    const QString made = mRepository + "/made-for-it";
    QVERIFY(QDir().mkpath(made));
    QVERIFY(writeAll(made + "/metadata.rdf", namedMetadata("Made", "Geography", QString())));
    QVERIFY(writeAll(made + "/page000.svg", pageFile("ffffffff-0000-0000-0000-000000000000")));
    const QByteArray written = readAll(made + "/page000.svg");
    // The seventh argument is what differs here: false leaves the page files untouched, so they
    // are compared byte for byte.
    QVERIFY(manager->createDocumentFromDir(made, QString(), QString(), false, false, false, false));
    QCOMPARE(readAll(made + "/page000.svg"), written);
}

void tst_OvPersistenceManager::importedSetShowsInMyDocuments()
{
    // The documents of a set the user imports: one without a title, one
    // whose metadata puts it in the Trash. Neither showed up anywhere, or
    // the second straight in the Trash.
    OvPersistenceManager *manager = OvPersistenceManager::instance();
    const QString untitled = mRepository + "/set-untitled";
    const QString trashed = mRepository + "/set-trashed";
    for (const QString &folder : {untitled, trashed})
        QVERIFY(QDir().mkpath(folder));
    QVERIFY(writeAll(untitled + "/metadata.rdf", namedMetadata("", "Maths")));
    QVERIFY(writeAll(untitled + "/page000.svg", pageFile("eeeeeeee-0000-0000-0000-000000000000")));
    QVERIFY(writeAll(trashed + "/metadata.rdf", namedMetadata("Thrown", "_Trash:")));
    QVERIFY(writeAll(trashed + "/page000.svg", pageFile("eeeeeeee-0000-0000-0000-000000000001")));

    manager->createDocumentProxiesStructure({QFileInfo(untitled), QFileInfo(trashed)}, true);
    // The document without a title is named after its folder and keeps its group. The one meant
    // for the Trash keeps its title and goes to UntitledDocuments instead.
    const QStringList expected = {"MyDocuments/Maths|set-untitled|set-untitled",
                                  "MyDocuments/UntitledDocuments|Thrown|set-trashed"};
    QStringList imported;
    for (const QString &entry : describe(documentsOf(manager->documentTreeModel()))) {
        // The folder name is the last part of each text, so this picks out the two imported
        // documents among all those left by earlier tests.
        if (entry.contains("|set-"))
            imported << entry;
    }
    QCOMPARE(imported, expected);
    // And there after the next start.
    OvPersistenceManager::destroyInstance();
    // The second round reads the documents after a restart, so it passes only if the corrected
    // title and group were also written to the metadata files and not just shown in the tree.
    imported.clear();
    for (const QString &entry : describe(documentsOf(scannedManager()->documentTreeModel()))) {
        if (entry.contains("|set-"))
            imported << entry;
    }
    QCOMPARE(imported, expected);
}

void tst_OvPersistenceManager::deleteDocument()
{
    OvPersistenceManager *manager = OvPersistenceManager::instance();
    // A QPointer turns null when its object is destroyed. That lets the test tell the moment the
    // document leaves the tree from the later moment its object is released.
    QPointer<OvDocumentProxy> proxy = manager->createDocument(QString(), "Doomed", false, QString(), 0, false);
    QVERIFY(proxy);
    const QString path = proxy->persistencePath();
    OvDocumentTreeModel *tree = manager->documentTreeModel();
    // A persistent index follows its row when others move and becomes invalid when the row is
    // removed. An ordinary index could not show this.
    const QPersistentModelIndex row = tree->indexForProxy(proxy);
    QVERIFY(row.isValid());
    QSignalSpy willBeDeleted(manager, &OvPersistenceManager::documentWillBeDeleted);
    manager->deleteDocument(proxy);
    QCOMPARE(willBeDeleted.count(), 1);
    QVERIFY(!QFileInfo::exists(path));
    // The tree shows only documents that exist.
    QVERIFY(!row.isValid());
    QVERIFY(!tree->indexForProxy(proxy).isValid());
    QVERIFY(proxy); // released later
    // The proxy is released with a deferred delete, which waits for the event loop. No loop turns
    // while the test function runs, so the pending deletions are carried out here by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!proxy);

    // A folder outside the repository is never removed by it.
    const QString outside = mOutside.filePath("foreign");
    QVERIFY(QDir().mkpath(outside));
    QVERIFY(writeAll(outside + "/page000.svg", "x"));
    auto *foreign = new OvDocumentProxy(outside);
    manager->deleteDocument(foreign);
    QVERIFY(QFileInfo::exists(outside + "/page000.svg"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void tst_OvPersistenceManager::purgeEmptyDocuments()
{
    OvPersistenceManager *manager = scannedManager();
    OvDocumentTreeModel *tree = manager->documentTreeModel();
    // Four new documents, of which the first has nothing worth keeping. The others each have one
    // reason to stay: a session title, a first page with something drawn on it, or more than one
    // page.
    QPointer<OvDocumentProxy> empty = manager->createNewDocument(QString(), "Empty", false, QString(), 0, false);
    QPointer<OvDocumentProxy> titled = manager->createNewDocument(QString(), "Titled", false, QString(), 0, false);
    QPointer<OvDocumentProxy> paged = manager->createNewDocument(QString(), "Paged", false, QString(), 0, false);
    QPointer<OvDocumentProxy> twoPages = manager->createNewDocument(QString(), "Two", false, QString(), 2, false);
    QVERIFY(empty && titled && paged && twoPages);
    titled->setMetaData("sessionTitle", QStringLiteral("A title page"));
    QVERIFY(writeAll(paged->persistencePath() + "/page000.svg", pageFile(QUuid::createUuid().toString(QUuid::WithoutBraces))));
    // What the first page shows counts, saved or not.
    auto *firstPage = new OvGraphicsScene(paged, false);
    firstPage->addItem(new OvGraphicsPolygonItem(QLineF(0, 0, 10, 10), 2), true);
    // The polygon exists only in this cached scene, not in the page file written above. The purge
    // therefore has to look at the page in memory to see that the document is in use.
    manager->sceneCache().insert(paged, 0, firstPage);
    // Just the number in the proxy is set and the test writes no page files, so the count alone
    // has to protect this document.
    twoPages->setPageCount(2);
    QCOMPARE(tree->newDocuments().size(), 4);
    // Noted now, because the proxy is gone by the time the folder is checked.
    const QString emptyPath = empty->persistencePath();

    manager->purgeEmptyDocuments();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!empty);
    QVERIFY(!QFileInfo::exists(emptyPath));
    QVERIFY(titled && paged && twoPages);
    QCOMPARE(tree->newDocuments().size(), 3);
    // A purged document has to leave the list altogether; a null entry left behind would be met by
    // the next purge.
    QVERIFY(!tree->newDocuments().contains(nullptr));
    // Scanned documents are never candidates.
    QVERIFY(scannedDocument("good-new"));
    // A second purge finds nothing more to do.
    manager->purgeEmptyDocuments();
    QCOMPARE(tree->newDocuments().size(), 3);
}

void tst_OvPersistenceManager::foldersSurviveRestart()
{
    OvPersistenceManager *manager = OvPersistenceManager::instance();
    // goTo creates the folders of a path that are not there yet. They hold no documents, so after
    // the restart they can only come from the folders file.
    manager->documentTreeModel()->goTo("MyDocuments/Holiday/Plans");
    QVERIFY(manager->writeFoldersXml());
    const QString xmllint = tool("xmllint");
    if (xmllint.isEmpty())
        QFAIL("xmllint (Debian package libxml2-utils) is needed to check the folder tree file");
    // The file is checked by a separate XML tool, which shows that it is well formed and names the
    // folder Plans exactly once.
    QCOMPARE(runTool(xmllint, {"--xpath", "count(//folder[@name='Plans'])", mRepository + "/folders.xml"}).trimmed(),
             QByteArray("1"));
    // Turns null only if destroyInstance really deletes the manager, so what follows is a true
    // second start and not the old object with its tree.
    QPointer<OvPersistenceManager> old = manager;
    OvPersistenceManager::destroyInstance();
    QVERIFY(!old);

    // The first page written without metadata ("Paged") counts as unnamed too.
    for (int i = 0; i < 4; ++i)
        QTest::ignoreMessage(QtDebugMsg, emptyNameMessage);
    OvDocumentTreeModel *tree = scannedManager()->documentTreeModel();
    QCOMPARE(tree->nodeNameList(tree->goTo("MyDocuments/Holiday")), QStringList("Plans"));
    QCOMPARE(tree->nodeNameList(tree->goTo("MyDocuments/Kept")), QStringList("Deep"));
    // Every document whose metadata is on disk is back.
    QStringList names;
    for (const DocumentEntry &entry : documentsOf(tree))
        names << entry.folderPath + "|" + entry.name;
    for (const char *entry : {"MyDocuments/Maths|Same", "MyDocuments/Maths|Same (copy)", "MyDocuments/History|After",
                              "MyDocuments/History|Cut short", "MyDocuments/Geography|Imported",
                              "MyDocuments/Maths/Algebra|Lesson 1"})
        QVERIFY2(names.contains(entry), entry);
    // good-old and good-new share group and name. Both have to come back, as a document is told
    // apart by its folder and not by its name.
    QCOMPARE(names.count("MyDocuments/Maths|Same"), 2);
}

void tst_OvPersistenceManager::hostileDocumentsCannotStopTheStart()
{
    // A folder path of 20,000 parts once made as many nested folders, a
    // 1.6 GB folder tree file and every later start abort; a metadata file
    // or page that is a named pipe blocked the scan.
    const QDir repository(mRepository);
    for (const char *folder : {"hostile-deep", "hostile-pipe-metadata", "hostile-pipe-pages"})
        QVERIFY(repository.mkpath(folder));
    // The group is "level/" repeated 20,000 times, 120,000 characters in all. It is an ordinary
    // string in the metadata and becomes nested folders only when the document is placed in the
    // tree.
    QVERIFY(writeAll(mRepository + "/hostile-deep/metadata.rdf",
                     namedMetadata("Deep", QString("level/").repeated(20000))));
    QVERIFY(writeAll(mRepository + "/hostile-pipe-metadata/page000.svg", pageFile("cccccccc-0000-0000-0000-000000000000")));
    // Opening a named pipe for reading normally waits until somebody writes to it. Nobody does
    // here, so a scan that opened it would hang.
    QVERIFY(makeFifo(mRepository + "/hostile-pipe-metadata/metadata.rdf"));
    QVERIFY(writeAll(mRepository + "/hostile-pipe-pages/metadata.rdf", namedMetadata("Piped", "Maths")));
    QVERIFY(makeFifo(mRepository + "/hostile-pipe-pages/page000.svg"));
    // Reading this page would never come to an end of file, so a loader has to refuse it by its
    // kind and cannot rely on finding the end.
    QVERIFY(linkToEndlessDevice(mRepository + "/hostile-pipe-pages/page001.svg"));

    const auto restart = [] {
        OvPersistenceManager::destroyInstance();
        return scannedManager();
    };
    OvPersistenceManager *manager = restart();
    OvDocumentTreeModel *tree = manager->documentTreeModel();
    OvDocumentProxy *deep = scannedDocument("hostile-deep");
    QVERIFY(deep);
    // The document is still shown, but its folders stop at the maximum depth instead of going down
    // 20,000 levels.
    QCOMPARE(tree->folderDepth(tree->indexForProxy(deep).parent()), OvDocumentTreeModel::maximumFolderDepth);
    QVERIFY(!scannedDocument("hostile-pipe-metadata"));
    OvDocumentProxy *piped = scannedDocument("hostile-pipe-pages");
    QVERIFY(piped);
    // The metadata of this document is good, so it is in the tree; only its pages cannot be read.
    // Loading such a page returns null and does not wait.
    QVERIFY(!manager->loadDocumentScene(piped, 1));
    // An unreadable first page gets a new title page before it.
    OvGraphicsScene *title = manager->loadDocumentScene(piped, 0);
    QVERIFY(title && title->isEmpty());

    QVERIFY(manager->writeFoldersXml());
    const qint64 written = QFileInfo(mRepository + "/folders.xml").size();
    // 64 KiB is 65,536 bytes, less than the 120,000 characters of the one group name, so the file
    // cannot have taken over the whole path.
    QVERIFY2(written < 64 * 1024, qPrintable(QString::number(written)));
    QStringList before;
    for (const DocumentEntry &entry : documentsOf(tree))
        before << entry.folderPath + "|" + entry.name;

    // The next start reads what this one wrote and shows the same tree.
    manager = restart();
    QStringList after;
    for (const DocumentEntry &entry : documentsOf(manager->documentTreeModel()))
        after << entry.folderPath + "|" + entry.name;
    // Neither list is sorted, so the restart has to bring back the same order of documents as well
    // as the same places and names.
    QCOMPARE(after, before);

    // Taken away so that later tests start from ordinary documents. The restart after the loop
    // gives a manager whose tree no longer holds them.
    for (const char *folder : {"hostile-deep", "hostile-pipe-metadata", "hostile-pipe-pages"})
        QVERIFY(QDir(mRepository + "/" + folder).removeRecursively());
    restart();
}

void tst_OvPersistenceManager::scanPlacesDocumentsNewestFirst_data()
{
    // Folders as they arrive (oldest modified first), with their dates; an
    // unreadable date counts as older than any other, a tie goes after.
    QTest::addColumn<QStringList>("dates");
    QTest::addColumn<QStringList>("order");
    QTest::newRow("equal dates") << QStringList(QVector<QString>(5, "2012-03-05T14:07:09Z").toList()) << QStringList{"a", "b", "c", "d", "e"};
    QTest::newRow("in order") << QStringList{"2011-01-01T00:00:00Z", "2012-01-01T00:00:00Z", "2013-01-01T00:00:00Z"}
                              << QStringList{"c", "b", "a"};
    // By letter the dates are a 2013, b 2011, c 2015, d 2012 and e 2014, so newest first is c, e,
    // a, d, b.
    QTest::newRow("disordered") << QStringList{"2013-01-01T00:00:00Z", "2011-01-01T00:00:00Z", "2015-01-01T00:00:00Z",
                                               "2012-01-01T00:00:00Z", "2014-01-01T00:00:00Z"}
                                << QStringList{"c", "e", "a", "d", "b"};
    // c and f share the latest time and keep the order they arrived in; g is half a second older,
    // so fractions of a second count. Then come a and d, both of 2012, and last b and e, whose
    // dates cannot be read.
    QTest::newRow("ties, disorder and unreadable dates")
        << QStringList{"2012-01-01T00:00:00Z", "no date", "2014-01-01T00:00:00.500Z", "2012-01-01T00:00:00Z", "",
                       "2014-01-01T00:00:00.500Z", "2014-01-01T00:00:00Z"}
        << QStringList{"c", "f", "g", "a", "d", "b", "e"};
}

void tst_OvPersistenceManager::scanPlacesDocumentsNewestFirst()
{
    QFETCH(QStringList, dates);
    QFETCH(QStringList, order);
    // The row's tag is part of the group, so every row fills a tree folder of its own, apart from
    // any that earlier rows left behind.
    const QString group = "Ordered " + QString::fromLatin1(QTest::currentDataTag());
    QStringList folders;
    for (int i = 0; i < dates.size(); ++i) {
        const QString name(QChar('a' + i));
        const QString folder = mRepository + "/ordered-" + name;
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(writeAll(folder + "/metadata.rdf",
                         metadataFile("<dc:title>" + name + "</dc:title><dc:type>" + group + "</dc:type><dc:date>"
                                      + dates.at(i) + "</dc:date><ov:size>800x600</ov:size>")));
        // The folder times are 1000 seconds apart and rise with the letter, so the scan reads a
        // first, then b, and so on. That fixes the arrival order on which the ties depend.
        QVERIFY(setModificationTime(folder, 1100000000 + i * 1000));
        folders << folder;
    }
    OvPersistenceManager::destroyInstance();
    OvDocumentTreeModel *tree = scannedManager()->documentTreeModel();
    QCOMPARE(tree->nodeNameList(tree->goTo(group)), order);

    for (const QString &folder : qAsConst(folders))
        QVERIFY(QDir(folder).removeRecursively());
    OvPersistenceManager::destroyInstance();
}

// A page of the cache still shown in a view when the program ends, as the
// board's views and the page strip show theirs: the program ends cleanly.
// The test runs itself again in a home of its own, where it leaves the page
// shown and returns.
void tst_OvPersistenceManager::pageShownAtExit()
{
    // Set for the child process only. It tells the second run to leave the page shown and return,
    // and it keeps the child from starting yet another process.
    const char *leaveShown = "OV_LEAVE_PAGE_SHOWN";
    if (qEnvironmentVariableIsSet(leaveShown)) {
        OvPersistenceManager *persistence = OvPersistenceManager::instance();
        OvDocumentProxy *document = persistence->createNewDocument(QString(), QString(), true, QString(), 0, false);
        QVERIFY(document);
        OvGraphicsScene *page = persistence->loadDocumentScene(document, 0);
        QVERIFY(page);
        // Left for the application to end, as a window that outlives the board.
        auto *view = new QGraphicsView(page);
        view->show();
        QVERIFY(QTest::qWaitForWindowExposed(view));
        return;
    }
    QTemporaryDir home;
    QVERIFY(home.isValid());
    // The child inherits the environment, but its home, data and config folders are moved to the
    // temporary one, so it neither reads nor changes the repository of this run.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(leaveShown, "1");
    environment.insert("HOME", home.path());
    environment.insert("XDG_DATA_HOME", home.filePath("data"));
    environment.insert("XDG_CONFIG_HOME", home.filePath("config"));
    QProcess child;
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    // Naming the function runs this one test in the child, together with initTestCase, which
    // QtTest calls in any case.
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("pageShownAtExit")});
    QVERIFY(child.waitForFinished(60000));
    const QByteArray output = child.readAll();
    // A crash while the child shuts down shows up as an abnormal exit. The child's output is given
    // as the message, as its own log is the only trace of what happened there.
    QVERIFY2(child.exitStatus() == QProcess::NormalExit, output.constData());
    QVERIFY2(child.exitCode() == 0, output.constData());
    // The PASS line shows that the child really got through showing the page; a clean exit alone
    // would not prove that the test function ran.
    QVERIFY2(output.contains("PASS   : tst_OvPersistenceManager::pageShownAtExit()"), output.constData());
}

void tst_OvPersistenceManager::scanOrderIsTheTimeSortReversed_data()
{
    // Seconds since the epoch of each folder, in the order they are made.
    QTest::addColumn<QList<qint64>>("times");
    QTest::newRow("all equal") << QList<qint64>{1300000000, 1300000000, 1300000000, 1300000000};
    // Here the order in which the folders are made is the exact opposite of their times, so
    // returning them as created would not pass.
    QTest::newRow("made newest first") << QList<qint64>{1500000000, 1400000000, 1300000000, 1200000000};
    QTest::newRow("mixed, some equal")
        << QList<qint64>{1400000000, 1200000000, 1400000000, 1600000000, 1200000000, 1400000001};
    // Both hours of a night when the clocks go back in much of Europe.
    QTest::newRow("an hour twice") << QList<qint64>{1603584000, 1603587600, 1603580400, 1603587600};
}

// The scan reads each folder's time once; the order stays the toolkit's.
void tst_OvPersistenceManager::scanOrderIsTheTimeSortReversed()
{
    QFETCH(QList<qint64>, times);
    // Local clock readings are compared: in a zone that has summer time.
    const QByteArray zone = qgetenv("TZ");
    // In this zone 1603584000 and 1603587600, an hour apart, both read 02:00 in the night of the
    // change, and 1603580400 reads 01:00. Comparing clock readings makes the first two equal,
    // where comparing seconds would not.
    qputenv("TZ", "Europe/Berlin");
    // Runs when the function is left, also through a failing check. A null value means that TZ was
    // not set at all, which is not the same as set but empty, so the variable is then removed.
    const auto restoreZone = qScopeGuard([&] {
        if (zone.isNull())
            qunsetenv("TZ");
        else
            qputenv("TZ", zone);
    });
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    for (int i = 0; i < times.size(); ++i) {
        // Steps of seven letters make the names a, h, o, v, c, j for the first six folders. The
        // order of names thus differs from the order of creation, and ties show which rule was
        // used.
        const QString path = folder.filePath(QStringLiteral("doc %1").arg(QChar('a' + (i * 7) % 26)));
        QVERIFY(QDir().mkpath(path));
        QVERIFY(setModificationTime(path, times.at(i)));
    }
    const QDir dir(folder.path());
    const QDir::Filters filters = QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks;
    QStringList expected;
    for (const QFileInfo &entry : dir.entryInfoList(filters, QDir::Time | QDir::Reversed))
        expected << entry.fileName();
    QStringList scanned;
    // The entries are handed over unsorted, so the order can come only from the function under
    // test; the expected list above is Qt's own sort by time, reversed.
    for (const QFileInfo &entry : OvPersistenceManager::oldestModifiedFirst(dir.entryInfoList(filters, QDir::Unsorted)))
        scanned << entry.fileName();
    QCOMPARE(scanned, expected);
}

// The document recorded when the program last ended is opened before the
// scan; the others come after it, and the tree ends as a full start makes it.
void tst_OvPersistenceManager::recordedDocumentOpensBeforeTheScan()
{
    // Equal dates in one folder keep the order the folders are read in; the
    // recorded document, read third, was updated last.
    const QStringList updated = {"2030-01-01T00:00:00Z", "2030-01-02T00:00:00Z", "2030-01-05T00:00:00Z",
                                 "2030-01-03T00:00:00Z"};
    QStringList folders;
    for (int i = 0; i < updated.size(); ++i) {
        // The four folders are recorded-a to recorded-d. Their times rise with the letter, so d is
        // the folder changed last, while the update date in the metadata makes c the document used
        // last.
        const QString folder = mRepository + "/recorded-" + QChar('a' + i);
        QVERIFY(writeDocument(folder, "Lesson", "Recorded", updated.at(i)));
        // Later than the documents other cases left.
        QVERIFY(setModificationTime(folder, QDateTime::currentSecsSinceEpoch() + 1000 + i * 1000));
        folders << folder;
    }
    OvPersistenceManager::destroyInstance();
    OvPersistenceManager *manager = OvPersistenceManager::instance();
    // Without a record, as after a crash, the document whose folder changed
    // last opens before the others are read.
    QVERIFY(!manager->isRepositoryScanned());
    QCOMPARE(documentsOf(manager->documentTreeModel()).size(), 1);
    // Two different rules show here. Before the scan the folder times decide and give d; once all
    // metadata has been read, the update dates decide and give c.
    QCOMPARE(folderNameOf(manager->lastUsedDocument()), QStringLiteral("recorded-d"));
    // QTRY_VERIFY keeps the event loop turning while it waits, and the scan goes on from there. A
    // plain QVERIFY would test the flag before the scan had a chance to run.
    QTRY_VERIFY(manager->isRepositoryScanned());
    const QStringList fullStart = rowsOf(manager->documentTreeModel());
    QCOMPARE(folderNameOf(manager->lastUsedDocument()), QStringLiteral("recorded-c"));
    QVERIFY(manager->writeFoldersXml());
    // Kept for the comparison after the next restart. The folders file is written before the
    // record, because writing into the repository can change its modification time, and a record
    // with an older time no longer holds.
    const QByteArray fullFolders = readAll(mRepository + "/folders.xml");
    // Last, as the program does when it ends.
    manager->rememberLastUsedDocument();
    QVERIFY(QFileInfo::exists(recordPath()));

    OvPersistenceManager::destroyInstance();
    manager = OvPersistenceManager::instance();
    // Connected after the manager exists and still in time, as the scan has not ended yet and does
    // so later from the event loop.
    QSignalSpy scanned(manager, &OvPersistenceManager::repositoryScanned);
    OvDocumentTreeModel *tree = manager->documentTreeModel();
    QVERIFY(!manager->isRepositoryScanned());
    QCOMPARE(documentsOf(tree).size(), 1);
    OvDocumentProxy *recorded = manager->lastUsedDocument();
    QCOMPARE(folderNameOf(recorded), QStringLiteral("recorded-c"));
    // Taken: a crash from here on leaves no record behind.
    QVERIFY(!QFileInfo::exists(recordPath()));

    QTRY_VERIFY(manager->isRepositoryScanned());
    QCOMPARE(scanned.count(), 1);
    // The recorded document was put in the tree first this time, yet each row has to be where a
    // start that read everything in order puts it.
    QCOMPARE(rowsOf(tree), fullStart);
    // Compares the pointers: the scan must keep the proxy that was opened early and not make a
    // second one for the same folder, as the board may already be using it.
    QCOMPARE(manager->lastUsedDocument(), recorded);
    QVERIFY(tree->newDocuments().isEmpty());

    // The folders file written before the scan has ended holds what a full
    // start writes: the scan ends first.
    manager->rememberLastUsedDocument();
    OvPersistenceManager::destroyInstance();
    manager = OvPersistenceManager::instance();
    QVERIFY(!manager->isRepositoryScanned());
    // Saving the folders ends the scan first. Otherwise the file would be written from a tree with
    // one document and would lose the folders not read yet.
    QVERIFY(manager->writeFoldersXml());
    QVERIFY(manager->isRepositoryScanned());
    QCOMPARE(readAll(mRepository + "/folders.xml"), fullFolders);
    QCOMPARE(rowsOf(manager->documentTreeModel()), fullStart);

    for (const QString &folder : qAsConst(folders))
        QVERIFY(QDir(folder).removeRecursively());
    OvPersistenceManager::destroyInstance();
}

// A file imported at the start makes its document while the others are
// still being read: the scan, ended by the name check, does not read the new
// folder as a stored document, which would clash with it.
void tst_OvPersistenceManager::documentMadeBeforeTheScanEndsIsReadOnce()
{
    const QString recordedFolder = mRepository + "/recorded-first";
    QVERIFY(writeDocument(recordedFolder, "First", "Recorded", "2030-01-01T00:00:00Z"));
    OvPersistenceManager::destroyInstance();
    // Opens the repository once, just to leave a record behind, so that the start after it opens
    // one document and has the rest still to read.
    OvPersistenceManager::instance()->rememberLastUsedDocument();
    OvPersistenceManager::destroyInstance();
    OvPersistenceManager *manager = OvPersistenceManager::instance();
    QVERIFY(!manager->isRepositoryScanned());

    // The last argument asks for the name to be checked against the others in the group. That
    // needs the complete tree, so the scan is over when the call returns.
    OvDocumentProxy *made = manager->createDocument("Recorded", "Imported first", true, QString(), 0, true);
    QVERIFY(made);
    QVERIFY(manager->isRepositoryScanned());
    int rows = 0;
    // Counts by folder path and not by name, so a second row for the new folder would be found
    // even under another title.
    for (const DocumentEntry &entry : documentsOf(manager->documentTreeModel()))
        rows += entry.proxy->persistencePath() == made->persistencePath() ? 1 : 0;
    QCOMPARE(rows, 1);

    manager->deleteDocument(made);
    QVERIFY(QDir(recordedFolder).removeRecursively());
    OvPersistenceManager::destroyInstance();
}

void tst_OvPersistenceManager::recordThatDoesNotHoldIsNeverOpened_data()
{
    QTest::addColumn<QString>("recorded");
    QTest::addColumn<qint64>("timeOffset");
    QTest::newRow("no record") << QString() << qint64(0);
    // The document itself is fine and could be opened; only the time in the record is a second
    // off.
    QTest::newRow("repository changed since") << "unheld-recent" << qint64(-1000);
    QTest::newRow("document deleted") << "unheld-deleted" << qint64(0);
    // Joined to the repository path, this name leads to a real document folder beside the
    // repository, so the record has to be refused for where it points and not because nothing is
    // there.
    QTest::newRow("folder outside the repository") << "../unheld-outside" << qint64(0);
    QTest::newRow("link to a folder outside") << "unheld-link" << qint64(0);
    QTest::newRow("document in the trash") << "unheld-trashed" << qint64(0);
    QTest::newRow("document without pages") << "unheld-empty" << qint64(0);
}

// Every such start opens what reading all documents finds. With a record
// that does not hold, it reads them before the board opens; without any
// (a crash), it opens the document changed last that the board may open,
// passing over the newer ones in the trash, without pages or behind a link,
// and reads the others after.
void tst_OvPersistenceManager::recordThatDoesNotHoldIsNeverOpened()
{
    QFETCH(QString, recorded);
    QFETCH(qint64, timeOffset);
    const QString outside = QFileInfo(mRepository).path() + "/unheld-outside";
    // The one document that may be opened. Its update date is 2031, while the outside, trashed and
    // empty ones say 2040, so any of those would come first if it were let in. Nothing is made for
    // the name unheld-deleted.
    QVERIFY(writeDocument(mRepository + "/unheld-recent", "Recent", "Unheld", "2031-01-01T00:00:00Z"));
    QVERIFY(writeDocument(outside, "Outside", "Unheld", "2040-01-01T00:00:00Z"));
    QVERIFY(QFile::link(outside, mRepository + "/unheld-link"));
    QVERIFY(writeDocument(mRepository + "/unheld-trashed", "Trashed", "_Trash:", "2040-01-01T00:00:00Z"));
    QVERIFY(writeDocument(mRepository + "/unheld-empty", "Empty", "Unheld", "2040-01-01T00:00:00Z", false));
    // Changed after the documents other cases left.
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    QVERIFY(setModificationTime(mRepository + "/unheld-recent", now + 1000));
    // These two folders are also newer by modification time, so the start without a record meets
    // them before the right one and has to pass over them.
    for (const QString &newer : {"unheld-trashed", "unheld-empty"})
        QVERIFY(setModificationTime(mRepository + "/" + newer, now + 2000));
    // Comes after all folders and the link have been made, because each of them changed the
    // repository's modification time. A record written earlier would be out of date in every row
    // and the rows would no longer test different things.
    if (recorded.isEmpty())
        QFile::remove(recordPath());
    else
        QVERIFY(writeRecord(recorded, timeOffset));

    OvPersistenceManager::destroyInstance();
    OvPersistenceManager *manager = OvPersistenceManager::instance();
    // With a record that does not hold, the scan is complete as soon as the manager exists; in the
    // row without a record it is still open.
    QCOMPARE(manager->isRepositoryScanned(), !recorded.isEmpty());
    QCOMPARE(folderNameOf(manager->lastUsedDocument()), QStringLiteral("unheld-recent"));
    QTRY_VERIFY(manager->isRepositoryScanned());
    QCOMPARE(folderNameOf(manager->lastUsedDocument()), QStringLiteral("unheld-recent"));
    for (const DocumentEntry &entry : documentsOf(manager->documentTreeModel()))
        QVERIFY2(isSubPathOf(entry.proxy->persistencePath(), mRepository)
                     && !QFileInfo(entry.proxy->persistencePath()).isSymLink(),
                 qPrintable(entry.proxy->persistencePath()));
    // The record is gone after the start even if it was not used, so it cannot be taken up by a
    // later one.
    QVERIFY(!QFileInfo::exists(recordPath()));

    // Removes the link itself and not the folder it points to, which the loop below still has to
    // delete.
    QVERIFY(QFile::remove(mRepository + "/unheld-link"));
    for (const QString &folder : {mRepository + "/unheld-recent", outside, mRepository + "/unheld-trashed",
                                  mRepository + "/unheld-empty"})
        QVERIFY(QDir(folder).removeRecursively());
    OvPersistenceManager::destroyInstance();
}

void tst_OvPersistenceManager::repositoryLoss()
{
    // The program's services: the warning goes to its main window.
    OvMainWindow window;
    OvApplication::mainWindow = &window;
    OvApplicationBoardServices services(nullptr);
    OvBoardServices::install(&services);
    OvPersistenceManager *manager = scannedManager();
    OvDocumentProxy *proxy = scannedDocument("good-new");
    QVERIFY(proxy);

    // Answers the box from inside its own event loop and records what it said.
    QStringList notices;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    // The box runs an event loop of its own and blocks the call that opened it, so the answer has
    // to come from inside that loop. Each box adds two texts, its title and its message.
    OvModalAnswerer<QMessageBox> answerer([&](QMessageBox *box) {
        notices << box->windowTitle() << box->text();
        icon = box->icon();
        box->buttons().first()->click();
    });

    const QString moved = mRepository + ".moved";
    // Renaming the folder plays the loss: the path the manager knows is gone, while the data stays
    // whole under the other name for the checks below.
    QVERIFY(QDir().rename(mRepository, moved));

    // After the box is closed the application is told to quit.
    QEventLoop loop;
    // Started from the loop and not called directly, because quitting has an effect only on loops
    // that are already running. The quit ends this loop with 0; the second timer ends it with 1
    // after a minute, so the test fails instead of hanging.
    QTimer::singleShot(0, manager, [&] { manager->deleteDocument(proxy); });
    QTimer::singleShot(60000, &loop, [&] { loop.exit(1); });
    QCOMPARE(loop.exec(), 0);
    OvApplication::mainWindow = nullptr;

    QCOMPARE(notices.size(), 2);
    QCOMPARE(notices.at(0), QStringLiteral("Document Repository Loss"));
    QCOMPARE(notices.at(1), lossText.arg(QDir::toNativeSeparators(mRepository)));
    QCOMPARE(icon, QMessageBox::Warning);
    // The operation stopped: the document's folder is still in the moved repository.
    QVERIFY(QFileInfo::exists(moved + "/good-new/metadata.rdf"));

    // Nothing re-creates the lost repository, and the user is told once.
    QVERIFY(!manager->createDocument("X", "After the loss", true, QString(), 0, false));
    // The source folder does exist under the moved path, so this call is refused because the
    // repository is lost and not for want of something to import.
    QVERIFY(!manager->createDocumentFromDir(moved + "/good-new", QString(), QString(), false, false, false));
    QVERIFY(!manager->duplicateDocument(proxy));
    QVERIFY(!manager->writeFoldersXml());
    OvDocumentProxy pending;
    QVERIFY(!manager->createDocumentSceneAt(&pending, 0, true));
    // The page was to go to a document without a folder. Its path is still empty, so no new folder
    // was chosen for it either.
    QVERIFY(pending.persistencePath().isEmpty());
    QVERIFY(!QFileInfo::exists(mRepository));
    QCOMPARE(notices.size(), 2);

    // Without a main window the notice goes to the debug output.
    QVERIFY(QDir().rename(moved, mRepository));
    // The old manager already knows of the loss and stays silent, so a new one is started on the
    // restored repository before it is moved away a second time.
    OvPersistenceManager::destroyInstance();
    manager = OvPersistenceManager::instance();
    QVERIFY(QDir().rename(mRepository, moved));
    // Here the title and the text of the box come as one warning, joined by a colon and a space.
    // The test fails if it is not printed.
    QTest::ignoreMessage(QtWarningMsg,
                         qPrintable("Document Repository Loss: " + lossText.arg(QDir::toNativeSeparators(mRepository))));
    QVERIFY(!manager->createDocument(QString(), "Nobody sees this", false, QString(), 0, false));
    QVERIFY(!QFileInfo::exists(mRepository));
}

// Provides main() with the application object that the views, the message box and the manager's
// parent need. The moc file is included below because the class with Q_OBJECT is defined in this
// source file and not in a header.
QTEST_MAIN(tst_OvPersistenceManager)
#include "tst_OvPersistenceManager.moc"
