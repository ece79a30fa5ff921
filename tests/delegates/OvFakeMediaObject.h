#pragma once

#include "delegates/OvMediaObjectAdapter.h"

#include <QList>
#include <QStringList>

// A medium that plays nothing: a test sets its state and times, and every
// call on it is recorded by name ("play", "seek 1500", "source <url>").
class OvFakeMediaObject : public OvMediaObjectAdapter
{
    Q_OBJECT

public:
    using OvMediaObjectAdapter::OvMediaObjectAdapter;

    Phonon::State state() const override { return mState; }
    qint64 totalTime() const override { return mTotal; }
    qint64 remainingTime() const override { return mRemaining; }
    bool isSeekable() const override { return mSeekable; }
    QString errorString() const override { return mError; }
    void setTickInterval(qint32 milliseconds) override { tickInterval = milliseconds; }
    void setCurrentSource(const QUrl &url) override { calls << QStringLiteral("source ") + url.toString(); }

    void play() override { calls << QStringLiteral("play"); }
    void pause() override { calls << QStringLiteral("pause"); }
    void stop() override { calls << QStringLiteral("stop"); }
    void seek(qint64 milliseconds) override { calls << QStringLiteral("seek %1").arg(milliseconds); }

    // Goes to a state and tells the listeners, as a medium does.
    void enter(Phonon::State state)
    {
        const Phonon::State old = mState;
        mState = state;
        emit stateChanged(state, old);
    }
    void setTimes(qint64 total, qint64 remaining)
    {
        mTotal = total;
        mRemaining = remaining;
    }
    void setSeekable(bool seekable) { mSeekable = seekable; }
    void setErrorString(const QString &error) { mError = error; }

    QStringList calls;
    qint32 tickInterval = 0;

private:
    Phonon::State mState = Phonon::StoppedState;
    qint64 mTotal = 0;
    qint64 mRemaining = 0;
    bool mSeekable = true;
    QString mError;
};
