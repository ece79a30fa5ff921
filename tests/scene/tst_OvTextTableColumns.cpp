/*
 * Tests the arithmetic that keeps a table's column widths, given in percent, adding up to 100 when
 * a column is inserted, removed or resized, or when widths are first read from length constraints.
 * Each test takes widths or constraints and the expected outcome from its data rows and hands the
 * result to compareWidths, which checks the single widths and their total. No widget or document
 * is made, so the program runs without an application object.
 */
#include "scene/OvTextTableColumns.h"

#include <QtTest>

#include <cmath>

using Widths = QVector<qreal>;
Q_DECLARE_METATYPE(Widths)

static void compareWidths(const Widths &actual, const Widths &expected)
{
    // A failed check returns from this helper only, not from the calling test, so callers make it
    // their last statement. The sizes come first because the loop reads both lists by one index.
    QCOMPARE(actual.size(), expected.size());
    qreal sum = 0;
    for (int i = 0; i < actual.size(); ++i) {
        QVERIFY2(std::isfinite(actual.at(i)), "a width is not a finite number");
        QVERIFY2(qAbs(actual.at(i) - expected.at(i)) < 0.01,
                 qPrintable(QString("width %1 is %2, expected %3").arg(i).arg(actual.at(i)).arg(expected.at(i))));
        sum += actual.at(i);
    }
    // The total is held to the same margin as a single width, so small errors that all lean one
    // way still show.
    QVERIFY2(qAbs(sum - 100) < 0.01, qPrintable(QString("widths add up to %1").arg(sum)));
}

class tst_OvTextTableColumns : public QObject
{
    Q_OBJECT

private slots:
    void insertColumn_data();
    void insertColumn();
    void deleteColumn_data();
    void deleteColumn();
    void setColumnWidth_data();
    void setColumnWidth();
    void normalized_data();
    void normalized();
};

void tst_OvTextTableColumns::insertColumn_data()
{
    QTest::addColumn<Widths>("widths");
    QTest::addColumn<int>("index");
    QTest::addColumn<bool>("after");
    QTest::addColumn<Widths>("expected");
    const qreal third = 100.0 / 3;
    QTest::newRow("after the first of 50/50") << Widths{50, 50} << 0 << true << Widths{third, third, third};
    // The new column takes its neighbour's width and all are scaled back: 25, 75 and 75 make 175,
    // and dividing by 1.75 gives about 14.29, 42.86 and 42.86.
    QTest::newRow("before the second of 25/75")
        << Widths{25, 75} << 1 << false << Widths{25 / 1.75, 75 / 1.75, 75 / 1.75};
    QTest::newRow("after a single column") << Widths{100} << 0 << true << Widths{50, 50};
}

void tst_OvTextTableColumns::insertColumn()
{
    QFETCH(Widths, widths);
    QFETCH(int, index);
    QFETCH(bool, after);
    QFETCH(Widths, expected);
    compareWidths(OvTextTableColumns::insertColumn(widths, index, after), expected);
}

void tst_OvTextTableColumns::deleteColumn_data()
{
    QTest::addColumn<Widths>("widths");
    QTest::addColumn<int>("index");
    QTest::addColumn<Widths>("expected");
    // The remaining 25 and 50 make 75 and are scaled up to 100, which keeps their ratio of one to
    // two.
    QTest::newRow("first of 25/25/50") << Widths{25, 25, 50} << 0 << Widths{100.0 / 3, 200.0 / 3};
    QTest::newRow("last of 20/30/50") << Widths{20, 30, 50} << 2 << Widths{40, 60};
    // The removed column was the whole width: the rest share it evenly.
    QTest::newRow("a 100 % column beside empty ones") << Widths{0, 100, 0} << 1 << Widths{50, 50};
}

void tst_OvTextTableColumns::deleteColumn()
{
    QFETCH(Widths, widths);
    QFETCH(int, index);
    QFETCH(Widths, expected);
    compareWidths(OvTextTableColumns::deleteColumn(widths, index), expected);
}

void tst_OvTextTableColumns::setColumnWidth_data()
{
    QTest::addColumn<Widths>("widths");
    QTest::addColumn<int>("index");
    QTest::addColumn<qreal>("percent");
    QTest::addColumn<Widths>("expected");
    QTest::newRow("80 on 50/50") << Widths{50, 50} << 0 << qreal(80) << Widths{80, 20};
    // The other two share the remaining 90 in their old proportion, 25 to 25, so each gets 45.
    QTest::newRow("10 on the middle of 25/50/25") << Widths{25, 50, 25} << 1 << qreal(10) << Widths{45, 10, 45};
    // Nothing to keep in proportion: the others share the rest evenly.
    QTest::newRow("40 on a 100 % column") << Widths{100, 0, 0} << 0 << qreal(40) << Widths{40, 30, 30};
    QTest::newRow("single column") << Widths{100} << 0 << qreal(100) << Widths{100};
}

void tst_OvTextTableColumns::setColumnWidth()
{
    QFETCH(Widths, widths);
    QFETCH(int, index);
    QFETCH(qreal, percent);
    QFETCH(Widths, expected);
    compareWidths(OvTextTableColumns::setColumnWidth(widths, index, percent), expected);
}

void tst_OvTextTableColumns::normalized_data()
{
    QTest::addColumn<QVector<QTextLength>>("constraints");
    QTest::addColumn<int>("columns");
    QTest::addColumn<Widths>("expected");
    const QTextLength percent30(QTextLength::PercentageLength, 30);
    const QTextLength percent70(QTextLength::PercentageLength, 70);
    const QTextLength fixed(QTextLength::FixedLength, 120);
    QTest::newRow("one percentage per column") << QVector<QTextLength>{percent30, percent70} << 2 << Widths{30, 70};
    QTest::newRow("no constraints") << QVector<QTextLength>() << 4 << Widths{25, 25, 25, 25};
    // One percentage for two columns is not filled up to 30/70: the constraints are dropped and
    // the widths are even.
    QTest::newRow("fewer constraints than columns") << QVector<QTextLength>{percent30} << 2 << Widths{50, 50};
    // A single fixed length among the constraints also discards the percentage beside it.
    QTest::newRow("a fixed width") << QVector<QTextLength>{percent30, fixed} << 2 << Widths{50, 50};
}

void tst_OvTextTableColumns::normalized()
{
    QFETCH(QVector<QTextLength>, constraints);
    QFETCH(int, columns);
    QFETCH(Widths, expected);
    compareWidths(OvTextTableColumns::normalized(constraints, columns), expected);
}

QTEST_APPLESS_MAIN(tst_OvTextTableColumns)
#include "tst_OvTextTableColumns.moc"
