/*
 * Builds small widget packages in a temporary folder and asks the static functions for their type,
 * name and icon, with no widget item created. The type and name tests are table driven, with a
 * _data slot feeding rows to the slot of the same name. The icon test is one sequence in which
 * each step adds a file to the same package.
 */
#include "OvWidgetTestSupport.h"
#include "web/OvGraphicsWidgetItem.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// The package functions the library and the palettes call without an item.
class tst_OvGraphicsWidgetItem : public QObject
{
    Q_OBJECT

private slots:
    void widgetType_data();
    void widgetType();
    void widgetName_data();
    void widgetName();
    void iconFilePath();
};

void tst_OvGraphicsWidgetItem::widgetType_data()
{
    // Nothing is written to these paths, so the type has to follow from the URL: .wgt gives 0,
    // .wdgt gives 1, and other endings such as .html give 2.
    QTest::addColumn<QString>("url");
    QTest::addColumn<int>("type");
    QTest::newRow("W3C") << "file:///tmp/Clock.wgt" << 0;
    QTest::newRow("Apple") << "file:///tmp/Dice.wdgt" << 1;
    QTest::newRow("neither") << "file:///tmp/page.html" << 2;
}

void tst_OvGraphicsWidgetItem::widgetType()
{
    QFETCH(QString, url);
    QFETCH(int, type);
    QCOMPARE(OvGraphicsWidgetItem::widgetType(QUrl(url)), type);
}

void tst_OvGraphicsWidgetItem::widgetName_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("name");

    QTest::newRow("config with version") << "config.xml"
                                         << QByteArray("<widget version=\"2.1\"><name>Clock</name></widget>")
                                         << "Clock 2.1";
    QTest::newRow("config without version") << "config.xml" << QByteArray("<widget><name>Clock</name></widget>")
                                            << "Clock";
    // A version without a name gives an empty string, not " 2.1" or "2.1".
    QTest::newRow("config without name") << "config.xml" << QByteArray("<widget version=\"2.1\"/>") << "";
    // The text "Clock" can be read before the document breaks off, yet a name from a damaged file
    // must not be used.
    QTest::newRow("invalid config") << "config.xml" << QByteArray("<widget><name>Clock") << "";
    // The version key comes before the name key here, but the result still starts with the name.
    QTest::newRow("property list")
        << "Info.plist"
        << QByteArray("<plist><dict><key>CFBundleShortVersionString</key><string>1.0</string>"
                      "<key>CFBundleDisplayName</key><string>Dice</string></dict></plist>")
        << "Dice 1.0";
    // The key is the last element, so there is no value after it to read.
    QTest::newRow("property list key last") << "Info.plist"
                                            << QByteArray("<plist><dict><key>CFBundleDisplayName</key></dict></plist>")
                                            << "";
    QTest::newRow("nothing") << "other.txt" << QByteArray("Clock") << "";
}

void tst_OvGraphicsWidgetItem::widgetName()
{
    QFETCH(QString, file);
    QFETCH(QByteArray, content);
    QFETCH(QString, name);

    QTemporaryDir root;
    const QString package = root.filePath("named.wgt");
    writePackageFile(package + "/" + file, content);
    QCOMPARE(OvGraphicsWidgetItem::widgetName(QUrl::fromLocalFile(package)), name);
}

void tst_OvGraphicsWidgetItem::iconFilePath()
{
    QTemporaryDir root;
    const QString package = root.filePath("icons.wgt");
    const QUrl url = QUrl::fromLocalFile(package);
    writePackageFile(package + "/index.html", "<p>x</p>");
    QCOMPARE(OvGraphicsWidgetItem::iconFilePath(url), QStringLiteral(":/images/defaultWidgetIcon.png"));
    QVERIFY(QFile::exists(OvGraphicsWidgetItem::iconFilePath(url)));

    // The icons are added from least to most preferred and the earlier ones stay in place, so each
    // comparison shows that the new file wins over those before it. The expected path is canonical
    // because the temporary folder may be reached through a symbolic link.
    writePackageFile(package + "/Icon.png", "png");
    QCOMPARE(OvGraphicsWidgetItem::iconFilePath(url), QDir(package).canonicalPath() + "/Icon.png");
    writePackageFile(package + "/icon.gif", "gif");
    QCOMPARE(OvGraphicsWidgetItem::iconFilePath(url), QDir(package).canonicalPath() + "/icon.gif");
    writePackageFile(package + "/icon.svg", "svg");
    QCOMPARE(OvGraphicsWidgetItem::iconFilePath(url), QDir(package).canonicalPath() + "/icon.svg");
}

QTEST_MAIN(tst_OvGraphicsWidgetItem)
#include "tst_OvGraphicsWidgetItem.moc"
