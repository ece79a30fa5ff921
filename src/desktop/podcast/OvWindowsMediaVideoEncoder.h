#pragma once

#include "desktop/podcast/OvAbstractVideoEncoder.h"
#include "desktop/podcast/OvWaveBuffer.h"

#include <QPointer>

#include <atomic>

class OvWaveRecorder;
class OvWindowsMediaFile;

// The podcast encoder: a Windows Media video ("wmv") with the sound of one
// input. Frames are written with the time they are given; while paused
// they are dropped and the sound input stops, so sound and picture go on
// in step after the resume. Without a sound input the recording goes on with
// a silent sound track.
class OvWindowsMediaVideoEncoder : public OvAbstractVideoEncoder
{
    Q_OBJECT

public:
    explicit OvWindowsMediaVideoEncoder(QObject *parent = nullptr);
    ~OvWindowsMediaVideoEncoder() override;

    // Frames handed in and not yet encoded.
    int pendingVideoFrames() const;

public slots:
    bool start() override;
    bool stop() override;
    bool pause() override;
    bool unpause() override;
    bool canPause() const override;
    void newPixmap(const QImage &frame, long elapsed) override;
    void newChapter(const QString &label, long elapsed) override;
    QString videoFileExtension() const override;
    QString lastErrorMessage() const override;
    void setRecordAudio(bool recordAudio) override;

    // The peak of a sound buffer, on the recorder's thread.
    void processAudioBuffer(OvWaveBuffer *buffer, long timeStamp);

private:
    // The profile of the compiled-in template for this recording.
    QString filledProfile() const;
    void discardRecorder();

    QPointer<OvWindowsMediaFile> mMediaFile;
    QPointer<OvWaveRecorder> mWaveRecorder;
    QString mLastErrorMessage;
    std::atomic_bool mRecordAudio{true};
    bool mPaused = false;
    // Written on the recorder's thread, set back on the encoder's.
    std::atomic<quint8> mLastAudioLevel{0};
    bool mRecording = false;
};
