#pragma once

#include <QWidget>

#include <phonon/phononnamespace.h>

class QToolButton;
namespace Phonon {
class VideoPlayer;
}

// A minimal video player: the video, a play/pause button and a seek slider.
// Its owner gives the media object a source.
class OvVideoPlayer : public QWidget
{
    Q_OBJECT

public:
    explicit OvVideoPlayer(QWidget *parent = nullptr);

    Phonon::VideoPlayer *videoPlayer() const { return mVideoPlayer; }
    QToolButton *playPauseButton() const { return mPlayPauseButton; }

public slots:
    void tooglePlayPause();
    void mediaStateChanged(Phonon::State newState, Phonon::State oldState);

private:
    Phonon::VideoPlayer *mVideoPlayer;
    QToolButton *mPlayPauseButton;
};
