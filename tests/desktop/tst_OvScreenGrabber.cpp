#include "desktop/platform/OvScreenGrabber.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QtTest>

// Pictures of the real screen (an X server): the screen under the point,
// whole, with what the program shows on it; and a grab that shows nothing is
// told apart from one that shows something.
class tst_OvScreenGrabber : public QObject
{
    Q_OBJECT

private slots:
    void grabsScreenWithProgramsWindow();
    void blackOrNullShowsNothing();
};

void tst_OvScreenGrabber::grabsScreenWithProgramsWindow()
{
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    QWidget window(nullptr, Qt::FramelessWindowHint);
    window.setAutoFillBackground(true);
    QPalette palette;
    palette.setColor(QPalette::Window, QColor(255, 0, 255));
    window.setPalette(palette);
    window.setGeometry(100, 100, 200, 150);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTest::qWait(200);

    const QPixmap grab = OvScreenGrabber::grabScreenAt(QPoint(150, 150));
    QCOMPARE(grab.size(), QGuiApplication::primaryScreen()->geometry().size());
    QCOMPARE(QColor(grab.toImage().pixel(200, 175)), QColor(255, 0, 255));
}

void tst_OvScreenGrabber::blackOrNullShowsNothing()
{
    QPixmap black(50, 40);
    black.fill(Qt::black);
    QVERIFY(!OvScreenGrabber::showsSomething(black));
    QVERIFY(!OvScreenGrabber::showsSomething(QPixmap()));
    QImage onePixel(50, 40, QImage::Format_RGB32);
    onePixel.fill(Qt::black);
    onePixel.setPixel(49, 39, qRgb(0, 0, 1));
    QVERIFY(OvScreenGrabber::showsSomething(QPixmap::fromImage(onePixel)));
}

QTEST_MAIN(tst_OvScreenGrabber)
#include "tst_OvScreenGrabber.moc"
