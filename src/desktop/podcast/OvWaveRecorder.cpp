/*
 * Reads sound from an input device on a thread of its own and emits it buffer by buffer, each with
 * the time at which it starts, counted from the sound captured so far. A recorder is opened, then
 * started; stopping or closing first lowers the recording flag and joins the thread, and only then
 * turns to the device. Failures are kept as the last error message, which has its own mutex
 * because the capture thread writes it too.
 */
#include "desktop/podcast/OvWaveRecorder.h"

#include "desktop/platform/OvAudioInput.h"

#include <QDebug>
#include <QMutexLocker>

OvWaveRecorder::OvWaveRecorder(QObject *parent)
    : QObject(parent)
{
}

OvWaveRecorder::~OvWaveRecorder()
{
    joinCapture();
    if (mInput)
        close();
}

QStringList OvWaveRecorder::inputDeviceNames()
{
    return OvAudioInput::inputDeviceNames();
}

bool OvWaveRecorder::open(const QString &deviceName)
{
    QString device;
    // A name that is not among the present devices leaves this empty, and the error text below
    // then calls it "default".
    if (!deviceName.isEmpty() && inputDeviceNames().contains(deviceName))
        device = deviceName;
    mInput = OvAudioInput::create();
    QString reason;
    if (!mInput->open(device, &reason)) {
        mInput.reset();
        setLastErrorMessage(QStringLiteral("Cannot open wave in device %1 (%2)")
                                .arg(device.isEmpty() ? QStringLiteral("default") : device, reason));
        return false;
    }
    const int bytes = kBufferMilliseconds * kBytesPerSecond / 1000;
    mData.assign(kBufferCount, QByteArray(bytes, '\0'));
    mBuffers.assign(kBufferCount, OvWaveBuffer());
    for (int i = 0; i < kBufferCount; ++i) {
        // The copies made by assign share their bytes; the non-const data() detaches each one, so
        // every buffer gets memory of its own.
        mBuffers[i].data = mData[i].data();
        mBuffers[i].bufferLength = quint32(bytes);
    }
    mNextBuffer = 0;
    mTimeStamp = 0;
    return true;
}

bool OvWaveRecorder::start()
{
    if (!mInput) {
        setLastErrorMessage(QStringLiteral("Cannot start wave in device "));
        return false;
    }
    if (mRecording)
        return true;
    QString reason;
    if (!mInput->start(&reason)) {
        setLastErrorMessage(QStringLiteral("Cannot start wave in device (%1)").arg(reason));
        return false;
    }
    // Raised before the thread exists: capture looks at the flag after its first read and would
    // end at once if it were still down.
    mRecording = true;
    mCaptureThread = std::thread([this] { capture(); });
    return true;
}

bool OvWaveRecorder::stop()
{
    return endCapture(QStringLiteral("Cannot stop wave in device (%1)"));
}

bool OvWaveRecorder::close()
{
    // When the device fails to stop, it stays open and keeps its buffers. Past this point the
    // thread has been joined, so nothing reads into them while they are cleared.
    if (!endCapture(QStringLiteral("Cannot reset wave in device (%1)")))
        return false;
    if (!mInput)
        return true;
    mBuffers.clear();
    mData.clear();
    QString reason;
    const bool closed = mInput->close(&reason);
    mInput.reset();
    if (!closed) {
        setLastErrorMessage(QStringLiteral("Cannot close wave in device (%1)").arg(reason));
        return false;
    }
    return true;
}

bool OvWaveRecorder::endCapture(const QString &failure)
{
    // The flag must fall before the join, or capture would go on reading and the join would not
    // return.
    mRecording = false;
    joinCapture();
    QString reason;
    if (mInput && !mInput->stop(&reason)) {
        setLastErrorMessage(failure.arg(reason));
        return false;
    }
    return true;
}

bool OvWaveRecorder::isRecording() const
{
    return mRecording;
}

QString OvWaveRecorder::lastErrorMessage() const
{
    QMutexLocker lock(&mErrorMutex);
    return mLastErrorMessage;
}

void OvWaveRecorder::setLastErrorMessage(const QString &message)
{
    {
        QMutexLocker lock(&mErrorMutex);
        mLastErrorMessage = message;
    }
    qWarning().noquote() << message;
}

long OvWaveRecorder::durationOf(quint32 bytesRecorded)
{
    // Multiplying by 1000 comes before dividing by the sample rate, since integer division would
    // otherwise turn any buffer shorter than a second into 0.
    return long(bytesRecorded / quint32(kChannels) / quint32(kBitsPerSample / 8) * 1000u / quint32(kSampleRate));
}

void OvWaveRecorder::capture()
{
    // The buffer being filled when stop comes is read to its end and handed
    // on before the thread ends.
    for (;;) {
        OvWaveBuffer &buffer = mBuffers[mNextBuffer];
        QString reason;
        const int bytes = mInput->read(buffer.data, int(buffer.bufferLength), &reason);
        if (bytes < 0) {
            setLastErrorMessage(QStringLiteral("Cannot recycle buffer (%1)").arg(reason));
            mRecording = false;
            return;
        }
        // A read of 0 bytes emits nothing and leaves the time stamp alone, and the same buffer is
        // filled again.
        if (bytes > 0) {
            buffer.bytesRecorded = quint32(bytes);
            emit newWaveBuffer(&buffer, mTimeStamp);
            // Advanced only after the emit, so receivers get the buffer's start and not its end.
            mTimeStamp += durationOf(buffer.bytesRecorded);
            mNextBuffer = (mNextBuffer + 1) % kBufferCount;
        }
        if (!mRecording)
            return;
    }
}

void OvWaveRecorder::joinCapture()
{
    // Not joinable before the first start or after an earlier join, so stop followed by close
    // passes through here harmlessly.
    if (mCaptureThread.joinable())
        mCaptureThread.join();
}
