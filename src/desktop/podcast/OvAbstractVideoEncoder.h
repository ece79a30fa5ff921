#pragma once

#include <QImage>
#include <QObject>
#include <QSize>
#include <QString>

// What the podcast controller knows of a video encoder: configured, started,
// fed with whole frames and chapter marks (times in milliseconds since the
// recording began, paused time left out), stopped, then deleted. stop always
// ends with exactly one encodingFinished.
class OvAbstractVideoEncoder : public QObject
{
    Q_OBJECT

public:
    explicit OvAbstractVideoEncoder(QObject *parent = nullptr);

    int framesPerSecond() const;
    void setFramesPerSecond(int framesPerSecond);

public slots:
    virtual bool start() = 0;
    virtual bool stop() = 0;
    virtual bool pause();
    virtual bool unpause();
    virtual bool canPause() const;
    virtual void newPixmap(const QImage &frame, long elapsed) = 0;
    virtual void newChapter(const QString &label, long elapsed);
    virtual QString videoFileExtension() const = 0;
    virtual void setVideoFileName(const QString &fileName);
    virtual QString videoFileName() const;
    virtual void setVideoSize(const QSize &size);
    virtual QSize videoSize() const;
    virtual int videoBitsPerSecond() const;
    virtual void setVideoBitsPerSecond(int bitsPerSecond);
    virtual QString lastErrorMessage() const = 0;
    virtual void setAudioRecordingDevice(const QString &device);
    virtual QString audioRecordingDevice() const;
    virtual void setRecordAudio(bool recordAudio) = 0;

signals:
    void encodingStatus(const QString &status);
    // The sound asked for cannot be recorded: the recording goes on without
    // it, and the reason is the sound input's.
    void audioUnavailable(const QString &reason);
    void encodingFinished(bool ok);
    void audioLevelChanged(quint8 level);

private:
    int mFramesPerSecond = 10;
    QString mVideoFileName;
    QSize mVideoSize = QSize(640, 480);
    int mVideoBitsPerSecond = 1700000;
    QString mAudioRecordingDevice;
};
