#include <QtTest>

#include <QBuffer>
#include <QImage>
#include <QMap>
#include <QRegularExpression>

#include <algorithm>

#include <sys/stat.h>

#include "../OvRefusedThreads.h"
#include "ImportExportFixture.h"
#include "OvTestEnvironment.h"
#include "app/OvSetting.h"
#include "importexport/OvImportCFF.h"
#include "iwb/OvCFFAdaptor.h"
#include "iwb/OvIwbContentReader.h"
#include "scene/OvGraphicsScene.h"
#include "storage/OvMetadataDcSubsetAdaptor.h"
#include "storage/OvPersistenceManager.h"
#include "storage/OvSceneCache.h"

using namespace OvImportExportTest;

using Entries = QList<QPair<QString, QByteArray>>;

namespace {

// In place of the IWB content reader: one empty page per "<page/>" of the
// content file, made and written as the reader makes them, after the
// metadata.
class ReadingImporter : public OvImportCFF
{
public:
    // Fails the reading after the input has been recorded but before metadata or a page is
    // written.
    bool fails = false;
    // Leaves a named pipe among the pages, which no sync can make durable.
    bool leavesPipe = false;
    // Stays empty until readContent() runs, so tests also use it to tell whether the reading was
    // reached.
    QString contentFile;
    QByteArray content;
    // Listed during the reading, because the unpacked folder is gone once the import returns.
    QStringList unpackedFiles;
    // Of each page made, in order.
    QList<QUuid> pageUuids;

protected:
    // Records its input before anything can fail, so a test can look at it whatever the result. It
    // makes its pages in one go without running the event loop, which
    // windowPaintsWhileThePackageIsUnpacked() relies on.
    bool readContent(const QString &file, OvDocumentProxy *document, QString *) override
    {
        contentFile = file;
        content = readBytes(file);
        unpackedFiles = filesBelow(QFileInfo(file).path());
        if (fails || !OvMetadataDcSubsetAdaptor::persist(document))
            return false;
        OvPersistenceManager *persistence = OvPersistenceManager::instance();
        // Counts the literal bytes, so contentXml(2) gives two pages, while a page written with a
        // prefix or attributes would count for nothing.
        const int pages = content.count("<page/>");
        for (int index = 0; index < pages; ++index) {
            // The index equals the number of pages made so far, so each page goes to the end and
            // pageUuids keeps the order of the page files.
            OvGraphicsScene *scene = persistence->createDocumentSceneAt(document, index, false);
            if (!scene)
                return false;
            pageUuids << scene->uuid();
        }
        // Done last, so the document is complete but for the pipe and the failure can come only
        // from syncing it.
        if (leavesPipe && ::mkfifo(QFile::encodeName(document->persistencePath() + "/pipe").constData(), 0600) != 0)
            return false;
        // Content without a page counts as a failed reading.
        return pages > 0;
    }
};

// Pages of one red rectangle each, as the IWB reader reads them.
QByteArray rectanglePages(int pages)
{
    const QByteArray rect = "<svg:rect x=\"10\" y=\"20\" width=\"100\" height=\"50\" fill=\"#ff0000\"/>";
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<iwb xmlns=\"http://www.imsglobal.org/xsd/iwb_v1p0\" "
           "xmlns:svg=\"http://www.w3.org/2000/svg\" version=\"1.0\">"
           "<svg:svg viewbox=\"0 0 800 600\"><svg:pageset>"
           + ("<svg:page>" + rect + "</svg:page>").repeated(pages) + "</svg:pageset></svg:svg></iwb>\n";
}

// Pages of ink drawn with the pen among a picture and drawn shapes, each
// stroke of many segment polygons, in two colours.
QByteArray inkedPages(int pages)
{
    QByteArray content = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                         "<iwb xmlns=\"http://www.imsglobal.org/xsd/iwb_v1p0\" "
                         "xmlns:svg=\"http://www.w3.org/2000/svg\" "
                         "xmlns:xlink=\"http://www.w3.org/1999/xlink\" version=\"1.0\">"
                         "<svg:svg viewbox=\"0 0 800 600\"><svg:pageset>";
    for (int page = 0; page < pages; ++page) {
        content += "<svg:page><svg:rect x=\"10\" y=\"20\" width=\"100\" height=\"50\" fill=\"#ff0000\"/>"
                   "<svg:image xlink:href=\"images/picture.png\" x=\"300\" y=\"200\" width=\"120\" "
                   "height=\"80\"/>";
        for (int stroke = 0; stroke < 8; ++stroke) {
            const QByteArray id = QUuid::createUuid().toByteArray();
            const QByteArray fill = stroke % 2 ? "#0000c0" : "#000000";
            for (int segment = 0; segment < 12; ++segment) {
                const int x = 40 + 80 * (stroke % 4) + 2 * segment + page;
                const int y = 100 + 150 * (stroke / 4) + segment;
                content += "<svg:polygon id=\"" + id + QUuid::createUuid().toByteArray() + "\" points=\""
                           + QByteArray::number(x) + ',' + QByteArray::number(y) + ' ' + QByteArray::number(x + 3)
                           + ',' + QByteArray::number(y + 1) + ' ' + QByteArray::number(x + 2) + ','
                           + QByteArray::number(y + 4) + "\" fill=\"" + fill + "\" fill-opacity=\"1\"/>";
            }
        }
        content += "<svg:ellipse cx=\"600\" cy=\"450\" rx=\"40\" ry=\"25\" fill=\"#00a000\"/></svg:page>";
    }
    return content + "</svg:pageset></svg:svg></iwb>\n";
}

// The files of a document's folder with every uuid in their names and their
// bytes made one, metadata left out: two imports of one package give the
// same document. The drawings of a page, named by uuids, come in the order
// of their bytes.
QMap<QString, QByteArrayList> documentFiles(const QString &folder)
{
    static const QRegularExpression uuid("[0-9a-fA-F]{8}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{12}");
    QMap<QString, QByteArrayList> files;
    for (QString name : filesBelow(folder)) {
        if (name == QLatin1String("metadata.rdf"))
            continue;
        QByteArray bytes = readBytes(folder + '/' + name);
        if (!name.endsWith(QLatin1String(".jpg")) && !name.endsWith(QLatin1String(".png")))
            bytes = QString::fromUtf8(bytes).replace(uuid, QStringLiteral("U")).toUtf8();
        files[name.replace(uuid, QStringLiteral("U"))] << bytes;
    }
    for (QByteArrayList &same : files)
        std::sort(same.begin(), same.end());
    return files;
}

QByteArray contentXml(int pages)
{
    return "<?xml version=\"1.0\"?>\n<iwb xmlns=\"http://www.imsglobal.org/xsd/iwb_v1p0\">"
           + QByteArray("<page/>").repeated(pages) + "</iwb>\n";
}

} // namespace

class tst_OvImportCFF : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void fileFilter();
    void importsAPackage();
    void bareContentFileIsRead();
    void unreadableContentLeavesNothing();
    void documentNotOnTheDiskIsNotPlaced();
    void refusedEntryFailsTheImport();
    void appendsPages();
    void contentReaderWithoutContentFile();
    void windowKeepsRespondingDuringALargeImport();
    void importHoldsOnePageAtATime();
    void windowPaintsWhileThePackageIsUnpacked_data();
    void windowPaintsWhileThePackageIsUnpacked();
    void truncatedPackages_data();
    void truncatedPackages();
    void contentIsReadAsTheUnpackingLeavesIt_data();
    void contentIsReadAsTheUnpackingLeavesIt();
    void importWhereNoThreadCanBeHadMakesTheSameDocument();
    void pageThatCannotBeStoredFailsTheImport_data();
    void pageThatCannotBeStoredFailsTheImport();

private:
    // A package as the converter writes it: the content file and a picture.
    QString package(const QString &name, int pages);

    std::unique_ptr<OvTestEnvironment> mEnvironment;
    QTemporaryDir mTemp;
};

void tst_OvImportCFF::initTestCase()
{
    mEnvironment.reset(new OvTestEnvironment);
    QVERIFY(mTemp.isValid());
    OvSettings::settings()->dockPaletteTeacherGuideActivatePageZero->set(false);
}

void tst_OvImportCFF::init()
{
    mEnvironment->reset();
}

// The file's base name matters, as the import names the document and its messages after it:
// "Lesson plan.iwb" becomes "Lesson plan".
QString tst_OvImportCFF::package(const QString &name, int pages)
{
    const QString path = mTemp.path() + "/" + name;
    writePythonArchive(path, {{"content.xml", contentXml(pages)}, {"images/picture.png", "png"}});
    return path;
}

void tst_OvImportCFF::fileFilter()
{
    OvImportCFF importer;
    QCOMPARE(importer.fileExtensions(), QStringList{"iwb"});
    QCOMPARE(importer.fileFilter(), QStringLiteral("Common File Format (*.iwb)"));
}

void tst_OvImportCFF::importsAPackage()
{
    const QString file = package("Lesson plan.iwb", 2);
    // Taken before the import, since the system's temporary folder may hold entries that have
    // nothing to do with this test.
    const QStringList temporaries = temporaryEntries();
    ReadingImporter importer;
    OvDocumentProxy *document = importer.importAsDocument(QFile(file), QStringLiteral("Physics"));
    QVERIFY(document);

    // The package was unpacked in a private folder under the names it had.
    static const QRegularExpression unpacked("/pelo\\d\\d_\\d\\d_\\d{4}_\\d\\d-\\d\\d\\.0/content.xml$");
    QVERIFY2(unpacked.match(importer.contentFile).hasMatch(), qPrintable(importer.contentFile));
    QCOMPARE(importer.content, contentXml(2));
    QCOMPARE(importer.unpackedFiles, QStringList({"content.xml", "images/picture.png"}));
    QCOMPARE(temporaryEntries(), temporaries);

    QCOMPARE(document->name(), QStringLiteral("Lesson plan"));
    QCOMPARE(document->metaData(OvDocumentProxy::subjectKey).toString(), QStringLiteral("Physics"));
    QCOMPARE(document->metaData(OvDocumentProxy::versionKey).toString(), QStringLiteral("4.7.0"));
    // The Z is the ISO 8601 mark for a time in UTC.
    QVERIFY(document->metaData(OvDocumentProxy::updatedAtKey).toString().endsWith('Z'));
    QCOMPARE(document->pageCount(), 2);
    QCOMPARE(QFileInfo(document->persistencePath()).path(), OvSettings::userDocumentDirectory());
    // The pages made for it are stored once, under the uuids they were made with.
    QCOMPARE(importer.pageUuids.size(), 2);
    // Two equal uuids would let the loop below pass with one page stored twice.
    QVERIFY(importer.pageUuids.at(0) != importer.pageUuids.at(1));
    // Page files count from one: index 0 is looked for in page001.svg. The uuid is searched
    // without braces, as the page file writes it.
    for (int index = 0; index < 2; ++index)
        QVERIFY(readBytes(document->persistencePath() + QStringLiteral("/page00%1.svg").arg(index + 1))
                    .contains(importer.pageUuids.at(index).toByteArray(QUuid::WithoutBraces)));
    QCOMPARE(mEnvironment->board.messages, QStringList({"Importing file Lesson plan...", "Import successful."}));
}

void tst_OvImportCFF::bareContentFileIsRead()
{
    // Beside a file a download may have put there: a bare content file takes
    // nothing from its folder, it is read alone.
    const QString file = mTemp.path() + "/bare.iwb";
    writeBytes(file, contentXml(1));
    writeBytes(mTemp.path() + "/images/secret.png", "beside the download");
    ReadingImporter importer;
    // The file is first tried as a zip archive, and that attempt warns. ignoreMessage() has to
    // come before the import, and the test fails if the warning does not appear.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Import failed. Cause zip.open\\(\\): "));
    OvDocumentProxy *document = importer.importAsDocument(QFile(file), QString());
    QVERIFY(document);
    QCOMPARE(importer.content, contentXml(1));
    // Exactly one file in the folder shows that images/secret.png was not taken along.
    QCOMPARE(importer.unpackedFiles, QStringList({QFileInfo(importer.contentFile).fileName()}));
    // The slash keeps a sibling folder whose name merely begins like the temporary one from
    // matching.
    QVERIFY(!importer.contentFile.startsWith(mTemp.path() + "/"));
    QCOMPARE(document->pageCount(), 1);
}

void tst_OvImportCFF::unreadableContentLeavesNothing()
{
    const QString file = package("unreadable.iwb", 1);
    const QStringList folders = repositoryFolders();
    ReadingImporter importer;
    importer.fails = true;
    QVERIFY(!importer.importAsDocument(QFile(file), QString()));
    QCOMPARE(mEnvironment->board.messages.last(), QStringLiteral("Import failed."));
    QCOMPARE(repositoryFolders(), folders);
}

void tst_OvImportCFF::documentNotOnTheDiskIsNotPlaced()
{
    const QString file = package("unsynced.iwb", 2);
    const QStringList folders = repositoryFolders();
    const QStringList temporaries = temporaryEntries();
    ReadingImporter importer;
    importer.leavesPipe = true;
    QVERIFY(!importer.importAsDocument(QFile(file), QString()));
    const QString message = mEnvironment->board.messages.last();
    // The message names the file that could not be synced. The system's reason after the colon is
    // left out of the comparison.
    QVERIFY2(message.startsWith("Import failed. The document could not be written to the disk: pipe: "),
             qPrintable(message));
    QCOMPARE(repositoryFolders(), folders);
    QCOMPARE(temporaryEntries(), temporaries);

    // Appended pages are copied out of the folder and need not be synced.
    OvDocumentProxy *document = makeDocument(QString(), QStringLiteral("one"), 1, false);
    QVERIFY(document);
    // The importer still leaves a pipe here, so the same content that could not be placed as a
    // document can be appended: one page and two more make three.
    QVERIFY(importer.appendToDocument(document, QFile(file)));
    QCOMPARE(document->pageCount(), 3);
}

void tst_OvImportCFF::refusedEntryFailsTheImport()
{
    const QString file = mTemp.path() + "/evil.iwb";
    // The readable content file comes first in the archive, so the import has to fail for the
    // second entry's path alone, which climbs two folders up.
    writePythonArchive(file, {{"content.xml", contentXml(1)}, {"../../outside.png", "png"}});
    const QStringList folders = repositoryFolders();
    const QStringList temporaries = temporaryEntries();
    ReadingImporter importer;
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Import failed. Cause: entry outside the folder: "));
    QVERIFY(!importer.importAsDocument(QFile(file), QString()));
    // A package with a refused entry is not read as content either.
    QVERIFY(importer.contentFile.isEmpty());
    // A failure in the unpacking names the file, unlike the plain "Import failed." that follows a
    // failed reading.
    QCOMPARE(mEnvironment->board.messages.last(), QStringLiteral("Import of file evil failed."));
    QCOMPARE(repositoryFolders(), folders);
    QCOMPARE(temporaryEntries(), temporaries);
}

void tst_OvImportCFF::appendsPages()
{
    OvDocumentProxy *document = makeDocument(QString(), QStringLiteral("three"), 3, false);
    QVERIFY(document);
    const QString file = package("two pages.iwb", 2);
    const QStringList folders = repositoryFolders();
    const QStringList temporaries = temporaryEntries();
    ReadingImporter importer;
    QVERIFY(importer.appendToDocument(document, QFile(file)));
    // Three pages and two appended make five, so the last is stored as page005.svg.
    QCOMPARE(document->pageCount(), 5);
    QVERIFY(QFileInfo::exists(document->persistencePath() + "/page005.svg"));
    QCOMPARE(mEnvironment->board.messages.last(), QStringLiteral("Import successful."));
    // Neither the folder the pages were built in nor the unpacked package stays.
    QCOMPARE(repositoryFolders(), folders);
    QCOMPARE(temporaryEntries(), temporaries);

    // The second attempt uses the same document and file, so a page added by a failed import would
    // show as a count above five.
    importer.fails = true;
    QVERIFY(!importer.appendToDocument(document, QFile(file)));
    QCOMPARE(document->pageCount(), 5);
    QCOMPARE(mEnvironment->board.messages.last(), QStringLiteral("Import failed."));
    QCOMPARE(repositoryFolders(), folders);
}

void tst_OvImportCFF::contentReaderWithoutContentFile()
{
    const QString folder = mTemp.path() + "/reader";
    QVERIFY(QDir().mkpath(folder));
    OvDocumentProxy proxy(folder);
    // Gives the proxy metadata of its own, which would end up in metadata.rdf if the reader wrote
    // any before opening its file.
    proxy.setMetaData(OvDocumentProxy::lessonKey, QStringLiteral("Read"));
    const QString missing = mTemp.path() + "/missing/content.xml";
    // The text overload of ignoreMessage() compares the whole message, so the path must be the
    // very one passed to the reader.
    QTest::ignoreMessage(QtWarningMsg, qPrintable("Cannot open file " + missing + " for reading ..."));
    QVERIFY(!OvIwbContentReader::parseIwbDocument(missing, &proxy));
    // Nothing is written.
    QVERIFY(!QFileInfo::exists(folder + "/metadata.rdf"));
}

void tst_OvImportCFF::windowKeepsRespondingDuringALargeImport()
{
    // Pages of drawn ink, as a package holds the strokes of the pen: many
    // seconds of reading in all, a fraction of one for each page.
    constexpr int pages = 24;
    // Makes 24 times 4000, that is 96000 polygons: enough for the import to take far longer than
    // one page.
    constexpr int polygonsPerPage = 4000;
    QByteArray content = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                         "<iwb xmlns=\"http://www.imsglobal.org/xsd/iwb_v1p0\" "
                         "xmlns:svg=\"http://www.w3.org/2000/svg\" version=\"1.0\">"
                         "<svg:svg viewbox=\"0 0 800 600\"><svg:pageset>";
    for (int page = 0; page < pages; ++page) {
        content += "<svg:page>";
        QByteArray stroke;
        for (int polygon = 0; polygon < polygonsPerPage; ++polygon) {
            // A new stroke begins every 20 polygons, giving 200 strokes a page. A polygon's id is
            // its stroke's uuid followed by one of its own, so polygons of a stroke share the
            // first half.
            if (polygon % 20 == 0)
                stroke = QUuid::createUuid().toByteArray();
            // Keeps the triangles inside the 800 by 600 view: x stays below 700 and y below 500,
            // and the corners add at most 9 and 5. Polygon 701 has x 1 and y 100, so its points
            // are 1,100 10,102 9,105.
            const int x = polygon % 700;
            const int y = (polygon / 7) % 500;
            content += "<svg:polygon id=\"" + stroke + QUuid::createUuid().toByteArray() + "\" points=\""
                       + QByteArray::number(x) + ',' + QByteArray::number(y) + ' ' + QByteArray::number(x + 9)
                       + ',' + QByteArray::number(y + 2) + ' ' + QByteArray::number(x + 8) + ','
                       + QByteArray::number(y + 5) + "\" fill=\"#000000\" fill-opacity=\"1\"/>";
        }
        content += "</svg:page>";
    }
    content += "</svg:pageset></svg:svg></iwb>\n";
    const QString file = mTemp.path() + "/Ink.xml";
    writeBytes(file, content);

    // A timer of the window's thread, and the longest it waited for its turn.
    QElapsedTimer sinceTurn;
    QElapsedTimer import;
    qint64 longestWait = 0;
    QTimer timer;
    timer.setInterval(10);
    // restart() returns the time since the last turn and begins the next measurement in one step,
    // so no gap between turns goes uncounted.
    connect(&timer, &QTimer::timeout, [&] { longestWait = qMax(longestWait, sinceTurn.restart()); });
    timer.start();
    import.start();
    sinceTurn.start();
    // The real importer, because the turns of the event loop between pages are what is measured.
    OvImportCFF importer;
    OvDocumentProxy *document = importer.importAsDocument(QFile(file), QString());
    const qint64 took = import.elapsed();
    // Counts the stretch after the timer's last turn too; without it, an import that never let the
    // timer run would show a wait of zero.
    longestWait = qMax(longestWait, sinceTurn.elapsed());
    timer.stop();
    QVERIFY(document);
    QCOMPARE(document->pageCount(), pages);
    // Logged on success as well, so the margin can be seen. The check below wants the longest wait
    // under a quarter of the import: for 8000 ms, less than 2000 ms.
    qInfo() << "the import took" << took << "ms; the timer waited" << longestWait << "ms at most";
    // Blocked, the window would wait the whole import; it waits a page's
    // reading at a time, a small part of it however busy the machine.
    QVERIFY2(longestWait * 4 < took, qPrintable(QStringLiteral("%1 ms without a turn").arg(longestWait)));
    // The user saw how far it got.
    QVERIFY2(mEnvironment->board.messages.contains(QStringLiteral("Importing page %1 of %1...").arg(pages)),
             qPrintable(mEnvironment->board.messages.join(" | ")));
    QCOMPARE(mEnvironment->board.messages.last(), QStringLiteral("Import successful."));
}

void tst_OvImportCFF::importHoldsOnePageAtATime()
{
    // Fewer pages than the scene cache holds: the document made of the
    // package reads them from their files, so none is kept once stored.
    constexpr int pages = 4;
    QVERIFY(pages < OvPersistenceManager::instance()->sceneCache().capacity());
    const QString file = mTemp.path() + "/Pages.xml";
    writeBytes(file, rectanglePages(pages));
    OvPersistenceManager *persistence = OvPersistenceManager::instance();
    QList<int> heldWhenMade;
    const QMetaObject::Connection made =
        connect(persistence, &OvPersistenceManager::documentSceneCreated, [&](OvDocumentProxy *document, int) {
            const QList<OvSceneCacheID> cached = persistence->sceneCache().keys();
            heldWhenMade << int(std::count_if(cached.cbegin(), cached.cend(), [document](const OvSceneCacheID &key) {
                return key.documentProxy == document;
            }));
        });
    OvImportCFF importer;
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Import failed. Cause zip.open\\(\\): "));
    OvDocumentProxy *document = importer.importAsDocument(QFile(file), QString());
    disconnect(made);
    QVERIFY(document);
    QCOMPARE(document->pageCount(), pages);
    // Each page made finds only itself in the cache.
    QCOMPARE(heldWhenMade, QVector<int>(pages, 1).toList());
    // Each was stored whole before it went.
    for (int index = 0; index < pages; ++index)
        QVERIFY(readBytes(document->persistencePath() + QStringLiteral("/page00%1.svg").arg(index + 1))
                    .contains("images/{"));
}

void tst_OvImportCFF::windowPaintsWhileThePackageIsUnpacked_data()
{
    QTest::addColumn<bool>("zipped");
    QTest::newRow("package") << true;
    QTest::newRow("bare content file") << false;
}

// Runs for both ways the content reaches the temporary folder, by unpacking an archive and by
// copying a bare file, as each has to give the window its turns.
void tst_OvImportCFF::windowPaintsWhileThePackageIsUnpacked()
{
    QFETCH(bool, zipped);
    const QString file = mTemp.path() + (zipped ? "/Unpacked.iwb" : "/Copied.iwb");
    if (zipped)
        writePythonArchive(file, {{"content.xml", contentXml(1)}, {"images/picture.png", "png"}});
    else
        writeBytes(file, contentXml(1));
    // The test's importer reads without a turn of the window: a turn before
    // it reads is one taken while the package was unpacked or copied.
    ReadingImporter importer;
    int turnsBeforeReading = 0;
    QTimer timer;
    // A timer with interval zero fires whenever the event loop gets to run, so even a short
    // unpacking is noticed if it lets events through.
    timer.setInterval(0);
    // contentFile is filled as soon as the reading starts, so turns taken later, while the
    // document is stored, are not counted.
    connect(&timer, &QTimer::timeout, [&] { turnsBeforeReading += importer.contentFile.isEmpty() ? 1 : 0; });
    timer.start();
    // Expected for the bare file alone: a real archive gives no such warning, and an expected
    // message that does not come fails the test.
    if (!zipped)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Import failed. Cause zip.open\\(\\): "));
    OvDocumentProxy *document = importer.importAsDocument(QFile(file), QString());
    timer.stop();
    QVERIFY(document);
    QCOMPARE(importer.content, contentXml(1));
    QVERIFY(turnsBeforeReading > 0);
}

void tst_OvImportCFF::contentIsReadAsTheUnpackingLeavesIt_data()
{
    // The content file is checked while it is unpacked; a package may hold
    // it twice, the later entry overwriting the earlier.
    QTest::addColumn<Entries>("entries");
    QTest::addColumn<int>("pages");
    const QByteArray picture = "png";
    QTest::newRow("once, first") << Entries{{"content.xml", rectanglePages(2)}, {"images/a.png", picture}} << 2;
    QTest::newRow("once, last") << Entries{{"images/a.png", picture}, {"content.xml", rectanglePages(3)}} << 3;
    QTest::newRow("twice") << Entries{{"content.xml", rectanglePages(1)}, {"content.xml", rectanglePages(3)}} << 3;
    QTest::newRow("twice, the first damaged")
        << Entries{{"content.xml", rectanglePages(2).left(200)}, {"images/a.png", picture},
                   {"content.xml", rectanglePages(2)}}
        << 2;
}

void tst_OvImportCFF::contentIsReadAsTheUnpackingLeavesIt()
{
    QFETCH(Entries, entries);
    QFETCH(int, pages);
    // A lesson of its own name each, which no earlier import took.
    const QString file = mTemp.path() + "/" + QTest::currentDataTag() + ".iwb";
    writePythonArchive(file, entries);
    OvImportCFF importer;
    OvDocumentProxy *document = importer.importAsDocument(QFile(file), QString());
    QVERIFY2(document, qPrintable(mEnvironment->board.messages.join(" | ")));
    QCOMPARE(document->pageCount(), pages);
    QCOMPARE(mEnvironment->board.messages.last(), QStringLiteral("Import successful."));
}

void tst_OvImportCFF::truncatedPackages_data()
{
    // The share of the package's bytes that is left, counted from its start: 0.5 of 2000 bytes
    // keeps the first 1000.
    QTest::addColumn<double>("kept");
    QTest::newRow("its first bytes") << 0.05;
    QTest::newRow("half") << 0.5;
    // A zip archive ends with its directory of entries, so even this small cut damages what a
    // reader needs to find them.
    QTest::newRow("all but the end") << 0.97;
}

void tst_OvImportCFF::truncatedPackages()
{
    QFETCH(double, kept);
    // A package of the converter, cut off.
    OvDocumentProxy *source = makeDocument(QString(), QStringLiteral("Cut source"), 1, true);
    QVERIFY(source);
    const QString whole = mTemp.path() + "/whole.iwb";
    OvCFFAdaptor converter;
    // A package from the program's own converter is known to be whole before the cut, so a failed
    // import is due to the missing bytes.
    QVERIFY(converter.convertOVZToIWB(source->persistencePath(), whole));
    const QByteArray bytes = readBytes(whole);
    const QString file = mTemp.path() + "/Cut lesson.iwb";
    writeBytes(file, bytes.left(int(bytes.size() * kept)));

    // Listed after the source document was made, so its folder is in both lists.
    const QStringList folders = repositoryFolders();
    const QStringList temporaries = temporaryEntries();
    // The real reader is used, since the cut may be noticed while unpacking or while reading.
    // Either of the two failure messages below is therefore accepted.
    OvImportCFF importer;
    QVERIFY(!importer.importAsDocument(QFile(file), QString()));
    // Said, and nothing left: no document, no folder, nothing unpacked.
    QVERIFY2(mEnvironment->board.messages.last().startsWith("Import failed.")
                 || mEnvironment->board.messages.last() == "Import of file Cut lesson failed.",
             qPrintable(mEnvironment->board.messages.last()));
    QCOMPARE(repositoryFolders(), folders);
    QCOMPARE(temporaryEntries(), temporaries);
}

void tst_OvImportCFF::importWhereNoThreadCanBeHadMakesTheSameDocument()
{
    // Pages are unpacked, read, stored and synced by threads beside the
    // window's; where the system gives none, the window's thread does it all
    // and the document is the same, page files and thumbnails alike.
    constexpr int pages = 3;
    QImage picture(60, 40, QImage::Format_RGB32);
    picture.fill(QColor(30, 140, 200));
    QByteArray png;
    QBuffer buffer(&png);
    QVERIFY(buffer.open(QIODevice::WriteOnly) && picture.save(&buffer, "PNG"));
    const QString file = mTemp.path() + "/Inked handout.iwb";
    writePythonArchive(file, {{"content.xml", inkedPages(pages)}, {"images/picture.png", png}});

    OvImportCFF withThreads;
    OvDocumentProxy *made = withThreads.importAsDocument(QFile(file), QString());
    QVERIFY2(made, qPrintable(mEnvironment->board.messages.join(" | ")));
    // Under another name, which no document has yet.
    const QString again = mTemp.path() + "/Inked handout again.iwb";
    QVERIFY(QFile::copy(file, again));
    OvRefusedThreads::refused = true;
    OvImportCFF withoutThreads;
    OvDocumentProxy *alone = withoutThreads.importAsDocument(QFile(again), QString());
    OvRefusedThreads::refused = false;
    QVERIFY2(alone, qPrintable(mEnvironment->board.messages.join(" | ")));
    QCOMPARE(mEnvironment->board.messages.last(), QStringLiteral("Import successful."));
    QCOMPARE(alone->pageCount(), pages);

    const QMap<QString, QByteArrayList> expected = documentFiles(made->persistencePath());
    const QMap<QString, QByteArrayList> files = documentFiles(alone->persistencePath());
    QCOMPARE(files.keys(), expected.keys());
    QCOMPARE(files.keys().filter(QRegularExpression("^page00\\d\\.thumbnail\\.jpg$")).size(), pages);
    for (auto it = expected.cbegin(); it != expected.cend(); ++it)
        QVERIFY2(files.value(it.key()) == it.value(), qPrintable(it.key()));
    QCOMPARE(expected.value("page001.svg").value(0).count("<polygon"), 8 * 12);
}

void tst_OvImportCFF::pageThatCannotBeStoredFailsTheImport_data()
{
    QTest::addColumn<int>("failing");
    QTest::newRow("the first page") << 0;
    QTest::newRow("a page in the middle") << 2;
    QTest::newRow("the last page") << 4;
}

void tst_OvImportCFF::pageThatCannotBeStoredFailsTheImport()
{
    // A folder takes the place of a page's file once the page is made: its
    // file is written while later pages are built, and its failure fails
    // the import all the same, which leaves no folder behind.
    QFETCH(int, failing);
    constexpr int pages = 5;
    const QString file = mTemp.path() + QStringLiteral("/Unstorable %1.xml").arg(failing);
    writeBytes(file, inkedPages(pages));
    OvPersistenceManager *persistence = OvPersistenceManager::instance();
    QString importFolder;
    const QMetaObject::Connection made =
        connect(persistence, &OvPersistenceManager::documentSceneCreated, [&](OvDocumentProxy *document, int index) {
            if (index != failing)
                return;
            importFolder = document->persistencePath();
            QVERIFY(QDir().mkpath(importFolder + QStringLiteral("/page00%1.svg").arg(index + 1)));
        });
    const QStringList documentsBefore = repositoryFolders();
    const QStringList temporaries = temporaryEntries();
    OvImportCFF importer;
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Import failed. Cause zip.open\\(\\): "));
    QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("^cannot open .* for writing"));
    OvDocumentProxy *document = importer.importAsDocument(QFile(file), QString());
    disconnect(made);
    QVERIFY(!document);
    QVERIFY(!importFolder.isEmpty());
    QCOMPARE(mEnvironment->board.messages.last(), QStringLiteral("Import failed. A page could not be stored."));
    QVERIFY(!QFileInfo::exists(importFolder));
    QCOMPARE(repositoryFolders(), documentsBefore);
    QCOMPARE(temporaryEntries(), temporaries);
}

QTEST_MAIN(tst_OvImportCFF)
#include "tst_OvImportCFF.moc"
