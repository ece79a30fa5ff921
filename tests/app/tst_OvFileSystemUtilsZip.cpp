/*
 * Packs folders into ZIP archives and unpacks archives through OvFileSystemUtils, then checks the
 * outcome on disk, through QuaZip's entry lists and with the command-line tools unzip, zipinfo,
 * zip and diff. One helper packs a real folder through the tested code; another writes entries
 * under arbitrary names to feed the unpacker. QtTest calls init() before every test function and
 * data row, which gives each its own folder below one shared temporary folder. Failing calls are
 * judged by the warning announced beforehand with ignoreMessage and by what is left on disk.
 */
#include <QtTest>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <quazip/quazipnewinfo.h>
#include <zlib.h>

#include "app/OvFileSystemUtils.h"
#include "app/OvProcessingProgressListener.h"
#include "app/OvSettings.h"

#include "OvTestFiles.h"

namespace {

// Keeps every report as one string, "name current total", so a test can compare the number, order
// and content of the calls in a single list comparison.
struct ProgressRecorder : OvProcessingProgressListener
{
    QStringList steps;
    void reportProgress(const QString &name, int current, int total) override
    {
        steps << QStringLiteral("%1 %2 %3").arg(name).arg(current).arg(total);
    }
};

// Packs a folder the way the document exporter does; the UTF-8 flag, set
// before the archive opens, tells outside tools how the names are encoded.
bool packFolder(const QString &dir, const QString &zipPath, const QString &prefix, bool pageMode,
                OvProcessingProgressListener *listener = nullptr)
{
    QuaZip zip(zipPath);
    zip.setFileNameCodec("UTF-8");
    zip.setUtf8Enabled(true);
    if (!zip.open(QuaZip::mdCreate))
        return false;
    // One entry object serves the whole folder; it is bound to the archive here and handed to
    // compressDirInZip, which receives no other handle on the archive.
    QuaZipFile entry(&zip);
    const bool ok = OvFileSystemUtils::compressDirInZip(QDir(dir), prefix, entry, pageMode, listener);
    // Closing writes the archive's central directory, so the error code is read afterwards. It
    // also runs when packing failed, which leaves an archive that can still be opened and listed.
    zip.close();
    return ok && zip.getZipError() == UNZ_OK;
}

// Writes an archive with exactly the given entry names, as a hostile
// sender could.
void writeRawArchive(const QString &zipPath, const QList<QPair<QString, QByteArray>> &entries)
{
    QuaZip zip(zipPath);
    zip.setFileNameCodec("UTF-8");
    QVERIFY(zip.open(QuaZip::mdCreate));
    for (const auto &e : entries) {
        QuaZipFile file(&zip);
        // The name goes into the header as given, so "../x.txt" or a name with backslashes reaches
        // the unpacker unchanged.
        QVERIFY(file.open(QIODevice::WriteOnly, QuaZipNewInfo(e.first)));
        QCOMPARE(file.write(e.second), qint64(e.second.size()));
        file.close();
        QCOMPARE(file.getZipError(), UNZ_OK);
    }
    zip.close();
    QCOMPARE(zip.getZipError(), UNZ_OK);
}

QString tool(const char *name)
{
    const QString path = QStandardPaths::findExecutable(QString::fromLatin1(name));
    // A missing tool aborts the whole test program. The comparison with Info-ZIP would otherwise
    // drop out unnoticed.
    if (path.isEmpty())
        qFatal("the outside tool %s is needed by this test and was not found", name);
    return path;
}

// Runs an outside tool in a UTF-8 locale and returns its exit code.
int run(const QString &program, const QStringList &args, const QString &workDir, QByteArray *output = nullptr)
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // LC_ALL outranks LANG and the other LC_ variables, so the tools read and print the Polish and
    // Cyrillic file names as UTF-8 whatever the machine's own locale is.
    env.insert("LC_ALL", "C.UTF-8");
    process.setProcessEnvironment(env);
    process.setWorkingDirectory(workDir);
    // Error text lands in the same buffer as normal output, so a failed check can show it.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, args);
    // A tool that does not start, or runs longer than 60 seconds, gives -1, which no caller takes
    // for the expected 0.
    if (!process.waitForFinished(60000))
        return -1;
    // The buffer is replaced, not appended to, so a test can pass the same one to several runs.
    if (output)
        *output = process.readAll();
    // After a crash the exit code means nothing, so that case is mapped to -1 as well.
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

} // namespace

// QtTest runs the private slots as tests, apart from initTestCase(), which runs once at the start,
// init(), and the slots ending in _data, which supply the rows for the test of the same name.
class tst_OvFileSystemUtilsZip : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void packsPageFolderForInfoZip();
    void entryNamesCarryPrefix_data();
    void entryNamesCarryPrefix();
    void progressWithoutPageMode();
    void unreadableFileFailsPacking();
    void packingLeavesLinksOutOfTheTree();
    void unpacksWhatInfoZipPacks();
    void unpackReplacesFilesAndKeepsOthers();
    void newFolderAppearsWholeOrNotAtAll();
    void hostileArchiveIsRefused_data();
    void hostileArchiveIsRefused();
    void unpackDoesNotWriteThroughLinks();
    void damagedArchiveFails();
    void understatedEntrySizeFails();
    void oversizedArchiveIsRefused_data();
    void oversizedArchiveIsRefused();
    void unwritableOutputFails();

private:
    // Removes its folder and everything below it when the test object is destroyed, so no test has
    // to clean up its files.
    QTemporaryDir m_tmp;
    // Folder of the running test or data row, set anew by init(); valid only inside a test, not in
    // a _data slot, which runs before init() is called for its rows.
    QString m_work;
};

void tst_OvFileSystemUtilsZip::initTestCase()
{
    // Switches QStandardPaths to its test locations before any test asks for a path, so the user's
    // own files and settings in the standard places stay out of it.
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(m_tmp.isValid());
}

void tst_OvFileSystemUtilsZip::init()
{
    // Joins function name and row tag, with spaces made underscores: the row "no prefix" gives
    // "entryNamesCarryPrefix_no_prefix". A test without rows ends in a bare underscore.
    m_work = m_tmp.path() + "/" + QTest::currentTestFunction() + "_" +
             (QTest::currentDataTag() ? QString::fromUtf8(QTest::currentDataTag()).replace(' ', '_') : "");
    QVERIFY(QDir().mkpath(m_work));
}

// Packs in page mode and lets Info-ZIP judge the archive before the program reads it back itself,
// so an error shared by packing and unpacking would still show.
void tst_OvFileSystemUtilsZip::packsPageFolderForInfoZip()
{
    const QString doc = m_work + "/doc";
    writeFile(doc + "/page001.svg", "<svg/>");
    writeFile(doc + "/page002.svg", QByteArray(100000, 'a'));
    writeFile(doc + "/metadata.rdf", "<rdf/>");
    writeFile(doc + "/images/żółw ünï.png", "png bytes");
    // The hidden file and the empty folder below are there to be left out: neither appears in the
    // entry list or in the unpacked tree.
    writeFile(doc + "/.hidden", "secret");
    QVERIFY(QDir().mkpath(doc + "/empty"));

    ProgressRecorder progress;
    const QString archive = m_work + "/out.ovz";
    QVERIFY(packFolder(doc, archive, QString(), true, &progress));
    // In page mode the steps are named "Page" and count the two page files from 0; metadata.rdf
    // and the images folder do not enter the total.
    QCOMPARE(progress.steps, QStringList({"Page 0 2", "Page 1 2"}));

    QByteArray out;
    // The -t option unpacks in memory and compares checksums; exit code 0 means no warning either.
    QCOMPARE(run(tool("unzip"), {"-t", archive}, m_work, &out), 0);
    QVERIFY2(out.contains("No errors detected"), out.constData());

    QCOMPARE(run(tool("zipinfo"), {"-1", archive}, m_work, &out), 0);
    QStringList names = QString::fromUtf8(out).split('\n', Qt::SkipEmptyParts);
    // Sorted because the order of entries in the archive is not part of what is tested.
    names.sort();
    QCOMPARE(names, QStringList({"images/żółw ünï.png", "metadata.rdf", "page001.svg", "page002.svg"}));

    QCOMPARE(run(tool("zipinfo"), {"-v", archive}, m_work, &out), 0);
    // The verbose listing prints this line once per entry, so four matches mean that all four
    // files are compressed. The run of spaces has to match zipinfo's column layout exactly.
    QCOMPARE(out.count("compression method:                             deflated"), 4);

    // Info-ZIP unpacks it to the same tree, less what is never packed.
    const QString unpacked = m_work + "/unzipped";
    QCOMPARE(run(tool("unzip"), {"-q", archive, "-d", unpacked}, m_work, &out), 0);
    // "images" shows up here though it is no entry of its own: unzip makes it as the parent of the
    // picture.
    QCOMPARE(treeListing(unpacked),
             QStringList({"images", "images/żółw ünï.png", "metadata.rdf", "page001.svg", "page002.svg"}));
    QCOMPARE(readFile(unpacked + "/page002.svg"), QByteArray(100000, 'a'));

    // And so does the program itself.
    const QString again = m_work + "/again";
    QVERIFY(OvFileSystemUtils::expandZipToDir(archive, again));
    QCOMPARE(treeListing(again), treeListing(unpacked));
    QCOMPARE(readFile(again + "/images/żółw ünï.png"), QByteArray("png bytes"));
}

void tst_OvFileSystemUtilsZip::entryNamesCarryPrefix_data()
{
    QTest::addColumn<QString>("prefix");
    QTest::newRow("no prefix") << QString();
    QTest::newRow("docs/") << QStringLiteral("docs/");
}

// The prefix is put before the relative path as it stands, with no separator added, which is why
// the row "docs/" brings its own slash: "docs/" and "sub/a.txt" give "docs/sub/a.txt".
void tst_OvFileSystemUtilsZip::entryNamesCarryPrefix()
{
    QFETCH(QString, prefix);
    writeFile(m_work + "/doc/page001.svg", "<svg/>");
    writeFile(m_work + "/doc/sub/a.txt", "a");
    const QString archive = m_work + "/out.zip";
    QVERIFY(packFolder(m_work + "/doc", archive, prefix, false));

    QuaZip zip(archive);
    QVERIFY(zip.open(QuaZip::mdUnzip));
    QStringList names = zip.getFileNameList();
    names.sort();
    QCOMPARE(names, QStringList({prefix + "page001.svg", prefix + "sub/a.txt"}));
}

void tst_OvFileSystemUtilsZip::progressWithoutPageMode()
{
    const QString dir = m_work + "/Folder";
    writeFile(dir + "/b.txt", "b");
    writeFile(dir + "/A.svg", "a");
    writeFile(dir + "/c/inner.txt", "c");
    ProgressRecorder progress;
    // Outside page mode the steps carry the name of the packed folder. The total of 3 is A.svg,
    // b.txt and c, and no step is reported for c, so the list ends at 1.
    QVERIFY(packFolder(dir, m_work + "/out.zip", QString(), false, &progress));
    // Case-insensitive name order; the sub-folder counts in the total but
    // its own files are not reported.
    QCOMPARE(progress.steps, QStringList({"Folder 0 3", "Folder 1 3"}));
}

void tst_OvFileSystemUtilsZip::unreadableFileFailsPacking()
{
    writeFile(m_work + "/doc/a.txt", "a");
    writeFile(m_work + "/doc/b.txt", "b");
    writeFile(m_work + "/doc/c.txt", "c");
    // The file goes away after it was listed, just before it is read.
    struct Remover : OvProcessingProgressListener
    {
        QString victim;
        void reportProgress(const QString &, int current, int) override
        {
            // Files are numbered from 0 in name order, so 1 is b.txt. The report comes before the
            // file is opened, which makes the removal hit between listing and reading.
            if (current == 1)
                QFile::remove(victim);
        }
    } remover;
    remover.victim = m_work + "/doc/b.txt";
    const QString archive = m_work + "/out.zip";
    // Has to be announced before the call; the test fails if no matching warning arrives.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Compression of file .*b.txt.* failed. Cause: inFile.open\\(\\): "));
    QVERIFY(!packFolder(m_work + "/doc", archive, QString(), false, &remover));

    QuaZip zip(archive);
    QVERIFY(zip.open(QuaZip::mdUnzip));
    // Packing stops at the first failure: a.txt was already written, and c.txt, though readable,
    // is never reached.
    QCOMPARE(zip.getFileNameList(), QStringList({"a.txt"}));
}

// What counts is where a link leads, not that it is a link: the two leading out of the packed
// folder are dropped, the one to page001.svg is packed under its own name as an ordinary entry.
void tst_OvFileSystemUtilsZip::packingLeavesLinksOutOfTheTree()
{
    writeFile(m_work + "/outside/secret.txt", "secret");
    writeFile(m_work + "/doc/page001.svg", "<svg/>");
    QVERIFY(QFile::link(m_work + "/outside/secret.txt", m_work + "/doc/secret.txt"));
    QVERIFY(QFile::link(m_work + "/outside", m_work + "/doc/folderlink"));
    QVERIFY(QFile::link(m_work + "/doc/page001.svg", m_work + "/doc/inside.svg"));
    const QString archive = m_work + "/out.zip";
    QVERIFY(packFolder(m_work + "/doc", archive, QString(), false));

    QuaZip zip(archive);
    QVERIFY(zip.open(QuaZip::mdUnzip));
    QStringList names = zip.getFileNameList();
    names.sort();
    QCOMPARE(names, QStringList({"inside.svg", "page001.svg"}));
}

void tst_OvFileSystemUtilsZip::unpacksWhatInfoZipPacks()
{
    const QString src = m_work + "/src";
    writeFile(src + "/index.html", "<html/>");
    writeFile(src + "/Zdjęcia/ĄŻŚ ćma.png", QByteArray(300000, 'x'));
    writeFile(src + "/Здравствуйте/файл.txt", "тест");
    writeFile(src + "/deep/a/b/c.txt", "c");
    QVERIFY(QDir().mkpath(src + "/empty"));
    const QString archive = m_work + "/clock.wgt";
    QByteArray out;
    // Runs inside the source folder and packs ".", so the entry names are relative to it. With -r
    // the empty folder gets an entry too.
    QCOMPARE(run(tool("zip"), {"-q", "-r", archive, "."}, src, &out), 0);

    const QString target = m_work + "/target";
    QVERIFY(OvFileSystemUtils::expandZipToDir(archive, target));
    // diff -r gives 0 only if both trees have the same names and contents, so the empty folder
    // must have been made as well.
    QCOMPARE(run(tool("diff"), {"-r", src, target}, m_work, &out), 0);
}

void tst_OvFileSystemUtilsZip::unpackReplacesFilesAndKeepsOthers()
{
    const QString archive = m_work + "/a.zip";
    // One entry for each case: a file that already exists, a folder entry marked by its trailing
    // slash, and a name with a backslash.
    writeRawArchive(archive, {{"same.txt", "new"}, {"sub/", QByteArray()}, {"win\\inner.txt", "w"}});
    const QString target = m_work + "/target";
    writeFile(target + "/same.txt", "old content");
    writeFile(target + "/other.txt", "other");
    QVERIFY(OvFileSystemUtils::expandZipToDir(archive, target));
    QCOMPARE(readFile(target + "/same.txt"), QByteArray("new"));
    // An existing target is filled in place, not swapped for a new folder, so files the archive
    // does not mention survive.
    QCOMPARE(readFile(target + "/other.txt"), QByteArray("other"));
    QVERIFY(QFileInfo(target + "/sub").isDir());
    // Written on Windows: the backslash separates folders.
    QCOMPARE(readFile(target + "/win/inner.txt"), QByteArray("w"));
}

void tst_OvFileSystemUtilsZip::newFolderAppearsWholeOrNotAtAll()
{
    // Unpacked whole, below folders that do not exist yet, with the rights of
    // any folder the program makes, and nothing beside it.
    const QString archive = m_work + "/a.zip";
    writeRawArchive(archive, {{"a.txt", "first"}, {"sub/b.txt", QByteArray(5000, 'q')}});
    const QString target = m_work + "/new/deeper/target";
    QVERIFY(OvFileSystemUtils::expandZipToDir(archive, target));
    // The listing starts at the parent, so a working folder left next to the target would show up
    // here.
    QCOMPARE(treeListing(m_work + "/new/deeper"), QStringList({"target", "target/a.txt", "target/sub", "target/sub/b.txt"}));
    QCOMPARE(readFile(target + "/sub/b.txt"), QByteArray(5000, 'q'));
    QVERIFY(QDir().mkpath(m_work + "/made"));
    // Compared with a folder made by plain mkpath, because a folder created with private rights
    // and renamed into place would keep those narrower rights.
    QCOMPARE(QFileInfo(target).permissions(), QFileInfo(m_work + "/made").permissions());

    // The last entry fails its checksum: neither the target nor the folder it
    // was filled in is left, though the first entry had been written.
    QByteArray damaged = readFile(archive);
    // The first occurrence of the name is in the entry's local header, ahead of its data: 9 skips
    // the name, 10 more lands beyond it. The directory at the end of the archive stays intact, so
    // it still opens.
    const int at = damaged.indexOf("sub/b.txt") + 9 + 10;
    // XOR with a value other than zero is certain to change the byte, whatever it was.
    damaged[at] = char(damaged[at] ^ 0x5a);
    writeFile(m_work + "/damaged.zip", damaged);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("ZIP expand failed. Cause"));
    QVERIFY(!OvFileSystemUtils::expandZipToDir(m_work + "/damaged.zip", m_work + "/broken"));
    // Matches any path containing "broken", so it covers the target and a working folder named
    // after it.
    QCOMPARE(treeListing(m_work).filter("broken"), QStringList());
}

void tst_OvFileSystemUtilsZip::hostileArchiveIsRefused_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("parent") << QStringLiteral("../x.txt");
    // Taken from the target, "a/.." leads back to it and the next ".." to its parent, so the file
    // would land in m_work. A check of the beginning of the name alone would miss this.
    QTest::newRow("parent inside") << QStringLiteral("a/../../x.txt");
    // The word is replaced in the test by the real path of the row's folder, which is not known
    // yet when the rows are built.
    QTest::newRow("absolute") << QStringLiteral("ABSOLUTE/x.txt");
    QTest::newRow("parent, Windows separator") << QStringLiteral("..\\x.txt");
    QTest::newRow("parent inside, Windows separator") << QStringLiteral("a\\..\\..\\x.txt");
    QTest::newRow("drive letter") << QStringLiteral("C:\\x.txt");
}

void tst_OvFileSystemUtilsZip::hostileArchiveIsRefused()
{
    QFETCH(QString, name);
    const QString outsideDir = m_work + "/outside";
    // The folder must exist: otherwise a write to the absolute path would fail by itself, and the
    // missing x.txt would prove nothing.
    QVERIFY(QDir().mkpath(outsideDir));
    name.replace("ABSOLUTE", outsideDir);
    const QString target = m_work + "/target";
    const QString archive = m_work + "/evil.zip";
    // A harmless entry comes first, so the test also shows that what was unpacked before the
    // refusal is taken away again.
    writeRawArchive(archive, {{"ok.txt", "ok"}, {name, "evil"}});
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("ZIP expand failed. Cause: entry outside the target"));
    QVERIFY(!OvFileSystemUtils::expandZipToDir(archive, target));
    QVERIFY(!QFile::exists(m_work + "/x.txt"));
    QVERIFY(!QFile::exists(outsideDir + "/x.txt"));
    // The target did not exist: nothing of it is left, the entry before the bad one neither.
    QCOMPARE(treeListing(m_work), QStringList({"evil.zip", "outside"}));
}

void tst_OvFileSystemUtilsZip::unpackDoesNotWriteThroughLinks()
{
    writeFile(m_work + "/outside/victim.txt", "keep");
    const QString target = m_work + "/target";
    QVERIFY(QDir().mkpath(target));
    QVERIFY(QFile::link(m_work + "/outside", target + "/dirlink"));
    QVERIFY(QFile::link(m_work + "/outside/victim.txt", target + "/filelink.txt"));

    const QString archive1 = m_work + "/a.zip";
    // By its text this name stays inside the target; that it leads out shows only once the link on
    // disk is resolved.
    writeRawArchive(archive1, {{"dirlink/victim.txt", "overwritten"}});
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("ZIP expand failed. Cause: entry outside the target"));
    QVERIFY(!OvFileSystemUtils::expandZipToDir(archive1, target));

    const QString archive2 = m_work + "/b.zip";
    // Here the link is the last part of the path, so checking the parent folder would not be
    // enough.
    writeRawArchive(archive2, {{"filelink.txt", "overwritten"}});
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("ZIP expand failed. Cause: entry outside the target"));
    QVERIFY(!OvFileSystemUtils::expandZipToDir(archive2, target));

    QCOMPARE(readFile(m_work + "/outside/victim.txt"), QByteArray("keep"));
}

void tst_OvFileSystemUtilsZip::damagedArchiveFails()
{
    const QString archive = m_work + "/a.zip";
    writeRawArchive(archive, {{"a.txt", QByteArray(5000, 'q')}});
    QByteArray bytes = readFile(archive);

    // A flipped byte in the stored data fails its checksum or inflation.
    QByteArray damaged = bytes;
    const int at = damaged.indexOf("a.txt") + 5 + 10;
    // The size fields and the directory are untouched, so the fault comes to light only while the
    // data is being read.
    damaged[at] = char(damaged[at] ^ 0x5a);
    writeFile(m_work + "/damaged.zip", damaged);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("ZIP expand failed. Cause"));
    QVERIFY(!OvFileSystemUtils::expandZipToDir(m_work + "/damaged.zip", m_work + "/t1"));
    QVERIFY(!QFile::exists(m_work + "/t1/a.txt"));

    // A truncated archive cannot even be opened.
    writeFile(m_work + "/truncated.zip", bytes.left(bytes.size() / 2));
    // The directory of a ZIP archive is at its end, so the first half lacks it and opening fails,
    // which has its own form of the warning.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("ZIP expand failed. Cause zip.open\\(\\): "));
    QVERIFY(!OvFileSystemUtils::expandZipToDir(m_work + "/truncated.zip", m_work + "/t2"));
}

void tst_OvFileSystemUtilsZip::understatedEntrySizeFails()
{
    // An entry that states 10 bytes but inflates to a megabyte.
    const QByteArray content(1 << 20, 'z');
    // compressBound gives room for the worst case, so a single deflate call with Z_FINISH can
    // complete the stream.
    QByteArray deflated(int(compressBound(uLong(content.size()))), '\0');
    z_stream stream{};
    // Negative window bits produce a raw deflate stream without zlib header and trailer, the form
    // in which ZIP entries hold their data.
    QCOMPARE(deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY), Z_OK);
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(content.constData()));
    stream.avail_in = uInt(content.size());
    stream.next_out = reinterpret_cast<Bytef *>(deflated.data());
    stream.avail_out = uInt(deflated.size());
    QCOMPARE(deflate(&stream, Z_FINISH), Z_STREAM_END);
    deflated.resize(int(stream.total_out));
    deflateEnd(&stream);

    const QString archive = m_work + "/lying.zip";
    {
        QuaZip zip(archive);
        QVERIFY(zip.open(QuaZip::mdCreate));
        QuaZipFile file(&zip);
        QuaZipNewInfo info("big.bin");
        info.uncompressedSize = 10;
        // The checksum is that of the real megabyte, so the stated size is the one thing about the
        // entry that is false.
        const quint32 crc = quint32(crc32(0, reinterpret_cast<const Bytef *>(content.constData()), uInt(content.size())));
        // The last argument selects raw mode: the bytes are stored as written, and size and
        // checksum are taken from the arguments, not computed.
        QVERIFY(file.open(QIODevice::WriteOnly, info, nullptr, crc, Z_DEFLATED, Z_DEFAULT_COMPRESSION, true));
        QCOMPARE(file.write(deflated), qint64(deflated.size()));
        file.close();
        zip.close();
        QCOMPARE(zip.getZipError(), UNZ_OK);
    }
    const QString target = m_work + "/target";
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("ZIP expand failed. Cause"));
    QVERIFY(!OvFileSystemUtils::expandZipToDir(archive, target));
    QVERIFY(treeListing(target).isEmpty());
}

void tst_OvFileSystemUtilsZip::oversizedArchiveIsRefused_data()
{
    QTest::addColumn<QList<int>>("entrySizes");
    QTest::addColumn<bool>("targetExists");
    QTest::addColumn<QString>("written");
    // The cap is 100000 bytes for the whole archive. A folder made for the
    // archive is not left behind; in an existing one the entries before stay.
    QTest::newRow("one entry over the cap") << QList<int>{4 << 20} << false << "";
    QTest::newRow("entries adding up over the cap") << QList<int>{60000, 60000} << false << "";
    // The first 60000 bytes fit under the cap, the second would make 120000. As the folder was
    // there before, e0.bin stays in it.
    QTest::newRow("entries adding up, existing folder") << QList<int>{60000, 60000} << true << "e0.bin";
}

void tst_OvFileSystemUtilsZip::oversizedArchiveIsRefused()
{
    QFETCH(QList<int>, entrySizes);
    QFETCH(bool, targetExists);
    QFETCH(QString, written);
    QList<QPair<QString, QByteArray>> entries;
    for (int i = 0; i < entrySizes.size(); ++i)
        entries.append({QStringLiteral("e%1.bin").arg(i), QByteArray(entrySizes.at(i), '\0')});
    const QString archive = m_work + "/bomb.zip";
    writeRawArchive(archive, entries);
    // The zeros compress so well that the archive file is itself below the cap; a refusal must
    // therefore come from the unpacked size.
    QVERIFY(QFileInfo(archive).size() < 100000);

    OvSettings::settings()->setValue("App/MaxUnzipSize", 100000);
    const QString target = m_work + "/target";
    if (targetExists)
        QVERIFY(QDir().mkpath(target));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("ZIP expand failed. Cause: unpacked size over 100000 bytes"));
    const bool ok = OvFileSystemUtils::expandZipToDir(archive, target);
    // The setting is shared by the whole program, so it is reset before the result is checked: a
    // failing QVERIFY returns at once and would leave the cap in force for later tests.
    OvSettings::settings()->setValue("App/MaxUnzipSize", QVariant());
    QVERIFY(!ok);
    QCOMPARE(treeListing(target), written.isEmpty() ? QStringList() : QStringList{written});
    QCOMPARE(QFileInfo::exists(target), targetExists);
    // Names beginning with ".target" would be a working folder left beside the target.
    QCOMPARE(treeListing(m_work).filter(QRegularExpression("^\\.target")), QStringList());
}

void tst_OvFileSystemUtilsZip::unwritableOutputFails()
{
    const QString archive = m_work + "/a.zip";
    writeRawArchive(archive, {{"a.txt", "a"}});
    const QString target = m_work + "/target";
    // A folder where the file should go: it cannot be written.
    QVERIFY(QDir().mkpath(target + "/a.txt"));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("ZIP expand failed. Cause: cannot open "));
    QVERIFY(!OvFileSystemUtils::expandZipToDir(archive, target));
}

// Creates an application object without a GUI, so the tests need no display.
QTEST_GUILESS_MAIN(tst_OvFileSystemUtilsZip)
#include "tst_OvFileSystemUtilsZip.moc"
