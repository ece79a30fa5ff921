#pragma once

#include <QByteArray>
#include <QObject>
#include <QTimer>

class QIODevice;

// Talks with the active-shelf device on the serial port: reads its 8-byte
// frames "|", mode, five user flags, "$"; answers "%" to a valid frame and
// "!" to any other; wakes the screens or puts the presentation to sleep when
// the mode changes, and hands the user flags to the split-mode palette when
// it does not. Every frame and every answer is written to the port log.
class OvPortListener : public QObject
{
    Q_OBJECT

public:
    // The device stays its owner's; a device that is not open leaves the
    // listener idle.
    OvPortListener(QIODevice *device, QObject *parent = nullptr);

    static constexpr int frameLength = 8;
    // A frame still short this long after its last byte is judged as it is.
    static constexpr int frameTimeoutMs = 100;
    // A log larger than this is deleted before the next line.
    static constexpr qint64 maximumLogSize = 10000000;

    static QString logFilePath();
    static void writeLog(const QString &text);

    // Follows the DSR line of the device as it is open now; the owner calls
    // it again after it opened the port under another name.
    void watchDsr();

public slots:
    void receive();
    void reportWritten(char character);
    void reportClose();
    void reportDsr(bool on);

signals:
    void wakeUp();

private:
    void readPending();
    void judge(const QByteArray &bytes);
    void applyFrame(const QByteArray &frame);
    void pollDsr();

    QIODevice *mDevice;
    QByteArray mPending;
    QTimer mFrameTimer;
    QTimer mDsrTimer;
    bool mDsr = false;
    char mLastMode = '1';
};
