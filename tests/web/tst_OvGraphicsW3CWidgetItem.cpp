#include "OvWidgetTestSupport.h"
#include "OvTestEnvironment.h"
#include "web/OvGraphicsW3CWidgetItem.h"

#include <QApplication>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

class tst_OvGraphicsW3CWidgetItem : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { mEnvironment = std::make_unique<OvTestEnvironment>(); }
    void cleanupTestCase() { mEnvironment.reset(); }
    void readsThePackage();
    void resizeKeepsTheMinimum();
    void withoutConfigurationIsNoContent();
    void fixesFlashWindowMode_data();
    void fixesFlashWindowMode();

private:
    std::unique_ptr<OvTestEnvironment> mEnvironment;
};

void tst_OvGraphicsW3CWidgetItem::readsThePackage()
{
    QTemporaryDir root;
    const QString package = root.filePath("clock.wgt");
    writePackageFile(package + "/config.xml",
              "<widget xmlns=\"http://www.w3.org/ns/widgets\" id=\"urn:clock\" width=\"200\" height=\"120\" "
              "minimum_width=\"80\" minimum_height=\"60\" ov:roles=\"tool\" ov:resizable=\"true\">"
              "<name>Clock</name><content src=\"pages/start.html\"/>"
              "<preference name=\"zone\" value=\"UTC\" readonly=\"true\"/></widget>");
    writePackageFile(package + "/pages/start.html", "<html><body style=\"background:#00ff00\">clock</body></html>");

    OvGraphicsW3CWidgetItem item(QUrl::fromLocalFile(package));
    QCOMPARE(item.metadata().id, QStringLiteral("urn:clock"));
    QCOMPARE(item.metadata().name, QStringLiteral("Clock"));
    QVERIFY(item.declaredPreferences().value("zone").readonly);
    QVERIFY(item.isResizable());
    QVERIFY(!item.canBeContent());
    QVERIFY(item.canBeTool());
    QCOMPARE(item.nominalSize(), QSize(200, 120));
    QCOMPARE(item.size(), QSizeF(200, 120));
    QCOMPARE(item.startFile(), QStringLiteral("pages/start.html"));
    QCOMPARE(item.startFileUrl(), QUrl::fromLocalFile(QDir(package).canonicalPath() + "/pages/start.html"));

    // A file inside the package names the same package.
    OvGraphicsW3CWidgetItem fromFile(QUrl::fromLocalFile(package + "/config.xml"));
    QCOMPARE(fromFile.startFile(), QStringLiteral("pages/start.html"));
}

void tst_OvGraphicsW3CWidgetItem::resizeKeepsTheMinimum()
{
    QTemporaryDir root;
    const QString package = root.filePath("note.wgt");
    writePackageFile(package + "/config.xml",
              "<widget width=\"200\" height=\"120\" minimum_width=\"80\" minimum_height=\"60\"/>");
    writePackageFile(package + "/index.html", "<p>note</p>");

    OvGraphicsW3CWidgetItem item(QUrl::fromLocalFile(package));
    QVERIFY(item.canBeContent());
    item.resize(400, 300);
    QCOMPARE(item.size(), QSizeF(400, 300));
    // Below the package minimum the widget keeps its nominal size.
    item.resize(20, 10);
    QCOMPARE(item.size(), QSizeF(200, 120));
}

void tst_OvGraphicsW3CWidgetItem::withoutConfigurationIsNoContent()
{
    QTemporaryDir root;
    const QString package = root.filePath("bare.wgt");
    writePackageFile(package + "/index.htm", "<p>bare</p>");
    writePackageFile(root.filePath("outside.html"), "<p>outside</p>");

    OvGraphicsW3CWidgetItem bare(QUrl::fromLocalFile(package));
    QVERIFY(!bare.canBeContent());
    QCOMPARE(bare.nominalSize(), QSize(300, 150));
    QCOMPARE(bare.startFile(), QStringLiteral("index.htm"));

    const QString escaping = root.filePath("escaping.wgt");
    writePackageFile(escaping + "/config.xml", "<widget><content src=\"../outside.html\"/></widget>");
    OvGraphicsW3CWidgetItem outside(QUrl::fromLocalFile(escaping));
    QVERIFY(outside.startFile().isEmpty());
    QVERIFY(!outside.startFileUrl().isValid());
}

void tst_OvGraphicsW3CWidgetItem::fixesFlashWindowMode_data()
{
    QTest::addColumn<QByteArray>("page");
    QTest::addColumn<QByteArray>("expected");

    QTest::newRow("transparent") << QByteArray("<param name=\"wmode\" value=\"Transparent\"/>")
                                 << QByteArray("<param name=\"wmode\" value=\"window\"/>");
    QTest::newRow("opaque") << QByteArray("<param name=\"wmode\" value=\"opaque\"/>")
                            << QByteArray("<param name=\"wmode\" value=\"opaque\"/>");
    QTest::newRow("only the first") << QByteArray("<param name=\"WMode\" VALUE=\"gpu\"/><embed wmode value=\"transparent\"/>")
                                    << QByteArray("<param name=\"WMode\" VALUE=\"gpu\"/><embed wmode value=\"transparent\"/>");
    QTest::newRow("no wmode") << QByteArray("<p value=\"transparent\">x</p>")
                              << QByteArray("<p value=\"transparent\">x</p>");
    QTest::newRow("no closing quote") << QByteArray("<param name=\"wmode\" value=\"transparent")
                                      << QByteArray("<param name=\"wmode\" value=\"transparent");
}

void tst_OvGraphicsW3CWidgetItem::fixesFlashWindowMode()
{
    QFETCH(QByteArray, page);
    QFETCH(QByteArray, expected);

    QTemporaryDir root;
    const QString package = root.filePath("movie.wgt");
    writePackageFile(package + "/config.xml", "<widget><content src=\"index.htm\"/></widget>");
    writePackageFile(package + "/index.htm", page);
    OvGraphicsW3CWidgetItem item(QUrl::fromLocalFile(package));
    QCOMPARE(readPackageFile(package + "/index.htm"), expected);
}

QTEST_MAIN(tst_OvGraphicsW3CWidgetItem)
#include "tst_OvGraphicsW3CWidgetItem.moc"
