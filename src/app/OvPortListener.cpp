/*
 * Exchanges fixed-length frames with a device. receive() gathers bytes in mPending; judge() takes
 * them off, logs them and answers '%' for a well-formed frame or '!' for anything else. Only a
 * good frame reaches applyFrame(), which wakes the program, puts it to sleep or passes flags to
 * the split mode palette. A single-shot timer ends the wait for an incomplete frame, and a second
 * timer polls the DSR line.
 */
#include "app/OvPortListener.h"

#include "app/OvApplication.h"
#include "app/OvLogging.h"
#include "app/OvSaveFile.h"
#include "app/OvSettings.h"
#include "board/OvBoardController.h"
#include "board/OvBoardPaletteManager.h"
#include "mainwindow/OvMainWindow.h"
#include "palettes/OvSplitModePalette.h"

#include <QAction>
#include <QDateTime>
#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QSerialPort>

namespace {

constexpr char frameStart = '|';
constexpr char frameEnd = '$';
constexpr int dsrPollIntervalMs = 1000;

// The device's bytes as log text: control and non-ASCII bytes are escaped,
// so a device cannot break or forge a line of the log.
QString logText(const QByteArray &bytes)
{
    QString text;
    for (const char c : bytes) {
        // Plain char may be signed, which would make bytes from 0x80 up negative in the
        // comparison.
        const uchar u = uchar(c);
        if (u >= 0x20 && u < 0x7f)
            text += QLatin1Char(c);
        else
            text += QStringLiteral("\\x%1").arg(u, 2, 16, QLatin1Char('0'));
    }
    return text;
}

} // namespace

OvPortListener::OvPortListener(QIODevice *device, QObject *parent)
    : QObject(parent)
    , mDevice(device)
{
    mFrameTimer.setSingleShot(true);
    mFrameTimer.setInterval(frameTimeoutMs);
    // An incomplete frame has waited long enough: whatever has arrived since is added, and the
    // result is judged even if short.
    connect(&mFrameTimer, &QTimer::timeout, this, [this] {
        readPending();
        if (!mPending.isEmpty())
            judge(mPending);
    });

    connect(&mDsrTimer, &QTimer::timeout, this, &OvPortListener::pollDsr);
    watchDsr();
}

void OvPortListener::watchDsr()
{
    // The serial port announces no change of the DSR line: it is polled
    // while the port is open and offers modem lines.
    mDsrTimer.stop();
    auto *port = qobject_cast<QSerialPort *>(mDevice);
    if (!port || !port->isOpen())
        return;
    // The starting state is stored without a report, so pollDsr() reports only later changes.
    mDsr = port->pinoutSignals() & QSerialPort::DataSetReadySignal;
    if (port->error() != QSerialPort::NoError) {
        port->clearError();
        return;
    }
    mDsrTimer.start(dsrPollIntervalMs);
}

QString OvPortListener::logFilePath()
{
    return OvSettings::userDataDirectory() + QStringLiteral("/log/TremadnoPortLog.log");
}

void OvPortListener::writeLog(const QString &text)
{
    const QString path = logFilePath();
    const QFileInfo info(path);
    if (info.exists() && info.size() > maximumLogSize)
        QFile::remove(path);

    const QByteArray line = (QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"))
                             + QStringLiteral("      ") + text + QLatin1Char('\n'))
                                .toUtf8();
    // Whatever stands in the log's place that is no regular file (a link,
    // a pipe) is replaced by a new log, never written through.
    if (OvSaveFile::appendToFile(path, line) == OvSaveFile::AppendResult::NotARegularFile)
        OvSaveFile::writeFile(path, line);
}

void OvPortListener::readPending()
{
    if (!mDevice || !mDevice->isOpen())
        return;
    // Tops up to one frame at most; further bytes stay in the device until judge() has made room.
    if (mPending.size() < frameLength)
        mPending += mDevice->read(frameLength - mPending.size());
}

void OvPortListener::receive()
{
    readPending();
    // Bytes before a frame's start belong to no frame: they are answered
    // on their own and the frame after them is read on.
    while (!mPending.isEmpty() && mPending.at(0) != frameStart) {
        const int start = mPending.indexOf(frameStart);
        // Each pass removes at least one byte, as the mark is not at 0: pending "ab|1" has "ab"
        // judged and answered '!', leaving "|1" to be topped up.
        judge(start < 0 ? mPending : mPending.left(start));
        readPending();
    }
    // A full frame is judged at once; a shorter one waits, and each call that leaves it short
    // restarts the timer.
    if (mPending.size() >= frameLength)
        judge(mPending);
    else if (!mPending.isEmpty())
        mFrameTimer.start();
}

void OvPortListener::judge(const QByteArray &bytes)
{
    // Callers may pass mPending itself, so the copy must be taken before the bytes are removed
    // from it.
    const QByteArray frame = bytes;
    mPending.remove(0, frame.size());
    if (mPending.isEmpty())
        mFrameTimer.stop();

    writeLog(QStringLiteral("otrzymane: ") + logText(frame));
    const bool valid = frame.size() == frameLength && frame.at(0) == frameStart && frame.at(frameLength - 1) == frameEnd;
    if (!valid) {
        reportWritten('!');
        return;
    }
    reportWritten('%');
    applyFrame(frame);
}

void OvPortListener::applyFrame(const QByteArray &frame)
{
    const char mode = frame.at(1);
    // Only a frame repeating the last mode delivers its flags; one that changes the mode just
    // switches. After '1', a first '0' triggers sleep and a second '0' passes bytes 2 to 6 to the
    // palette.
    if (mode == mLastMode) {
        QList<QChar> flags;
        for (int i = 2; i <= 6; ++i)
            flags << QLatin1Char(frame.at(i));
        OvBoardController *board = OvApplication::boardController;
        if (board && board->paletteManager() && board->paletteManager()->splitModePalette())
            board->paletteManager()->splitModePalette()->applyUsersState(flags);
        return;
    }

    mLastMode = mode;
    if (mode == '1') {
        emit wakeUp();
    } else if (OvApplication::mainWindow) {
        // Found by object name: without an action so named, only the stored mode changes.
        if (auto *sleep = OvApplication::mainWindow->findChild<QAction *>(QStringLiteral("actionSleep")))
            sleep->trigger();
    }
}

void OvPortListener::reportWritten(char character)
{
    writeLog(QStringLiteral("wysłane: ") + logText(QByteArray(1, character)));
    if (mDevice && mDevice->isOpen())
        mDevice->write(&character, 1);
}

void OvPortListener::reportClose()
{
    qCDebug(lcApp) << "closing port";
}

void OvPortListener::reportDsr(bool on)
{
    qCDebug(lcApp) << (on ? "device was turned on" : "device was turned off");
}

void OvPortListener::pollDsr()
{
    auto *port = qobject_cast<QSerialPort *>(mDevice);
    if (!port || !port->isOpen())
        return;
    const bool dsr = port->pinoutSignals() & QSerialPort::DataSetReadySignal;
    // A failed read says nothing about the line, so mDsr keeps its value, and polling stays off
    // until watchDsr() starts it again.
    if (port->error() != QSerialPort::NoError) {
        port->clearError();
        mDsrTimer.stop();
        return;
    }
    if (dsr != mDsr) {
        mDsr = dsr;
        reportDsr(dsr);
    }
}
