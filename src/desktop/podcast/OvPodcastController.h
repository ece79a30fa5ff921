#pragma once

#include "app/OvApplicationController.h"
#include "desktop/podcast/OvRecordingClock.h"

#include <QImage>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QRectF>
#include <QTransform>

class QAction;
class QWidget;
class OvAbstractVideoEncoder;
class OvBoardView;
class OvGraphicsScene;
class OvPodcastRecordingPalette;
class WBWebView;

// Records a podcast: a video of what the user sees (the board, the browser's
// page, or the whole control screen in desktop mode) with the sound of the
// chosen input. It follows the application from one of these to the next,
// redraws into one frame only what changed, at most ten times a second,
// hands each frame with the recording's elapsed time to the encoder, marks a
// chapter at every page change and names the file in the recording folder.
// The user runs it from the recording palette, which it places and wires.
class OvPodcastController : public QObject
{
    Q_OBJECT

public:
    enum RecordingState { Stopped = 0, Recording = 1, Paused = 2, Stopping = 3 };
    Q_ENUM(RecordingState)

    static OvPodcastController *instance();
    // Whether instance() made the controller already.
    static bool exists();
    ~OvPodcastController() override;

    virtual QStringList audioRecordingDevices();
    virtual void setSourceWidget(QWidget *widget);

    // The configuration menu's sections, made on the first call.
    QList<QAction *> audioInputMenuActions();
    QList<QAction *> sizeMenuActions();
    QList<QAction *> publishMenuActions();

    RecordingState recordingState() const { return mState; }
    QSize videoSize() const { return mVideoSize; }
    int videoBitsPerSecond() const { return mVideoBitsPerSecond; }
    QWidget *sourceWidget() const { return mSourceWidget; }
    OvPodcastRecordingPalette *recordingPalette() const { return mRecordingPalette; }
    // The frame size for a view of that size recorded at the requested size:
    // the view's shape, each side a multiple of 4.
    static QSize videoSizeFor(const QSize &view, const QSize &requested);

signals:
    void recordingStateChanged(OvPodcastController::RecordingState state);
    void recordingProgressChanged(qint64 ms);

public slots:
    void start();
    void stop();
    void pause();
    void unpause();
    void toggleRecordingPalette(bool visible);
    void recordToggled(bool checked);
    void pauseToggled(bool checked);
    void processWidgetPaintEvent();
    void processScenePaintEvent();
    void sceneChanged(const QList<QRectF> &region);
    void sceneBackgroundChanged();
    void activeSceneChanged();
    void applicationMainModeChanged(OvApplicationController::MainMode mode);
    void applicationDesktopMode(bool displayed);
    void webActiveWebPageChanged(WBWebView *view);
    void encodingStatus(const QString &status);
    void encodingFinished(bool success);
    void applicationAboutToQuit();
    void groupActionTriggered(QAction *action);
    void actionToggled(bool checked);
    void updateActionState();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void timerEvent(QTimerEvent *event) override;

private:
    explicit OvPodcastController(QObject *parent);

    void setRecordingState(RecordingState state);
    // Fits the source into the frame: a board view from the top left
    // corner, any other source centred.
    void computeViewToVideoTransform();
    QSize sourceSize() const;
    OvBoardView *sourceBoardView() const;
    QRectF visibleSceneRect() const;
    qint64 elapsed() const;
    void sendFrame();
    void addChapter();
    void chooseVideoSize();
    QWidget *mainModeWidget() const;
    void connectBoard(bool connected);

    QPointer<OvAbstractVideoEncoder> mEncoder;
    OvRecordingClock mClock;
    bool mGrabbing = false;
    QList<QRect> mWidgetDirtyRects;
    QList<QRectF> mSceneDirtyRects;
    bool mFrameInitialised = false;
    QImage mFrame;
    const int mFramesPerSecond = 10;
    QSize mVideoSize = QSize(1024, 768);
    int mVideoBitsPerSecond = 1700000;
    QPointer<QWidget> mSourceWidget;
    QPointer<OvGraphicsScene> mSourceScene;
    QTransform mViewToVideo;
    int mDesktopGrabTimer = 0;
    int mProgressTimer = 0;
    int mChapterCount = 0;
    OvPodcastRecordingPalette *mRecordingPalette = nullptr;
    RecordingState mState = Stopped;
    bool mApplicationClosing = false;
    QAction *mDefaultAudioInputAction = nullptr;
    QAction *mNoAudioInputAction = nullptr;
    QList<QAction *> mAudioInputActions;
    QAction *mSmallVideoSizeAction = nullptr;
    QAction *mMediumVideoSizeAction = nullptr;
    QAction *mFullVideoSizeAction = nullptr;
    QList<QAction *> mVideoSizeActions;
    QAction *mYoutubePublicationAction = nullptr;
    QAction *mIntranetPublicationAction = nullptr;
    QList<QAction *> mPublishingActions;
    QString mRecordingFolder;
};
