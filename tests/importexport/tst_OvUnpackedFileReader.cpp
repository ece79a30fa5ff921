/*
 * Checks that a file can be read on one thread while its package is still being unpacked on
 * another. Each test opens a reader on a path inside a folder that has not been unpacked yet, then
 * starts a thread that unpacks a freshly written package there. That thread reports progress
 * through written() and ends with finish(), while the test's own thread reads until the content
 * ends or the read fails. The checks run only after the thread is joined.
 */
#include <QtTest>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "ImportExportFixture.h"
#include "importexport/OvArchiveReader.h"
#include "importexport/OvUnpackedFileReader.h"

using namespace OvImportExportTest;

using Entries = QList<QPair<QString, QByteArray>>;

namespace {

// Of some size, within what one argument of a command takes.
QByteArray contentOf(int bytes)
{
    QByteArray content;
    // Running numbers make the content differ from place to place, so a lost or repeated piece
    // shows in a comparison. Whole numbers are added, so the size can pass the one asked for: 5
    // gives "0 1 2 ", 6 bytes.
    for (int i = 0; content.size() < bytes; ++i)
        content += QByteArray::number(i) + ' ';
    return content;
}

// What the reading thread got of the file until its read ended.
struct ReadOutcome
{
    QByteArray bytes;
    bool failed = false;
};

ReadOutcome readThrough(OvUnpackedFileReader &reader)
{
    ReadOutcome outcome;
    char piece[4096];
    for (;;) {
        const qint64 n = reader.read(piece, sizeof piece);
        // Zero is a plain end and a negative count a failure; bytes that came before a failure are
        // kept in the outcome.
        if (n <= 0) {
            outcome.failed = n < 0;
            return outcome;
        }
        outcome.bytes.append(piece, int(n));
    }
}

} // namespace

class tst_OvUnpackedFileReader : public QObject
{
    Q_OBJECT

private slots:
    void fileIsReadWhileThePackageIsUnpacked();
    void readOfAFileNotLeftAsReadEnds_data();
    void readOfAFileNotLeftAsReadEnds();

private:
    QTemporaryDir mTemp;
};

void tst_OvUnpackedFileReader::fileIsReadWhileThePackageIsUnpacked()
{
    const QByteArray content = contentOf(60 * 1024);
    const QString package = mTemp.path() + "/held.zip";
    writePythonArchive(package, {{"content.xml", content}, {"images/later.png", "png"}});
    const QString folder = mTemp.path() + "/held";
    OvUnpackedFileReader reader(folder + "/content.xml", nullptr, 20);
    QVERIFY(reader.isOpen());

    // The unpacking stops before its next file until the whole content file
    // was read: the reader cannot have waited for the unpacking's end.
    std::mutex mutex;
    std::condition_variable changed;
    bool contentRead = false;
    bool heldInVain = false;
    bool unpacked = false;
    std::thread unpacking([&] {
        const bool done = OvArchiveReader::unpack(
            package, folder, 1 << 30, [&](const QString &path, qint64 bytes) {
                reader.written(path, bytes);
                if (path.endsWith("later.png") && bytes == 0) {
                    std::unique_lock<std::mutex> lock(mutex);
                    // The predicate also covers a signal sent before this wait began. If the
                    // reader needs the unpacking to end first, the wait runs out after ten seconds
                    // and the test fails instead of hanging.
                    heldInVain = !changed.wait_for(lock, std::chrono::seconds(10), [&] { return contentRead; });
                }
            });
        unpacked = done;
        reader.finish(done);
    });
    QByteArray got;
    char piece[4096];
    // Stops at the known size without asking for the end: one more read could wait for the
    // unpacking, which is itself held until contentRead is set.
    while (got.size() < content.size()) {
        const qint64 n = reader.read(piece, sizeof piece);
        if (n <= 0)
            break;
        got.append(piece, int(n));
    }
    {
        const std::lock_guard<std::mutex> lock(mutex);
        contentRead = true;
    }
    changed.notify_all();
    const ReadOutcome rest = readThrough(reader);
    // Joined before any check, since a failing QVERIFY returns at once and destroying a joinable
    // std::thread ends the program. The join also makes the plain bools safe to read here.
    unpacking.join();
    QVERIFY(!heldInVain);
    QVERIFY(unpacked);
    QCOMPARE(got, content);
    QVERIFY(rest.bytes.isEmpty());
    QVERIFY(!rest.failed);
    QVERIFY(reader.readsTheFileLeft());
}

void tst_OvUnpackedFileReader::readOfAFileNotLeftAsReadEnds_data()
{
    QTest::addColumn<Entries>("entries");
    QTest::addColumn<bool>("failed");
    const QByteArray first = contentOf(40 * 1024);
    const QByteArray second = contentOf(20 * 1024);
    QTest::newRow("made twice") << Entries{{"content.xml", first}, {"content.xml", second}}
                                << true;
    QTest::newRow("made twice under another name")
        << Entries{{"content.xml", first}, {"images/../content.xml", second}} << true;
    QTest::newRow("unpacking refused")
        << Entries{{"content.xml", first}, {"../outside.png", "png"}} << true;
    // A file that never comes gives an empty read without failure, yet the reader still must not
    // claim to have read the file left.
    QTest::newRow("not in the package") << Entries{{"other.xml", first}} << false;
}

void tst_OvUnpackedFileReader::readOfAFileNotLeftAsReadEnds()
{
    QFETCH(Entries, entries);
    QFETCH(bool, failed);
    const QString package = mTemp.path() + "/" + QTest::currentDataTag() + ".zip";
    writePythonArchive(package, entries);
    const QString folder = mTemp.path() + "/" + QTest::currentDataTag();
    std::atomic<int> waits{0};
    const std::thread::id reading = std::this_thread::get_id();
    std::atomic<bool> waitedElsewhere{false};
    OvUnpackedFileReader reader(
        folder + "/content.xml",
        [&] {
            ++waits;
            // Once true it stays true, so a later wait on the reading thread cannot hide an
            // earlier one elsewhere.
            waitedElsewhere = waitedElsewhere || std::this_thread::get_id() != reading;
        },
        5);
    QVERIFY(reader.isOpen());
    // Set for this row only, because an expected message that never arrives fails the test.
    if (QByteArray(QTest::currentDataTag()) == "unpacking refused")
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Import failed. Cause: entry outside the folder: "));
    std::thread unpacking([&] {
        // Late, so that the reader waits for the file to be made.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        reader.finish(OvArchiveReader::unpack(package, folder, 1 << 30,
                                              [&](const QString &path, qint64 bytes) { reader.written(path, bytes); }));
    });
    const ReadOutcome outcome = readThrough(reader);
    unpacking.join();
    QCOMPARE(outcome.failed, failed);
    QVERIFY(!reader.readsTheFileLeft());
    QVERIFY(waits > 0);
    QVERIFY(!waitedElsewhere);
}

QTEST_GUILESS_MAIN(tst_OvUnpackedFileReader)
#include "tst_OvUnpackedFileReader.moc"
