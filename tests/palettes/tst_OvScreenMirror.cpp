/*
 * Checks the timer of the mirror and the pixels it shows, for a widget as source and for a
 * rectangle of the desktop. The refresh rate is a shared setting that start() reads, so the tests
 * that run the timer write the rate first. Widget copies are checked without a timer, by grabbing
 * the mirror and sampling single pixels. For the double start, a message handler records what is
 * logged.
 */
#include "palettes/OvScreenMirror.h"
#include "palettes/OvWidgetMirror.h"

#include "OvTestEnvironment.h"
#include "app/OvSetting.h"
#include "app/OvSettings.h"

#include <QtTest>

namespace {
QStringList gMessages;
// The handler in place before recordMessage(), which passes each message on to it so that the log
// stays complete.
QtMessageHandler gPreviousHandler = nullptr;

void recordMessage(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    gMessages << text;
    gPreviousHandler(type, context, text);
}

// A plain widget painted in one colour.
class ColourWidget : public QWidget
{
public:
    // A palette made from one colour uses it for the window background too, and the automatic fill
    // paints that background without a paint handler.
    explicit ColourWidget(const QColor &colour) { setPalette(QPalette(colour)); setAutoFillBackground(true); }
};
}

// The display screen's live copy of a widget or of the desktop.
class tst_OvScreenMirror : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void intervalFollowsTheRate_data();
    void intervalFollowsTheRate();
    void secondStartKeepsOneTimer();
    void widgetCopyIsCentredOnBlackBars();
    void desktopRectangleIsCaptured();
    void widgetMirrorFollowsItsSource();

private:
    std::unique_ptr<OvTestEnvironment> mEnvironment;
};

void tst_OvScreenMirror::initTestCase()
{
    mEnvironment = std::make_unique<OvTestEnvironment>();
}

// The interval is 1000 divided by the rate, in whole milliseconds: 1000 / 3 gives 333, and a rate
// capped at 60 gives 16. Zero, negative values and text fall back to the default 8, hence 125. The
// column is a QVariant so that a row can hold text.
void tst_OvScreenMirror::intervalFollowsTheRate_data()
{
    QTest::addColumn<QVariant>("rate");
    QTest::addColumn<int>("interval");
    QTest::newRow("default 8") << QVariant(8) << 125;
    QTest::newRow("3 rounds down") << QVariant(3) << 333;
    QTest::newRow("zero") << QVariant(0) << 125;
    QTest::newRow("negative") << QVariant(-2) << 125;
    QTest::newRow("not a number") << QVariant(QStringLiteral("abc")) << 125;
    QTest::newRow("above 60 counts as 60") << QVariant(1000) << 16;
}

void tst_OvScreenMirror::intervalFollowsTheRate()
{
    QFETCH(QVariant, rate);
    QFETCH(int, interval);
    OvSettings::settings()->mirroringRefreshRateInFramePerSecond->set(rate);
    OvScreenMirror mirror;
    mirror.start();
    QVERIFY(mirror.isRunning());
    QCOMPARE(mirror.interval(), interval);
    mirror.stop();
    QVERIFY(!mirror.isRunning());
}

void tst_OvScreenMirror::secondStartKeepsOneTimer()
{
    OvSettings::settings()->mirroringRefreshRateInFramePerSecond->set(4);
    OvScreenMirror mirror;
    mirror.start();
    // Would give 100 ms if the second start() read it; the first start at rate 4 gave 1000 / 4 =
    // 250.
    OvSettings::settings()->mirroringRefreshRateInFramePerSecond->set(10);
    gMessages.clear();
    gPreviousHandler = qInstallMessageHandler(recordMessage);
    mirror.start();
    // Put back before the first check, because a failing QCOMPARE leaves the function at once and
    // the recorder would stay installed.
    qInstallMessageHandler(gPreviousHandler);
    QCOMPARE(gMessages.count(QStringLiteral("OvScreenMirror::start() : Timer already running ...")), 1);
    // The interval read at the first start still holds.
    QCOMPARE(mirror.interval(), 250);
    mirror.stop();
    // One stop() has to be enough after two starts.
    QVERIFY(!mirror.isRunning());
}

void tst_OvScreenMirror::widgetCopyIsCentredOnBlackBars()
{
    ColourWidget source(Qt::red);
    source.resize(200, 100);
    OvScreenMirror mirror;
    mirror.resize(200, 200);
    mirror.setSourceWidget(&source);
    // The picture is there right after the source is set, without start(). A 200 x 100 source
    // already fits the width of the 200 x 200 mirror, so it keeps its size and leaves bars of (200
    // - 100) / 2 = 50 pixels above and below.
    QCOMPARE(mirror.picture().size(), QSize(200, 100));
    const QImage shown = mirror.grab().toImage();
    QCOMPARE(QColor(shown.pixel(100, 10)), QColor(Qt::black));
    QCOMPARE(QColor(shown.pixel(100, 190)), QColor(Qt::black));
    QCOMPARE(QColor(shown.pixel(100, 100)), QColor(Qt::red));
    // Just past the upper bar, which covers rows 0 to 49, so a picture placed too low would fail
    // here.
    QCOMPARE(QColor(shown.pixel(100, 51)), QColor(Qt::red));
}

void tst_OvScreenMirror::desktopRectangleIsCaptured()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        QSKIP("desktop capture needs an X server");
    ColourWidget source(Qt::blue);
    source.setWindowFlags(Qt::FramelessWindowHint);
    source.setGeometry(100, 100, 160, 120);
    source.show();
    // Before the window is exposed, a capture would show whatever lies behind it.
    QVERIFY(QTest::qWaitForWindowExposed(&source));
    const QRect onScreen(source.mapToGlobal(QPoint(0, 0)), source.size());

    OvSettings::settings()->mirroringRefreshRateInFramePerSecond->set(20);
    OvScreenMirror mirror;
    mirror.resize(320, 240);
    mirror.setSourceWidget(&source);
    // A rectangle after a widget switches to the desktop at the next tick.
    mirror.setSourceRect(onScreen.adjusted(10, 10, -10, -10));
    source.setPalette(QPalette(Qt::green)); // only the desktop still shows blue
    mirror.start();
    // Polls, since the capture comes with a timer tick. The null check goes first because an empty
    // picture has no pixel to sample. The captured part is only 140 x 100, so a blue pixel at
    // (160, 120) also needs the picture scaled up towards 320 x 240.
    QTRY_VERIFY_WITH_TIMEOUT(!mirror.picture().isNull()
                                 && QColor(mirror.picture().toImage().pixel(160, 120)) == QColor(Qt::blue),
                             3000);
    mirror.stop();
}

void tst_OvScreenMirror::widgetMirrorFollowsItsSource()
{
    ColourWidget first(Qt::red);
    first.resize(50, 50);
    ColourWidget second(Qt::green);
    second.resize(50, 50);
    // Declared after both sources, so they outlive the mirror that paints them.
    OvWidgetMirror mirror(&first);
    mirror.resize(50, 50);
    QCOMPARE(QColor(mirror.grab().toImage().pixel(25, 25)), QColor(Qt::red));
    mirror.setSourceWidget(&second);
    // No timer and no wait lie between the change and this grab: the very next painting has to use
    // the new source.
    QCOMPARE(QColor(mirror.grab().toImage().pixel(25, 25)), QColor(Qt::green));
}

QTEST_MAIN(tst_OvScreenMirror)
#include "tst_OvScreenMirror.moc"
