#pragma once

#include "delegates/OvGraphicsItemDelegate.h"
#include "delegates/OvMediaObjectAdapter.h"

class DelegateMediaControl;
class OvGraphicsMediaItem;
class QTimer;

// The delegate of audio and video items: a tool bar along the item's bottom
// edge with play/pause, stop, the seek bar with its time display, and mute.
// A sound's tool bar is always shown; a video's hides a while after the last
// press on the item or its controls.
class OvGraphicsMediaItemDelegate : public OvGraphicsItemDelegate
{
    Q_OBJECT

public:
    static constexpr int toolBarHideIntervalMs = 5000;
    static constexpr int mediaToolBarHeight = 27;

    // Drives the item's media object, which it does not own.
    OvGraphicsMediaItemDelegate(OvGraphicsMediaItem *item, Phonon::MediaObject *mediaObject,
                                QObject *parent = nullptr);
    // The same over any media object adapter, which it does not own either.
    OvGraphicsMediaItemDelegate(OvGraphicsMediaItem *item, OvMediaObjectAdapter *mediaObject,
                                QObject *parent = nullptr);
    ~OvGraphicsMediaItemDelegate() override;

    bool mousePressEvent(QGraphicsSceneMouseEvent *event) override;
    void positionHandles() override;

    DelegateButton *playPauseButton() const { return mPlayPauseButton; }
    DelegateButton *stopButton() const { return mStopButton; }
    DelegateButton *muteButton() const { return mMuteButton; }
    DelegateMediaControl *mediaControl() const { return mMediaControl; }
    OvMediaObjectAdapter *mediaObject() const { return mMediaObject.data(); }
    // The timer that hides a video's tool bar; null for a sound.
    QTimer *toolBarHideTimer() const { return mToolBarShowTimer; }
    void setToolBarHideInterval(int milliseconds);

public slots:
    void togglePlayPause();
    void toggleMute();
    // Shows the playing time (milliseconds) against the media's total time.
    void updateTicker(qint64 time);
    void remove(bool canUndo = true) override;
    void mediaStateChanged(Phonon::State newState, Phonon::State oldState);
    void updatePlayPauseState();
    void totalTimeChanged(qint64 newTotalTime);
    void hideToolBar();

protected:
    void buildButtons() override;

private:
    void restartHideTimer();
    OvGraphicsMediaItem *mediaItem() const;

    DelegateButton *mPlayPauseButton = nullptr;
    DelegateButton *mStopButton = nullptr;
    DelegateButton *mMuteButton = nullptr;
    DelegateMediaControl *mMediaControl = nullptr;
    OvGraphicsMediaItem *mMediaItem;
    QPointer<OvMediaObjectAdapter> mMediaObject;
    QTimer *mToolBarShowTimer = nullptr;
    int m_iToolBarShowingInterval = toolBarHideIntervalMs;
};
