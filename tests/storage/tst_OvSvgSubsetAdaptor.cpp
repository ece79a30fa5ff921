/*
 * Checks that OvSvgSubsetAdaptor::rewritePageUuid replaces the uuid value on a page file's root
 * svg element and leaves the other bytes as they were. Each data row writes a page into its own
 * folder below one temporary folder, calls the adaptor through a proxy on that folder and compares
 * the whole file with the expected bytes. Further tests check which file a page index names under
 * a setting, and that a missing file makes the call fail without creating anything.
 */
#include <QtTest>

#include <QTemporaryDir>

#include "OvStorageTestHelpers.h"
#include "app/OvSettings.h"
#include "documents/OvDocumentProxy.h"
#include "storage/OvSvgSubsetAdaptor.h"

using namespace OvStorageTest;

class tst_OvSvgSubsetAdaptor : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void rewritePageUuid_data();
    void rewritePageUuid();
    void rewritePageUuidFollowsThePageNumberRule();
    void rewritePageUuidWithoutFile();

private:
    QTemporaryDir mDir;
};

void tst_OvSvgSubsetAdaptor::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(mDir.isValid());
}

void tst_OvSvgSubsetAdaptor::rewritePageUuid_data()
{
    QTest::addColumn<QByteArray>("page");
    QTest::addColumn<QByteArray>("oldValue"); // "" when the file has no root uuid
    const QByteArray head("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n");
    QTest::newRow("braced value")
        << head + "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:ov=\"http://o/document\" version=\"1.1\" "
                  "ov:version=\"4.7.0\" ov:uuid=\"{0b0d5c6e-1f4e-4a39-9a4b-6c1f2f1f2f1f}\" viewBox=\"0 0 1 1\">\n"
                  "<rect uuid=\"item\"/>\n</svg>\n"
        << QByteArray("{0b0d5c6e-1f4e-4a39-9a4b-6c1f2f1f2f1f}");
    QTest::newRow("uuid text before the root")
        << head + "<!-- uuid=\"comment\" -->\n<svg\n    ov:uuid=\"11111111-2222-3333-4444-555555555555\">"
                  "<g ov:uuid=\"child\"/></svg>\n"
        << QByteArray("11111111-2222-3333-4444-555555555555");
    QTest::newRow("non-ASCII bytes kept") << QByteArray("<svg title=\"\xc3\xa9t\xc3\xa9\" ov:uuid=\"a\">\xe2\x82\xac</svg>")
                                          << QByteArray("a");
    // The uuid of an item below the root must not be taken for the page's own, so this row expects
    // failure.
    QTest::newRow("uuid only on an item") << head + "<svg version=\"1.1\"><rect ov:uuid=\"item\"/></svg>\n"
                                          << QByteArray();
    QTest::newRow("no svg element") << QByteArray("<html uuid=\"x\"/>") << QByteArray();
}

void tst_OvSvgSubsetAdaptor::rewritePageUuid()
{
    QFETCH(QByteArray, page);
    QFETCH(QByteArray, oldValue);
    const QString folder = mDir.filePath(QTest::currentDataTag());
    QVERIFY(QDir().mkpath(folder));
    const QString path = folder + "/page000.svg";
    QVERIFY(writeAll(path, page));
    OvDocumentProxy proxy(folder);
    const QUuid uuid = QUuid::createUuid();

    if (oldValue.isEmpty()) {
        // ignoreMessage also fails the test when the warning does not come, so the refusal has to
        // be reported with this exact path.
        QTest::ignoreMessage(QtWarningMsg,
                             qPrintable(QString("Cannot read UUID from file \"%1\" to set new UUID").arg(path)));
        QVERIFY(!OvSvgSubsetAdaptor::rewritePageUuid(&proxy, 0, uuid));
        QCOMPARE(readAll(path), page);
        return;
    }
    QVERIFY(OvSvgSubsetAdaptor::rewritePageUuid(&proxy, 0, uuid));
    QByteArray expected = page;
    // The value starts 9 bytes after the match, the length of ov:uuid=" itself. The new value has
    // no braces, so the braced row's 38 characters become 36.
    const int at = expected.indexOf("ov:uuid=\"" + oldValue + "\"") + 9;
    expected.replace(at, oldValue.size(), uuid.toString(QUuid::WithoutBraces).toLatin1());
    QCOMPARE(readAll(path), expected);
}

void tst_OvSvgSubsetAdaptor::rewritePageUuidFollowsThePageNumberRule()
{
    const QString folder = mDir.filePath("numbering");
    QVERIFY(QDir().mkpath(folder));
    const QByteArray page("<svg ov:uuid=\"old\"/>");
    QVERIFY(writeAll(folder + "/page001.svg", page));
    OvDocumentProxy proxy(folder);
    // With the title page, index 1 is page001.svg; without it, index 0 is.
    OvSettings::settings()->setValue("DockPalette/TeacherGuideActivatePageZero", true);
    QVERIFY(OvSvgSubsetAdaptor::rewritePageUuid(&proxy, 1, QUuid::createUuid()));
    QVERIFY(readAll(folder + "/page001.svg") != page);
    OvSettings::settings()->setValue("DockPalette/TeacherGuideActivatePageZero", false);
    // The first rewrite already changed the file. Without the old bytes put back, the last
    // comparison would pass even if nothing were rewritten.
    QVERIFY(writeAll(folder + "/page001.svg", page));
    QVERIFY(OvSvgSubsetAdaptor::rewritePageUuid(&proxy, 0, QUuid::createUuid()));
    QVERIFY(readAll(folder + "/page001.svg") != page);
    // The setting outlives this test, so it goes back to true for whatever runs next.
    OvSettings::settings()->setValue("DockPalette/TeacherGuideActivatePageZero", true);
}

void tst_OvSvgSubsetAdaptor::rewritePageUuidWithoutFile()
{
    OvDocumentProxy proxy(mDir.filePath("nothing"));
    QVERIFY(!OvSvgSubsetAdaptor::rewritePageUuid(&proxy, 0, QUuid::createUuid()));
    // A failed call must not leave an empty document folder behind.
    QVERIFY(!QFileInfo::exists(mDir.filePath("nothing")));
}

QTEST_MAIN(tst_OvSvgSubsetAdaptor)
#include "tst_OvSvgSubsetAdaptor.moc"
