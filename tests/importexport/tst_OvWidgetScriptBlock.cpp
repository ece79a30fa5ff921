/*
 * Checks the script block that OvWidgetScriptBlock writes into a widget's page, first as rows of
 * text and then by running it in a script engine. widget() gives the published widget that the
 * tests share, and scriptOf() cuts the tags off the rows so that the engine gets script alone.
 * Stored values are read back through the objects the script sets up, which shows that the
 * escaping loses nothing. The last test runs no script: it follows where a block goes among the
 * lines of an HTML file.
 */
#include <QtTest>

#include <QScriptEngine>

#include "importexport/OvWidgetScriptBlock.h"

namespace {

// Only the preferences and the datastore differ between tests; the fixed fields are what the
// assertions expect. The author's name holds a quote, so the fixed fields need escaping as well.
OvPublishedWidget widget(const QMap<QString, QString> &preferences = {}, const QMap<QString, QString> &datastore = {})
{
    OvPublishedWidget w;
    w.uuid = QStringLiteral("0d3c9a7e-4a53-4f0c-9d0b-4f4f9f6a1c11");
    w.metadata.id = QStringLiteral("http://widgets.example/clock");
    w.metadata.name = QStringLiteral("Clock");
    w.metadata.description = QStringLiteral("Tells the time");
    w.metadata.author = QStringLiteral("Ann O'Neil");
    w.metadata.authorEmail = QStringLiteral("ann@example.org");
    w.metadata.authorHref = QStringLiteral("http://example.org/ann");
    w.metadata.version = QStringLiteral("2.1");
    w.nominalSize = QSize(300, 200);
    w.preferences = preferences;
    w.datastore = datastore;
    return w;
}

// The script between the element's tags.
QString scriptOf(const QStringList &block)
{
    // The first two rows are a blank one and the start tag, the last two the end tag and a blank
    // one. Of 110 rows, the 106 from index 2 to index 107 remain.
    return block.mid(2, block.size() - 4).join(QLatin1Char('\n'));
}

} // namespace

class tst_OvWidgetScriptBlock : public QObject
{
    Q_OBJECT

private slots:
    void shape();
    void runsAsScript_data();
    void runsAsScript();
    void pageThumbnails_data();
    void pageThumbnails();
    void insertion_data();
    void insertion();
};

void tst_OvWidgetScriptBlock::shape()
{
    // Two preferences and one datastore entry are the three rows added to the 106, and the alias
    // row makes 110.
    const QStringList block = OvWidgetScriptBlock::lines(widget({{"a", "1"}, {"b", "2"}}, {{"k", "v"}}), 12, 3);
    // 106 rows, one per stored entry, and the one that gives the object the name
    // board widgets call it by.
    QCOMPARE(block.size(), 106 + 3 + 1);
    QCOMPARE(block.first(), QString());
    QCOMPARE(block.at(1), QStringLiteral("  <script type=\"text/javascript\">"));
    QCOMPARE(block.at(block.size() - 2), QStringLiteral("  </script>"));
    QCOMPARE(block.last(), QString());
    QVERIFY(block.contains(QStringLiteral("    widget.author = 'Ann O\\'Neil';")));
    QVERIFY(block.contains(QStringLiteral("    widget.uuid = '0d3c9a7e-4a53-4f0c-9d0b-4f4f9f6a1c11';")));
    QVERIFY(block.contains(QStringLiteral("    widget.width = 300;")));
    QVERIFY(block.contains(QStringLiteral("      widget.preferences['a'] = '1';")));
    QVERIFY(block.contains(QStringLiteral("      olvane.datastore.document['k'] = 'v';")));
    QVERIFY(block.contains(QStringLiteral("    olvane.pageCount = 12;")));
    QVERIFY(block.contains(QStringLiteral("    olvane.currentPageNumber = 3;")));
    QVERIFY(block.contains(QStringLiteral("    olvane.uuid = '0d3c9a7e-4a53-4f0c-9d0b-4f4f9f6a1c11'")));
    QVERIFY(block.contains(QStringLiteral("      if (pref == undefined) ")));
    QVERIFY(block.contains(QStringLiteral("            if (currentIndex == index){ return key;}")));
    QVERIFY(block.contains(QStringLiteral("    var pelorin = olvane;")));
}

// Beside the plain row stand texts that need care inside a JavaScript string literal. A backslash
// at the end would escape the closing quote, and U+2028 and U+2029 count as line ends inside a
// literal in the older ECMAScript editions.
void tst_OvWidgetScriptBlock::runsAsScript_data()
{
    QTest::addColumn<QString>("value");
    QTest::newRow("plain") << "blue";
    QTest::newRow("quotes") << "it's \"quoted\"";
    QTest::newRow("backslashes") << "C:\\data\\";
    QTest::newRow("line breaks") << "one\ntwo\r\nthree";
    QTest::newRow("end of the script") << "</script><script>alert(1)</script>";
    QTest::newRow("line and paragraph separators") << QString("a") + QChar(0x2028) + "b" + QChar(0x2029) + "c";
    QTest::newRow("control characters") << QString("tab\there") + QChar(0x01);
}

void tst_OvWidgetScriptBlock::runsAsScript()
{
    QFETCH(QString, value);
    // The value is stored as a preference, as the key of another preference and in the datastore,
    // so keys have to be escaped as well as values.
    const QStringList block =
        OvWidgetScriptBlock::lines(widget({{"colour", value}, {value, "keyed"}}, {{"saved", value}}), 5, 2);
    const QString script = scriptOf(block);
    // Only the element's own end tag ends it.
    QVERIFY(!script.contains(QLatin1String("</")));

    QScriptEngine engine;
    // The syntax is checked before the run because the check gives the line of the script at which
    // the engine stumbled.
    const QScriptSyntaxCheckResult syntax = QScriptEngine::checkSyntax(script);
    QVERIFY2(syntax.state() == QScriptSyntaxCheckResult::Valid,
             qPrintable(QStringLiteral("%1 at line %2").arg(syntax.errorMessage()).arg(syntax.errorLineNumber())));
    // A bare script engine has no navigator object as a browser has. The empty one keeps a script
    // that names it from stopping at a reference error.
    engine.globalObject().setProperty("navigator", engine.newObject());
    engine.evaluate(script);
    QVERIFY2(!engine.hasUncaughtException(), qPrintable(engine.uncaughtException().toString()));

    QCOMPARE(engine.evaluate("widget.preferences['colour']").toString(), value);
    QCOMPARE(engine.evaluate("widget.preferences.getItem('colour')").toString(), value);
    QCOMPARE(engine.evaluate("olvane.datastore.document.getItem('saved')").toString(), value);
    QCOMPARE(engine.evaluate("olvane.preference('colour', 'none')").toString(), value);
    QCOMPARE(engine.evaluate("olvane.preference('missing', 'none')").toString(), QStringLiteral("none"));
    QCOMPARE(engine.evaluate("widget.author").toString(), QStringLiteral("Ann O'Neil"));
    QCOMPARE(engine.evaluate("pelorin.pageCount").toInt32(), 5);
    QCOMPARE(engine.evaluate("pelorin.currentPageNumber").toInt32(), 2);
    QCOMPARE(engine.evaluate("widget.height").toInt32(), 200);
}

// Page numbers are filled with zeros to three digits, so 7 becomes 007 and 123 stays as it is.
void tst_OvWidgetScriptBlock::pageThumbnails_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("file");
    QTest::newRow("7") << 7 << "page007.thumbnail.jpg";
    QTest::newRow("42") << 42 << "page042.thumbnail.jpg";
    QTest::newRow("123") << 123 << "page123.thumbnail.jpg";
}

void tst_OvWidgetScriptBlock::pageThumbnails()
{
    QFETCH(int, page);
    QFETCH(QString, file);
    QScriptEngine engine;
    engine.globalObject().setProperty("navigator", engine.newObject());
    // The block is made for a document of one page, yet page 123 still gets its file name, so the
    // page count sets no limit on the argument.
    engine.evaluate(scriptOf(OvWidgetScriptBlock::lines(widget(), 1, 1)));
    QVERIFY(!engine.hasUncaughtException());
    QCOMPARE(engine.evaluate(QStringLiteral("olvane.pageThumbnail(%1)").arg(page)).toString(), file);
}

void tst_OvWidgetScriptBlock::insertion_data()
{
    QTest::addColumn<QStringList>("file");
    QTest::addColumn<QStringList>("expected");
    const QStringList block{"B1", "B2"};
    QTest::newRow("after a head line of its own")
        << QStringList{"<html>", "<head>", "<title>x</title>", "</head>"}
        << QStringList{"<html>", "<head>", "B1", "B2", "<title>x</title>", "</head>"};
    QTest::newRow("a head with attributes")
        << QStringList{"<html><head profile=\"p\">", "</head>"}
        << QStringList{"<html><head profile=\"p\">", "B1", "B2", "</head>"};
    QTest::newRow("only once") << QStringList{"<head>", "<head>"} << QStringList{"<head>", "B1", "B2", "<head>"};
    // The tag counts only when its closing bracket is on the same line, and a file without such a
    // line comes back unchanged.
    QTest::newRow("the tag's end on the next line counts not")
        << QStringList{"<head", ">"} << QStringList{"<head", ">"};
    QTest::newRow("upper case is no head") << QStringList{"<HEAD>"} << QStringList{"<HEAD>"};
    QTest::newRow("no head") << QStringList{"<p>hello</p>"} << QStringList{"<p>hello</p>"};
}

void tst_OvWidgetScriptBlock::insertion()
{
    QFETCH(QStringList, file);
    QFETCH(QStringList, expected);
    QCOMPARE(OvWidgetScriptBlock::insertedAfterHead(file, {"B1", "B2"}), expected);
}

QTEST_GUILESS_MAIN(tst_OvWidgetScriptBlock)
#include "tst_OvWidgetScriptBlock.moc"
