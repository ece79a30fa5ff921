/*
 * Checks the JSON text that describes a published page and its widgets. The text is compared
 * character by character for plain widgets, then written to a file and parsed by Python, so that
 * an independent reader confirms it. Awkward strings must survive that round trip, and numbers
 * must have an exact written form.
 */
#include <QtTest>

#include "ImportExportFixture.h"
#include "importexport/OvPageStateFile.h"

using namespace OvImportExportTest;

// Lets QtTest carry a list of widgets in the "widgets" data column.
Q_DECLARE_METATYPE(OvPublishedWidget)

namespace {

// Fills every widget with the same values except for its name and its two maps. The name also ends
// the id, so a hostile name reaches two fields of the file.
OvPublishedWidget widget(const QString &name, const QMap<QString, QString> &preferences = {},
                         const QMap<QString, QString> &datastore = {})
{
    OvPublishedWidget w;
    w.uuid = QStringLiteral("0d3c9a7e-4a53-4f0c-9d0b-4f4f9f6a1c11");
    w.metadata.id = QStringLiteral("http://widgets.example/") + name;
    w.metadata.name = name;
    w.metadata.description = QStringLiteral("A widget");
    w.metadata.author = QStringLiteral("Ann Author");
    w.metadata.authorEmail = QStringLiteral("ann@example.org");
    w.metadata.authorHref = QStringLiteral("http://example.org/ann");
    w.metadata.version = QStringLiteral("1.0");
    // The expected x, y, width and height come from this rectangle. It differs in size from the
    // two below, so writing one of those in its place would show.
    w.sceneRect = QRectF(-100.5, 20, 320, 240.25);
    w.ownRect = QRectF(0, 0, 300, 200);
    w.nominalSize = QSize(300, 200);
    w.source = QStringLiteral("widgets/{0d3c9a7e-4a53-4f0c-9d0b-4f4f9f6a1c11}.wgt");
    w.startFile = QStringLiteral("index.html");
    w.preferences = preferences;
    w.datastore = datastore;
    return w;
}

// Centred on the origin: -512 is half of 1024 and -384 half of 768.
const QRectF screenPage(-512, -384, 1024, 768);

// Python's reading of the file: what json.load made of it, written back
// as compact JSON.
QJsonObject pythonReading(const QString &path)
{
    QByteArray out;
    const int code = run(tool(QStringLiteral("python3")),
                         {QStringLiteral("-c"),
                          QStringLiteral("import json, sys\n"
                                         "with open(sys.argv[1], encoding='utf-8') as f:\n"
                                         "    print(json.dumps(json.load(f)))\n"),
                          path},
                         &out);
    if (code != 0)
        qWarning() << "python3 json:" << out;
    // Output that is not JSON gives an empty object. The callers' lookups then find nothing and
    // their comparisons fail.
    return QJsonDocument::fromJson(out).object();
}

} // namespace

class tst_OvPageStateFile : public QObject
{
    Q_OBJECT

private slots:
    void rows_data();
    void rows();
    void hostileValuesReadBack_data();
    void hostileValuesReadBack();
    void numbersAsPrintfWritesThem();

private:
    QTemporaryDir mTemp;
};

void tst_OvPageStateFile::rows_data()
{
    QTest::addColumn<QList<OvPublishedWidget>>("widgets");
    QTest::addColumn<QString>("expected");

    // Ends inside the open list of widgets, so every row has to add the closing "  ]\n}\n".
    const QString head = "{\n  \"scene\": {\n    \"x\": -512,\n    \"y\": -384,\n    \"width\": 1024,\n"
                         "    \"height\": 768\n  },\n  \"widgets\": [\n";
    QTest::newRow("no widgets") << QList<OvPublishedWidget>() << head + "  ]\n}\n";

    // %1 is the name and stands in two places, while %2 and %3 take the finished rows of the two
    // maps. Called with three strings, arg replaces them all in one pass.
    const QString body = "    {\n"
                         "      \"uuid\": \"0d3c9a7e-4a53-4f0c-9d0b-4f4f9f6a1c11\",\n"
                         "      \"id\": \"http://widgets.example/%1\",\n"
                         "      \"name\": \"%1\",\n"
                         "      \"description\": \"A widget\",\n"
                         "      \"author\": \"Ann Author\",\n"
                         "      \"authorEmail\": \"ann@example.org\",\n"
                         "      \"authorHref\": \"http://example.org/ann\",\n"
                         "      \"version\": \"1.0\",\n"
                         "      \"x\": -100.5,\n"
                         "      \"y\": 20,\n"
                         "      \"width\": 320,\n"
                         "      \"height\": 240.25,\n"
                         "      \"nominalWidth\": 300,\n"
                         "      \"nominalHeight\": 200,\n"
                         "      \"src\": \"widgets/{0d3c9a7e-4a53-4f0c-9d0b-4f4f9f6a1c11}.wgt\",\n"
                         "      \"startFile\": \"index.html\",\n"
                         "      \"preferences\": {\n%2"
                         "      },\n"
                         "      \"datastore\": {\n%3"
                         "      }\n"
                         "    }\n";
    QTest::newRow("one widget, nothing stored")
        << QList<OvPublishedWidget>{widget("clock")} << head + QString(body).arg("clock", "", "") + "  ]\n}\n";
    // The preferences are given as b, a and expected as a, b, because QMap keeps its keys sorted.
    // The last pair has no comma after it, as JSON demands.
    QTest::newRow("preferences and datastore in key order, commas between")
        << QList<OvPublishedWidget>{widget("notes", {{"b", "2"}, {"a", "1"}}, {{"only", "x"}})}
        << head
               + QString(body).arg("notes", "          \"a\": \"1\",\n          \"b\": \"2\"\n",
                                   "          \"only\": \"x\"\n")
               + "  ]\n}\n";
    // The comma gets a row of its own between two widgets, and none follows the last one.
    QTest::newRow("two widgets, a comma row between")
        << QList<OvPublishedWidget>{widget("first"), widget("second")}
        << head + QString(body).arg("first", "", "") + "    ,\n" + QString(body).arg("second", "", "") + "  ]\n}\n";
}

void tst_OvPageStateFile::rows()
{
    QFETCH(QList<OvPublishedWidget>, widgets);
    QFETCH(QString, expected);
    const QByteArray text = OvPageStateFile::text(screenPage, widgets);
    QCOMPARE(QString::fromUtf8(text), expected);

    const QString path = mTemp.filePath(QStringLiteral("page001.json"));
    writeBytes(path, text);
    const QJsonObject read = pythonReading(path);
    QCOMPARE(read.value("widgets").toArray().size(), widgets.size());
    QCOMPARE(read.value("scene").toObject().value("width").toDouble(), 1024.0);
}

void tst_OvPageStateFile::hostileValuesReadBack_data()
{
    QTest::addColumn<QString>("value");
    QTest::newRow("quotes") << "say \"hi\" and 'bye'";
    // The last character is a backslash. Written unescaped, it would escape the closing quote and
    // the string would run on.
    QTest::newRow("backslashes") << "C:\\data\\new\\";
    QTest::newRow("line breaks and tabs") << "one\ntwo\r\nthree\tfour";
    // The zero character is added as a QChar because a C string literal would end there.
    QTest::newRow("control characters") << QString("bell\x07 nul") + QChar(0) + "end";
    QTest::newRow("end of a script") << "</script><script>alert(1)</script>";
    // JSON allows both characters inside strings, but older JavaScript takes them for line ends,
    // which breaks a string literal.
    QTest::newRow("line and paragraph separators") << QString("a") + QChar(0x2028) + "b" + QChar(0x2029) + "c";
    QTest::newRow("non-Latin text") << QString::fromUtf8("Zażółć gęślą jaźń – 数学");
}

void tst_OvPageStateFile::hostileValuesReadBack()
{
    QFETCH(QString, value);
    // Puts the value in every kind of place: name and id, a preference's key, a preference's value
    // and a datastore value. The plain entry beside it shows that its neighbours stay intact.
    const QByteArray text =
        OvPageStateFile::text(screenPage, {widget(value, {{value, value}, {"plain", "x"}}, {{"k", value}})});
    // Nothing in the file could end a script element it is put into.
    QVERIFY(!text.contains("</"));
    QVERIFY(!QString::fromUtf8(text).contains(QChar(0x2028)));

    const QString path = mTemp.filePath(QStringLiteral("hostile.json"));
    writeBytes(path, text);
    const QJsonObject read = pythonReading(path).value("widgets").toArray().at(0).toObject();
    // The escapes may change only how the text is written. Once parsed, every value must equal the
    // original again.
    QCOMPARE(read.value("name").toString(), value);
    QCOMPARE(read.value("preferences").toObject().value(value).toString(), value);
    QCOMPARE(read.value("preferences").toObject().value("plain").toString(), QStringLiteral("x"));
    QCOMPARE(read.value("datastore").toObject().value("k").toString(), value);
}

void tst_OvPageStateFile::numbersAsPrintfWritesThem()
{
    OvPublishedWidget w = widget("numbers");
    // Numbers have the form of printf's %g, with six significant digits: 0.1234567 becomes
    // 0.123457, and 1234567 needs an exponent, 1.23457e+06. 100000 has just six digits and stays
    // as it is.
    w.sceneRect = QRectF(0.1234567, 1234567, 1e-7, 100000);
    const QString text = QString::fromUtf8(OvPageStateFile::text(QRectF(-640, -512, 1280, 1024), {w}));
    // The six blanks matter: the scene has an "x" as well, indented by four, and the search must
    // find the widget's.
    QVERIFY(text.contains("\n      \"x\": 0.123457,\n"));
    QVERIFY(text.contains("\n      \"y\": 1.23457e+06,\n"));
    QVERIFY(text.contains("\n      \"width\": 1e-07,\n"));
    QVERIFY(text.contains("\n      \"height\": 100000,\n"));
    QVERIFY(text.contains("\n    \"x\": -640,\n    \"y\": -512,\n    \"width\": 1280,\n    \"height\": 1024\n"));
}

QTEST_GUILESS_MAIN(tst_OvPageStateFile)
#include "tst_OvPageStateFile.moc"
