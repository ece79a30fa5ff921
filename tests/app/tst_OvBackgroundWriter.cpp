/*
 * Sends bytes of a known pattern through an OvBackgroundWriter into a QBuffer and compares what
 * arrived, both with a thread to be had and with OvRefusedThreads withholding it. One pair of
 * functions uses a target that takes everything, another a target that runs full, and the last
 * tries the open modes. The refusal is switched on just around open(), and the outcome is read
 * after close().
 */
#include <QtTest>

#include <QBuffer>

#include "../OvRefusedThreads.h"
#include "app/OvBackgroundWriter.h"

namespace {

// Takes so many bytes, then takes none, as a full disk does.
class FillingDevice : public QBuffer
{
public:
    explicit FillingDevice(qint64 room)
        : mRoom(room)
    {
    }

protected:
    qint64 writeData(const char *data, qint64 size) override
    {
        // A write that crosses the limit is taken in part, and the next one gets -1: with room for
        // 10 and 8 held, a write of 5 takes 2.
        const qint64 taken = qMin(size, mRoom - QBuffer::size());
        return taken <= 0 ? -1 : QBuffer::writeData(data, taken);
    }

private:
    qint64 mRoom;
};

// Bytes that show where each came from.
QByteArray countedBytes(int size)
{
    QByteArray bytes;
    bytes.reserve(size);
    // With i * 7 alone the pattern would repeat every 256 bytes; i / 251 shifts it, so swapped
    // pieces show. Byte 0 is 0, while byte 262144, the first after 256 KiB, is 1044 modulo 256, so
    // 20.
    for (int i = 0; i < size; ++i)
        bytes.append(char(i * 7 + i / 251));
    return bytes;
}

} // namespace

class tst_OvBackgroundWriter : public QObject
{
    Q_OBJECT

private slots:
    void bytesArriveInOrder_data();
    void bytesArriveInOrder();
    void failingTargetIsReported_data();
    void failingTargetIsReported();
    void onlyWriting();
};

void tst_OvBackgroundWriter::bytesArriveInOrder_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("writeSize");
    // Where the system has no thread to give, the writer writes the bytes
    // itself.
    QTest::addColumn<bool>("threadsRefused");
    QTest::newRow("nothing") << 0 << 1 << false;
    QTest::newRow("one byte") << 1 << 1 << false;
    QTest::newRow("one piece exactly") << 256 * 1024 << 4096 << false;
    QTest::newRow("many pieces in odd writes") << 5 * 1024 * 1024 + 17 << 7919 << false;
    QTest::newRow("writes larger than a piece") << 3 * 1024 * 1024 << 1024 * 1024 + 3 << false;
    QTest::newRow("many pieces, no thread to be had") << 5 * 1024 * 1024 + 17 << 7919 << true;
}

void tst_OvBackgroundWriter::bytesArriveInOrder()
{
    QFETCH(int, size);
    QFETCH(int, writeSize);
    QFETCH(bool, threadsRefused);
    const QByteArray bytes = countedBytes(size);
    QBuffer target;
    QVERIFY(target.open(QIODevice::WriteOnly));
    OvBackgroundWriter writer(&target);
    OvRefusedThreads::refused = threadsRefused;
    const bool opened = writer.open();
    // Reset before the QVERIFY, which returns on failure and would leave threads refused for the
    // rows that follow.
    OvRefusedThreads::refused = false;
    QVERIFY(opened);
    for (int at = 0; at < size; at += writeSize) {
        // mid() cuts the last part short: 5242897 bytes in writes of 7919 make 662 full parts and
        // one of 519.
        const QByteArray part = bytes.mid(at, writeSize);
        QCOMPARE(writer.write(part), qint64(part.size()));
    }
    writer.close();
    QVERIFY(writer.isWhole());
    QVERIFY(!writer.isOpen());
    QCOMPARE(target.data().size(), bytes.size());
    QVERIFY(target.data() == bytes);
}

void tst_OvBackgroundWriter::failingTargetIsReported_data()
{
    QTest::addColumn<bool>("threadsRefused");
    QTest::newRow("written by its thread") << false;
    QTest::newRow("no thread to be had") << true;
}

void tst_OvBackgroundWriter::failingTargetIsReported()
{
    QFETCH(bool, threadsRefused);
    // Far more than fits: the writer must neither hang nor say all is well.
    FillingDevice target(1024 * 1024);
    QVERIFY(target.open(QIODevice::WriteOnly));
    OvBackgroundWriter writer(&target);
    OvRefusedThreads::refused = threadsRefused;
    const bool opened = writer.open();
    OvRefusedThreads::refused = false;
    QVERIFY(opened);
    const QByteArray part = countedBytes(64 * 1024);
    bool refused = false;
    // The refusal may come some writes after the target is full, so the loop offers up to 25 MiB
    // against 1 MiB of room and stops at the first negative result.
    for (int i = 0; i < 400 && !refused; ++i)
        refused = writer.write(part) < 0;
    writer.close();
    QVERIFY(refused);
    QVERIFY(!writer.isWhole());
    // What fitted is the start of what was written.
    QCOMPARE(target.data().size(), 1024 * 1024);
    QVERIFY(target.data() == part.repeated(16));
}

void tst_OvBackgroundWriter::onlyWriting()
{
    QBuffer target;
    QVERIFY(target.open(QIODevice::WriteOnly));
    OvBackgroundWriter writer(&target);
    // A refused open must leave the writer closed, or the third call would fail too; the fourth is
    // refused because the writer is open by then.
    QVERIFY(!writer.open(QIODevice::ReadWrite));
    QVERIFY(!writer.open(QIODevice::ReadOnly));
    QVERIFY(writer.open(QIODevice::WriteOnly));
    QVERIFY(!writer.open(QIODevice::WriteOnly));
    QVERIFY(writer.isSequential());
}

QTEST_GUILESS_MAIN(tst_OvBackgroundWriter)
#include "tst_OvBackgroundWriter.moc"
