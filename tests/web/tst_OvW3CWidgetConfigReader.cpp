/*
 * Feeds configuration XML to OvW3CWidgetConfigReader and compares the result with expected values.
 * Qt Test runs a table-driven test once per row of the _data function that shares its name, so the
 * two have to be renamed together. One path goes from XML text and a locale to an
 * OvW3CWidgetConfig, another from a package folder and a configured start file to a URL, the last
 * from a folder to the config.xml in it. Files live in temporary folders that go when the test
 * function returns.
 */
#include "OvWidgetTestSupport.h"
#include "web/OvW3CWidgetConfigReader.h"

#include <QTemporaryDir>
#include <QTest>

class tst_OvW3CWidgetConfigReader : public QObject
{
    Q_OBJECT

private slots:
    void readsEveryRow_data();
    void readsEveryRow();
    void readsAuthorAndPreferences();
    void startFile_data();
    void startFile();
    void missingConfigKeepsDefaults();
};

namespace {

// Wraps attributes and child elements in a root widget element. The ov prefix is not bound to a
// namespace here, so the rows with ov attributes also pin down that the reader accepts an unbound
// prefix instead of rejecting the document.
QByteArray config(const QByteArray &attributes, const QByteArray &children = QByteArray())
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<widget xmlns=\"http://www.w3.org/ns/widgets\" "
        + attributes + ">" + children + "</widget>\n";
}

} // namespace

// A row carries the full expected result, so one about a single attribute also checks that the
// others keep their defaults: 300 x 150, minimum 10 x 10, both role masks 7 and, of the flags,
// freezable alone.
void tst_OvW3CWidgetConfigReader::readsEveryRow_data()
{
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QSize>("minimum");
    QTest::addColumn<QString>("id");
    QTest::addColumn<int>("toolRoles");
    QTest::addColumn<int>("contentRoles");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("flags"); // resizable, freezable, transparent as "rft" letters

    QTest::newRow("defaults") << config("") << "en_US" << QSize(300, 150) << QSize(10, 10) << "" << 7 << 7 << ""
                              << "f";
    QTest::newRow("sizes") << config("width=\"640\" height=\"480\" minimum_width=\"200\" minimum_height=\"100\"")
                           << "en_US" << QSize(640, 480) << QSize(200, 100) << "" << 7 << 7 << "" << "f";
    // A width that is present but not a number gives 0, not the default 300; the absent height
    // still gives 150.
    QTest::newRow("non-numeric width") << config("width=\"wide\"") << "en_US" << QSize(0, 150) << QSize(10, 10) << ""
                                       << 7 << 7 << "" << "f";
    QTest::newRow("id before identifier") << config("id=\"urn:a\" identifier=\"urn:b\"") << "en_US" << QSize(300, 150)
                                          << QSize(10, 10) << "urn:a" << 7 << 7 << "" << "f";
    QTest::newRow("empty id takes identifier") << config("id=\"\" identifier=\"urn:b\"") << "en_US" << QSize(300, 150)
                                               << QSize(10, 10) << "urn:b" << 7 << 7 << "" << "f";
    // The blanks around the word and its capital letter must not matter. Naming tools alone leaves
    // contentRoles at 0 instead of the default 7.
    QTest::newRow("tool only") << config("ov:roles=\" Tool \"") << "en_US" << QSize(300, 150) << QSize(10, 10) << ""
                               << 7 << 0 << "" << "f";
    // The masks add one bit per system: win 1, mac 2, unix 4, with the leading c or t choosing
    // content or tool. Here cwin gives content 1 and tmac tool 2; in the next row tunix and twin
    // give tool 4 + 1 = 5, and cunix content 4.
    QTest::newRow("system words") << config("ov:roles=\"cwin tmac\"") << "en_US" << QSize(300, 150) << QSize(10, 10)
                                  << "" << 2 << 1 << "" << "f";
    QTest::newRow("unix words") << config("ov:roles=\"cunix tunix twin\"") << "en_US" << QSize(300, 150)
                                << QSize(10, 10) << "" << 5 << 4 << "" << "f";
    QTest::newRow("empty roles") << config("ov:roles=\"\"") << "en_US" << QSize(300, 150) << QSize(10, 10) << "" << 7
                                 << 7 << "" << "f";
    QTest::newRow("flags") << config("ov:resizable=\"true\" ov:freezable=\"false\" ov:transparent=\"true\"")
                           << "en_US" << QSize(300, 150) << QSize(10, 10) << "" << 7 << 7 << "" << "rt";
    QTest::newRow("flags only when exactly true")
        << config("ov:resizable=\"TRUE\" ov:freezable=\"yes\" ov:transparent=\"1\"") << "en_US" << QSize(300, 150)
        << QSize(10, 10) << "" << 7 << 7 << "" << "";
    // Three languages for the locale rows: fr_CH has no exact entry and falls back to fr, de_CH
    // matches de-CH despite the different separator, and it_IT matches nothing and takes the first
    // name in document order.
    const QByteArray names = "<name xml:lang=\"en\">Clock</name><name xml:lang=\"fr\">Horloge</name>"
                             "<name xml:lang=\"de-CH\">Uhr</name>";
    QTest::newRow("fr_CH takes fr") << config("", names) << "fr_CH" << QSize(300, 150) << QSize(10, 10) << "" << 7
                                    << 7 << "Horloge" << "f";
    QTest::newRow("de_CH takes de-CH") << config("", names) << "de_CH" << QSize(300, 150) << QSize(10, 10) << "" << 7
                                       << 7 << "Uhr" << "f";
    QTest::newRow("no match takes the first") << config("", names) << "it_IT" << QSize(300, 150) << QSize(10, 10)
                                              << "" << 7 << 7 << "Clock" << "f";
    QTest::newRow("a single name whatever its language")
        << config("", "<name xml:lang=\"en\">Clock</name>") << "fr_CH" << QSize(300, 150) << QSize(10, 10) << ""
        << 7 << 7 << "Clock" << "f";
    QTest::newRow("widget element deeper")
        << QByteArray("<root><widget width=\"50\" ov:roles=\"content\"/></root>") << "en_US" << QSize(50, 150)
        << QSize(10, 10) << "" << 0 << 7 << "" << "f";
    // Without a widget element the sizes keep their defaults and the other element's width is
    // ignored, but both role masks are 0, unlike the 7 that a widget without roles gets.
    QTest::newRow("no widget element") << QByteArray("<other width=\"50\"/>") << "en_US" << QSize(300, 150)
                                       << QSize(10, 10) << "" << 0 << 0 << "" << "f";
    QTest::newRow("invalid xml") << QByteArray("<widget width=\"50\"") << "en_US" << QSize(300, 150)
                                 << QSize(10, 10) << "" << 0 << 0 << "" << "f";
    // The name has to come out empty, not filled with the text of the file the entity refers to,
    // while the widget itself is still read, as the masks of 7 show.
    QTest::newRow("external entity is not fetched")
        << QByteArray("<!DOCTYPE widget [<!ENTITY x SYSTEM \"file:///etc/hostname\">]>"
                      "<widget><name>&x;</name></widget>")
        << "en_US" << QSize(300, 150) << QSize(10, 10) << "" << 7 << 7 << "" << "f";
}

void tst_OvW3CWidgetConfigReader::readsEveryRow()
{
    QFETCH(QByteArray, xml);
    QFETCH(QString, locale);
    QFETCH(QSize, size);
    QFETCH(QSize, minimum);
    QFETCH(QString, id);
    QFETCH(int, toolRoles);
    QFETCH(int, contentRoles);
    QFETCH(QString, name);
    QFETCH(QString, flags);

    const OvW3CWidgetConfig read = OvW3CWidgetConfigReader::read(xml, locale);
    QCOMPARE(QSize(read.width, read.height), size);
    QCOMPARE(QSize(read.minimumWidth, read.minimumHeight), minimum);
    QCOMPARE(read.metadata.id, id);
    QCOMPARE(read.toolRoles, toolRoles);
    QCOMPARE(read.contentRoles, contentRoles);
    QCOMPARE(read.metadata.name, name);
    QCOMPARE(read.resizable, flags.contains('r'));
    QCOMPARE(read.freezable, flags.contains('f'));
    QCOMPARE(read.transparent, flags.contains('t'));
}

void tst_OvW3CWidgetConfigReader::readsAuthorAndPreferences()
{
    const OvW3CWidgetConfig read = OvW3CWidgetConfigReader::read(
        config("version=\"1.2\"",
               "<description>Tells the time</description>"
               "<author href=\"http://example.org/\" email=\"a@example.org\">Ana</author>"
               "<content src=\"clock.html\"/>"
               "<preference name=\"zone\" value=\"UTC\" readonly=\"true\"/>"
               "<preference name=\"\" value=\"skipped\"/>"
               "<preference name=\"face\" value=\"round\"/>"
               "<preference name=\"face\" value=\"square\"/>"),
        QStringLiteral("en_US"));
    QCOMPARE(read.metadata.version, QStringLiteral("1.2"));
    QCOMPARE(read.metadata.description, QStringLiteral("Tells the time"));
    QCOMPARE(read.metadata.author, QStringLiteral("Ana"));
    QCOMPARE(read.metadata.authorHref, QStringLiteral("http://example.org/"));
    QCOMPARE(read.metadata.authorEmail, QStringLiteral("a@example.org"));
    QCOMPARE(read.startFile, QStringLiteral("clock.html"));
    // Four preference elements leave two keys: the one with the empty name is dropped, and the
    // second face overwrites the first, so its value is square. The keys are expected in
    // alphabetical order although zone comes first in the XML.
    QCOMPARE(read.preferences.keys(), QStringList({"face", "zone"}));
    QCOMPARE(read.preferences.value("face").value, QStringLiteral("square"));
    QVERIFY(!read.preferences.value("face").readonly);
    QCOMPARE(read.preferences.value("zone").value, QStringLiteral("UTC"));
    QVERIFY(read.preferences.value("zone").readonly);
}

void tst_OvW3CWidgetConfigReader::startFile_data()
{
    QTest::addColumn<QString>("src");
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QString>("expected"); // a file of the package, an address, or empty

    QTest::newRow("configured") << "start/page.html" << QStringList{"start/page.html", "index.html"}
                                << "start/page.html";
    QTest::newRow("index.htm first") << "" << QStringList{"index.htm", "index.html"} << "index.htm";
    QTest::newRow("then index.html") << "" << QStringList{"index.html"} << "index.html";
    QTest::newRow("none") << "" << QStringList{"other.html"} << "";
    QTest::newRow("remote address") << "http://127.0.0.1:8080/w.html" << QStringList{"index.html"}
                                    << "http://127.0.0.1:8080/w.html";
    // startFile() writes this file beside the package, so the empty result comes from its place
    // outside the package and not from a missing file.
    QTest::newRow("outside the package") << "../outside.html" << QStringList{"index.html"} << "";
    QTest::newRow("absolute path outside") << "/etc/hostname" << QStringList{"index.html"} << "";
    QTest::newRow("local file address") << "file:///etc/hostname" << QStringList{"index.html"} << "";
    // A configured file that is missing gives an empty URL; index.html, though present, is not
    // taken in its stead.
    QTest::newRow("configured but missing") << "gone.html" << QStringList{"index.html"} << "";
}

void tst_OvW3CWidgetConfigReader::startFile()
{
    QFETCH(QString, src);
    QFETCH(QStringList, files);
    QFETCH(QString, expected);

    QTemporaryDir root;
    const QString package = root.filePath("clock.wgt");
    QDir().mkpath(package);
    writePackageFile(root.filePath("outside.html"), "<p>outside</p>");
    for (const QString &file : files)
        writePackageFile(package + "/" + file, "<p>inside</p>");
    OvW3CWidgetConfig config;
    config.startFile = src;

    const QUrl url = OvW3CWidgetConfigReader::startFileUrl(package, config);
    // The form of expected picks the check: empty means no URL, a text starting with http is
    // compared as it stands, and anything else is a file below the package. The package path is
    // made canonical there because the temporary folder may be reached through a symbolic link.
    if (expected.isEmpty())
        QVERIFY2(url.isEmpty(), qPrintable(url.toString()));
    else if (expected.startsWith("http"))
        QCOMPARE(url, QUrl(expected));
    else
        QCOMPARE(url, QUrl::fromLocalFile(QDir(package).canonicalPath() + "/" + expected));
}

void tst_OvW3CWidgetConfigReader::missingConfigKeepsDefaults()
{
    QTemporaryDir root;
    const OvW3CWidgetConfig empty = OvW3CWidgetConfigReader::readPackage(root.path(), QStringLiteral("en_US"));
    QCOMPARE(QSize(empty.width, empty.height), QSize(300, 150));
    // A folder without config.xml reads like XML without a widget element: default sizes and no
    // content roles.
    QCOMPARE(empty.contentRoles, 0);

    // The same folder is read again once the file exists, so the earlier read without it must not
    // be remembered.
    writePackageFile(root.filePath("config.xml"), config("width=\"120\""));
    QCOMPARE(OvW3CWidgetConfigReader::readPackage(root.path(), QStringLiteral("en_US")).width, 120);
}

QTEST_GUILESS_MAIN(tst_OvW3CWidgetConfigReader)
#include "tst_OvW3CWidgetConfigReader.moc"
