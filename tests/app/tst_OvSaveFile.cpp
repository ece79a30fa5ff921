/*
 * Saves files through OvSaveFile over whatever stands at one path, then checks the bytes, the
 * permissions and what is left in the folder. Each row gets a fresh pair of folders, data and
 * outside, so a test can see whether a write followed a link out of data. Failures are brought
 * about by a file size limit, by cancelling, or by dropping the file before commit(). The later
 * functions put an OvFolderSync over the folder, which takes the saves below it until finish() is
 * called or it is destroyed.
 */
#include <QtTest>

#include <QTemporaryDir>
#include <QXmlStreamWriter>

#include "../OvRefusedThreads.h"
#include "../support/OvFileSizeLimit.h"
#include "../support/OvPlantedFile.h"
#include "OvTestFiles.h"
#include "app/OvFolderSync.h"
#include "app/OvSaveFile.h"

#include <sys/stat.h>

#include <memory>
#include <thread>

namespace {

// Sets the umask while it lives.
class Umask
{
public:
    // umask() returns the mask it replaces, which the destructor puts back. The mask belongs to
    // the whole process, so files that other threads make meanwhile are subject to it as well.
    explicit Umask(mode_t mask)
        : mSaved(::umask(mask))
    {
    }
    ~Umask() { ::umask(mSaved); }

private:
    const mode_t mSaved;
};

} // namespace

class tst_OvSaveFile : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void replacesWhatStandsAtThePath_data();
    void replacesWhatStandsAtThePath();
    void folderInPlaceFails();
    void unfinishedWriteLeavesTheOldFile_data();
    void unfinishedWriteLeavesTheOldFile();
    void failedWriteIsReported();
    void permissions_data();
    void permissions();
    void appendsOnlyToARegularFile_data();
    void appendsOnlyToARegularFile();
    void folderSyncTakesTheSavesBelowItsFolder();
    void folderSyncFailsOnWhatCannotBeSynced_data();
    void folderSyncFailsOnWhatCannotBeSynced();
    void folderSyncHoldsFewDescriptors();
    void folderSyncWhereNoThreadCanBeHad();

private:
    QString folder() const { return mWork->filePath(QStringLiteral("data")); }
    QString outside() const { return mWork->filePath(QStringLiteral("outside")); }
    QString target() const { return folder() + QStringLiteral("/file.xml"); }

    std::unique_ptr<QTemporaryDir> mWork;
};

void tst_OvSaveFile::init()
{
    // Qt Test calls init() before every data row too. Replacing the pointer destroys the earlier
    // QTemporaryDir, which removes its folder with what the row before left in it.
    mWork.reset(new QTemporaryDir);
    QVERIFY(mWork->isValid());
    QVERIFY(QDir().mkpath(folder()) && QDir().mkpath(outside()));
}

void tst_OvSaveFile::replacesWhatStandsAtThePath_data()
{
    QTest::addColumn<QString>("standing");
    QTest::newRow("nothing") << "nothing";
    QTest::newRow("regular file") << "file";
    QTest::newRow("large regular file, written in pieces the disk is handed") << "large";
    QTest::newRow("link to a file outside the folder") << "link";
    QTest::newRow("named pipe") << "pipe";
    // A write through this link would create not-yet in outside(), which the listing at the end
    // would show.
    QTest::newRow("dangling link") << "dangling";
    QTest::newRow("link to /dev/zero") << "zero";
    QTest::newRow("link to a folder") << "folderlink";
}

void tst_OvSaveFile::replacesWhatStandsAtThePath()
{
    QFETCH(QString, standing);
    std::unique_ptr<OvPlantedFile> planted;
    // Beyond the pieces in which the disk is handed what is written, and
    // beyond the size from which the file replaced is let go aside.
    const bool large = standing == "large";
    // The new text is 20 MiB against 12 MiB of old content. It is all ASCII, so the UTF-8 written
    // equals the Latin-1 bytes compared below.
    const QString content = large ? QString(20 << 20, QLatin1Char('n')) : QStringLiteral("new");
    if (standing == "file") {
        writeFile(target(), "old content");
    } else if (large) {
        writeFile(target(), QByteArray(12 << 20, 'o'));
    } else if (standing == "link" || standing == "pipe") {
        planted.reset(new OvPlantedFile(target(), standing == "link" ? OvPlantedFile::LinkToOutsideFile
                                                                       : OvPlantedFile::NamedPipe));
        QVERIFY(planted->plant());
    } else if (standing == "dangling") {
        QVERIFY(QFile::link(outside() + "/not-yet", target()));
    } else if (standing == "zero") {
        QVERIFY(QFile::link("/dev/zero", target()));
    } else if (standing == "folderlink") {
        QVERIFY(QFile::link(outside(), target()));
    }

    // Written piece by piece, as the XML writers do.
    OvSaveFile file(target());
    QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(file.errorString()));
    {
        QXmlStreamWriter writer(&file);
        writer.writeStartDocument();
        writer.writeTextElement(QStringLiteral("saved"), content);
        writer.writeEndDocument();
    }
    QVERIFY2(file.commit(), qPrintable(file.errorString()));

    const QFileInfo written(target());
    // isFile() follows links, so a link to a regular file would pass it; isSymLink() tells the two
    // apart. Both checks come before the file is read, since reading through a link to /dev/zero
    // would find no end.
    QVERIFY(!written.isSymLink());
    QVERIFY(written.isFile());
    const QByteArray bytes = readFile(target());
    QVERIFY(bytes.contains("<saved>" + content.toLatin1() + "</saved>"));
    // writeEndDocument() finishes with a line feed, so this shows that the very last bytes
    // arrived.
    QVERIFY(bytes.endsWith("</saved>\n"));
    if (planted) {
        QString why;
        QVERIFY2(planted->untouched(&why), qPrintable(why));
    }
    // Nothing was made where the links pointed, and nothing of the write is
    // left beside the file.
    QCOMPARE(treeListing(outside()), QStringList());
    QCOMPARE(treeListing(folder()), QStringList{"file.xml"});
}

void tst_OvSaveFile::folderInPlaceFails()
{
    // The refusal comes at open(), before anything is written, and the static writeFile() must
    // refuse as well. The inner folder shows that what stood there was neither removed nor
    // emptied.
    QVERIFY(QDir().mkpath(target() + "/inner"));
    OvSaveFile file(target());
    QVERIFY(!file.open(QIODevice::WriteOnly));
    QCOMPARE(file.errorString(), QStringLiteral("Filename refers to a directory"));
    QVERIFY(!OvSaveFile::writeFile(target(), "x"));
    QVERIFY(QFileInfo(target() + "/inner").isDir());
}

void tst_OvSaveFile::unfinishedWriteLeavesTheOldFile_data()
{
    QTest::addColumn<bool>("cancelled");
    QTest::newRow("cancelled") << true;
    QTest::newRow("destroyed before the commit") << false;
}

void tst_OvSaveFile::unfinishedWriteLeavesTheOldFile()
{
    QFETCH(bool, cancelled);
    writeFile(target(), "old content");
    {
        // The block ends the object's life before the old content is compared, so in the row
        // without cancelling it is the destructor that gives up the write.
        OvSaveFile file(target());
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write("new"), qint64(3));
        if (cancelled) {
            file.cancelWriting();
            QVERIFY(!file.commit());
        }
    }
    QCOMPARE(readFile(target()), QByteArray("old content"));
    QCOMPARE(treeListing(folder()), QStringList{"file.xml"});
}

void tst_OvSaveFile::failedWriteIsReported()
{
    writeFile(target(), "old content");
    QString error;
    {
        // The limit holds only within this block, so reading back and listing the folder run
        // without it. The error text comes out through a pointer, as the static call leaves no
        // object to ask.
        OvFileSizeLimit full;
        QVERIFY(!OvSaveFile::writeFile(target(), QByteArray(64 * 1024, 'x'), OvSaveFile::Access::Shared, &error));
    }
    QVERIFY(!error.isEmpty());
    QCOMPARE(readFile(target()), QByteArray("old content"));
    QCOMPARE(treeListing(folder()), QStringList{"file.xml"});
}

void tst_OvSaveFile::permissions_data()
{
    QTest::addColumn<bool>("isPrivate");
    // A value of -1 means that no file stands there beforehand. For a new shared file, 0666 less
    // the umask 022 leaves 0644.
    QTest::addColumn<int>("before");
    QTest::addColumn<int>("after");
    // Made under the umask 022.
    QTest::newRow("new shared file") << false << -1 << 0644;
    // 0640 differs from the 0644 of a new file, so this row can tell a mode that was kept from one
    // worked out afresh.
    QTest::newRow("shared file keeps its mode") << false << 0640 << 0640;
    QTest::newRow("new private file") << true << -1 << 0600;
    QTest::newRow("private file that others could read") << true << 0644 << 0600;
}

void tst_OvSaveFile::permissions()
{
    QFETCH(bool, isPrivate);
    QFETCH(int, before);
    QFETCH(int, after);
    if (before >= 0) {
        writeFile(target(), "old");
        QVERIFY(::chmod(QFile::encodeName(target()).constData(), mode_t(before)) == 0);
    }
    // It needs a name to live until the end of the function; an unnamed object would put the old
    // mask back at once, before the file is written.
    Umask umask(022);
    const OvSaveFile::Access access = isPrivate ? OvSaveFile::Access::Private : OvSaveFile::Access::Shared;
    QVERIFY(OvSaveFile::writeFile(target(), "secret", access));
    QCOMPARE(OvPlantedFile::permissionsAt(target()), after);
}

void tst_OvSaveFile::appendsOnlyToARegularFile_data()
{
    QTest::addColumn<QString>("standing");
    QTest::addColumn<bool>("appended");
    QTest::newRow("nothing") << "nothing" << true;
    QTest::newRow("regular file") << "file" << true;
    QTest::newRow("link to a file outside the folder") << "link" << false;
    // Opening a pipe to write can wait for a reader, so the append has to give its answer without
    // such a wait.
    QTest::newRow("named pipe") << "pipe" << false;
    QTest::newRow("folder") << "folder" << false;
}

void tst_OvSaveFile::appendsOnlyToARegularFile()
{
    QFETCH(QString, standing);
    QFETCH(bool, appended);
    std::unique_ptr<OvPlantedFile> planted;
    if (standing == "file") {
        writeFile(target(), "old;");
        // Others can read the old file here, so the 0600 expected below shows that a private
        // append also narrows the mode of a file already there.
        QVERIFY(::chmod(QFile::encodeName(target()).constData(), 0644) == 0);
    } else if (standing == "link" || standing == "pipe") {
        planted.reset(new OvPlantedFile(target(), standing == "link" ? OvPlantedFile::LinkToOutsideFile
                                                                       : OvPlantedFile::NamedPipe));
        QVERIFY(planted->plant());
    } else if (standing == "folder") {
        QVERIFY(QDir().mkpath(target()));
    }

    QString error;
    const OvSaveFile::AppendResult result =
        OvSaveFile::appendToFile(target(), "new;", OvSaveFile::Access::Private, &error);
    QCOMPARE(result, appended ? OvSaveFile::AppendResult::Appended : OvSaveFile::AppendResult::NotARegularFile);
    if (appended) {
        QCOMPARE(readFile(target()), standing == "file" ? QByteArray("old;new;") : QByteArray("new;"));
        QCOMPARE(OvPlantedFile::permissionsAt(target()), 0600);
    } else {
        QVERIFY(!error.isEmpty());
    }
    if (planted) {
        QString why;
        QVERIFY2(planted->untouched(&why), qPrintable(why));
    }
}

void tst_OvSaveFile::folderSyncTakesTheSavesBelowItsFolder()
{
    // This name starts with the folder's own, so comparing bare prefixes would take
    // data-sibling/file.xml for a file below data.
    const QString sibling = folder() + QStringLiteral("-sibling");
    QVERIFY(QDir().mkpath(folder() + "/images") && QDir().mkpath(sibling));
    {
        OvFolderSync sync(folder());
        QCOMPARE(OvFolderSync::covering(target()), &sync);
        // covering() finds the sync for a path in a subfolder too, even with .. in it, while the
        // folder's own path gives null.
        QCOMPARE(OvFolderSync::covering(folder() + "/images/../images/picture.png"), &sync);
        QCOMPARE(OvFolderSync::covering(folder()), nullptr);
        QCOMPARE(OvFolderSync::covering(sibling + "/file.xml"), nullptr);
        QCOMPARE(OvFolderSync::covering(outside() + "/file.xml"), nullptr);
        {
            // While a newer sync lives on this thread, the older one does not cover even its own
            // folder. It does so again once the inner one is gone.
            OvFolderSync inner(outside());
            QCOMPARE(OvFolderSync::covering(outside() + "/file.xml"), &inner);
            QCOMPARE(OvFolderSync::covering(target()), nullptr);
        }
        QCOMPARE(OvFolderSync::covering(target()), &sync);
        // Another thread's saves only while it writes the folder's files for it.
        OvFolderSync *onAnother = &sync;
        OvFolderSync *whileUsing = nullptr;
        OvFolderSync *afterUsing = &sync;
        // The three pointers start with the opposite of what is expected, so a thread that stopped
        // early cannot pass. The QVERIFY returns from the lambda only: if that save failed,
        // afterUsing would still be &sync and its comparison below would fail. join() comes first,
        // so the values are settled when they are read.
        std::thread([&] {
            onAnother = OvFolderSync::covering(target());
            {
                const OvFolderSync::Use use(&sync);
                whileUsing = OvFolderSync::covering(target());
                QVERIFY(OvSaveFile::writeFile(folder() + "/images/drawn.jpg", "drawn"));
            }
            afterUsing = OvFolderSync::covering(target());
        }).join();
        QCOMPARE(onAnother, nullptr);
        QCOMPARE(whileUsing, &sync);
        QCOMPARE(afterUsing, nullptr);

        // Each stored whole, in place at once, the way a synced save is.
        QVERIFY(OvSaveFile::writeFile(target(), "page"));
        QVERIFY(OvSaveFile::writeFile(target(), "page again"));
        QVERIFY(OvSaveFile::writeFile(folder() + "/images/picture.png", "picture"));
        QVERIFY(OvSaveFile::writeFile(sibling + "/file.xml", "elsewhere"));
        QCOMPARE(readFile(target()), QByteArray("page again"));
        // The copy and the link bypass OvSaveFile, so finish() meets entries that no save
        // announced. Neither may make it fail, unlike the pipe in
        // folderSyncFailsOnWhatCannotBeSynced().
        writeFile(folder() + "/copied.txt", "copied in");
        QVERIFY(QFile::link(target(), folder() + "/link.xml"));

        int turns = 0;
        // Filled beforehand to show that a successful finish() clears the text.
        QString error = QStringLiteral("unset");
        QVERIFY(sync.finish([&turns] { ++turns; }, &error));
        QCOMPARE(error, QString());
        // The object still lives here, but once finished it covers nothing.
        QCOMPARE(OvFolderSync::covering(target()), nullptr);
    }
    QCOMPARE(treeListing(folder()), QStringList({"copied.txt", "file.xml", "images", "images/drawn.jpg",
                                                 "images/picture.png", "link.xml"}));
    QCOMPARE(readFile(folder() + "/images/picture.png"), QByteArray("picture"));
    QCOMPARE(readFile(sibling + "/file.xml"), QByteArray("elsewhere"));

    // Given up without finishing, it leaves the saves it took whole.
    {
        OvFolderSync sync(folder());
        QVERIFY(OvSaveFile::writeFile(target(), "last page"));
    }
    QCOMPARE(readFile(target()), QByteArray("last page"));
}

void tst_OvSaveFile::folderSyncFailsOnWhatCannotBeSynced_data()
{
    QTest::addColumn<QString>("entry");
    QTest::newRow("in the folder") << QStringLiteral("pipe");
    QTest::newRow("in a folder of it") << QStringLiteral("images/pipe");
}

void tst_OvSaveFile::folderSyncFailsOnWhatCannotBeSynced()
{
    QFETCH(QString, entry);
    QVERIFY(QDir().mkpath(folder() + "/images"));
    OvFolderSync sync(folder());
    QVERIFY(OvSaveFile::writeFile(target(), "page"));
    // A named pipe holds nothing the disk could keep.
    QCOMPARE(::mkfifo(QFile::encodeName(folder() + "/" + entry).constData(), 0600), 0);
    QString error;
    QVERIFY(!sync.finish({}, &error));
    // The message begins with the path relative to the synced folder: in the second row,
    // images/pipe and a colon.
    QVERIFY2(error.startsWith(entry + ": "), qPrintable(error));
}

void tst_OvSaveFile::folderSyncHoldsFewDescriptors()
{
    // Files are saved faster than the disk takes them: the ones waiting for
    // their sync must not hold a descriptor each, which a desktop session
    // allows the program about a thousand of, and a package may hold
    // thousands of files.
    QVERIFY(QDir().mkpath(folder()));
    // Listing the folder opens a descriptor of its own, in both counts, so it cancels out in the
    // difference. QDir::System keeps the entries that stand for pipes and sockets in the count.
    const auto openDescriptors = [] {
        return int(QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot).size());
    };
    // Counted before the sync exists, so the descriptors it keeps for itself fall under the limit
    // too.
    const int before = openDescriptors();
    const QByteArray bytes(256 * 1024, 'x');
    int most = 0;
    OvFolderSync sync(folder());
    for (int i = 0; i < 1000; ++i) {
        QVERIFY(OvSaveFile::writeFile(folder() + QStringLiteral("/page%1.svg").arg(i), bytes));
        // Looked at after each save, since descriptors held by waiting files could be closed again
        // by the time finish() returns. The thousand files make 250 MiB, and at most 64
        // descriptors may be added on the way.
        most = qMax(most, openDescriptors() - before);
    }
    QString error;
    QVERIFY2(sync.finish({}, &error), qPrintable(error));
    QVERIFY2(most <= 64, qPrintable(QString::number(most)));
}

void tst_OvSaveFile::folderSyncWhereNoThreadCanBeHad()
{
    // The caller then syncs each file as it is saved and the rest when
    // finishing, rather than the program ending.
    QVERIFY(QDir().mkpath(folder() + "/images"));
    OvRefusedThreads::refused = true;
    std::unique_ptr<OvFolderSync> sync;
    // Whatever the constructor throws is caught here, so that the flag is reset in either case and
    // the empty pointer fails the QVERIFY below. The pointer is declared outside the block because
    // the sync has to outlive it.
    try {
        sync = std::make_unique<OvFolderSync>(folder());
    } catch (...) {
    }
    OvRefusedThreads::refused = false;
    QVERIFY(sync);
    QCOMPARE(OvFolderSync::covering(target()), sync.get());
    QVERIFY(OvSaveFile::writeFile(target(), "page"));
    QVERIFY(OvSaveFile::writeFile(folder() + "/images/picture.png", "picture"));
    writeFile(folder() + "/copied.txt", "copied in");
    QString error = QStringLiteral("unset");
    QVERIFY(sync->finish({}, &error));
    QCOMPARE(error, QString());
    QCOMPARE(readFile(target()), QByteArray("page"));
    QCOMPARE(treeListing(folder()), QStringList({"copied.txt", "file.xml", "images", "images/picture.png"}));
}

QTEST_GUILESS_MAIN(tst_OvSaveFile)
#include "tst_OvSaveFile.moc"
