#pragma once

#include <QElapsedTimer>
#include <QMutex>

// How long a recording has run, its pauses left out, in milliseconds. The
// picture, the sound and the chapters of a recording all keep to it; it is
// read on any thread.
class OvRecordingClock
{
public:
    // From 0, running; also after an earlier recording.
    void start();
    void pause();
    void resume();
    // 0 before the first start; standing still while paused.
    qint64 elapsed() const;
    bool isPaused() const;

private:
    mutable QMutex mMutex;
    QElapsedTimer mTimer;
    qint64 mPausedTotal = 0;
    // The timer's time when the pause under way began; -1 while running.
    qint64 mPausedAt = -1;
};
