#include "palettes/OvCircleFrame.h"

#include <QImage>
#include <QtTest>

// The disc that previews a pen width.
class tst_OvCircleFrame : public QObject
{
    Q_OBJECT

private slots:
    void diameter_data();
    void diameter();
};

void tst_OvCircleFrame::diameter_data()
{
    QTest::addColumn<qreal>("width");
    QTest::addColumn<int>("left");
    QTest::addColumn<int>("right");
    // 52 wide, maximum 50: width 25 gives diameter 25 at 13 (truncated from 13.5).
    QTest::newRow("half the maximum") << qreal(25) << 13 << 37;
    QTest::newRow("the maximum fills the frame") << qreal(50) << 1 << 50;
    // Width 1 would give 1: held at 2, at 25.
    QTest::newRow("thinnest") << qreal(1) << 25 << 26;
}

void tst_OvCircleFrame::diameter()
{
    QFETCH(qreal, width);
    QFETCH(int, left);
    QFETCH(int, right);
    OvCircleFrame frame;
    frame.resize(52, 52);
    frame.maxPenWidth = 50;
    frame.penWidth = width;
    QImage image(52, 52, QImage::Format_ARGB32);
    image.fill(Qt::white);
    frame.render(&image, QPoint(), QRegion(), QWidget::RenderFlags());

    // Along the middle row the disc is black from left to right (edges
    // antialiased), white outside.
    const int middle = (left + right + 1) / 2;
    int firstDark = -1;
    int lastDark = -1;
    for (int x = 0; x < 52; ++x) {
        if (qGray(image.pixel(x, middle)) < 128) {
            if (firstDark < 0)
                firstDark = x;
            lastDark = x;
        }
    }
    QVERIFY2(qAbs(firstDark - left) <= 1, qPrintable(QString::number(firstDark)));
    QVERIFY2(qAbs(lastDark - right) <= 1, qPrintable(QString::number(lastDark)));
    if (right - left > 4)
        QCOMPARE(image.pixelColor(middle, middle), QColor(Qt::black));
    if (left > 2)
        QCOMPARE(image.pixelColor(left - 2, middle), QColor(Qt::white));
}

QTEST_MAIN(tst_OvCircleFrame)
#include "tst_OvCircleFrame.moc"
