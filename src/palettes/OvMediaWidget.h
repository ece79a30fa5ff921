#pragma once

#include "palettes/OvActionableWidget.h"

#include <phonon/phononnamespace.h>

class OvMediaButton;
class OvMediaObjectAdapter;
class QHBoxLayout;
class QLabel;
class QSlider;
class QVBoxLayout;

namespace Phonon {
class AudioOutput;
class VideoWidget;
}

// A small player of one audio or video file: the video (or a sound icon),
// then a row of play/stop, pause and a seek slider. A video's picture is made
// when the player is first shown, which then prepares its first frame.
class OvMediaWidget : public OvActionableWidget
{
    Q_OBJECT

public:
    enum MediaType { Video = 0, Audio = 1 };
    static constexpr int tickIntervalMs = 1000;

    explicit OvMediaWidget(int mediaType = Video, QWidget *parent = nullptr, const char *name = "OvMediaWidget");

    void setFile(const QString &filePath);
    int mediaType() const { return mMediaType; }
    QString filePath() const { return mFilePath; }

    OvMediaObjectAdapter *mediaObject() const { return mMediaObject; }
    Phonon::VideoWidget *videoWidget() const { return mVideoWidget; }
    OvMediaButton *playStopButton() const { return mPlayStopButton; }
    OvMediaButton *pauseButton() const { return mPauseButton; }
    QSlider *slider() const { return mSlider; }

public slots:
    void onPlayStopClicked();
    void onPauseClicked();
    void onStateChanged(Phonon::State newState, Phonon::State oldState);
    void onTotalTimeChanged(qint64 total);
    void onTick(qint64 currentTime);
    void onSliderChanged(int value);

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    // The medium to play, a child of the widget: Phonon's, or a stand-in.
    virtual OvMediaObjectAdapter *createMediaObject();

private:
    void createMediaPlayer();
    void createVideoWidget();
    void adaptSizeToVideo();
    void setButtonPicture(OvMediaButton *button, const QString &picture);

    QString mFilePath;
    int mMediaType;
    OvMediaObjectAdapter *mMediaObject = nullptr;
    Phonon::VideoWidget *mVideoWidget = nullptr;
    Phonon::AudioOutput *mAudioOutput = nullptr;
    QVBoxLayout *mLayout;
    QHBoxLayout *mSeekerLayout;
    OvMediaButton *mPlayStopButton;
    OvMediaButton *mPauseButton;
    QSlider *mSlider;
    bool mAutoUpdate = false;
    bool mGeneratingThumbnail = false;
    QWidget *mMediaLayout = nullptr;
    QHBoxLayout *mMediaContainerLayout = nullptr;
    QLabel *mAudioIcon = nullptr;
};
