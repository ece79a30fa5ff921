#include <QtTest>

#include <QGuiApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QTimer>
#include <QWidget>

#include <functional>

#include "OvProgramOnScreen.h"
#include "desktop/OvWindowCaptureDelegate.h"

using OvProgramOnScreen::runTool;

namespace {

QString visibleWindow(const QString &name)
{
    return runTool("xdotool", {"search", "--onlyvisible", "--name", "^" + name + "$"}).section('\n', 0, 0);
}

} // namespace

// The window capture's loop on a real X server: the window of another
// program under the pointer is outlined, a click grabs it whole, a key
// gives up; no outline is left on the screen either way.
class tst_OvWindowCaptureDelegate : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void clickGrabsTheWindowUnderThePointer();
    void keyGivesUp();

private:
    // The capture, with the pointer and keyboard grabbed for it as the
    // desktop palette grabs them, while the user's hand (a shell line of
    // xdotool calls) moves; what the screen shows half a second in is
    // looked at by the check.
    int capture(const QString &hand, const std::function<void()> &check, QPixmap *grabbed);

    QProcess mOther;
    QRect mOtherFrame;
};

void tst_OvWindowCaptureDelegate::initTestCase()
{
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    // Another program's window: 300 x 200 at (200, 150).
    mOther.start(QStringLiteral("xev"), {"-geometry", "300x200+200+150", "-event", "button"});
    QVERIFY(mOther.waitForStarted());
    QString window;
    QTRY_VERIFY_WITH_TIMEOUT(!(window = visibleWindow(QStringLiteral("Event Tester"))).isEmpty(), 10000);
    const QString info = runTool("xwininfo", {"-id", window});
    const auto value = [&](const char *key) {
        return QRegularExpression(QString::fromLatin1(key) + QStringLiteral(":\\s+(-?\\d+)")).match(info).captured(1).toInt();
    };
    const int border = value("Border width");
    mOtherFrame = QRect(value("Absolute upper-left X") - border, value("Absolute upper-left Y") - border,
                        value("Width") + 2 * border, value("Height") + 2 * border);
    QVERIFY2(mOtherFrame.width() >= 300, qPrintable(info));
}

void tst_OvWindowCaptureDelegate::cleanupTestCase()
{
    mOther.kill();
    mOther.waitForFinished();
}

int tst_OvWindowCaptureDelegate::capture(const QString &hand, const std::function<void()> &check,
                                         QPixmap *grabbed)
{
    QWidget grabber;
    grabber.setGeometry(0, 0, 40, 40);
    grabber.show();
    if (!QTest::qWaitForWindowExposed(&grabber))
        return -1;
    grabber.grabMouse();
    grabber.grabKeyboard();
    OvWindowCaptureDelegate delegate;
    QProcess user;
    QTimer::singleShot(100, &delegate, [&] { user.start(QStringLiteral("sh"), {"-c", hand}); });
    QTimer::singleShot(600, &delegate, check);
    const int result = delegate.execute();
    grabber.releaseMouse();
    grabber.releaseKeyboard();
    user.waitForFinished();
    *grabbed = delegate.capturedPixmap();
    return result;
}

void tst_OvWindowCaptureDelegate::clickGrabsTheWindowUnderThePointer()
{
    bool outlined = false;
    QPixmap grabbed;
    const QPoint inside = mOtherFrame.center();
    const int result = capture(
        QStringLiteral("xdotool mousemove %1 %2; sleep 1; xdotool click 1").arg(inside.x()).arg(inside.y()),
        [&] { outlined = !visibleWindow(QStringLiteral("Window capture outline")).isEmpty(); }, &grabbed);
    QCOMPARE(result, 1);
    QVERIFY(outlined);
    QCOMPARE(grabbed.size(), mOtherFrame.size());
    // The window itself, without the red outline over its edge.
    const QImage image = grabbed.toImage();
    const QColor edge = image.pixelColor(3, image.height() / 2);
    QVERIFY2(!(edge.red() > 200 && edge.green() < 60 && edge.blue() < 60), qPrintable(edge.name()));
    QVERIFY(visibleWindow(QStringLiteral("Window capture outline")).isEmpty());
}

void tst_OvWindowCaptureDelegate::keyGivesUp()
{
    QPixmap grabbed;
    const QPoint inside = mOtherFrame.center();
    const int result = capture(
        QStringLiteral("xdotool mousemove %1 %2; sleep 1; xdotool key Escape").arg(inside.x()).arg(inside.y()),
        [] {}, &grabbed);
    QCOMPARE(result, 0);
    QVERIFY(grabbed.isNull());
    QVERIFY(visibleWindow(QStringLiteral("Window capture outline")).isEmpty());
    QVERIFY(!runTool("xwininfo", {"-root", "-tree"}).contains(QLatin1String("Window capture outline")));
}

QTEST_MAIN(tst_OvWindowCaptureDelegate)
#include "tst_OvWindowCaptureDelegate.moc"
