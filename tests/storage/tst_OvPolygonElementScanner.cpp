/*
 * Checks that a page comes out the same whether or not the scanner stands in front of the XML
 * reader, and that the scanner takes the polygons it should. The comparison tests send each page
 * through one helper twice, scanner on and off, and compare what is written back. The other tests
 * work on the scanner's own output: they count the processing instructions in the bytes it hands
 * on and take one run for each. The helper shares two documents made once, and it writes to the
 * same page 0 file on each call. Page text comes from one polygon template, whose exact wording
 * the replacing data rows depend on.
 */
#include <QtTest>

#include <QBuffer>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "OvPageTestHelpers.h"
#include "OvStorageTestHelpers.h"
#include "app/OvSettings.h"
#include "documents/OvDocumentContainer.h"
#include "documents/OvDocumentFolderNames.h"
#include "storage/OvPolygonElementScanner.h"
#include "storage/OvSvgSubsetReader.h"

#include <memory>

namespace {

// Two parents, so that a page can hold the polygons of more than one stroke. Both have the form
// that the uuid pattern in readAndWritten renumbers.
const QString parentA = QStringLiteral("0f04e141-3908-4f0c-baf7-86974ab5f78e");
const QString parentB = QStringLiteral("51c1aed9-10db-49f4-8a97-4a4479fe4033");

// A polygon as the page writer writes one of a drawn stroke.
QString writtenPolygon(int i, const QString &parent)
{
    // For i = 0 the points are "10.5,20.25 12,21.125 12,26 10.5,25 " with a space at the end, and
    // the uuid begins with 10000000. The data rows look for pieces of this text, such as "20.25 "
    // or "fill-rule", so a change here can turn their replacements into no change at all without
    // any error.
    return QStringLiteral("<polygon points=\"%1.5,20.25 %2,21.125 %2,26 %1.5,25 \" "
                          "transform=\"matrix(1, 0, 0, 1, 0, 0)\" fill=\"#1a2b3c\" "
                          "ov:fill-on-dark-background=\"#ffffff\" ov:fill-on-light-background=\"#000000\" "
                          "fill-opacity=\"1.00\" fill-rule=\"evenodd\" ov:z-value=\"3.000000\" "
                          "ov:uuid=\"%3-0000-4000-8000-000000000000\" ov:parent=\"%4\"/>")
        .arg(10 + i)
        .arg(12 + i)
        .arg(0x10000000 + i, 8, 16)
        .arg(parent);
}

QString writtenStrokes()
{
    // Three polygons of the first parent and two of the second: the 5 that the data rows expect to
    // be taken. Each ends in one newline, which some rows replace to put a comment or character
    // data between the polygons.
    QString content;
    for (int i = 0; i < 3; ++i)
        content += QStringLiteral("    ") + writtenPolygon(i, parentA) + QLatin1Char('\n');
    for (int i = 3; i < 5; ++i)
        content += QStringLiteral("    ") + writtenPolygon(i, parentB) + QLatin1Char('\n');
    return content;
}

QByteArray page(const QString &content)
{
    return OvPageTest::pageFile(QStringLiteral("ov:version=\"4.7.0\""), content);
}

} // namespace

// The scanner that takes the stroke polygons out of a page for the page
// reader: a page reads the same through it as through the XML reader alone,
// whatever the page holds, and the writer's own polygons are the ones taken.
class tst_OvPolygonElementScanner : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void writerFormIsTaken_data();
    void writerFormIsTaken();
    void pageReadsAsTheXmlReaderReadsIt_data();
    void pageReadsAsTheXmlReaderReadsIt();
    void cutPageReadsAsTheXmlReaderReadsIt();
    void pointListsReadOnWorkersAsInPlace();
    void pointListsLeftUnreadKeepTheirText();
    void longPointListsAreReadAheadByTheMegabyteOnly();

private:
    // The page as the reader reads it, within the budget, through the
    // scanner or not: the page written again (uuids the reader makes up
    // numbered in their order), and whether it was read completely.
    QByteArray readAndWritten(const QByteArray &bytes, bool scans, qint64 budget = OvPageReadBudget::total);

    // Declared before the documents, so it is destroyed after them and its folder outlives both.
    QTemporaryDir mDir;
    // Pages are read for this document and written to the other one, so what is written never
    // lands in the folder of the document being read.
    std::unique_ptr<OvDocumentProxy> mDocument;
    std::unique_ptr<OvDocumentProxy> mWritten;
};

void tst_OvPolygonElementScanner::initTestCase()
{
    // Set before the settings are initialised, so that a standard path they ask for is already the
    // one for tests.
    QStandardPaths::setTestModeEnabled(true);
    OvSettings::settings()->init();
    QVERIFY(mDir.isValid());
    mDocument = std::make_unique<OvDocumentProxy>(mDir.filePath(QStringLiteral("read")));
    mWritten = std::make_unique<OvDocumentProxy>(mDir.filePath(QStringLiteral("written")));
    QVERIFY(QDir().mkpath(mDocument->persistencePath()));
    QVERIFY(QDir().mkpath(mWritten->persistencePath()));
}

QByteArray tst_OvPolygonElementScanner::readAndWritten(const QByteArray &bytes, bool scans, qint64 budget)
{
    // QBuffer works on the array it is given and does not copy it, so this copy has to live as
    // long as the reader.
    QByteArray text = bytes;
    QBuffer device(&text);
    device.open(QIODevice::ReadOnly);
    OvSvgSubsetAdaptor::OvSvgSubsetReader reader(mDocument.get(), &device, budget, scans);
    // A null scene is a result like any other here: both ways of reading must agree that the bytes
    // hold no page.
    std::unique_ptr<OvGraphicsScene> scene(reader.readScene());
    if (!scene)
        return "no page";
    // An unmodified scene is reported as saved without being written, and the page left by an
    // earlier call would then be read back below.
    scene->setModified(true);
    if (!OvSvgSubsetAdaptor::persistScene(mWritten.get(), scene.get(), 0))
        return "not written";
    QFile file(OvDocumentContainer::pageFilePath(mWritten->persistencePath(), OvDocumentFolderNames::pageFile, 0));
    if (!file.open(QIODevice::ReadOnly))
        return "not written";
    QString written = QString::fromUtf8(file.readAll());
    static const QRegularExpression uuid(
        QStringLiteral("[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}"));
    // Distinct uuids in the order they first appear. Uuids A, B, A become uuid-0, uuid-1, uuid-0,
    // so which polygon belongs to which parent is still compared although made-up uuids differ
    // from one reading to the next.
    QStringList seen;
    QRegularExpressionMatch match;
    int from = 0;
    while ((match = uuid.match(written, from)).hasMatch()) {
        if (!seen.contains(match.captured()))
            seen.append(match.captured());
        const QString number = QStringLiteral("uuid-%1").arg(seen.indexOf(match.captured()));
        written.replace(match.capturedStart(), match.capturedLength(), number);
        // The replacement is shorter than the 36 characters it replaces, so the search goes on
        // from the end of the new text; from the old end it would skip some.
        from = match.capturedStart() + number.size();
    }
    // Added to the page so that two readings that give the same page, but where one of them
    // stopped early, do not compare equal.
    return written.toUtf8() + (scene->isReadIncomplete() ? "\nread incompletely" : "\nread completely");
}

void tst_OvPolygonElementScanner::writerFormIsTaken_data()
{
    // The content goes inside the root element; taken is how many of its polygons must come out in
    // runs instead of being passed on as text.
    QTest::addColumn<QString>("content");
    QTest::addColumn<int>("taken");
    const QString one = writtenPolygon(0, parentA);
    QTest::newRow("strokes of the writer") << writtenStrokes() << 5;
    QTest::newRow("in a group") << "<g ov:z-value=\"2\">" + writtenStrokes() + "</g>" << 5;
    // An end tag directly after the start tag still counts as an empty polygon. A single space
    // between the two, as in the row for text inside, is enough for it to be left to the XML
    // reader.
    QTest::newRow("closed at once") << QString(one).replace("/>", "></polygon>") << 1;
    QTest::newRow("attributes in another order, single quotes, lines between")
        << "<polygon ov:uuid='10000000-0000-4000-8000-000000000000'\n\tpoints='1,2 3,4 5,6 '  fill = \"#ff0000\"/>"
        << 1;
    QTest::newRow("text inside") << QString(one).replace("/>", "> </polygon>") << 0;
    // The value the XML reader gives is "#1a2b3c", but the bytes say "&#x23;1a2b3c", so copying
    // the bytes would give another colour.
    QTest::newRow("reference in a value") << QString(one).replace("#1a2b3c", "&#x23;1a2b3c") << 0;
    // XML turns a plain tab in an attribute value into a space, so the bytes and the value differ
    // here too.
    QTest::newRow("tab in a value") << QString(one).replace("20.25 ", "20.25\t") << 0;
    QTest::newRow("attribute of another name") << QString(one).replace("fill-rule", "stroke-linecap") << 0;
    // A second fill makes the page not well-formed. The polygon has to reach the XML reader, or
    // the error would go unnoticed.
    QTest::newRow("attribute twice") << QString(one).replace("fill-rule=\"evenodd\"", "fill=\"#000000\"") << 0;
    QTest::newRow("undeclared prefix") << QString(one).replace("ov:uuid", "xx:uuid") << 0;
    // Neither polygon is taken, not even the one after the group: a second declaration of the
    // prefix also affects what follows the element that makes it.
    QTest::newRow("namespace declared below the root")
        << "<g xmlns:ov=\"urn:other\">" + one + "</g>" + one << 0;
    QTest::newRow("in an element of another name") << "<unknown>" + one + "</unknown>" << 0;
    // One level of group is taken, as the row with 5 shows; two levels are not.
    QTest::newRow("in a group in a group") << "<g><g>" + one + "</g></g>" << 0;
    QTest::newRow("in a comment") << "<!-- " + one + " -->" << 0;
    QTest::newRow("in character data") << "<![CDATA[" + one + "]]>" << 0;
    QTest::newRow("between comments") << "<!-- a -->" + one + "<!-- <polygon > -->" + one << 2;
    // A plain ">" is allowed inside a quoted value, so the end of a tag has to be looked for
    // outside the quotes.
    QTest::newRow("after a value holding a bracket") << "<g ov:note=\"a > b\">" + one + "</g>" << 1;
}

void tst_OvPolygonElementScanner::writerFormIsTaken()
{
    QFETCH(QString, content);
    QFETCH(int, taken);
    QByteArray bytes = page(content);
    QBuffer source(&bytes);
    source.open(QIODevice::ReadOnly);
    OvPolygonElementScanner scanner(&source);
    // The whole page is drawn through the scanner first, since the instructions that stand for the
    // runs are counted in the bytes handed on.
    const QByteArray passed = scanner.readAll();
    int polygons = 0;
    for (int runs = passed.count(("<?" + scanner.runTarget() + ' ').toLatin1()); runs > 0; --runs)
        polygons += scanner.takeRun().polygonEnds.size();
    QCOMPARE(polygons, taken);
    // Once a run has been taken for each instruction, the next one is empty, which shows that no
    // run was left without an instruction in the page.
    QVERIFY(scanner.takeRun().polygonEnds.isEmpty());
}

void tst_OvPolygonElementScanner::pageReadsAsTheXmlReaderReadsIt_data()
{
    QTest::addColumn<QByteArray>("bytes");
    const QString strokes = writtenStrokes();
    const QString one = writtenPolygon(0, parentA);
    const auto row = [](const char *name, const QByteArray &bytes) { QTest::newRow(name) << bytes; };
    row("strokes of the writer", page(strokes));
    row("strokes in groups", page("<g ov:z-value=\"7\" ov:fill-on-dark-background=\"#00ff00\">" + strokes
                                  + "</g><g>" + strokes + "</g>"));
    QString many;
    for (int i = 0; i < 300; ++i)
        many += writtenPolygon(i, i < 100 ? parentA : parentB) + QLatin1Char('\n');
    // More than the scanner holds in one run.
    row("a page of many polygons", page(many));
    row("the test's drawn page", OvStorageTest::readAll(OV_TEST_DATA "/drawn-ink-page.svg"));
    // Cuts off everything before the root's start tag, the XML declaration included.
    row("no declaration", page(strokes).mid(page(strokes).indexOf("<svg")));
    row("byte order mark", "\xEF\xBB\xBF" + page(strokes));
    // The byte E9 followed by a space is a letter in ISO-8859-1 but not valid UTF-8, so this page
    // reads properly only if the encoding it declares is followed.
    row("another encoding", page(strokes).replace("UTF-8", "ISO-8859-1").replace("<svg", "<!-- \xE9 --><svg"));
    row("entities in values", page(QString(strokes)
                                       .replace("#1a2b3c", "&#x23;00ff00")
                                       .replace("20.25 ", "20.25&#32;")
                                       .replace(parentA, "a&amp;b")));
    row("entity undeclared", page(QString(strokes).replace("#1a2b3c", "&nothing;")));
    row("document type with an attribute default",
        page(strokes).replace("<svg", "<!DOCTYPE svg [<!ATTLIST polygon fill CDATA \"#ff0000\">]><svg"));
    row("document type with an entity",
        page(QString(strokes).replace("#1a2b3c", "&c;"))
            .replace("<svg", "<!DOCTYPE svg [<!ENTITY c \"#00ff00\">]><svg"));
    row("comments inside", page(QString(strokes).replace("\n", "<!-- <polygon points=\"1,1 2,2\"/> -->\n")));
    row("character data inside", page(QString(strokes).replace("\n", "<![CDATA[<polygon points=\"1,1\"/>]]>\n")));
    // The page itself holds an instruction that looks like one the scanner puts in. It must not be
    // mistaken for a run.
    row("processing instruction of the scanner's form",
        page("<?ov-polygons-0000000000000000 0?>" + strokes));
    // Moves the points to the end of the tag. The dot does not match a newline, so the greedy
    // group stays within the line of one polygon.
    row("attributes reordered", page(QString(strokes).replace(
                                    QRegularExpression("<polygon (points=\"[^\"]*\") (.*)/>"), "<polygon \\2 \\1/>")));
    row("characters beyond ASCII in values", page(QString(strokes)
                                                     .replace("20.25 ", QString::fromUtf8("20.25\u00e9 "))
                                                     .replace(parentA, QString::fromUtf8("\u00e9\u00e9") + parentA)));
    // Whatever its place in a long value, a byte the XML reader reads
    // otherwise (a tab, a reference, a character beyond ASCII, markup) keeps
    // the polygon from being taken.
    const std::pair<const char *, QString> oddBytes[] = {{"tab", QStringLiteral("\t")},
                                                         {"reference", QStringLiteral("&#49;")},
                                                         {"beyond ASCII", QString::fromUtf8("\u00e9")},
                                                         {"markup", QStringLiteral("&lt;")}};
    for (const auto &[name, odd] : oddBytes) {
        // Must be exactly the points of polygon 0, or the replacement below finds nothing.
        const QString written = QStringLiteral("10.5,20.25 12,21.125 12,26 10.5,25 ");
        const QString points = written + QStringLiteral("14.75,28.5 16,30.25 ");
        QString placed;
        // The value has 55 characters, so this makes 55 polygons, with the odd text put before
        // each character in turn. A check that goes through the value in blocks is thereby tried
        // at each offset.
        for (int place = 0; place < points.size(); ++place)
            placed += QString(one).replace(written, QString(points).insert(place, odd)) + QLatin1Char('\n');
        QTest::newRow(qPrintable(QStringLiteral("%1 at each place of a long value").arg(name))) << page(placed);
    }
    row("white space in values", page(QString(strokes).replace("20.25 ", "20.25\n").replace(" 0, 0)", "\t0,\r\n0)")));
    row("points of other forms", page(QString(strokes).replace(QRegularExpression("points=\"[^\"]*\""),
                                                               "points=\"1e1,2 +3,4  .5,6 7.,8 1,5,2,5 ,9,10, 11,12,13 -0,-1.5\"")));
    row("points with a value ending the tag", page(QString(strokes).replace("fill=\"#1a2b3c\"", "fill=\"a/>\"")));
    row("attribute twice", page(strokes + QString(one).replace("fill-rule=\"evenodd\"", "fill=\"#000000\"")));
    row("namespace declared again", page("<g xmlns:ov=\"urn:other\">" + strokes + "</g>" + strokes));
    row("prefix of the older namespace", page(QString(strokes).replace("ov:", "old:")));
    row("older file version", OvPageTest::pageFile(QStringLiteral("old:version=\"4.1.0\""),
                                                   QString(strokes).replace("ov:", "old:")));
    row("polygons of another transform", page(QString(strokes).replace("0, 0)", "7, 9)")));
    row("polygon with an action",
        page(QString(one).replace("<polygon", "<polygon ov:actionType=\"2\" ov:actionFirstParameter=\"http://a\"")
             + strokes));
    // The polygon becomes the first root element and the svg element a second one, which XML does
    // not allow.
    row("polygon outside the root", page(strokes).replace("<svg", one.toUtf8() + "<svg"));
    row("polygon after the root", page(strokes) + one.toUtf8());
    // The wrong end tag is an error in the middle of the page, so both ways must stop there having
    // read the same strokes.
    row("end tag of another name", page("<g>" + strokes + "</x>" + strokes));
    row("polygons in a guide", page("<teacherGuide version=\"2.3.0\">" + strokes + "</teacherGuide>" + strokes));
}

void tst_OvPolygonElementScanner::pageReadsAsTheXmlReaderReadsIt()
{
    QFETCH(QByteArray, bytes);
    // Reading without the scanner sets the standard. What it makes of a broken page does not
    // matter, as long as the scanner gives the same.
    const QByteArray expected = readAndWritten(bytes, false);
    // Rules out "not written" on both sides, which would compare equal and prove nothing.
    QVERIFY(expected.startsWith("<?xml") || expected == "no page");
    QCOMPARE(readAndWritten(bytes, true), expected);
    // A budget that ends within the strokes stops both at the same polygon.
    for (const qint64 budget : {20, 45, 60})
        QCOMPARE(readAndWritten(bytes, true, budget), readAndWritten(bytes, false, budget));
}

void tst_OvPolygonElementScanner::cutPageReadsAsTheXmlReaderReadsIt()
{
    const QByteArray bytes = page("<g>" + writtenStrokes() + "</g>" + writtenStrokes());
    // Begins with no bytes at all and grows by 7, so the cuts fall inside tags, names, values and
    // numbers as well as between them.
    for (int size = 0; size < bytes.size(); size += 7) {
        const QByteArray expected = readAndWritten(bytes.left(size), false);
        QVERIFY(expected.startsWith("<?xml") || expected == "no page");
        QCOMPARE(readAndWritten(bytes.left(size), true), expected);
    }
}

// A page's point lists are read on worker threads ahead of the reader: the
// runs come out with the same numbers, for the same polygons, as when each
// is read as it is scanned, and those are the numbers the lists write.
void tst_OvPolygonElementScanner::pointListsReadOnWorkersAsInPlace()
{
    using Reading = OvPolygonElementScanner::PointReading;
    QString content;
    QStringList expected;
    // Many more runs than the scanner reads ahead.
    for (int i = 0; i < 6000; ++i) {
        // The text put into the page, while list is what must be read from it, in the form
        // readPointLists gives.
        QString points;
        QString list;
        for (int p = 0; p < 3 + i % 5; ++p) {
            // For i = 1 and p = 0 this gives -349.37 and 0.13. The digits after the point are
            // printed without leading zeros, so their number varies from one value to the next.
            const QString x = QStringLiteral("%1.%2").arg(i % 700 - 350).arg((i * 37 + p * 11) % 1000);
            const QString y = QStringLiteral("%1.%2").arg(p * 3).arg((i * 13 + p) % 97);
            points += x + QLatin1Char(',') + y + QLatin1Char(' ');
            // The expected numbers are rounded to float and then widened. Seventeen significant
            // digits tell any two doubles apart, so a list read at another precision fails the
            // comparison.
            list += QStringLiteral("%1,%2 ").arg(double(x.toFloat()), 0, 'g', 17).arg(double(y.toFloat()), 0, 'g', 17);
        }
        if (i % 97 == 0) {
            // Beyond the digits a double holds exactly.
            points = QStringLiteral("1.00000000000000000001,2 3,-4.5 5,6 ");
            list = QStringLiteral("1,2 3,-4.5 5,6 ");
        } else if (i % 89 == 0) {
            // A list with an exponent is expected to come out as the words "other form" and not as
            // numbers. For i = 0 both conditions hold and the branch above wins.
            points = QStringLiteral("1e1,2 3,4 5,6 ");
            list = QStringLiteral("other form");
        }
        content += QStringLiteral("<polygon points=\"%1\" fill=\"#000000\" ov:parent=\"%2\"/>\n")
                       .arg(points, i % 2 ? parentA : parentB);
        expected.append(list);
    }
    const QByteArray bytes = page(content);
    const QStringList inPlace = OvPageTest::readPointLists(bytes, Reading::InPlace);
    // Compared first, so that each index in the loop below is valid in both lists.
    QCOMPARE(inPlace.size(), expected.size());
    for (int i = 0; i < expected.size(); ++i)
        QCOMPARE(inPlace.at(i), expected.at(i));
    // Repeated because the timing of the worker threads changes from round to round, while the
    // order of the runs must not.
    for (int round = 0; round < 3; ++round)
        QCOMPARE(OvPageTest::readPointLists(bytes, Reading::OnWorkers), inPlace);
}

// A reader that takes the point lists' text as it stands has them left
// unread: the runs hold the same values and names, and no points.
void tst_OvPolygonElementScanner::pointListsLeftUnreadKeepTheirText()
{
    using Reading = OvPolygonElementScanner::PointReading;
    QString content;
    for (int i = 0; i < 600; ++i)
        content += QStringLiteral("<polygon points=\"%1,2 3,4.5 \" fill=\"#000000\" ov:parent=\"%2\"/>\n")
                       .arg(i)
                       .arg(i % 2 ? parentA : parentB);
    // Returns the runs after the scanner and its buffer are gone, so they have to hold their data
    // themselves.
    const auto runs = [&](Reading reading) {
        QByteArray text = page(content);
        QBuffer source(&text);
        source.open(QIODevice::ReadOnly);
        OvPolygonElementScanner scanner(&source, nullptr, reading);
        const QByteArray passed = scanner.readAll();
        QList<OvPolygonElementScanner::Run> taken;
        for (int count = passed.count(("<?" + scanner.runTarget() + ' ').toLatin1()); count > 0; --count)
            taken.append(scanner.takeRun());
        return taken;
    };
    const QList<OvPolygonElementScanner::Run> read = runs(Reading::InPlace);
    const QList<OvPolygonElementScanner::Run> unread = runs(Reading::Unread);
    // With a single run the loop would not show that the runs are divided at the same places.
    QVERIFY(read.size() > 1);
    QCOMPARE(unread.size(), read.size());
    for (int i = 0; i < read.size(); ++i) {
        QCOMPARE(unread.at(i).values, read.at(i).values);
        QCOMPARE(unread.at(i).polygonEnds, read.at(i).polygonEnds);
        QCOMPARE(unread.at(i).attributes.size(), read.at(i).attributes.size());
        for (int a = 0; a < read.at(i).attributes.size(); ++a) {
            QCOMPARE(unread.at(i).attributes.at(a).name, read.at(i).attributes.at(a).name);
            QCOMPARE(unread.at(i).attributes.at(a).valueStart, read.at(i).attributes.at(a).valueStart);
        }
        QVERIFY(!read.at(i).points.isEmpty());
        QVERIFY(unread.at(i).points.isEmpty());
        // The counts are empty too, not zero for each polygon, so code that gets such a run must
        // not index them by polygon.
        QVERIFY(unread.at(i).pointCounts.isEmpty());
    }
}

// Runs of polygons of long point lists each hold far more than a drawn
// stroke's: the scanner keeps some megabytes of them ahead of the reader,
// not as many runs as of drawn strokes.
void tst_OvPolygonElementScanner::longPointListsAreReadAheadByTheMegabyteOnly()
{
    QString points;
    // The 800 points take 9400 bytes, so the 5000 polygons below make a page of about 47 million
    // bytes.
    for (int p = 0; p < 800; ++p)
        points += QStringLiteral("%1.25,%2.5 ").arg(p).arg(p % 97);
    QString content;
    for (int i = 0; i < 5000; ++i)
        content += QStringLiteral("<polygon points=\"%1\" fill=\"#000000\"/>\n").arg(points);
    QByteArray bytes = page(content);
    // The page must be far larger than the bound checked at the end, or the test would pass even
    // if the scanner read all of it.
    QVERIFY(bytes.size() > 40 * 1024 * 1024);
    QBuffer source(&bytes);
    QVERIFY(source.open(QIODevice::ReadOnly));
    OvPolygonElementScanner scanner(&source);
    // Read as the XML reader reads, until the first run stands in the bytes
    // handed on.
    const QByteArray run = ("<?" + scanner.runTarget()).toLatin1();
    QByteArray passed;
    char piece[8192];
    // The instruction may be split between two pieces, so the search covers all the bytes so far.
    while (!passed.contains(run)) {
        const qint64 n = scanner.read(piece, sizeof piece);
        // Ends the test at the end of the page or on an error, where the loop would otherwise
        // never finish.
        QVERIFY(n > 0);
        passed.append(piece, int(n));
    }
    // The position in the source shows how far the scanner has read ahead: under 16 MiB when the
    // first run is handed on.
    QVERIFY2(source.pos() < 16 * 1024 * 1024, QByteArray::number(source.pos()));
}

// Starts an application with a GUI, which the graphics scenes need.
QTEST_MAIN(tst_OvPolygonElementScanner)
#include "tst_OvPolygonElementScanner.moc"
