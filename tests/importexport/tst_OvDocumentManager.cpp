/*
 * Runs OvDocumentManager against importers that read no real format: a test file holds a decimal
 * number, and a fake page importer makes that many picture items of it. The import tests write
 * such files with pagesFile(), give them to a manager built on a list of importers, and compare
 * what came of it: the calls in importLog, the paths and pages the fakes noted, the resulting
 * document, and what the test board recorded. importLog and the environment are shared by all
 * tests, so init() resets both before each one. Only registeredAdaptors() looks at the program's
 * own manager instance.
 */
#include <QtTest>

#include "ImportExportFixture.h"
#include "OvTestEnvironment.h"
#include "app/OvSetting.h"
#include "importexport/OvDocumentBasedImportAdaptor.h"
#include "documents/OvDocumentTreeModel.h"
#include "importexport/OvDocumentManager.h"
#include "importexport/OvExportDocument.h"
#include "importexport/OvExportCFF.h"
#include "importexport/OvExportFullPDF.h"
#include "importexport/OvImportDocumentSetAdaptor.h"
#include "importexport/OvPageBasedImportAdaptor.h"
#include "scene/OvGraphicsPixmapItem.h"

#include <QImageReader>

using namespace OvImportExportTest;

namespace {

// What the fake importers were asked, in order: "<importer> <file name>"
// (for an importer that reads a stored copy, the copy's suffix instead).
QStringList importLog;

// Makes a picture item per page of the file: the number of pages is the
// file's content, a decimal number.
class FakePageImporter : public OvPageBasedImportAdaptor
{
public:
    FakePageImporter(const QString &name, const QStringList &extensions, const QString &filter,
                     const QString &mediaFolder)
        : mName(name)
        , mExtensions(extensions)
        , mFilter(filter)
        , mMediaFolder(mediaFolder)
    {
    }
    QStringList fileExtensions() const override { return mExtensions; }
    QString fileFilter() const override { return mFilter; }
    const QString &mediaFolder() const override { return mMediaFolder; }
    QList<OvGraphicsItem *> importAsItems(const QUuid &uuid, const QString &filePath) override
    {
        const QFileInfo file(filePath);
        // A stored copy is named by a new uuid, which a test cannot know beforehand, so only its
        // suffix is logged: "pdf *.pdf" for the importer with a media folder, "picture photo.png"
        // for the one without.
        importLog << mName + " " + (mMediaFolder.isEmpty() ? file.fileName() : "*." + file.suffix());
        paths << filePath;
        uuids << uuid;
        QList<OvGraphicsItem *> items;
        // toInt gives 0 for text that is no number and for the empty bytes of a file that cannot
        // be opened, so both behave as a file with no pages.
        const int pages = readBytes(filePath).trimmed().toInt();
        for (int page = 1; page <= pages; ++page) {
            auto *item = new OvGraphicsPixmapItem;
            item->setPixmap(picture(Qt::blue));
            // The name carries the page's place, such as "pdf 2 of 5", so that placeItem() can
            // later show in which order the manager placed the items.
            item->setObjectName(QStringLiteral("%1 %2 of %3").arg(mName).arg(page).arg(pages));
            items << item;
        }
        return items;
    }
    void placeItem(OvGraphicsScene *scene, OvGraphicsItem *item) override
    {
        auto *picture = static_cast<OvGraphicsPixmapItem *>(item);
        placed << picture->objectName();
        scene->addItem(picture, true);
        scene->setModified(true);
    }

    // paths and uuids get one entry per file read, at the same position; placed gets one per page.
    // A file with 0 pages is in the first two only.
    QStringList paths;
    QList<QUuid> uuids;
    QStringList placed;

private:
    QString mName;
    QStringList mExtensions;
    QString mFilter;
    QString mMediaFolder;
};

// Stands for formats that bring a whole document. The file's content is not read: an import asks
// for a document of one page whatever the file holds, and appending is only logged.
class FakeDocumentImporter : public OvDocumentBasedImportAdaptor
{
public:
    FakeDocumentImporter(const QString &name, const QString &extension, const QString &filter)
        : mName(name)
        , mExtension(extension)
        , mFilter(filter)
    {
    }
    QStringList fileExtensions() const override { return {mExtension}; }
    QString fileFilter() const override { return mFilter; }
    OvDocumentProxy *importAsDocument(const QFile &file, const QString &group) override
    {
        importLog << mName + " " + QFileInfo(file.fileName()).fileName();
        return makeDocument(group, QFileInfo(file.fileName()).fileName(), 1, false);
    }
    bool appendToDocument(OvDocumentProxy *, const QFile &file) override
    {
        // Reports success without adding a page, so a count of successful imports includes this
        // file while the document's page count stays as it was.
        importLog << mName + " appends " + QFileInfo(file.fileName()).fileName();
        return true;
    }

private:
    QString mName;
    QString mExtension;
    QString mFilter;
};

// The importers in the order the program registers them, with the real one for document sets among
// the fakes. Filter texts list them in this order, so moving an entry in all() changes the
// expected strings.
struct Importers
{
    FakeDocumentImporter *ovz = new FakeDocumentImporter("ovz", "ovz", "Tremando (*.ovz)");
    OvImportDocumentSetAdaptor *ovx = new OvImportDocumentSetAdaptor;
    FakePageImporter *pdf = new FakePageImporter("pdf", {"pdf"}, "Portable Document Format (*.pdf)", "objects");
    FakePageImporter *pictures =
        new FakePageImporter("picture", {"bmp", "jpg", "png"}, "Image Format (*.bmp *.jpg *.png)", QString());
    FakeDocumentImporter *iwb = new FakeDocumentImporter("iwb", "iwb", "Common File Format (*.iwb)");

    QList<OvImportAdaptor *> all() const { return {ovz, ovx, pdf, pictures, iwb}; }
};

} // namespace

class tst_OvDocumentManager : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void registeredAdaptors();
    void importFileFilter_data();
    void importFileFilter();
    void importerBySuffix_data();
    void importerBySuffix();
    void pagesMakeANewDocument();
    void firstPageFirst();
    void fileWithoutPagesLeavesNoDocument();
    void filesAppendPagesInOrder();
    void everyClaimingImporterReads();
    void folderOfPicturesInNumberOrder();
    void importDir();

private:
    // A file of the test folder whose content is the number of pages its
    // fake importer makes of it.
    QString pagesFile(const QString &name, int pages);

    std::unique_ptr<OvTestEnvironment> mEnvironment;
    QTemporaryDir mTemp;
};

void tst_OvDocumentManager::initTestCase()
{
    mEnvironment.reset(new OvTestEnvironment);
    QVERIFY(mTemp.isValid());
}

void tst_OvDocumentManager::init()
{
    // Tests compare whole lists of board records, so nothing an earlier test or data row left may
    // remain.
    mEnvironment->reset();
    // The expected page counts are exact, so this setting is fixed before each test instead of
    // being left at its default.
    OvSettings::settings()->dockPaletteTeacherGuideActivatePageZero->set(false);
    importLog.clear();
}

QString tst_OvDocumentManager::pagesFile(const QString &name, int pages)
{
    // Each test function has a folder of its own, so equal file names do not meet. The name may
    // hold a subfolder, such as "sub/p3.jpg", which writeBytes() makes. Two tests spell their
    // folder out by function name, so renaming those means changing the path as well.
    const QString path = mTemp.path() + "/" + QTest::currentTestFunction() + "/" + name;
    writeBytes(path, QByteArray::number(pages));
    return path;
}

void tst_OvDocumentManager::registeredAdaptors()
{
    OvDocumentManager *manager = OvDocumentManager::instance();
    QCOMPARE(manager, OvDocumentManager::instance());
    const QList<OvExportAdaptor *> exporters = manager->exportAdaptors();
    QCOMPARE(exporters.size(), 3);
    QVERIFY(qobject_cast<OvExportDocument *>(exporters.first()));
    QVERIFY(qobject_cast<OvExportFullPDF *>(exporters.at(1)));
    QVERIFY(qobject_cast<OvExportCFF *>(exporters.at(2)));
    // The registry's order: zipped documents, sets, PDF, the toolkit's
    // pictures, IWB packages.
    QStringList pictures;
    // Which picture formats there are depends on the image plugins of the Qt in use, so the
    // expected text is built from the same list.
    for (const QByteArray &format : QImageReader::supportedImageFormats())
        pictures << QString::fromLatin1(format.toLower());
    const QString pictureFilter = "Image Format (*." + pictures.join(" *.") + ")";
    QCOMPARE(manager->importFileFilter(false),
             "All supported files (*.ovz *.ovx *.pdf *." + pictures.join(" *.") + " *.iwb);;Tremando (*.ovz);;"
             "Tremando (set of documents) (*.ovx);;Portable Document Format (*.pdf);;" + pictureFilter
                 + ";;Common File Format (*.iwb)");
    // With true the sets go from both places: the pattern in the first entry and the entry of
    // their own.
    QCOMPARE(manager->importFileFilter(true),
             "All supported files (*.ovz *.pdf *." + pictures.join(" *.") + " *.iwb);;Tremando (*.ovz);;"
             "Portable Document Format (*.pdf);;" + pictureFilter + ";;Common File Format (*.iwb)");
    QVERIFY(!manager->importFileFilter(true).contains("ovx"));
}

void tst_OvDocumentManager::importFileFilter_data()
{
    QTest::addColumn<bool>("excludeDocumentSets");
    QTest::addColumn<QString>("filter");
    QTest::newRow("with sets") << false
                               << "All supported files (*.ovz *.ovx *.pdf *.bmp *.jpg *.png *.iwb);;"
                                  "Tremando (*.ovz);;Tremando (set of documents) (*.ovx);;"
                                  "Portable Document Format (*.pdf);;Image Format (*.bmp *.jpg *.png);;"
                                  "Common File Format (*.iwb)";
    QTest::newRow("without sets") << true
                                  << "All supported files (*.ovz *.pdf *.bmp *.jpg *.png *.iwb);;"
                                     "Tremando (*.ovz);;Portable Document Format (*.pdf);;"
                                     "Image Format (*.bmp *.jpg *.png);;Common File Format (*.iwb)";
}

void tst_OvDocumentManager::importFileFilter()
{
    QFETCH(bool, excludeDocumentSets);
    QFETCH(QString, filter);
    const Importers importers;
    OvDocumentManager manager(importers.all(), {});
    QCOMPARE(manager.importFileFilter(excludeDocumentSets), filter);
}

void tst_OvDocumentManager::importerBySuffix_data()
{
    QTest::addColumn<QString>("fileName");
    // An empty importer column means that no importer may be asked and no document made. Otherwise
    // it holds the one expected entry of importLog.
    QTest::addColumn<QString>("importer");
    // The copy is stored with the suffix in lower case too.
    QTest::newRow("suffix lower-cased") << "Lesson.PDF"
                                        << "pdf *.pdf";
    QTest::newRow("last suffix counts") << "archive.tar.ovz"
                                        << "ovz archive.tar.ovz";
    QTest::newRow("picture") << "photo.JPG"
                             << "picture photo.JPG";
    QTest::newRow("no dot") << "README" << QString();
    QTest::newRow("unknown suffix") << "notes.txt" << QString();
    // The importer for sets is in the list, yet a set is not opened through addFileToDocument(),
    // so no document comes back.
    QTest::newRow("set archive") << "set.ovx" << QString();
}

void tst_OvDocumentManager::importerBySuffix()
{
    QFETCH(QString, fileName);
    QFETCH(QString, importer);
    const Importers importers;
    OvDocumentManager manager(importers.all(), {});
    // Every file holds the number 1, notes.txt and README too, so the suffix alone decides whether
    // something is imported.
    OvDocumentProxy *document = manager.addFileToDocument(QFile(pagesFile(fileName, 1)), QString());
    QCOMPARE(importLog, importer.isEmpty() ? QStringList() : QStringList{importer});
    QCOMPARE(document != nullptr, !importer.isEmpty());
    // Nothing found, nothing shown and the board left alone.
    if (importer.isEmpty()) {
        QVERIFY(mEnvironment->board.messages.isEmpty());
        QVERIFY(mEnvironment->board.disabledStates.isEmpty());
    }
}

void tst_OvDocumentManager::pagesMakeANewDocument()
{
    const Importers importers;
    OvDocumentManager manager(importers.all(), {});
    const QString file = pagesFile("a.b.pdf", 5);
    OvDocumentProxy *document = manager.addFileToDocument(QFile(file), QStringLiteral("Physics"));
    QVERIFY(document);
    QCOMPARE(document->name(), QStringLiteral("a.b"));
    QCOMPARE(document->metaData(OvDocumentProxy::subjectKey).toString(), QStringLiteral("Physics"));
    QCOMPARE(document->pageCount(), 5);
    QCOMPARE(importers.pdf->placed,
             QStringList({"pdf 1 of 5", "pdf 2 of 5", "pdf 3 of 5", "pdf 4 of 5", "pdf 5 of 5"}));
    // The importer reads the copy stored in the document, named by its uuid,
    // while the document is made aside; the copy moves in with it.
    const QString name = "/objects/" + importers.pdf->uuids.first().toString() + ".pdf";
    QCOMPARE(importers.pdf->paths.size(), 1);
    // Only the end is compared, since the folder in front is the one used while the document is
    // made, not its final one; the check after next shows that the old path is gone.
    QVERIFY(importers.pdf->paths.first().endsWith(name));
    const QString copy = document->persistencePath() + name;
    QVERIFY(!QFileInfo::exists(importers.pdf->paths.first()));
    QCOMPARE(readBytes(copy), readBytes(file));
    QCOMPARE(mEnvironment->board.messages,
             QStringList({"Inserting page 1 of 5", "Inserting page 2 of 5", "Inserting page 3 of 5",
                          "Inserting page 4 of 5", "Inserting page 5 of 5", "Import successful."}));
    // One entry goes with each message: the wheel turns for the five pages and stops with the
    // closing text.
    QCOMPARE(mEnvironment->board.spinningWheels, QList<bool>({true, true, true, true, true, false}));
    QCOMPARE(mEnvironment->board.disabledStates, QList<bool>({true, false}));
    // "00" plus one digit gives page001.svg to page005.svg, so this loop works for pages 1 to 9
    // only.
    for (int page = 1; page <= 5; ++page)
        QVERIFY(readBytes(document->persistencePath() + QStringLiteral("/page00%1.svg").arg(page)).contains("<image"));
}

// Opened by the user, the first page is there at once for the board to
// show; the others follow behind it, each with its progress text.
void tst_OvDocumentManager::firstPageFirst()
{
    const Importers importers;
    OvDocumentManager manager(importers.all(), {});
    // The spy keeps signal arguments as QVariant, so the pointer type is made known to Qt's
    // meta-type system before the spy is set up.
    qRegisterMetaType<OvDocumentProxy *>();
    QSignalSpy finished(&manager, &OvDocumentManager::importFinished);
    const QStringList folders = repositoryFolders();
    // The last argument, true, asks for the first page at once: the call comes back with one page
    // while the other four are still to be made.
    OvDocumentProxy *document = manager.addFileToDocument(QFile(pagesFile("first.pdf", 5)), QString(), true);
    QVERIFY(document);
    QCOMPARE(document->pageCount(), 1);
    // Until its last page is made, no scan takes the document for one.
    QCOMPARE(repositoryFolders(), folders);
    // The folder is hidden, and repositoryFolders() lists no hidden entries, which is why the list
    // above has not changed.
    QVERIFY(QFileInfo(document->persistencePath()).isHidden());
    QCOMPARE(mEnvironment->board.messages, QStringList({"Inserting page 1 of 5"}));
    // The board is already enabled again after the first page, with the import still going on.
    QCOMPARE(mEnvironment->board.disabledStates, QList<bool>({true, false}));
    // The board shows the new document at once: its page strip gets each
    // page made behind the first.
    QVERIFY(mEnvironment->board.insertedThumbPages.isEmpty());
    // Set only now, after page index 0 exists. The strip is told of zero-based positions, so pages
    // 2 to 5 come as 1, 2, 3 and 4.
    mEnvironment->board.document = document;
    // wait() runs the event loop, in which the remaining pages are made, and gives up after ten
    // seconds.
    QVERIFY(finished.wait(10000));
    QCOMPARE(finished.first().first().value<OvDocumentProxy *>(), document);
    QCOMPARE(document->pageCount(), 5);
    QCOMPARE(mEnvironment->board.insertedThumbPages, QList<int>({1, 2, 3, 4}));
    QCOMPARE(importers.pdf->placed,
             QStringList({"pdf 1 of 5", "pdf 2 of 5", "pdf 3 of 5", "pdf 4 of 5", "pdf 5 of 5"}));
    QCOMPARE(mEnvironment->board.messages,
             QStringList({"Inserting page 1 of 5", "Inserting page 2 of 5", "Inserting page 3 of 5",
                          "Inserting page 4 of 5", "Inserting page 5 of 5", "Import successful."}));
    QVERIFY(QFileInfo::exists(document->persistencePath() + "/page005.svg"));
    QCOMPARE(repositoryFolders(), QStringList(folders) << QFileInfo(document->persistencePath()).fileName());

    // The program ending while pages are made behind the first makes them
    // all before the document joins the others.
    mEnvironment->board.messages.clear();
    OvDocumentProxy *ending = manager.addFileToDocument(QFile(pagesFile("ending.pdf", 5)), QString(), true);
    QVERIFY(ending);
    // No event loop runs between these calls, so all pages behind the first are made inside
    // finishImports(), and the spy has its second signal as soon as it returns.
    manager.finishImports();
    QCOMPARE(finished.size(), 2);
    QCOMPARE(ending->pageCount(), 5);
    QVERIFY(!QFileInfo(ending->persistencePath()).isHidden());
    QVERIFY(QFileInfo::exists(ending->persistencePath() + "/page005.svg"));
    QVERIFY(mEnvironment->board.messages.contains("Import successful."));
    // The turn of the event loop asked for before comes to nothing.
    QTest::qWait(50);
    QCOMPARE(finished.size(), 2);

    // A document deleted while its pages are made ends the import.
    mEnvironment->board.messages.clear();
    QPointer<OvDocumentProxy> gone = manager.addFileToDocument(QFile(pagesFile("gone.pdf", 5)), QString(), true);
    QVERIFY(gone);
    OvPersistenceManager::instance()->deleteDocument(gone);
    QVERIFY(finished.wait(10000));
    // The signal still comes, so a listener learns that the import ended, but with a null
    // document.
    QVERIFY(!finished.last().first().value<OvDocumentProxy *>());
    QVERIFY(!mEnvironment->board.messages.contains("Import successful."));
}

void tst_OvDocumentManager::fileWithoutPagesLeavesNoDocument()
{
    const Importers importers;
    OvDocumentManager manager(importers.all(), {});
    const QStringList folders = repositoryFolders();
    OvDocumentTreeModel *tree = OvPersistenceManager::instance()->documentTreeModel();
    const int rows = tree->rowCount(tree->myDocumentsIndex());
    QVERIFY(!manager.addFileToDocument(QFile(pagesFile("unreadable.pdf", 0)), QString()));
    // The importer was asked and gave no items; that sets this case apart from an unknown suffix,
    // where the log stays empty.
    QCOMPARE(importLog, QStringList{"pdf *.pdf"});
    QCOMPARE(repositoryFolders(), folders);
    // No row is left in the documents tree for the document that went.
    QCOMPARE(tree->rowCount(tree->myDocumentsIndex()), rows);
    QVERIFY(!mEnvironment->board.messages.contains("Import successful."));
    QCOMPARE(mEnvironment->board.disabledStates, QList<bool>({true, false}));
}

void tst_OvDocumentManager::filesAppendPagesInOrder()
{
    const Importers importers;
    OvDocumentManager manager(importers.all(), {});
    OvDocumentProxy *document = makeDocument(QString(), QStringLiteral("three pages"), 3, false);
    QVERIFY(document);
    mEnvironment->board.document = document;
    const QString pdf = pagesFile("two.pdf", 2);
    const QString photo = pagesFile("photo.png", 1);
    const QString empty = pagesFile("empty.pdf", 0);
    const QString unknown = pagesFile("notes.txt", 1);

    // Successful imports are counted, not pages: two.pdf and photo.png make 2, while empty.pdf has
    // no page and notes.txt no importer.
    QCOMPARE(manager.addFilesToDocument(document, {pdf, empty, unknown, photo}), 2);
    QCOMPARE(document->pageCount(), 6);
    QCOMPARE(importers.pdf->placed, QStringList({"pdf 1 of 2", "pdf 2 of 2"}));
    QCOMPARE(importers.pictures->placed, QStringList({"picture 1 of 1"}));
    QCOMPARE(importers.pictures->paths, QStringList{photo});
    // The board shows the document: its page strip gets the new pages.
    QCOMPARE(mEnvironment->board.insertedThumbPages, QList<int>({3, 4, 5}));
    // The copy stored for the file that made no page is gone again.
    QCOMPARE(QDir(document->persistencePath() + "/objects").entryList(QDir::Files),
             QStringList{importers.pdf->uuids.first().toString() + ".pdf"});
    const QStringList messages = mEnvironment->board.messages;
    // Each file named as the user knows it, by its name.
    QVERIFY(messages.contains("Importing file two.pdf"));
    QVERIFY(messages.contains("Import of file two.pdf successful."));
    QVERIFY(messages.contains("Import of file photo.png successful."));
    QVERIFY(!messages.contains("Import of file empty.pdf successful."));
    // One true and false pair for each file that found an importer, empty.pdf included; notes.txt
    // adds none.
    QCOMPARE(mEnvironment->board.disabledStates, QList<bool>({true, false, true, false, true, false}));
}

void tst_OvDocumentManager::everyClaimingImporterReads()
{
    auto *first = new FakePageImporter("first", {"pdf"}, QString(), QString());
    auto *second = new FakePageImporter("second", {"pdf"}, QString(), QString());
    auto *appender = new FakeDocumentImporter("ovz", "ovz", QString());
    OvDocumentManager manager({first, second, appender}, {});
    OvDocumentProxy *document = makeDocument(QString(), QStringLiteral("claimed twice"), 1, false);
    QVERIFY(document);
    // Another document is on the board: its page strip stays as it is.
    QCOMPARE(manager.addFilesToDocument(document, {pagesFile("both.pdf", 1), pagesFile("pages.ovz", 1)}), 3);
    // The count of 3 above is of importer runs, not files: both.pdf is read twice and pages.ovz
    // appended once.
    QCOMPARE(importLog, QStringList({"first both.pdf", "second both.pdf", "ovz appends pages.ovz"}));
    // One page to begin with and one from each pdf importer; the appending fake adds none.
    QCOMPARE(document->pageCount(), 3);
    QVERIFY(mEnvironment->board.insertedThumbPages.isEmpty());
}

void tst_OvDocumentManager::folderOfPicturesInNumberOrder()
{
    const Importers importers;
    OvDocumentManager manager(importers.all(), {});
    OvDocumentProxy *document = makeDocument(QString(), QStringLiteral("pictures"), 1, false);
    QVERIFY(document);
    // Written in the order a plain text sort gives, p10 before p2, so the expected log shows that
    // numbers are compared as numbers. The file in sub is there to be left out.
    for (const QString name : {"p1.jpg", "p10.jpg", "p2.jpg", "sub/p3.jpg"})
        pagesFile(name, 1);
    QCOMPARE(manager.addImageDirToDocument(QDir(mTemp.path() + "/folderOfPicturesInNumberOrder"), document), 3);
    QCOMPARE(importLog, QStringList({"picture p1.jpg", "picture p2.jpg", "picture p10.jpg"}));
    QCOMPARE(document->pageCount(), 4);
}

void tst_OvDocumentManager::importDir()
{
    const Importers importers;
    OvDocumentManager manager(importers.all(), {});
    const QStringList folders = repositoryFolders();
    // The only picture has 0 pages, so nothing is imported: the result is null and no new folder
    // stays behind.
    pagesFile("nothing/broken.png", 0);
    QVERIFY(!manager.importDir(QDir(mTemp.path() + "/importDir/nothing"), QStringLiteral("Art")));
    QCOMPARE(repositoryFolders(), folders);

    pagesFile("Holiday/a1.png", 1);
    pagesFile("Holiday/a2.png", 1);
    OvDocumentProxy *document = manager.importDir(QDir(mTemp.path() + "/importDir/Holiday"), QStringLiteral("Art"));
    QVERIFY(document);
    // The empty first page, then one per picture.
    QCOMPARE(document->pageCount(), 3);
    QCOMPARE(document->name(), QStringLiteral("Holiday"));
    QCOMPARE(document->metaData(OvDocumentProxy::subjectKey).toString(), QStringLiteral("Art"));
    QCOMPARE(mEnvironment->board.messages.last(), QStringLiteral("File Holiday saved"));
}

// Makes a GUI application first, which QPixmap in the fakes needs. The moc file is included
// because the class with Q_OBJECT stands in this source file.
QTEST_MAIN(tst_OvDocumentManager)
#include "tst_OvDocumentManager.moc"
