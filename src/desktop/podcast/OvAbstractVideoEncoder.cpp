/*
 * Keeps the settings of a recording and gives defaults for the operations an encoder may lack. The
 * setters here only store their value, unchecked; a subclass reads it back through the getters.
 */
#include "desktop/podcast/OvAbstractVideoEncoder.h"

OvAbstractVideoEncoder::OvAbstractVideoEncoder(QObject *parent)
    : QObject(parent)
{
}

int OvAbstractVideoEncoder::framesPerSecond() const
{
    return mFramesPerSecond;
}

void OvAbstractVideoEncoder::setFramesPerSecond(int framesPerSecond)
{
    mFramesPerSecond = framesPerSecond;
}

// Refuses, in step with canPause: an encoder that can pause has to override pause, unpause and
// canPause together.
bool OvAbstractVideoEncoder::pause()
{
    return false;
}

bool OvAbstractVideoEncoder::unpause()
{
    return false;
}

bool OvAbstractVideoEncoder::canPause() const
{
    return false;
}

// Drops the mark, so callers can send chapters without asking whether the encoder keeps them.
void OvAbstractVideoEncoder::newChapter(const QString &, long) {}

void OvAbstractVideoEncoder::setVideoFileName(const QString &fileName)
{
    mVideoFileName = fileName;
}

QString OvAbstractVideoEncoder::videoFileName() const
{
    return mVideoFileName;
}

void OvAbstractVideoEncoder::setVideoSize(const QSize &size)
{
    mVideoSize = size;
}

QSize OvAbstractVideoEncoder::videoSize() const
{
    return mVideoSize;
}

int OvAbstractVideoEncoder::videoBitsPerSecond() const
{
    return mVideoBitsPerSecond;
}

void OvAbstractVideoEncoder::setVideoBitsPerSecond(int bitsPerSecond)
{
    mVideoBitsPerSecond = bitsPerSecond;
}

void OvAbstractVideoEncoder::setAudioRecordingDevice(const QString &device)
{
    mAudioRecordingDevice = device;
}

QString OvAbstractVideoEncoder::audioRecordingDevice() const
{
    return mAudioRecordingDevice;
}
