/*
 * Tests the serial dialogue between a shelf device and the board. Bytes a test writes to mDevice
 * reach mPort, whose readyRead signal runs the listener; its one-byte answers, % for an accepted
 * frame and ! for a rejected one, come back on mDevice. The effects are then looked up in the
 * palette, the split mode, the blackout widgets and the log. Both ends live in one thread, so
 * nothing is answered until events are processed. Board, ports and listener are made anew for each
 * test, while settings and the log file outlive it and are reset in init().
 */
#include "BoardShellFixture.h"
#include "SocatPtyPair.h"

#include "app/OvDisplayManager.h"
#include "app/OvPortListener.h"
#include "app/OvSetting.h"
#include "app/OvSettings.h"
#include "palettes/OvBlackoutWidget.h"
#include "palettes/OvSplitModePalette.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSerialPort>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

int blackoutWidgetCount()
{
    int count = 0;
    const QList<QWidget *> windows = QApplication::topLevelWidgets();
    for (QWidget *window : windows) {
        // topLevelWidgets() also lists hidden windows, so a cover counts only while it is shown.
        if (qobject_cast<OvBlackoutWidget *>(window) && window->isVisible())
            ++count;
    }
    return count;
}

// Opening for writing truncates the file, so its size is exact whatever it held before. A failed
// QVERIFY leaves this helper only; the calling test runs on.
void fillLog(qint64 size)
{
    QFile log(OvPortListener::logFilePath());
    QVERIFY(log.open(QIODevice::WriteOnly));
    QVERIFY(log.resize(size));
}

QStringList logLines()
{
    QFile log(OvPortListener::logFilePath());
    if (!log.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    QStringList lines = QString::fromUtf8(log.readAll()).split(QLatin1Char('\n'));
    // Each log line ends in a newline, so "a\nb\n" splits into a, b and an empty string. Dropping
    // the last one gives the true count of two.
    if (!lines.isEmpty() && lines.constLast().isEmpty())
        lines.removeLast();
    return lines;
}

} // namespace

// The active-shelf protocol over a real pseudo-terminal pair made by socat:
// the program's end is opened as the application opens its serial port, the
// test writes the device's frames into the other end and reads the answers.
class tst_OvPortListener : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void answers_data();
    void answers();
    void frameInTwoReadsIsOneFrame();
    void junkBeforeFrameIsAnsweredApart();
    void secondFrameOfOneArrivalWaitsForTheNext();
    void sameModeHandsFlagsToPalette();
    void automaticSplitFollowsActiveUsers();
    void sleepAndWake();
    void logLineForm();
    void controlBytesAreEscapedInLog();
    void oversizedLogIsDeleted_data();
    void oversizedLogIsDeleted();
    void frameAfterOversizedLogStartsItAgain();
    void missingLogFolderWritesNothing();
    void lineMessages();

private:
    void write(const QByteArray &bytes);
    QByteArray replies(int count);
    void expectNoReply();

    // Declared before mPair and so destroyed after it, since the pair's two paths lie in this
    // folder.
    QTemporaryDir mDir;
    SocatPtyPair mPair;
    std::unique_ptr<QSerialPort> mPort;
    std::unique_ptr<QSerialPort> mDevice;
    std::unique_ptr<BoardShellFixture> mShell;
    std::unique_ptr<OvPortListener> mListener;
};

void tst_OvPortListener::initTestCase()
{
    // Comes before the settings are first used, so that standard paths looked up from then on are
    // the test locations.
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(mDir.isValid());
    OvSettings::settings()->init();
    OvSettings::settings()->appActiveShelf->set(true);
    // The listener does not create this folder itself; without it nothing is logged.
    QVERIFY(QDir().mkpath(OvSettings::userDataDirectory() + QStringLiteral("/log")));

    mPair.start(mDir.filePath(QStringLiteral("program")), mDir.filePath(QStringLiteral("device")));
}

void tst_OvPortListener::init()
{
    // The tests count log lines from zero, so those of the previous test have to go.
    QFile::remove(OvPortListener::logFilePath());
    OvSettings::settings()->appAutomaticSplitMode->set(false);
    mShell = std::make_unique<BoardShellFixture>();

    // The program's end, set up as the application sets up its port.
    mPort = std::make_unique<QSerialPort>(mDir.filePath(QStringLiteral("program")));
    mPort->setBaudRate(QSerialPort::Baud9600);
    mPort->setFlowControl(QSerialPort::SoftwareControl);
    mPort->setParity(QSerialPort::NoParity);
    mPort->setDataBits(QSerialPort::Data8);
    mPort->setStopBits(QSerialPort::OneStop);
    QVERIFY2(mPort->open(QIODevice::ReadWrite), qPrintable(mPort->errorString()));
    mListener = std::make_unique<OvPortListener>(mPort.get());
    connect(mPort.get(), &QSerialPort::readyRead, mListener.get(), &OvPortListener::receive);
    // The listener merely emits wakeUp. Without this connection the covers in sleepAndWake() would
    // stay up.
    connect(mListener.get(), &OvPortListener::wakeUp, mShell->controller->displayManager(),
            &OvDisplayManager::unBlackout);

    mDevice = std::make_unique<QSerialPort>(mDir.filePath(QStringLiteral("device")));
    QVERIFY2(mDevice->open(QIODevice::ReadWrite), qPrintable(mDevice->errorString()));
}

void tst_OvPortListener::cleanup()
{
    // A test may end with the screen still covered, and the display manager is reachable only
    // until mShell is reset.
    mShell->controller->displayManager()->unBlackout();
    // Goes before the port, to which it was given a plain pointer.
    mListener.reset();
    mPort.reset();
    mDevice.reset();
    mShell.reset();
    // Objects released with deleteLater() are deleted now instead of lingering into the next test.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void tst_OvPortListener::write(const QByteArray &bytes)
{
    QCOMPARE(mDevice->write(bytes), qint64(bytes.size()));
    // Flushes the device's side without running the event loop. The listener reads the bytes
    // later, when replies() or a wait processes events.
    QVERIFY(mDevice->waitForBytesWritten(5000));
}

// Returns as soon as count bytes are there, or with whatever came within five seconds. It can hold
// more than count bytes, so comparing the result also catches a surplus answer that was read
// along.
QByteArray tst_OvPortListener::replies(int count)
{
    QByteArray received;
    QElapsedTimer timer;
    timer.start();
    while (received.size() < count && timer.elapsed() < 5000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        received += mDevice->readAll();
    }
    return received;
}

void tst_OvPortListener::expectNoReply()
{
    // Long past the frame time-out: whatever was pending has been judged.
    QTest::qWait(4 * OvPortListener::frameTimeoutMs);
    QCOMPARE(mDevice->readAll(), QByteArray());
}

void tst_OvPortListener::answers_data()
{
    QTest::addColumn<QByteArray>("frame");
    QTest::addColumn<QByteArray>("answer");

    // A frame is eight bytes: |, six flags and $. The first flag is 1 for awake and 0 for asleep,
    // the second is 1 when the eraser is lifted, and the other four stand for users 0 to 3. Here
    // users 0 and 1 are at the shelf and the eraser is not lifted.
    QTest::newRow("valid") << QByteArray("|101100$") << QByteArray("%");
    QTest::newRow("wrong end") << QByteArray("|101100#") << QByteArray("!");
    QTest::newRow("seven bytes") << QByteArray("|10110$") << QByteArray("!");
    QTest::newRow("no start") << QByteArray("x101100$") << QByteArray("!");
}

void tst_OvPortListener::answers()
{
    QFETCH(QByteArray, frame);
    QFETCH(QByteArray, answer);

    write(frame);
    QCOMPARE(replies(1), answer);
    expectNoReply();
    // One line for what was received and one for the answer; rejected frames are logged as well.
    QCOMPARE(logLines().count(), 2);
}

void tst_OvPortListener::frameInTwoReadsIsOneFrame()
{
    write("|101");
    // Long enough for the first half to be read on its own, yet short of the time-out after which
    // it would be judged incomplete.
    QTest::qWait(OvPortListener::frameTimeoutMs / 4);
    write("100$");
    QCOMPARE(replies(1), QByteArray("%"));
    expectNoReply();
    const QStringList lines = logLines();
    QCOMPARE(lines.count(), 2);
    QVERIFY(lines.at(0).endsWith(QStringLiteral("otrzymane: |101100$")));
}

void tst_OvPortListener::junkBeforeFrameIsAnsweredApart()
{
    write("xy|101100$");
    // The two stray bytes earn one ! between them, not one each, and do not spoil the frame behind
    // them. Two exchanges make four log lines.
    QCOMPARE(replies(2), QByteArray("!%"));
    const QStringList lines = logLines();
    QCOMPARE(lines.count(), 4);
    QVERIFY(lines.at(0).endsWith(QStringLiteral("otrzymane: xy")));
    QVERIFY(lines.at(2).endsWith(QStringLiteral("otrzymane: |101100$")));
}

void tst_OvPortListener::secondFrameOfOneArrivalWaitsForTheNext()
{
    OvSplitModePalette *palette = mShell->board.paletteManager()->splitModePalette();
    write("|111000$|100001$");
    QCOMPARE(replies(1), QByteArray("%"));
    expectNoReply();
    // User 0 alone at the shelf, with the eraser lifted.
    QCOMPARE(palette->users(), QList<int>{0});
    QVERIFY(palette->isEraserSelected());

    // The next arrival reads the frame that waited in the port: user 3 alone.
    write("|100000$");
    QCOMPARE(replies(1), QByteArray("%"));
    // The frame just written names no user, so user 3 can only come from |100001$.
    QCOMPARE(palette->users(), QList<int>{3});
    QVERIFY(!palette->isEraserSelected());
}

void tst_OvPortListener::sameModeHandsFlagsToPalette()
{
    OvSplitModePalette *palette = mShell->board.paletteManager()->splitModePalette();
    write("|100100$");
    QCOMPARE(replies(1), QByteArray("%"));
    // User 1 alone works in the board's only column.
    QCOMPARE(palette->users(), QList<int>{1});
    QCOMPARE(palette->userColumn(1), 0);
    // User 0 is not at the shelf and gets 4, which is no column of this board. Yet isUserActive(0)
    // is true, so being active and being listed in users() must not be confused.
    QCOMPARE(palette->userColumn(0), 4);
    QVERIFY(palette->isUserActive(0));
    // Without automatic split mode the board keeps its columns.
    QCOMPARE(OvApplicationController::splitMode, 0);
}

void tst_OvPortListener::automaticSplitFollowsActiveUsers()
{
    // Has to be on before the frame arrives; init() switches it off again for the next test.
    OvSettings::settings()->appAutomaticSplitMode->set(true);
    write("|101110$");
    QCOMPARE(replies(1), QByteArray("%"));
    // Three users give mode 2 and, below, no user gives mode 0, so the mode is not simply the
    // number of users.
    QCOMPARE(OvApplicationController::splitMode, 2);
    // The switch the palette made itself keeps the users the shelf reported.
    QVERIFY(!mShell->board.paletteManager()->splitModePalette()->isUserActive(3));

    write("|100000$");
    QCOMPARE(replies(1), QByteArray("%"));
    QCOMPARE(OvApplicationController::splitMode, 0);
}

void tst_OvPortListener::sleepAndWake()
{
    QSignalSpy sleep(mShell->window.actionSleep, &QAction::triggered);
    QSignalSpy wake(mListener.get(), &OvPortListener::wakeUp);
    OvSplitModePalette *palette = mShell->board.paletteManager()->splitModePalette();

    // A new listener counts as awake, so a first flag of 0 is already a change of mode and
    // triggers the sleep action.
    write("|000000$");
    QCOMPARE(replies(1), QByteArray("%"));
    QCOMPARE(sleep.count(), 1);
    QVERIFY(blackoutWidgetCount() >= 1);
    // How many covers there are does not matter, only that a repeated sleep frame adds none.
    const int covers = blackoutWidgetCount();
    // The flags of a mode change are not applied.
    QVERIFY(palette->isUserActive(0));

    // The same mode again: its flags (no user, the eraser lifted) are.
    write("|010000$");
    QCOMPARE(replies(1), QByteArray("%"));
    QCOMPARE(sleep.count(), 1);
    QCOMPARE(blackoutWidgetCount(), covers);
    QVERIFY(palette->isEraserSelected());
    QVERIFY(palette->users().isEmpty());

    write("|100000$");
    QCOMPARE(replies(1), QByteArray("%"));
    QCOMPARE(wake.count(), 1);
    // Retried, because the answer may be read before the covers are gone.
    QTRY_COMPARE(blackoutWidgetCount(), 0);

    // An invalid frame leaves the mode as it is.
    write("|000000#");
    QCOMPARE(replies(1), QByteArray("!"));
    // With a proper end this frame would have meant sleep, and the count would now be 2.
    QCOMPARE(sleep.count(), 1);
}

void tst_OvPortListener::logLineForm()
{
    write("|101100$");
    QCOMPARE(replies(1), QByteArray("%"));
    const QStringList lines = logLines();
    QCOMPARE(lines.count(), 2);
    // The time to the second, six spaces, the word and the raw frame. Both | and $ are operators
    // in a regular expression and need escaping.
    const QRegularExpression received(
        QStringLiteral("^\\d{4}-\\d{2}-\\d{2}T\\d{2}:\\d{2}:\\d{2}      otrzymane: \\|101100\\$$"));
    const QRegularExpression sent(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}T\\d{2}:\\d{2}:\\d{2}      wysłane: %$"));
    QVERIFY2(received.match(lines.at(0)).hasMatch(), qPrintable(lines.at(0)));
    QVERIFY2(sent.match(lines.at(1)).hasMatch(), qPrintable(lines.at(1)));
}

void tst_OvPortListener::controlBytesAreEscapedInLog()
{
    // A newline in place of the eraser flag is still accepted: length, start and end decide, not
    // the flag values. Logged raw it would split the line, and three lines would be counted
    // instead of two.
    write(QByteArray("|1\n1100$", 8));
    QCOMPARE(replies(1), QByteArray("%"));
    const QStringList lines = logLines();
    QCOMPARE(lines.count(), 2);
    QVERIFY2(lines.at(0).endsWith(QStringLiteral("otrzymane: |1\\x0a1100$")), qPrintable(lines.at(0)));
}

void tst_OvPortListener::oversizedLogIsDeleted_data()
{
    QTest::addColumn<qint64>("size");
    QTest::addColumn<bool>("deleted");
    QTest::newRow("at the limit") << qint64(10000000) << false;
    QTest::newRow("one byte over") << qint64(10000001) << true;
}

void tst_OvPortListener::oversizedLogIsDeleted()
{
    QFETCH(qint64, size);
    QFETCH(bool, deleted);

    const QString path = OvPortListener::logFilePath();
    fillLog(size);
    OvPortListener::writeLog(QStringLiteral("line"));
    // Only the length of this sample matters, 30 bytes; any date of the same form would do.
    const qint64 line = qint64(QByteArray("2026-12-21T12:00:00      line\n").size());
    // The size is judged before the line is added. At the limit the file grows to 10000030 bytes;
    // one byte over, it is deleted and just the 30 new bytes remain.
    QCOMPARE(QFileInfo(path).size(), deleted ? line : size + line);
}

void tst_OvPortListener::frameAfterOversizedLogStartsItAgain()
{
    fillLog(OvPortListener::maximumLogSize + 1);
    write("|101100$");
    QCOMPARE(replies(1), QByteArray("%"));
    const QStringList lines = logLines();
    // The received line starts a new file, and the answer is appended to it because the file is
    // small again.
    QCOMPARE(lines.count(), 2);
    QVERIFY(lines.at(0).endsWith(QStringLiteral("otrzymane: |101100$")));
    QVERIFY(lines.at(1).endsWith(QStringLiteral("wysłane: %")));
}

void tst_OvPortListener::missingLogFolderWritesNothing()
{
    const QString folder = OvSettings::userDataDirectory() + QStringLiteral("/log");
    QVERIFY(QDir(folder).removeRecursively());
    write("|101100$");
    // Failing to log must not keep the device from getting its answer.
    QCOMPARE(replies(1), QByteArray("%"));
    QVERIFY(!QFile::exists(OvPortListener::logFilePath()));
    // initTestCase() makes the folder just once, so it is put back for whatever runs next.
    QVERIFY(QDir().mkpath(folder));
}

void tst_OvPortListener::lineMessages()
{
    // Each expected message is announced before the call that prints it; one that does not appear
    // fails the test.
    QTest::ignoreMessage(QtDebugMsg, "device was turned on");
    mListener->reportDsr(true);
    QTest::ignoreMessage(QtDebugMsg, "device was turned off");
    mListener->reportDsr(false);
    // Connected in this test alone, so closing the port in cleanup() elsewhere does not call
    // reportClose().
    connect(mPort.get(), &QSerialPort::aboutToClose, mListener.get(), &OvPortListener::reportClose);
    QTest::ignoreMessage(QtDebugMsg, "closing port");
    mPort->close();
    // A closed port leaves the listener idle.
    write("|101100$");
    expectNoReply();
}

QTEST_MAIN(tst_OvPortListener)
#include "tst_OvPortListener.moc"
