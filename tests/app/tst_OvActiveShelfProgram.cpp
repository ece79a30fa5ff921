/*
 * Runs the built program as a separate process and judges it from outside: by the bytes it answers
 * over the pty pair, by one pixel of the screen and by the log it leaves. The setup brings up the
 * pair, then the program, then the test's own end of the line, since each step needs what the
 * earlier ones made. The test then sends frames one at a time, waiting for each answer before the
 * next.
 */
#include "SocatPtyPair.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QProcess>
#include <QScreen>
#include <QSerialPort>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

// The built program started on a real X server with a socat pty pair as its
// active-shelf device: frames blank and wake the screen and are answered and
// logged as the device expects.
class tst_OvActiveShelfProgram : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void sleepAndWake();

private:
    QByteArray send(const QByteArray &frame);
    QRgb screenPixel();

    QTemporaryDir mDir;
    SocatPtyPair mPair;
    QProcess mProgram;
    QSerialPort mShelf;
};

void tst_OvActiveShelfProgram::initTestCase()
{
    // The program's windows are read back from the X screen, so another platform plugin, such as
    // offscreen, fails here at once.
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    QVERIFY(mDir.isValid());

    const QString device = mDir.filePath(QStringLiteral("dev"));
    const QString shelf = mDir.filePath(QStringLiteral("shelf"));
    mPair.start(device, shelf);

    // A copy of the program with a system file of its own beside it.
    const QString folder = mDir.filePath(QStringLiteral("program"));
    QVERIFY(QDir().mkpath(folder + QStringLiteral("/etc")));
    const QString program = folder + QStringLiteral("/tremando-iwb");
    QVERIFY(QFile::copy(QDir(QStringLiteral(OV_BINARY_DIR)).filePath(QStringLiteral("src/tremando-iwb")), program));
    QFile system(folder + QStringLiteral("/etc/Olvane.config"));
    QVERIFY(system.open(QIODevice::WriteOnly));
    // Points the program at one end of the pair; the test opens the other.
    system.write("[App]\nPortName=" + device.toUtf8() + "\n");
    system.close();

    mProgram.setProcessChannelMode(QProcess::MergedChannels);
    mProgram.start(program, QStringList());
    QVERIFY(mProgram.waitForStarted());
    QByteArray output;
    // Output is gathered across polls because the awaited text can arrive split between two reads.
    QTRY_VERIFY_WITH_TIMEOUT((output += mProgram.readAll()).contains("port open OK"), 30000);

    mShelf.setPortName(shelf);
    QVERIFY2(mShelf.open(QIODevice::ReadWrite), qPrintable(mShelf.errorString()));
    // The board is up once the main window paints its toolbar.
    QTRY_VERIFY_WITH_TIMEOUT(screenPixel() != QRgb(0), 30000);
}

void tst_OvActiveShelfProgram::cleanupTestCase()
{
    mShelf.close();
    mProgram.kill();
    // The process has to be gone before the temporary folder holding its executable is removed.
    mProgram.waitForFinished();
}

QByteArray tst_OvActiveShelfProgram::send(const QByteArray &frame)
{
    mShelf.write(frame);
    mShelf.waitForBytesWritten(5000);
    QByteArray reply;
    // Up to 100 waits of 50 ms, about 5 s; an unanswered frame gives an empty reply, which fails
    // the caller's comparison.
    for (int i = 0; i < 100 && reply.isEmpty(); ++i) {
        mShelf.waitForReadyRead(50);
        reply += mShelf.readAll();
    }
    return reply;
}

QRgb tst_OvActiveShelfProgram::screenPixel()
{
    // Window 0 grabs the whole screen, so another process's windows are in the picture.
    const QImage shot = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
    // Colour without alpha: 0 is black.
    return shot.pixel(10, 10) & 0xffffff;
}

void tst_OvActiveShelfProgram::sleepAndWake()
{
    QCOMPARE(send("|101100$"), QByteArray("%"));
    // The same digits ending in "#" instead of "$" are answered "!", and the screen stays lit.
    QCOMPARE(send("|101100#"), QByteArray("!"));
    QVERIFY(screenPixel() != QRgb(0));

    QCOMPARE(send("|000000$"), QByteArray("%"));
    // The answer can come before the screen has changed, so the pixel is polled.
    QTRY_COMPARE_WITH_TIMEOUT(screenPixel(), QRgb(0), 10000);
    QCOMPARE(send("|000000$"), QByteArray("%"));

    QCOMPARE(send("|100000$"), QByteArray("%"));
    QTRY_VERIFY_WITH_TIMEOUT(screenPixel() != QRgb(0), 10000);
    const QImage awake = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
    QVERIFY(awake.save(QDir(QStringLiteral(OV_BINARY_DIR)).filePath(QStringLiteral("tremando-iwb-awake.png"))));

    QString log;
    QDirIterator files(QDir::homePath(), {QStringLiteral("TremadnoPortLog.log")}, QDir::Files | QDir::Hidden,
                       QDirIterator::Subdirectories);
    if (files.hasNext())
        log = files.next();
    QVERIFY2(!log.isEmpty(), "no port log below the home folder");
    QVERIFY(log.endsWith(QStringLiteral("/log/TremadnoPortLog.log")));
    QFile file(log);
    QVERIFY(file.open(QIODevice::ReadOnly | QIODevice::Text));
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // Five frames, each logged once as received and once as answered, make 10 lines; the answers
    // to the first two are at indexes 1 and 3.
    QCOMPARE(lines.count(), 10);
    const QRegularExpression first(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}T\\d{2}:\\d{2}:\\d{2}      otrzymane: \\|101100\\$$"));
    QVERIFY2(first.match(lines.at(0)).hasMatch(), qPrintable(lines.at(0)));
    QVERIFY(lines.at(1).endsWith(QStringLiteral("      wysłane: %")));
    QVERIFY(lines.at(3).endsWith(QStringLiteral("      wysłane: !")));
}

QTEST_MAIN(tst_OvActiveShelfProgram)
#include "tst_OvActiveShelfProgram.moc"
