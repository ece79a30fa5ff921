/*
 * Runs the capture window for real and plays the user's part from a timer. execute() blocks until
 * the window is done, returning 1 for a chosen area and 0 when given up, so the mouse and key
 * events have to be queued before it is called. The chosen part is then compared pixel by pixel
 * with the picture handed in.
 */
#include "desktop/OvCustomCaptureWindow.h"

#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <QtTest>

// The area capture over a still picture of the screen: a dragged rectangle
// (any way round) is cut out of the picture, a click is no choice, Escape
// gives up.
class tst_OvCustomCaptureWindow : public QObject
{
    Q_OBJECT

private slots:
    void dragChoosesArea_data();
    void dragChoosesArea();
    void clickIsNoChoiceEscapeGivesUp();

private:
    // A picture whose every pixel tells its place.
    static QPixmap placesPicture(const QSize &size);
};

QPixmap tst_OvCustomCaptureWindow::placesPicture(const QSize &size)
{
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        // Red and green hold the place within a 256-pixel tile, blue the tile itself: (300, 170)
        // gives 44, 170, 16. Places stay distinct up to 4096 pixels each way, so a cut-out shifted
        // by one pixel is noticed.
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, qRgb(x % 256, y % 256, (x / 256) * 16 + y / 256));
    }
    return QPixmap::fromImage(image);
}

void tst_OvCustomCaptureWindow::dragChoosesArea_data()
{
    QTest::addColumn<QPoint>("from");
    QTest::addColumn<QPoint>("to");
    QTest::addColumn<QRect>("chosen");
    // The size is the plain difference of the points, 300 - 100 = 200 wide; a QRect built from the
    // two corners would count both ends and give 201.
    QTest::newRow("down right") << QPoint(100, 50) << QPoint(300, 170) << QRect(100, 50, 200, 120);
    QTest::newRow("up left") << QPoint(300, 200) << QPoint(100, 50) << QRect(100, 50, 200, 150);
    QTest::newRow("thin but long") << QPoint(10, 10) << QPoint(200, 12) << QRect(10, 10, 190, 2);
    // More than 5 pixels in one direction is enough to count as a drag, however small the other
    // side.
    QTest::newRow("six wide, one high") << QPoint(40, 40) << QPoint(46, 41) << QRect(40, 40, 6, 1);
}

void tst_OvCustomCaptureWindow::dragChoosesArea()
{
    QFETCH(QPoint, from);
    QFETCH(QPoint, to);
    QFETCH(QRect, chosen);
    QWidget parent;
    OvCustomCaptureWindow window(&parent);
    QVERIFY(window.selectedPixmap().isNull());
    QCOMPARE(window.windowOpacity(), 0.0);
    QVERIFY(window.windowFlags() & Qt::FramelessWindowHint);
    QCOMPARE(window.cursor().shape(), Qt::CrossCursor);
    const QPixmap screen = placesPicture(QGuiApplication::primaryScreen()->size());

    // The timer fires only once execute() runs its event loop. The captured locals are still alive
    // then, because execute() has not returned.
    QTimer::singleShot(0, &window, [&] {
        QTest::mousePress(&window, Qt::LeftButton, Qt::NoModifier, from);
        // Built by hand to show the left button as held during the move, and sent at once so it
        // arrives before the release.
        QMouseEvent move(QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&window, &move);
        QTest::mouseRelease(&window, Qt::LeftButton, Qt::NoModifier, to);
    });
    QCOMPARE(window.execute(screen), 1);
    QCOMPARE(window.windowOpacity(), 1.0);

    const QPixmap selected = window.selectedPixmap();
    QCOMPARE(selected.size(), chosen.size());
    QCOMPARE(selected.toImage(), screen.copy(chosen).toImage());
}

void tst_OvCustomCaptureWindow::clickIsNoChoiceEscapeGivesUp()
{
    QWidget parent;
    OvCustomCaptureWindow window(&parent);
    bool stillOpen = false;
    QTimer::singleShot(0, &window, [&] {
        // A drag of 5 x 5 pixels is a click: the window stays.
        QTest::mousePress(&window, Qt::LeftButton, Qt::NoModifier, QPoint(40, 40));
        QMouseEvent move(QEvent::MouseMove, QPoint(45, 45), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&window, &move);
        QTest::mouseRelease(&window, Qt::LeftButton, Qt::NoModifier, QPoint(45, 45));
        // Stored here and checked after execute(), since a failing QVERIFY would only leave the
        // lambda. It must be read before Escape: that key ends the window, and without it
        // execute() would not return.
        stillOpen = window.isVisible();
        QTest::keyClick(&window, Qt::Key_A);
        QTest::keyClick(&window, Qt::Key_Escape);
    });
    QCOMPARE(window.execute(placesPicture(QSize(200, 200))), 0);
    QVERIFY(stillOpen);
}

QTEST_MAIN(tst_OvCustomCaptureWindow)
#include "tst_OvCustomCaptureWindow.moc"
