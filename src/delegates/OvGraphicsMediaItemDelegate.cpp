/*
 * Runs the playback tool bar of an audio or video item, standing between the item, its media
 * object adapter and the bar's controls. buildButtons() creates the controls and connects them,
 * and positionHandles() sizes and places them. Clicks go to the adapter, and the adapter's signals
 * come back to update the play picture, the seek bar and the item's tool tip, so the play button
 * shows what the medium reports and not what was clicked. The hide timer exists only for items
 * with a picture, and the code that uses it tests for null.
 */
#include "delegates/OvGraphicsMediaItemDelegate.h"

#include "app/OvLogging.h"
#include "delegates/DelegateButton.h"
#include "delegates/DelegateMediaControl.h"
#include "delegates/OvGraphicsToolBarItem.h"
#include "delegates/OvPhononMediaObjectAdapter.h"
#include "scene/OvAudioPresentationWidget.h"
#include "scene/OvCoreGraphicsScene.h"
#include "scene/OvGraphicsItem.h"
#include "scene/OvGraphicsMediaItem.h"

#include <QDebug>
#include <QGraphicsSceneMouseEvent>
#include <QTimer>

OvGraphicsMediaItemDelegate::OvGraphicsMediaItemDelegate(OvGraphicsMediaItem *item, Phonon::MediaObject *mediaObject,
                                                         QObject *parent)
    : OvGraphicsMediaItemDelegate(item, new OvPhononMediaObjectAdapter(mediaObject), parent)
{
    // The adapter made here is the delegate's own.
    mMediaObject->setParent(this);
}

OvGraphicsMediaItemDelegate::OvGraphicsMediaItemDelegate(OvGraphicsMediaItem *item, OvMediaObjectAdapter *mediaObject,
                                                         QObject *parent)
    : OvGraphicsItemDelegate(item, parent, true, false, true, true)
    , mMediaItem(item)
    , mMediaObject(mediaObject)
{
    // A tick every 50 ms moves the seek bar about 20 times a second.
    mMediaObject->setTickInterval(50);
    connect(mMediaObject, &OvMediaObjectAdapter::stateChanged, this, &OvGraphicsMediaItemDelegate::mediaStateChanged);
    connect(mMediaObject, &OvMediaObjectAdapter::finished, this, &OvGraphicsMediaItemDelegate::updatePlayPauseState);
    connect(mMediaObject, &OvMediaObjectAdapter::tick, this, &OvGraphicsMediaItemDelegate::updateTicker);
    connect(mMediaObject, &OvMediaObjectAdapter::totalTimeChanged, this,
            &OvGraphicsMediaItemDelegate::totalTimeChanged);

    // The timer is only prepared here; restartHideTimer() starts it. Without a picture it stays
    // null, so no timeout ever hides a sound's tool bar.
    if (item && item->hasVideoPicture()) {
        mToolBarShowTimer = new QTimer(this);
        mToolBarShowTimer->setInterval(m_iToolBarShowingInterval);
        connect(mToolBarShowTimer, &QTimer::timeout, this, &OvGraphicsMediaItemDelegate::hideToolBar);
    }
    if (item && item->isMuted())
        item->setMute(true);
    setFlippable(false);
    setRotatable(false);
}

OvGraphicsMediaItemDelegate::~OvGraphicsMediaItemDelegate()
{
    delete mToolBarShowTimer;
}

OvGraphicsMediaItem *OvGraphicsMediaItemDelegate::mediaItem() const
{
    // Not delegated(): that is the group when the item is in one.
    return mMediaItem;
}

void OvGraphicsMediaItemDelegate::setToolBarHideInterval(int milliseconds)
{
    m_iToolBarShowingInterval = milliseconds;
    if (mToolBarShowTimer)
        mToolBarShowTimer->setInterval(milliseconds);
}

void OvGraphicsMediaItemDelegate::restartHideTimer()
{
    // start() on a running timer begins the count again, so the bar hides one full interval after
    // the latest use.
    if (mToolBarShowTimer)
        mToolBarShowTimer->start();
}

void OvGraphicsMediaItemDelegate::buildButtons()
{
    OvGraphicsMediaItem *item = mediaItem();
    OvGraphicsToolBarItem *toolBar = toolBarItem();
    if (!item || !toolBar)
        return;

    mPlayPauseButton = new DelegateButton(QStringLiteral(":/images/play.svg"), item, toolBar, Qt::TitleBarArea);
    connect(mPlayPauseButton, &DelegateButton::clicked, this, &OvGraphicsMediaItemDelegate::togglePlayPause);

    mStopButton = new DelegateButton(QStringLiteral(":/images/stop.svg"), item, toolBar, Qt::TitleBarArea);
    connect(mStopButton, &DelegateButton::clicked, mMediaObject.data(), &OvMediaObjectAdapter::stop);

    mMediaControl = new DelegateMediaControl(item, mMediaObject.data(), toolBar);
    mMediaControl->setFlag(QGraphicsItem::ItemIsSelectable, true);
    OvGraphicsItem::assignZValue(mMediaControl, item->zValue());

    mMuteButton = new DelegateButton(item->isMuted() ? QStringLiteral(":/images/soundOff.svg")
                                                     : QStringLiteral(":/images/soundOn.svg"),
                                     item, toolBar, Qt::TitleBarArea);
    // The item switches its sound first, so the picture shows the new state.
    connect(mMuteButton, &DelegateButton::clicked, item, &OvGraphicsMediaItem::toggleMute);
    // Must stay after the connection above: Qt runs slots in the order they were connected, and
    // this one only reads isMuted().
    connect(mMuteButton, &DelegateButton::clicked, this, &OvGraphicsMediaItemDelegate::toggleMute);

    appendFrameButton(mPlayPauseButton);
    appendFrameButton(mStopButton);
    appendFrameButton(mMuteButton);
    // The row runs from left to right in this order. positionHandles() counts on the mute button
    // being last when it works out the seek bar's width.
    toolBar->setItemsOnToolBar({mPlayPauseButton, mStopButton, mMediaControl, mMuteButton});
    toolBar->setVisibleOnBoard(true);
    toolBar->setShifting(false);

    if (mToolBarShowTimer) {
        connect(mPlayPauseButton, &DelegateButton::clicked, this, &OvGraphicsMediaItemDelegate::restartHideTimer);
        connect(mStopButton, &DelegateButton::clicked, this, &OvGraphicsMediaItemDelegate::restartHideTimer);
        connect(mMediaControl, &DelegateMediaControl::used, this, &OvGraphicsMediaItemDelegate::restartHideTimer);
        connect(mMuteButton, &DelegateButton::clicked, this, &OvGraphicsMediaItemDelegate::restartHideTimer);
    }

    if (item->mediaType() == OvGraphicsMediaItem::Audio)
        positionHandles();
}

// Places the bar on the bottom edge, gives the seek bar the width the three buttons leave, and has
// the bar arrange the row. The seek bar's rectangle must be set before arrangeItems(), which reads
// the widths, and its inner parts are laid out last, from the final rectangle.
void OvGraphicsMediaItemDelegate::positionHandles()
{
    OvGraphicsItemDelegate::positionHandles();
    OvGraphicsMediaItem *item = mediaItem();
    OvGraphicsToolBarItem *toolBar = toolBarItem();
    // buildButtons() makes the seek bar in the same call as the three buttons used below, so this
    // one test stands for all four.
    if (!item || !toolBar || !mMediaControl)
        return;

    QRectF toolBarRect = toolBar->rect();
    const qreal barHeight = toolBarRect.height();
    toolBarRect.setHeight(mediaToolBarHeight);
    const qreal itemHeight = item->boundingRect().height();
    auto *audioWidget = dynamic_cast<OvAudioPresentationWidget *>(item->widget());
    if (item->mediaType() == OvGraphicsMediaItem::Video) {
        toolBar->setPos(0, itemHeight - barHeight);
        toolBarRect.setWidth(item->boundingRect().width());
    } else if (item->mediaType() == OvGraphicsMediaItem::Audio) {
        // A sound's bar keeps inside the widget's border: with a border of 5 and an item 300 wide,
        // it starts at x 5 and is 290 wide.
        const int border = audioWidget ? audioWidget->borderSize() : 0;
        toolBar->setPos(border, itemHeight - (barHeight + border));
        toolBarRect.setWidth(item->boundingRect().width() - 2 * border);
        toolBar->show();
    }
    toolBar->setRect(toolBarRect);

    // One pixel less than the space left: the tool bar hides an item that
    // ends on its edge, and the mute button is the last.
    int controlWidth = int(toolBar->boundingRect().width()) - 1;
    int buttonsWidth = 0;
    // With a bar 300 wide, no spacing and buttons 27 wide, the seek bar gets 299 - 81 = 218. The
    // mute button then ends at 299, and arrangeItems() shows it because 300 > 299.
    for (DelegateButton *button : {mPlayPauseButton, mStopButton, mMuteButton}) {
        const int step = int(toolBar->spacing() + button->boundingRect().width());
        controlWidth -= step;
        buttonsWidth += step;
    }
    buttonsWidth += int(toolBar->rect().height());

    const int controlHeight = int(toolBar->rect().height());
    if (audioWidget) {
        const int border = audioWidget->borderSize();
        // Never below the item's own minimum: the time display is not laid
        // out yet the first time.
        const int width = int(mMediaControl->lcdAreaSize().width()) + buttonsWidth + controlHeight;
        // With a time display 60 wide, buttonsWidth 108 and a bar 27 high, the widget needs 60 +
        // 108 + 27 = 195; a larger minimum already set is kept.
        audioWidget->setMinimumSize(qMax(audioWidget->minimumWidth(), width),
                                    border + OvGraphicsToolBarItem::defaultHeight);
    }

    mMediaControl->setRect(0, 0, qMax(0, controlWidth), toolBar->rect().height());
    toolBar->arrangeItems();
    mMediaControl->positionHandles();

    if (item->mediaType() == OvGraphicsMediaItem::Audio)
        toolBar->show();
}

bool OvGraphicsMediaItemDelegate::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    if (OvGraphicsToolBarItem *toolBar = toolBarItem())
        toolBar->show();
    restartHideTimer();
    return OvGraphicsItemDelegate::mousePressEvent(event);
}

// Acts on the state the adapter reports at the time of the click, and leaves the button's picture
// to mediaStateChanged().
void OvGraphicsMediaItemDelegate::togglePlayPause()
{
    OvGraphicsMediaItem *item = mediaItem();
    if (!item || !mMediaObject)
        return;
    switch (mMediaObject->state()) {
    case Phonon::StoppedState:
        mMediaObject->play();
        break;
    case Phonon::PlayingState:
        // With nothing left to play the medium stands at its end, and the click starts it over:
        // stop first, then play. A real pause also marks the page as modified.
        if (mMediaObject->remainingTime() > 0) {
            mMediaObject->pause();
            if (auto *page = qobject_cast<OvCoreGraphicsScene *>(item->QGraphicsItem::scene()))
                page->setModified(true);
        } else {
            mMediaObject->stop();
            mMediaObject->play();
        }
        break;
    case Phonon::PausedState:
        // Paused at the end: stopping first makes play() begin at the start instead of going on
        // from the end.
        if (mMediaObject->remainingTime() <= 0)
            mMediaObject->stop();
        mMediaObject->play();
        break;
    case Phonon::LoadingState:
        // A click during loading sets the source again from the item's file, then plays.
        mMediaObject->setCurrentSource(item->mediaFileUrl());
        mMediaObject->play();
        break;
    case Phonon::ErrorState:
        // Only logged. A Phonon adapter whose media object is gone also lands here, since it
        // reports ErrorState with an empty text.
        qCDebug(lcDelegates).noquote() << "Error appeared." << mMediaObject->errorString();
        break;
    case Phonon::BufferingState:
        break;
    }
}

// Changes only the picture; the sound itself is switched by the item's own slot, connected to the
// same click.
void OvGraphicsMediaItemDelegate::toggleMute()
{
    OvGraphicsMediaItem *item = mediaItem();
    if (!item || !mMuteButton)
        return;
    mMuteButton->setFileName(item->isMuted() ? QStringLiteral(":/images/soundOff.svg")
                                             : QStringLiteral(":/images/soundOn.svg"));
}

void OvGraphicsMediaItemDelegate::updateTicker(qint64 time)
{
    if (!mMediaControl || !mMediaObject)
        return;
    mMediaControl->totalTimeChanged(mMediaObject->totalTime());
    mMediaControl->updateTicker(time);
}

void OvGraphicsMediaItemDelegate::totalTimeChanged(qint64 newTotalTime)
{
    if (mMediaControl)
        mMediaControl->totalTimeChanged(newTotalTime);
}

void OvGraphicsMediaItemDelegate::mediaStateChanged(Phonon::State newState, Phonon::State oldState)
{
    if (!mMediaObject)
        return;
    // The length may be known only once loading ends, so it is read from the adapter at that
    // moment.
    if (oldState == Phonon::LoadingState && mMediaControl)
        mMediaControl->totalTimeChanged(mMediaObject->totalTime());
    // A file that cannot be played says why on the item itself, until it plays.
    if (OvGraphicsMediaItem *item = mediaItem()) {
        if (newState == Phonon::ErrorState)
            item->setToolTip(QStringLiteral("Error appeared. ") + mMediaObject->errorString());
        else if (newState == Phonon::PlayingState)
            item->setToolTip(QString());
    }
    updatePlayPauseState();
}

void OvGraphicsMediaItemDelegate::updatePlayPauseState()
{
    if (!mPlayPauseButton || !mMediaObject)
        return;
    mPlayPauseButton->setFileName(mMediaObject->state() == Phonon::PlayingState ? QStringLiteral(":/images/pause.svg")
                                                                                : QStringLiteral(":/images/play.svg"));
}

void OvGraphicsMediaItemDelegate::hideToolBar()
{
    if (OvGraphicsToolBarItem *toolBar = toolBarItem())
        toolBar->hide();
}

// Stops the medium before the base class removes the item, so that it does not play on for an item
// no longer on the page.
void OvGraphicsMediaItemDelegate::remove(bool canUndo)
{
    if (mMediaObject)
        mMediaObject->stop();
    OvGraphicsItemDelegate::remove(canUndo);
}
