/*
 * Records what the program shows: the current source is painted into one shared frame image, which
 * goes to the encoder with the elapsed time. The source is a board view, another widget or the
 * desktop, and setSourceWidget changes it as the mode changes. Boards announce changes by scene
 * signals, widgets by paint events, and the desktop is grabbed on a timer. start prepares size,
 * frame, source and encoder in that order; stop asks the encoder to finish, and encodingFinished
 * reports, publishes and sets the state back to Stopped.
 */
#include "desktop/podcast/OvPodcastController.h"

#include "app/OvApplication.h"
#include "app/OvDisplayManager.h"
#include "app/OvFileSystemUtils.h"
#include "app/OvLogging.h"
#include "app/OvPlatformUtils.h"
#include "app/OvSetting.h"
#include "app/OvSettings.h"
#include "board/OvBoardController.h"
#include "board/OvBoardView.h"
#include "browser/WBWebView.h"
#include "desktop/platform/OvScreenGrabber.h"
#include "desktop/podcast/OvIntranetPodcastPublisher.h"
#include "desktop/podcast/OvYouTubePublisher.h"
#include "desktop/podcast/OvPodcastRecordingPalette.h"
#include "desktop/podcast/OvWaveRecorder.h"
#include "desktop/podcast/OvWindowsMediaVideoEncoder.h"
#include "mainwindow/OvMainWindow.h"
#include "scene/OvGraphicsScene.h"
#include "web/OvWebController.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QDateTime>
#include <QDebug>
#include <QDesktopWidget>
#include <QDir>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QStandardPaths>
#include <QTimer>
#include <QTimerEvent>

namespace {
// Set by instance() and cleared by the destructor, so it does not dangle once the application has
// deleted its child.
OvPodcastController *sInstance = nullptr;

// Without a display manager the first screen is taken; an index outside the list, such as -1,
// falls back to the primary screen.
QScreen *controlScreen()
{
    const QList<QScreen *> screens = QGuiApplication::screens();
    int index = 0;
    if (OvApplication::applicationController && OvApplication::applicationController->displayManager())
        index = OvApplication::applicationController->displayManager()->controlScreenIndex();
    return index >= 0 && index < screens.size() ? screens.at(index) : QGuiApplication::primaryScreen();
}
} // namespace

// The first call creates the controller, and the constructor connects only to the application and
// web controllers that exist by then. It must therefore come after those are set up, or mode and
// page changes go unheard.
OvPodcastController *OvPodcastController::instance()
{
    if (!sInstance)
        sInstance = new OvPodcastController(QCoreApplication::instance());
    return sInstance;
}

// Lets callers ask without creating the controller, which instance() would do.
bool OvPodcastController::exists()
{
    return sInstance != nullptr;
}

OvPodcastController::OvPodcastController(QObject *parent)
    : QObject(parent)
{
    // The state travels in queued connections too.
    qRegisterMetaType<OvPodcastController::RecordingState>("OvPodcastController::RecordingState");
    if (OvApplicationController *application = OvApplication::applicationController) {
        connect(application, &OvApplicationController::mainModeChanged, this,
                &OvPodcastController::applicationMainModeChanged);
        connect(application, &OvApplicationController::desktopMode, this,
                &OvPodcastController::applicationDesktopMode);
    }
    if (OvApplication::webController)
        connect(OvApplication::webController, &OvWebController::activeWebPageChanged, this,
                &OvPodcastController::webActiveWebPageChanged);
    if (auto *application = qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        connect(application, &QGuiApplication::lastWindowClosed, this, &OvPodcastController::applicationAboutToQuit);
}

OvPodcastController::~OvPodcastController()
{
    if (sInstance == this)
        sInstance = nullptr;
}

QStringList OvPodcastController::audioRecordingDevices()
{
    return OvWaveRecorder::inputDeviceNames();
}

// Null for a source that is no board view; the other methods use this to choose between scene and
// widget drawing.
OvBoardView *OvPodcastController::sourceBoardView() const
{
    return qobject_cast<OvBoardView *>(mSourceWidget.data());
}

// The desktop widget can span several screens, so for it the size is that of the control screen's
// available area.
QSize OvPodcastController::sourceSize() const
{
    if (!mSourceWidget)
        return QSize();
    if (mSourceWidget == QApplication::desktop())
        return controlScreen()->availableGeometry().size();
    return mSourceWidget->size();
}

// Fits the source into the video and centres it. A source of 1600 x 900 in a video of 1024 x 768
// gets the scale min(0.64, 0.85) = 0.64, is 576 high and has bars of 96 above and below.
void OvPodcastController::computeViewToVideoTransform()
{
    mViewToVideo.reset();
    const QSize source = sourceSize();
    if (source.isEmpty())
        return;
    const qreal scale = qMin(qreal(mVideoSize.width()) / source.width(), qreal(mVideoSize.height()) / source.height());
    // The video size is derived from the board view's proportions, so its picture starts at the
    // top left without centring.
    if (sourceBoardView()) {
        mViewToVideo.scale(scale, scale);
        return;
    }
    const int dx = int((mVideoSize.width() - source.width() * scale) / 2);
    const int dy = int((mVideoSize.height() - source.height() * scale) / 2);
    mViewToVideo.scale(scale, scale);
    // The translation works in source units because the scale is already set: 96 video pixels are
    // 96 / 0.64 = 150 here.
    mViewToVideo.translate(dx / scale, dy / scale);
}

void OvPodcastController::connectBoard(bool connected)
{
    OvBoardController *board = OvApplication::boardController;
    if (!board)
        return;
    if (connected) {
        // Runs each time a board becomes the source; unique connections keep one signal from
        // calling its slot twice.
        connect(board, &OvBoardController::activeSceneChanged, this, &OvPodcastController::activeSceneChanged,
                Qt::UniqueConnection);
        connect(board, &OvBoardController::controlViewportChanged, this, &OvPodcastController::activeSceneChanged,
                Qt::UniqueConnection);
        connect(board, &OvBoardController::backgroundChanged, this, &OvPodcastController::sceneBackgroundChanged,
                Qt::UniqueConnection);
    } else {
        disconnect(board, &OvBoardController::activeSceneChanged, this, &OvPodcastController::activeSceneChanged);
        disconnect(board, &OvBoardController::controlViewportChanged, this,
                   &OvPodcastController::activeSceneChanged);
        disconnect(board, &OvBoardController::backgroundChanged, this, &OvPodcastController::sceneBackgroundChanged);
    }
}

// Detaches the old source, clears what was derived from it and then attaches the new one. A null
// widget only detaches and leaves a black frame.
void OvPodcastController::setSourceWidget(QWidget *widget)
{
    // An unchanged widget keeps its transform; start relies on this and computes the new one
    // itself.
    if (mSourceWidget == widget)
        return;
    if (mSourceWidget && mSourceWidget == QApplication::desktop()) {
        if (mDesktopGrabTimer)
            killTimer(mDesktopGrabTimer);
        mDesktopGrabTimer = 0;
    } else if (mSourceWidget) {
        mSourceWidget->removeEventFilter(this);
    }
    mSourceWidget = widget;
    // Makes the next drawing cover the whole picture, as nothing in the frame belongs to the new
    // source.
    mFrameInitialised = false;
    mViewToVideo.reset();
    mFrame.fill(0);
    if (!widget)
        return;
    computeViewToVideoTransform();
    if (sourceBoardView()) {
        connectBoard(true);
        // Connects the scene, adds the chapter and draws the first picture, so the board case ends
        // here.
        activeSceneChanged();
        return;
    }
    connectBoard(false);
    // Leaving the board, changes of its scene must no longer collect dirty areas.
    if (mSourceScene)
        disconnect(mSourceScene, &OvGraphicsScene::changed, this, &OvPodcastController::sceneChanged);
    mSourceScene = nullptr;
    addChapter();
    // The desktop sends no change signals, so it is grabbed at the frame rate, every 100 ms at 10
    // frames per second. Other widgets are watched through their paint events.
    if (widget == QApplication::desktop())
        mDesktopGrabTimer = startTimer(1000 / mFramesPerSecond);
    else
        widget->installEventFilter(this);
}

// The widget a recording starts with: the web view in Internet mode, the board view in other
// modes, or null when there is no board controller.
QWidget *OvPodcastController::mainModeWidget() const
{
    OvApplicationController *application = OvApplication::applicationController;
    if (application && application->mainMode() == OvApplicationController::Internet && OvApplication::webController)
        return OvApplication::webController->controlView();
    return OvApplication::boardController ? OvApplication::boardController->controlView() : nullptr;
}

// Modes other than Internet record the board, and so does Internet while there is no web
// controller.
void OvPodcastController::applicationMainModeChanged(OvApplicationController::MainMode mode)
{
    if (mode == OvApplicationController::Internet && OvApplication::webController)
        setSourceWidget(OvApplication::webController->controlView());
    else if (OvApplication::boardController)
        setSourceWidget(OvApplication::boardController->controlView());
}

// When the desktop is left, the current main mode decides the source again.
void OvPodcastController::applicationDesktopMode(bool displayed)
{
    if (displayed)
        setSourceWidget(QApplication::desktop());
    else if (OvApplication::applicationController)
        applicationMainModeChanged(OvApplication::applicationController->mainMode());
}

// Outside Internet mode a page change in the background must not take the picture away from the
// board.
void OvPodcastController::webActiveWebPageChanged(WBWebView *view)
{
    OvApplicationController *application = OvApplication::applicationController;
    if (application && application->mainMode() == OvApplicationController::Internet)
        setSourceWidget(view);
}

// Both sides are cut down to multiples of 4. A view of 1366 x 768 asked to fit 640 x 480 scales to
// 640 x 359 and ends as 640 x 356.
QSize OvPodcastController::videoSizeFor(const QSize &view, const QSize &requested)
{
    const QSize scaled = view.scaled(requested, Qt::KeepAspectRatio);
    return QSize(scaled.width() / 4 * 4, scaled.height() / 4 * 4);
}

// Small takes a quarter of the configured bit rate, medium half and full all of it. While the size
// menu has not been built the actions are null: the request stays 1024 x 768 and the bit rate
// keeps its last value.
void OvPodcastController::chooseVideoSize()
{
    const int bitsPerSecond = OvSettings::settings()->podcastWindowsMediaBitsPerSecond->get().toInt();
    OvBoardView *view = OvApplication::boardController ? OvApplication::boardController->controlView() : nullptr;
    const QSize viewSize = view ? view->size() : QSize(1024, 768);
    QSize requested(1024, 768);
    if (mSmallVideoSizeAction && mSmallVideoSizeAction->isChecked()) {
        requested = QSize(640, 480);
        mVideoBitsPerSecond = bitsPerSecond / 4;
    } else if (mMediumVideoSizeAction && mMediumVideoSizeAction->isChecked()) {
        mVideoBitsPerSecond = bitsPerSecond / 2;
    } else if (mFullVideoSizeAction && mFullVideoSizeAction->isChecked()) {
        // Asking for the view's own size means no scaling, only the rounding in videoSizeFor.
        requested = viewSize;
        mVideoBitsPerSecond = bitsPerSecond;
    }
    mVideoSize = videoSizeFor(viewSize, requested);
}

void OvPodcastController::start()
{
    if (mState != Stopped)
        return;
    mFrameInitialised = false;
    // Comes before the frame and the transform, since both are made from mVideoSize.
    chooseVideoSize();
    mFrame = QImage(mVideoSize, QImage::Format_RGB32);
    mFrame.fill(0);
    QWidget *source = mainModeWidget();
    // setSourceWidget returns early for the same widget, yet the video size may have changed since
    // the last recording.
    if (source == mSourceWidget)
        computeViewToVideoTransform();
    else
        setSourceWidget(source);

    mEncoder = new OvWindowsMediaVideoEncoder(this);
    connect(mEncoder, &OvAbstractVideoEncoder::encodingStatus, this, &OvPodcastController::encodingStatus);
    connect(mEncoder, &OvAbstractVideoEncoder::encodingFinished, this, &OvPodcastController::encodingFinished);
    connect(mEncoder, &OvAbstractVideoEncoder::audioUnavailable, this, [](const QString &reason) {
        OvApplication::showMessage(tr("The podcast is recorded without sound: %1").arg(reason));
    });
    if (mRecordingPalette)
        connect(mEncoder, &OvAbstractVideoEncoder::audioLevelChanged, mRecordingPalette,
                &OvPodcastRecordingPalette::audioLevelChanged);

    const bool noAudio = mNoAudioInputAction && mNoAudioInputAction->isChecked();
    mEncoder->setRecordAudio(!noAudio);
    QString device;
    // The name stays empty for no sound and for the default input. Otherwise the checked action's
    // text is the device name, as audioInputMenuActions took it from the device list.
    if (!noAudio && !(mDefaultAudioInputAction && mDefaultAudioInputAction->isChecked())) {
        for (QAction *action : qAsConst(mAudioInputActions)) {
            if (action->isChecked())
                device = action->text();
        }
    }
    mEncoder->setAudioRecordingDevice(device);
    mEncoder->setFramesPerSecond(mFramesPerSecond);
    mEncoder->setVideoSize(mVideoSize);
    mEncoder->setVideoBitsPerSecond(mVideoBitsPerSecond);
    // Reset after the source is set, so the chapters of this recording count from 1.
    mChapterCount = 0;

    mRecordingFolder = OvSettings::userPodcastRecordingDirectory();
    qCDebug(lcDesktop) << "mPodcastRecordingPath: " << mRecordingFolder;
    QString baseName;
    // Time and computer name go into intranet recordings, so files from different machines can be
    // told apart.
    if (mIntranetPublicationAction && mIntranetPublicationAction->isChecked())
        baseName = QStringLiteral("Podcast-%1-%2")
                       .arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddhhmmss")),
                            OvPlatformUtils::computerName());
    else
        baseName = tr("Tremando Cast");
    const QString fileName = mRecordingFolder + QLatin1Char('/') + baseName + QLatin1Char('.')
                             + mEncoder->videoFileExtension();
    mEncoder->setVideoFileName(OvFileSystemUtils::nextAvailableFileName(fileName, QStringLiteral(" ")));

    // Overwriting the id of a running timer would leave it firing with no way to stop it.
    if (mProgressTimer)
        killTimer(mProgressTimer);
    mProgressTimer = startTimer(100);

    // On failure the timer and the encoder are taken back. The state was not touched yet, so it is
    // still Stopped and start can be called again.
    if (!mEncoder->start()) {
        OvApplication::showMessage(tr("Failed to start encoder ..."));
        killTimer(mProgressTimer);
        mProgressTimer = 0;
        mEncoder->deleteLater();
        mEncoder = nullptr;
        return;
    }
    // The encoder's sound runs from its start on: the picture starts with it.
    mClock.start();
    // Must come before the first picture: both drawing methods return at once in any other state.
    setRecordingState(Recording);
    // Draws at once instead of waiting for a change, so a still page is recorded too. For the
    // desktop the widget method does nothing, and the grab timer brings the first picture.
    if (mSourceScene)
        processScenePaintEvent();
    else if (mSourceWidget)
        processWidgetPaintEvent();
}

// Works from a pause as well. In other states it does nothing, so a second call while the encoder
// is finishing is harmless.
void OvPodcastController::stop()
{
    if ((mState != Recording && mState != Paused) || !mEncoder)
        return;
    if (mDesktopGrabTimer) {
        killTimer(mDesktopGrabTimer);
        mDesktopGrabTimer = 0;
    }
    if (mProgressTimer) {
        killTimer(mProgressTimer);
        mProgressTimer = 0;
    }
    // Sends the last picture again with the final time, so that a still ending keeps its length.
    sendFrame();
    // Set before the encoder is stopped, because encodingFinished may arrive inside that call. The
    // other way round, Stopping would overwrite its Stopped.
    setRecordingState(Stopping);
    mEncoder->stop();
}

void OvPodcastController::pause()
{
    if (!mEncoder || mState != Recording || !mEncoder->canPause())
        return;
    // Holds the current picture up to the moment of the pause.
    sendFrame();
    // Clock and state change only when the encoder agreed; otherwise the recording goes on as
    // before.
    if (mEncoder->pause()) {
        mClock.pause();
        setRecordingState(Paused);
    }
}

void OvPodcastController::unpause()
{
    if (!mEncoder || mState != Paused || !mEncoder->canPause())
        return;
    if (mEncoder->unpause()) {
        // The clock runs again before the frame is sent, so the frame carries the time at which
        // recording goes on.
        mClock.resume();
        sendFrame();
        setRecordingState(Recording);
    }
}

qint64 OvPodcastController::elapsed() const
{
    return mClock.elapsed();
}

// Sends the frame as it is, changed or not; stop, pause and unpause use it to repeat a picture.
void OvPodcastController::sendFrame()
{
    if (mEncoder)
        mEncoder->newPixmap(mFrame, long(elapsed()));
}

void OvPodcastController::addChapter()
{
    // Without an encoder nothing is counted, so source changes between recordings do not use up
    // numbers.
    if (!mEncoder)
        return;
    ++mChapterCount;
    mEncoder->newChapter(tr("Part %1").arg(mChapterCount), long(elapsed()));
}

void OvPodcastController::setRecordingState(RecordingState state)
{
    // Listeners hear of real changes only, not of a state set twice.
    if (state == mState)
        return;
    mState = state;
    emit recordingStateChanged(state);
}

// The part of the scene in the view, in scene coordinates; empty when the source is no board.
QRectF OvPodcastController::visibleSceneRect() const
{
    OvBoardView *view = sourceBoardView();
    return view ? view->mapToScene(QRect(0, 0, view->width(), view->height())).boundingRect() : QRectF();
}

void OvPodcastController::activeSceneChanged()
{
    // The old page has to be let go first, or its changes would go on marking areas of the new
    // one.
    if (mSourceScene)
        disconnect(mSourceScene, &OvGraphicsScene::changed, this, &OvPodcastController::sceneChanged);
    mSourceScene = OvApplication::boardController ? OvApplication::boardController->activeScene() : nullptr;
    if (mSourceScene)
        connect(mSourceScene, &OvGraphicsScene::changed, this, &OvPodcastController::sceneChanged);
    mFrameInitialised = false;
    addChapter();
    processScenePaintEvent();
}

void OvPodcastController::sceneBackgroundChanged()
{
    // A new background touches every pixel, so the dirty areas are not enough and the page is
    // drawn whole.
    if (sourceBoardView())
        mFrameInitialised = false;
    processScenePaintEvent();
}

// Gathers changes instead of drawing each one. The first starts a single timer and later ones only
// join the list, so at 10 frames per second a burst within 100 ms gives one frame.
void OvPodcastController::sceneChanged(const QList<QRectF> &region)
{
    if (mState != Recording)
        return;
    // Has to be read before the loop adds to the list, as it decides whether a timer is already
    // under way.
    const bool wasEmpty = mSceneDirtyRects.isEmpty();
    const QRectF visible = visibleSceneRect();
    for (const QRectF &rect : region)
        mSceneDirtyRects << rect.intersected(visible);
    if (wasEmpty)
        QTimer::singleShot(1000 / mFramesPerSecond, this, &OvPodcastController::processScenePaintEvent);
}

void OvPodcastController::processScenePaintEvent()
{
    OvBoardView *view = sourceBoardView();
    // A timer set earlier can fire after a pause, a stop or a change of source, so the state is
    // checked again.
    if (mState != Recording || !view || !mSourceScene)
        return;
    const bool dark = mSourceScene->isDarkBackground();
    QRectF area;
    // Once the frame holds a full picture only the union of the dirty areas is redrawn. Two small
    // changes in opposite corners therefore redraw nearly everything between them.
    if (mFrameInitialised) {
        for (const QRectF &rect : qAsConst(mSceneDirtyRects))
            area |= rect;
        mSceneDirtyRects.clear();
    } else {
        mSceneDirtyRects.clear();
        area = visibleSceneRect();
        mFrame.fill(dark ? Qt::black : Qt::white);
        mFrameInitialised = true;
    }
    // The changes lay outside the visible part, so no frame is sent.
    if (area.isNull())
        return;
    {
        // The inner block ends the painter before sendFrame hands the image on.
        QPainter painter(&mFrame);
        // Applied from left to right: scene to view, then view to video.
        painter.setTransform(view->viewportTransform() * mViewToVideo);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        // One unit more on each side takes in the smoothed edges of items, which reach past their
        // rectangles.
        area.adjust(-1, -1, 1, 1);
        painter.setClipRect(area);
        // The frame still holds the previous picture; without this, items that moved away would
        // stay visible.
        painter.fillRect(area, dark ? Qt::black : Qt::white);
        // Only the page's own items: no selection frames, no eraser circle.
        mSourceScene->setRenderTarget(OvGraphicsScene::Podcast);
        // Source and target are the same rectangle because the painter's transform already does
        // the mapping.
        mSourceScene->render(&painter, area, area);
        // Set back at once, since the same scene is also drawn on the screen.
        mSourceScene->setRenderTarget(OvGraphicsScene::Screen);
    }
    sendFrame();
}

bool OvPodcastController::eventFilter(QObject *watched, QEvent *event)
{
    // mGrabbing is true while processWidgetPaintEvent renders the widget. Paint events caused by
    // that rendering must not count as changes, or each frame would ask for the next.
    if (mState == Recording && !mGrabbing && event->type() == QEvent::Paint) {
        mWidgetDirtyRects << static_cast<QPaintEvent *>(event)->rect();
        // Only the first area starts the timer; the others wait in the list for it.
        if (mWidgetDirtyRects.size() == 1)
            QTimer::singleShot(1000 / mFramesPerSecond, this, &OvPodcastController::processWidgetPaintEvent);
    }
    // The event is passed on, so the widget still paints itself.
    return QObject::eventFilter(watched, event);
}

void OvPodcastController::processWidgetPaintEvent()
{
    // Boards have their own drawing method and the desktop its timer; this one serves the
    // remaining widgets.
    if (mState != Recording || !mSourceWidget || sourceBoardView() || mSourceWidget == QApplication::desktop())
        return;
    QRect area;
    if (mFrameInitialised) {
        for (const QRect &rect : qAsConst(mWidgetDirtyRects))
            area |= rect;
        mWidgetDirtyRects.clear();
    } else {
        mWidgetDirtyRects.clear();
        area = mSourceWidget->rect();
        mFrame.fill(0);
        mFrameInitialised = true;
    }
    if (area.isNull())
        return;
    mGrabbing = true;
    {
        QPainter painter(&mFrame);
        painter.setTransform(mViewToVideo);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        // render places the area's corner at the given point, so passing its own top left keeps a
        // partial drawing where it belongs.
        mSourceWidget->render(&painter, area.topLeft(), QRegion(area), QWidget::DrawChildren);
    }
    mGrabbing = false;
    sendFrame();
}

// Serves two timers: desktop grabs and the progress display. Both rest while the recording is
// paused.
void OvPodcastController::timerEvent(QTimerEvent *event)
{
    if (event->timerId() == mDesktopGrabTimer && mState == Recording && mSourceWidget == QApplication::desktop()) {
        // The centre of the control screen picks that screen for the grab.
        const QPixmap grab = OvScreenGrabber::grabScreenAt(controlScreen()->geometry().center());
        if (!mFrameInitialised) {
            mFrame.fill(0);
            mFrameInitialised = true;
        }
        const QRectF target = mViewToVideo.mapRect(QRectF(0, 0, grab.width(), grab.height()));
        QPainter painter(&mFrame);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawPixmap(int(target.left()), int(target.top()),
                           grab.scaled(int(target.width()), int(target.height()), Qt::KeepAspectRatio,
                                       Qt::SmoothTransformation));
        // The painter would otherwise still be active on the image when sendFrame hands it over.
        painter.end();
        sendFrame();
    } else if (event->timerId() == mProgressTimer && mState == Recording) {
        emit recordingProgressChanged(elapsed());
    }
}

void OvPodcastController::encodingStatus(const QString &status)
{
    OvApplication::showMessage(status, true);
}

void OvPodcastController::encodingFinished(bool success)
{
    if (!mEncoder)
        return;
    if (!success) {
        qWarning() << "Podcast recording error" << mEncoder->lastErrorMessage();
        OvApplication::showMessage(tr("Podcast recording error (%1)").arg(mEncoder->lastErrorMessage()));
    } else if (!mApplicationClosing) {
        const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
        const QString location = QDir(mRecordingFolder) == QDir(desktop) ? tr("on your desktop ...")
                                                                          : tr("in folder %1").arg(mRecordingFolder);
        OvApplication::showMessage(tr("Podcast created %1").arg(location));
        // Each publisher asks the user in a dialog of its own, one after the other.
        const QString video = mEncoder->videoFileName();
        if (mIntranetPublicationAction && mIntranetPublicationAction->isChecked()) {
            // The publisher deletes itself when done or cancelled; being a child, it also goes
            // with the controller.
            auto *publisher = new OvIntranetPodcastPublisher(this);
            publisher->publishVideo(video, long(elapsed()));
        }
        if (mYoutubePublicationAction && mYoutubePublicationAction->isChecked()) {
            auto *publisher = new OvYouTubePublisher(this);
            publisher->uploadVideo(video);
        }
    }
    // This runs in answer to the encoder's own signal, so it may only be deleted later.
    mEncoder->deleteLater();
    // Comes after the dialogs: until they are closed the state is not Stopped, and start refuses a
    // new recording.
    setRecordingState(Stopped);
}

void OvPodcastController::applicationAboutToQuit()
{
    // Set before stop, because encodingFinished reads it and may run inside that call.
    mApplicationClosing = true;
    if (mState == Recording || mState == Paused)
        stop();
}

// Anything but a checked action in the Stopped state leads to stop, which itself ignores the
// states it cannot end.
void OvPodcastController::recordToggled(bool checked)
{
    if (mState == Stopped && checked)
        start();
    else
        stop();
}

void OvPodcastController::pauseToggled(bool checked)
{
    // unpause checks for Paused itself, so a toggle in other states has no effect.
    if (mState == Recording && checked)
        pause();
    else
        unpause();
}

// Built once and then handed out again, so the device list is the one of the first call.
QList<QAction *> OvPodcastController::audioInputMenuActions()
{
    if (!mAudioInputActions.isEmpty())
        return mAudioInputActions;
    const QString chosen = OvSettings::settings()->podcastAudioRecordingDevice->get().toString();
    mNoAudioInputAction = new QAction(tr("No Audio Recording"), this);
    mDefaultAudioInputAction = new QAction(tr("Default Audio Input"), this);
    mAudioInputActions << mNoAudioInputAction << mDefaultAudioInputAction;
    // "None" wins over a device of that name. A stored name that matches no present device falls
    // back to the default input.
    QAction *checked = chosen == QLatin1String("None") ? mNoAudioInputAction : nullptr;
    for (const QString &name : audioRecordingDevices()) {
        auto *action = new QAction(name, this);
        mAudioInputActions << action;
        if (!checked && name == chosen)
            checked = action;
    }
    // An action group is exclusive by default: checking one entry clears the others.
    auto *group = new QActionGroup(this);
    for (QAction *action : qAsConst(mAudioInputActions)) {
        action->setCheckable(true);
        group->addAction(action);
    }
    (checked ? checked : mDefaultAudioInputAction)->setChecked(true);
    connect(group, &QActionGroup::triggered, this, &OvPodcastController::groupActionTriggered);
    return mAudioInputActions;
}

QList<QAction *> OvPodcastController::sizeMenuActions()
{
    if (!mVideoSizeActions.isEmpty())
        return mVideoSizeActions;
    mSmallVideoSizeAction = new QAction(tr("Small"), this);
    mMediumVideoSizeAction = new QAction(tr("Medium"), this);
    mFullVideoSizeAction = new QAction(tr("Full"), this);
    mVideoSizeActions << mSmallVideoSizeAction << mMediumVideoSizeAction << mFullVideoSizeAction;
    auto *group = new QActionGroup(this);
    for (QAction *action : qAsConst(mVideoSizeActions)) {
        action->setCheckable(true);
        group->addAction(action);
    }
    const QString size = OvSettings::settings()->podcastVideoSize->get().toString();
    // A missing or unknown setting means medium, which updateActionState stores by resetting the
    // setting.
    QAction *checked = size == QLatin1String("Small")  ? mSmallVideoSizeAction
                       : size == QLatin1String("Full") ? mFullVideoSizeAction
                                                       : mMediumVideoSizeAction;
    checked->setChecked(true);
    connect(group, &QActionGroup::triggered, this, &OvPodcastController::groupActionTriggered);
    return mVideoSizeActions;
}

QList<QAction *> OvPodcastController::publishMenuActions()
{
    if (!mPublishingActions.isEmpty())
        return mPublishingActions;
    OvSettings *settings = OvSettings::settings();
    mIntranetPublicationAction = new QAction(tr("Publish to Intranet"), this);
    mIntranetPublicationAction->setCheckable(true);
    mIntranetPublicationAction->setChecked(settings->intranetPodcastPublishToIntranet->get().toBool());
    mYoutubePublicationAction = new QAction(tr("Publish to Youtube"), this);
    mYoutubePublicationAction->setCheckable(true);
    mYoutubePublicationAction->setChecked(settings->podcastPublishToYoutube->get().toBool());
    mPublishingActions << mIntranetPublicationAction << mYoutubePublicationAction;
    for (QAction *action : qAsConst(mPublishingActions)) {
        // Connected after the stored values are set, so loading them does not write the settings
        // again.
        connect(action, &QAction::toggled, this, &OvPodcastController::actionToggled);
        // Hidden at first, but a hidden action that is checked still counts in start and
        // encodingFinished.
        action->setVisible(false);
    }
    return mPublishingActions;
}

void OvPodcastController::groupActionTriggered(QAction *)
{
    updateActionState();
}

void OvPodcastController::actionToggled(bool)
{
    updateActionState();
}

// Writes the menus' whole state to the settings, whichever action changed.
void OvPodcastController::updateActionState()
{
    OvSettings *settings = OvSettings::settings();
    if (mSmallVideoSizeAction && mSmallVideoSizeAction->isChecked())
        settings->podcastVideoSize->set(QStringLiteral("Small"));
    else if (mFullVideoSizeAction && mFullVideoSizeAction->isChecked())
        settings->podcastVideoSize->set(QStringLiteral("Full"));
    else
        settings->podcastVideoSize->reset();

    settings->podcastAudioRecordingDevice->reset();
    if (mDefaultAudioInputAction && mDefaultAudioInputAction->isChecked()) {
        settings->podcastAudioRecordingDevice->set(QStringLiteral("Default"));
    } else if (mNoAudioInputAction && mNoAudioInputAction->isChecked()) {
        settings->podcastAudioRecordingDevice->set(QStringLiteral("None"));
    } else {
        // A device is stored by its action's text, the name audioInputMenuActions compares at the
        // next start.
        for (QAction *action : qAsConst(mAudioInputActions)) {
            if (action->isChecked()) {
                settings->podcastAudioRecordingDevice->set(action->text());
                break;
            }
        }
    }
    // Without the publishing menu there are no actions to read, and the stored choices stay as
    // they are.
    if (mYoutubePublicationAction)
        settings->podcastPublishToYoutube->set(mYoutubePublicationAction->isChecked());
    if (mIntranetPublicationAction)
        settings->intranetPodcastPublishToIntranet->set(mIntranetPublicationAction->isChecked());
}

void OvPodcastController::toggleRecordingPalette(bool visible)
{
    OvMainWindow *window = OvApplication::mainWindow;
    // The palette is made once, on the first call with a main window, so the connections below are
    // made once too.
    if (!mRecordingPalette && window) {
        mRecordingPalette = new OvPodcastRecordingPalette(window);
        mRecordingPalette->adjustSizeAndPosition(true, true);
        mRecordingPalette->setCustomPosition(true);
        if (OvBoardView *view = OvApplication::boardController ? OvApplication::boardController->controlView()
                                                               : nullptr) {
            // Centred on three quarters of the board's width, 10 pixels above its bottom. A view
            // of 1200 x 800 and a palette of 200 x 50 give x = 900 - 100 = 800 and y = 740.
            const int x = int(view->width() * 0.75 - mRecordingPalette->width() / 2);
            const int y = view->height() - mRecordingPalette->height() - 10;
            mRecordingPalette->move(view->mapTo(window, QPoint(x, y)));
        }
        // triggered comes only when the action is activated, toggled on each change of its check
        // mark, also one made by code.
        connect(window->actionPodcastRecord, &QAction::triggered, this, &OvPodcastController::recordToggled);
        connect(window->actionPodcastPause, &QAction::toggled, this, &OvPodcastController::pauseToggled);
        connect(this, &OvPodcastController::recordingStateChanged, mRecordingPalette,
                &OvPodcastRecordingPalette::recordingStateChanged);
        connect(this, &OvPodcastController::recordingProgressChanged, mRecordingPalette,
                &OvPodcastRecordingPalette::recordingProgressChanged);
    }
    if (mRecordingPalette)
        mRecordingPalette->setVisible(visible);
}
