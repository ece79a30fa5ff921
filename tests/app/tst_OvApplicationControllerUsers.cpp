/*
 * Checks how a horizontal position maps to a user when the screen is split into equal strips,
 * splitMode being one less than the number of users. Each data row sets the static mode, then asks
 * the qreal and, for whole positions, the int overload.
 */
#include "app/OvApplicationController.h"

#include <QGuiApplication>
#include <QScreen>
#include <QtTest>

// The split users' strips of the primary screen. The offscreen platform's
// primary screen is 800 pixels wide.
class tst_OvApplicationControllerUsers : public QObject
{
    Q_OBJECT

private slots:
    // Runs after each row, even a failed one, so the static mode does not leak into later tests.
    void cleanup() { OvApplicationController::splitMode = 0; }
    void userIndex_data();
    void userIndex();
};

void tst_OvApplicationControllerUsers::userIndex_data()
{
    QTest::addColumn<int>("splitMode");
    QTest::addColumn<qreal>("x");
    QTest::addColumn<int>("offset");
    QTest::addColumn<int>("user");

    QTest::newRow("one user, anywhere") << 0 << qreal(2000) << 0 << 0;
    QTest::newRow("two users, left edge") << 1 << qreal(0) << 0 << 0;
    QTest::newRow("two users, before border") << 1 << qreal(399) << 0 << 0;
    QTest::newRow("two users, on border") << 1 << qreal(400) << 0 << 1;
    QTest::newRow("two users, negative") << 1 << qreal(-50) << 0 << 0;
    // Positions outside the screen count for the nearest strip: 5000 / 400 would be 12, but the
    // last user is 1.
    QTest::newRow("two users, beyond screen") << 1 << qreal(5000) << 0 << 1;
    QTest::newRow("four users, third strip") << 3 << qreal(450) << 0 << 2;
    // The offset is added first: -400 + 400 = 0, the first 200-pixel strip.
    QTest::newRow("four users, scene left") << 3 << qreal(-400) << 400 << 0;
    QTest::newRow("four users, scene centre") << 3 << qreal(0) << 400 << 2;
    QTest::newRow("four users, scene right") << 3 << qreal(399) << 400 << 3;
    // 800 / 3 is cut to 266, so 266 already belongs to the second user.
    QTest::newRow("three users, strip 266") << 2 << qreal(266) << 0 << 1;
    QTest::newRow("three users, 265.9") << 2 << qreal(265.9) << 0 << 0;
}

void tst_OvApplicationControllerUsers::userIndex()
{
    QFETCH(int, splitMode);
    QFETCH(qreal, x);
    QFETCH(int, offset);
    QFETCH(int, user);

    // The expected users hold only for this width.
    QCOMPARE(QGuiApplication::primaryScreen()->geometry().width(), 800);
    OvApplicationController::splitMode = splitMode;
    QCOMPARE(OvApplicationController::userIndexAt(x, qreal(offset)), user);
    if (x == std::trunc(x))
        QCOMPARE(OvApplicationController::userIndexAt(int(x), offset), user);
}

QTEST_MAIN(tst_OvApplicationControllerUsers)
#include "tst_OvApplicationControllerUsers.moc"
