/*
 * Builds small .wdgt folders in a temporary directory and checks what the item makes of them. The
 * property list's MainHTML entry gives the start file, and the item exposes that name, its URL, a
 * size and its roles. One test feeds mainHtmlOf plain text without any package; the others
 * construct items on real folders, because the answers also depend on the files lying there. A
 * package that names no usable page must end with an empty start file.
 */
#include "OvWidgetTestSupport.h"
#include "OvTestEnvironment.h"
#include "web/OvGraphicsAppleWidgetItem.h"

#include <QImage>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

class tst_OvGraphicsAppleWidgetItem : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { mEnvironment = std::make_unique<OvTestEnvironment>(); }
    void cleanupTestCase() { mEnvironment.reset(); }
    void findsMainHtml_data();
    void findsMainHtml();
    void readsThePackage();
    void badPackagesShowNothing();

private:
    std::unique_ptr<OvTestEnvironment> mEnvironment;
};

namespace {

// The page name goes in unescaped, so it must not contain markup characters.
QByteArray propertyList(const QByteArray &mainHtml)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
           "<key>CFBundleDisplayName</key><string>Dice</string>"
           "<key>MainHTML</key><string>"
        + mainHtml + "</string></dict></plist>\n";
}

} // namespace

void tst_OvGraphicsAppleWidgetItem::findsMainHtml_data()
{
    QTest::addColumn<QString>("plist");
    QTest::addColumn<QString>("expected");

    // This row is a complete property list; the ones below are bare fragments, so the lookup has
    // to work on text that is not a well-formed document.
    QTest::newRow("plain") << QString::fromUtf8(propertyList("Dice.html")) << "Dice.html";
    QTest::newRow("no key") << "<dict><key>Other</key><string>x.html</string></dict>" << "";
    // The string stands before the key here, so a search that does not start behind the key would
    // wrongly return x.html.
    QTest::newRow("no string after the key") << "<dict><string>x.html</string><key>MainHTML</key></dict>" << "";
    QTest::newRow("unclosed string") << "<key>MainHTML</key><string>x.html" << "";
}

void tst_OvGraphicsAppleWidgetItem::findsMainHtml()
{
    QFETCH(QString, plist);
    QFETCH(QString, expected);
    QCOMPARE(OvGraphicsAppleWidgetItem::mainHtmlOf(plist), expected);
}

void tst_OvGraphicsAppleWidgetItem::readsThePackage()
{
    QTemporaryDir root;
    const QString package = root.filePath("Dice.wdgt");
    writePackageFile(package + "/Info.plist", propertyList("Dice.html"));
    writePackageFile(package + "/Dice.html", "<p>dice</p>");
    // The property list gives no size, so 140 x 90 can come only from this picture.
    QImage picture(140, 90, QImage::Format_ARGB32);
    picture.fill(Qt::red);
    QVERIFY(picture.save(package + "/Default.png"));

    OvGraphicsAppleWidgetItem item(QUrl::fromLocalFile(package));
    QCOMPARE(item.startFile(), QStringLiteral("Dice.html"));
    QCOMPARE(item.startFileUrl(), QUrl::fromLocalFile(QDir(package).canonicalPath() + "/Dice.html"));
    QCOMPARE(item.nominalSize(), QSize(140, 90));
    QCOMPARE(item.size(), QSizeF(140, 90));
    QVERIFY(item.canBeContent());
    QVERIFY(!item.canBeTool());
}

void tst_OvGraphicsAppleWidgetItem::badPackagesShowNothing()
{
    QTemporaryDir root;
    writePackageFile(root.filePath("outside.html"), "<p>outside</p>");
    const QString escaping = root.filePath("Escape.wdgt");
    // The file named here does exist, so the empty result comes from its place outside the package
    // and not from a missing file.
    writePackageFile(escaping + "/Info.plist", propertyList("../outside.html"));
    OvGraphicsAppleWidgetItem outside(QUrl::fromLocalFile(escaping));
    QVERIFY(outside.startFile().isEmpty());
    QVERIFY(!outside.startFileUrl().isValid());
    QCOMPARE(outside.nominalSize(), QSize(0, 0));

    const QString empty = root.filePath("Empty.wdgt");
    QVERIFY(QDir().mkpath(empty));
    OvGraphicsAppleWidgetItem nothing(QUrl::fromLocalFile(empty));
    QVERIFY(nothing.startFile().isEmpty());
}

QTEST_MAIN(tst_OvGraphicsAppleWidgetItem)
#include "tst_OvGraphicsAppleWidgetItem.moc"
