#pragma once

#include "desktop/podcast/OvWaveBuffer.h"

#include <QImage>
#include <QObject>
#include <QString>

#include <memory>

// The video file of a podcast: an ASF container ("wmv") with Windows Media
// Video 8 pictures and Windows Media Audio 2 sound, configured by a media
// profile text, written through FFmpeg's libraries.
//
// Frames are encoded on a thread of the file's own, so the board never waits
// for the encoder: a frame that comes while the encoder still works on
// earlier ones is dropped, and the count is logged when the file is
// finished. Sound buffers are written on the thread that hands them in; the
// codecs and the container are each used under a lock of their own.
//
// The file is written aside and takes its name only when finish succeeded,
// with the chapter marks in its header: nothing partial is ever left under
// the name.
class OvWindowsMediaFile : public QObject
{
    Q_OBJECT

public:
    explicit OvWindowsMediaFile(QObject *parent = nullptr);
    ~OvWindowsMediaFile() override;

    // Opens the file for writing; the profile gives the streams, their bit
    // rates and the key-frame spacing. False, with the failing step's
    // message as last error, when it cannot.
    bool initialize(const QString &fileName, const QString &profile, int framesPerSecond, int videoWidth,
                    int videoHeight, int bitsPerPixel);
    // Ends writing, puts the chapter marks in and gives the file its name.
    bool finish();

    // Hands a frame to the encoding thread, to be shown from ms on. False
    // when the file is not open or the last frame could not be written.
    bool writeVideoFrame(const QImage &frame, long ms);
    void appendChapter(const QString &label, long ms);
    // With no sound input the audio stream holds silence along the picture.
    void setSilentAudio(bool silent);
    // While paused the recording's clock stands, to which the sound keeps
    // and by which a still picture is repeated as a key frame.
    void setPaused(bool paused);
    // While muted, sound buffers are written as silence of their length, so
    // the sound after goes on in step with the picture.
    void setAudioMuted(bool muted);

    // Frames handed in and not yet encoded.
    int pendingVideoFrames() const;
    int droppedVideoFrames() const;

    QString lastErrorMessage() const;
    void setLastErrorMessage(const QString &message);

    static constexpr int kMaxPendingFrames = 5;

public slots:
    // Writes one sound buffer (16-bit PCM, two channels, 44,100 Hz) into the
    // audio stream. Its time is counted from the samples written before, so
    // the sound stays continuous across pauses, and kept to the recording's
    // clock, which starts when the file is open; ms is the recorder's time.
    void appendAudioBuffer(OvWaveBuffer *buffer, long ms);

private:
    struct Private;
    std::unique_ptr<Private> d;
};
