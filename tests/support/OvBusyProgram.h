#pragma once

#include <QThread>
#include <QTimer>

// Keeps the test's own thread busy, as a loaded machine does: it takes its
// events for a moment only after every 200 ms, while the program's other
// threads (the network's) run on.
class OvBusyProgram
{
public:
    // Busy from now on, for the milliseconds given unless they are -1.
    explicit OvBusyProgram(int milliseconds = -1)
    {
        QObject::connect(&mTimer, &QTimer::timeout, [] { QThread::msleep(200); });
        mTimer.start(20);
        if (milliseconds >= 0)
            QTimer::singleShot(milliseconds, &mTimer, &QTimer::stop);
    }

    void stop() { mTimer.stop(); }

private:
    QTimer mTimer;
};
