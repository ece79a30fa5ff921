/*
 * Checks a message bubble that fades out by itself and the spinning wheel it can show while work
 * goes on. Before each test init() makes a fresh parent of known size with a hidden bubble in it,
 * and cleanup() removes both. The fade is stepped by timer events sent by hand, so its exact
 * counter and opacity can be compared without waiting. The wheel's own tests use real time for its
 * speed and a rendered image for its look.
 */
#include "palettes/OvMessageWindow.h"
#include "palettes/OvSpinningWheel.h"

#include <QCoreApplication>
#include <QImage>
#include <QLabel>
#include <QLayout>
#include <QTimerEvent>
#include <QtTest>

#include <memory>

namespace {

// One tick of the fade, as its timer gives it.
void tick(OvMessageWindow &window)
{
    // The event carries the id of the running fade timer, so the handler takes it for its own.
    // sendEvent() delivers at once, so the new state can be read on return.
    QTimerEvent event(window.fadeTimerId());
    QCoreApplication::sendEvent(&window, &event);
}

int alpha(const OvMessageWindow &window)
{
    return window.backgroundBrush().color().alpha();
}

} // namespace

// The status bubble: its text, the busy wheel, its place and its fading,
// driven tick by tick through its timer handler.
class tst_OvMessageWindow : public QObject
{
    Q_OBJECT

private slots:
    // QtTest calls init() and cleanup() around every test function and also around every data row.
    void init();
    void cleanup();

    void looksOfTheBubble();
    void fadesTickByTick_data();
    void fadesTickByTick();
    void centredAFifthDownItsParent_data();
    void centredAFifthDownItsParent();
    void showingAgainRestartsTheFade();
    void wheelStopsTheFade();
    void hideDuringTheFade();
    void textWithoutShowing();
    void wheelKeepsOneTimer();
    void wheelPaintsItsOpaqueSpokeUp();

private:
    std::unique_ptr<QWidget> mView;
    // A child widget of mView, yet owned here too. Declared after mView so that it is destroyed
    // first; the other way round the parent would delete it and this pointer would delete it
    // again.
    std::unique_ptr<OvMessageWindow> mWindow;
};

void tst_OvMessageWindow::init()
{
    mView = std::make_unique<QWidget>();
    // The expected positions further down are worked out from these 1000 by 800 pixels.
    mView->resize(1000, 800);
    mView->show();
    // A child counts as visible only while its parent is shown, so the isVisible() checks rely on
    // this.
    QVERIFY(QTest::qWaitForWindowExposed(mView.get()));
    mWindow = std::make_unique<OvMessageWindow>(mView.get());
    mWindow->hide();
}

void tst_OvMessageWindow::cleanup()
{
    // The child goes first, while its parent still exists; see mWindow.
    mWindow.reset();
    mView.reset();
}

void tst_OvMessageWindow::looksOfTheBubble()
{
    QVERIFY(mWindow->layout());
    QCOMPARE(mWindow->layout()->contentsMargins(), QMargins(17, 4, 17, 4));
    auto *label = mWindow->findChild<QLabel *>();
    QVERIFY(label);
    QVERIFY(label->styleSheet().contains(QStringLiteral("color: white")));
    QVERIFY(label->styleSheet().contains(QStringLiteral("font-size: 14px")));
    // The wheel comes first in the row, the text after it.
    QCOMPARE(mWindow->layout()->indexOf(mWindow->spinningWheel()), 0);
    QCOMPARE(mWindow->layout()->indexOf(label), 1);
    QCOMPARE(alpha(*mWindow), 255);
    QVERIFY(!mWindow->isFading());
}

void tst_OvMessageWindow::fadesTickByTick_data()
{
    QTest::addColumn<int>("ticks");
    QTest::addColumn<int>("alpha");
    QTest::addColumn<bool>("visible");
    QTest::newRow("shown") << 0 << 255 << true;
    QTest::newRow("first tick") << 1 << 255 << true;
    QTest::newRow("tick 15, still opaque") << 15 << 255 << true;
    // The counter starts at 25 and loses one per tick. Below 10 the opacity is 25 times the
    // counter: after 16 ticks 9 are left, giving 225, and after 20 ticks 5 are left, giving 125.
    QTest::newRow("tick 16, fading") << 16 << 225 << true;
    QTest::newRow("tick 17") << 17 << 200 << true;
    QTest::newRow("tick 20") << 20 << 125 << true;
    QTest::newRow("tick 24, faintest") << 24 << 25 << true;
    // At zero the bubble is hidden without another change of colour, so the alpha stays at the 25
    // of the tick before.
    QTest::newRow("tick 25, gone") << 25 << 25 << false;
}

void tst_OvMessageWindow::fadesTickByTick()
{
    QFETCH(int, ticks);
    QFETCH(int, alpha);
    QFETCH(bool, visible);
    mWindow->showMessage(QStringLiteral("Page 2 deleted"));
    QCOMPARE(mWindow->text(), QStringLiteral("Page 2 deleted"));
    QVERIFY(mWindow->isVisible());
    QVERIFY(mWindow->isFading());
    QVERIFY(!mWindow->spinningWheel()->isVisible());
    for (int i = 0; i < ticks; ++i)
        tick(*mWindow);
    // The leading :: is needed because the fetched column of the same name hides the helper
    // function.
    QCOMPARE(::alpha(*mWindow), alpha);
    QCOMPARE(mWindow->isVisible(), visible);
    QCOMPARE(mWindow->isFading(), visible);
    QCOMPARE(mWindow->fadeCounter(), 25 - ticks);
    // The text keeps its colour.
    QVERIFY(mWindow->findChild<QLabel *>()->styleSheet().contains(QStringLiteral("color: white")));
}

void tst_OvMessageWindow::centredAFifthDownItsParent_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("spinningWheel");
    QTest::newRow("short") << QStringLiteral("Saved") << false;
    QTest::newRow("long, with the wheel") << QStringLiteral("Importing file a lesson with a long name.ovz...")
                                          << true;
}

void tst_OvMessageWindow::centredAFifthDownItsParent()
{
    QFETCH(QString, text);
    QFETCH(bool, spinningWheel);
    // Wherever its owner put it before.
    mWindow->move(10, 700);
    mWindow->showMessage(text, spinningWheel);
    const QSize size = mWindow->size();
    // Half of the free width goes to the left and a fifth of the free height above. A bubble of
    // 200 by 30 would sit at (400, 154).
    QCOMPARE(mWindow->pos(), QPoint((1000 - size.width()) / 2, (800 - size.height()) / 5));
    // Fitted to the text, measured in the font in use.
    const QLabel *label = mWindow->findChild<QLabel *>();
    QVERIFY(label->width() >= label->fontMetrics().horizontalAdvance(text));
    // 34 is the left and right margin of 17 each.
    QVERIFY(size.width() >= label->width() + 34);

    // Without a parent it is not centred.
    OvMessageWindow alone;
    alone.move(30, 40);
    alone.showMessage(text, spinningWheel);
    QCOMPARE(alone.pos(), QPoint(30, 40));
    alone.hideMessage();
}

void tst_OvMessageWindow::showingAgainRestartsTheFade()
{
    mWindow->showMessage(QStringLiteral("first"));
    for (int i = 0; i < 20; ++i)
        tick(*mWindow);
    // 20 ticks leave a counter of 5, well into the fade, so a restart that kept the old colour or
    // counter would show.
    QCOMPARE(alpha(*mWindow), 125);
    mWindow->showMessage(QStringLiteral("second"));
    QCOMPARE(alpha(*mWindow), 255);
    QCOMPARE(mWindow->fadeCounter(), 25);
    QVERIFY(mWindow->isFading());
    // 24 of the 25 ticks leave the bubble just visible; the one after them hides it.
    for (int i = 0; i < 24; ++i)
        tick(*mWindow);
    QVERIFY(mWindow->isVisible());
    tick(*mWindow);
    QVERIFY(!mWindow->isVisible());
}

void tst_OvMessageWindow::wheelStopsTheFade()
{
    mWindow->showMessage(QStringLiteral("first"));
    // Leaves a counter of 7 and a half-faded brush, which the busy message must make opaque again.
    for (int i = 0; i < 18; ++i)
        tick(*mWindow);
    mWindow->showMessage(QStringLiteral("Importing..."), true);
    QVERIFY(!mWindow->isFading());
    QCOMPARE(alpha(*mWindow), 255);
    QVERIFY(mWindow->spinningWheel()->isVisible());
    QVERIFY(mWindow->spinningWheel()->isAnimated());
    // It stays until the next message, which stops the wheel.
    QTest::qWait(250);
    // The wait ran the event loop, so a fade timer left running would have had time to fire.
    QVERIFY(mWindow->isVisible());
    QCOMPARE(alpha(*mWindow), 255);
    mWindow->showMessage(QStringLiteral("Import successful."));
    QVERIFY(!mWindow->spinningWheel()->isVisible());
    QVERIFY(!mWindow->spinningWheel()->isAnimated());
    QVERIFY(mWindow->isFading());
}

void tst_OvMessageWindow::hideDuringTheFade()
{
    mWindow->showMessage(QStringLiteral("first"));
    tick(*mWindow);
    mWindow->hideMessage();
    QVERIFY(!mWindow->isVisible());
    // Hiding only empties the counter; the timer is left for its next tick to stop.
    QCOMPARE(mWindow->fadeCounter(), 0);
    // The next tick finds nothing left and stops the timer.
    QVERIFY(mWindow->isFading());
    tick(*mWindow);
    QVERIFY(!mWindow->isFading());
    QVERIFY(!mWindow->isVisible());
}

void tst_OvMessageWindow::textWithoutShowing()
{
    // A busy message first, so that the wheel has been shown and setMessageText() must leave it
    // hidden.
    mWindow->showMessage(QStringLiteral("busy"), true);
    mWindow->hideMessage();
    mWindow->setMessageText(QStringLiteral("A text whose size the owner wants to know first"));
    QVERIFY(!mWindow->isVisible());
    QVERIFY(!mWindow->isFading());
    // isHidden() looks at the wheel's own flag. isVisible() would be false anyway inside a hidden
    // window and prove nothing.
    QVERIFY(mWindow->spinningWheel()->isHidden());
    QCOMPARE(mWindow->text(), QStringLiteral("A text whose size the owner wants to know first"));
    QCOMPARE(mWindow->size(), mWindow->sizeHint());
    // Size and place are brought up to date even while the bubble stays hidden.
    QCOMPARE(mWindow->pos().y(), (800 - mWindow->height()) / 5);
}

void tst_OvMessageWindow::wheelKeepsOneTimer()
{
    OvSpinningWheel wheel;
    QCOMPARE(wheel.sizeHint(), QSize(16, 16));
    QVERIFY(wheel.testAttribute(Qt::WA_StaticContents));
    QVERIFY(!wheel.isAnimated());
    // Stopping a stopped wheel does nothing.
    wheel.stopAnimation();
    QVERIFY(!wheel.isAnimated());

    wheel.startAnimation();
    wheel.startAnimation();
    QVERIFY(wheel.isAnimated());
    // One timer: the wheel turns one step per 42 ms, not two.
    const int start = wheel.step();
    // 420 ms at 42 ms a step is about 10 steps, while two timers would make about 20. The low
    // bound of 3 leaves room for a slow machine.
    QTest::qWait(420);
    wheel.stopAnimation();
    const int steps = wheel.step() - start;
    QVERIFY2(steps >= 3 && steps <= 11, qPrintable(QString::number(steps)));
    QVERIFY(!wheel.isAnimated());
    const int stopped = wheel.step();
    // More than two periods, so a timer still alive would have moved the step.
    QTest::qWait(100);
    QCOMPARE(wheel.step(), stopped);
}

void tst_OvMessageWindow::wheelPaintsItsOpaqueSpokeUp()
{
    OvSpinningWheel wheel;
    wheel.resize(64, 64);
    // The step decides which spoke is opaque, so the samples below hold only for this starting
    // value.
    QCOMPARE(wheel.step(), 9);
    QImage image(64, 64, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    // The empty flags leave out the window background, which would otherwise fill the transparent
    // image and spoil the alpha values.
    wheel.render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
    // Spokes from half the radius to nine tenths of it: the one above the
    // centre is opaque, the one just after it, clockwise, the faintest.
    const int up = qAlpha(image.pixel(32, 32 - 22));
    const int afterUp = qAlpha(image.pixel(32 + 11, 32 - 19));
    const int beforeUp = qAlpha(image.pixel(32 - 11, 32 - 19));
    QVERIFY2(up > 200, qPrintable(QString::number(up)));
    QVERIFY2(afterUp < up && beforeUp < up, qPrintable(QStringLiteral("%1 %2").arg(afterUp).arg(beforeUp)));
    QVERIFY2(afterUp < beforeUp, qPrintable(QStringLiteral("%1 %2").arg(afterUp).arg(beforeUp)));
    // The centre lies inside the inner radius, where no spoke reaches.
    QCOMPARE(qAlpha(image.pixel(32, 32)), 0);
}

QTEST_MAIN(tst_OvMessageWindow)
#include "tst_OvMessageWindow.moc"
