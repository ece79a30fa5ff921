/*
 * Plays one medium through an adapter that setFile creates, wires up and loads before it builds
 * the picture area and the sound output. The buttons only send commands to the medium; their
 * pictures and enabled states change in onStateChanged, once the medium reports what it really
 * does. The slider works both ways: ticks move it, and its other moves seek in the medium, with
 * mAutoUpdate telling the two apart. A video's widget waits until the player is visible, so it
 * comes either from createMediaPlayer or from the first showEvent after setFile.
 */
#include "palettes/OvMediaWidget.h"

#include "delegates/OvPhononMediaObjectAdapter.h"
#include "palettes/OvMediaButton.h"

#include <QBoxLayout>
#include <QFile>
#include <QLabel>
#include <QPixmap>
#include <QSlider>

#include <phonon/AudioOutput>
#include <phonon/MediaObject>
#include <phonon/Path>
#include <phonon/VideoWidget>

namespace {
const QString playPicture = QStringLiteral(":images/play.svg");
const QString pausePicture = QStringLiteral(":images/pause.svg");
const QString stopPicture = QStringLiteral(":images/stop.svg");
const QString soundIconPicture = QStringLiteral(":images/libpalette/soundIcon.svg");
const QString styleSheetResource = QStringLiteral(":style.qss");
}

OvMediaWidget::OvMediaWidget(int mediaType, QWidget *parent, const char *name)
    : OvActionableWidget(parent, name)
    , mMediaType(mediaType)
{
    QFile style(styleSheetResource);
    // A style resource that can't be opened leaves the style sheet empty and the player still
    // works.
    setStyleSheet(style.open(QIODevice::ReadOnly) ? QString::fromUtf8(style.readAll()) : QString());

    addAction(CloseAction);

    mLayout = new QVBoxLayout(this);
    mPlayStopButton = new OvMediaButton(this, "OvMediaButton");
    setButtonPicture(mPlayStopButton, playPicture);
    mPauseButton = new OvMediaButton(this, "OvMediaButton");
    setButtonPicture(mPauseButton, pausePicture);
    // Pausing makes sense only during play, so onStateChanged enables this button when play starts
    // and disables it again afterwards.
    mPauseButton->setDisabled(true);
    mSlider = new QSlider(Qt::Horizontal, this);
    mSlider->setMinimum(0);
    // The range stays empty until onTotalTimeChanged brings the length, so there is nothing to
    // seek to before that.
    mSlider->setMaximum(0);

    // This row joins mLayout only in createMediaPlayer, after the picture area, which puts it
    // underneath.
    mSeekerLayout = new QHBoxLayout;
    mSeekerLayout->addWidget(mPlayStopButton, 0);
    mSeekerLayout->addWidget(mPauseButton, 0);
    mSeekerLayout->addWidget(mSlider, 1);
    mSeekerLayout->setContentsMargins(0, 0, 0, 0);

    connect(mPlayStopButton, &OvMediaButton::clicked, this, &OvMediaWidget::onPlayStopClicked);
    connect(mPauseButton, &OvMediaButton::clicked, this, &OvMediaWidget::onPauseClicked);
    connect(mSlider, &QSlider::valueChanged, this, &OvMediaWidget::onSliderChanged);
}

void OvMediaWidget::setButtonPicture(OvMediaButton *button, const QString &picture)
{
    // The picture is scaled once to the button's present size, 32 by 32 from its constructor, so a
    // button resized later needs its picture set again.
    button->setPixmap(QPixmap(picture).scaled(button->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

OvMediaObjectAdapter *OvMediaWidget::createMediaObject()
{
    // Called from setFile and not from the constructor, so that a derived class's override takes
    // effect.
    auto *media = new Phonon::MediaObject(this);
    return new OvPhononMediaObjectAdapter(media, media);
}

void OvMediaWidget::setFile(const QString &filePath)
{
    // The first file stays for the widget's lifetime; a later call changes neither the medium nor
    // mFilePath.
    if (mMediaObject)
        return;
    mFilePath = filePath;
    mMediaObject = createMediaObject();
    mMediaObject->setTickInterval(tickIntervalMs);
    // The signals are connected before the source is set, so that no state change or length
    // reported while loading is missed.
    connect(mMediaObject, &OvMediaObjectAdapter::stateChanged, this, &OvMediaWidget::onStateChanged);
    connect(mMediaObject, &OvMediaObjectAdapter::totalTimeChanged, this, &OvMediaWidget::onTotalTimeChanged);
    connect(mMediaObject, &OvMediaObjectAdapter::tick, this, &OvMediaWidget::onTick);
    mMediaObject->setCurrentSource(QUrl::fromLocalFile(filePath));
    createMediaPlayer();
}

void OvMediaWidget::createMediaPlayer()
{
    // A plain widget in spite of its name; mMediaContainerLayout is the layout inside it.
    mMediaLayout = new QWidget(this);
    mMediaLayout->setObjectName(QStringLiteral("OvMediaVideoContainer"));
    mMediaContainerLayout = new QHBoxLayout(mMediaLayout);
    mMediaContainerLayout->setContentsMargins(10, 10, 10, 10);

    Phonon::MediaObject *media = mMediaObject->phononObject();
    if (mMediaType == Video) {
        // A player already on screen gets no further show event for this file, so the video widget
        // is made now; otherwise showEvent makes it.
        if (isVisible())
            createVideoWidget();
        mAudioOutput = new Phonon::AudioOutput(Phonon::VideoCategory, this);
    } else {
        mAudioIcon = new QLabel(mMediaLayout);
        mAudioIcon->setScaledContents(true);
        mAudioIcon->setPixmap(QPixmap(soundIconPicture));
        mMediaContainerLayout->addStretch(1);
        mMediaContainerLayout->addWidget(mAudioIcon);
        mAudioOutput = new Phonon::AudioOutput(Phonon::MusicCategory, this);
    }
    // An adapter without a Phonon object gives null here; the widgets are still built, but no
    // Phonon path is connected.
    if (media)
        Phonon::createPath(media, mAudioOutput);

    mLayout->addWidget(mMediaLayout, 1);
    mLayout->addLayout(mSeekerLayout);
    setActionsParent(mMediaLayout);
}

void OvMediaWidget::createVideoWidget()
{
    mVideoWidget = new Phonon::VideoWidget(mMediaLayout);
    mMediaContainerLayout->addStretch(1);
    mMediaContainerLayout->addWidget(mVideoWidget);
    mMediaContainerLayout->addStretch(1);
    if (Phonon::MediaObject *media = mMediaObject->phononObject())
        Phonon::createPath(media, mVideoWidget);
    adaptSizeToVideo();
}

void OvMediaWidget::adaptSizeToVideo()
{
    // Either width at zero would make the ratio zero or undefined, so the size is then left alone.
    if (!mMediaLayout || mMediaLayout->width() == 0 || width() == 0)
        return;
    // The container's height is divided by its share of the width and added to the player's
    // height. With a player of 400 by 200 and a container of 300 by 90, the ratio is 0.75, 90 /
    // 0.75 gives 120, and the player becomes 320 high.
    const qreal ratio = qreal(mMediaLayout->width()) / width();
    resize(width(), int(height() + mMediaLayout->height() / ratio));
}

void OvMediaWidget::showEvent(QShowEvent *event)
{
    // mMediaLayout exists only after setFile, which also guarantees mMediaObject here; the check
    // on mVideoWidget keeps later shows from building a second one.
    if (mMediaType == Video && !mVideoWidget && mMediaLayout) {
        createVideoWidget();
        // Playing and stopping at once prepares the first frame.
        mMediaObject->play();
        mMediaObject->stop();
    }
    OvActionableWidget::showEvent(event);
}

void OvMediaWidget::hideEvent(QHideEvent *event)
{
    // Only a playing medium is stopped; a paused one keeps its position while the player is
    // hidden.
    if (mMediaObject && mMediaObject->state() == Phonon::PlayingState)
        mMediaObject->stop();
    OvActionableWidget::hideEvent(event);
}

void OvMediaWidget::resizeEvent(QResizeEvent *event)
{
    // The layouts size the player; a resize leaves the video's fit alone.
    Q_UNUSED(event);
}

void OvMediaWidget::onPlayStopClicked()
{
    if (!mMediaObject)
        return;
    // A paused medium resumes with play; in other states, such as loading, the click does nothing.
    switch (mMediaObject->state()) {
    case Phonon::StoppedState:
    case Phonon::PausedState:
        mMediaObject->play();
        break;
    case Phonon::PlayingState:
        mMediaObject->stop();
        break;
    default:
        break;
    }
}

void OvMediaWidget::onPauseClicked()
{
    if (mMediaObject)
        mMediaObject->pause();
}

void OvMediaWidget::onStateChanged(Phonon::State newState, Phonon::State oldState)
{
    // Changes reported while the first frame is being prepared must not switch the buttons as if
    // the user had pressed play.
    if (mGeneratingThumbnail)
        return;
    if (oldState == Phonon::LoadingState && newState == Phonon::StoppedState) {
        if (mMediaType == Video) {
            // Playing and pausing shows the first frame.
            mGeneratingThumbnail = true;
            mMediaObject->play();
            mMediaObject->pause();
            mGeneratingThumbnail = false;
        }
    } else if (oldState == Phonon::PlayingState && newState == Phonon::PausedState) {
        // After a pause the play button is the way to resume, so it shows the play picture again.
        setButtonPicture(mPlayStopButton, playPicture);
        mPauseButton->setEnabled(false);
    } else if ((oldState == Phonon::PausedState || oldState == Phonon::StoppedState)
               && newState == Phonon::PlayingState) {
        setButtonPicture(mPlayStopButton, stopPicture);
        mPauseButton->setEnabled(true);
    } else if (oldState == Phonon::PlayingState && newState == Phonon::StoppedState) {
        setButtonPicture(mPlayStopButton, playPicture);
        mPauseButton->setEnabled(false);
        // Moving the slider back from another position also runs onSliderChanged, which seeks the
        // medium to 0, because mAutoUpdate is false here.
        mSlider->setValue(0);
    }
}

void OvMediaWidget::onTotalTimeChanged(qint64 total)
{
    // Slider values are the medium's own times, which lets onTick and onSliderChanged pass them on
    // without scaling.
    mSlider->setMaximum(int(total));
}

void OvMediaWidget::onTick(qint64 currentTime)
{
    // setValue emits valueChanged before it returns; without the flag each tick would seek the
    // medium to the time it has just reported.
    mAutoUpdate = true;
    mSlider->setValue(int(currentTime));
    mAutoUpdate = false;
}

void OvMediaWidget::onSliderChanged(int value)
{
    if (!mAutoUpdate && mMediaObject)
        mMediaObject->seek(value);
}
