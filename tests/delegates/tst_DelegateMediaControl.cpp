/*
 * Checks a media control's time display, knob and seeking against a medium that records calls
 * instead of playing. Before each test init() resets the environment and the fake medium and
 * builds a new item, scene, tool bar and control, because the medium is a member that outlives a
 * single test. Tests feed times in through totalTimeChanged() and updateTicker(), and presses
 * through press(). Results are read from the control's getters, its painted pixels, the used
 * signal and the medium's list of calls.
 */
#include "OvFakeMediaObject.h"
#include "OvTestEnvironment.h"

#include "delegates/DelegateMediaControl.h"
#include "delegates/MediaTimer.h"
#include "scene/OvGraphicsMediaItem.h"

#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QImage>
#include <QPainter>
#include <QSignalSpy>
#include <QStyleOptionGraphicsItem>
#include <QtTest>

#include <memory>

class tst_DelegateMediaControl : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void totalTimeChoosesTheFormat_data();
    void totalTimeChoosesTheFormat();
    void timeDisplayIsRightAligned();
    void knobFollowsTheTime_data();
    void knobFollowsTheTime();
    void pressOnTheTrackSeeks();
    void pressesNearTheEndsAreIgnored_data();
    void pressesNearTheEndsAreIgnored();
    void refusedSeeksStillCountAsUse_data();
    void refusedSeeksStillCountAsUse();

private:
    // A 300 wide control on a tool bar 27 high, for a sound item.
    void makeControl();
    bool press(const QPointF &at);

    OvTestEnvironment *mEnvironment = nullptr;
    std::unique_ptr<OvGraphicsMediaItem> mItem;
    std::unique_ptr<QGraphicsScene> mScene;
    // A plain pointer into mScene, which owns the bar; init() sets it anew with the scene.
    QGraphicsRectItem *mToolBar = nullptr;
    OvFakeMediaObject mMedia;
    DelegateMediaControl *mControl = nullptr;
};

void tst_DelegateMediaControl::initTestCase()
{
    mEnvironment = new OvTestEnvironment;
}

void tst_DelegateMediaControl::init()
{
    mEnvironment->reset();
    // Calls and the seekable flag would otherwise leak from one test into the next:
    // refusedSeeksStillCountAsUse() leaves the medium unseekable.
    mMedia.calls.clear();
    mMedia.setSeekable(true);
    makeControl();
}

void tst_DelegateMediaControl::makeControl()
{
    mItem = std::make_unique<OvGraphicsMediaItem>(QUrl::fromLocalFile(QStringLiteral("/nowhere/audios/a.wav")));
    mScene = std::make_unique<QGraphicsScene>();
    mToolBar = mScene->addRect(0, 0, 400, 27, Qt::NoPen);
    mControl = new DelegateMediaControl(mItem.get(), &mMedia, mToolBar);
    mControl->setRect(0, 0, 300, 27);
    mControl->positionHandles();
}

// Hands the event straight to the control, past the scene's search for the item under the pointer,
// so the position is in the control's own coordinates. Returns whether the control took the press.
bool tst_DelegateMediaControl::press(const QPointF &at)
{
    QGraphicsSceneMouseEvent event(QEvent::GraphicsSceneMousePress);
    event.setPos(at);
    event.setButton(Qt::LeftButton);
    event.setButtons(Qt::LeftButton);
    // A new Qt event counts as accepted, so without this the result could be true although nobody
    // took the press.
    event.setAccepted(false);
    mScene->sendEvent(mControl, &event);
    return event.isAccepted();
}

// Below a minute the seconds are enough, below an hour minutes join them, and from there on hours.
// 185000 ms is 3 * 60000 + 5000, shown as 03:05 in five cells.
void tst_DelegateMediaControl::totalTimeChoosesTheFormat_data()
{
    QTest::addColumn<qint64>("total");
    QTest::addColumn<QString>("format");
    QTest::addColumn<int>("cells");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("timerWidth");
    QTest::newRow("45 s") << qint64(45000) << "ss" << 2 << "45" << 22;
    QTest::newRow("3 min 5 s") << qint64(185000) << "mm:ss" << 5 << "03:05" << 40;
    QTest::newRow("1 h 0 min 30 s") << qint64(3630000) << "hh:mm:ss" << 8 << "01:00:30" << 66;
}

void tst_DelegateMediaControl::totalTimeChoosesTheFormat()
{
    QFETCH(qint64, total);
    QFETCH(QString, format);
    QFETCH(int, cells);
    QFETCH(QString, shown);
    QFETCH(int, timerWidth);
    // The total goes first, since it settles the format and the number of cells in which the time
    // is then shown.
    mControl->totalTimeChanged(total);
    mControl->updateTicker(total);
    QCOMPARE(mControl->displayFormat(), format);
    QCOMPARE(mControl->timer()->numDigits(), cells);
    QCOMPARE(mControl->timer()->digits(), shown);
    QCOMPARE(int(mControl->lcdAreaSize().width()), timerWidth);
    // The time sits at the control's right end, the track fills the rest.
    QCOMPARE(mControl->timer()->pos().x() + mControl->lcdAreaSize().width(), 300.0);
    // Two pixels separate track and time, and one is left free above and below. With a time 40
    // wide the track is 300 - 40 - 2 = 258 long.
    QCOMPARE(mControl->seekArea(), QRectF(0, 1, 300 - timerWidth - 2, 25));
}

void tst_DelegateMediaControl::timeDisplayIsRightAligned()
{
    mControl->totalTimeChanged(185000);
    // A slightly negative time shows as zero, with no minus sign. Part seconds are dropped, not
    // rounded: the 61500 ms below are 1 min 1.5 s and show 01:01.
    mControl->updateTicker(-40);
    QCOMPARE(mControl->timer()->digits(), QStringLiteral("00:00"));
    mControl->updateTicker(61500);
    QCOMPARE(mControl->timer()->digits(), QStringLiteral("01:01"));
}

// The expected places fit 12.5 + 251 * current / total, cut to whole pixels: half the time gives
// 138, all of it 263.5 and so 263. A total of 0 leaves the knob at the start.
void tst_DelegateMediaControl::knobFollowsTheTime_data()
{
    QTest::addColumn<qint64>("total");
    QTest::addColumn<qint64>("current");
    QTest::addColumn<int>("x");
    // Track 276 long and 25 high: the knob runs from 12 to 263.
    QTest::newRow("no total") << qint64(0) << qint64(0) << 12;
    QTest::newRow("start") << qint64(10000) << qint64(0) << 12;
    QTest::newRow("middle") << qint64(10000) << qint64(5000) << 138;
    QTest::newRow("end") << qint64(10000) << qint64(10000) << 263;
}

void tst_DelegateMediaControl::knobFollowsTheTime()
{
    QFETCH(qint64, total);
    QFETCH(qint64, current);
    QFETCH(int, x);
    mControl->totalTimeChanged(total);
    mControl->updateTicker(current);
    QCOMPARE(mControl->knobCentreX(), x);

    // The knob is drawn there: a dark painter shows its white disc.
    QImage image(300, 27, QImage::Format_RGB32);
    image.fill(Qt::black);
    {
        // The inner block ends the painter before the pixels are read.
        QPainter painter(&image);
        painter.setPen(Qt::NoPen);
        mControl->setBrush(Qt::darkGray);
        QStyleOptionGraphicsItem option;
        mControl->paint(&painter, &option);
    }
    QCOMPARE(image.pixel(x, 13), qRgb(255, 255, 255));
    // A second probe 20 pixels towards the middle lies clear of the knob and must show the track's
    // brush: for x = 263 it looks at 243, for x = 12 at 32.
    QCOMPARE(image.pixel(x > 150 ? x - 20 : x + 20, 13), QColor(Qt::darkGray).rgb());
}

void tst_DelegateMediaControl::pressOnTheTrackSeeks()
{
    mControl->totalTimeChanged(10000);
    QSignalSpy used(mControl, &DelegateMediaControl::used);
    QVERIFY(press(QPointF(150, 13)));
    // (150 - 13.5) of a 251 long track.
    QCOMPARE(mMedia.calls, QStringList{"seek 5438"});
    // The fake medium records the seek but reports no new time, so the control has to take over
    // the target by itself.
    QCOMPARE(mControl->currentTime(), qint64(5438));
    QVERIFY(used.count() > 0);

    // Past the track's end it seeks to where the knob's run ends.
    mMedia.calls.clear();
    QVERIFY(press(QPointF(280, 13)));
    // The run ends at 250 of the 251: 10000 * 250 / 251 is 9960, so even this press stops short of
    // the total.
    QCOMPARE(mMedia.calls, QStringList{"seek 9960"});
}

// Both places are 12 pixels inside the 300 wide control. The right one lies beyond the 280 that
// pressOnTheTrackSeeks() still expects to seek.
void tst_DelegateMediaControl::pressesNearTheEndsAreIgnored_data()
{
    QTest::addColumn<qreal>("x");
    QTest::newRow("left end") << 12.0;
    QTest::newRow("right end") << 288.0;
}

void tst_DelegateMediaControl::pressesNearTheEndsAreIgnored()
{
    QFETCH(qreal, x);
    mControl->totalTimeChanged(10000);
    QSignalSpy used(mControl, &DelegateMediaControl::used);
    press(QPointF(x, 13));
    QVERIFY(mMedia.calls.isEmpty());
    QCOMPARE(used.count(), 0);
}

// Without a total a place on the track stands for no time, and an unseekable medium must not be
// asked. In both cases the press is still accepted and used is emitted, but no seek reaches the
// medium.
void tst_DelegateMediaControl::refusedSeeksStillCountAsUse_data()
{
    QTest::addColumn<qint64>("total");
    QTest::addColumn<bool>("seekable");
    QTest::newRow("no total yet") << qint64(0) << true;
    QTest::newRow("not seekable") << qint64(10000) << false;
}

void tst_DelegateMediaControl::refusedSeeksStillCountAsUse()
{
    QFETCH(qint64, total);
    QFETCH(bool, seekable);
    mControl->totalTimeChanged(total);
    mMedia.setSeekable(seekable);
    QSignalSpy used(mControl, &DelegateMediaControl::used);
    QVERIFY(press(QPointF(150, 13)));
    QVERIFY(mMedia.calls.isEmpty());
    QVERIFY(used.count() > 0);
}

QTEST_MAIN(tst_DelegateMediaControl)
#include "tst_DelegateMediaControl.moc"
