/*
 * Checks the repair of old documents, in which pages name videos and audios by absolute paths and
 * widget start files name a movie in a subfolder. Each case writes a small document below one
 * shared temporary folder, runs the repair on it, and compares the bytes and the file listing.
 * Files are first given an old modification time, so a case can tell a file that was left alone
 * from one rewritten with the same bytes. Cases use folders of their own and do not depend on each
 * other.
 */
#include <QtTest>

#include <QTemporaryDir>

#include "MaintenanceFixture.h"
#include "OvStorageTestHelpers.h"
#include "storage/OlvanePelorinTransition.h"

using namespace OvStorageTest;
using namespace OvMaintenanceTest;

namespace {

// A time in whole seconds and in UTC, so that the comparison in untouched() depends neither on the
// local time zone nor on how finely the file system stores times.
const QDateTime longAgo = QDateTime(QDate(2001, 2, 3), QTime(4, 5, 6), Qt::UTC);

// Writes the file with an old modification time, so that a rewrite shows.
void writeOld(const QString &path, const QByteArray &bytes)
{
    QVERIFY(QDir().mkpath(QFileInfo(path).path()));
    // The bytes go first and the time last, since writing would set a new time.
    QVERIFY(writeAll(path, bytes));
    QFile file(path);
    // setFileTime() needs an open file. ReadWrite opens it without cutting off the content just
    // written.
    QVERIFY(file.open(QIODevice::ReadWrite));
    QVERIFY(file.setFileTime(longAgo, QFileDevice::FileModificationTime));
}

// Both conditions are needed: equal bytes alone would also hold for a needless rewrite.
bool untouched(const QString &path, const QByteArray &bytes)
{
    return readAll(path) == bytes && QFileInfo(path).lastModified().toUTC() == longAgo;
}

QByteArray page(const QByteArray &items)
{
    return QByteArray(pageHead()) + items + "</svg>\n";
}

} // namespace

class tst_OlvanePelorinTransition : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void repairPageFile_data();
    void repairPageFile();
    void repairStartFile_data();
    void repairStartFile();
    void emptyDocument();
    void unreadablePageEndsThePagePassOnly();
    void movieNeverLeavesTheWidget();

private:
    // Shared by all cases and removed with the test object; cases keep apart by folder name.
    QTemporaryDir mDir;
};

void tst_OlvanePelorinTransition::initTestCase()
{
    // Test mode turns the standard paths to test locations, away from the user's own settings and
    // data.
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(mDir.isValid());
}

void tst_OlvanePelorinTransition::repairPageFile_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QByteArray>("after"); // null: the file stays as it is

    QTest::newRow("absolute video")
        << page("<video ov:uuid=\"u\" xlink:href=\"file:///C:/Users/x/data/videos/{a}.wmv\" ov:position=\"5\"/>\n")
        << page("<video ov:uuid=\"u\" xlink:href=\"videos/{a}.wmv\" ov:position=\"5\"/>\n");
    // The reference is on a different line from its tag, and its path mixes backslashes with a
    // slash. Two audios in one page show that the repair goes on after the first match.
    QTest::newRow("audio on another line")
        << page("<audio\n ov:uuid=\"u\"\n xlink:href=\"C:\\x\\y/audios/{s}.mp3\"/>\n<audio xlink:href=\"/h/audios/b.mp3\"/>\n")
        << page("<audio\n ov:uuid=\"u\"\n xlink:href=\"audios/{s}.mp3\"/>\n<audio xlink:href=\"audios/b.mp3\"/>\n");
    // A path that already starts at the media folder needs no change, so the file must not even be
    // written again.
    QTest::newRow("already relative")
        << page("<video xlink:href=\"videos/{a}.wmv\"/>\n<audio xlink:href=\"audios/{s}.mp3\"/>\n") << QByteArray();
    QTest::newRow("no media") << page("<image xlink:href=\"images/{p}.png\"/>\n") << QByteArray();
    // A video without the folder must not swallow what lies up to a later
    // video that has it.
    QTest::newRow("elements between kept")
        << page("<video xlink:href=\"http://server/clip.wmv\"/>\n<image xlink:href=\"images/{p}.png\"/>\n"
                "<video xlink:href=\"D:/old/videos/{b}.wmv\"/>\n")
        << page("<video xlink:href=\"http://server/clip.wmv\"/>\n<image xlink:href=\"images/{p}.png\"/>\n"
                "<video xlink:href=\"videos/{b}.wmv\"/>\n");
}

void tst_OlvanePelorinTransition::repairPageFile()
{
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, after);
    // The row name becomes part of the folder name, so row names must differ and must be usable in
    // a path.
    const QString path = mDir.filePath(QStringLiteral("page-%1/page001.svg").arg(QTest::currentDataTag()));
    writeOld(path, before);
    // Success is expected both for pages that change and for those that need nothing.
    QVERIFY(OlvanePelorinTransition().checkDocumentDirectory(QFileInfo(path).path()));
    // isNull() and not isEmpty(): a null array marks "no change", while an empty one would ask for
    // an empty file.
    if (after.isNull())
        QVERIFY(untouched(path, before));
    else
        QCOMPARE(readAll(path), after);
}

void tst_OlvanePelorinTransition::repairStartFile_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QByteArray>("after"); // null: the file stays as it is
    QTest::addColumn<QStringList>("widgetFiles"); // the widget folder afterwards

    // The movie is named twice, in the data attribute and in the param. Both become plain
    // "clip.swf", and the type attribute is dropped from the object.
    const QByteArray legacy =
        "<html><body><object width=\"100\" data=\"C:/Program Files/Old/interactive content/Web/clip.swf\" "
        "type=\"application/x-shockwave-flash\">\n<param name=\"movie\" "
        "value=\"interactive content/Web/clip.swf\"></object></body></html>\n";
    // The movie is copied to the top of the widget, where the new name finds it, and the original
    // stays in its subfolder.
    QTest::newRow("legacy movie")
        << legacy
        << QByteArray("<html><body><object width=\"100\" data=\"clip.swf\">\n<param name=\"movie\" "
                      "value=\"clip.swf\"></object></body></html>\n")
        << QStringList{"clip.swf", "index.htm", "index.html", "interactive content/Web/clip.swf"};
    // The address contains the same subfolder, but it points to a server. Neither the start file
    // nor the widget folder may change.
    QTest::newRow("web movie")
        << QByteArray("<object data=\"http://example.org/interactive content/Web/a.swf\">"
                      "<param name=\"movie\" value=\"http://example.org/interactive content/Web/a.swf\">")
        << QByteArray() << QStringList{"index.htm", "index.html", "interactive content/Web/clip.swf"};
    QTest::newRow("no movie")
        << QByteArray("<html><body>clock</body></html>\n") << QByteArray()
        << QStringList{"index.htm", "index.html", "interactive content/Web/clip.swf"};
}

void tst_OlvanePelorinTransition::repairStartFile()
{
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, after);
    QFETCH(QStringList, widgetFiles);
    const QString doc = mDir.filePath(QStringLiteral("widget-%1").arg(QTest::currentDataTag()));
    const QString widget = doc + "/widgets/{w}.wgt";
    // The movie is present in every row, so an unwanted copy would show in the listing of the rows
    // that expect none.
    writeFiles(widget, {"interactive content/Web/clip.swf"});
    // Both spellings of the start file are written, because the repair must treat index.html and
    // index.htm alike.
    writeOld(widget + "/index.html", before);
    writeOld(widget + "/index.htm", before);

    QVERIFY(OlvanePelorinTransition().checkDocumentDirectory(doc));
    for (const QString &file : {widget + "/index.html", widget + "/index.htm"}) {
        if (after.isNull())
            QVERIFY(untouched(file, before));
        else
            QCOMPARE(readAll(file), after);
    }
    QCOMPARE(findFiles(widget), widgetFiles);
}

// A document with neither pages nor widgets counts as a success, and files of other kinds are left
// as they are.
void tst_OlvanePelorinTransition::emptyDocument()
{
    const QString doc = mDir.filePath("empty");
    writeOld(doc + "/metadata.rdf", "m");
    QVERIFY(OlvanePelorinTransition().checkDocumentDirectory(doc));
    QVERIFY(untouched(doc + "/metadata.rdf", "m"));
    QCOMPARE(findFiles(doc), QStringList({"metadata.rdf"}));
}

void tst_OlvanePelorinTransition::unreadablePageEndsThePagePassOnly()
{
    const QString doc = mDir.filePath("unreadable");
    // A folder named like a page sorts first and cannot be read as a file.
    QVERIFY(QDir().mkpath(doc + "/page000.svg"));
    // This page would need a repair, so finding it untouched proves that the page pass stopped at
    // page000.svg.
    const QByteArray later = page("<video xlink:href=\"/x/videos/{a}.wmv\"/>\n");
    writeOld(doc + "/page001.svg", later);
    writeOld(doc + "/widgets/{w}.wgt/index.html",
             "<param name=\"movie\" value=\"interactive content/Web/m.swf\">");

    // The failed page pass makes the result false, yet the widget is still repaired. Its movie
    // m.swf is not on disk, which does not stop the start file from being rewritten.
    QVERIFY(!OlvanePelorinTransition().checkDocumentDirectory(doc));
    QVERIFY(untouched(doc + "/page001.svg", later));
    QCOMPARE(readAll(doc + "/widgets/{w}.wgt/index.html"), QByteArray("<param name=\"movie\" value=\"m.swf\">"));
}

void tst_OlvanePelorinTransition::movieNeverLeavesTheWidget()
{
    const QString root = mDir.filePath("escape");
    const QString widget = root + "/doc/widgets/{w}.wgt";
    // secret.swf lies outside the document, three folders above the widget's content:
    // "../../../secret.swf" climbs over widgets and doc to the root folder.
    writeFiles(root, {"secret.swf", "doc/widgets/{w}.wgt/interactive content/Web/x.swf"});
    QVERIFY(QFile::link(root + "/secret.swf", widget + "/link.swf"));
    // Four ways to point out of the widget: parent steps after the known subfolder, parent steps
    // alone, an absolute path, and a path that runs through a link.
    const QStringList starts{
        "<param name=\"movie\" value=\"interactive content/Web/../../../../evil.swf\">",
        "<param name=\"movie\" value=\"../../../secret.swf\">",
        "<param name=\"movie\" value=\"" + root + "/interactive content/Web/secret.swf\">",
        "<param name=\"movie\" value=\"link.swf/interactive content/Web/copied.swf\">",
    };
    for (const QString &start : starts) {
        QVERIFY(writeAll(widget + "/index.html", start.toUtf8()));
        // The start file is repaired directly, one content after the other. The result must be
        // true for each; whether a file was brought in or put elsewhere is settled by the listing
        // at the end.
        QVERIFY(OlvanePelorinTransition().repairStartFile(widget + "/index.html"));
    }
    // A document whose widgets folder is a link leaves the linked widgets alone.
    const QString linked = root + "/linked";
    QVERIFY(QDir().mkpath(linked));
    QVERIFY(QFile::link(root + "/doc/widgets", linked + "/widgets"));
    // x.swf exists in the widget, so this start file would be repaired if the linked folder were
    // entered. That makes the untouched check meaningful.
    const QByteArray legacy = "<param name=\"movie\" value=\"interactive content/Web/x.swf\">";
    writeOld(widget + "/index.html", legacy);
    QVERIFY(OlvanePelorinTransition().checkDocumentDirectory(linked));
    QVERIFY(untouched(widget + "/index.html", legacy));

    // The whole tree is compared once, after all the cases: no evil.swf or copied.swf anywhere,
    // and no x.swf at the top of the widget. "linked/widgets" appears as a link and is not
    // entered.
    QCOMPARE(findFiles(root), QStringList({"doc/widgets/{w}.wgt/index.html",
                                           "doc/widgets/{w}.wgt/interactive content/Web/x.swf",
                                           "doc/widgets/{w}.wgt/link.swf", "linked/widgets", "secret.swf"}));
}

// Nothing here needs a window system, so the test runs with a core application only.
QTEST_GUILESS_MAIN(tst_OlvanePelorinTransition)
#include "tst_OlvanePelorinTransition.moc"
