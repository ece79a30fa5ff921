/*
 * Checks the widget packages that OvGraphicsW3CWidgetItem writes around embed code and plug-in
 * content by reading the written files back. The plug-in templates are loaded once, in
 * initTestCase, so the test's own templates have to lie in the etc folder before that call. The
 * tests write into temporary folders of their own but share the environment and the loaded
 * templates. Results are judged by text in the files, by xmllint and by opening the package as a
 * widget item again.
 */
#include "OvWidgetTestSupport.h"
#include "OvTestEnvironment.h"

#include "web/OvGraphicsW3CWidgetItem.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// The packages the program writes around content that is no widget: an
// HTML wrapper around embed code, a plug-in wrapper from the installation's
// page templates.
class tst_OvWidgetWrappers : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    // Qt Test runs this after each test function and each data row. The arrow calls the
    // environment's own reset and keeps the object; cleanupTestCase uses the dot and destroys it.
    void cleanup() { mEnvironment->reset(); }
    void cleanupTestCase();

    void htmlWrapperTakesTheNextFreeName();
    void pluginWrapperCopiesTheFileAndIsReplaced();
    void pluginTemplateChoice_data();
    void pluginTemplateChoice();
    void namesAndAddressesStayInTheirMarkup();

private:
    // xmllint's verdict on the file; empty when it is well-formed.
    static QString xmllintErrors(const QString &path);

    std::unique_ptr<OvTestEnvironment> mEnvironment;
    QStringList mExtraTemplates;
};

void tst_OvWidgetWrappers::initTestCase()
{
    mEnvironment = std::make_unique<OvTestEnvironment>();
    QVERIFY2(!QStandardPaths::findExecutable("xmllint").isEmpty(), "xmllint is needed (libxml2-utils)");
    // The installation's templates, and two of the test's own before they
    // are read: one with too few name parts and one for a made-up type.
    const QString etc = QCoreApplication::applicationDirPath() + "/etc/";
    QVERIFY2(QFile::exists(etc + "npapi-wrapper.config.xml"), "the build copies the installation's etc folder");
    // The second name carries the type video/x-test and the extension tst, which the rows of
    // pluginTemplateChoice ask for separately. The first has a single part between the prefix and
    // htm.
    mExtraTemplates = QStringList{etc + "npapi-wrapper.short.htm", etc + "npapi-wrapper.video.x-test.tst.htm"};
    writePackageFile(mExtraTemplates.at(0), "<p>short {in.url}</p>");
    writePackageFile(mExtraTemplates.at(1), "<p>test player {in.url} {in.width}x{in.height}</p>");
    OvGraphicsW3CWidgetItem::loadPluginWrapperTemplates();
}

// The added templates lie beside the built program, not in a temporary folder, so they would stay
// for later runs if they were not removed here.
void tst_OvWidgetWrappers::cleanupTestCase()
{
    for (const QString &path : qAsConst(mExtraTemplates))
        QFile::remove(path);
    mEnvironment.reset();
}

// Returns the error text rather than a bool, so that a QCOMPARE with an empty QString prints
// xmllint's message on failure. A tool that cannot start or needs more than ten seconds yields a
// text too, and so does not pass as well-formed.
QString tst_OvWidgetWrappers::xmllintErrors(const QString &path)
{
    QProcess xmllint;
    xmllint.start("xmllint", {"--noout", path});
    if (!xmllint.waitForFinished(10000))
        return QStringLiteral("xmllint did not finish");
    return xmllint.exitCode() == 0 ? QString() : QString::fromUtf8(xmllint.readAllStandardError());
}

void tst_OvWidgetWrappers::htmlWrapperTakesTheNextFreeName()
{
    QTemporaryDir folder;
    const QString html = "<iframe src=\"http://video.example/embed/1\"></iframe>";
    const QString first = OvGraphicsW3CWidgetItem::writeHtmlWrapperWidget(html, QDir(folder.path()), QSize(320, 240),
                                                                          "clip");
    // The same name and folder again: clip.wgt is taken, so the writer moves on to clip1.wgt and
    // leaves the first package alone. Plug-in packages are replaced instead.
    const QString second = OvGraphicsW3CWidgetItem::writeHtmlWrapperWidget(html, QDir(folder.path()),
                                                                           QSize(320, 240), "clip");
    QCOMPARE(first, folder.filePath("clip.wgt"));
    QCOMPARE(second, folder.filePath("clip1.wgt"));

    for (const QString &package : {first, second}) {
        const QString config = package + "/config.xml";
        QCOMPARE(xmllintErrors(config), QString());
        // split keeps the empty piece after the last line break. The size is checked before the
        // lines are read, because at() must stay within the list.
        const QStringList lines = QString::fromUtf8(readPackageFile(config)).split('\n');
        // Eleven lines, each ended by a line break.
        QCOMPARE(lines.size(), 12);
        QVERIFY(lines.last().isEmpty());
        QCOMPARE(lines.at(0), QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
        QCOMPARE(lines.at(5), QStringLiteral("    width=\"320\""));
        QCOMPARE(lines.at(7), QStringLiteral("    ov:resizable=\"true\">"));
        QCOMPARE(lines.at(8), QStringLiteral("  <name>clip</name>"));
        QCOMPARE(lines.at(9), QStringLiteral("  <content src=\"clip.html\"/>"));

        const QString page = QString::fromUtf8(readPackageFile(package + "/clip.html"));
        QVERIFY(page.startsWith("<!DOCTYPE html PUBLIC \"-//W3C//DTD HTML 4.01//EN\""));
        QVERIFY(page.contains("  <body>\n" + html + "\n  </body>"));

        // The package reader takes what was written.
        OvGraphicsW3CWidgetItem item(QUrl::fromLocalFile(package));
        QCOMPARE(item.nominalSize(), QSize(320, 240));
        QCOMPARE(item.metadata().name, QStringLiteral("clip"));
        QCOMPARE(item.startFile(), QStringLiteral("clip.html"));
        QVERIFY(item.isResizable());
    }

    // No name: a uuid names the package.
    const QString unnamed = OvGraphicsW3CWidgetItem::writeHtmlWrapperWidget(html, QDir(folder.path()), QSize(1, 1),
                                                                            "");
    // QUuid is null for text it cannot parse, so a non-null one shows that the part before .wgt is
    // a uuid.
    QVERIFY(!QUuid(QFileInfo(unnamed).completeBaseName()).isNull());
}

void tst_OvWidgetWrappers::pluginWrapperCopiesTheFileAndIsReplaced()
{
    QTemporaryDir folder;
    const QString movie = folder.filePath("media/movie.swf");
    writePackageFile(movie, "FWS movie");
    const QDir target(folder.filePath("web"));

    // The file comes as a URL with a type and no name, so the package is named after movie.swf.
    // The second write below passes a plain path and no type, and must reach the same package.
    const QString package = OvGraphicsW3CWidgetItem::writePluginWrapperWidget(
        QUrl::fromLocalFile(movie).toString(), target, "application/x-shockwave-flash", QSize(400, 300), QString());
    QCOMPARE(package, target.filePath("movie.wgt"));
    QCOMPARE(readPackageFile(package + "/movie.swf"), QByteArray("FWS movie"));
    const QString page = QString::fromUtf8(readPackageFile(package + "/index.htm"));
    QVERIFY(page.contains("data=\"movie.swf\""));
    QVERIFY(page.contains("width=\"400\" height=\"300\""));
    // The page has to name the copy beside it; a path into the source folder would tie the package
    // to this machine's files.
    QVERIFY(!page.contains(folder.path()));
    QCOMPARE(xmllintErrors(package + "/config.xml"), QString());
    OvGraphicsW3CWidgetItem item(QUrl::fromLocalFile(package));
    QCOMPARE(item.metadata().name, QStringLiteral("movie"));
    QCOMPARE(item.nominalSize(), QSize(400, 300));
    QCOMPARE(item.startFile(), QStringLiteral("index.htm"));

    // A second write replaces the package.
    writePackageFile(package + "/stale.txt", "old");
    QCOMPARE(OvGraphicsW3CWidgetItem::writePluginWrapperWidget(movie, target, QString(), QSize(200, 100), QString()),
             package);
    // The writer never made stale.txt, so its absence shows that the old folder was cleared and
    // not merely written over.
    QVERIFY(!QFile::exists(package + "/stale.txt"));
    QVERIFY(QString::fromUtf8(readPackageFile(package + "/index.htm")).contains("width=\"200\""));
}

// The expected text is a piece that the chosen template leaves in index.htm; an empty one means
// that no package may be written. In the first row the test's template turns its width and height
// fields into 64x48, the size pluginTemplateChoice passes.
void tst_OvWidgetWrappers::pluginTemplateChoice_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("mimeType");
    QTest::addColumn<QString>("expected");
    QTest::newRow("by type") << "http://h/player" << "video/x-test" << "test player http://h/player 64x48";
    QTest::newRow("no type: the extension") << "http://h/clip.tst" << "" << "test player http://h/clip.tst";
    QTest::newRow("unknown type: the extension") << "http://h/a.swf" << "application/x-unknown"
                                                 << "application/x-shockwave-flash";
    QTest::newRow("too few name parts") << "http://h/a.short" << "" << "";
    QTest::newRow("no template") << "http://h/a.xyz" << "application/x-xyz" << "";
}

void tst_OvWidgetWrappers::pluginTemplateChoice()
{
    QFETCH(QString, url);
    QFETCH(QString, mimeType);
    QFETCH(QString, expected);
    QTemporaryDir folder;
    const QString package = OvGraphicsW3CWidgetItem::writePluginWrapperWidget(url, QDir(folder.path()), mimeType,
                                                                              QSize(64, 48), "w");
    // Without a template the path is empty and the folder stays empty, so no half-made package
    // remains.
    if (expected.isEmpty()) {
        QCOMPARE(package, QString());
        QVERIFY(QDir(folder.path()).isEmpty());
        return;
    }
    QCOMPARE(package, folder.filePath("w.wgt"));
    QVERIFY2(QString::fromUtf8(readPackageFile(package + "/index.htm")).contains(expected),
             readPackageFile(package + "/index.htm").constData());
}

void tst_OvWidgetWrappers::namesAndAddressesStayInTheirMarkup()
{
    QTemporaryDir folder;
    // The slash and two dots would lead out of the folder if they were kept as a path. The angle
    // brackets and the slash are dropped, while the ampersand and the quotes stay and have to
    // survive the way through the XML.
    const QString html = OvGraphicsW3CWidgetItem::writeHtmlWrapperWidget(
        "<b>x</b>", QDir(folder.path()), QSize(10, 10), "Tom & \"Jerry\" <3>/..");
    QVERIFY(!html.isEmpty());
    QCOMPARE(QFileInfo(html).absolutePath(), folder.path());
    QCOMPARE(xmllintErrors(html + "/config.xml"), QString());
    OvGraphicsW3CWidgetItem item(QUrl::fromLocalFile(html));
    QCOMPARE(item.metadata().name, QStringLiteral("Tom & \"Jerry\" 3.."));
    QVERIFY(QFile::exists(html + "/" + item.startFile()));

    // Put into the page as it is, this address would end its attribute and open a script element.
    // Its quote and angle brackets must therefore appear as entities.
    const QString plugin = OvGraphicsW3CWidgetItem::writePluginWrapperWidget(
        "http://h/a.swf?x=\"><script>alert(1)</script>", QDir(folder.path()), "application/x-shockwave-flash",
        QSize(10, 10), "<name>");
    QVERIFY(!plugin.isEmpty());
    QCOMPARE(xmllintErrors(plugin + "/config.xml"), QString());
    const QString page = QString::fromUtf8(readPackageFile(plugin + "/index.htm"));
    QVERIFY(!page.contains("<script>"));
    QVERIFY(page.contains("&quot;&gt;&lt;script&gt;"));
    // The page template is HTML, not XML; xmllint's HTML parser reads it.
    QProcess htmlCheck;
    htmlCheck.start("xmllint", {"--html", "--noout", plugin + "/index.htm"});
    QVERIFY(htmlCheck.waitForFinished(10000));
    QCOMPARE(htmlCheck.exitCode(), 0);
}

QTEST_MAIN(tst_OvWidgetWrappers)
#include "tst_OvWidgetWrappers.moc"
