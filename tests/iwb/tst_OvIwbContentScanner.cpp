/*
 * Builds small content files in memory and runs two readers over the same bytes, the quick first
 * pass and the whole one, to check that they agree. A null result from the quick pass means that
 * it gave the content up; any other result must match the whole pass. Passes are turned into lists
 * of strings before they are compared, so a mismatch shows readable text. One test goes through a
 * table of sound, unusual and damaged contents, the other cuts a sound file at each byte.
 */
#include <QtTest>

#include <QBuffer>

#include "IwbFixture.h"
#include "iwb/OvIwbContentReader.h"

#include <cstring>

namespace {

using FirstPass = OvIwbContentReader::FirstPass;
using Entry = OvIwbContentReader::ExtendedEntry;
using OvIwbTest::TrickleDevice;

const QByteArray declaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
// The default namespace and the iwb prefix are bound to the same URI, so <element> and
// <iwb:element> name the same element. Rows that mix both forms rest on this.
const QByteArray root = "<iwb xmlns=\"http://www.imsglobal.org/xsd/iwb_v1p0\" "
                        "xmlns:iwb=\"http://www.imsglobal.org/xsd/iwb_v1p0\" xmlns:svg=\"http://www.w3.org/2000/svg\" "
                        "xmlns:xlink=\"http://www.w3.org/1999/xlink\" version=\"1.0\">\n";

// A polygon of a drawn stroke, as the converter writes it.
QByteArray polygon(int i)
{
    // The last digit is all that differs between ids, so they repeat after ten: polygon(10) has
    // the id of polygon(0). Two pages of three strokes use 0 to 5 and stay distinct.
    return "    <svg:polygon fill=\"#000000\" fill-opacity=\"1.00\" height=\"0\" "
           "id=\"{fe902c90-1c1a-4c39-87ab-41afa713620d}{28faa407-9cb6-4d54-85bc-7cad1da2264"
           + QByteArray::number(i % 10)
           + "}\" points=\"124.08,124.382 125.494,124.967 126.08,126.382 \" stroke=\"#000000\" "
             "transform=\"rotate(0) translate(0,0)\" width=\"0\" x=\"0\" y=\"0\"/>\n";
}

// A content file of that many pages in a page set, each a background and
// strokes, around the children of a page given, with the extended section
// after them.
QByteArray content(const QByteArray &pageChildren = QByteArray(), const QByteArray &entries = QByteArray(),
                   int pages = 2)
{
    QByteArray text = declaration + root + "<iwb:meta name=\"title\" content=\"A lesson\"/>\n"
                      + "<svg:svg height=\"700\" viewbox=\"-450 -350 900 700\" width=\"900\">\n<svg:pageset>\n";
    for (int page = 0; page < pages; ++page) {
        text += "<svg:page id=\"" + QByteArray::number(page + 1) + "\">\n";
        text += "    <svg:rect fill=\"white\" height=\"700\" id=\"{bg" + QByteArray::number(page)
                + "}\" width=\"900\" x=\"-450\" y=\"-350\"/>\n";
        // The number runs on over the pages, so page 0 gets strokes 0 to 2 and page 1 gets 3 to 5.
        for (int i = 0; i < 3; ++i)
            text += polygon(page * 3 + i);
        // The extra children go into the first page alone, so a fragment given by a row occurs
        // once however many pages there are.
        if (page == 0)
            text += pageChildren;
        text += "</svg:page>\n";
    }
    text += "</svg:pageset>\n</svg:svg>\n";
    for (int page = 0; page < pages; ++page)
        text += "<iwb:element background=\"true\" ref=\"{bg" + QByteArray::number(page) + "}\"/>\n";
    text += "<iwb:group>\n";
    // These references carry the ids of polygons 0 to 2, which are the strokes of the first page.
    for (int i = 0; i < 3; ++i)
        text += "    <iwb:element ref=\"{fe902c90-1c1a-4c39-87ab-41afa713620d}{28faa407-9cb6-4d54-85bc-7cad1da2264"
                + QByteArray::number(i) + "}\"/>\n";
    text += "</iwb:group>\n" + entries + "</iwb>\n";
    return text;
}

// Changes every occurrence in a copy, so both backgrounds are altered when a row replaces
// fill="white". If the text sought is not found, the content comes back unchanged, and a row that
// expects the quick pass to give up then fails.
QByteArray replaced(QByteArray text, const QByteArray &what, const QByteArray &with)
{
    return text.replace(what, with);
}

// Returns null when the quick pass gives up. The buffer is gone on return, so the pass has to hold
// for itself whatever the tests read from it.
std::shared_ptr<FirstPass> quickPass(const QByteArray &bytes)
{
    QBuffer buffer;
    // The data must be set before opening, as QBuffer ignores setData() on an open device.
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return OvIwbContentReader::readFirstPass(&buffer);
}

// Gives the result that the quick pass is measured against. Unlike there, the test expects an
// object even for damaged content, with read and failure telling how it went.
std::shared_ptr<FirstPass> wholePass(const QByteArray &bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return OvIwbContentReader::readWholeFirstPass(&buffer);
}

// An entry and what it holds, with the null values apart from the empty ones.
QString described(const Entry &entry)
{
    // QString compares null and empty as equal, which would hide a missing attribute read as an
    // empty one. Here a missing ref becomes (null) and ref="" becomes a pair of quotes.
    const auto value = [](const QString &text) { return text.isNull() ? QStringLiteral("(null)") : '"' + text + '"'; };
    // The strings go in through a single arg() call, so a percent sign and digit within a value
    // are not taken for a place to fill.
    QString text = QStringLiteral("%1{%2} ref=%3 background=%4 editable=%5 [")
                       .arg(entry.localName, entry.namespaceUri, value(entry.ref), value(entry.background),
                            value(entry.editable));
    // Children are described in their order and to any depth, so a difference in nesting or order
    // shows in the text.
    for (const Entry &child : entry.children)
        text += described(child) + ' ';
    return text + ']';
}

QStringList described(const FirstPass &pass)
{
    QStringList text{QStringLiteral("read %1 pages %2 failure %3").arg(pass.read).arg(pass.packagePages).arg(pass.failure)};
    for (const Entry &entry : pass.extendedEntries)
        text << described(entry);
    QStringList index;
    for (auto it = pass.entriesByReference.cbegin(); it != pass.entriesByReference.cend(); ++it)
        index << QStringLiteral("%1>%2").arg(it.key()).arg(it.value());
    // Sorting makes the comparison independent of the order in which the index hands out its keys.
    // The entries above are left unsorted, as their order is part of the result.
    index.sort();
    return text << index;
}

} // namespace

// The first pass read quickly from the bytes of a content file finds what
// the XML reader's finds, or gives up: it never takes damaged content for
// sound, nor reads a page, an entry or a value otherwise.
class tst_OvIwbContentScanner : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test pairs this slot with the test by its _data suffix and runs the test once for each
    // row it adds.
    void quickPassFindsWhatTheWholeOneFinds_data();
    void quickPassFindsWhatTheWholeOneFinds();
    void cutContentIsNeverTakenForSound();
};

void tst_OvIwbContentScanner::quickPassFindsWhatTheWholeOneFinds_data()
{
    QTest::addColumn<QByteArray>("bytes");
    // Whether the quick pass reads it: the form packages are written in.
    QTest::addColumn<bool>("quick");
    const QByteArray plain = content();

    // Plain content, as the program and other writers write it.
    QTest::newRow("as the converter writes it") << plain << true;
    QTest::newRow("with a byte order mark") << "\xef\xbb\xbf" + plain << true;
    QTest::newRow("without a declaration") << plain.mid(declaration.size()) << true;
    QTest::newRow("standalone") << replaced(plain, "\"UTF-8\"?>", "\"utf-8\" standalone=\"yes\"?>") << true;
    QTest::newRow("single quotes, lines and tabs in tags")
        << replaced(replaced(plain, "fill=\"white\"", "fill = 'white'\n\t"), "</svg:page>", "</svg:page \n>") << true;
    // The ]] before the end tag is allowed in text, since ]]> alone is barred; a later row has
    // that form. The letters take two, three and four bytes in UTF-8.
    QTest::newRow("texts with references and other letters")
        << content("<svg:text x=\"1\" y=\"2\" xml:space=\"preserve\">Fish &amp; chips: caf\xc3\xa9 \xe2\x82\xac "
                   "\xf0\x9f\x90\x9f &lt;&gt;&quot;&apos; ]]</svg:text>\n"
                   "<svg:image xlink:href=\"images/caf\xc3\xa9.png\" title=\"a &amp; b\" height=\"5\" width=\"5\"/>\n")
        << true;
    // Covers a missing ref beside an empty one, groups within groups, unprefixed names, text
    // between entries, and an empty element written with an end tag.
    QTest::newRow("entries of every kind")
        << content(QByteArray(),
                   "<iwb:element ref=\"{t}\" editable=\"false\" locked=\"true\"/>\n"
                   "<iwb:element ref=\"\"/>\n<iwb:element/>\n"
                   "<iwb:group><iwb:group><element ref=\"{n}\"/></iwb:group>text<iwb:other ref=\"{o}\"/></iwb:group>\n"
                   "<group ref=\"{d}\"></group>\n")
        << true;
    QTest::newRow("entries of another namespace")
        << replaced(content(), "xmlns:svg=", "xmlns:other=\"urn:other\" xmlns:svg=")
               .replace("<iwb:group>", "<other:group>")
               .replace("</iwb:group>", "</other:group>")
        << true;
    QTest::newRow("svg sections without a page set")
        << declaration + root + "<svg:svg viewbox=\"0 0 10 10\"><svg:rect id=\"a\"/></svg:svg>\n"
               "<svg:svg><svg:page/></svg:svg>\n<iwb:element ref=\"a\" background=\"true\"/></iwb>"
        << true;
    QTest::newRow("no namespaces") << QByteArray("<iwb><svg><page/><pageset><page/></pageset></svg></iwb>") << true;
    QTest::newRow("only a root") << QByteArray("<iwb/>\n") << true;

    // Well-formed, but for the XML reader.
    QTest::newRow("comment") << replaced(plain, "<svg:pageset>", "<!-- pages --><svg:pageset>") << false;
    QTest::newRow("character data") << content("<svg:text><![CDATA[a]]></svg:text>") << false;
    QTest::newRow("processing instruction") << replaced(plain, "<svg:svg", "<?mark here?><svg:svg") << false;
    // Sound XML, unlike the named references such as &amp; in the text row above, which the quick
    // pass does read.
    QTest::newRow("character reference") << content("<svg:text>&#233;</svg:text>") << false;
    QTest::newRow("namespace declared inside")
        << replaced(plain, "<svg:svg ", "<svg:svg xmlns:more=\"urn:more\" ") << false;
    QTest::newRow("name of other letters") << content("<svg:caf\xc3\xa9/>") << false;
    // An XML reader turns a line break in an attribute value into a space, so the raw bytes are
    // not the value. The quick pass must give up rather than report them.
    QTest::newRow("entry value with a line")
        << replaced(plain, "background=\"true\" ref=\"{bg0}\"", "background=\"true\" ref=\"{bg0}\n\"") << false;
    QTest::newRow("entry value with a reference")
        << replaced(plain, "ref=\"{bg0}\"", "ref=\"{bg&amp;0}\"") << false;
    // The bytes are all ASCII and would read the same in either encoding; the name in the
    // declaration is enough to make the quick pass give up.
    QTest::newRow("encoding of another name")
        << replaced(plain, "encoding=\"UTF-8\"", "encoding=\"ISO-8859-1\"") << false;
    // Allowed, because the two href attributes belong to different namespaces.
    QTest::newRow("two attributes of one name in two namespaces")
        << content("<svg:image xlink:href=\"a.png\" svg:href=\"b.png\"/>") << false;

    // Damaged or refused content, which only the XML reader says how.
    QTest::newRow("document type")
        << replaced(plain, root, "<!DOCTYPE iwb [<!ENTITY a \"b\">]>\n" + root) << false;
    QTest::newRow("end tag of another name") << replaced(plain, "</svg:pageset>", "</svg:pagest>") << false;
    // The local name matches here, so comparing that alone would let the wrong end tag pass.
    QTest::newRow("end tag of another prefix") << replaced(plain, "</svg:pageset>", "</iwb:pageset>") << false;
    QTest::newRow("undeclared prefix") << content("<pic:image/>") << false;
    QTest::newRow("undeclared attribute prefix") << content("<svg:image pic:href=\"a\"/>") << false;
    QTest::newRow("attribute twice") << replaced(plain, "fill=\"white\"", "fill=\"white\" fill=\"red\"") << false;
    QTest::newRow("attributes run together") << replaced(plain, "fill=\"white\" ", "fill=\"white\"") << false;
    QTest::newRow("attribute without value") << replaced(plain, "fill=\"white\"", "fill") << false;
    QTest::newRow("unquoted value") << replaced(plain, "fill=\"white\"", "fill=white") << false;
    QTest::newRow("open quote") << content("<svg:rect fill=\"white/>\n") << false;
    QTest::newRow("less-than in a value") << replaced(plain, "fill=\"white\"", "fill=\"wh<ite\"") << false;
    QTest::newRow("bare ampersand") << content("<svg:text>Fish & chips</svg:text>") << false;
    // XML itself defines just lt, gt, amp, quot and apos; nbsp comes from HTML.
    QTest::newRow("undeclared entity") << content("<svg:text>&nbsp;</svg:text>") << false;
    QTest::newRow("end of character data in text") << content("<svg:text>a]]>b</svg:text>") << false;
    QTest::newRow("control character") << content(QByteArray("<svg:text>a\x01</svg:text>", 20)) << false;
    QTest::newRow("nul") << content(QByteArray("<svg:text>a\0b</svg:text>", 20)) << false;
    // The byte c3 opens a two-byte sequence, but a less-than sign follows. The next two rows hold
    // a slash spelt in two bytes and the surrogate U+D800, which UTF-8 forbids too.
    QTest::newRow("broken UTF-8") << content("<svg:text>caf\xc3</svg:text>") << false;
    QTest::newRow("overlong UTF-8") << content("<svg:text>\xc0\xaf</svg:text>") << false;
    QTest::newRow("surrogate in UTF-8") << content("<svg:text>\xed\xa0\x80</svg:text>") << false;
    QTest::newRow("text before the root") << "a" + plain.mid(declaration.size()) << false;
    QTest::newRow("text after the root") << plain + "a" << false;
    QTest::newRow("second root") << plain + "<iwb/>" << false;
    // An XML declaration may stand only at the very start, so a single line break before it spoils
    // the file.
    QTest::newRow("declaration not first") << "\n" + plain << false;
    QTest::newRow("empty") << QByteArray() << false;
    QTest::newRow("white space only") << QByteArray("\n  \n") << false;
    QTest::newRow("element left open") << replaced(plain, "</svg:svg>", "") << false;
    QTest::newRow("end tag too many") << replaced(plain, "</svg:svg>", "</svg:svg></svg:svg>") << false;
    QTest::newRow("prefix declared empty") << replaced(plain, "xmlns:xlink=\"http://www.w3.org/1999/xlink\"",
                                                         "xmlns:xlink=\"\"")
                                           << false;
    QTest::newRow("name of two colons") << content("<svg:a:b/>") << false;

    // Beyond the bounds of an import.
    QByteArray deep;
    // Start and end tags balance, which leaves the depth as the one reason to give up.
    for (int i = 0; i < 300; ++i)
        deep += "<svg:g>";
    for (int i = 0; i < 300; ++i)
        deep += "</svg:g>";
    QTest::newRow("nested too deep") << content(deep) << false;
    QByteArray deepEntry = "<iwb:group>";
    for (int i = 0; i < 300; ++i)
        deepEntry += "<iwb:group>";
    // One more end tag than the loop above has start tags, to close the group that deepEntry began
    // with.
    for (int i = 0; i < 301; ++i)
        deepEntry += "</iwb:group>";
    QTest::newRow("entry nested too deep") << content(QByteArray(), deepEntry) << false;
    const auto pages = [](int count) {
        return declaration + root + "<svg:svg><svg:pageset>" + QByteArray("<svg:page/>").repeated(count)
               + "</svg:pageset></svg:svg></iwb>";
    };
    // This row and the next pin the limit from both sides: exactly maximumPages is read, one more
    // is not.
    QTest::newRow("as many pages as may be") << pages(OvIwbContentReader::maximumPages) << true;
    QTest::newRow("too many pages") << pages(OvIwbContentReader::maximumPages + 1) << false;
    // The added elements alone reach the limit, and the root, pages and strokes around them take
    // the count over it.
    QTest::newRow("too many elements")
        << content(QByteArray("<svg:g/>").repeated(OvIwbContentReader::maximumElements)) << false;
}

void tst_OvIwbContentScanner::quickPassFindsWhatTheWholeOneFinds()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, quick);
    const std::shared_ptr<FirstPass> whole = wholePass(bytes);
    QVERIFY(whole);
    const std::shared_ptr<FirstPass> found = quickPass(bytes);
    // Checks the giving up as well as the reading, so a quick pass that gave up on everything
    // would fail the rows marked true.
    QCOMPARE(bool(found), quick);
    if (found) {
        // Content that the quick pass accepts must be accepted by the whole pass too. Where it
        // gives up, nothing more is asked, since some of those rows are sound XML.
        QVERIFY2(whole->read, qPrintable(whole->failure));
        QCOMPARE(described(*found), described(*whole));
    }
    // Handed on a few bytes at a time, as the unpacking may.
    TrickleDevice trickle(bytes);
    // A tag, a reference or a letter of several bytes may now be split between two reads, and the
    // outcome must stay the same.
    const std::shared_ptr<FirstPass> trickled = OvIwbContentReader::readFirstPass(&trickle);
    QCOMPARE(bool(trickled), quick);
    if (trickled)
        QCOMPARE(described(*trickled), described(*whole));
}

void tst_OvIwbContentScanner::cutContentIsNeverTakenForSound()
{
    const QByteArray bytes = content("<svg:text>caf\xc3\xa9 &amp; more</svg:text>\n",
                                     "<iwb:group><iwb:element ref=\"{x}\"/></iwb:group>\n");
    const QStringList whole = described(*wholePass(bytes));
    // Starts with no bytes at all and stops one short of the full length. The content ends in
    // </iwb> and a line break, so the last cut is the one that may still be read; a cut before it
    // loses part of the root's end tag.
    for (int size = 0; size < bytes.size(); ++size) {
        const QByteArray cut = bytes.left(size);
        if (const std::shared_ptr<FirstPass> found = quickPass(cut)) {
            // Only the white space after the root may go.
            QVERIFY2(bytes.mid(size).trimmed().isEmpty(), cut.right(40).constData());
            QCOMPARE(described(*found), whole);
        }
    }
}

// Runs the slots without a GUI application. The moc output is included below because the Q_OBJECT
// class is declared in a source file, not in a header.
QTEST_GUILESS_MAIN(tst_OvIwbContentScanner)
#include "tst_OvIwbContentScanner.moc"
