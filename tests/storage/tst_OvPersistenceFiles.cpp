/*
 * Stores files, widget folders and teacher guide objects through the persistence manager in a real
 * temporary folder, then checks the returned path and the bytes on disk. One set of source files
 * is written at the start and shared by the tests, while the document folder and its proxy are
 * made anew before each test function and each data row. The manager is one instance for the whole
 * run. The listing calls are checked last, on folders of their own.
 */
#include <QtTest>

#include <QDir>
#include <QTemporaryDir>
#include <QThread>

#include "OvStorageTestHelpers.h"
#include "app/OvSettings.h"
#include "documents/OvDocumentProxy.h"
#include "storage/OvPersistenceManager.h"

using namespace OvStorageTest;

class tst_OvPersistenceFiles : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void copyFileIntoDocument_data();
    void copyFileIntoDocument();
    void storingTwiceKeepsTheFirst();
    void failedWriteLeavesNoFile();
    void mediaFolderInTheWay();
    void copyFromAnotherThread();
    void addWidgetToDocument();
    void teacherGuideFiles();
    void teacherGuideFolders_data();
    void teacherGuideFolders();
    void listings();

private:
    QStringList filesIn(const QString &folder) const;

    QTemporaryDir mSources;
    QTemporaryDir mDocumentFolder;
    OvDocumentProxy *mDocument = nullptr;
    OvPersistenceManager *mManager = nullptr;
    // Fixed rather than random, so that the expected file names can be written out in full; the
    // data rows below spell the same value as text.
    const QUuid mUuid = QUuid(QStringLiteral("{0f0e0d0c-0b0a-4909-8807-060504030201}"));
};

void tst_OvPersistenceFiles::initTestCase()
{
    // Comes first, so that a standard path looked up from here on leads to Qt's test locations and
    // not to the folders of the user running the test.
    QStandardPaths::setTestModeEnabled(true);
    OvSettings::settings()->init();
    mManager = OvPersistenceManager::instance();
    QVERIFY(mSources.isValid());
    QVERIFY(writeAll(mSources.filePath("song.mp3"), "ID3 song"));
    QVERIFY(writeAll(mSources.filePath("README"), "no suffix"));
    QVERIFY(writeAll(mSources.filePath("Lesson.PDF"), "%PDF-1.4"));
    QVERIFY(QDir().mkpath(mSources.filePath("clock.wgt/icons")));
    QVERIFY(writeAll(mSources.filePath("clock.wgt/index.html"), "<html/>"));
    QVERIFY(writeAll(mSources.filePath("clock.wgt/icons/icon.png"), "png"));
    // A dot file and the icons subfolder make the widget copy prove more than its top-level files:
    // the recursive diff in addWidgetToDocument would report either one if it were left behind.
    QVERIFY(writeAll(mSources.filePath("clock.wgt/.hidden"), "dot file"));
}

// QtTest calls this before every test function and data row, and teacherGuideFiles calls it once
// by hand. The folder comes back under the same path, so paths built from mDocumentFolder stay
// right. On the first call mDocument is null, which delete accepts.
void tst_OvPersistenceFiles::init()
{
    delete mDocument;
    QDir(mDocumentFolder.path()).removeRecursively();
    QVERIFY(QDir().mkpath(mDocumentFolder.path()));
    mDocument = new OvDocumentProxy(mDocumentFolder.path());
}

// A folder that does not exist gives an empty list, just as an empty one does, so the failure
// checks hold whether or not the manager made the media folder. Hidden entries are listed too, so
// a leftover dot file would show.
QStringList tst_OvPersistenceFiles::filesIn(const QString &folder) const
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}

void tst_OvPersistenceFiles::copyFileIntoDocument_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<bool>("withData");
    QTest::addColumn<bool>("withDocument");
    QTest::addColumn<bool>("withUuid");
    QTest::addColumn<bool>("expected");
    // File name in "audios", "" when nothing is stored.
    QTest::addColumn<QString>("storedName");
    QTest::addColumn<QByteArray>("content");

    const QString braced = QStringLiteral("{0f0e0d0c-0b0a-4909-8807-060504030201}");
    QTest::newRow("file") << "song.mp3" << false << true << true << true << braced + ".mp3" << QByteArray("ID3 song");
    // The name gone.ogg has no file behind it. With bytes passed in, the source path gives just
    // the suffix, so the result is the braced uuid plus ".ogg" with those bytes as content.
    QTest::newRow("bytes, source missing")
        << "gone.ogg" << true << true << true << true << braced + ".ogg" << QByteArray("bytes of the sound");
    QTest::newRow("suffix in capitals") << "Lesson.PDF" << false << true << true << true << braced + ".pdf"
                                        << QByteArray("%PDF-1.4");
    // The dot is added even when there is no suffix: README is stored as the braced uuid followed
    // by a single dot.
    QTest::newRow("no suffix") << "README" << false << true << true << true << braced + "." << QByteArray("no suffix");
    // The rows from here on expect false and carry an empty stored name, which makes the test
    // function check that nothing at all landed in "audios".
    QTest::newRow("source missing") << "gone.ogg" << false << true << true << false << "" << QByteArray();
    QTest::newRow("source is a folder") << "clock.wgt" << false << true << true << false << "" << QByteArray();
    QTest::newRow("no document") << "song.mp3" << false << false << true << false << "" << QByteArray();
    QTest::newRow("null uuid") << "song.mp3" << false << true << false << false << "" << QByteArray();
}

void tst_OvPersistenceFiles::copyFileIntoDocument()
{
    QFETCH(QString, source);
    QFETCH(bool, withData);
    QFETCH(bool, withDocument);
    QFETCH(bool, withUuid);
    QFETCH(bool, expected);
    QFETCH(QString, storedName);
    QFETCH(QByteArray, content);

    const QByteArray data("bytes of the sound");
    QString destination;
    const bool result = mManager->copyFileIntoDocument(withDocument ? mDocument : nullptr, mSources.filePath(source),
                                                       "audios", withUuid ? mUuid : QUuid(), destination,
                                                       withData ? &data : nullptr);
    QCOMPARE(result, expected);
    const QString audios = mDocumentFolder.filePath("audios");
    if (storedName.isEmpty()) {
        QCOMPARE(filesIn(audios), QStringList());
        return;
    }
    QCOMPARE(destination, audios + "/" + storedName);
    QCOMPARE(filesIn(audios), QStringList(storedName));
    QCOMPARE(readAll(destination), content);
}

// The uuid decides the stored name, so a second store under the same one finds the place taken. It
// returns false, still reports the path of the first file, and leaves that file's bytes alone
// although other bytes were passed.
void tst_OvPersistenceFiles::storingTwiceKeepsTheFirst()
{
    QString first;
    QVERIFY(mManager->copyFileIntoDocument(mDocument, mSources.filePath("song.mp3"), "audios", mUuid, first));
    const QByteArray other("another sound");
    QString second;
    QVERIFY(!mManager->copyFileIntoDocument(mDocument, mSources.filePath("song.mp3"), "audios", mUuid, second, &other));
    QCOMPARE(second, first);
    QCOMPARE(readAll(first), QByteArray("ID3 song"));
    const QString cmp = tool("cmp");
    if (cmp.isEmpty())
        QFAIL("cmp (Debian package diffutils) is needed to compare the stored file");
    // cmp prints nothing for equal files, so empty output is the good result here; a null one
    // fails the check.
    QVERIFY(!runTool(cmp, {mSources.filePath("song.mp3"), first}).isNull());
}

void tst_OvPersistenceFiles::failedWriteLeavesNoFile()
{
    // Both ways of storing are tried under a size limit: first these 4096 bytes from memory, where
    // the name large.bin needs no file behind it, then the same bytes copied from a real file.
    const QByteArray large(4096, 'x');
    QString destination;
    {
        // The limit lasts as long as this object, so the inner block must end before the retry
        // below, which uses the same uuid and has to succeed.
        FileSizeLimit limit;
        QVERIFY(!mManager->copyFileIntoDocument(mDocument, "large.bin", "objects", mUuid, destination, &large));
    }
    QCOMPARE(filesIn(mDocumentFolder.filePath("objects")), QStringList());
    // Nothing blocks a later attempt.
    QVERIFY(mManager->copyFileIntoDocument(mDocument, "large.bin", "objects", mUuid, destination, &large));
    QCOMPARE(readAll(destination), large);

    const QString bigSource = mSources.filePath("big.mp3");
    // Written while no limit is in force, so that the failure below comes from the copy and not
    // from a source cut short.
    QVERIFY(writeAll(bigSource, large));
    {
        FileSizeLimit limit;
        QVERIFY(!mManager->copyFileIntoDocument(mDocument, bigSource, "audios", mUuid, destination));
    }
    QCOMPARE(filesIn(mDocumentFolder.filePath("audios")), QStringList());
}

void tst_OvPersistenceFiles::mediaFolderInTheWay()
{
    // A plain file has the name of the media folder, so the folder cannot be made. The call must
    // fail without removing or changing that file.
    QVERIFY(writeAll(mDocumentFolder.filePath("videos"), "a file where the folder goes"));
    QString destination;
    QVERIFY(!mManager->copyFileIntoDocument(mDocument, mSources.filePath("song.mp3"), "videos", mUuid, destination));
    QCOMPARE(readAll(mDocumentFolder.filePath("videos")), QByteArray("a file where the folder goes"));
}

void tst_OvPersistenceFiles::copyFromAnotherThread()
{
    bool result = false;
    QString destination;
    // The worker writes result and destination by reference. They are read only after wait() has
    // returned, so the two threads do not touch them at the same time, and the checks run in the
    // test's own thread.
    QThread *thread = QThread::create([&] {
        result = mManager->copyFileIntoDocument(mDocument, mSources.filePath("song.mp3"), "audios", mUuid,
                                                destination);
    });
    thread->start();
    QVERIFY(thread->wait(60000));
    delete thread;
    QVERIFY(result);
    QCOMPARE(readAll(destination), QByteArray("ID3 song"));
}

void tst_OvPersistenceFiles::addWidgetToDocument()
{
    QString destination;
    QVERIFY(mManager->addWidgetToDocument(mDocument, mSources.filePath("clock.wgt"), mUuid, destination));
    QCOMPARE(destination, mDocumentFolder.filePath("widgets/" + mUuid.toString() + ".wgt"));
    const QString diff = tool("diff");
    if (diff.isEmpty())
        QFAIL("diff (Debian package diffutils) is needed to compare the stored widget");
    // diff -r goes down into subfolders, includes dot files and prints nothing when both trees are
    // equal.
    QCOMPARE(runTool(diff, {"-r", mSources.filePath("clock.wgt"), destination}), QByteArray(""));

    QString again;
    // A widget behaves like a file when its uuid is taken: false, with the existing folder as
    // destination. The two calls after it use new uuids, so they fail for the missing source and
    // the null document, not for a taken name.
    QVERIFY(!mManager->addWidgetToDocument(mDocument, mSources.filePath("clock.wgt"), mUuid, again));
    QCOMPARE(again, destination);
    QVERIFY(!mManager->addWidgetToDocument(mDocument, mSources.filePath("missing.wgt"), QUuid::createUuid(), again));
    QVERIFY(!mManager->addWidgetToDocument(nullptr, mSources.filePath("clock.wgt"), QUuid::createUuid(), again));
}

void tst_OvPersistenceFiles::teacherGuideFiles()
{
    const QString first = mManager->addFileToTeacherGuideObjects(mDocument, mSources.filePath("song.mp3"));
    const QString second =
        mManager->addFileToTeacherGuideObjects(mDocument, "file://" + mSources.filePath("song.mp3"));
    QVERIFY(!first.isEmpty());
    QVERIFY(first != second);
    for (const QString &path : {first, second}) {
        QCOMPARE(QFileInfo(path).absolutePath(), mManager->teacherGuideObjectsPath(mDocument));
        QVERIFY(QFileInfo(path).fileName().endsWith("}.mp3"));
        QCOMPARE(readAll(path), QByteArray("ID3 song"));
    }
    QCOMPARE(mManager->teacherGuideObjectsPath(mDocument), mDocumentFolder.path() + "/teacherGuideObjects");
    QCOMPARE(mManager->addFileToTeacherGuideObjects(mDocument, mSources.filePath("gone.ogg")), QString());
    QCOMPARE(mManager->addFileToTeacherGuideObjects(nullptr, mSources.filePath("song.mp3")), QString());

    // A failed copy reports nothing stored.
    init();
    // The init() above was needed because the earlier calls had made teacherGuideObjects as a
    // folder; in the fresh document folder a plain file can take that name and block the copy.
    QVERIFY(writeAll(mDocumentFolder.filePath("teacherGuideObjects"), "in the way"));
    QCOMPARE(mManager->addFileToTeacherGuideObjects(mDocument, mSources.filePath("song.mp3")), QString());
}

void tst_OvPersistenceFiles::teacherGuideFolders_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("extension");

    QTest::newRow("widget package") << "clock.wgt" << ".wgt";
    QTest::newRow("no dot") << "plain" << "";
    // A dot further up the path stays out of the stored name.
    QTest::newRow("dot in a parent") << "pkg.v2/inner" << "";
    // The path goes up and down again before it ends in inner.d. Just the suffix of that last
    // part, ".d", may reach the stored name.
    QTest::newRow("climbing path") << "pkg.v2/../pkg.v2/inner.d" << ".d";
}

void tst_OvPersistenceFiles::teacherGuideFolders()
{
    QFETCH(QString, folder);
    QFETCH(QString, extension);
    const QString source = mSources.filePath(folder);
    QVERIFY(QDir().mkpath(source));
    QVERIFY(writeAll(source + "/content.txt", "content"));

    const QString stored = mManager->addDirectoryToTeacherGuideObjects(mDocument, source);
    QVERIFY(!stored.isEmpty());
    QCOMPARE(QFileInfo(stored).absolutePath(), mManager->teacherGuideObjectsPath(mDocument));
    const QString name = QFileInfo(stored).fileName();
    // A braced uuid is 38 characters long: 32 hex digits, 4 hyphens and 2 braces. For "{...}.wgt"
    // what follows is ".wgt"; for the folder "plain" nothing follows and the extension is empty.
    QCOMPARE(name.mid(38), extension);
    QVERIFY(!QUuid(name.left(38)).isNull());
    QCOMPARE(readAll(stored + "/content.txt"), QByteArray("content"));
    QCOMPARE(mManager->addDirectoryToTeacherGuideObjects(mDocument, mSources.filePath("missing")), QString());
}

void tst_OvPersistenceFiles::listings()
{
    const QString base = mSources.filePath("listings");
    // Listing a folder that does not exist returns an empty list and creates the folder; the files
    // below are written into it.
    QCOMPARE(mManager->imageFiles(QDir(base + "/images")), QStringList());
    QVERIFY(QFileInfo(base + "/images").isDir());
    QVERIFY(writeAll(base + "/images/b.png", "b"));
    QVERIFY(writeAll(base + "/images/a.png", "a"));
    QVERIFY(writeAll(base + "/images/.hidden.png", "h"));
    QVERIFY(QDir().mkpath(base + "/images/sub"));
    QCOMPARE(mManager->imageFiles(QDir(base + "/images")),
             (QStringList{base + "/images/.hidden.png", base + "/images/a.png", base + "/images/b.png"}));
    // The same folder seen through the other listing: the dot file is left out here, while
    // imageFiles includes it. Both return full paths in name order and skip the subfolder.
    QCOMPARE(mManager->videoFiles(QDir(base + "/images")),
             (QStringList{base + "/images/a.png", base + "/images/b.png"}));

    for (const char *name : {"clock.wgt", "apple.wdgt", "plain", "game.pwgt"})
        QVERIFY(QDir().mkpath(base + "/widgets/" + name));
    QVERIFY(writeAll(base + "/widgets/file.wgt", "not a folder"));
    // Needs a folder with a widget suffix: "plain" has none, and file.wgt is a file, so neither is
    // listed. The result is in name order, not in the order of creation.
    QCOMPARE(mManager->widgetFolders(QDir(base + "/widgets")),
             (QStringList{base + "/widgets/apple.wdgt", base + "/widgets/clock.wgt", base + "/widgets/game.pwgt"}));

    const QString gips = OvSettings::userGipLibraryDirectory();
    // This folder belongs to the settings and not to a temporary folder, so it may remain from an
    // earlier run; mkpath also succeeds when the folder is already there.
    QVERIFY(QDir().mkpath(gips + "/tool.wgt"));
    QVERIFY(QDir().mkpath(gips + "/other"));
    QCOMPARE(mManager->gipFiles(), QStringList(gips + "/tool.wgt"));
}

QTEST_MAIN(tst_OvPersistenceFiles)
#include "tst_OvPersistenceFiles.moc"
