/*
 * Forwards the controls' calls to a Phonon media object and sends its signals on as the adapter's
 * own. The object is held in a QPointer, which turns null when the object is deleted; that is why
 * the methods test it before calling through.
 */
#include "delegates/OvPhononMediaObjectAdapter.h"

#include <phonon/MediaObject>
#include <phonon/MediaSource>

OvPhononMediaObjectAdapter::OvPhononMediaObjectAdapter(Phonon::MediaObject *media, QObject *parent)
    : OvMediaObjectAdapter(parent)
    , mMedia(media)
{
    if (!media)
        return;
    // Signal connected to signal: the arguments pass through unchanged, and Qt drops the
    // connections when either object is deleted.
    connect(media, &Phonon::MediaObject::stateChanged, this, &OvMediaObjectAdapter::stateChanged);
    connect(media, &Phonon::MediaObject::finished, this, &OvMediaObjectAdapter::finished);
    connect(media, &Phonon::MediaObject::tick, this, &OvMediaObjectAdapter::tick);
    connect(media, &Phonon::MediaObject::totalTimeChanged, this, &OvMediaObjectAdapter::totalTimeChanged);
}

Phonon::State OvPhononMediaObjectAdapter::state() const
{
    // ErrorState makes togglePlayPause() log the click instead of calling a medium that is gone.
    return mMedia ? mMedia->state() : Phonon::ErrorState;
}

qint64 OvPhononMediaObjectAdapter::totalTime() const
{
    // 0 stands for unknown here, as the interface lays down.
    return mMedia ? mMedia->totalTime() : 0;
}

qint64 OvPhononMediaObjectAdapter::remainingTime() const
{
    return mMedia ? mMedia->remainingTime() : 0;
}

bool OvPhononMediaObjectAdapter::isSeekable() const
{
    return mMedia && mMedia->isSeekable();
}

QString OvPhononMediaObjectAdapter::errorString() const
{
    return mMedia ? mMedia->errorString() : QString();
}

void OvPhononMediaObjectAdapter::setTickInterval(qint32 milliseconds)
{
    if (mMedia)
        mMedia->setTickInterval(milliseconds);
}

void OvPhononMediaObjectAdapter::setCurrentSource(const QUrl &url)
{
    if (mMedia)
        mMedia->setCurrentSource(Phonon::MediaSource(url));
}

Phonon::MediaObject *OvPhononMediaObjectAdapter::phononObject() const
{
    return mMedia;
}

void OvPhononMediaObjectAdapter::play()
{
    if (mMedia)
        mMedia->play();
}

void OvPhononMediaObjectAdapter::pause()
{
    if (mMedia)
        mMedia->pause();
}

void OvPhononMediaObjectAdapter::stop()
{
    if (mMedia)
        mMedia->stop();
}

void OvPhononMediaObjectAdapter::seek(qint64 milliseconds)
{
    if (mMedia)
        mMedia->seek(milliseconds);
}
