/*
 * Checks how OvMetadataDcSubsetAdaptor turns an OvDocumentProxy into a metadata.rdf file and such
 * a file back into a map of values. init gives every run a fresh folder, and load is handed that
 * folder, not the file. Files come from two sides: persistSample has the adaptor write one, while
 * most reading tests write theirs through metadataFile, so that single elements can be odd or
 * absent. Expected log messages are announced with ignoreMessage before the call that logs them,
 * since Qt Test fails a test whose announced message does not come.
 */
#include <QtTest>

#include <QDir>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QScreen>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include "OvStorageTestHelpers.h"
#include "app/OvSettings.h"
#include "documents/OvDocumentProxy.h"
#include "storage/OvMetadataDcSubsetAdaptor.h"

using namespace OvStorageTest;

namespace {

const QString rdf = QStringLiteral("http://www.w3.org/1999/02/22-rdf-syntax-ns#");
const QString dc = QStringLiteral("http://purl.org/dc/elements/1.1/");

} // namespace

class tst_OvMetadataDcSubsetAdaptor : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void writesElementsInOrder();
    void versionCreationOnlyWhenSet_data();
    void versionCreationOnlyWhenSet();
    void roundTrip();
    void outsideRdfParserReadsTheFile();
    void sizeRule_data();
    void sizeRule();
    void missingFile();
    void versionAndNamespaces();
    void parseErrorKeepsWhatWasRead();
    void unreadableFile();
    void backgroundImageMustBeAFileName_data();
    void backgroundImageMustBeAFileName();
    void missingFolderWritesNothing();
    void failedWriteLeavesOldFile_data();
    void failedWriteLeavesOldFile();

private:
    QString persistSample(OvDocumentProxy &proxy);

    QTemporaryDir mDir;
    QString mFolder;
};

void tst_OvMetadataDcSubsetAdaptor::initTestCase()
{
    // Comes first, so that paths asked of QStandardPaths from here on lie in the test locations
    // and not in the user's own.
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(mDir.isValid());
    // sizeRule depends on this value: a stored 1024x768 has to come back as 1600 by 900, a size
    // that none of its elements holds.
    OvSettings::settings()->setValue(QStringLiteral("Board/DefaultPageSize"), QRect(0, 0, 1600, 900));
}

// Qt Test calls this before each test function and, where there is a data table, before each row,
// so rows do not see one another's files. The count is raised before use: the first folder is "1".
void tst_OvMetadataDcSubsetAdaptor::init()
{
    static int count = 0;
    mFolder = mDir.filePath(QString::number(++count));
    QVERIFY(QDir().mkpath(mFolder));
}

// Returns the path of the written file, or an empty string if persist fails. The checking macros
// of Qt Test return without a value and cannot stand in a function that has a result, so callers
// check the string.
QString tst_OvMetadataDcSubsetAdaptor::persistSample(OvDocumentProxy &proxy)
{
    proxy.setPersistencePath(mFolder);
    proxy.setMetaData(OvDocumentProxy::lessonKey, QStringLiteral("Lesson 1"));
    proxy.setMetaData(OvDocumentProxy::subjectKey, QStringLiteral("Maths/Algebra"));
    proxy.setMetaData(OvDocumentProxy::dateKey, QStringLiteral("2012-03-05T14:07:09Z"));
    // Far from the present, so that writesElementsInOrder can tell the time of writing in the file
    // from the value the proxy holds.
    proxy.setMetaData(OvDocumentProxy::updatedAtKey, QStringLiteral("2001-01-01T00:00:00Z"));
    proxy.setMetaData(OvDocumentProxy::sessionTitleKey, QStringLiteral("Fractions & <ratios>"));
    proxy.setMetaData(OvDocumentProxy::versionCreationKey, QStringLiteral("2.2."));
    // Not 1024x768: load replaces that size with the Board/DefaultPageSize setting, and roundTrip
    // would not get back what was stored.
    proxy.setDefaultDocumentSize(1280, 960);
    if (!OvMetadataDcSubsetAdaptor::persist(&proxy))
        return QString();
    return mFolder + "/metadata.rdf";
}

void tst_OvMetadataDcSubsetAdaptor::writesElementsInOrder()
{
    OvDocumentProxy proxy;
    const QString path = persistSample(proxy);
    QVERIFY(!path.isEmpty());
    const QByteArray bytes = readAll(path);
    QVERIFY(bytes.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
    // One element per line, four spaces a level.
    QVERIFY(bytes.contains("\n        <dc:title>Lesson 1</dc:title>\n"));

    QStringList elements;
    QString about;
    QString identifier;
    QString updatedAt;
    QXmlStreamReader reader(bytes);
    while (!reader.atEnd()) {
        if (reader.readNext() != QXmlStreamReader::StartElement)
            continue;
        const QString ns = reader.namespaceUri().toString();
        // The prefix is derived from the namespace URI, not from the file's own prefixes. An
        // unknown namespace becomes "?", which no expected entry has, so the comparison fails on
        // it.
        const QString prefix = ns == rdf ? "rdf" : ns == dc ? "dc" : ns == OvDocumentProxy::documentNamespaceUri ? "ov" : "?";
        elements << prefix + ":" + reader.name().toString();
        if (reader.name() == QLatin1String("Description")) {
            about = reader.attributes().value("about").toString();
            QVERIFY(reader.attributes().value(rdf, "about").isNull()); // the attribute has no namespace
        } else if (reader.name() == QLatin1String("identifier")) {
            // readElementText moves the reader on to the end tag, which is why the element's name
            // goes into the list before its text is read.
            identifier = reader.readElementText();
        } else if (reader.name() == QLatin1String("updated-at")) {
            updatedAt = reader.readElementText();
        }
    }
    // atEnd is also true after a parse error, so a broken file would merely end the loop early;
    // the error has to be asked for.
    QVERIFY2(!reader.hasError(), qPrintable(reader.errorString()));
    // persistSample sets only the title among the session values, yet all of them are listed:
    // unset ones are written as empty elements. versionCreation is different and appears only
    // because the sample sets it.
    const QStringList expected = {
        "rdf:RDF", "rdf:Description", "dc:title", "dc:type", "dc:date", "dc:format", "dc:identifier",
        "ov:version", "ov:size", "ov:updated-at", "ov:sessionTitle", "ov:sessionAuthors", "ov:sessionObjectives",
        "ov:sessionKeywords", "ov:sessionGradeLevel", "ov:sessionSubjects", "ov:sessionType", "ov:sessionLicence",
        "ov:defaultBackgroundImage", "ov:defaultBackgroundImageDisposition", "ov:versionCreation"};
    QCOMPARE(elements, expected);
    QCOMPARE(about, proxy.metaData(OvDocumentProxy::idKey).toString());
    QCOMPARE(identifier, about);
    QVERIFY(identifier.startsWith(OvDocumentProxy::documentNamespaceUri + "/"));

    // The time of writing, with exactly one "Z"; the proxy keeps its own value.
    QVERIFY2(QRegularExpression("^\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\dZ$").match(updatedAt).hasMatch(),
             qPrintable(updatedAt));
    // The trailing Z makes fromString read the time as UTC. An hour of leeway is enough for a slow
    // run, yet a local time at UTC+2 written with a Z would be 7200 seconds off and fail.
    QVERIFY(qAbs(QDateTime::fromString(updatedAt, Qt::ISODate).secsTo(QDateTime::currentDateTimeUtc())) < 3600);
    QCOMPARE(proxy.metaData(OvDocumentProxy::updatedAtKey).toString(), QStringLiteral("2001-01-01T00:00:00Z"));
    QVERIFY(!bytes.contains("ZZ"));
}

void tst_OvMetadataDcSubsetAdaptor::versionCreationOnlyWhenSet_data()
{
    QTest::addColumn<QString>("versionCreation");
    QTest::addColumn<bool>("written");
    QTest::newRow("empty") << QString() << false;
    QTest::newRow("set") << QStringLiteral("2.2.") << true;
}

void tst_OvMetadataDcSubsetAdaptor::versionCreationOnlyWhenSet()
{
    QFETCH(QString, versionCreation);
    QFETCH(bool, written);
    OvDocumentProxy proxy(mFolder);
    proxy.setMetaData(OvDocumentProxy::versionCreationKey, versionCreation);
    QVERIFY(OvMetadataDcSubsetAdaptor::persist(&proxy));
    QCOMPARE(readAll(mFolder + "/metadata.rdf").contains("versionCreation"), written);
    const QMap<QString, QVariant> metadata = OvMetadataDcSubsetAdaptor::load(mFolder);
    // Asks for the key itself, since value() gives an empty string both for an absent key and for
    // a stored empty one.
    QCOMPARE(metadata.contains(OvDocumentProxy::versionCreationKey), written);
    if (written)
        QCOMPARE(metadata.value(OvDocumentProxy::versionCreationKey).toString(), versionCreation);
}

void tst_OvMetadataDcSubsetAdaptor::roundTrip()
{
    OvDocumentProxy proxy;
    QVERIFY(!persistSample(proxy).isEmpty());
    const QMap<QString, QVariant> metadata = OvMetadataDcSubsetAdaptor::load(mFolder);
    QCOMPARE(metadata.value("Lesson").toString(), QStringLiteral("Lesson 1"));
    QCOMPARE(metadata.value("Subject").toString(), QStringLiteral("Maths/Algebra"));
    QCOMPARE(metadata.value("ID").toString(), proxy.metaData("ID").toString());
    QCOMPARE(metadata.value("date").toString(), QStringLiteral("2012-03-05T14:07:09Z"));
    QCOMPARE(metadata.value("Version").toString(), QStringLiteral("4.7.0"));
    QCOMPARE(metadata.value("Size").toSize(), QSize(1280, 960));
    QCOMPARE(metadata.value("sessionTitle").toString(), QStringLiteral("Fractions & <ratios>"));
    QCOMPARE(metadata.value("versionCreation").toString(), QStringLiteral("2.2."));
    QVERIFY(metadata.contains("UpdatedAt"));
    // Elements written empty come back as keys with empty values, not as absent keys. QCOMPARE
    // holds a null and an empty QString equal, so contains has to be checked as well.
    for (const char *key : {"sessionAuthors", "sessionObjectives", "sessionKeywords", "sessionGradeLevel",
                            "sessionSubjects", "sessionType", "sessionLicence", "defaultBackgroundImage",
                            "defaultBackgroundImageDisposition"}) {
        QVERIFY2(metadata.contains(key), key);
        QCOMPARE(metadata.value(key).toString(), QString());
    }
    QVERIFY(!metadata.contains("format"));
}

// Has a separate program read the file: a mistake made alike in writing and in reading would pass
// roundTrip but not this test.
void tst_OvMetadataDcSubsetAdaptor::outsideRdfParserReadsTheFile()
{
    const QString rapper = tool("rapper");
    if (rapper.isEmpty())
        QFAIL("rapper (Debian package raptor2-utils) is needed to check the RDF output");
    OvDocumentProxy proxy;
    const QString path = persistSample(proxy);
    QVERIFY(!path.isEmpty());
    const QByteArray triples = runTool(rapper, {"-q", "-i", "rdfxml", "-o", "ntriples", path});
    QVERIFY2(!triples.isNull(), "rapper rejected the file");

    const QString id = proxy.metaData("ID").toString();
    const QString subject = "<" + id + "> ";
    const QString ov = OvDocumentProxy::documentNamespaceUri;
    // Each triple is looked up on its own, so order does not matter and further ones, such as
    // those of the session elements, are allowed. Nothing is put between ov and the name, as RDF
    // joins namespace and local name directly.
    const QStringList expected = {
        subject + "<" + dc + "title> \"Lesson 1\" .",
        subject + "<" + dc + "type> \"Maths/Algebra\" .",
        subject + "<" + dc + "format> \"image/svg+xml\" .",
        subject + "<" + dc + "identifier> \"" + id + "\" .",
        subject + "<" + dc + "date> \"2012-03-05T14:07:09Z\" .",
        subject + "<" + ov + "version> \"4.7.0\" .",
        subject + "<" + ov + "versionCreation> \"2.2.\" .",
        subject + "<" + ov + "size> \"1280x960\" .",
    };
    const QStringList lines = QString::fromUtf8(triples).split('\n', Qt::SkipEmptyParts);
    for (const QString &triple : expected)
        QVERIFY2(lines.contains(triple), qPrintable(triple + "\nnot in:\n" + QString::fromUtf8(triples)));
}

// hasSize tells an absent Size key from a present one with an odd value. Without a lower-case x
// there is no key; with one, a part that is no number counts as 0, so "abcx768" gives 0 by 768
// along with a warning.
void tst_OvMetadataDcSubsetAdaptor::sizeRule_data()
{
    QTest::addColumn<QString>("element");
    QTest::addColumn<bool>("hasSize");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QString>("warning");
    QTest::newRow("old default takes the setting") << "<ov:size>1024x768</ov:size>" << true << QSize(1600, 900)
                                                   << QString();
    QTest::newRow("stored size") << "<ov:size>1280x960</ov:size>" << true << QSize(1280, 960) << QString();
    QTest::newRow("extra parts ignored") << "<ov:size>800x600x7</ov:size>" << true << QSize(800, 600)
                                         << QString();
    QTest::newRow("no x") << "<ov:size>1280</ov:size>" << false << QSize()
                          << QStringLiteral("Invalid document size: \"1280\"");
    QTest::newRow("not a number") << "<ov:size>abcx768</ov:size>" << true << QSize(0, 768)
                                  << QStringLiteral("Invalid document size: \"abcx768\"");
    QTest::newRow("upper-case X") << "<ov:size>1280X960</ov:size>" << false << QSize()
                                  << QStringLiteral("Invalid document size: \"1280X960\"");
    // The expected fallback is the primary screen less 70 in height: a 1920 by 1080 screen gives
    // 1920 by 1010.
    const QSize screen = QGuiApplication::primaryScreen()->geometry().size() - QSize(0, 70);
    QTest::newRow("no size element") << "<dc:title>t</dc:title>" << true << screen
                                     << QStringLiteral("Document size not found, using default view size QSize(%1, %2)")
                                            .arg(screen.width())
                                            .arg(screen.height());
}

void tst_OvMetadataDcSubsetAdaptor::sizeRule()
{
    QFETCH(QString, element);
    QFETCH(bool, hasSize);
    QFETCH(QSize, size);
    QFETCH(QString, warning);
    QVERIFY(writeAll(mFolder + "/metadata.rdf", metadataFile(element)));
    // A plain string has to match the whole message, so the rejected text or the fallback size
    // quoted in the warning is checked too.
    if (!warning.isEmpty())
        QTest::ignoreMessage(QtWarningMsg, qPrintable(warning));
    const QMap<QString, QVariant> metadata = OvMetadataDcSubsetAdaptor::load(mFolder);
    QCOMPARE(metadata.contains("Size"), hasSize);
    if (hasSize)
        QCOMPARE(metadata.value("Size").toSize(), size);
}

// A folder without the file is no failure: load still returns the fallback size and a null date.
// An entry that exists but cannot be opened gives an empty map instead, see unreadableFile.
void tst_OvMetadataDcSubsetAdaptor::missingFile()
{
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Document size not found, using default view size"));
    const QMap<QString, QVariant> metadata = OvMetadataDcSubsetAdaptor::load(mFolder);
    // QMap keeps its keys sorted by character code, so "Size" precedes "date". Comparing the whole
    // list also shows that no Version or UpdatedAt key is made up.
    QCOMPARE(QStringList(metadata.keys()), QStringList({"Size", "date"}));
    QVERIFY(metadata.value("date").toString().isNull());
}

// load is not equally strict about all names: a title without the dc prefix still becomes the
// lesson name, while a version has to be in the document namespace. The foreign 9.9.9 is passed
// over and the result is 4.1, although the file names no such version.
void tst_OvMetadataDcSubsetAdaptor::versionAndNamespaces()
{
    const QString content = "<title>plain title</title>\n"
                            "<x:version xmlns:x=\"http://example.org/other\">9.9.9</x:version>\n"
                            "<ov:size>640x480</ov:size>\n<ov:updated-at>2020-01-01T00:00:00Z</ov:updated-at>";
    QVERIFY(writeAll(mFolder + "/metadata.rdf", metadataFile(content)));
    const QMap<QString, QVariant> metadata = OvMetadataDcSubsetAdaptor::load(mFolder);
    QCOMPARE(metadata.value("Lesson").toString(), QStringLiteral("plain title"));
    // A version outside the document namespace is not the file's.
    QCOMPARE(metadata.value("Version").toString(), QStringLiteral("4.1"));
    QCOMPARE(metadata.value("UpdatedAt").toString(), QStringLiteral("2020-01-01T00:00:00Z"));
}

void tst_OvMetadataDcSubsetAdaptor::parseErrorKeepsWhatWasRead()
{
    QByteArray bytes = metadataFile("<dc:title>Kept</dc:title>\n<ov:size>640x480</ov:size>\n"
                                    "<dc:date>2012-03-05T14:07:09Z</dc:date>\n<ov:sessionTitle>lost");
    // Cuts right after the four letters of "lost", so sessionTitle stays open and the reader runs
    // into the end of the data. The three elements before it are complete.
    bytes.truncate(bytes.indexOf("lost") + 4);
    QVERIFY(writeAll(mFolder + "/metadata.rdf", bytes));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^error parsing pelorin metadata.rdf file "));
    const QMap<QString, QVariant> metadata = OvMetadataDcSubsetAdaptor::load(mFolder);
    QCOMPARE(metadata.value("Lesson").toString(), QStringLiteral("Kept"));
    QCOMPARE(metadata.value("Size").toSize(), QSize(640, 480));
    QCOMPARE(metadata.value("date").toString(), QStringLiteral("2012-03-05T14:07:09Z"));
    // Without a time of the last save, the creation time stands for it.
    QCOMPARE(metadata.value("UpdatedAt").toString(), QStringLiteral("2012-03-05T14:07:09Z"));
    // The half-read text is dropped: an element cut off before its end tag leaves no key behind.
    QVERIFY(!metadata.contains("sessionTitle"));
}

void tst_OvMetadataDcSubsetAdaptor::unreadableFile()
{
    // A folder in the file's place cannot be opened, not even by root.
    QVERIFY(QDir().mkpath(mFolder + "/metadata.rdf"));
    QTest::ignoreMessage(QtWarningMsg,
                         qPrintable("Cannot open file " + mFolder + "/metadata.rdf for reading ..."));
    QVERIFY(OvMetadataDcSubsetAdaptor::load(mFolder).isEmpty());
}

// An empty expected value marks a name that load must refuse. The last row holds no separator at
// all, yet it names a folder and not a file.
void tst_OvMetadataDcSubsetAdaptor::backgroundImageMustBeAFileName_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("expected");
    QTest::newRow("file name") << "{0b0d5c6e-1f4e-4a39-9a4b-6c1f2f1f2f1f}.png"
                               << "{0b0d5c6e-1f4e-4a39-9a4b-6c1f2f1f2f1f}.png";
    QTest::newRow("parent folder") << "../../../etc/passwd" << QString();
    QTest::newRow("absolute") << "/tmp/x.png" << QString();
    QTest::newRow("backslash") << "..\\x.png" << QString();
    QTest::newRow("dot dot") << ".." << QString();
}

void tst_OvMetadataDcSubsetAdaptor::backgroundImageMustBeAFileName()
{
    QFETCH(QString, value);
    QFETCH(QString, expected);
    // The size element keeps load from warning about a size not found, which has nothing to do
    // with this test.
    QVERIFY(writeAll(mFolder + "/metadata.rdf",
                     metadataFile("<ov:size>640x480</ov:size><ov:defaultBackgroundImage>" + value
                                  + "</ov:defaultBackgroundImage>")));
    if (expected.isEmpty())
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Ignoring a default background image"));
    const QMap<QString, QVariant> metadata = OvMetadataDcSubsetAdaptor::load(mFolder);
    QCOMPARE(metadata.value("defaultBackgroundImage").toString(), expected);
}

void tst_OvMetadataDcSubsetAdaptor::missingFolderWritesNothing()
{
    OvDocumentProxy proxy(mFolder + "/gone");
    // persist has to report the failure and must not make the folder it is pointed at. A proxy
    // without any folder fails in the same way.
    QVERIFY(!OvMetadataDcSubsetAdaptor::persist(&proxy));
    QVERIFY(!QFileInfo::exists(mFolder + "/gone"));
    OvDocumentProxy noFolder;
    QVERIFY(!OvMetadataDcSubsetAdaptor::persist(&noFolder));
}

void tst_OvMetadataDcSubsetAdaptor::failedWriteLeavesOldFile_data()
{
    QTest::addColumn<bool>("folderInThePlace");
    QTest::newRow("file size limit") << false;
    QTest::newRow("folder in the file's place") << true;
}

// Makes persist fail in two ways, by a limit on file size and by a folder that bears the file's
// name, and checks that what stood there before is unchanged.
void tst_OvMetadataDcSubsetAdaptor::failedWriteLeavesOldFile()
{
    QFETCH(bool, folderInThePlace);
    const QString path = mFolder + "/metadata.rdf";
    const QByteArray old = metadataFile("<dc:title>Old name</dc:title>");
    if (folderInThePlace) {
        QVERIFY(QDir().mkpath(path));
        QVERIFY(writeAll(path + "/keep", old));
    } else {
        QVERIFY(writeAll(path, old));
    }
    OvDocumentProxy proxy(mFolder);
    proxy.setMetaData(OvDocumentProxy::lessonKey, QStringLiteral("New name"));

    QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("^cannot open .*metadata.rdf for writing \\.\\.\\.$"));
    QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("^error : "));
    // Starts as true, so the check below passes only if persist itself returned false.
    bool written = true;
    {
        // The limit lasts only to the end of this block, so that later writes, the test log among
        // them, are not held to it.
        std::unique_ptr<FileSizeLimit> limit(folderInThePlace ? nullptr : new FileSizeLimit);
        written = OvMetadataDcSubsetAdaptor::persist(&proxy);
    }
    QVERIFY(!written);
    if (folderInThePlace) {
        QVERIFY(QFileInfo(path).isDir());
        QCOMPARE(readAll(path + "/keep"), old);
    } else {
        QCOMPARE(readAll(path), old);
    }
    // Nothing is left beside it.
    QCOMPARE(QDir(mFolder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot),
             folderInThePlace ? QStringList() : QStringList("metadata.rdf"));
}

// Creates the application object before the tests run, which sizeRule_data needs to ask for the
// primary screen. The moc output is included because the Q_OBJECT class is defined in this source
// file and not in a header.
QTEST_MAIN(tst_OvMetadataDcSubsetAdaptor)
#include "tst_OvMetadataDcSubsetAdaptor.moc"
