/*
 * Drives one podcast recording by joining a sound recorder to a media file writer. start fills the
 * profile, opens the sound input and then the file, and connects the two so that each sound buffer
 * reaches the file and the level meter directly. From then on newPixmap and newChapter pass
 * pictures and marks to the file, while pause and unpause halt and resume both sides. stop ends
 * the recorder before it finishes the file, because buffers are written on the recorder's thread.
 * The record flag and the last level are atomic since that thread uses them too.
 */
#include "desktop/podcast/OvWindowsMediaVideoEncoder.h"

#include "app/OvFileSystemUtils.h"
#include "app/OvLogging.h"
#include "desktop/podcast/OvWaveRecorder.h"
#include "desktop/podcast/OvWindowsMediaFile.h"

#include <QDebug>

#include <cstdlib>

namespace {
const char *const kProfileTemplate = ":/podcast/olvane.prx";
constexpr int kBitsPerPixel = 32;
// Profiles count time in units of 100 nanoseconds.
constexpr int kProfileUnitsPerSecond = 10000000;
} // namespace

OvWindowsMediaVideoEncoder::OvWindowsMediaVideoEncoder(QObject *parent)
    : OvAbstractVideoEncoder(parent)
{
}

OvWindowsMediaVideoEncoder::~OvWindowsMediaVideoEncoder()
{
    // The recorder's thread ends before the file it writes into goes.
    if (mWaveRecorder)
        mWaveRecorder->stop();
}

int OvWindowsMediaVideoEncoder::pendingVideoFrames() const
{
    return mMediaFile ? mMediaFile->pendingVideoFrames() : 0;
}

QString OvWindowsMediaVideoEncoder::filledProfile() const
{
    QString profile = OvFileSystemUtils::readTextFile(QLatin1String(kProfileTemplate));
    profile.replace(QLatin1String("{in.videoWidth}"), QString::number(videoSize().width()));
    profile.replace(QLatin1String("{in.videoHeight}"), QString::number(videoSize().height()));
    profile.replace(QLatin1String("{in.bitsPerSecond}"), QString::number(videoBitsPerSecond()));
    // The frame duration is a whole number of profile units, rounded down: 10 frames a second give
    // 10000000 / 10 = 1000000, and 30 give 333333. A rate of zero or less gives 0 instead of a
    // division by zero.
    profile.replace(QLatin1String("{in.nanoSecondsPerFrame}"),
                    QString::number(framesPerSecond() > 0 ? kProfileUnitsPerSecond / framesPerSecond() : 0));
    return profile;
}

bool OvWindowsMediaVideoEncoder::start()
{
    const QString profile = filledProfile();
    qCDebug(lcDesktop).noquote() << profile;

    bool silent = false;
    if (mRecordAudio) {
        mWaveRecorder = new OvWaveRecorder(this);
        // A sound input that fails does not fail the recording: the reason is read before
        // discardRecorder drops the object, the record flag is cleared, and start goes on with a
        // silent track.
        if (!mWaveRecorder->open(audioRecordingDevice()) || !mWaveRecorder->start()) {
            const QString reason = mWaveRecorder->lastErrorMessage();
            discardRecorder();
            mRecordAudio = false;
            silent = true;
            emit audioUnavailable(reason);
        }
    }

    mMediaFile = new OvWindowsMediaFile(this);
    mMediaFile->setSilentAudio(silent);
    if (!mMediaFile->initialize(videoFileName(), profile, framesPerSecond(), videoSize().width(),
                                videoSize().height(), kBitsPerPixel)) {
        mLastErrorMessage = mMediaFile->lastErrorMessage();
        mMediaFile->deleteLater();
        mMediaFile = nullptr;
        // The recorder is already running at this point, so a file that cannot be opened has to
        // take it down as well.
        discardRecorder();
        return false;
    }

    // Direct connections run both slots on the thread that emits the buffer, within the emit. The
    // file is connected first, so it gets the buffer before the level is measured.
    if (mWaveRecorder) {
        connect(mWaveRecorder, &OvWaveRecorder::newWaveBuffer, mMediaFile, &OvWindowsMediaFile::appendAudioBuffer,
                Qt::DirectConnection);
        connect(mWaveRecorder, &OvWaveRecorder::newWaveBuffer, this, &OvWindowsMediaVideoEncoder::processAudioBuffer,
                Qt::DirectConnection);
    }
    mRecording = true;
    return true;
}

void OvWindowsMediaVideoEncoder::discardRecorder()
{
    // Does nothing without a recorder, so start may call it on its failure path whether or not
    // sound was opened.
    if (!mWaveRecorder)
        return;
    mWaveRecorder->stop();
    mWaveRecorder->close();
    mWaveRecorder->deleteLater();
    mWaveRecorder = nullptr;
}

bool OvWindowsMediaVideoEncoder::stop()
{
    bool soundResult = true;
    if (mWaveRecorder) {
        // The capture thread ends first, so no buffer reaches a file that
        // is being finished.
        mWaveRecorder->stop();
        disconnect(mWaveRecorder, nullptr, this, nullptr);
        if (mMediaFile)
            disconnect(mWaveRecorder, nullptr, mMediaFile, nullptr);
        soundResult = mWaveRecorder->close();
        mLastErrorMessage = mWaveRecorder->lastErrorMessage();
        mWaveRecorder->deleteLater();
        mWaveRecorder = nullptr;
        emit audioLevelChanged(0);
    }
    bool fileResult = true;
    if (mMediaFile) {
        fileResult = mMediaFile->finish();
        mLastErrorMessage = mMediaFile->lastErrorMessage();
        mMediaFile->deleteLater();
        mMediaFile = nullptr;
    }
    const bool result = soundResult && fileResult;
    // Listeners are told while mRecording is still true; both helper pointers are already null by
    // then.
    emit encodingFinished(result);
    mRecording = false;
    return result;
}

bool OvWindowsMediaVideoEncoder::pause()
{
    // Pausing twice, or before start, changes nothing and counts as success.
    if (mPaused || !mRecording)
        return true;
    bool result = true;
    if (mWaveRecorder) {
        result = mWaveRecorder->stop();
        emit audioLevelChanged(0);
    }
    if (mMediaFile)
        mMediaFile->setPaused(true);
    mPaused = true;
    return result;
}

bool OvWindowsMediaVideoEncoder::unpause()
{
    if (!mPaused || !mRecording)
        return true;
    bool result = true;
    // The reverse of pause: the file's clock runs again before the recorder delivers, so no new
    // buffer meets a file still marked as paused.
    if (mMediaFile)
        mMediaFile->setPaused(false);
    if (mWaveRecorder)
        result = mWaveRecorder->start();
    mPaused = false;
    return result;
}

bool OvWindowsMediaVideoEncoder::canPause() const
{
    return true;
}

void OvWindowsMediaVideoEncoder::newPixmap(const QImage &frame, long elapsed)
{
    if (!mMediaFile || mPaused)
        return;
    if (!mMediaFile->writeVideoFrame(frame, elapsed))
        qWarning() << "Error adding new video frame" << mMediaFile->lastErrorMessage();
}

void OvWindowsMediaVideoEncoder::newChapter(const QString &label, long elapsed)
{
    if (mMediaFile)
        mMediaFile->appendChapter(label, elapsed);
}

QString OvWindowsMediaVideoEncoder::videoFileExtension() const
{
    return QStringLiteral("wmv");
}

QString OvWindowsMediaVideoEncoder::lastErrorMessage() const
{
    return mLastErrorMessage;
}

void OvWindowsMediaVideoEncoder::setRecordAudio(bool recordAudio)
{
    if (recordAudio == mRecordAudio)
        return;
    mRecordAudio = recordAudio;
    // Before start the flag alone matters, as start reads it to decide whether to open an input.
    // During a recording the recorder keeps running and only the file's muting changes.
    if (!mWaveRecorder || !mMediaFile)
        return;
    // The input goes on into the file as silence, which keeps the sound
    // after it in step with the picture.
    mMediaFile->setAudioMuted(!recordAudio);
    if (!recordAudio) {
        mLastAudioLevel = 0;
        emit audioLevelChanged(0);
    }
}

void OvWindowsMediaVideoEncoder::processAudioBuffer(OvWaveBuffer *buffer, long)
{
    if (!buffer || !mRecordAudio)
        return;
    // Finds the peak over the samples of both channels, two bytes each. Dividing by 128 brings 16
    // bits down to the meter's range: a sample of 16384 gives 128, and one below 128 in size gives
    // 0. An empty buffer gives level 0.
    const auto *samples = reinterpret_cast<const qint16 *>(buffer->data);
    int level = 0;
    for (quint32 i = 0; i < buffer->bytesRecorded / 2; ++i)
        level = qMax(level, std::abs(samples[i] / 128));
    // A full-scale negative sample gives 256, which is full level too.
    const quint8 clamped = quint8(qMin(level, 255));
    // Only a changed level is signalled, so a steady sound does not flood the listeners.
    if (clamped != mLastAudioLevel) {
        mLastAudioLevel = clamped;
        emit audioLevelChanged(clamped);
    }
}
