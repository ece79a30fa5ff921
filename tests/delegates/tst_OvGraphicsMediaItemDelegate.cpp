/*
 * Tests the delegate that puts play, stop, seek and mute controls on a media item. Most tests hand
 * it a fake medium: the test sets its times and state or emits its signals, then reads the
 * buttons, the media control, the tool tip or the list of calls the medium recorded. QTest runs
 * init and cleanup around each test, so each starts with a new scene and a new fake. The last two
 * tests leave the fake aside and use the delegate and Phonon medium the item brings along itself.
 */
#include "OvFakeMediaObject.h"
#include "OvTestEnvironment.h"

#include "delegates/DelegateButton.h"
#include "delegates/DelegateMediaControl.h"
#include "delegates/MediaTimer.h"
#include "delegates/OvGraphicsMediaItemDelegate.h"
#include "delegates/OvGraphicsToolBarItem.h"
#include "scene/OvAudioPresentationWidget.h"
#include "scene/OvGraphicsMediaItem.h"
#include "scene/OvGraphicsScene.h"

#include <QGraphicsSceneMouseEvent>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <phonon/MediaObject>

#include <memory>

class tst_OvGraphicsMediaItemDelegate : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void playPauseFollowsTheState_data();
    void playPauseFollowsTheState();
    void playButtonShowsThePlayingState();
    void loadingEndHandsTheTotalTimeOver();
    void ticksMoveTheControl();
    void errorShowsItsTextOnTheItem();
    void videoToolBarLayout();
    void soundToolBarLayout();
    void videoToolBarHidesAfterTheLastPress();
    void soundToolBarNeverHides();
    void muteButtonShowsTheSound();
    void removalStopsTheMedium();
    void missingFileDoesNotBlockThePage();
    void realSoundFilePlays();

private:
    // A media item of that kind whose delegate drives the fake medium.
    OvGraphicsMediaItemDelegate *makeItem(const QString &folder);

    OvTestEnvironment *mEnvironment = nullptr;
    // Owns the items put on it, so a test that takes its item off the scene has to put it back or
    // delete it.
    std::unique_ptr<OvGraphicsScene> mScene;
    // Borrowed from the scene; stays null in the tests that make their own local item.
    OvGraphicsMediaItem *mItem = nullptr;
    // Owned by the fixture, not by the delegate that is given it; it has to outlive the scene.
    OvFakeMediaObject *mMedia = nullptr;
};

void tst_OvGraphicsMediaItemDelegate::initTestCase()
{
    mEnvironment = new OvTestEnvironment;
}

// The probe is gone when init returns, so its setMute(false) can reach later items only through a
// setting kept outside the item. It keeps a test that ends muted from deciding how the next one
// starts.
void tst_OvGraphicsMediaItemDelegate::init()
{
    mEnvironment->reset();
    OvGraphicsMediaItem probe(QUrl::fromLocalFile(QStringLiteral("/nowhere/audios/x.wav")));
    probe.setMute(false);
    mScene = std::make_unique<OvGraphicsScene>(nullptr);
    mMedia = new OvFakeMediaObject;
}

// The scene goes first: it takes the item and its delegate along while the medium the delegate
// points to still exists. mMedia needs no reset, as init sets it again before the next test.
void tst_OvGraphicsMediaItemDelegate::cleanup()
{
    mScene.reset();
    mItem = nullptr;
    delete mMedia;
}

// The folder name decides the kind of item: "videos" or "audios". The item gets a delegate of its
// own as well, so setDelegate here puts the one with the fake medium in its place, and
// createControls has to follow before a test can reach the buttons. The modified flag is cleared
// last, so that a later isModified() tells only what the test itself caused.
OvGraphicsMediaItemDelegate *tst_OvGraphicsMediaItemDelegate::makeItem(const QString &folder)
{
    mItem = new OvGraphicsMediaItem(QUrl::fromLocalFile(QStringLiteral("/nowhere/%1/a.ogg").arg(folder)));
    mScene->addItem(mItem, true);
    auto *delegate = new OvGraphicsMediaItemDelegate(mItem, mMedia);
    mItem->setDelegate(delegate);
    delegate->createControls();
    mScene->setModified(false);
    return delegate;
}

// Each row gives a state, the time left of 1000 ms, the calls one press has to cause and whether
// the press marks the scene as modified. Only pausing a medium in mid-play does.
void tst_OvGraphicsMediaItemDelegate::playPauseFollowsTheState_data()
{
    QTest::addColumn<int>("state");
    QTest::addColumn<qint64>("remaining");
    QTest::addColumn<QStringList>("calls");
    QTest::addColumn<bool>("modified");
    QTest::newRow("stopped") << int(Phonon::StoppedState) << qint64(0) << QStringList{"play"} << false;
    QTest::newRow("playing") << int(Phonon::PlayingState) << qint64(800) << QStringList{"pause"} << true;
    // With nothing left to play, a press means play again from the start: the medium is stopped
    // first and then played, in that order. With 800 ms left the same state gives a plain pause.
    QTest::newRow("playing at the end") << int(Phonon::PlayingState) << qint64(0) << QStringList{"stop", "play"}
                                        << false;
    QTest::newRow("paused") << int(Phonon::PausedState) << qint64(800) << QStringList{"play"} << false;
    QTest::newRow("paused at the end") << int(Phonon::PausedState) << qint64(0) << QStringList{"stop", "play"}
                                       << false;
    // A press during loading sets the source anew before it plays; the address is the one makeItem
    // builds for "videos".
    QTest::newRow("loading") << int(Phonon::LoadingState) << qint64(0)
                             << QStringList{"source file:///nowhere/videos/a.ogg", "play"} << false;
    // While buffering or in error a press leaves the medium alone, so the list stays empty.
    QTest::newRow("buffering") << int(Phonon::BufferingState) << qint64(800) << QStringList{} << false;
    QTest::newRow("error") << int(Phonon::ErrorState) << qint64(0) << QStringList{} << false;
}

void tst_OvGraphicsMediaItemDelegate::playPauseFollowsTheState()
{
    QFETCH(int, state);
    QFETCH(qint64, remaining);
    QFETCH(QStringList, calls);
    QFETCH(bool, modified);
    OvGraphicsMediaItemDelegate *delegate = makeItem(QStringLiteral("videos"));
    mMedia->setTimes(1000, remaining);
    mMedia->setErrorString(QStringLiteral("cannot open"));
    mMedia->enter(Phonon::State(state));
    // Entering the state may already have caused calls; from here on the list holds only what the
    // press does.
    mMedia->calls.clear();
    // Registered after the error state was entered and just before the press, so it is the press
    // that has to print the text again. QTest fails the test if an announced message does not
    // come.
    if (state == Phonon::ErrorState)
        QTest::ignoreMessage(QtDebugMsg, "Error appeared. cannot open");
    emit delegate->playPauseButton()->clicked();
    QCOMPARE(mMedia->calls, calls);
    QCOMPARE(mScene->isModified(), modified);
}

void tst_OvGraphicsMediaItemDelegate::playButtonShowsThePlayingState()
{
    OvGraphicsMediaItemDelegate *delegate = makeItem(QStringLiteral("audios"));
    // Checked before any state change: setting up the delegate is enough to ask the medium for
    // ticks.
    QCOMPARE(mMedia->tickInterval, 50);
    QCOMPARE(delegate->playPauseButton()->fileName(), QStringLiteral(":/images/play.svg"));
    mMedia->enter(Phonon::PlayingState);
    QCOMPARE(delegate->playPauseButton()->fileName(), QStringLiteral(":/images/pause.svg"));
    mMedia->enter(Phonon::PausedState);
    QCOMPARE(delegate->playPauseButton()->fileName(), QStringLiteral(":/images/play.svg"));
    mMedia->enter(Phonon::PlayingState);
    // The medium stops at its end by itself.
    mMedia->enter(Phonon::StoppedState);
    // finished arrives after the stopped state, and its handling has to leave the play picture in
    // place.
    emit mMedia->finished();
    QCOMPARE(delegate->playPauseButton()->fileName(), QStringLiteral(":/images/play.svg"));
}

void tst_OvGraphicsMediaItemDelegate::loadingEndHandsTheTotalTimeOver()
{
    OvGraphicsMediaItemDelegate *delegate = makeItem(QStringLiteral("audios"));
    mMedia->enter(Phonon::LoadingState);
    // The length becomes known while the medium still loads; leaving the loading state is what
    // brings it to the control. 185000 ms are 3 min 5 s, so minutes and seconds are enough for the
    // display.
    mMedia->setTimes(185000, 185000);
    mMedia->enter(Phonon::StoppedState);
    QCOMPARE(delegate->mediaControl()->totalTime(), qint64(185000));
    QCOMPARE(delegate->mediaControl()->displayFormat(), QStringLiteral("mm:ss"));
}

void tst_OvGraphicsMediaItemDelegate::ticksMoveTheControl()
{
    OvGraphicsMediaItemDelegate *delegate = makeItem(QStringLiteral("audios"));
    // 3630000 ms are one hour and 30 s, so the timer needs hours: the tick at 61000 ms reads
    // 00:01:01.
    mMedia->setTimes(3630000, 0);
    emit mMedia->tick(61000);
    QCOMPARE(delegate->mediaControl()->totalTime(), qint64(3630000));
    QCOMPARE(delegate->mediaControl()->currentTime(), qint64(61000));
    QCOMPARE(delegate->mediaControl()->timer()->digits(), QStringLiteral("00:01:01"));
    // A new total changes the format at once: 45 s lie below a minute, so only seconds remain.
    emit mMedia->totalTimeChanged(45000);
    QCOMPARE(delegate->mediaControl()->displayFormat(), QStringLiteral("ss"));
}

void tst_OvGraphicsMediaItemDelegate::errorShowsItsTextOnTheItem()
{
    makeItem(QStringLiteral("videos"));
    mMedia->setErrorString(QStringLiteral("File not found"));
    mMedia->enter(Phonon::ErrorState);
    QCOMPARE(mItem->toolTip(), QStringLiteral("Error appeared. File not found"));
    // A medium falls back to stopped after an error, so that state must not wipe the text; only
    // playing shows that the trouble is over.
    mMedia->enter(Phonon::StoppedState);
    QCOMPARE(mItem->toolTip(), QStringLiteral("Error appeared. File not found"));
    mMedia->enter(Phonon::PlayingState);
    QCOMPARE(mItem->toolTip(), QString());
}

void tst_OvGraphicsMediaItemDelegate::videoToolBarLayout()
{
    OvGraphicsMediaItemDelegate *delegate = makeItem(QStringLiteral("videos"));
    mItem->resize(320, 240);
    // QGraphicsItem refuses a selection without this flag, and the test wants the video selected
    // before its tool bar is placed.
    mItem->setFlag(QGraphicsItem::ItemIsSelectable, true);
    mItem->setSelected(true);
    delegate->positionHandles();
    OvGraphicsToolBarItem *toolBar = delegate->toolBarItem();
    QVERIFY(toolBar->isVisible());
    QCOMPARE(toolBar->rect().size(), QSizeF(320, 27));
    QCOMPARE(toolBar->itemsOnToolBar(),
             (QList<QGraphicsItem *>{delegate->playPauseButton(), delegate->stopButton(), delegate->mediaControl(),
                                     delegate->muteButton()}));
    QCOMPARE(delegate->playPauseButton()->pos(), QPointF(0, 0));
    QCOMPARE(delegate->stopButton()->pos(), QPointF(26, 0));
    QCOMPARE(delegate->mediaControl()->pos(), QPointF(52, 0));
    // The control takes what three buttons of 26 and one spare pixel leave: 320 - 1 - 78 = 241. It
    // starts at 52 behind play and stop and so ends at 293, where the mute button begins.
    QCOMPARE(delegate->mediaControl()->rect().size(), QSizeF(320 - 1 - 3 * 26, 27));
    // Every control fits, the mute button at the right end.
    for (QGraphicsItem *item : toolBar->itemsOnToolBar())
        QVERIFY(item->isVisible());
    QCOMPARE(delegate->muteButton()->pos().x() + 26, 319.0);
}

void tst_OvGraphicsMediaItemDelegate::soundToolBarLayout()
{
    OvGraphicsMediaItemDelegate *delegate = makeItem(QStringLiteral("audios"));
    delegate->positionHandles();
    auto *widget = dynamic_cast<OvAudioPresentationWidget *>(mItem->widget());
    // QVERIFY leaves the test on failure, so the widget is not used below if the cast gives null.
    QVERIFY(widget);
    const int border = widget->borderSize();
    const QRectF bounds = mItem->boundingRect();
    OvGraphicsToolBarItem *toolBar = delegate->toolBarItem();
    // The sound's tool bar lies inside the widget's border: it starts one border in from the left
    // and is two borders narrower than the item.
    QCOMPARE(toolBar->rect().width(), bounds.width() - 2 * border);
    QCOMPARE(toolBar->rect().height(), 27.0);
    QCOMPARE(toolBar->pos().x(), qreal(border));
    // The item keeps room for the buttons, the time and the knob.
    QCOMPARE(widget->minimumHeight(), border + 26);
    // Three buttons make 78, the knob's room 27, so the item may not get narrower than 105 plus
    // the width of the time display.
    QVERIFY(widget->minimumWidth() >= 3 * 26 + int(delegate->mediaControl()->lcdAreaSize().width()) + 27);
    // Unlike the video, the sound shows its tool bar without being selected.
    QVERIFY(!mItem->isSelected());
    QVERIFY(toolBar->isVisible());
}

void tst_OvGraphicsMediaItemDelegate::videoToolBarHidesAfterTheLastPress()
{
    OvGraphicsMediaItemDelegate *delegate = makeItem(QStringLiteral("videos"));
    QVERIFY(delegate->toolBarHideTimer());
    QCOMPARE(delegate->toolBarHideTimer()->interval(), 5000);
    // Shortens the wait from five seconds, after the default has been checked, to keep the test
    // quick. The pauses of 120 ms below are chosen to fit 200 ms.
    delegate->setToolBarHideInterval(200);
    mItem->setFlag(QGraphicsItem::ItemIsSelectable, true);
    mItem->setSelected(true);
    delegate->positionHandles();

    QGraphicsSceneMouseEvent press(QEvent::GraphicsSceneMousePress);
    press.setButton(Qt::LeftButton);
    // The event goes straight to the delegate, not through the scene, so only the delegate's own
    // handling shows the tool bar and starts the timer.
    delegate->mousePressEvent(&press);
    QVERIFY(delegate->toolBarItem()->isVisible());
    QVERIFY(delegate->toolBarHideTimer()->isActive());
    // A use of the seek bar starts the wait again.
    QTest::qWait(120);
    emit delegate->mediaControl()->used();
    // Now 240 ms have passed since the press but only about 120 since the seek bar was used. The
    // tool bar would be gone already if the use had not started the 200 ms again.
    QTest::qWait(120);
    QVERIFY(delegate->toolBarItem()->isVisible());
    QTRY_VERIFY(!delegate->toolBarItem()->isVisible());
    // The next press brings it back.
    delegate->mousePressEvent(&press);
    QVERIFY(delegate->toolBarItem()->isVisible());
}

void tst_OvGraphicsMediaItemDelegate::soundToolBarNeverHides()
{
    OvGraphicsMediaItemDelegate *delegate = makeItem(QStringLiteral("audios"));
    // A sound gets no hide timer at all, so neither a press, a click nor a lost selection has
    // anything to start.
    QVERIFY(!delegate->toolBarHideTimer());
    QGraphicsSceneMouseEvent press(QEvent::GraphicsSceneMousePress);
    press.setButton(Qt::LeftButton);
    delegate->mousePressEvent(&press);
    emit delegate->playPauseButton()->clicked();
    mItem->setSelected(false);
    delegate->positionHandles();
    QVERIFY(delegate->toolBarItem()->isVisible());
}

void tst_OvGraphicsMediaItemDelegate::muteButtonShowsTheSound()
{
    mItem = new OvGraphicsMediaItem(QUrl::fromLocalFile(QStringLiteral("/nowhere/audios/a.ogg")));
    mScene->addItem(mItem, true);
    // Muted before the delegate exists, which is why makeItem is not used: the button has to pick
    // up the right picture when it is created, not only when it is clicked.
    mItem->setMute(true);
    auto *delegate = new OvGraphicsMediaItemDelegate(mItem, mMedia);
    mItem->setDelegate(delegate);
    delegate->createControls();
    QVERIFY(mItem->isMuted());
    QCOMPARE(delegate->muteButton()->fileName(), QStringLiteral(":/images/soundOff.svg"));
    emit delegate->muteButton()->clicked();
    QVERIFY(!mItem->isMuted());
    QCOMPARE(delegate->muteButton()->fileName(), QStringLiteral(":/images/soundOn.svg"));
    emit delegate->muteButton()->clicked();
    QVERIFY(mItem->isMuted());
    QCOMPARE(delegate->muteButton()->fileName(), QStringLiteral(":/images/soundOff.svg"));
}

void tst_OvGraphicsMediaItemDelegate::removalStopsTheMedium()
{
    OvGraphicsMediaItemDelegate *delegate = makeItem(QStringLiteral("audios"));
    emit delegate->stopButton()->clicked();
    QCOMPARE(mMedia->calls, QStringList{"stop"});
    // Emptied so that the next "stop" can only come from the removal and not from the button
    // above.
    mMedia->calls.clear();
    // The removal takes the item off the scene but does not delete it: it is still used
    // afterwards.
    delegate->remove(false);
    QCOMPARE(mMedia->calls, QStringList{"stop"});
    QVERIFY(!mItem->scene());
    // Back on the page, which deletes it with itself.
    mScene->addItem(mItem, true);
}

// The real media framework with a file that is not there: the item says why
// and the page goes on.
void tst_OvGraphicsMediaItemDelegate::missingFileDoesNotBlockThePage()
{
    QTemporaryDir dir;
    auto *item = new OvGraphicsMediaItem(QUrl::fromLocalFile(dir.filePath(QStringLiteral("videos/gone.ogv"))));
    mScene->addItem(item, true);
    // The delegate the item made for itself, with the real medium behind it.
    auto *delegate = qobject_cast<OvGraphicsMediaItemDelegate *>(item->delegate());
    QVERIFY(delegate);
    // The emitted clicks run their slots before they return, so the clock counts the time the
    // presses would hold up the user interface. All three together have to stay below two seconds.
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < 3; ++i)
        emit delegate->playPauseButton()->clicked();
    QVERIFY2(clock.elapsed() < 2000, "pressing play on a missing file held the page");
    // The medium goes through its error state back to stopped; the text stays.
    QTRY_VERIFY_WITH_TIMEOUT(item->toolTip().startsWith(QStringLiteral("Error appeared.")), 10000);
    // Waits for the state separately: the text appears with the error, and the fall back to
    // stopped may come later.
    QTRY_COMPARE_WITH_TIMEOUT(int(item->mediaObject()->state()), int(Phonon::StoppedState), 10000);
    QVERIFY(item->toolTip().startsWith(QStringLiteral("Error appeared.")));
    QCOMPARE(delegate->playPauseButton()->fileName(), QStringLiteral(":/images/play.svg"));
}

void tst_OvGraphicsMediaItemDelegate::realSoundFilePlays()
{
    const QString sox = QStandardPaths::findExecutable(QStringLiteral("sox"));
    QVERIFY2(!sox.isEmpty(), "sox (Debian package sox) is needed to make the test's sound file");
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("audios")));
    const QString file = dir.filePath(QStringLiteral("audios/tone.wav"));
    // Writes three seconds of a 440 Hz tone, mono, at 8000 samples a second. execute returns the
    // exit code, or a negative number if sox did not run, so 0 means the file was written.
    QCOMPARE(QProcess::execute(sox, {QStringLiteral("-n"), QStringLiteral("-r"), QStringLiteral("8000"),
                                     QStringLiteral("-c"), QStringLiteral("1"), file, QStringLiteral("synth"),
                                     QStringLiteral("3"), QStringLiteral("sine"), QStringLiteral("440")}),
             0);

    auto *item = new OvGraphicsMediaItem(QUrl::fromLocalFile(file));
    mScene->addItem(item, true);
    auto *delegate = qobject_cast<OvGraphicsMediaItemDelegate *>(item->delegate());
    QVERIFY(delegate);
    Phonon::MediaObject *media = item->mediaObject();
    // Loading has to be over before the listener below is connected, so that the list starts with
    // what the press brings about.
    QTRY_VERIFY_WITH_TIMEOUT(media->state() != Phonon::LoadingState, 10000);
    // Without a sound device the medium may leave the playing state before a
    // poll sees it: the button is read as the state is entered.
    QList<Phonon::State> states;
    QString buttonWhilePlaying;
    // Qt calls slots in the order they were connected. The delegate was set up with the item, so
    // its button has already changed when this one reads the picture.
    connect(media, &Phonon::MediaObject::stateChanged, this, [&](Phonon::State state) {
        states << state;
        if (state == Phonon::PlayingState)
            buttonWhilePlaying = delegate->playPauseButton()->fileName();
    });
    emit delegate->playPauseButton()->clicked();
    QTRY_VERIFY_WITH_TIMEOUT(states.contains(Phonon::PlayingState), 10000);
    QCOMPARE(buttonWhilePlaying, QStringLiteral(":/images/pause.svg"));
    QCOMPARE(delegate->mediaControl()->totalTime(), media->totalTime());
    // The length comes from the decoded file, hence the margin of 100 ms around three seconds.
    QVERIFY(qAbs(media->totalTime() - 3000) < 100);
    QCOMPARE(delegate->mediaControl()->displayFormat(), QStringLiteral("ss"));
    QVERIFY(item->toolTip().isEmpty());
    // Where the machine has no sound device the medium ends soon after it
    // starts; with one it plays its three seconds. Either way it stops by
    // itself, and the button offers play again.
    QTRY_COMPARE_WITH_TIMEOUT(int(media->state()), int(Phonon::StoppedState), 15000);
    QCOMPARE(delegate->playPauseButton()->fileName(), QStringLiteral(":/images/play.svg"));
}

// The class with Q_OBJECT is defined in a .cpp, so the code moc makes for it has to be included
// after the definition.
QTEST_MAIN(tst_OvGraphicsMediaItemDelegate)
#include "tst_OvGraphicsMediaItemDelegate.moc"
