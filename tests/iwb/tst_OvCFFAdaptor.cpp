/*
 * Runs OvCFFAdaptor from outside: documents are written to a temporary folder, converted by
 * convertOVZToIWB(), and the packages are examined with unzip and xmllint. The first tests follow
 * good input, given as a folder or as a zip; the others check refused input, target paths,
 * messages and the work folders the converter makes in the system's temporary folder. init() looks
 * for such folders before each test, so a leftover shows up at the start of the next one. The
 * tests share one temporary folder and therefore use names of their own.
 */
#include <QtTest>

#include <QDateTime>
#include <QRegularExpression>

#include "IwbFixture.h"
#include "OvTestEnvironment.h"
#include "board/OvStylusTool.h"
#include "iwb/OvCFFAdaptor.h"
#include "scene/OvGraphicsScene.h"
#include "scene/OvGraphicsTextItem.h"
#include "storage/OvPersistenceManager.h"

using namespace OvIwbTest;
using namespace OvIwbNames;
using OvImportExportTest::writePythonArchive;

namespace {

// The same uuid names the picture file, in braces, and the image element, without them.
const QString pictureUuid = QStringLiteral("aaaaaaaa-0000-4000-8000-000000000001");

// A document of one page with a picture, as folder files.
void writeLesson(DocumentFolder &document, const QString &extraElements = QString())
{
    document.metadata(plainMetadata());
    document.picture(QStringLiteral("images/{%1}.png").arg(pictureUuid));
    // The extra elements are joined on after arg() has filled its places, so a percent sign in
    // them is not read as a place.
    document.page(QStringLiteral("page000.svg"),
                  QStringLiteral("<image xlink:href=\"images/{%1}.png\" x=\"0\" y=\"0\" width=\"40\" height=\"30\" "
                                 "ov:uuid=\"%1\"/>")
                          .arg(pictureUuid)
                      + extraElements);
}

// The files of a folder as archive entries: name to content.
QList<QPair<QString, QByteArray>> entriesOf(const QString &folder)
{
    QList<QPair<QString, QByteArray>> entries;
    for (const QString &file : OvImportExportTest::filesBelow(folder))
        entries << qMakePair(file, readBytes(folder + QLatin1Char('/') + file));
    return entries;
}

} // namespace

// The converter class as another module uses it: a document folder or a
// zipped document in, an IWB package out, the work folders gone afterwards,
// and bad input refused with its reason and no target file.
class tst_OvCFFAdaptor : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void convertsAFolder();
    void convertsAZippedDocument();
    void badInput_data();
    void badInput();
    void failureKeepsAnOlderTarget();
    void targetFolderIsMade();
    void messagesOfAllConversions();
    void workFolderNamesOfAMinuteRunOut();
    void deleteDirLeavesWhatLinksName();
    void documentMadeOnTheBoard();

private:
    QString path(const QString &name) const { return mTemp.path() + QLatin1Char('/') + name; }

    std::unique_ptr<OvTestEnvironment> mEnvironment;
    // All tests write here; two of them using one name would find each other's files.
    QTemporaryDir mTemp;
};

void tst_OvCFFAdaptor::initTestCase()
{
    mEnvironment.reset(new OvTestEnvironment);
    QVERIFY(mTemp.isValid());
    tool(QStringLiteral("unzip"));
    tool(QStringLiteral("xmllint"));
}

// Qt Test calls this before each test function and each data row. The folders are looked for by
// name in the system's temporary folder, so another process converting at the same time would make
// it fail too.
void tst_OvCFFAdaptor::init()
{
    QVERIFY2(workFolders().isEmpty(), qPrintable(workFolders().join(' ')));
}

void tst_OvCFFAdaptor::convertsAFolder()
{
    DocumentFolder document(path(QStringLiteral("lesson")));
    writeLesson(document);
    const QString package = path(QStringLiteral("lesson.iwb"));
    {
        OvCFFAdaptor adaptor;
        QVERIFY(adaptor.convertOVZToIWB(document.path(), package));
        QVERIFY(adaptor.getConversionMessages().isEmpty());
        // The adaptor is still alive here, so the work folder has to be gone when the conversion
        // returns and not just when the object is destroyed.
        QVERIFY(workFolders().isEmpty());
    }
    // The source stays as it was.
    QVERIFY(QFileInfo::exists(document.path() + QStringLiteral("/page000.svg")));

    QByteArray out;
    QCOMPARE(run(tool(QStringLiteral("unzip")), {QStringLiteral("-t"), package}, &out), 0);
    // Files only, the content at the root and the picture under a new name.
    const QStringList entries = archiveEntries(package);
    // archiveEntries() sorts the names, which puts the content file before the images folder.
    // Unzip would list a folder entry on its own, so two entries mean that no folders are stored.
    QCOMPARE(entries.size(), 2);
    QCOMPARE(entries.at(0), contentFile);
    QVERIFY2(QRegularExpression(QStringLiteral("^images/\\{[-0-9a-f]{36}\\}\\.png$")).match(entries.at(1)).hasMatch(),
             qPrintable(entries.at(1)));
    const QJsonArray stored = OvImportExportTest::pythonEntries(package);
    for (const QJsonValue &entry : stored)
        QCOMPARE(entry.toObject().value(QStringLiteral("method")).toInt(), 8);

    const QString unpacked = path(QStringLiteral("lesson-unpacked"));
    QCOMPARE(run(tool(QStringLiteral("unzip")), {QStringLiteral("-q"), package, QStringLiteral("-d"), unpacked}, &out), 0);
    QCOMPARE(run(tool(QStringLiteral("xmllint")), {QStringLiteral("--noout"), unpacked + QLatin1Char('/') + contentFile},
                 &out),
             0);
    // The elements are matched by local-name() because a plain name in XPath finds nothing in a
    // namespace. The href has to be the very path under which the archive holds the picture.
    QCOMPARE(xpathCount(unpacked + QLatin1Char('/') + contentFile,
                        QStringLiteral("//*[local-name()='image' and @*[local-name()='href']='%1']").arg(entries.at(1))),
             1);
}

void tst_OvCFFAdaptor::convertsAZippedDocument()
{
    DocumentFolder document(path(QStringLiteral("zipped")));
    writeLesson(document);
    const QString archive = path(QStringLiteral("zipped.ovz"));
    writePythonArchive(archive, entriesOf(document.path()));
    const QString package = path(QStringLiteral("zipped.iwb"));
    OvCFFAdaptor adaptor;
    QVERIFY(adaptor.convertOVZToIWB(archive, package));
    QVERIFY(workFolders().isEmpty());
    QCOMPARE(run(tool(QStringLiteral("unzip")), {QStringLiteral("-t"), package}), 0);
    QCOMPARE(archiveEntries(package).size(), 2);
}

// The input picks the branch in badInput(), and the tag, with hyphens for blanks, names the files.
// The reason is a part of the message for the user, not the whole of it.
void tst_OvCFFAdaptor::badInput_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("reason");
    QTest::newRow("not a zip") << "not a zip" << "neither a document folder nor a zipped document";
    QTest::newRow("nothing") << "nothing" << "neither a document folder nor a zipped document";
    QTest::newRow("folder without pages") << "folder without pages" << "no pages";
    QTest::newRow("damaged page") << "damaged page" << "could not be read";
    QTest::newRow("entry out of the archive") << "entry out of the archive"
                                              << "neither a document folder nor a zipped document";
}

void tst_OvCFFAdaptor::badInput()
{
    QFETCH(QString, input);
    QFETCH(QString, reason);
    const QString tag = QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('-'));
    QString from = path(tag);
    if (input == QLatin1String("not a zip")) {
        from += QStringLiteral(".ovz");
        writeBytes(from, "This is a letter, not an archive.");
        // An expected message that does not come fails the test, so each branch lists just what
        // its own input brings out. A message given as a string must match completely.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Import failed\\. Cause zip\\.open\\(\\): ")));
        QTest::ignoreMessage(QtDebugMsg, "File specified is not a dir or a zip file, stopping covretion");
    } else if (input == QLatin1String("nothing")) {
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Import failed\\. Cause zip\\.open\\(\\): ")));
        QTest::ignoreMessage(QtDebugMsg, "File specified is not a dir or a zip file, stopping covretion");
    } else if (input == QLatin1String("folder without pages")) {
        DocumentFolder(from).metadata(plainMetadata());
        QTest::ignoreMessage(QtDebugMsg, "can't find any content file");
    } else if (input == QLatin1String("damaged page")) {
        // The first page is good and the second breaks off inside a tag, so the conversion fails
        // when part of the work may already be done.
        DocumentFolder document(from);
        writeLesson(document);
        document.write(QStringLiteral("page001.svg"), "<svg xmlns=\"http://www.w3.org/2000/svg\"><image");
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Error:Parseerroratline ")));
    } else {
        // The document itself would convert; only the added entry, whose name climbs out of the
        // folder it is unpacked into, makes the converter refuse the archive.
        DocumentFolder document(path(QStringLiteral("escaping-source")));
        writeLesson(document);
        QList<QPair<QString, QByteArray>> entries = entriesOf(document.path());
        entries << qMakePair(QStringLiteral("../escaped.txt"), QByteArray("out"));
        from += QStringLiteral(".ovz");
        writePythonArchive(from, entries);
    }

    const QString package = path(tag + QStringLiteral(".iwb"));
    OvCFFAdaptor adaptor;
    QVERIFY(!adaptor.convertOVZToIWB(from, package));
    QVERIFY(!QFileInfo::exists(package));
    // A package being written beside its target under a hidden name, such as .not-a-zip.iwb, must
    // be gone as well.
    QVERIFY(!QFileInfo::exists(QFileInfo(package).path() + QStringLiteral("/.") + QFileInfo(package).fileName()));
    QVERIFY2(workFolders().isEmpty(), qPrintable(workFolders().join(' ')));
    // Work folders lie directly in the temporary folder, so ../escaped.txt unpacked into one would
    // end up here.
    QVERIFY(!QFileInfo::exists(QDir::tempPath() + QStringLiteral("/escaped.txt")));
    // The user learns why.
    const QStringList messages = adaptor.getConversionMessages();
    QCOMPARE(messages.size(), 1);
    QVERIFY2(messages.first().contains(reason), qPrintable(messages.first()));
    // Not even a part of it, aside.
    QCOMPARE(QDir(mTemp.path()).entryList({"*" + tag + ".iwb*"}, QDir::AllEntries | QDir::Hidden), QStringList());
}

void tst_OvCFFAdaptor::failureKeepsAnOlderTarget()
{
    DocumentFolder document(path(QStringLiteral("no-pages")));
    document.metadata(plainMetadata());
    const QString package = path(QStringLiteral("older.iwb"));
    // A document without pages fails as in badInput(), but this time the target already holds
    // other content, which must still be there byte for byte.
    writeBytes(package, "the older package");
    OvCFFAdaptor adaptor;
    QVERIFY(!adaptor.convertOVZToIWB(document.path(), package));
    QCOMPARE(readBytes(package), QByteArray("the older package"));
}

void tst_OvCFFAdaptor::targetFolderIsMade()
{
    DocumentFolder document(path(QStringLiteral("to-new-folder")));
    writeLesson(document);
    const QString package = path(QStringLiteral("new/folders/lesson.iwb"));
    OvCFFAdaptor adaptor;
    QVERIFY(adaptor.convertOVZToIWB(document.path(), package));
    QCOMPARE(run(tool(QStringLiteral("unzip")), {QStringLiteral("-t"), package}), 0);
}

void tst_OvCFFAdaptor::messagesOfAllConversions()
{
    // The lesson gets a clip with the suffix mp4, which is left out with a message while the
    // conversion still succeeds. That gives one known message for each document.
    const auto withClip = [&](const QString &name, const QString &uuid) {
        DocumentFolder document(path(name));
        writeLesson(document, QStringLiteral("<video xlink:href=\"videos/{%1}.mp4\" x=\"0\" y=\"0\" ov:uuid=\"%1\"/>").arg(uuid));
        document.write(QStringLiteral("videos/{%1}.mp4").arg(uuid), "mp4");
        return document.path();
    };
    const QString first = QStringLiteral("11111111-0000-4000-8000-000000000000");
    const QString second = QStringLiteral("22222222-0000-4000-8000-000000000000");
    OvCFFAdaptor adaptor;
    QVERIFY(adaptor.convertOVZToIWB(withClip(QStringLiteral("first-clip"), first), path(QStringLiteral("first-clip.iwb"))));
    QVERIFY(adaptor.convertOVZToIWB(withClip(QStringLiteral("second-clip"), second), path(QStringLiteral("second-clip.iwb"))));
    const QStringList messages = adaptor.getConversionMessages();
    // Messages add up over the life of the adaptor and are not cleared by the second conversion;
    // they keep the order of the conversions.
    QCOMPARE(messages.size(), 2);
    QVERIFY(messages.at(0).contains(" \r\nElement ID = " + first + " \r\n"));
    QVERIFY(messages.at(1).contains(" \r\nElement ID = " + second + " \r\n"));
    QVERIFY(messages.at(1).endsWith(QLatin1String("Content is not supported in destination format.")));
}

void tst_OvCFFAdaptor::workFolderNamesOfAMinuteRunOut()
{
    DocumentFolder document(path(QStringLiteral("crowded")));
    writeLesson(document);
    const QString package = path(QStringLiteral("crowded.iwb"));
    // The ten names of this minute are taken, one of them by a link.
    for (int attempt = 0; attempt < 3; ++attempt) {
        // The names carry the minute and one digit, from .0 to .9, so the ten taken here leave
        // none free. Three tries allow for the clock reaching a new minute while the names are
        // made or the conversion runs.
        const QString minute = QDateTime::currentDateTime().toString(QStringLiteral("dd_MM_yyyy_HH-mm"));
        QStringList taken;
        for (int n = 0; n < 10; ++n) {
            const QString name = QDir::tempPath() + QStringLiteral("/CFF_adaptor_filedata_store%1.%2").arg(minute).arg(n);
            // The link leads to the folder that holds the document, so a converter that emptied it
            // would destroy the file checked below.
            if (n == 3)
                QVERIFY(QFile::link(mTemp.path(), name));
            else
                QVERIFY(QDir().mkdir(name));
            taken << name;
        }
        bool converted = true;
        {
            OvCFFAdaptor adaptor;
            // In a new minute there are free names and no warning, and an expected warning that
            // fails to come would fail the test.
            if (QDateTime::currentDateTime().toString(QStringLiteral("dd_MM_yyyy_HH-mm")) == minute)
                QTest::ignoreMessage(QtWarningMsg, "Import failed. Failed to create temporary file ");
            converted = adaptor.convertOVZToIWB(document.path(), package);
        }
        const bool sameMinute = QDateTime::currentDateTime().toString(QStringLiteral("dd_MM_yyyy_HH-mm")) == minute;
        // QFile::remove() takes the link and rmdir() the folders, which works only while they are
        // empty. The names are given back before the minute is judged, so that a further try or
        // init() finds nothing left over.
        for (const QString &name : qAsConst(taken))
            QVERIFY(QFile::remove(name) || QDir().rmdir(name));
        // The conversion may have succeeded under a name of the new minute, so its package is
        // removed and the try does not count.
        if (!sameMinute) {
            QFile::remove(package);
            continue;
        }
        QVERIFY(!converted);
        QVERIFY(!QFileInfo::exists(package));
        // The folder the link names is left alone.
        QVERIFY(QFileInfo::exists(mTemp.path() + QStringLiteral("/crowded/page000.svg")));
        return;
    }
    QFAIL("the minute changed during every try");
}

void tst_OvCFFAdaptor::deleteDirLeavesWhatLinksName()
{
    const QString outside = path(QStringLiteral("kept"));
    writeBytes(outside + QStringLiteral("/keep.txt"), "keep");
    const QString folder = path(QStringLiteral("doomed"));
    writeBytes(folder + QStringLiteral("/sub/file.txt"), "go");
    // One link leads to a folder and lies a level down, the other leads to a file; deleting must
    // remove the links and leave their targets.
    QVERIFY(QFile::link(outside, folder + QStringLiteral("/sub/link")));
    QVERIFY(QFile::link(outside + QStringLiteral("/keep.txt"), folder + QStringLiteral("/file-link")));
    OvCFFAdaptor adaptor;
    // An empty path, . and .. are refused, as they would name the current folder or the one above
    // it.
    QVERIFY(!adaptor.deleteDir(QString()));
    QVERIFY(!adaptor.deleteDir(QStringLiteral(".")));
    QVERIFY(!adaptor.deleteDir(QStringLiteral("..")));
    QVERIFY(adaptor.deleteDir(folder));
    QVERIFY(!QFileInfo::exists(folder));
    QCOMPARE(readBytes(outside + QStringLiteral("/keep.txt")), QByteArray("keep"));
    QVERIFY(!adaptor.deleteDir(folder));
}

void tst_OvCFFAdaptor::documentMadeOnTheBoard()
{
    // A page as the board stores it: a pen stroke, a picture and a text.
    OvDocumentProxy *document = OvImportExportTest::makeDocument(QString(), QStringLiteral("Board lesson"), 1, true);
    QVERIFY(document);
    OvPersistenceManager *persistence = OvPersistenceManager::instance();
    OvGraphicsScene *scene = persistence->loadDocumentScene(document, 0);
    QVERIFY(scene);
    OvTestEnvironment::setTool(0, OvStylusTool::Pen);
    QVERIFY(scene->inputDevicePress(QPointF(-100, -100), true, 0, 1.0));
    // The ten moves go from (-90, -95) to (0, -50), and the package must hold at least one polygon
    // for each.
    for (int step = 1; step <= 10; ++step)
        scene->inputDeviceMove(QPointF(-100 + 10 * step, -100 + 5 * step), 1.0, 0, 0);
    QVERIFY(scene->inputDeviceRelease(0, 0));
    scene->addFormattedText(QStringLiteral("Hello board"), QPointF(50, 50), 20);
    scene->setModified(true);
    QVERIFY(persistence->persistDocumentScene(document, scene, 0));

    const QString package = path(QStringLiteral("board.iwb"));
    OvCFFAdaptor adaptor;
    QVERIFY(adaptor.convertOVZToIWB(document->persistencePath(), package));
    const QString unpacked = path(QStringLiteral("board-unpacked"));
    QCOMPARE(run(tool(QStringLiteral("unzip")), {QStringLiteral("-q"), package, QStringLiteral("-d"), unpacked}), 0);
    Content content;
    QVERIFY(content.read(unpacked + QLatin1Char('/') + contentFile));
    const QDomElement page = content.first(pageElement);
    const QStringList kinds = Content::childNames(page);
    QCOMPARE(kinds.first(), rectElement);
    QVERIFY2(kinds.count(polygonElement) >= 10, qPrintable(kinds.join(' ')));
    QCOMPARE(kinds.count(imageElement), 1);
    QCOMPARE(kinds.count(textareaElement), 1);
    QVERIFY2(content.first(textareaElement).text().contains(QLatin1String("Hello board")),
             qPrintable(content.first(textareaElement).text()));
    // A stroke's polygons name their stroke.
    const QString strokeId = content.first(polygonElement).attribute(idAttribute);
    // The first pair of braces holds the stroke's id and the second the polygon's own.
    QVERIFY2(QRegularExpression(QStringLiteral("^\\{[-0-9a-f]{36}\\}\\{[-0-9a-f]{36}\\}$")).match(strokeId).hasMatch(),
             qPrintable(strokeId));
    const QString image = unpacked + QLatin1Char('/') + href(content.first(imageElement));
    QCOMPARE(QImage(image).pixelColor(5, 5), QColor(Qt::red));
}

QTEST_MAIN(tst_OvCFFAdaptor)
#include "tst_OvCFFAdaptor.moc"
