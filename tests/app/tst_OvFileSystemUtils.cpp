/*
 * Runs the file system helpers against real files, folders, links and pipes, then compares both
 * what they return and what is left on disk. Qt Test calls initTestCase once and init before each
 * test function and each data row, so a test starts in an empty work folder. Functions ending in
 * _data fill the table that the function without that ending reads with QFETCH. The temp folder
 * tests leave the work folder: they use the system temp location and a process-wide list of
 * recorded folders, so they depend on which names are free there and on the list being worked off
 * before they end.
 */
#include <QtTest>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <zlib.h>

#include <sys/stat.h>
#include <unistd.h>

#include "app/OvFileSystemUtils.h"
#include "app/OvSettings.h"
#include "documents/OvDocumentContainer.h"

#include "OvTestFiles.h"

class tst_OvFileSystemUtils : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void pathTexts_data();
    void pathTexts();
    void extension_data();
    void extension();
    void thumbnailPath();
    void digitFileFormat_data();
    void digitFileFormat();
    void isSubPathOf_data();
    void isSubPathOf();

    void copyFile();
    void copyDir();
    void copyDirIntoItselfIsRefused();
    void deleteDir();
    void guardedArguments();
    void linksInTreeAreLeftAlone();
    void renameKeepsExtension();

    void tempDirsArePrivateAndRemovedAtExit();
    void tempDirSkipsPlantedNames();
    void foldersOfEndedRunsAreRemoved();
    void nextAvailableNames();

    void allFiles();
    void allElementsInDirectory();
    void firstExistingFileFromList();
    void readTextFile();
    void readRegularFile_data();
    void readRegularFile();
    void makePrivateFolder_data();
    void makePrivateFolder();
    void pictureOfTooManyPixelsIsNotDecoded();

private:
    // Root of all the work folders; QTemporaryDir deletes it with its content when the test object
    // is destroyed.
    QTemporaryDir m_tmp;
    // Set anew by init. It is named after the function, not the data row, so all rows of one
    // function use the same path.
    QString m_work;
};

void tst_OvFileSystemUtils::initTestCase()
{
    // Has to run before anything asks QStandardPaths for a settings or data folder, so that those
    // lead to test folders and not to the user's own. TempLocation is not redirected by this mode,
    // which is why the temp folder tests meet the real one.
    QStandardPaths::setTestModeEnabled(true);
    // A failure here stops the run before the first test function, as every work path is built on
    // this folder.
    QVERIFY(m_tmp.isValid());
}

void tst_OvFileSystemUtils::init()
{
    m_work = m_tmp.path() + "/" + QTest::currentTestFunction();
    // Rows share the folder, so the leftovers of the row before must go first. Otherwise the link
    // row of makePrivateFolder would find the folder made by the row before it and could not
    // create its link.
    QDir(m_work).removeRecursively();
    QVERIFY(QDir().mkpath(m_work));
}

void tst_OvFileSystemUtils::pathTexts_data()
{
    // Names the helper to call, which lets three text functions share one table. pathTexts sends
    // everything other than prefix and normalize to cleanName.
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("expected");

    QTest::newRow("file url") << "prefix" << "file:///home/a/pic.png" << "/home/a/pic.png";
    QTest::newRow("prefix is case-sensitive") << "prefix" << "FILE:///home/a" << "FILE:///home/a";
    QTest::newRow("no prefix") << "prefix" << "/home/a" << "/home/a";
    // Only the form with three slashes is a local path. After two slashes a host name follows, so
    // the text must come back unchanged.
    QTest::newRow("two slashes only") << "prefix" << "file://host/a" << "file://host/a";
    QTest::newRow("backslashes") << "normalize" << "C:\\a\\b/c" << "C:/a/b/c";
    QTest::newRow("clean") << "clean" << "a:b?c.png" << "abc.png";
    QTest::newRow("clean all") << "clean" << "/:?*\\<>|\"x\"" << "\"x\"";
}

void tst_OvFileSystemUtils::pathTexts()
{
    QFETCH(QString, operation);
    QFETCH(QString, input);
    QFETCH(QString, expected);
    if (operation == "prefix")
        QCOMPARE(OvFileSystemUtils::removeLocalFilePrefix(input), expected);
    else if (operation == "normalize")
        QCOMPARE(OvFileSystemUtils::normalizeFilePath(input), expected);
    else
        QCOMPARE(OvFileSystemUtils::cleanName(input), expected);
}

void tst_OvFileSystemUtils::extension_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("expected");
    QTest::newRow("upper case") << "photo.JPG" << "jpg";
    // A dot in first place marks a hidden file and does not begin an extension.
    QTest::newRow("hidden") << ".hidden" << "";
    QTest::newRow("none") << "noext" << "";
    // Widget packages can be folders, so a separator at the end, slash or backslash, must not hide
    // the extension before it.
    QTest::newRow("package folder") << "clock.wgt/" << "wgt";
    QTest::newRow("backslash") << "clock.wgt\\" << "wgt";
    QTest::newRow("last dot") << "a/x.tar.gz" << "gz";
    QTest::newRow("dot in folder") << "/a.b/c" << "b/c";
}

void tst_OvFileSystemUtils::extension()
{
    QFETCH(QString, path);
    QFETCH(QString, expected);
    QCOMPARE(OvFileSystemUtils::extension(path), expected);
}

void tst_OvFileSystemUtils::thumbnailPath()
{
    // Only the last extension is replaced, so the inner dot survives, and the thumbnail is a png
    // even for a jpg source.
    QCOMPARE(OvFileSystemUtils::thumbnailPath("/a/b/x.y.jpg"), QStringLiteral("/a/b/x.y.thumbnail.png"));
}

void tst_OvFileSystemUtils::digitFileFormat_data()
{
    QTest::addColumn<QString>("pattern");
    // Scene indexes count from zero. Without a title page the number in the name is the index plus
    // one, with a title page it is the index itself: index 4 gives 005 or 004.
    QTest::addColumn<int>("sceneIndex");
    QTest::addColumn<bool>("titlePage");
    QTest::addColumn<QString>("expected");
    QTest::newRow("first, no title page") << "page%1.svg" << 0 << false << "page001.svg";
    QTest::newRow("first, title page") << "page%1.svg" << 0 << true << "page000.svg";
    QTest::newRow("fifth, no title page") << "page%1.svg" << 4 << false << "page005.svg";
    QTest::newRow("fifth, title page") << "page%1.svg" << 4 << true << "page004.svg";
    // Three digits are a minimum width, not a limit: index 999 becomes page 1000 and keeps its
    // four digits.
    QTest::newRow("four digits") << "page%1.svg" << 999 << false << "page1000.svg";
    QTest::newRow("thumbnail") << "/page%1.thumbnail.jpg" << 41 << false << "/page042.thumbnail.jpg";
}

void tst_OvFileSystemUtils::digitFileFormat()
{
    QFETCH(QString, pattern);
    QFETCH(int, sceneIndex);
    QFETCH(bool, titlePage);
    QFETCH(QString, expected);
    // Must be set before pageFromSceneIndex is called, since the two rows with index 0 differ in
    // nothing else. The value is not put back; each row sets its own.
    OvSettings::settings()->setValue("DockPalette/TeacherGuideActivatePageZero", titlePage);
    const int page = OvDocumentContainer::pageFromSceneIndex(sceneIndex);
    QCOMPARE(OvFileSystemUtils::digitFileFormat(pattern, page), expected);
}

void tst_OvFileSystemUtils::isSubPathOf_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("parent");
    QTest::addColumn<bool>("expected");
    QTest::newRow("same") << "/a/b" << "/a/b" << true;
    QTest::newRow("below") << "/a/b/c" << "/a/b" << true;
    // A comparison of plain text would accept this one, because "/a/bc" starts with "/a/b". The
    // match has to end at a separator.
    QTest::newRow("sibling with prefix") << "/a/bc" << "/a/b" << false;
    QTest::newRow("above") << "/a" << "/a/b" << false;
    // Dot-dot parts are resolved before comparing: this path becomes /etc and leaves the parent,
    // while the one in the next row becomes /a/b/d and stays below it.
    QTest::newRow("dot-dot leaves") << "/a/b/../../etc" << "/a/b" << false;
    QTest::newRow("dot-dot stays") << "/a/b/c/../d" << "/a/b" << true;
    QTest::newRow("trailing slash") << "/a/b/c" << "/a/b/" << true;
    QTest::newRow("case") << "/a/B/c" << "/a/b" << false;
    // The root already ends in a slash. Appending another one before comparing would look for "//"
    // and match nothing.
    QTest::newRow("root") << "/x" << "/" << true;
    QTest::newRow("relative") << "a/b" << "a" << true;
    // Empty text on either side gives false, even where the other side is the root.
    QTest::newRow("empty parent") << "/a" << "" << false;
    QTest::newRow("empty path") << "" << "/" << false;
}

void tst_OvFileSystemUtils::isSubPathOf()
{
    QFETCH(QString, path);
    QFETCH(QString, parent);
    QFETCH(bool, expected);
    // The leading colons are needed: without them the name would resolve to this test function of
    // the same name and not to the free function.
    QCOMPARE(::isSubPathOf(path, parent), expected);
}

void tst_OvFileSystemUtils::copyFile()
{
    const QString src = m_work + "/src.txt";
    writeFile(src, "new");
    // An expected message has to be announced before the call that prints it, and the test fails
    // if it does not come. The quote in the pattern is the one qDebug puts round a QString.
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression("^file .*missing.txt\" does not present in fs$"));
    QVERIFY(!OvFileSystemUtils::copyFile(m_work + "/missing.txt", m_work + "/x.txt"));

    // Missing folders of the destination are made.
    QVERIFY(OvFileSystemUtils::copyFile(src, m_work + "/deep/er/copy.txt"));
    QCOMPARE(readFile(m_work + "/deep/er/copy.txt"), QByteArray("new"));

    const QString dst = m_work + "/dst.txt";
    writeFile(dst, "old");
    // With overwriting off, an existing destination makes the copy fail. Reading it back shows
    // that it was not emptied before the refusal.
    QVERIFY(!OvFileSystemUtils::copyFile(src, dst, false));
    QCOMPARE(readFile(dst), QByteArray("old"));
    QVERIFY(OvFileSystemUtils::copyFile(src, dst, true));
    QCOMPARE(readFile(dst), QByteArray("new"));

    QVERIFY(QDir().mkpath(m_work + "/folder"));
    // Overwriting applies to files only: a folder in the place of the destination is refused, and
    // is neither replaced nor used as the place to copy into.
    QVERIFY(!OvFileSystemUtils::copyFile(src, m_work + "/folder", true));

    // Overwriting a link replaces the link, not the file it names.
    writeFile(m_work + "/victim.txt", "keep");
    QVERIFY(QFile::link(m_work + "/victim.txt", m_work + "/link.txt"));
    QVERIFY(OvFileSystemUtils::copyFile(src, m_work + "/link.txt", true));
    // Reading link.txt alone could not tell the two outcomes apart, since a followed link would
    // show the new content too. The link check and the unchanged victim.txt do.
    QVERIFY(!QFileInfo(m_work + "/link.txt").isSymLink());
    QCOMPARE(readFile(m_work + "/link.txt"), QByteArray("new"));
    QCOMPARE(readFile(m_work + "/victim.txt"), QByteArray("keep"));

    // copy accepts a file here and a folder in the copyDir test, so it has to choose by what the
    // source is.
    QVERIFY(OvFileSystemUtils::copy(src, m_work + "/viaCopy.txt"));
    QCOMPARE(readFile(m_work + "/viaCopy.txt"), QByteArray("new"));
}

void tst_OvFileSystemUtils::copyDir()
{
    const QString src = m_work + "/src";
    writeFile(src + "/a.txt", "a");
    writeFile(src + "/.hidden", "h");
    writeFile(src + "/sub/b.txt", "b");
    writeFile(src + "/z.txt", "z");
    QVERIFY(QDir().mkpath(src + "/empty"));

    QVERIFY(OvFileSystemUtils::copy(src, m_work + "/dst"));
    // treeListing names folders as well as files, so the empty folder must arrive too.
    QCOMPARE(treeListing(m_work + "/dst"), treeListing(src));
    QCOMPARE(readFile(m_work + "/dst/sub/b.txt"), QByteArray("b"));

    // A file already there stops the copy; what came before it stays.
    const QString partial = m_work + "/partial";
    // The names fit the order of the copy: a.txt comes before sub and is already copied when
    // sub/b.txt is refused, z.txt comes after and is not reached. Nothing is rolled back.
    writeFile(partial + "/sub/b.txt", "existing");
    QVERIFY(!OvFileSystemUtils::copyDir(src, partial));
    QVERIFY(QFile::exists(partial + "/a.txt"));
    QCOMPARE(readFile(partial + "/sub/b.txt"), QByteArray("existing"));
    QVERIFY(!QFile::exists(partial + "/z.txt"));
}

void tst_OvFileSystemUtils::copyDirIntoItselfIsRefused()
{
    writeFile(m_work + "/src/a.txt", "a");
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression("refusing to copy"));
    // The destination lies below the source, so the copy would keep meeting its own output. The
    // refusal has to come before inner is created, which the listing confirms.
    QVERIFY(!OvFileSystemUtils::copyDir(m_work + "/src", m_work + "/src/inner"));
    QCOMPARE(treeListing(m_work + "/src"), QStringList({"a.txt"}));
}

void tst_OvFileSystemUtils::deleteDir()
{
    const QString dir = m_work + "/d";
    writeFile(dir + "/a.txt", "a");
    writeFile(dir + "/.hidden", "h");
    writeFile(dir + "/sub/deeper/b.txt", "b");
    QVERIFY(OvFileSystemUtils::deleteDir(dir));
    QVERIFY(!QFileInfo::exists(dir));

    // A folder that is not there counts as a failure, not as work already done.
    QVERIFY(!OvFileSystemUtils::deleteDir(m_work + "/missing"));

    writeFile(m_work + "/f.txt", "f");
    // deleteDir refuses a plain file and leaves it in place, so deletePath can still remove it.
    // The second deletePath finds nothing and reports failure.
    QVERIFY(!OvFileSystemUtils::deleteDir(m_work + "/f.txt"));
    QVERIFY(OvFileSystemUtils::deletePath(m_work + "/f.txt"));
    QVERIFY(!OvFileSystemUtils::deletePath(m_work + "/f.txt"));

    writeFile(m_work + "/ro.txt", "r");
    // On Unix, removing a file needs write access to its folder, not to the file, so a read-only
    // file must still go.
    QFile::setPermissions(m_work + "/ro.txt", QFile::ReadOwner);
    QVERIFY(OvFileSystemUtils::deleteFile(m_work + "/ro.txt"));
    QVERIFY(!QFileInfo::exists(m_work + "/ro.txt"));
}

void tst_OvFileSystemUtils::guardedArguments()
{
    // Run from a folder with content: none of it may be touched.
    writeFile(m_work + "/keep.txt", "k");
    const QString previous = QDir::currentPath();
    // Gives the relative arguments something to hit: "." is now the work folder with keep.txt, and
    // ".." is the root that holds the folders of the other tests.
    QVERIFY(QDir::setCurrent(m_work));
    // The empty path belongs with the dots because QDir takes it as the current folder.
    for (const QString &arg : {QString(), QStringLiteral("."), QStringLiteral("..")}) {
        QVERIFY(!OvFileSystemUtils::deleteDir(arg));
        QVERIFY(!OvFileSystemUtils::copyDir(arg, m_work + "/copy"));
        QVERIFY(OvFileSystemUtils::allFiles(arg).isEmpty());
    }
    QDir::setCurrent(previous);
    // Proves both halves at once: keep.txt was not deleted, and the refused copies did not leave
    // an empty copy folder behind.
    QCOMPARE(treeListing(m_work), QStringList({"keep.txt"}));
}

void tst_OvFileSystemUtils::linksInTreeAreLeftAlone()
{
    const QString outside = m_work + "/outside";
    writeFile(outside + "/secret.txt", "secret");
    writeFile(outside + "/sub/deep.txt", "deep");
    const QString tree = m_work + "/tree";
    writeFile(tree + "/own.txt", "own");
    // Five links, one for each case: a folder outside, a file outside, a file inside, a target
    // that does not exist, and the tree itself, which would be walked without end if it were
    // followed.
    QVERIFY(QFile::link(outside, tree + "/dirlink"));
    QVERIFY(QFile::link(outside + "/secret.txt", tree + "/filelink.txt"));
    QVERIFY(QFile::link(tree + "/own.txt", tree + "/inner.txt"));
    QVERIFY(QFile::link(m_work + "/nowhere", tree + "/dangling"));
    QVERIFY(QFile::link(tree, tree + "/loop"));

    // Listing never descends into a link and leaves out links leaving the tree.
    QCOMPARE(OvFileSystemUtils::allFiles(tree, true), QStringList({tree + "/inner.txt", tree + "/own.txt"}));

    // Copying takes the link inside the tree as a file and nothing from outside.
    QVERIFY(OvFileSystemUtils::copyDir(tree, m_work + "/copy"));
    QCOMPARE(treeListing(m_work + "/copy"), QStringList({"inner.txt", "own.txt"}));
    // The copy holds a file of its own with the content of own.txt. A copied link would still
    // point into the tree, which is deleted next.
    QVERIFY(!QFileInfo(m_work + "/copy/inner.txt").isSymLink());
    QCOMPARE(readFile(m_work + "/copy/inner.txt"), QByteArray("own"));

    // Deleting removes the links themselves; what they name stays.
    QVERIFY(OvFileSystemUtils::deleteDir(tree));
    QVERIFY(!QFileInfo::exists(tree));
    QCOMPARE(treeListing(outside), QStringList({"secret.txt", "sub", "sub/deep.txt"}));

    // A link given as the tree itself is removed as a link.
    QVERIFY(QFile::link(outside, m_work + "/rootlink"));
    // The slash at the end is the point of this call: the system resolves "rootlink/" to the
    // folder behind the link, so the slash must be gone before the path is checked for being a
    // link.
    QVERIFY(OvFileSystemUtils::deleteDir(m_work + "/rootlink/"));
    QVERIFY(!QFileInfo(m_work + "/rootlink").isSymLink());
    QCOMPARE(treeListing(outside), QStringList({"secret.txt", "sub", "sub/deep.txt"}));
}

void tst_OvFileSystemUtils::renameKeepsExtension()
{
    writeFile(m_work + "/d/old.PNG", "p");
    // The second argument is a bare name. Folder and extension come from the old path, with the
    // extension in lower case: old.PNG becomes new.png.
    OvFileSystemUtils::renameFileOrDirectory(m_work + "/d/old.PNG", "new");
    QVERIFY(QFile::exists(m_work + "/d/new.png"));

    writeFile(m_work + "/d/noext", "n");
    OvFileSystemUtils::renameFileOrDirectory(m_work + "/d/noext", "other");
    QVERIFY(QFile::exists(m_work + "/d/other."));

    QVERIFY(QDir().mkpath(m_work + "/d/x"));
    // A folder takes the new name as it stands, with no dot added.
    OvFileSystemUtils::renameFileOrDirectory(m_work + "/d/x", "y");
    QVERIFY(QFileInfo(m_work + "/d/y").isDir());
    QVERIFY(!QFileInfo::exists(m_work + "/d/x"));
}

void tst_OvFileSystemUtils::tempDirsArePrivateAndRemovedAtExit()
{
    const QString temp = QStandardPaths::writableLocation(QStandardPaths::TempLocation);
    const QString first = OvFileSystemUtils::createTempDir("OvTest");
    const QString second = OvFileSystemUtils::createTempDir("OvTest");
    const QString kept = OvFileSystemUtils::createTempDir("OvTest", false);
    // Numbers start at 1 and the first free one is taken, so these exact names hold only while no
    // OvTest1 to OvTest3 stands in the temp location beforehand.
    QCOMPARE(first, temp + "/OvTest1");
    QCOMPARE(second, temp + "/OvTest2");
    QCOMPARE(kept, temp + "/OvTest3");
    for (const QString &dir : {first, second}) {
        struct stat st;
        // lstat looks at the name itself, so a link to a folder would not pass as a folder. The
        // mask 07777 also covers the setuid, setgid and sticky bits: the mode must be exactly
        // 0700, access for the owner alone.
        QCOMPARE(::lstat(QFile::encodeName(dir).constData(), &st), 0);
        QVERIFY(S_ISDIR(st.st_mode));
        QCOMPARE(int(st.st_mode & 07777), 0700);
        QVERIFY(QDir(dir).isEmpty());
    }
    // Gives the first folder some depth, so that deleting it has to work recursively.
    writeFile(first + "/sub/file.txt", "x");

    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^will delete \".*/OvTest1\"$"));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^will delete \".*/OvTest2\"$"));
    OvFileSystemUtils::deleteRecordedTempDirs();
    QVERIFY(!QFileInfo::exists(first));
    QVERIFY(!QFileInfo::exists(second));
    QVERIFY(QFileInfo(kept).isDir());
    // Created with false, this folder was not recorded, so the test removes it by hand. Left
    // behind, it would make the next run get OvTest4 for kept.
    QDir().rmdir(kept);
    // The list was worked off: a second call deletes nothing.
    OvFileSystemUtils::deleteRecordedTempDirs();
}

void tst_OvFileSystemUtils::foldersOfEndedRunsAreRemoved()
{
    // A process that has ended: a child that ran and was waited for.
    QProcess child;
    child.start("true", QStringList());
    QVERIFY(child.waitForStarted());
    // Has to be read before waitForFinished, because QProcess gives 0 as the id once the process
    // is over.
    const QString ended = QString::number(child.processId());
    // Waiting also collects the child. Until then the system still counts an ended child as
    // existing, and its folder would look like one in use.
    QVERIFY(child.waitForFinished());
    const QString prefix = QStringLiteral(".work ");
    const QString own = OvFileSystemUtils::createOwnFolder(m_work + "/" + OvFileSystemUtils::processFolderPrefix(prefix));
    // The name is the prefix, the process id, a dash and a counter: process 4711 would get ".work
    // 4711-1". The id is what later tells whether the owner still runs.
    QCOMPARE(own, m_work + "/" + prefix + QString::number(QCoreApplication::applicationPid()) + "-1");
    // The parent of this test runs as long as the test does.
    const QString running = m_work + "/" + prefix + QString::number(::getppid()) + "-1";
    const QString left = m_work + "/" + prefix + ended + "-1";
    // Carries the id of the ended process but not the prefix, so the missing prefix is the one
    // thing that keeps it.
    const QString other = m_work + "/" + ended + "-1";
    for (const QString &folder : {running, left, other})
        writeFile(folder + "/page001.svg", "<svg/>");
    // A link under such a name is not followed into what it names.
    const QString target = m_work + "/target";
    writeFile(target + "/kept.txt", "x");
    QVERIFY(QFile::link(target, m_work + "/" + prefix + ended + "-2"));

    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^removing \".*/\\.work \\d+-1\" left by an ended run$"));
    OvFileSystemUtils::removeLeftProcessFolders(m_work, prefix);
    QVERIFY(!QFileInfo::exists(left));
    // The path is passed as the message because the loop would otherwise not tell which of the
    // three folders is gone.
    for (const QString &folder : {own, running, other})
        QVERIFY2(QFileInfo(folder).isDir(), qPrintable(folder));
    QVERIFY(QFile::exists(target + "/kept.txt"));
}

void tst_OvFileSystemUtils::tempDirSkipsPlantedNames()
{
    const QString temp = QStandardPaths::writableLocation(QStandardPaths::TempLocation);
    const QString victim = m_work + "/victim";
    writeFile(victim + "/precious.txt", "p");
    // The first three names are taken by a link to a folder, a plain file and an existing folder.
    // None of them may be reused, so the counter has to reach 4.
    QVERIFY(QFile::link(victim, temp + "/OvPlanted1"));
    writeFile(temp + "/OvPlanted2", "a file, not a folder");
    QVERIFY(QDir().mkpath(temp + "/OvPlanted3"));

    const QString dir = OvFileSystemUtils::createTempDir("OvPlanted");
    QCOMPARE(dir, temp + "/OvPlanted4");
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^will delete \".*/OvPlanted4\"$"));
    OvFileSystemUtils::deleteRecordedTempDirs();
    // Had the link been accepted as the new folder, deleting the recorded folders would have
    // reached the content of victim.
    QCOMPARE(treeListing(victim), QStringList({"precious.txt"}));
    QVERIFY(QFileInfo(temp + "/OvPlanted1").isSymLink());
    QVERIFY(QFileInfo(temp + "/OvPlanted3").isDir());
}

void tst_OvFileSystemUtils::nextAvailableNames()
{
    const QString dir = m_work + "/a";
    // A free name comes back unchanged, even though its folder does not exist yet at this point.
    QCOMPARE(OvFileSystemUtils::nextAvailableFileName(dir + "/pic.png"), dir + "/pic.png");
    writeFile(dir + "/pic.png", "p");
    writeFile(dir + "/pic1.png", "p");
    // The number goes between base name and extension. With pic.png and pic1.png taken, the next
    // free name is pic2.png.
    QCOMPARE(OvFileSystemUtils::nextAvailableFileName(dir + "/pic.png"), dir + "/pic2.png");
    writeFile(dir + "/clip.wmv", "c");
    // The second argument is put between the name and the number, and only when a number is
    // needed.
    QCOMPARE(OvFileSystemUtils::nextAvailableFileName(dir + "/clip.wmv", " "), dir + "/clip 1.wmv");
    writeFile(dir + "/x.tar.gz", "x");
    QCOMPARE(OvFileSystemUtils::nextAvailableFileName(dir + "/x.tar.gz"), dir + "/x1.gz");
    writeFile(dir + "/notes", "n");
    QCOMPARE(OvFileSystemUtils::nextAvailableFileName(dir + "/notes"), dir + "/notes1.");
    // A dangling link counts as taken.
    QVERIFY(QFile::link(m_work + "/nowhere", dir + "/pic2.png"));
    // An existence check that follows links would report pic2.png as free, and writing to it would
    // create the file the link names.
    QCOMPARE(OvFileSystemUtils::nextAvailableFileName(dir + "/pic.png"), dir + "/pic3.png");

    QCOMPARE(OvFileSystemUtils::nextAvailableDirName(dir + "/folder"), dir + "/folder");
    QVERIFY(QDir().mkpath(dir + "/folder"));
    QVERIFY(QDir().mkpath(dir + "/folder 1"));
    QCOMPARE(OvFileSystemUtils::nextAvailableDirName(dir + "/folder", " "), dir + "/folder 2");
    // The separator decides which series is searched: "folder 1" blocks nothing here, so the
    // number 1 is still free without the space.
    QCOMPARE(OvFileSystemUtils::nextAvailableDirName(dir + "/folder"), dir + "/folder1");
}

void tst_OvFileSystemUtils::allFiles()
{
    const QString d = m_work + "/d";
    writeFile(d + "/b.txt", "b");
    writeFile(d + "/A.txt", "a");
    writeFile(d + "/.hidden", "h");
    writeFile(d + "/sub/c.txt", "c");
    writeFile(d + "/sub/.h2", "h");
    QVERIFY(QDir().mkpath(d + "/empty"));

    // Without recursion, folders are listed among the files by name. With recursion, in the next
    // check, only files remain, so the empty folder vanishes. Hidden entries are left out both
    // times.
    QCOMPARE(OvFileSystemUtils::allFiles(d, false),
             QStringList({d + "/A.txt", d + "/b.txt", d + "/empty", d + "/sub"}));
    QCOMPARE(OvFileSystemUtils::allFiles(d, true), QStringList({d + "/A.txt", d + "/b.txt", d + "/sub/c.txt"}));
}

void tst_OvFileSystemUtils::allElementsInDirectory()
{
    const QString d = m_work + "/d";
    writeFile(d + "/b.txt", "b");
    writeFile(d + "/a.txt", "a");
    writeFile(d + "/.hidden", "h");
    QVERIFY(QDir().mkpath(d + "/zdir"));
    QVERIFY(QDir().mkpath(d + "/Bdir"));
    QVERIFY(QFile::link(d + "/a.txt", d + "/link.txt"));
    QStringList names;
    for (const QFileInfo &info : OvFileSystemUtils::allElementsInDirectory(d))
        names << info.fileName();
    // Folders come before files, each group in order of name. The hidden file is left out, and so
    // is the link, although it names a file in this very folder.
    QCOMPARE(names, QStringList({"Bdir", "zdir", "a.txt", "b.txt"}));
}

void tst_OvFileSystemUtils::firstExistingFileFromList()
{
    writeFile(m_work + "/index.html", "i");
    writeFile(m_work + "/start.html", "s");
    // The order of the list decides, not the order on disk: both pages exist, and start.html wins
    // because it is listed first.
    QCOMPARE(OvFileSystemUtils::firstExistingFileFromList(m_work, {"missing.htm", "start.html", "index.html"}),
             m_work + "/start.html");
    // A slash at the end of the folder must not be doubled in the result.
    QCOMPARE(OvFileSystemUtils::firstExistingFileFromList(m_work + "/", {"index.html"}), m_work + "/index.html");
    QCOMPARE(OvFileSystemUtils::firstExistingFileFromList(m_work, {"none"}), QString());
}

void tst_OvFileSystemUtils::readTextFile()
{
    writeFile(m_work + "/crlf.txt", "one\r\ntwo\r\n");
    QCOMPARE(OvFileSystemUtils::readTextFile(m_work + "/crlf.txt"), QStringLiteral("one\ntwo\n"));
    // The literal is split so that the letter a is not read as another digit of \xfe, and the
    // length 6 is given because the text contains a zero byte. The first two bytes mark
    // little-endian UTF-16, so 42 01 is U+0142, which is C5 82 in UTF-8.
    writeFile(m_work + "/utf16.txt", QByteArray("\xff\xfe" "a\0\x42\x01", 6));
    QCOMPARE(OvFileSystemUtils::readTextFile(m_work + "/utf16.txt"), QString::fromUtf8("a\xc5\x82"));
    // QCOMPARE treats null and empty strings as equal, so a missing file cannot be told from an
    // empty one by this result.
    QCOMPARE(OvFileSystemUtils::readTextFile(m_work + "/missing.txt"), QString());
}

void tst_OvFileSystemUtils::readRegularFile_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("read");
    QTest::newRow("regular file") << "file" << true;
    QTest::newRow("link to a regular file") << "link" << true;
    QTest::newRow("empty file") << "empty" << true;
    // The cap is inclusive: 16 bytes are read, the 17 of the next row are refused.
    QTest::newRow("at the cap") << "cap" << true;
    QTest::newRow("over the cap") << "large" << false;
    QTest::newRow("named pipe") << "fifo" << false;
    // A check of the size alone would let this through, since the device reports no size and yet
    // never ends. The kind of file behind the link has to be checked.
    QTest::newRow("link to /dev/zero") << "zero" << false;
    QTest::newRow("folder") << "folder" << false;
    QTest::newRow("missing") << "missing" << false;
}

void tst_OvFileSystemUtils::readRegularFile()
{
    QFETCH(QString, kind);
    QFETCH(bool, read);
    constexpr qint64 cap = 16;
    const QString path = m_work + "/" + kind;
    const QByteArray content = kind == "empty" ? QByteArray() : kind == "large" ? QByteArray(cap + 1, 'x')
                                                                                 : QByteArray(cap, 'y');
    if (kind == "file" || kind == "empty" || kind == "cap" || kind == "large") {
        writeFile(path, content);
    } else if (kind == "link") {
        writeFile(m_work + "/target", content);
        QVERIFY(QFile::link(m_work + "/target", path));
    } else if (kind == "fifo") {
        // Opened the plain way, a pipe without a writer never returns.
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    } else if (kind == "zero") {
        QVERIFY(QFile::link("/dev/zero", path));
    } else if (kind == "folder") {
        QVERIFY(QDir().mkpath(path));
    }

    // Starts with content so that a refused read has to clear it; a caller must not take old bytes
    // for those of the file.
    QByteArray bytes("old");
    QString error;
    QCOMPARE(OvFileSystemUtils::readRegularFile(path, cap, bytes, &error), read);
    // isRegularFile looks at the kind and not at the size, so the file over the cap still counts
    // as regular although it was not read.
    QCOMPARE(OvFileSystemUtils::isRegularFile(path), read || kind == "large");
    if (read) {
        QCOMPARE(bytes, content);
    } else {
        QVERIFY(bytes.isEmpty());
        QVERIFY(!error.isEmpty());
    }
}

void tst_OvFileSystemUtils::makePrivateFolder_data()
{
    QTest::addColumn<QString>("standing");
    QTest::newRow("nothing") << "nothing";
    QTest::newRow("folder open to all") << "folder";
    QTest::newRow("link to a folder") << "link";
}

void tst_OvFileSystemUtils::makePrivateFolder()
{
    QFETCH(QString, standing);
    // In the first row private does not exist either, so missing parents have to be created on the
    // way.
    const QString path = m_work + "/private/inner";
    const QString elsewhere = m_work + "/elsewhere";
    // Gives the permission bits of the name itself without following a link, or -1 on failure,
    // which equals no real mode.
    const auto mode = [](const QString &folder) {
        struct stat st;
        return ::lstat(QFile::encodeName(folder).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
    };
    if (standing == "folder") {
        QVERIFY(QDir().mkpath(path));
        // Set explicitly because the mode mkpath gives depends on the umask. Starting from 0755
        // makes the change to 0700 visible.
        QVERIFY(::chmod(QFile::encodeName(path).constData(), 0755) == 0);
    } else if (standing == "link") {
        QVERIFY(QDir().mkpath(elsewhere) && QDir().mkpath(m_work + "/private"));
        QVERIFY(::chmod(QFile::encodeName(elsewhere).constData(), 0755) == 0);
        QVERIFY(QFile::link(elsewhere, path));
    }
    QVERIFY(OvFileSystemUtils::makePrivateFolder(path));
    QVERIFY(QFileInfo(path).isDir());
    if (standing == "link") {
        // The user's own link to a folder elsewhere stays, and so does that folder.
        QVERIFY(QFileInfo(path).isSymLink());
        QCOMPARE(mode(elsewhere), 0755);
    } else {
        QCOMPARE(mode(path), 0700);
    }
}

namespace {

// The start of a PNG file: its signature and a header chunk that gives the
// size, without any picture data.
QByteArray pngHeader(quint32 width, quint32 height)
{
    // Shifts by 24, 16, 8 and 0 bits, so the highest byte comes first, as PNG requires: 300
    // becomes 00 00 01 2C.
    const auto bigEndian = [](quint32 value) {
        QByteArray bytes(4, '\0');
        for (int i = 0; i < 4; ++i)
            bytes[i] = char(value >> (24 - 8 * i));
        return bytes;
    };
    // Type, width, height and five more bytes, the first two of which mean 8 bits per channel and
    // colour with alpha, so 4 bytes a pixel. The explicit length keeps the zero bytes.
    QByteArray chunk = QByteArray("IHDR") + bigEndian(width) + bigEndian(height) + QByteArray("\x08\x06\0\0\0", 5);
    const quint32 crc = quint32(crc32(0, reinterpret_cast<const Bytef *>(chunk.constData()), uInt(chunk.size())));
    // The length field counts the data without the four letters of the type, 17 - 4 = 13, while
    // the checksum covers both. With a wrong checksum a reader could reject the header before its
    // size is used.
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + bigEndian(13) + chunk + bigEndian(crc);
}

} // namespace

void tst_OvFileSystemUtils::pictureOfTooManyPixelsIsNotDecoded()
{
    QTemporaryDir folder;
    // 300 x 1,000,000 pixels: a few bytes on disk, 1.2 GB decoded.
    const QString tall = folder.filePath("tall.png");
    QFile file(tall);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(pngHeader(300, 1000000));
    // Closing flushes the header to disk before readPicture opens the file by name.
    file.close();
    // The warning is what proves the reason: without picture data the result would be null even if
    // decoding had been tried. The picture has 300,000,000 pixels, the limit is 16,777,216.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^picture .*tall.png\" not read: its size"));
    QVERIFY(OvFileSystemUtils::readPicture(tall, 4096 * 4096).isNull());

    QImage small(40, 30, QImage::Format_ARGB32);
    small.fill(Qt::red);
    const QString fine = folder.filePath("fine.png");
    QVERIFY(small.save(fine));
    // The limit is inclusive: 1200 pixels pass with a limit of 1200. The same file is refused at
    // 1199 below, and as it decodes here, only the limit can be the cause there.
    const QImage read = OvFileSystemUtils::readPicture(fine, 40 * 30);
    QCOMPARE(read.size(), QSize(40, 30));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^picture .*fine.png\" not read: its size"));
    QVERIFY(OvFileSystemUtils::readPicture(fine, 40 * 30 - 1).isNull());
}

// Starts a QCoreApplication, so the test runs without a display; QImage does not need one.
QTEST_GUILESS_MAIN(tst_OvFileSystemUtils)
#include "tst_OvFileSystemUtils.moc"
