/*
 * Exercises the path functions of OvTeacherGuideObjects against a real folder tree on disk. Before
 * a test function or data row runs, init rebuilds that tree in one shared temporary folder: a
 * document with a stored file, a page and two links, plus bait files beside the document. The
 * tests then pass document-relative paths to the functions and check both the returned value and
 * what is left on disk. One table of paths serves the resolving test and the removing test.
 */
#include "teacherguide/OvTeacherGuideObjects.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

bool writeFile(const QString &path, const QByteArray &bytes = "x")
{
    // Parent folders are made first because QFile creates a file but not the folders above it.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

// The guide's stored files are reached only inside the document's
// teacherGuideObjects folder, whatever path a page file names.
class tst_OvTeacherGuideObjects : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void pathsThatLeaveTheFolderResolveToNothing_data();
    void pathsThatLeaveTheFolderResolveToNothing();
    void removingAHostilePathKeepsEverythingOutside_data();
    void removingAHostilePathKeepsEverythingOutside();
    void removalTakesEmptiedFoldersUpToTheGuideFolder();
    void removesAFolderTreeButNotThroughALink();
    void storedFilesGetAFolderOfTheirOwn();
    void relativePathOnlyOfPathsInside();

private:
    // The document is a subfolder of mDir, so a path that climbs out with ".." lands on real files
    // next to it that a test can check.
    QString doc() const { return mDir.filePath("doc"); }
    QTemporaryDir mDir;
};

void tst_OvTeacherGuideObjects::init()
{
    // QtTest calls init before each test function and each data row, so files removed by one row
    // are back for the next. This also deletes mDir's own folder; the mkpath below recreates it.
    QDir(mDir.path()).removeRecursively();
    QVERIFY(QDir().mkpath(doc() + "/teacherGuideObjects/files/{a}"));
    QVERIFY(writeFile(doc() + "/teacherGuideObjects/files/{a}/report.pdf"));
    QVERIFY(writeFile(doc() + "/page001.svg"));
    QVERIFY(writeFile(mDir.filePath("victim")));
    QVERIFY(QDir().mkpath(mDir.filePath("outside/folder")));
    QVERIFY(writeFile(mDir.filePath("outside/folder/kept")));
    // As text, a path through "linked" stays under teacherGuideObjects, yet on disk it leads to
    // the sibling folder "outside".
    QVERIFY(QFile::link(mDir.filePath("outside"), doc() + "/teacherGuideObjects/linked"));
    QVERIFY(QFile::link(mDir.filePath("victim"), doc() + "/teacherGuideObjects/victimLink"));
}

void tst_OvTeacherGuideObjects::pathsThatLeaveTheFolderResolveToNothing_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("inside");
    QTest::newRow("stored file") << "teacherGuideObjects/files/{a}/report.pdf" << true;
    // Folder {b} does not exist: a path is accepted for where it lies, not for whether something
    // is there yet.
    QTest::newRow("not yet made") << "teacherGuideObjects/files/{b}/new.pdf" << true;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("absolute") << mDir.filePath("victim") << false;
    // From doc, the first ".." returns to doc and the second to mDir, so this names the existing
    // file "victim".
    QTest::newRow("up and out") << "teacherGuideObjects/../../victim" << false;
    QTest::newRow("up to a page") << "teacherGuideObjects/../page001.svg" << false;
    QTest::newRow("the folder itself") << "teacherGuideObjects" << false;
    QTest::newRow("the folder with a slash") << "teacherGuideObjects/" << false;
    QTest::newRow("other first segment") << "page001.svg" << false;
    QTest::newRow("through a link") << "teacherGuideObjects/linked/folder/kept" << false;
}

void tst_OvTeacherGuideObjects::pathsThatLeaveTheFolderResolveToNothing()
{
    QFETCH(QString, path);
    QFETCH(bool, inside);
    // Only emptiness is compared: an empty result means the path was refused.
    QCOMPARE(!OvTeacherGuideObjects::resolve(doc(), path).isEmpty(), inside);
}

void tst_OvTeacherGuideObjects::removingAHostilePathKeepsEverythingOutside_data()
{
    pathsThatLeaveTheFolderResolveToNothing_data();
}

void tst_OvTeacherGuideObjects::removingAHostilePathKeepsEverythingOutside()
{
    QFETCH(QString, path);
    QFETCH(bool, inside);
    // The table is shared with the resolving test, and its inside rows name paths that may be
    // removed.
    if (inside)
        QSKIP("a path inside the folder");
    QVERIFY(!OvTeacherGuideObjects::remove(doc(), path));
    QVERIFY(QFile::exists(mDir.filePath("victim")));
    QVERIFY(QFile::exists(mDir.filePath("outside/folder/kept")));
    QVERIFY(QFile::exists(doc() + "/page001.svg"));
    QVERIFY(QFile::exists(doc() + "/teacherGuideObjects/files/{a}/report.pdf"));
    QVERIFY(OvTeacherGuideObjects::existingFile(doc(), path).isEmpty());
}

void tst_OvTeacherGuideObjects::removalTakesEmptiedFoldersUpToTheGuideFolder()
{
    QVERIFY(OvTeacherGuideObjects::remove(doc(), "teacherGuideObjects/files/{a}/report.pdf"));
    // Only the file was named, but its removal emptied {a}, and removing {a} emptied files, so
    // both went.
    QVERIFY(!QFileInfo::exists(doc() + "/teacherGuideObjects/files"));
    QVERIFY(QFileInfo(doc() + "/teacherGuideObjects").isDir());
    // A link that points outside is removed as a link; its target stays.
    QVERIFY(OvTeacherGuideObjects::existingFile(doc(), "teacherGuideObjects/victimLink").isEmpty());
    // A link as the last segment may be removed, while a path that continues through a link is
    // refused, as the "through a link" row shows.
    QVERIFY(OvTeacherGuideObjects::remove(doc(), "teacherGuideObjects/victimLink"));
    // isSymLink looks at the link itself, whereas exists would follow it to its target.
    QVERIFY(!QFileInfo(doc() + "/teacherGuideObjects/victimLink").isSymLink());
    QVERIFY(QFile::exists(mDir.filePath("victim")));
    QVERIFY(QFileInfo(doc() + "/teacherGuideObjects").isDir());
}

void tst_OvTeacherGuideObjects::removesAFolderTreeButNotThroughALink()
{
    QVERIFY(writeFile(doc() + "/teacherGuideObjects/{w}.wgt/index.html"));
    // A recursive removal that followed this link would delete "kept" in the outside folder.
    QVERIFY(QFile::link(mDir.filePath("outside/folder"), doc() + "/teacherGuideObjects/{w}.wgt/inner"));
    QVERIFY(OvTeacherGuideObjects::remove(doc(), "teacherGuideObjects/{w}.wgt"));
    QVERIFY(!QFileInfo::exists(doc() + "/teacherGuideObjects/{w}.wgt"));
    QVERIFY(QFile::exists(mDir.filePath("outside/folder/kept")));
    QVERIFY(OvTeacherGuideObjects::remove(doc(), "teacherGuideObjects/linked"));
    QVERIFY(QFile::exists(mDir.filePath("outside/folder/kept")));
}

void tst_OvTeacherGuideObjects::storedFilesGetAFolderOfTheirOwn()
{
    QVERIFY(writeFile(mDir.filePath("report.pdf"), "content"));
    const QString first = OvTeacherGuideObjects::storeFile(doc(), mDir.filePath("report.pdf"));
    // Storing the same source again must not reuse or overwrite the first copy.
    const QString second = OvTeacherGuideObjects::storeFile(doc(), mDir.filePath("report.pdf"));
    // The braces hold 32 lower-case hex digits and 4 hyphens, 36 characters, the text form of a
    // UUID.
    const QRegularExpression form(R"(^teacherGuideObjects/files/\{[0-9a-f-]{36}\}/report\.pdf$)");
    QVERIFY2(form.match(first).hasMatch(), qPrintable(first));
    QVERIFY(form.match(second).hasMatch());
    QVERIFY(first != second);
    // storeFile returns a path relative to the document, so the document folder goes in front to
    // open the copy.
    QFile copy(doc() + "/" + first);
    QVERIFY(copy.open(QIODevice::ReadOnly));
    QCOMPARE(copy.readAll(), QByteArray("content"));

    QString error;
    // A missing source yields an empty path and fills the optional error text.
    QVERIFY(OvTeacherGuideObjects::storeFile(doc(), mDir.filePath("missing.pdf"), &error).isEmpty());
    QVERIFY(!error.isEmpty());
}

void tst_OvTeacherGuideObjects::relativePathOnlyOfPathsInside()
{
    // No such file was created, so the result depends on the path alone.
    QCOMPARE(OvTeacherGuideObjects::relativePath(doc(), doc() + "/teacherGuideObjects/{u}.png"),
             QString("teacherGuideObjects/{u}.png"));
    QCOMPARE(OvTeacherGuideObjects::relativePath(doc(), doc() + "/"), QString());
    // This begins with the guide folder's path as text but leads to doc/page001.svg, so comparing
    // prefixes without resolving ".." would wrongly accept it.
    QCOMPARE(OvTeacherGuideObjects::relativePath(doc(), doc() + "/teacherGuideObjects/../page001.svg"), QString());
    QCOMPARE(OvTeacherGuideObjects::relativePath(doc(), QString()), QString());
}

QTEST_GUILESS_MAIN(tst_OvTeacherGuideObjects)
#include "tst_OvTeacherGuideObjects.moc"
