/*
 * Judges the opener by the traces it leaves: the spy records the addresses handed to the desktop,
 * while the board records messages and the web addresses it was told to load. The document and its
 * files are made once, as no test changes them, and init() empties the three records before every
 * test and data row. A refusal must leave one message and nothing opened.
 */
#include "FileHandlerSpy.h"
#include "OvTestEnvironment.h"

#include "documents/OvDocumentProxy.h"
#include "teacherguide/OvTGOpener.h"

#include <QDesktopServices>
#include <QDir>
#include <QTemporaryDir>
#include <QUrl>
#include <QWidget>
#include <QtTest>

#include <memory>

// What a click on a guide row opens: stored files of the document only,
// web addresses only.
class tst_OvTGOpener : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void storedFileOpensWithTheDesktop();
    void missingOrOutsideFilesAreNotFound_data();
    void missingOrOutsideFilesAreNotFound();
    void onlyWebAddressesOpen_data();
    void onlyWebAddressesOpen();

private:
    // Valid from initTestCase() on, which makes the document once for all tests.
    QString doc() const { return mDocument->persistencePath(); }

    std::unique_ptr<OvTestEnvironment> mEnvironment;
    QTemporaryDir mDir;
    std::unique_ptr<OvDocumentProxy> mDocument;
    FileHandlerSpy mHandler;
};

void tst_OvTGOpener::initTestCase()
{
    mEnvironment.reset(new OvTestEnvironment);
    mDocument.reset(new OvDocumentProxy(mDir.filePath("doc")));
    mEnvironment->board.document = mDocument.get();
    QVERIFY(QDir().mkpath(doc() + "/teacherGuideObjects/files/{u}"));
    // One file in the guide folder, one beside the document and one in the document's root. They
    // stay empty, as opening them for writing is enough to create them.
    for (const QString &path : {doc() + "/teacherGuideObjects/files/{u}/plan.pdf", mDir.filePath("victim.sh"),
                                doc() + "/page001.svg"}) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
}

void tst_OvTGOpener::cleanupTestCase()
{
    mEnvironment->board.document = nullptr;
}

void tst_OvTGOpener::init()
{
    // The tests compare whole lists and counts, so an entry left by the row before would fail the
    // next one.
    mEnvironment->board.messages.clear();
    mEnvironment->board.loadedUrls.clear();
    mHandler.opened.clear();
}

void tst_OvTGOpener::storedFileOpensWithTheDesktop()
{
    QWidget row;
    // A cursor other than the default, so that the check after the call notices if the row does
    // not have its own cursor back.
    row.setCursor(Qt::PointingHandCursor);
    QVERIFY(OvTGOpener::openFile("teacherGuideObjects/files/{u}/plan.pdf", &row));
    QCOMPARE(mHandler.opened, QList<QUrl>{QUrl::fromLocalFile(doc() + "/teacherGuideObjects/files/{u}/plan.pdf")});
    // A local file's address has three slashes, not four.
    QVERIFY(mHandler.opened.first().toString().startsWith("file:///"));
    QVERIFY(!mHandler.opened.first().toString().startsWith("file:////"));
    QCOMPARE(row.cursor().shape(), Qt::PointingHandCursor);
    QVERIFY(mEnvironment->board.messages.isEmpty());
}

void tst_OvTGOpener::missingOrOutsideFilesAreNotFound_data()
{
    QTest::addColumn<QString>("path");
    QTest::newRow("empty") << "";
    QTest::newRow("deleted") << "teacherGuideObjects/files/{u}/gone.pdf";
    // Two steps up from teacherGuideObjects lead out of the document to a file that does exist, so
    // mere absence cannot explain the refusal.
    QTest::newRow("escaping") << "teacherGuideObjects/../../victim.sh";
    // This file exists inside the document, but outside its guide folder.
    QTest::newRow("a page") << "page001.svg";
    // A null string marks the absolute path that the test fills in; the "" of the first row is not
    // null and is used as it is.
    QTest::newRow("absolute") << QString();
}

void tst_OvTGOpener::missingOrOutsideFilesAreNotFound()
{
    QFETCH(QString, path);
    if (path.isNull())
        path = mDir.filePath("victim.sh");
    QVERIFY(!OvTGOpener::openFile(path));
    QCOMPARE(mEnvironment->board.messages, QStringList{"File not found"});
    QVERIFY(mHandler.opened.isEmpty());
}

void tst_OvTGOpener::onlyWebAddressesOpen_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<bool>("opens");
    QTest::newRow("http") << "http://example.org/a" << true;
    QTest::newRow("https") << "https://example.org/" << true;
    QTest::newRow("ftp") << "ftp://example.org/f.txt" << true;
    QTest::newRow("file") << "file:///etc/passwd" << false;
    QTest::newRow("javascript") << "javascript:alert(1)" << false;
    // The opener does not complete an address: the link entry does that while the teacher edits.
    QTest::newRow("no scheme") << "example.org" << false;
    QTest::newRow("empty") << "" << false;
}

void tst_OvTGOpener::onlyWebAddressesOpen()
{
    QFETCH(QString, url);
    QFETCH(bool, opens);
    QCOMPARE(OvTGOpener::openLink(url), opens);
    // The address must reach the board exactly as given, once, or not at all.
    QCOMPARE(mEnvironment->board.loadedUrls, opens ? QStringList{url} : QStringList());
    QCOMPARE(mEnvironment->board.messages.size(), opens ? 0 : 1);
}

QTEST_MAIN(tst_OvTGOpener)
#include "tst_OvTGOpener.moc"
