/*
 * Exercises importing zipped documents through OvImportDocument, as a document of its own and
 * appended to an existing one, with a board that records the messages shown. Archives come from
 * exported(), which makes, exports and deletes a document, from zippedDocument(), which writes
 * page files by hand, or straight from a ZIP tool or script. The results are then checked by
 * files, page counts, names and places in the documents tree. One OvTestEnvironment is shared and
 * reset before each test, while the temporary folder keeps its contents for the whole run, so file
 * names in it have to be chosen with the other tests in mind.
 */
#include <QtTest>

#include <QRegularExpression>

#include "ImportExportFixture.h"
#include "OvTestEnvironment.h"
#include "app/OvFileSystemUtils.h"
#include "app/OvSetting.h"
#include "documents/OvDocumentProxy.h"
#include "documents/OvDocumentTreeModel.h"
#include "storage/OvPersistenceManager.h"
#include "importexport/OvExportDocument.h"
#include "importexport/OvImportDocument.h"

using namespace OvImportExportTest;

class tst_OvImportDocument : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void importsWhatWasExported();
    void titlePage_data();
    void titlePage();
    void appendsPages();
    void importsWhatTheZipToolPacks();
    void refusedEntriesFailTheImport_data();
    void refusedEntriesFailTheImport();
    void unreadableFileFails_data();
    void unreadableFileFails();
    void takenNameLeavesNoFolder();
    void takenNameIsReplacedOrKept_data();
    void takenNameIsReplacedOrKept();
    void importShowsInMyDocuments_data();
    void importShowsInMyDocuments();
    void appendsMoreThan999Pages();

private:
    // A zipped document of page files 001 to pageCount, each naming its
    // number in a comment, with the metadata's Description content given.
    QString zippedDocument(const QString &fileName, const QByteArray &description, int pageCount);

    // The zipped form of a document that has left the repository again (its
    // name would be taken there), and a copy of its folder in sourceCopy.
    QString exported(const QString &name, int pageCount, bool withPicture, QString *sourceCopy = nullptr);

    std::unique_ptr<OvTestEnvironment> mEnvironment;
    // Not emptied between tests or data rows; it goes, with all it holds, when the test object is
    // destroyed.
    QTemporaryDir mTemp;
};

void tst_OvImportDocument::initTestCase()
{
    mEnvironment.reset(new OvTestEnvironment);
    QVERIFY(mTemp.isValid());
}

void tst_OvImportDocument::init()
{
    // Qt Test calls init() before each test function and before each row of a data-driven one. The
    // title page setting has to go back to false here because titlePage() changes it and does not
    // restore it, and it decides whether pages start at page000.svg or page001.svg.
    mEnvironment->reset();
    OvSettings::settings()->dockPaletteTeacherGuideActivatePageZero->set(false);
}

QString tst_OvImportDocument::exported(const QString &name, int pageCount, bool withPicture, QString *sourceCopy)
{
    // QVERIFY contains a plain return and so cannot be used in a function that returns a QString.
    // Failures come out as an empty string instead, which the callers have to check.
    OvDocumentProxy *made = makeDocument(QStringLiteral("Originals"), name, pageCount, withPicture);
    if (!made)
        return QString();
    // Test function and data tag together keep rows apart: the last row of titlePage() gets
    // "titlePage-title page kept". A test without data has no tag, and its folder name just ends
    // in the dash.
    const QString folder = mTemp.path() + "/" + QTest::currentTestFunction() + "-" + QTest::currentDataTag();
    const QString archive = folder + "/" + name + ".ovz";
    const QString copy = folder + "/" + name + " source";
    if (!QDir().mkpath(folder))
        return QString();
    OvExportDocument exporter;
    exporter.setShowStatusMessages(false);
    // Export and copy both read the document's folder, so they come before the deletion. The copy
    // is what callers compare with once the original has left the repository.
    if (!exporter.exportDocumentToFile(made, archive) || !OvFileSystemUtils::copyDir(made->persistencePath(), copy))
        return QString();
    OvPersistenceManager::instance()->deleteDocument(made);
    // Objects given to deleteLater() are deleted only when control returns to an event loop, which
    // does not happen inside a test function. Sending these events by hand completes the deletion
    // before the import starts.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    if (sourceCopy)
        *sourceCopy = copy;
    return archive;
}

void tst_OvImportDocument::importsWhatWasExported()
{
    QString source;
    const QString archive = exported(QStringLiteral("roundtrip"), 3, true, &source);
    QVERIFY(!archive.isEmpty());

    // Unpacked, every file is the exported one.
    OvImportDocument importer;
    QString unpacked;
    // The third argument receives the folder the archive was unpacked to. It is a new one below
    // the given folder, not that folder itself, hence the slash in the check that follows.
    QVERIFY(importer.extractFileToDir(QFile(archive), mTemp.path() + "/unpacked", unpacked));
    QVERIFY(unpacked.startsWith(mTemp.path() + "/unpacked/"));
    const QStringList files = filesBelow(source);
    QCOMPARE(filesBelow(unpacked), files);
    for (const QString &file : files)
        QCOMPARE(readBytes(unpacked + "/" + file), readBytes(source + "/" + file));

    // As a document of its own, in a new folder of the repository.
    OvDocumentProxy *document = importer.importAsDocument(QFile(archive), QStringLiteral("Imported"));
    QVERIFY(document);
    // The complete list is compared, so a message from the export, which runs with status messages
    // off, or from the unpacking above would fail here too.
    QCOMPARE(mEnvironment->board.messages, QStringList({"Importing file roundtrip...", "Import successful."}));
    QCOMPARE(mEnvironment->board.spinningWheels, QList<bool>({true, false}));
    QCOMPARE(QFileInfo(document->persistencePath()).path(), OvSettings::userDocumentDirectory());
    QCOMPARE(document->pageCount(), 3);
    QCOMPARE(document->name(), QStringLiteral("roundtrip"));
    // The document's own folder path in the tree comes with it.
    QCOMPARE(document->metaData(OvDocumentProxy::subjectKey).toString(), QStringLiteral("Originals"));
    QCOMPARE(filesBelow(document->persistencePath()), files);
    for (const QString &file : files) {
        // Page files and metadata.rdf are checked only for being there, by the list compared
        // above. What remains, such as pictures and thumbnails, has to be the same byte for byte.
        if (!file.endsWith(".svg") && file != "metadata.rdf")
            QCOMPARE(readBytes(document->persistencePath() + "/" + file), readBytes(source + "/" + file));
    }
}

void tst_OvImportDocument::titlePage_data()
{
    QTest::addColumn<bool>("exportedWithTitlePage");
    QTest::addColumn<bool>("importedWithTitlePage");
    QTest::addColumn<QStringList>("pageFiles");
    // The title page is page000.svg. Two pages exported without one are 001 and 002, and importing
    // with the setting on adds a page, giving three. Two pages exported with one are already 000
    // and 001, so the import adds nothing and the count stays two.
    QTest::newRow("no title page") << false << false << QStringList({"page001.svg", "page002.svg"});
    QTest::newRow("title page added") << false << true << QStringList({"page000.svg", "page001.svg", "page002.svg"});
    QTest::newRow("title page kept") << true << true << QStringList({"page000.svg", "page001.svg"});
}

void tst_OvImportDocument::titlePage()
{
    QFETCH(bool, exportedWithTitlePage);
    QFETCH(bool, importedWithTitlePage);
    QFETCH(QStringList, pageFiles);
    OvSetting *titlePage = OvSettings::settings()->dockPaletteTeacherGuideActivatePageZero;
    // Has to be set before exported(), since the pages are numbered while the document is made. It
    // is set again before the import, so that the two sides can disagree.
    titlePage->set(exportedWithTitlePage);
    const QString archive = exported(QString::fromUtf8(QTest::currentDataTag()), 2, false);
    QVERIFY(!archive.isEmpty());

    titlePage->set(importedWithTitlePage);
    OvImportDocument importer;
    OvDocumentProxy *document = importer.importAsDocument(QFile(archive), QStringLiteral("Titles"));
    QVERIFY(document);
    QCOMPARE(QDir(document->persistencePath()).entryList({"page*.svg"}, QDir::Files, QDir::Name), pageFiles);
    QCOMPARE(document->pageCount(), pageFiles.size());
}

void tst_OvImportDocument::appendsPages()
{
    QString two;
    const QString archive = exported(QStringLiteral("two"), 2, true, &two);
    QVERIFY(!archive.isEmpty());
    // Made without a picture, so that whatever is in its images folder afterwards came from the
    // archive.
    OvDocumentProxy *five = makeDocument(QStringLiteral("Targets"), QStringLiteral("five"), 5, false);
    QVERIFY(five);
    // Listed only after both documents are made and the export is done, so that a difference at
    // the end can only come from the import.
    const QStringList temporaries = temporaryEntries();

    OvImportDocument importer;
    QVERIFY(importer.appendToDocument(five, QFile(archive)));
    QCOMPARE(five->pageCount(), 7);
    const QString folder = five->persistencePath();
    // Appended pages are numbered on from the last page of the target: with five pages there,
    // page001 of the archive becomes page006 and page002 becomes page007.
    QCOMPARE(readBytes(folder + "/page006.thumbnail.jpg"), readBytes(two + "/page001.thumbnail.jpg"));
    QCOMPARE(readBytes(folder + "/page007.thumbnail.jpg"), readBytes(two + "/page002.thumbnail.jpg"));
    QCOMPARE(QDir(folder + "/images").entryList(QDir::Files), QDir(two + "/images").entryList(QDir::Files));
    QCOMPARE(mEnvironment->board.messages.last(), QStringLiteral("Import successful."));
    // Nothing of the unpacked archive is left.
    QCOMPARE(temporaryEntries(), temporaries);
}

void tst_OvImportDocument::importsWhatTheZipToolPacks()
{
    OvDocumentProxy *original = makeDocument(QStringLiteral("Originals"), QStringLiteral("zipped by hand"), 2, true);
    QVERIFY(original);
    const QString archive = mTemp.path() + "/by hand.ovz";
    // zip(1) writes entries for the folders ("images/") as well.
    QByteArray out;
    // Run inside the document's folder with "." as the source, so that the entries are relative to
    // it and the page files are at the top of the archive.
    QCOMPARE(run(tool("zip"), {"-r", "-q", archive, "."}, &out, original->persistencePath()), 0);
    const QStringList files = filesBelow(original->persistencePath());
    OvPersistenceManager::instance()->deleteDocument(original);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(run(tool("zipinfo"), {"-1", archive}, &out), 0);
    // zipinfo -1 prints one entry name per line. A picture's line goes on after "images/", so the
    // line break right behind the slash proves that the folder has an entry of its own; without
    // one, the import below would not test what it is meant to.
    QVERIFY2(out.contains("images/\n"), out.constData());

    OvImportDocument importer;
    OvDocumentProxy *document = importer.importAsDocument(QFile(archive), QStringLiteral("By hand"));
    QVERIFY(document);
    QCOMPARE(document->pageCount(), 2);
    QCOMPARE(filesBelow(document->persistencePath()), files);
}

void tst_OvImportDocument::refusedEntriesFailTheImport_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("wouldBe");
    // wouldBe is where the entry would end up if its name were simply joined to a new document
    // folder in the repository. For "a/../../x" the first ".." cancels "a" and the second leaves
    // the document folder, which gives x directly in the repository.
    const QString repository = OvSettings::userDocumentDirectory();
    QTest::newRow("parent") << "../x.svg" << repository + "/x.svg";
    QTest::newRow("absolute") << "/x.svg" << "/x.svg";
    QTest::newRow("parent inside") << "a/../../x" << repository + "/x";
    QTest::newRow("parent, Windows separator") << "..\\x" << repository + "/x";
}

void tst_OvImportDocument::refusedEntriesFailTheImport()
{
    QFETCH(QString, name);
    QFETCH(QString, wouldBe);
    // A file already there would make the checks after the imports meaningless.
    QVERIFY(!QFileInfo::exists(wouldBe));
    const QString archive = mTemp.path() + "/evil.ovz";
    // The ordinary page comes before the refused entry, so an import that unpacks entry by entry
    // has something to clean up when it fails. The folder lists taken next show whether it did.
    writePythonArchive(archive, {{"page001.svg", "<svg/>"}, {name, "outside"}});
    const QStringList folders = repositoryFolders();
    const QStringList temporaries = temporaryEntries();

    OvImportDocument importer;
    // One call covers one message, and the test fails if the message does not come. That is why
    // the same line is needed again before appendToDocument().
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Import failed. Cause: entry outside the folder: "));
    QVERIFY(!importer.importAsDocument(QFile(archive), QString()));
    QCOMPARE(mEnvironment->board.messages.last(), QStringLiteral("Import of file evil failed."));
    QCOMPARE(repositoryFolders(), folders);
    QVERIFY(!QFileInfo::exists(wouldBe));

    // Made only after the repository folders were compared, because a new document adds a folder
    // of its own.
    OvDocumentProxy *target = makeDocument(QString(), QStringLiteral("target"), 1, false);
    QVERIFY(target);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Import failed. Cause: entry outside the folder: "));
    QVERIFY(!importer.appendToDocument(target, QFile(archive)));
    QCOMPARE(mEnvironment->board.messages.last(), QStringLiteral("Import of file evil failed."));
    QCOMPARE(target->pageCount(), 1);
    QCOMPARE(temporaryEntries(), temporaries);
    QVERIFY(!QFileInfo::exists(wouldBe));
    // Each data row makes a document with this name again.
    OvPersistenceManager::instance()->deleteDocument(target);
}

void tst_OvImportDocument::unreadableFileFails_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<bool>("truncated");
    QTest::addColumn<QString>("shownName");
    QTest::newRow("truncated archive") << "cut short.ovz" << true << "cut short";
    // The name shown ends at the first dot, so "report.final.ovz" appears as "report" and not as
    // "report.final".
    QTest::newRow("text with two dots") << "report.final.ovz" << false << "report";
}

void tst_OvImportDocument::unreadableFileFails()
{
    QFETCH(QString, fileName);
    QFETCH(bool, truncated);
    QFETCH(QString, shownName);
    const QString path = mTemp.path() + "/" + fileName;
    if (truncated) {
        const QString archive = exported(QStringLiteral("whole"), 2, true);
        QVERIFY(!archive.isEmpty());
        const QByteArray bytes = readBytes(archive);
        // A ZIP archive has its directory of entries at the end. Keeping only the first two thirds
        // of the bytes loses it, although the start still looks like an archive.
        writeBytes(path, bytes.left(bytes.size() * 2 / 3));
    } else {
        writeBytes(path, "Quarterly report\nnot an archive\n");
    }
    const QStringList folders = repositoryFolders();

    OvImportDocument importer;
    // Stops after "Cause" because the text that follows differs with the kind of failure; a
    // refused entry, for one, has a colon there.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Import failed. Cause"));
    QVERIFY(!importer.importAsDocument(QFile(path), QString()));
    QCOMPARE(mEnvironment->board.messages.last(), QStringLiteral("Import of file %1 failed.").arg(shownName));
    QCOMPARE(repositoryFolders(), folders);
}

void tst_OvImportDocument::takenNameLeavesNoFolder()
{
    const QString archive = exported(QStringLiteral("twice"), 1, false);
    QVERIFY(!archive.isEmpty());
    OvImportDocument importer;
    QVERIFY(importer.importAsDocument(QFile(archive), QStringLiteral("Twice")));
    // Taken after the first import succeeded, so the comparison below concerns only the folder the
    // second one may have left.
    const QStringList folders = repositoryFolders();
    // The user cancels the question about the taken name: nothing is
    // imported, and the import does not claim it was.
    mEnvironment->board.messages.clear();
    QVERIFY(!importer.importAsDocument(QFile(archive), QStringLiteral("Twice")));
    // The asked names were not cleared in between, so the single entry also shows that the first
    // import asked nothing: the exported original no longer held the name.
    QCOMPARE(mEnvironment->board.askedDocumentNames, QStringList({"twice"}));
    QCOMPARE(repositoryFolders(), folders);
    QVERIFY(!mEnvironment->board.messages.contains("Import successful."));
    QCOMPARE(mEnvironment->board.messages.last(), QString("Import of file twice failed."));
}

void tst_OvImportDocument::takenNameIsReplacedOrKept_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QStringList>("namesAfter");
    // Blanks around the name the user keeps still replace the document.
    QTest::newRow("replace") << "replaced" << "  replaced  " << QStringList({"replaced"});
    // namesAfter also tells the two cases apart further down: one name means the first document
    // was replaced, two mean both were kept.
    QTest::newRow("new name") << "kept" << "kept 2" << QStringList({"kept", "kept 2"});
}

void tst_OvImportDocument::takenNameIsReplacedOrKept()
{
    QFETCH(QString, name);
    QFETCH(QString, answer);
    QFETCH(QStringList, namesAfter);
    const QString archive = exported(name, 1, false);
    QVERIFY(!archive.isEmpty());
    OvImportDocument importer;
    OvDocumentProxy *first = importer.importAsDocument(QFile(archive), QString());
    QVERIFY(first);
    // The archive's own metadata places the document.
    OvDocumentTreeModel *tree = OvPersistenceManager::instance()->documentTreeModel();
    // Persistent because the second import changes the rows of the tree, after which a plain
    // QModelIndex may no longer be used.
    const QPersistentModelIndex folder = tree->indexForProxy(first).parent();
    // The board's answer to the question about the taken name. It is set after the first import,
    // which has no need of it.
    mEnvironment->board.documentName = answer;
    // Both imports end with the same message, so without this the check below could be met by the
    // first one's.
    mEnvironment->board.messages.clear();
    OvDocumentProxy *second = importer.importAsDocument(QFile(archive), QString());
    QVERIFY(second);
    QCOMPARE(mEnvironment->board.messages.last(), QString("Import successful."));
    QCOMPARE(tree->indexForProxy(second).parent(), QModelIndex(folder));
    // The rows of stored documents of this name (the exported original left
    // a row without document).
    QStringList names;
    for (int row = 0; row < tree->rowCount(folder); ++row) {
        OvDocumentProxy *document = tree->proxyForIndex(tree->index(row, 0, folder));
        // The prefix catches both "kept" and "kept 2". Rows without a document give a null proxy
        // and are passed over.
        if (document && document->name().startsWith(name))
            names << document->name();
    }
    names.sort();
    QCOMPARE(names, namesAfter);
    QCOMPARE(second->name(), answer.trimmed());
    // A replaced document waits in the Trash, whole.
    QCOMPARE(tree->inTrash(tree->indexForProxy(first)), namesAfter.size() == 1);
    QVERIFY(QFileInfo::exists(first->persistencePath()));
}

QString tst_OvImportDocument::zippedDocument(const QString &fileName, const QByteArray &description, int pageCount)
{
    const QString folder = mTemp.path() + "/" + QTest::currentTestFunction() + "-" + QTest::currentDataTag();
    const QString archive = mTemp.path() + "/" + fileName;
    // zip adds to an archive that already exists. The rows of importShowsInMyDocuments() share one
    // file name, so pages and metadata of an earlier row could otherwise stay in it.
    QFile::remove(archive);
    if (!QDir().mkpath(folder))
        return QString();
    // The description goes in as it is, without escaping, so callers can pass whole elements and
    // also characters that XML does not allow.
    writeBytes(folder + "/metadata.rdf",
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
               "<RDF xmlns=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\" "
               "xmlns:dc=\"http://purl.org/dc/elements/1.1/\" xmlns:ov=\""
                   + OvDocumentProxy::documentNamespaceUri.toUtf8() + "\">\n<Description about=\"x\">\n"
                   + description + "\n</Description>\n</RDF>\n");
    for (int page = 1; page <= pageCount; ++page) {
        // Three digits is the least width, not a limit: 7 gives page007.svg and 1002 gives
        // page1002.svg. The number in the comment inside the page identifies it after an import
        // has renamed the file.
        writeBytes(folder + QString("/page%1.svg").arg(page, 3, 10, QLatin1Char('0')),
                   "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:ov=\"" + OvDocumentProxy::documentNamespaceUri.toUtf8()
                       + "\" ov:uuid=\"{00000000-0000-0000-0000-000000000001}\"><!-- page "
                       + QByteArray::number(page) + " --></svg>\n");
    }
    QByteArray out;
    if (run(tool("zip"), {"-r", "-q", archive, "."}, &out, folder) != 0)
        return QString();
    return archive;
}

void tst_OvImportDocument::importShowsInMyDocuments_data()
{
    QTest::addColumn<QByteArray>("description");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("folderPath");
    // dc:type holds the document's folder path. It stands before the title so that it has been
    // read by the time a bad title stops the reader, which is why "Lessons" is expected in that
    // row too. The expected name "Week 3" is the archive's file name without its suffix.
    const QByteArray page = "<dc:type>Lessons</dc:type>";
    QTest::newRow("empty title") << page + "<dc:title></dc:title>" << "Week 3" << "MyDocuments/Lessons";
    QTest::newRow("title of blanks") << page + "<dc:title>  \t </dc:title>" << "Week 3" << "MyDocuments/Lessons";
    // A character XML cannot hold makes the reader stop at the title.
    QTest::newRow("title the reader drops") << page + "<dc:title>a\xef\xbf\xbe</dc:title>" << "Week 3"
                                            << "MyDocuments/Lessons";
    // The Trash and Models are not places an import may put a document, even when its metadata
    // names them. It goes to the untitled documents instead and keeps its title.
    QTest::newRow("into the Trash") << QByteArray("<dc:title>Thrown</dc:title><dc:type>_Trash:</dc:type>")
                                    << "Thrown" << "MyDocuments/UntitledDocuments";
    QTest::newRow("into Models") << QByteArray("<dc:title>Model</dc:title><dc:type>Models/Maths</dc:type>")
                                 << "Model" << "MyDocuments/UntitledDocuments";
    QTest::newRow("own folder kept") << QByteArray("<dc:title>Kept</dc:title><dc:type>Maths/Week 3</dc:type>")
                                     << "Kept" << "MyDocuments/Maths/Week 3";
}

void tst_OvImportDocument::importShowsInMyDocuments()
{
    QFETCH(QByteArray, description);
    QFETCH(QString, name);
    QFETCH(QString, folderPath);
    const QString archive = zippedDocument("Week 3.ovz", description, 2);
    QVERIFY(!archive.isEmpty());

    // Documents mode imports into the top folder.
    OvImportDocument importer;
    OvDocumentProxy *document = importer.importAsDocument(QFile(archive), QString());
    QVERIFY(document);
    // Kept as a string because the tree and its proxies are built anew further down; the path is
    // what the document is found by again.
    const QString folder = document->persistencePath();
    OvDocumentTreeModel *tree = OvPersistenceManager::instance()->documentTreeModel();
    // Captures the variable tree by reference, so after tree is set to the new model the same
    // lambda looks there. A capture by value would keep using the model of the destroyed instance.
    const auto placeOf = [&tree](OvDocumentProxy *proxy) {
        const QModelIndex row = tree->indexForProxy(proxy);
        return row.isValid() ? tree->virtualDirForIndex(row) : QString("no row");
    };
    QCOMPARE(document->name(), name);
    QCOMPARE(placeOf(document), folderPath);
    QCOMPARE(tree->data(tree->indexForProxy(document)).toString(), name);

    // And so after the next start, which reads the repository again.
    OvPersistenceManager::destroyInstance();
    tree = OvPersistenceManager::instance()->documentTreeModel();
    OvDocumentProxy *again = nullptr;
    // A std::function, because the lambda has to call itself by name. It goes through all rows at
    // all depths and does not stop at a match.
    std::function<void(const QModelIndex &)> search = [&](const QModelIndex &parent) {
        for (int row = 0; row < tree->rowCount(parent); ++row) {
            const QModelIndex child = tree->index(row, 0, parent);
            OvDocumentProxy *proxy = tree->proxyForIndex(child);
            if (proxy && proxy->persistencePath() == folder)
                again = proxy;
            search(child);
        }
    };
    search(QModelIndex());
    QVERIFY(again);
    QCOMPARE(again->name(), name);
    QCOMPARE(placeOf(again), folderPath);
    // The first three rows import the same name into the same folder. A document left here would
    // make the next row's import ask about a taken name.
    OvPersistenceManager::instance()->deleteDocument(again);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void tst_OvImportDocument::appendsMoreThan999Pages()
{
    // Appending kept the first 999 pages and said it succeeded; importing
    // the same archive as a document of its own always kept them all.
    constexpr int pages = 1002;
    const QString archive = zippedDocument("long.ovz", "<dc:title>long</dc:title>", pages);
    QVERIFY(!archive.isEmpty());
    OvDocumentProxy *target = makeDocument(QStringLiteral("Targets"), QStringLiteral("three"), 3, false);
    QVERIFY(target);

    OvImportDocument importer;
    QVERIFY(importer.appendToDocument(target, QFile(archive)));
    QCOMPARE(target->pageCount(), 3 + pages);
    QCOMPARE(mEnvironment->board.messages.last(), QStringLiteral("Import successful."));
    // In the order of their numbers, each under its own new number.
    const QString folder = target->persistencePath();
    // The pages around the change from three digits to four: archive page 997 is the first with a
    // four-digit number in the target (1000), and 1000 the first with one in the archive (1003 in
    // the target).
    const QList<int> checked = {1, 997, 998, 999, 1000, 1001, 1002};
    for (int page : checked) {
        const QByteArray bytes = readBytes(folder + QString("/page%1.svg").arg(3 + page, 3, 10, QLatin1Char('0')));
        QVERIFY2(bytes.contains("<!-- page " + QByteArray::number(page) + " -->"), qPrintable(QString::number(page)));
    }
    // 3 + 1002 + 1 is 1006, the number after the last page, which must not exist.
    QVERIFY(!QFileInfo::exists(folder + QString("/page%1.svg").arg(3 + pages + 1)));
}

// The class has Q_OBJECT and is defined in a .cpp file, so the moc output has to be included here,
// after the definition.
QTEST_MAIN(tst_OvImportDocument)
#include "tst_OvImportDocument.moc"
