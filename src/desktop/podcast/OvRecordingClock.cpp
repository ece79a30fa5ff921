/*
 * Measures a recording with one timer that is never halted, subtracting the pauses; each method
 * holds the mutex, so the timer and both pause values are read in step.
 */
#include "desktop/podcast/OvRecordingClock.h"

#include <QMutexLocker>

void OvRecordingClock::start()
{
    QMutexLocker lock(&mMutex);
    mTimer.start();
    mPausedTotal = 0;
    mPausedAt = -1;
}

void OvRecordingClock::pause()
{
    QMutexLocker lock(&mMutex);
    if (mTimer.isValid() && mPausedAt < 0)
        mPausedAt = mTimer.elapsed();
}

void OvRecordingClock::resume()
{
    QMutexLocker lock(&mMutex);
    if (mPausedAt < 0)
        return;
    mPausedTotal += mTimer.elapsed() - mPausedAt;
    mPausedAt = -1;
}

qint64 OvRecordingClock::elapsed() const
{
    QMutexLocker lock(&mMutex);
    if (!mTimer.isValid())
        return 0;
    // Paused at 5000 with 2000 of earlier pauses gives 3000.
    return (mPausedAt >= 0 ? mPausedAt : mTimer.elapsed()) - mPausedTotal;
}

bool OvRecordingClock::isPaused() const
{
    QMutexLocker lock(&mMutex);
    return mPausedAt >= 0;
}
