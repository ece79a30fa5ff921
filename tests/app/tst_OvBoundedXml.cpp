/*
 * Reads the same XML once with setBoundedDomContent() and once with setStreamedDomContent() and
 * requires equal outcomes. Each row runs with namespace processing on and off, into fresh
 * documents. The result, error text and error line are compared first, then both trees flattened
 * to text lines. No expected tree is written down: the first reader's answer is the measure, so a
 * new row needs only its XML.
 */
#include <QtTest>

#include <QDomDocument>

#include "app/OvBoundedXml.h"

// The streamed tree stands in for the toolkit's DOM reader: every reader of
// a document's XML must find the same nodes, names, namespaces, values and
// errors in it.
class tst_OvBoundedXml : public QObject
{
    Q_OBJECT

private slots:
    void streamedTreeIsTheToolkits_data();
    void streamedTreeIsTheToolkits();
};

namespace {

// Every node with what a reader can ask of it; attributes sorted, since the
// toolkit keeps them in no fixed order.
void describe(const QDomNode &node, QStringList &lines)
{
    // The five strings go in with a single arg() call, so a "%1" inside a node's value is not
    // taken for a place marker. Null and empty strings look alike in the result.
    QString line = QStringLiteral("%1 %2 {%3} %4 %5 [%6]")
                       .arg(node.nodeType())
                       .arg(node.nodeName(), node.namespaceURI(), node.localName(), node.prefix(), node.nodeValue());
    if (node.isElement()) {
        QStringList attributes;
        const QDomNamedNodeMap map = node.attributes();
        for (int index = 0; index < map.count(); ++index) {
            const QDomNode attribute = map.item(index);
            attributes << QStringLiteral("%1{%2}%3=%4")
                              .arg(attribute.nodeName(), attribute.namespaceURI(), attribute.localName(),
                                   attribute.nodeValue());
        }
        attributes.sort();
        line += attributes.join(QLatin1Char(','));
    }
    lines << line;
    // A node's line comes before those of its children, and siblings keep their order, so nodes in
    // a changed order give a different list.
    for (QDomNode child = node.firstChild(); !child.isNull(); child = child.nextSibling())
        describe(child, lines);
}

QStringList described(const QDomDocument &document)
{
    // Starting at the document, not its root element, takes in the nodes beside the root, such as
    // the comments before and after it.
    QStringList lines;
    describe(document, lines);
    return lines;
}

} // namespace

void tst_OvBoundedXml::streamedTreeIsTheToolkits_data()
{
    QTest::addColumn<QByteArray>("xml");
    QTest::newRow("declaration, comments, instruction, character data")
        << QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!-- before --><a y=\"2\"><b>  x &amp; y  </b>"
                      "<c> &amp; </c><d>   </d><![CDATA[ raw <> ]]><?pi some data?><e>t<!--c-->u</e></a>\n"
                      "<!-- after -->");
    // The unprefixed attributes show whether the default namespace is wrongly given to them; h
    // replaces that default for itself.
    QTest::newRow("namespaces") << QByteArray("<svg xmlns=\"u\" xmlns:p=\"v\" p:x=\"1\" y=\"2\"><p:g p:c=\"1\" d=\"2\">"
                                              "<h xmlns=\"w\"/></p:g></svg>");
    QTest::newRow("prefix never declared") << QByteArray("<a xmlns:q=\"w\"><q:b/><r:c r:d=\"1\"/></a>");
    QTest::newRow("character references and line ends")
        << QByteArray("<a x=\"&amp;&#10;\">&#32;&#x41; <b>&lt;</b>\r\n\t<b>&lt;&gt;</b>\n</a>");
    // Shows whether an empty section leaves a node of its own between x and y or lets the texts
    // join.
    QTest::newRow("empty character data") << QByteArray("<a>x<![CDATA[]]>y</a>");
    QTest::newRow("own entities") << QByteArray("<!DOCTYPE a [<!ENTITY e \"z\">]><a>&e;</a>");
    QTest::newRow("standalone") << QByteArray("<?xml version=\"1.0\" standalone=\"yes\"?><a/>");
    // The byte e9 alone is not valid UTF-8, so this reads properly only if the declared encoding
    // is followed.
    QTest::newRow("Latin-1") << QByteArray("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a t=\"\xe9\">\xe9</a>");
    QTest::newRow("byte order mark") << QByteArray("\xef\xbb\xbf<a/>");
    QTest::newRow("malformed") << QByteArray("<a>\n<b></a>");
    QTest::newRow("second root") << QByteArray("<a>x</a><b/>");
    QTest::newRow("empty") << QByteArray();
    // Every tag is matched, so the nesting, one level past the limit, is the only thing to object
    // to.
    QTest::newRow("too deep") << QByteArray("<a>").repeated(maximumXmlDepth + 1)
                                     + QByteArray("</a>").repeated(maximumXmlDepth + 1);
}

void tst_OvBoundedXml::streamedTreeIsTheToolkits()
{
    QFETCH(QByteArray, xml);
    for (const bool namespaceProcessing : {true, false}) {
        QDomDocument toolkits;
        QString toolkitsError;
        int toolkitsLine = 0;
        const bool toolkitsRead =
            setBoundedDomContent(toolkits, xml, namespaceProcessing, &toolkitsError, &toolkitsLine);
        QDomDocument streamed;
        QString streamedError;
        int streamedLine = 0;
        const bool streamedRead =
            setStreamedDomContent(streamed, xml, namespaceProcessing, &streamedError, &streamedLine);
        QCOMPARE(streamedRead, toolkitsRead);
        QCOMPARE(streamedError, toolkitsError);
        QCOMPARE(streamedLine, toolkitsLine);
        // Compared after a failed read too: what a reader leaves in the document on an error must
        // also be the same.
        QCOMPARE(described(streamed), described(toolkits));
    }
}

QTEST_GUILESS_MAIN(tst_OvBoundedXml)
#include "tst_OvBoundedXml.moc"
