/*
 * Tests a media player widget and its round button, mostly without playing anything. FakePlayer
 * swaps in a fake medium that records commands such as "play" or "seek 6000" in a list, and the
 * tests drive both ends: they emit the medium's signals or change its state, then read the
 * buttons, the slider and that list. Many tests clear the list just before the step they check, so
 * the comparison covers that step alone. One test uses the real media framework instead. Each test
 * function builds its own widgets, so nothing carries over between them.
 */
#include "../delegates/OvFakeMediaObject.h"

#include "palettes/OvMediaButton.h"
#include "palettes/OvMediaWidget.h"

#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>
#include <QtTest>

#include <phonon/VideoWidget>

namespace {

// A player whose medium is the test's stand-in.
class FakePlayer : public OvMediaWidget
{
public:
    using OvMediaWidget::OvMediaWidget;
    // The cast is unchecked and holds only because createMediaObject() below makes nothing but
    // this type. The tests call it after setFile().
    OvFakeMediaObject *fake() const { return static_cast<OvFakeMediaObject *>(mediaObject()); }

protected:
    // A virtual call made in the base class's constructor would not reach this override, so the
    // base has to ask for its medium after construction.
    OvMediaObjectAdapter *createMediaObject() override { return new OvFakeMediaObject(this); }
};

} // namespace

class tst_OvMediaWidget : public QObject
{
    Q_OBJECT

private slots:
    void setFileLoadsTheMedium();
    void soundNeverMakesAVideoWidget();
    void videoWidgetComesAtTheFirstShow();
    void playStopFollowsTheState_data();
    void playStopFollowsTheState();
    void stateTableUpdatesTheButtons();
    void freshVideoShowsItsFirstFrame();
    void ticksDoNotSeek();
    void hidingStopsPlaying();
    void mediaButtonClicksOnPressThenRelease();
    void closeActionIsOffered();
};

void tst_OvMediaWidget::setFileLoadsTheMedium()
{
    FakePlayer player(OvMediaWidget::Audio);
    player.setFile(QStringLiteral("/tmp/a.wav"));
    // Milliseconds: one position report per second of play.
    QCOMPARE(player.fake()->tickInterval, 1000);
    // The whole list is compared, so loading must set the source and do nothing else; a "play"
    // here would fail.
    QCOMPARE(player.fake()->calls, QStringList{"source file:///tmp/a.wav"});
    QVERIFY(!player.pauseButton()->isEnabled());
    // The length is not known yet; the slider gets its range from totalTimeChanged().
    QCOMPARE(player.slider()->maximum(), 0);
    QVERIFY(player.findChild<QWidget *>(QStringLiteral("OvMediaVideoContainer")));
    QCOMPARE(player.playStopButton()->objectName(), QStringLiteral("OvMediaButton"));
    QCOMPARE(player.playStopButton()->size(), QSize(32, 32));
}

void tst_OvMediaWidget::soundNeverMakesAVideoWidget()
{
    // The real media framework, to see that no picture output is ever made.
    OvMediaWidget player(OvMediaWidget::Audio);
    player.setFile(QStringLiteral("/tmp/nothing.wav"));
    player.show();
    QVERIFY(QTest::qWaitForWindowExposed(&player));
    // Hidden and shown again, since showing is what makes the picture output for a video.
    player.hide();
    player.show();
    QVERIFY(!player.videoWidget());
    QVERIFY(!player.findChild<Phonon::VideoWidget *>());
    QCOMPARE(player.mediaType(), int(OvMediaWidget::Audio));
}

void tst_OvMediaWidget::videoWidgetComesAtTheFirstShow()
{
    FakePlayer player(OvMediaWidget::Video);
    player.setFile(QStringLiteral("/tmp/a.ogv"));
    QVERIFY(!player.videoWidget());
    // Drops the "source" entry of setFile(), leaving only what show() causes.
    player.fake()->calls.clear();
    player.show();
    QVERIFY(player.videoWidget());
    // Played and stopped at once, which prepares the first frame.
    QCOMPARE(player.fake()->calls, (QStringList{"play", "stop"}));
    // Comparing the pointers proves that the second show reuses the widget and does not make
    // another.
    Phonon::VideoWidget *first = player.videoWidget();
    player.hide();
    player.show();
    QCOMPARE(player.videoWidget(), first);
}

void tst_OvMediaWidget::playStopFollowsTheState_data()
{
    QTest::addColumn<int>("state");
    QTest::addColumn<QStringList>("calls");
    QTest::newRow("stopped") << int(Phonon::StoppedState) << QStringList{"play"};
    QTest::newRow("paused") << int(Phonon::PausedState) << QStringList{"play"};
    QTest::newRow("playing") << int(Phonon::PlayingState) << QStringList{"stop"};
    // While loading or after an error the button must send the medium nothing, hence the empty
    // lists.
    QTest::newRow("loading") << int(Phonon::LoadingState) << QStringList{};
    QTest::newRow("error") << int(Phonon::ErrorState) << QStringList{};
}

void tst_OvMediaWidget::playStopFollowsTheState()
{
    QFETCH(int, state);
    QFETCH(QStringList, calls);
    FakePlayer player(OvMediaWidget::Audio);
    player.setFile(QStringLiteral("/tmp/a.wav"));
    player.fake()->enter(Phonon::State(state));
    player.fake()->calls.clear();
    // Emitting the signal directly skips the mouse handling and the enabled check, so the slot
    // runs even where the button is disabled, as pause is for a stopped medium.
    emit player.playStopButton()->clicked();
    QCOMPARE(player.fake()->calls, calls);
    emit player.pauseButton()->clicked();
    // Pause is passed on in every state of the table; only the play/stop button looks at the
    // state.
    QCOMPARE(player.fake()->calls.last(), QStringLiteral("pause"));
}

void tst_OvMediaWidget::stateTableUpdatesTheButtons()
{
    FakePlayer player(OvMediaWidget::Audio);
    player.setFile(QStringLiteral("/tmp/a.wav"));
    OvFakeMediaObject *media = player.fake();
    // The length in milliseconds becomes the slider's maximum one to one, so 9000 stands for nine
    // seconds.
    emit media->totalTimeChanged(9000);
    QCOMPARE(player.slider()->maximum(), 9000);

    media->enter(Phonon::PlayingState);
    QVERIFY(player.pauseButton()->isEnabled());
    media->enter(Phonon::PausedState);
    QVERIFY(!player.pauseButton()->isEnabled());
    // Play on a paused medium resumes it and offers pause again.
    media->calls.clear();
    emit player.playStopButton()->clicked();
    QCOMPARE(media->calls, QStringList{"play"});
    media->enter(Phonon::PlayingState);
    QVERIFY(player.pauseButton()->isEnabled());

    emit media->tick(4000);
    QCOMPARE(player.slider()->value(), 4000);
    media->enter(Phonon::StoppedState);
    QVERIFY(!player.pauseButton()->isEnabled());
    // Stopping takes the slider from 4000 back to the start.
    QCOMPARE(player.slider()->value(), 0);
    // Buffering changes nothing.
    media->enter(Phonon::BufferingState);
    QVERIFY(!player.pauseButton()->isEnabled());
}

void tst_OvMediaWidget::freshVideoShowsItsFirstFrame()
{
    for (int type : {int(OvMediaWidget::Video), int(OvMediaWidget::Audio)}) {
        FakePlayer player(type);
        player.setFile(QStringLiteral("/tmp/a"));
        // The medium goes from loading to stopped, as one does when its file is ready. That step
        // makes a video play and pause at once, which leaves a picture standing; sound must get no
        // command.
        player.fake()->enter(Phonon::LoadingState);
        player.fake()->calls.clear();
        player.fake()->enter(Phonon::StoppedState);
        QCOMPARE(player.fake()->calls,
                 type == OvMediaWidget::Video ? (QStringList{"play", "pause"}) : QStringList{});
    }
}

void tst_OvMediaWidget::ticksDoNotSeek()
{
    FakePlayer player(OvMediaWidget::Audio);
    player.setFile(QStringLiteral("/tmp/a.wav"));
    // The range has to come first: with a maximum of 0 the slider would clamp 6000 to 0 and report
    // no change, so no seek would follow.
    emit player.fake()->totalTimeChanged(9000);
    player.fake()->calls.clear();
    // The tick moves the slider from the medium's side. Were that taken for a user's move, each
    // report would send a seek back to the medium.
    emit player.fake()->tick(3000);
    QVERIFY(player.fake()->calls.isEmpty());
    // The user's move of the slider does.
    player.slider()->setValue(6000);
    QCOMPARE(player.fake()->calls, QStringList{"seek 6000"});
}

void tst_OvMediaWidget::hidingStopsPlaying()
{
    FakePlayer player(OvMediaWidget::Audio);
    player.setFile(QStringLiteral("/tmp/a.wav"));
    player.show();
    player.fake()->enter(Phonon::PlayingState);
    player.fake()->calls.clear();
    player.hide();
    QCOMPARE(player.fake()->calls, QStringList{"stop"});
}

void tst_OvMediaWidget::mediaButtonClicksOnPressThenRelease()
{
    OvMediaButton button(nullptr, "OvMediaButton");
    button.show();
    QSignalSpy clicked(&button, &OvMediaButton::clicked);
    // A release with no press before it must not count as a click.
    QTest::mouseRelease(&button, Qt::LeftButton, {}, QPoint(5, 5));
    QCOMPARE(clicked.count(), 0);
    QTest::mousePress(&button, Qt::LeftButton, {}, QPoint(5, 5));
    // Released off the button, it still clicks.
    QTest::mouseRelease(&button, Qt::LeftButton, {}, QPoint(200, 200));
    QCOMPARE(clicked.count(), 1);
    // The first release used up the press, so a second one adds nothing.
    QTest::mouseRelease(&button, Qt::LeftButton, {}, QPoint(5, 5));
    QCOMPARE(clicked.count(), 1);
}

void tst_OvMediaWidget::closeActionIsOffered()
{
    FakePlayer player(OvMediaWidget::Video);
    QCOMPARE(player.actions(), QList<int>{OvActionableWidget::CloseAction});
    player.setFile(QStringLiteral("/tmp/a.ogv"));
    // The close button sits over the picture.
    QCOMPARE(player.closeButton()->parentWidget()->objectName(), QStringLiteral("OvMediaVideoContainer"));
}

// Creates the QApplication that widgets need, then runs the slots. The moc include must follow
// because the Q_OBJECT class is declared in this source file.
QTEST_MAIN(tst_OvMediaWidget)
#include "tst_OvMediaWidget.moc"
