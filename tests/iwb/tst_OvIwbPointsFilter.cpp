/*
 * Checks that a package's content file gives the same XML tokens whether QXmlStreamReader reads it
 * directly or through OvIwbPointsFilter. The filter has two roles here: the reader pulls its bytes
 * as from a device, and the tests ask it, by record() and points(), for what it replaced with
 * references. tokens() does both and turns a whole read into a list of strings, so that a plain
 * and a filtered read compare as lists, their final error included. The last two tests go without
 * tokens() and look at the references and the filtered bytes themselves.
 */
#include <QtTest>

#include <QBuffer>
#include <QTextCodec>
#include <QXmlStreamReader>

#include "IwbFixture.h"
#include "iwb/OvIwbPointsFilter.h"

#include <cstring>

namespace {

using OvIwbTest::TrickleDevice;

// A content file as packages have it, around the page's children.
QByteArray package(const QByteArray &children, const QByteArray &declaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n")
{
    // Some rows edit the finished file by replace(), which changes each match. They rely on "<iwb
    // ", "<iwb:group>" and "</iwb>" standing here once each, and the structure test relies on the
    // entry's ref being {a}{b}.
    return declaration
           + "<iwb xmlns=\"http://www.imsglobal.org/xsd/iwb_v1p0\" xmlns:iwb=\"http://www.imsglobal.org/xsd/iwb_v1p0\" "
             "xmlns:svg=\"http://www.w3.org/2000/svg\" version=\"1.0\">\n"
             "<svg:svg height=\"700\" viewbox=\"-450 -350 900 700\" width=\"900\"><svg:pageset><svg:page id=\"1\">\n"
           + children
           + "\n</svg:page></svg:pageset></svg:svg>\n"
             "<iwb:group><iwb:element ref=\"{a}{b}\"/></iwb:group>\n</iwb>\n";
}

// A polygon as the converter writes one of a drawn stroke.
QByteArray polygon(int i)
{
    // The id's last digit repeats after ten strokes, but the last point carries the whole of i, so
    // a value handed back for the wrong stroke shows: 12 gives an id ending in 2 and the point
    // 12.5,1e2. The value ends in a space, which has to come back as well.
    return QByteArray("<svg:polygon fill=\"#c81b1b\" fill-opacity=\"1.00\" height=\"0\" "
                      "id=\"{716eb875-3018-4ce7-96d6-49909c00b8e4}{acdac637-2cc3-4e82-8768-ae3f5dd0fe2")
           + QByteArray::number(i % 10)
           + "}\" points=\"-370,-300 -370.253,-298.3 -371.008,-296.6 " + QByteArray::number(i)
           + ".5,1e2 \" stroke=\"#c81b1b\" transform=\"rotate(0) translate(0,0)\" width=\"0\" x=\"0\" y=\"0\"/>";
}

QByteArray strokes(int count)
{
    QByteArray all;
    for (int i = 0; i < count; ++i)
        all += "    " + polygon(i) + '\n';
    return all;
}

// What each pass reads of the attributes: the pages all, the structure only
// those of the extended section's entries.
enum class Attributes { All, OfEntries };

// What the XML reader reads of the device, token by token, with the values
// the filter took out put back, and how it ended; the count of values put
// back, when given.
QStringList tokens(QIODevice *device, OvIwbPointsFilter *filter, Attributes read, int *putBack = nullptr)
{
    QXmlStreamReader reader(device);
    QStringList tokens;
    int depth = 0;
    bool inEntry = false;
    while (!reader.atEnd()) {
        reader.readNext();
        // The root is depth 1, so its children are at depth 2, and a group or element there opens
        // an entry. The flag stays set for what is nested inside. The depth is counted in the
        // condition itself, behind the check of the token, so both parts have to stay in this
        // order.
        if (reader.isStartElement() && ++depth == 2)
            inEntry = reader.name() == QLatin1String("group") || reader.name() == QLatin1String("element");
        // An element closed in its own tag still gives a start and an end token, so the depth
        // balances without a special case.
        if (reader.isEndElement() && --depth < 2)
            inEntry = false;
        QString token = reader.tokenString() + ' ' + reader.qualifiedName() + ' ' + reader.namespaceUri() + ' '
                        + reader.text() + ' ' + reader.processingInstructionTarget();
        // The structure's pass takes out the white space between attributes,
        // lines too; the pages' keeps the lines.
        if (read == Attributes::All)
            token += QStringLiteral(" line %1").arg(reader.lineNumber());
        QXmlStreamAttributes attributes = reader.attributes();
        // Without a filter, as in the plain read that gives the expected list, there is no record
        // and the attributes stay as the reader gave them.
        if (const OvIwbPointsFilter::Record *record = filter ? filter->record(attributes) : nullptr) {
            attributes.clear();
            // Attributes appended by name and value have no namespace. A record that held svg:id
            // would therefore give a token unlike that of the plain read, which names the
            // namespace between the braces.
            for (int i = 0; i < record->size(); ++i)
                attributes.append(record->name(i), record->value(i));
            if (putBack)
                ++*putBack;
        }
        // In the structure's pass the attributes outside entries are left out of both lists, since
        // the filter drops them there and a comparison would fail.
        if (read == Attributes::All || inEntry) {
            for (const QXmlStreamAttribute &attribute : qAsConst(attributes)) {
                QString value = attribute.value().toString();
                QByteArray bytes;
                // An ordinary value is not known to the filter and goes into the token unchanged.
                if (filter && filter->points(value, &bytes)) {
                    value = QString::fromLatin1(bytes);
                    if (putBack)
                        ++*putBack;
                }
                // The three values are set in one call, so a percent sign and digit inside one of
                // them is not taken for a place to fill.
                token += QStringLiteral(" %1{%2}=%3").arg(attribute.qualifiedName(), attribute.namespaceUri(), value);
            }
        }
        tokens << token;
    }
    // A file that ends too early or breaks a rule has to fail with the same error and message
    // through the filter.
    tokens << QStringLiteral("error %1: %2").arg(reader.error()).arg(reader.errorString());
    return tokens;
}

} // namespace

// The filter that takes the values of points out of a package's content file
// for the XML reader: the file reads the same through it as without it,
// whatever it holds and wherever its bytes are cut, and the converter's own
// values are the ones taken out.
class tst_OvIwbPointsFilter : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls the function ending in _data first and then runs the test of the same name
    // once for each row.
    void filteredFileReadsAsTheFile_data();
    void filteredFileReadsAsTheFile();
    void cutFileReadsAsTheCutFile_data();
    void cutFileReadsAsTheCutFile();
    void givenUpValuesAreNoLongerNamed();
    void structureIsReadWithoutThePagesAttributes();
};

void tst_OvIwbPointsFilter::filteredFileReadsAsTheFile_data()
{
    QTest::addColumn<QByteArray>("bytes");
    // What the pages' pass is to take out: 1 for a polygon taken whole, however many attributes it
    // has, and 1 for each points value taken alone.
    QTest::addColumn<int>("taken");
    const QByteArray one = polygon(0);
    const QByteArray three = strokes(3);
    const auto row = [](const char *name, const QByteArray &bytes, int taken) { QTest::newRow(name) << bytes << taken; };
    row("strokes of the converter", package(three), 3);
    // Over half a megabyte, as a stroke takes up some 285 bytes.
    row("many strokes", package(strokes(2000)), 2000);
    row("no declaration", package(three, QByteArray()), 3);
    row("byte order mark", "\xEF\xBB\xBF" + package(three), 3);
    row("single quotes, lines and tabs between attributes",
        package("<svg:polygon\n\tpoints='1,2 3,4'\r\nfill='#ff0000'/><svg:polyline\npoints=\"5,6 7,8\"/>"), 2);
    // An empty value still counts, as the polygon is taken whole.
    row("empty value", package("<svg:polygon points=\"\"/>"), 1);
    // A carriage return alone ends a line as a line feed does.
    row("lines ended by carriage returns alone",
        package("<svg:polygon\rpoints='1,2'\r\rfill='#ff0000'\r/>\r<svg:rect/>\r<svg:polygon\r\n/>"), 2);
    row("points of other forms",
        package("<svg:polygon points=\"1e1,2 +3,4  .5,6 7.,8 1,5,2,5 ,9,10, 11,12,13 -0,-1.5 1E+400,-1e-400\"/>"), 1);
    // This polygon is not closed in its own tag, so only its points value is taken, and the text
    // that looks like an attribute stays text.
    row("closed later, text inside", package("<svg:polygon points=\"1,2\"> points=\"3,4\" </svg:polygon>"), 1);
    row("tab in a value", package(QByteArray(one).replace("-300 ", "-300\t")), 0);
    row("line in a value", package(QByteArray(one).replace("-300 ", "-300\n")), 0);
    row("character reference in a value", package(QByteArray(one).replace("-300 ", "-300&#32;")), 0);
    row("entity in a value", package(QByteArray(one).replace("-300 ", "-300&amp;")), 0);
    row("entity undeclared", package(QByteArray(one).replace("-300 ", "-300&nothing;")), 0);
    row("letters in a value", package("<svg:polyline points=\"1,2 x\"/>"), 0);
    row("a reference of its own form", package("<svg:polyline points=\"ov-points-0-0\"/>"), 0);
    // With white space around the equals sign a polyline's value stays in the file, while the
    // polygon of the next row is taken whole in spite of it.
    row("white space around the equals sign", package("<svg:polyline points = \"1,2\"/><svg:polyline points= '1,2'/>"), 0);
    // A polygon's plain attributes are taken out whole, whatever they are.
    row("polygons of plain attributes",
        package("<svg:polygon points = \"1,2 x\" id='a' b=\"\"\n\n/><polygon/><svg:polygon\t/>"
                "<svg:g><svg:polygon id=\"b\"/></svg:g>"),
        4);
    // Each byte the XML reader reads otherwise, at each place of a word; a
    // file ends being read at its first fault.
    for (const char *other : {"\x7f", "\xc3\xa9", "\x1f", "&amp;", "<", "\t"}) {
        QByteArray polygons;
        // Nine places cover the eight of a 64-bit word and the first of the next. With at = 2 the
        // value is xx, the other byte, then seven y.
        for (int at = 0; at < 9; ++at)
            polygons += "<svg:polygon a=\"" + QByteArray(at, 'x') + other + QByteArray(9 - at, 'y') + "\"/>";
        // The hex keeps unprintable bytes out of the row's name: &amp; becomes 26616d703b.
        const QByteArray name = "polygons of values that are not plain: " + QByteArray(other).toHex();
        // The first polygon holds a tilde, a space and an exclamation mark, which are plain, so it
        // gives the 1. None of the others may be taken.
        row(name.constData(), package("<svg:polygon a=\"~ !\"/>" + polygons), 1);
    }
    row("a polygon's reference of its own form", package("<svg:polygon ov-record=\"ov-points-0-0\"/>"), 1);
    row("polygons that are not plain",
        package("<svg:polygon svg:id=\"a\"/><svg:polygon points=\"1,2\"></svg:polygon><svg:polygon a=\"&amp;\"/>"
                "<svg:polygon a=\"1\" a=\"2\"/><svg:polygon xmlns=\"urn:x\"/><svg:polygon a=\"1\"/ >"),
        1);
    row("names like a polygon's",
        package("<svg:polygonx a=\"1\"/><x:y:polygon a=\"1\"/><:polygon a=\"1\"/><1:polygon a=\"1\"/><xpolygon/>"), 0);
    // The prefixed attribute keeps the polygon from being taken whole, and none of the three names
    // is points itself.
    row("prefixed or longer names", package("<svg:polygon svg:points=\"1,2\" xpoints=\"3,4\" pointsx=\"5\"/>"), 0);
    // Both values are taken one by one, and the reader still has to report the repeated attribute
    // as it does for the file itself.
    row("attribute twice", package("<svg:polygon points=\"1,2\" points=\"3,4\"/>"), 2);
    row("no quote", package("<svg:polygon points=1,2/>"), 0);
    row("unclosed value", package("<svg:polygon points=\"1,2/>"), 0);
    row("in text", package("<svg:text> points=\"1,2\" </svg:text>"), 0);
    row("in a comment", package("<!-- <svg:polygon points=\"1,2\"/> -->" + one), 1);
    row("in character data", package("<svg:text><![CDATA[ <x points=\"1,2\"/> ]]></svg:text>" + one), 1);
    row("in a processing instruction", package("<?target points=\"1,2\"?>" + one), 1);
    // Neither the other kind of quote nor a > ends a value, so this is one polygon with three
    // attributes: 1.
    row("in another value", package("<svg:polygon id='a points=\"1,2\"' title=\"b points='3' >\" points=\"4,5\"/>"), 1);
    row("in an end tag", package(one + "<svg:g></svg:g points=\"1,2\">"), 1);
    // A document type can add attributes or entities that the bytes of a tag do not show. Nothing
    // is taken then, though the file has three strokes.
    row("document type with an attribute default",
        package(three).replace("<iwb ", "<!DOCTYPE iwb [<!ATTLIST svg:polygon points CDATA \"1,1\">]><iwb "), 0);
    row("document type with an entity",
        package(three).replace("<iwb ", "<!DOCTYPE iwb [<!ENTITY c \"1,1\">]><iwb "), 0);
    row("another encoding declared",
        package("<svg:text>\xE9</svg:text>" + three, "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n"), 0);
    row("UTF-16", QTextCodec::codecForName("UTF-16LE")->fromUnicode(QString::fromLatin1(package(three, QByteArray()))),
        0);
    // The text still declares UTF-8 here while its bytes are UTF-16.
    row("UTF-16 with a mark", QTextCodec::codecForName("UTF-16")->fromUnicode(QString::fromLatin1(package(three))), 0);
    // The three strokes and the polygon inside svg:g make 4. The entries' attributes are not taken
    // in the pages' pass; the structure's pass reads them, those of the nested group too, but not
    // those of other.
    row("entries of the extended section",
        package(three + "<svg:g a=\"1\"><svg:polygon points=\"1,2\"/></svg:g>")
            .replace("<iwb:group>", "<iwb:group id=\"g\"><iwb:group ref=\"x\"/>")
            .replace("</iwb>", "<iwb:element ref=\"{a}{b}\" background=\"true\"/><other x=\"1\"/></iwb>"),
        4);
    row("attributes of any name and quote", package("<svg:rect a_b.c-1='1' B=\"x > y\"  c = \"2\" />"), 0);
    row("attributes no reader would take", package("<svg:rect 1a=\"1\"/><svg:rect a=\"1\"b=\"2\"/>"), 0);
    row("attribute twice in another element", package("<svg:rect x=\"1\" x=\"2\"/>"), 0);
    row("undeclared prefix of an attribute", package("<svg:rect xx:a=\"1\"/>"), 0);
    // The polygon is in the namespace urn:other here and is taken all the same.
    row("default namespace declared below the root",
        package("<svg:g xmlns=\"urn:other\"><polygon points=\"1,2\"/></svg:g>"), 1);
    row("tag with a slash apart", package("<svg:rect a=\"1\"/ >"), 0);
    row("not XML", "points=\"1,2\"", 0);
    row("nothing", QByteArray(), 0);
}

void tst_OvIwbPointsFilter::filteredFileReadsAsTheFile()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, taken);
    using Pass = OvIwbPointsFilter::Pass;
    for (const Attributes read : {Attributes::All, Attributes::OfEntries}) {
        QBuffer plain(&bytes);
        plain.open(QIODevice::ReadOnly);
        const QStringList expected = tokens(&plain, nullptr, read);
        const Pass pass = read == Attributes::All ? Pass::Pages : Pass::Structure;

        QBuffer source(&bytes);
        source.open(QIODevice::ReadOnly);
        OvIwbPointsFilter filter(&source, pass);
        int putBack = 0;
        QCOMPARE(tokens(&filter, &filter, read, &putBack), expected);
        // The counts in the table hold for the pages' pass alone.
        if (pass == Pass::Pages)
            QCOMPARE(putBack, taken);

        // A new filter is needed, as the first has read its source to the end.
        TrickleDevice trickle(bytes);
        OvIwbPointsFilter inPieces(&trickle, pass);
        QCOMPARE(tokens(&inPieces, &inPieces, read), expected);
    }
}

void tst_OvIwbPointsFilter::cutFileReadsAsTheCutFile_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("strokes") << package(strokes(2));
    QTest::newRow("forms") << package("<!-- c --><svg:polygon\npoints='1,2 3,4'/><svg:polygon points=\"1,2 &#32;\"/>"
                                      "<svg:polyline points='1,2'/><polygon\na=\"1\"\n/>"
                                      "<?p points=\"1\"?><svg:text><![CDATA[ points=\"1\" ]]></svg:text>");
}

void tst_OvIwbPointsFilter::cutFileReadsAsTheCutFile()
{
    QFETCH(QByteArray, bytes);
    using Pass = OvIwbPointsFilter::Pass;
    // Runs from the empty file to the whole one, both included. Each cut is read again from its
    // start, so the time grows with the square of the size, and the rows have to stay short.
    for (int size = 0; size <= bytes.size(); ++size) {
        QByteArray cut = bytes.left(size);
        for (const Attributes read : {Attributes::All, Attributes::OfEntries}) {
            QBuffer plain(&cut);
            plain.open(QIODevice::ReadOnly);
            const QStringList expected = tokens(&plain, nullptr, read);
            TrickleDevice trickle(cut);
            OvIwbPointsFilter filter(&trickle, read == Attributes::All ? Pass::Pages : Pass::Structure);
            const QStringList got = tokens(&filter, &filter, read);
            // A comparison by QCOMPARE would not tell the size of the cut, without which a failure
            // is hard to repeat.
            if (got != expected)
                QFAIL(qPrintable(QStringLiteral("cut after %1 bytes: %2\nagainst\n%3")
                                     .arg(size)
                                     .arg(got.join(QLatin1Char('\n')), expected.join(QLatin1Char('\n')))));
        }
    }
}

void tst_OvIwbPointsFilter::givenUpValuesAreNoLongerNamed()
{
    // The polygons are taken whole and give records; the same strokes as polylines give references
    // in points. Both kinds are needed, as they are looked up by different calls.
    QByteArray bytes = package(strokes(3) + QByteArray(strokes(3)).replace("polygon", "polyline"));
    QBuffer source(&bytes);
    source.open(QIODevice::ReadOnly);
    OvIwbPointsFilter filter(&source, OvIwbPointsFilter::Pass::Pages);
    QXmlStreamReader reader(&filter);
    QStringList references;
    QList<QXmlStreamAttributes> records;
    while (!reader.atEnd()) {
        reader.readNext();
        const QStringRef value = reader.attributes().value(QStringLiteral("points"));
        if (!value.isEmpty())
            references << value.toString();
        if (reader.attributes().hasAttribute(QLatin1String(OvIwbPointsFilter::recordAttribute)))
            records << reader.attributes();
    }
    // These checks come first because the indexes used below need three of each.
    QCOMPARE(references.size(), 3);
    QCOMPARE(records.size(), 3);
    QByteArray bytesOf;
    // Only the middle one of each kind is asked for, after the reader has finished, so references
    // still have to be valid then.
    QVERIFY(filter.points(references.at(1), &bytesOf));
    QVERIFY(bytesOf.startsWith("-370,-300 "));
    const OvIwbPointsFilter::Record *record = filter.record(records.at(1));
    QVERIFY(record);
    QVERIFY(record->value(QStringLiteral("points")).startsWith(QLatin1String("-370,-300 ")));
    QCOMPARE(record->value(QStringLiteral("fill")), QLatin1String("#c81b1b"));
    // A missing attribute gives a null string, which tells it from one that is there but empty.
    QVERIFY(QString(record->value(QStringLiteral("none"))).isNull());
    // Gives up what was asked for and what came before it. Number 0 goes though nobody asked for
    // it, and number 2 stays, as a reader may still come to it. The record pointer from above is
    // not used after this.
    filter.forgetAskedFor();
    QVERIFY(!filter.points(references.at(0), &bytesOf));
    QVERIFY(!filter.points(references.at(1), &bytesOf));
    QVERIFY(filter.points(references.at(2), &bytesOf));
    QVERIFY(!filter.record(records.at(0)));
    QVERIFY(!filter.record(records.at(1)));
    QVERIFY(filter.record(records.at(2)));
}

void tst_OvIwbPointsFilter::structureIsReadWithoutThePagesAttributes()
{
    QByteArray bytes = package(strokes(3));
    QBuffer source(&bytes);
    source.open(QIODevice::ReadOnly);
    OvIwbPointsFilter filter(&source, OvIwbPointsFilter::Pass::Structure);
    const QByteArray read = filter.readAll();
    // The bytes are passed as the message, so a failure prints what the filter gave out.
    QVERIFY2(read.contains("<svg:polygon/>") && !read.contains("points=") && !read.contains("viewbox="), read);
    // Namespace declarations have to stay, or the reader could not resolve the prefixes.
    QVERIFY(read.contains("xmlns:svg=\"http://www.w3.org/2000/svg\""));
    // An entry's attributes are read from its record, the entry's tags
    // kept as they stand.
    QVERIFY2(read.contains("<iwb:group><iwb:element ov-record="), read);
    // This reader works on the copied bytes, while the filter is still needed to look up the
    // record. If no element is found, the loop stops at the end and the check of the record fails.
    QXmlStreamReader reader(read);
    while (!reader.atEnd() && !(reader.isStartElement() && reader.name() == QLatin1String("element")))
        reader.readNext();
    const OvIwbPointsFilter::Record *record = filter.record(reader.attributes());
    QVERIFY(record);
    QCOMPARE(record->size(), 1);
    QCOMPARE(record->value(QStringLiteral("ref")), QLatin1String("{a}{b}"));
}

// The test needs no display. The moc file has to be included because the class with Q_OBJECT is
// defined in this source file and not in a header.
QTEST_GUILESS_MAIN(tst_OvIwbPointsFilter)
#include "tst_OvIwbPointsFilter.moc"
