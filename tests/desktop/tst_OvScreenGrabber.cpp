/*
 * Shows a window of one plain colour, grabs the screen that holds a given point, and compares the
 * picture's size and a few pixels with what was shown. Both tests take the same path: show the
 * widget, wait for its exposure, wait a little longer, then grab. They need a running X server,
 * and only the first checks for the xcb platform.
 */
#include "desktop/platform/OvScreenGrabber.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QtTest>

// Pictures of the real screen (an X server): the screen under the point,
// whole, with what the program shows on it, also when all of it is black.
class tst_OvScreenGrabber : public QObject
{
    Q_OBJECT

private slots:
    void grabsScreenWithProgramsWindow();
    void blackScreenIsAPicture();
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
    // Exposure says that the window is on the screen, not that its colour is already drawn there,
    // so the grab waits a little longer.
    QTest::qWait(200);

    const QPixmap grab = OvScreenGrabber::grabScreenAt(QPoint(150, 150));
    QCOMPARE(grab.size(), QGuiApplication::primaryScreen()->geometry().size());
    // The window covers x 100 to 299 and y 100 to 249, so (200, 175) lies in its middle. Using
    // desktop coordinates as picture coordinates needs a primary screen that starts at (0, 0) and
    // is not scaled.
    QCOMPARE(QColor(grab.toImage().pixel(200, 175)), QColor(255, 0, 255));
}

void tst_OvScreenGrabber::blackScreenIsAPicture()
{
    QWidget black(nullptr, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    black.setAutoFillBackground(true);
    QPalette palette;
    palette.setColor(QPalette::Window, Qt::black);
    black.setPalette(palette);
    black.setGeometry(QGuiApplication::primaryScreen()->geometry());
    black.show();
    QVERIFY(QTest::qWaitForWindowExposed(&black));
    QTest::qWait(200);

    const QPixmap grab = OvScreenGrabber::grabScreenAt(QPoint(10, 10));
    QCOMPARE(grab.size(), QGuiApplication::primaryScreen()->geometry().size());
    const QImage image = grab.toImage();
    // Two opposite corners and the middle; the last valid pixel is at width - 1 and height - 1.
    for (const QPoint &point : {QPoint(0, 0), QPoint(image.width() / 2, image.height() / 2),
                                QPoint(image.width() - 1, image.height() - 1)})
        QCOMPARE(QColor(image.pixel(point)), QColor(Qt::black));
}

QTEST_MAIN(tst_OvScreenGrabber)
#include "tst_OvScreenGrabber.moc"
