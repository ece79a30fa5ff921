/*
 * Joins a Phonon video view with one button and a seek slider. A click only asks for play or
 * pause; the icon changes when the media object reports its new state, so it also follows changes
 * that did not come from the button.
 */
#include "palettes/OvVideoPlayer.h"

#include <QHBoxLayout>
#include <QToolButton>
#include <QVBoxLayout>

#include <phonon/MediaObject>
#include <phonon/SeekSlider>
#include <phonon/VideoPlayer>

OvVideoPlayer::OvVideoPlayer(QWidget *parent)
    : QWidget(parent)
    , mVideoPlayer(new Phonon::VideoPlayer(Phonon::VideoCategory, this))
    , mPlayPauseButton(new QToolButton(this))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(mVideoPlayer);
    auto *controls = new QHBoxLayout();
    controls->addWidget(mPlayPauseButton);
    // The slider is tied to the media object directly, so seeking needs no slot here.
    auto *slider = new Phonon::SeekSlider(mVideoPlayer->mediaObject(), this);
    slider->setPageStep(100);
    controls->addWidget(slider);
    layout->addLayout(controls);

    connect(mPlayPauseButton, &QToolButton::clicked, this, &OvVideoPlayer::tooglePlayPause);
    connect(mVideoPlayer->mediaObject(), &Phonon::MediaObject::stateChanged, this, &OvVideoPlayer::mediaStateChanged);
}

void OvVideoPlayer::tooglePlayPause()
{
    // Any state but playing, such as paused or stopped, leads to play(). mediaStateChanged splits
    // the states the same way, so the icon matches what a click does.
    if (mVideoPlayer->mediaObject()->state() == Phonon::PlayingState)
        mVideoPlayer->pause();
    else
        mVideoPlayer->play();
}

void OvVideoPlayer::mediaStateChanged(Phonon::State newState, Phonon::State)
{
    mPlayPauseButton->setIcon(QIcon(newState == Phonon::PlayingState ? QStringLiteral(":/images/pause.svg")
                                                                      : QStringLiteral(":/images/play.svg")));
}
