/*
 * Checks that cleaning a document removes the media no page names and keeps the rest, and that it
 * removes nothing at all when a page cannot be read or is not saved. The cases build a folder,
 * open a document proxy on it, run the cleaner and compare the complete file listing, so a file
 * too many fails as surely as one too few. Two static helpers, which derive a key and a thumbnail
 * path from a name, are tested apart with plain strings. The last case surrounds the document with
 * links and outward references and checks the neighbouring folders.
 */
#include <QtTest>

#include <QTemporaryDir>

#include "MaintenanceFixture.h"
#include "OvStorageTestHelpers.h"
#include "documents/OvDocumentProxy.h"
#include "scene/OvGraphicsScene.h"
#include "storage/OvDocumentCleaner.h"

using namespace OvStorageTest;
using namespace OvMaintenanceTest;

class tst_OvDocumentCleaner : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void uuidKey_data();
    void uuidKey();
    void widgetThumbnailPath_data();
    void widgetThumbnailPath();
    void removesExactlyTheOrphans();
    void documentWithoutPages();
    void keepsEverything_data();
    void keepsEverything();
    void neverLeavesTheDocument();

private:
    // Gives the path only. The folder comes into being when files are written to it.
    QString newFolder(const QString &name) { return mDir.filePath(name); }
    QTemporaryDir mDir;
};

void tst_OvDocumentCleaner::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(mDir.isValid());
}

void tst_OvDocumentCleaner::uuidKey_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("key");
    QTest::newRow("picture") << "{0b0d5c6e-1f4e-4a39-9a4b-6c1f2f1f2f1f}.png"
                             << "{0b0d5c6e-1f4e-4a39-9a4b-6c1f2f1f2f1f}";
    QTest::newRow("reference") << "images/{abc}.png" << "{abc}";
    // The key starts at the last opening brace, so of "widgets/{a}/{b}.wgt" only "{b}" remains.
    QTest::newRow("last braced group") << "widgets/{a}/{b}.wgt" << "{b}";
    // It ends at the last closing brace, not the first one after the start: "{a}x}.png" gives
    // "{a}x}".
    QTest::newRow("to the last closing brace") << "{a}x}.png" << "{a}x}";
    QTest::newRow("no braces") << "plain.png" << QString();
    QTest::newRow("empty") << "" << QString();
    // Braces with nothing between them make no key, the same as no braces.
    QTest::newRow("empty braces") << "{}.png" << QString();
}

void tst_OvDocumentCleaner::uuidKey()
{
    QFETCH(QString, text);
    QFETCH(QString, key);
    const QString result = OvDocumentCleaner::uuidKey(text);
    QCOMPARE(result, key);
    // QCOMPARE takes a null and an empty string as equal, so the null result that means "no key"
    // needs a check of its own.
    QCOMPARE(result.isNull(), key.isNull());
}

void tst_OvDocumentCleaner::widgetThumbnailPath_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("snapshot");
    QTest::newRow("widget") << "/d/widgets/{k}.wgt" << "/d/widgets/k.png";
    // Braces are dropped from the file name alone; a folder higher up keeps its own.
    QTest::newRow("braces above") << "/d/{x}/widgets/{k}.wgt" << "/d/{x}/widgets/k.png";
    // Only the lower case ending .wgt turns into .png. With .WGT the braces still go, but the
    // ending stays.
    QTest::newRow("case kept") << "/d/widgets/{k}.WGT" << "/d/widgets/k.WGT";
    QTest::newRow("empty") << "" << "";
}

void tst_OvDocumentCleaner::widgetThumbnailPath()
{
    QFETCH(QString, path);
    QFETCH(QString, snapshot);
    QCOMPARE(OvDocumentCleaner::widgetThumbnailPath(path), snapshot);
}

void tst_OvDocumentCleaner::removesExactlyTheOrphans()
{
    const QString folder = newFolder("full");
    makeDocument(folder);
    // A second page with a picture of its own: references must be gathered from all pages before
    // anything is removed, or {second}.png would be lost.
    QVERIFY(writeAll(folder + "/page001.svg",
                     QByteArray(pageHead()) + "<image xlink:href=\"images/{second}.png\"/></svg>\n"));
    writeFiles(folder, {"images/{second}.png"});

    QStringList expected = referencedFiles() + orphansKeptByCleaner()
                           + QStringList{"page000.svg", "page001.svg", "images/{second}.png"};
    expected.sort();

    OvDocumentProxy document(folder);
    // Must be set before the call. QtTest also fails the case if the announced message never
    // comes.
    QTest::ignoreMessage(QtDebugMsg, "Ok on cure");
    QVERIFY(OvDocumentCleaner().cure(&document));
    QCOMPARE(findFiles(folder), expected);
    // The orphaned widget went as a whole, and no empty folder stays.
    QVERIFY(!QFileInfo::exists(folder + "/widgets/{wgt-orphan}.wgt"));
    // The folder lost {dup}.mp4 but still holds {vid}.mp4, so it has to remain. The listing names
    // no folders, hence the direct check.
    QVERIFY(QFileInfo(folder + "/videos").isDir());
}

void tst_OvDocumentCleaner::documentWithoutPages()
{
    const QString folder = newFolder("nopages");
    // With no page there are no references, so the braced picture and video go. The picture
    // without braces and the PDF stay, as in the full document.
    writeFiles(folder, {"videos/{last}.mp4", "images/{a}.png", "images/keep.png", "objects/{p}.pdf"});
    OvDocumentProxy document(folder);
    QVERIFY(OvDocumentCleaner().cure(&document));
    QCOMPARE(findFiles(folder), QStringList({"images/keep.png", "objects/{p}.pdf"}));
    // The last video is gone, and its emptied folder goes with it.
    QVERIFY(!QFileInfo::exists(folder + "/videos"));
}

void tst_OvDocumentCleaner::keepsEverything_data()
{
    QTest::addColumn<QByteArray>("otherPage"); // null: an unsaved scene instead
    QTest::addColumn<QString>("message");
    QTest::newRow("truncated page") << QByteArray("<svg><image xlink:href=\"images/{x}.png\"") << "cannot be read";
    // An empty array is not a null one, so this row writes a page file of zero bytes and does not
    // fall into the unsaved scene case.
    QTest::newRow("empty page") << QByteArray("") << "cannot be read";
    QTest::newRow("unsaved page") << QByteArray() << "is not saved";
    QTest::newRow("page nested 30,000 deep") << nestedPage(30000) << "cannot be read";
    // /dev/zero filled the memory. (A named pipe is no file the cleaner lists.)
    QTest::newRow("page linked to /dev/zero") << QByteArray("<zero>") << "cannot be read";
}

void tst_OvDocumentCleaner::keepsEverything()
{
    QFETCH(QByteArray, otherPage);
    QFETCH(QString, message);
    const QString folder = newFolder(QStringLiteral("keep-%1").arg(QTest::currentDataTag()));
    // The document is full of orphans and page000.svg is readable. A cleaner that merely skipped
    // the bad page would delete files, and the listing would show it.
    makeDocument(folder);
    OvDocumentProxy document(folder);
    if (otherPage.isNull()) {
        // A new scene holds changes that no page file shows yet.
        auto *scene = new OvGraphicsScene(&document, false);
        QVERIFY(scene->isModified());
    } else if (otherPage == "<zero>") {
        QVERIFY(linkToEndlessDevice(folder + "/page001.svg"));
    } else {
        QVERIFY(writeAll(folder + "/page001.svg", otherPage));
    }
    // Taken after the second page is in place, so that page, or the link that stands for it, must
    // survive too.
    const QStringList before = findFiles(folder);

    QTest::ignoreMessage(QtDebugMsg, QRegularExpression(message));
    // The refusal is reported by the return value as well as by the message.
    QVERIFY(!OvDocumentCleaner().cure(&document));
    QCOMPARE(findFiles(folder), before);
}

void tst_OvDocumentCleaner::neverLeavesTheDocument()
{
    const QString root = newFolder("hostile");
    const QString folder = root + "/doc";
    // victim is laid out like a widget package. No page names precious.png, so it would count as
    // an unused object if the cleaner followed a reference there.
    writeFiles(root, {"victim/objects/precious.png", "outside/precious.txt", "outside/dir/precious.txt"});
    QVERIFY(QDir().mkpath(folder));
    // The widget sources lead out by a parent step, by a parent step behind a proper start, by an
    // absolute path, and by a name that looks right but is a link on disk.
    QVERIFY(writeAll(folder + "/page000.svg",
                     QByteArray(pageHead())
                         + "<foreignObject ov:src=\"../victim\"/>\n"
                           "<foreignObject ov:src=\"widgets/../../victim\"/>\n"
                           "<foreignObject ov:src=\"" + root.toUtf8() + "/victim\"/>\n"
                           "<foreignObject ov:src=\"widgets/{out}.wgt\"/>\n"
                           "<image xlink:href=\"../outside/precious.txt\"/>\n</svg>\n"));
    // An ordinary orphan, so that the run has real work to do and does not pass by doing nothing.
    writeFiles(folder, {"widgets/{orphan}.wgt/index.html"});
    // Links that the document carries, as an unpacked archive may.
    QVERIFY(QDir().mkpath(folder + "/images"));
    QVERIFY(QFile::link(root + "/outside/precious.txt", folder + "/images/{link}.png"));
    QVERIFY(QFile::link(root + "/outside", folder + "/images/{dirlink}.wgt"));
    QVERIFY(QFile::link(root + "/victim", folder + "/widgets/{out}.wgt"));
    writeFiles(root, {"pictures/{mine}.png"});
    // Here a whole media folder is a link. {mine}.png has a braced name that no page uses, so it
    // would be removed if the cleaner went through the link.
    QVERIFY(QFile::link(root + "/pictures", folder + "/audios"));

    OvDocumentProxy document(folder);
    QVERIFY(OvDocumentCleaner().cure(&document));
    // The targets of the links are compared in full, because deleting through a link would show
    // there and not in the document.
    QCOMPARE(findFiles(root + "/victim"), QStringList({"objects/precious.png"}));
    QCOMPARE(findFiles(root + "/outside"), QStringList({"dir/precious.txt", "precious.txt"}));
    QCOMPARE(findFiles(root + "/pictures"), QStringList({"{mine}.png"}));
    // The orphaned links themselves are gone; the referenced one stays.
    QCOMPARE(findFiles(folder), QStringList({"audios", "page000.svg", "widgets/{out}.wgt"}));
}

// The unsaved page case builds a graphics scene, so this test does not use the guiless main.
QTEST_MAIN(tst_OvDocumentCleaner)
#include "tst_OvDocumentCleaner.moc"
