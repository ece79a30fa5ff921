#include "browser/WBChaseWidget.h"

#include <QtTest>

// The loading indicator: the dots' shades, one timer however often it is
// switched on, and the ring it draws.
class tst_WBChaseWidget : public QObject
{
    Q_OBJECT

private slots:
    void shades();
    void oneTimer();
    void dotsOnTheRing();
};

void tst_WBChaseWidget::shades()
{
    WBChaseWidget chase;
    QCOMPARE(chase.segmentTotal(), 9);
    QCOMPARE(chase.sizeHint(), QSize(32, 32));
    QList<int> levels;
    for (int i = 0; i < 9; ++i) {
        const QColor c = chase.segmentColor(i);
        QCOMPARE(c.red(), c.green());
        QCOMPARE(c.red(), c.blue());
        QCOMPARE(c.alpha(), 255);
        levels << c.red();
    }
    QCOMPARE(levels, QList<int>({255, 227, 199, 171, 143, 115, 87, 59, 31}));
}

void tst_WBChaseWidget::oneTimer()
{
    WBChaseWidget chase;
    chase.setSpinning(true);
    chase.setSpinning(true);
    QVERIFY(chase.isSpinning());
    // 100 ms per step: in a second about ten steps, not twenty as two timers
    // would make.
    QElapsedTimer clock;
    clock.start();
    QTest::qWait(1000);
    const int steps = chase.segment();
    const qint64 elapsed = clock.elapsed();
    QVERIFY2(steps >= 5 && steps <= elapsed / 100 + 1, qPrintable(QString::number(steps)));

    chase.setSpinning(false);
    QVERIFY(!chase.isSpinning());
    const int stopped = chase.segment();
    QTest::qWait(300);
    QCOMPARE(chase.segment(), stopped);
}

void tst_WBChaseWidget::dotsOnTheRing()
{
    // A 32 x 32 indicator draws nine dots 5 pixels wide, 6 pixels from the
    // centre, the first one 40 degrees off the x axis.
    WBChaseWidget chase;
    chase.resize(32, 32);
    chase.setSpinning(true);
    QImage image(32, 32, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    chase.render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
    int painted = 0;
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x)
            painted += qAlpha(image.pixel(x, y)) > 0;
    }
    QVERIFY(painted > 9 * 10);
    // Nothing near the centre, nothing near the corners.
    QCOMPARE(qAlpha(image.pixel(16, 16)), 0);
    QCOMPARE(qAlpha(image.pixel(1, 1)), 0);
    // The dot at 40 degrees clockwise on screen (rotation -40): centre at
    // 8.5 along the direction.
    const double angle = qDegreesToRadians(-40.0);
    const QPoint dot(16 + qRound(8.5 * std::cos(angle)), 16 + qRound(8.5 * std::sin(angle)));
    QVERIFY(qAlpha(image.pixel(dot)) > 0);
}

QTEST_MAIN(tst_WBChaseWidget)
#include "tst_WBChaseWidget.moc"
