#pragma once

#include "desktop/podcast/OvWaveBuffer.h"

#include <QMutex>
#include <QObject>
#include <QString>
#include <QStringList>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

class OvAudioInput;

// Records the sound of a podcast from one sound input: 16-bit PCM, two
// channels, 44,100 samples per second, in a ring of six buffers of 100 ms.
// Each filled buffer goes out by newWaveBuffer on the recorder's capture
// thread, with the running time of the sound before it, and is filled again
// only after every receiver returned.
//
// The running time starts at open and goes on across stop and start, and the
// buffer being filled when stop comes is still handed on, so the sound of a
// paused and resumed recording stays one continuous line.
class OvWaveRecorder : public QObject
{
    Q_OBJECT

public:
    explicit OvWaveRecorder(QObject *parent = nullptr);
    ~OvWaveRecorder() override;

    static QStringList inputDeviceNames();

    // The named input, or the system's default when the name is empty or
    // names no input exactly.
    bool open(const QString &deviceName);
    bool start();
    // Returns once the capture thread ended: no buffer is handed on after it.
    bool stop();
    bool close();

    bool isRecording() const;
    QString lastErrorMessage() const;
    void setLastErrorMessage(const QString &message);

    // The sound time a buffer of that many bytes holds, in milliseconds.
    static long durationOf(quint32 bytesRecorded);

signals:
    void newWaveBuffer(OvWaveBuffer *buffer, long timeStamp);

private:
    void capture();
    void joinCapture();
    // Ends the capture thread and stops the input; failure takes the reason.
    bool endCapture(const QString &failure);

    static constexpr int kBufferCount = 6;
    static constexpr int kBufferMilliseconds = 100;
    static constexpr int kChannels = 2;
    static constexpr int kSampleRate = 44100;
    static constexpr int kBitsPerSample = 16;
    static constexpr int kBytesPerSecond = kChannels * kBitsPerSample / 8 * kSampleRate;

    std::unique_ptr<OvAudioInput> mInput;
    std::vector<QByteArray> mData;
    std::vector<OvWaveBuffer> mBuffers;
    std::thread mCaptureThread;
    std::atomic_bool mRecording{false};
    // Advanced only on the capture thread; set back by open while none runs.
    long mTimeStamp = 0;
    int mNextBuffer = 0;
    mutable QMutex mErrorMutex;
    QString mLastErrorMessage;
};
