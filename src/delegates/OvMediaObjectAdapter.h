#pragma once

#include <QObject>
#include <QString>
#include <QUrl>

#include <phonon/phononnamespace.h>

namespace Phonon {
class MediaObject;
}

// What the media controls use of a playing medium. The controls talk to
// this rather than to the media framework's object itself, so that their
// reactions to the medium's states (loading, playing, paused, an error) can be
// driven by a stand-in where no medium plays.
class OvMediaObjectAdapter : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    virtual Phonon::State state() const = 0;
    // Milliseconds; 0 while unknown.
    virtual qint64 totalTime() const = 0;
    virtual qint64 remainingTime() const = 0;
    virtual bool isSeekable() const = 0;
    virtual QString errorString() const = 0;
    virtual void setTickInterval(qint32 milliseconds) = 0;
    virtual void setCurrentSource(const QUrl &url) = 0;
    // The framework's object, for the outputs (picture and sound) that
    // connect to it; null for a stand-in.
    virtual Phonon::MediaObject *phononObject() const { return nullptr; }

public slots:
    virtual void play() = 0;
    virtual void pause() = 0;
    virtual void stop() = 0;
    virtual void seek(qint64 milliseconds) = 0;

signals:
    void stateChanged(Phonon::State newState, Phonon::State oldState);
    void finished();
    void tick(qint64 time);
    void totalTimeChanged(qint64 total);
};
