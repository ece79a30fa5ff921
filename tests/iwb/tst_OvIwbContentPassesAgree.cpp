/*
 * Checks one promise of OvIwbContentReader: whatever readFirstPass accepts, readWholeFirstPass
 * must also accept, with the same described() result. The quick pass may decline content by
 * returning null, and that alone is not a disagreement. Both tests start from two hand-written
 * documents and run each input through the two passes in buffers of their own. One test edits a
 * document into chosen edge cases and also fixes which of them the quick pass must take. The other
 * applies seeded random changes, compares wherever the quick pass answers, and finally requires
 * that it answered often enough for the comparison to mean something.
 */
#include <QtTest>

#include <QBuffer>

#include "app/OvBoundedXml.h"
#include "IwbFirstPassText.h"
#include "iwb/OvIwbContentReader.h"

#include <random>

namespace {

using FirstPass = OvIwbContentReader::FirstPass;
using OvIwbTest::described;

// A content file as packages hold it, with some of everything the first
// pass reads: pages in a set and without, texts, entries nested and not.
QByteArray sound()
{
    // Parts of this text are search keys for the edge rows, such as version="1.0">, content="A
    // &amp; B", the closing page and pageset pair, and the closing root tag with its line end.
    // QByteArray::replace changes nothing when its key is absent, so rewording one of them here
    // quietly turns its rows into the plain document. Each < must also begin a tag or the
    // declaration, since the rows count elements by it.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<iwb xmlns=\"http://www.imsglobal.org/xsd/iwb_v1p0\" xmlns:iwb=\"http://www.imsglobal.org/xsd/iwb_v1p0\" "
           "xmlns:svg=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" version=\"1.0\">\n"
           "<iwb:meta name=\"title\" content=\"A &amp; B\"/>\n"
           "<svg:svg height=\"700\" viewbox=\"-450 -350 900 700\" width=\"900\">\n<svg:pageset>\n"
           "<svg:page id=\"1\">\n"
           "  <svg:rect fill=\"white\" height=\"700\" id=\"{bg0}\" width=\"900\" x=\"-450\" y=\"-350\"/>\n"
           "  <svg:polygon fill=\"#000000\" fill-opacity=\"1.00\" id=\"{fe902c90-1c1a-4c39-87ab-41afa713620d}"
           "{28faa407-9cb6-4d54-85bc-7cad1da22640}\" points=\"124.08,124.382 125.494,124.967 \" "
           "transform=\"rotate(0) translate(0,0)\"/>\n"
           "  <svg:text x=\"1\" y=\"2\">caf\xc3\xa9 &lt;here&gt;</svg:text>\n"
           "</svg:page>\n<svg:page id=\"2\"><svg:g><svg:image xlink:href=\"images/a.png\" id=\"{im}\"/></svg:g>"
           "</svg:page>\n</svg:pageset>\n</svg:svg>\n"
           "<svg:svg><svg:page/></svg:svg>\n"
           "<iwb:element background=\"true\" ref=\"{bg0}\"/>\n"
           "<iwb:element ref=\"{im}\" editable='false' locked=\"true\"/>\n"
           "<iwb:group ref=\"{g}\">\n  <iwb:element ref=\"{fe902c90-1c1a-4c39-87ab-41afa713620d}"
           "{28faa407-9cb6-4d54-85bc-7cad1da22640}\"/>\n  <iwb:group><element ref=\"{n}\"/></iwb:group>\n"
           "</iwb:group>\n"
           "</iwb>\n";
}

// The same written otherwise: a byte order mark, lines ended by CR LF, single
// quotes, the namespaces of its elements by default and other prefixes.
QByteArray soundOtherwise()
{
    // Unprefixed names here belong to the default namespace, so the <svg><page/></svg> near the
    // end shares only its local names with the s: elements before it. Likewise element and
    // i:element are the same name written two ways.
    return "\xef\xbb\xbf<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"no\"?>\r\n"
           "<iwb xmlns='http://www.imsglobal.org/xsd/iwb_v1p0' xmlns:s='http://www.w3.org/2000/svg'\r\n"
           "     xmlns:i='http://www.imsglobal.org/xsd/iwb_v1p0' xmlns:l='http://www.w3.org/1999/xlink'>\r\n"
           "<s:svg viewbox='0 0 10 10'><s:pageset><s:page><s:rect id='{r}' fill='red'/>\r\n"
           "<s:g l:href='a.png'/>\r\n"
           "<s:text>one &amp; two</s:text></s:page></s:pageset></s:svg>\r\n"
           "<s:svg><s:page/></s:svg><svg><page/></svg>\r\n"
           "<element ref='{r}' background='false' editable='true' />\r\n"
           "<i:group ref='{g}'><i:element ref='{r}' /><record ref=\"{x}\"></record></i:group>\r\n"
           "<group><group><element/></group></group>\r\n"
           "</iwb>\r\n";
}

// Pieces that change how a content file is read, or whether it is.
const QList<QByteArray> &pieces()
{
    // Built once and handed out by reference. The null byte needs the count-and-character
    // constructor, because a literal would end at the null and give an empty piece. A seed picks
    // pieces by index, so adding or reordering entries changes what that seed produces.
    static const QList<QByteArray> list{
        "&amp;", "&#x3c;", "&#60;", "&lt;", "&", ";", "&quot;", "&apos;", "&gt;", "&nbsp;",
        "<![CDATA[x]]>", "<!--c-->", "<?pi x?>", "<!DOCTYPE iwb>", "]]>", "<!",
        " xmlns:a=\"urn:a\"", " xmlns=\"\"", " xmlns=\"urn:b\"", " xmlns:svg=\"urn:c\"", " xmlns:iwb=\"urn:d\"",
        " xmlns:xml=\"http://www.w3.org/XML/1998/namespace\"", " xmlns:x=\"http://www.w3.org/2000/xmlns/\"",
        " xmlns:q=\"http://www.w3.org/XML/1998/namespace\"",
        "'", "\"", ">", "<", "/", "=", " ", "\n", "\t", "\r", "\r\n", QByteArray(1, '\0'), ":", "::",
        "iwb:", "svg:", "a:", "xml:", "xmlns:", "xmlns", "-", ".", "1", "_",
        "\xc3\xa9", "\xff", "\xfe", "\xef\xbb\xbf", "\xc2\x85", "\xe2\x80\xa8", "\xef\xbf\xbe", "\xef\xbf\xbf",
        "\xf4\x90\x80\x80", "\xed\xa0\x80", "\xc0\xaf", "\xf0\x9f\x90\x9f", "\x7f", "\x01", "\x1f",
        "\xef\xb7\x90", "\xf0\x9f\xbf\xbe",
        " ref=\"{q}\"", " ref='{q}'", " background=\"1\"", " editable=\"e\"", " ref=\"\"", " a:ref=\"z\"",
        " iwb:ref=\"y\"", " xml:space=\"preserve\"",
        "<iwb:element ref=\"{r}\"/>", "<iwb:group>", "</iwb:group>", "<group>", "</group>", "<record ref=\"{s}\"/>",
        "<svg:page/>", "<page>", "</page>", "<svg:pageset>", "</svg:pageset>", "<svg:svg>", "</svg:svg>",
        "<a:b/>", "<iwb/>", "</iwb>", "<?xml version=\"1.0\"?>",
    };
    return list;
}

// Takes the text by value, so the caller's base stays as it was, and the generator by reference,
// so each call continues the sequence instead of repeating it.
QByteArray mutated(QByteArray text, std::mt19937 &random)
{
    // Gives 0 to n - 1. The qMax keeps the modulo from dividing by zero when earlier removals have
    // left the text empty.
    const auto below = [&random](int n) { return int(random() % uint(qMax(1, n))); };
    const int changes = 1 + below(3);
    for (int change = 0; change < changes; ++change) {
        // The extra 1 lets a position fall just past the last byte, so pieces can also be put
        // after the end of the document.
        const int at = below(text.size() + 1);
        const QByteArray &piece = pieces().at(below(pieces().size()));
        switch (below(4)) {
        case 0:
            text.insert(at, piece);
            break;
        case 1:
            text.remove(at, 1 + below(12));
            break;
        case 2:
            text.replace(at, 1 + below(4), piece);
            break;
        default:
            // Copies 1 to 40 bytes from elsewhere in the text, which can duplicate attributes,
            // tags or halves of them that the list of pieces does not hold.
            text.insert(at, text.mid(below(text.size()), 1 + below(40)));
            break;
        }
    }
    return text;
}

std::shared_ptr<FirstPass> pass(const QByteArray &bytes, bool quick)
{
    // A fresh buffer for each call means both passes start at the first byte and neither sees how
    // far the other has read.
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return quick ? OvIwbContentReader::readFirstPass(&buffer) : OvIwbContentReader::readWholeFirstPass(&buffer);
}

} // namespace

// Content changed at random, a few bytes at a time, from pieces that change
// how it is read: what the quick first pass takes, the XML reader's takes
// as sound and finds the same in.
class tst_OvIwbContentPassesAgree : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test pairs this with the slot of the same name without _data and runs that slot once for
    // each row added here.
    void quickPassAgreesAtTheEdges_data();
    void quickPassAgreesAtTheEdges();
    void quickPassNeverDisagrees();
};

// Both passes of a content file: the quick one, when it reads it, finds
// what the XML reader's finds, and never takes what that one refuses.
void agree(const QByteArray &bytes)
{
    // The whole pass reports refusal through read and failure, the quick one through a null
    // pointer. A failed check here returns only from this helper, so the calling test goes on to
    // its next statement.
    const std::shared_ptr<FirstPass> whole = pass(bytes, false);
    const std::shared_ptr<FirstPass> quick = pass(bytes, true);
    if (!quick)
        return;
    QVERIFY2(whole->read, qPrintable(whole->failure));
    QCOMPARE(described(*quick), described(*whole));
}

void tst_OvIwbContentPassesAgree::quickPassAgreesAtTheEdges_data()
{
    QTest::addColumn<QByteArray>("bytes");
    // Whether the quick pass reads it.
    QTest::addColumn<bool>("quick");
    const QByteArray base = sound();
    const QByteArray root = "version=\"1.0\">";
    // Edits a copy of the base, putting the declaration inside the root's start tag just before
    // its closing bracket. The XML declaration also has version="1.0", but no > follows it there,
    // so it is left alone.
    const auto declared = [&](const QByteArray &declaration) {
        return QByteArray(base).replace(root, "version=\"1.0\" " + declaration + ">");
    };
    // The language's own namespaces, which no prefix but its own may name.
    const auto byDefault = [&](const QByteArray &uri) {
        return QByteArray(base).replace("xmlns=\"http://www.imsglobal.org/xsd/iwb_v1p0\"", "xmlns=\"" + uri + "\"");
    };
    QTest::newRow("prefix for the namespace of namespaces")
        << declared("xmlns:x=\"http://www.w3.org/2000/xmlns/\"") << false;
    QTest::newRow("other prefix for the language's namespace")
        << declared("xmlns:q=\"http://www.w3.org/XML/1998/namespace\"") << false;
    QTest::newRow("namespace of namespaces by default") << byDefault("http://www.w3.org/2000/xmlns/") << false;
    QTest::newRow("language's namespace by default") << byDefault("http://www.w3.org/XML/1998/namespace") << false;
    QTest::newRow("language's prefix declared")
        << declared("xmlns:xml=\"http://www.w3.org/XML/1998/namespace\"") << false;

    // Other encodings and values beyond what the quick pass holds at once.
    const QString utf16 = QString::fromUtf8(QByteArray(base).replace("encoding=\"UTF-8\"", "encoding=\"UTF-16\""));
    QTest::newRow("UTF-16") << QByteArray("\xff\xfe")
                                   + QByteArray(reinterpret_cast<const char *>(utf16.utf16()), utf16.size() * 2)
                            << false;
    QTest::newRow("value of 17 MB")
        << QByteArray(base).replace("content=\"A &amp; B\"", "content=\"" + QByteArray(17 << 20, 'a') + "\"")
        << false;
    QTest::newRow("value of 15 MB")
        << QByteArray(base).replace("content=\"A &amp; B\"", "content=\"" + QByteArray(15 << 20, 'a') + "\"")
        << true;

    // The bounds of an import, just within and just beyond.
    const auto nested = [&](int depth, const QByteArray &name) {
        QByteArray inner;
        for (int i = 0; i < depth; ++i)
            inner += "<" + name + ">";
        for (int i = 0; i < depth; ++i)
            inner += "</" + name + ">";
        return inner;
    };
    const QByteArray pageEnd = "</svg:page>\n</svg:pageset>";
    // The page already sits 4 deep: iwb, svg, pageset, page. With maximumXmlDepth - 4 groups added
    // the innermost is exactly at the limit and must be read; one more must be declined.
    for (int depth : {maximumXmlDepth - 5, maximumXmlDepth - 4, maximumXmlDepth - 3}) {
        QTest::newRow(qPrintable(QStringLiteral("elements %1 deep in a page").arg(depth + 4)))
            << QByteArray(base).replace(pageEnd, nested(depth, "svg:g") + pageEnd) << (depth + 4 <= maximumXmlDepth);
    }
    const QByteArray sectionEnd = "</iwb>\n";
    // These groups hang directly below the root, so only 1 is added to their depth.
    for (int depth : {maximumXmlDepth - 2, maximumXmlDepth - 1, maximumXmlDepth, maximumXmlDepth + 1}) {
        QTest::newRow(qPrintable(QStringLiteral("entry %1 deep").arg(depth + 1)))
            << QByteArray(base).replace(sectionEnd, nested(depth, "iwb:group") + sectionEnd)
            << (depth + 1 <= maximumXmlDepth);
    }
    // Counts start tags: every <, less the closing tags and the XML declaration. A self-closing
    // element counts once, which gives 19 for this base, the root included.
    const int elements = base.count("<") - base.count("</") - base.count("<?");
    for (int more : {-1, 0, 1}) {
        // Fills up to the limit: with more at 0, the 19 elements and the filler make exactly
        // maximumElements. Filler in a page and filler entries below the root are held to the same
        // total.
        const int count = OvIwbContentReader::maximumElements - elements + more;
        QTest::newRow(qPrintable(QStringLiteral("%1 elements more than may be").arg(more)))
            << QByteArray(base).replace(pageEnd, QByteArray("<svg:g/>").repeated(count) + pageEnd) << (more <= 0);
        QTest::newRow(qPrintable(QStringLiteral("%1 entries more than may be").arg(more)))
            << QByteArray(base).replace(sectionEnd, QByteArray("<iwb:element ref=\"e\"/>").repeated(count)
                                                        + sectionEnd)
            << (more <= 0);
    }
}

void tst_OvIwbContentPassesAgree::quickPassAgreesAtTheEdges()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, quick);
    agree(bytes);
    // Agreement alone would also hold for a quick pass that declined everything, so each row
    // states whether it has to be read.
    QCOMPARE(bool(pass(bytes, true)), quick);
}

void tst_OvIwbContentPassesAgree::quickPassNeverDisagrees()
{
    const QList<QByteArray> bases{sound(), soundOtherwise()};
    for (const QByteArray &base : bases) {
        // An unchanged base must be read quickly and alike first; otherwise the random rounds
        // would say little.
        const std::shared_ptr<FirstPass> quick = pass(base, true);
        QVERIFY(quick);
        QCOMPARE(described(*quick), described(*pass(base, false)));
    }
    // A value that is not a number reads as 0, and then the last check fails as 0 > 0. The default
    // of 4000 rounds needs more than 200 quick reads.
    const int rounds = qEnvironmentVariableIsSet("OV_PASSES_ROUNDS") ? qEnvironmentVariableIntValue("OV_PASSES_ROUNDS")
                                                                     : 4000;
    // One generator serves all rounds, so repeating a failure takes the same seed and at least as
    // many rounds as it took to reach it.
    std::mt19937 random(qEnvironmentVariableIsSet("OV_PASSES_SEED") ? uint(qEnvironmentVariableIntValue("OV_PASSES_SEED")) : 20261229u);
    int quickOnes = 0;
    for (int round = 0; round < rounds; ++round) {
        const QByteArray bytes = mutated(bases.at(round % bases.size()), random);
        // The quick pass goes first so that the whole pass runs only for content there is
        // something to compare with.
        const std::shared_ptr<FirstPass> quick = pass(bytes, true);
        if (!quick)
            continue;
        ++quickOnes;
        const std::shared_ptr<FirstPass> whole = pass(bytes, false);
        // Keeps markup readable and escapes the rest, so a stray byte shows in the message as %FF
        // or %00 and the failing input can be rebuilt from it.
        const QByteArray shown = bytes.toPercentEncoding(" <>/=\"':!?{}-_.#;&\n");
        // Checked here and not through agree(), so that the first failure ends the test and its
        // message carries the content.
        QVERIFY2(whole->read, qPrintable(whole->failure + "\n" + shown));
        QVERIFY2(described(*quick) == described(*whole),
                 qPrintable(described(*quick).join('\n') + "\n---\n" + described(*whole).join('\n') + "\n" + shown));
    }
    qInfo("%d of %d read quickly", quickOnes, rounds);
    // Most changes leave content the quick pass still reads.
    QVERIFY(quickOnes > rounds / 20);
}

QTEST_GUILESS_MAIN(tst_OvIwbContentPassesAgree)
#include "tst_OvIwbContentPassesAgree.moc"
