/*
 * Checks a seven-segment time display by its text, its layout and its painted pixels. Every test
 * builds its own MediaTimer, so no state passes between them, and paint() is called directly
 * without a scene. The number of cells decides how much of a text is kept, counted from the right.
 * The layout turns cell count and rectangle into a segment length and cell origins, which the
 * pixel test then uses to find the segments.
 */
#include "delegates/MediaTimer.h"

#include <QImage>
#include <QPainter>
#include <QSet>
#include <QStyleOptionGraphicsItem>
#include <QtTest>

class tst_MediaTimer : public QObject
{
    Q_OBJECT

private slots:
    void firstCallMakesCellsWithATrailingZero();
    void laterCallsKeepTheEnd();
    void countsOutsideTheRangeAreClamped_data();
    void countsOutsideTheRangeAreClamped();
    void displayRightAligns_data();
    void displayRightAligns();
    void layoutNarrowsToTheCells();
    void eachCharacterLightsItsSegments_data();
    void eachCharacterLightsItsSegments();
};

// Construction alone gives eight cells: seven blanks and a 0 at the right end.
void tst_MediaTimer::firstCallMakesCellsWithATrailingZero()
{
    MediaTimer timer;
    QCOMPARE(timer.numDigits(), 8);
    QCOMPARE(timer.digits(), QStringLiteral("       0"));
}

// Going from eight cells to five drops the three leftmost characters. Growing to seven then adds
// two blanks on the left; the dropped characters do not come back.
void tst_MediaTimer::laterCallsKeepTheEnd()
{
    MediaTimer timer;
    timer.display(QStringLiteral("12:34:56"));
    timer.setNumDigits(5);
    QCOMPARE(timer.numDigits(), 5);
    QCOMPARE(timer.digits(), QStringLiteral("34:56"));
    timer.setNumDigits(7);
    QCOMPARE(timer.digits(), QStringLiteral("  34:56"));
}

void tst_MediaTimer::countsOutsideTheRangeAreClamped_data()
{
    QTest::addColumn<int>("asked");
    QTest::addColumn<int>("cells");
    QTest::addColumn<QString>("warning");
    QTest::newRow("too many") << 150 << 99 << "QLCDNumber::setNumDigits: Max 99 digits allowed";
    QTest::newRow("negative") << -3 << 0 << "QLCDNumber::setNumDigits: Min 0 digits allowed";
    QTest::newRow("largest") << 99 << 99 << "";
}

void tst_MediaTimer::countsOutsideTheRangeAreClamped()
{
    QFETCH(int, asked);
    QFETCH(int, cells);
    QFETCH(QString, warning);
    MediaTimer timer;
    // The message has to be announced before the call that causes it. It is also a check: an
    // announced message that does not arrive fails the test.
    if (!warning.isEmpty())
        QTest::ignoreMessage(QtWarningMsg, qPrintable(warning));
    timer.setNumDigits(asked);
    QCOMPARE(timer.numDigits(), cells);
    QCOMPARE(timer.digits().length(), cells);
}

// Short texts get blanks on the left, long ones lose their left part: 01:00:30 in two cells leaves
// 30.
void tst_MediaTimer::displayRightAligns_data()
{
    QTest::addColumn<int>("cells");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");
    QTest::newRow("exact") << 5 << "03:05" << "03:05";
    QTest::newRow("short") << 5 << "45" << "   45";
    QTest::newRow("long") << 2 << "01:00:30" << "30";
    QTest::newRow("empty") << 2 << "" << "  ";
}

void tst_MediaTimer::displayRightAligns()
{
    QFETCH(int, cells);
    QFETCH(QString, text);
    QFETCH(QString, shown);
    MediaTimer timer;
    timer.setNumDigits(cells);
    timer.display(text);
    QCOMPARE(timer.digits(), shown);
}

void tst_MediaTimer::layoutNarrowsToTheCells()
{
    MediaTimer timer;
    timer.setNumDigits(5);
    timer.setRect(3, 4, 200, 27);
    // Count and rectangle are set first because the layout is worked out from both.
    timer.layoutDigits();
    // Segments of 7 at a height of 27: cells 8 apart, centred in the 200.
    QCOMPARE(timer.segmentLength(), 7);
    QCOMPARE(timer.cellOrigin(1) - timer.cellOrigin(0), QPoint(8, 0));
    // Five cells of 8 take 40 of the 200, which leaves (200 - 40) / 2 = 80 on the left. The
    // rectangle's own x of 3 is not included.
    QCOMPARE(timer.cellOrigin(0), QPoint(80, 5));
    // The rectangle keeps the left margin of 80 but ends right after the last cell, so it shrinks
    // from 200 to 120; its corner and height stay.
    QCOMPARE(timer.rect(), QRectF(3, 4, 5 * 8 + 80, 27));
}

// Segments are numbered 0 top, 1 upper left, 2 upper right, 3 middle, 4 lower left, 5 lower right,
// 6 bottom, and 8 and 9 for the colon's upper and lower dot. No row uses 7.
void tst_MediaTimer::eachCharacterLightsItsSegments_data()
{
    QTest::addColumn<QChar>("character");
    QTest::addColumn<QList<int>>("lit");
    QTest::newRow("0") << QChar('0') << QList<int>{0, 1, 2, 4, 5, 6};
    QTest::newRow("1") << QChar('1') << QList<int>{2, 5};
    QTest::newRow("2") << QChar('2') << QList<int>{0, 2, 3, 4, 6};
    QTest::newRow("3") << QChar('3') << QList<int>{0, 2, 3, 5, 6};
    QTest::newRow("4") << QChar('4') << QList<int>{1, 2, 3, 5};
    QTest::newRow("5") << QChar('5') << QList<int>{0, 1, 3, 5, 6};
    QTest::newRow("6") << QChar('6') << QList<int>{0, 1, 3, 4, 5, 6};
    QTest::newRow("7") << QChar('7') << QList<int>{0, 2, 5};
    QTest::newRow("8") << QChar('8') << QList<int>{0, 1, 2, 3, 4, 5, 6};
    QTest::newRow("9") << QChar('9') << QList<int>{0, 1, 2, 3, 5, 6};
    QTest::newRow(":") << QChar(':') << QList<int>{8, 9};
    QTest::newRow("blank") << QChar(' ') << QList<int>{};
}

// Paints one cell big on black and looks at the middle of every segment.
void tst_MediaTimer::eachCharacterLightsItsSegments()
{
    QFETCH(QChar, character);
    QFETCH(QList<int>, lit);

    MediaTimer timer;
    timer.setNumDigits(1);
    timer.setRect(0, 0, 200, 120);
    timer.layoutDigits();
    timer.display(QString(character));

    QImage image(200, 120, QImage::Format_RGB32);
    image.fill(Qt::black);
    {
        QPainter painter(&image);
        QStyleOptionGraphicsItem option;
        timer.paint(&painter, &option);
    }

    const int s = timer.segmentLength();
    const int w = s / 5;
    // The probes aim at the middle of strokes w wide, so the cell must be big enough for a stroke
    // to have a clear inside: s has to be at least 20.
    QVERIFY(w >= 4);
    const QPoint p = timer.cellOrigin(0);
    // Offsets from the cell's origin; a cell is s wide and 2 * s high. With s = 20 and w = 4,
    // segment 0 is probed at (10, 2), segment 2 at (17, 11), segment 6 at (10, 38) and the lower
    // dot at (11, 32).
    const QMap<int, QPoint> middles{
        {0, {s / 2, w / 2}},
        {1, {w / 2, 1 + s / 2}},
        {2, {s - 1 - w / 2, 1 + s / 2}},
        {3, {s / 2, s}},
        {4, {w / 2, s + 1 + s / 2}},
        {5, {s - 1 - w / 2, s + 1 + s / 2}},
        {6, {s / 2, 2 * s - w / 2}},
        {8, {s / 2 + 1, s / 2 + w / 2}},
        {9, {s / 2 + 1, 3 * s / 2 + w / 2}},
    };
    for (auto it = middles.cbegin(); it != middles.cend(); ++it) {
        const QRgb pixel = image.pixel(p + it.value());
        const bool isLit = pixel == qRgb(255, 255, 255);
        // A missing segment and an extra one both fail, and so does a grey pixel, since unlit
        // places must be pure black.
        QVERIFY2(isLit == lit.contains(it.key()) && (isLit || pixel == qRgb(0, 0, 0)),
                 qPrintable(QStringLiteral("segment %1 at (%2, %3): %4")
                                .arg(it.key())
                                .arg((p + it.value()).x())
                                .arg((p + it.value()).y())
                                .arg(pixel, 8, 16)));
    }
    // The probes see nine points only; for a blank the whole image must have stayed untouched.
    if (lit.isEmpty()) {
        QImage black(image.size(), image.format());
        black.fill(Qt::black);
        QCOMPARE(image, black);
    }
}

QTEST_MAIN(tst_MediaTimer)
#include "tst_MediaTimer.moc"
