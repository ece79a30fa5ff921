/*
 * Clicks a fresh cover with each mouse button, expects one activity signal per click, then closes
 * the cover and waits for it to be deleted.
 */
#include "palettes/OvBlackoutWidget.h"

#include <QtTest>

// The cover of a blanked screen reports the user's activity.
class tst_OvBlackoutWidget : public QObject
{
    Q_OBJECT

private slots:
    void anyButtonPressReportsOnce_data();
    void anyButtonPressReportsOnce();
};

void tst_OvBlackoutWidget::anyButtonPressReportsOnce_data()
{
    QTest::addColumn<int>("button");
    QTest::newRow("left") << int(Qt::LeftButton);
    QTest::newRow("right") << int(Qt::RightButton);
    QTest::newRow("middle") << int(Qt::MiddleButton);
}

void tst_OvBlackoutWidget::anyButtonPressReportsOnce()
{
    QFETCH(int, button);
    // Made on the heap because closing the cover deletes it.
    auto *cover = new OvBlackoutWidget(nullptr);
    QPointer<OvBlackoutWidget> alive = cover;
    QVERIFY(cover->testAttribute(Qt::WA_StaticContents));
    QSignalSpy activity(cover, &OvBlackoutWidget::activity);
    QTest::mouseClick(cover, Qt::MouseButton(button));
    // The click sends a press and a release, so a count of one means that only one of them
    // reports.
    QCOMPARE(activity.count(), 1);
    // Closing it deletes it.
    cover->close();
    // QPointer turns null when the cover is destroyed; the check keeps the event loop running, so
    // a deferred deletion can still happen.
    QTRY_VERIFY(!alive);
}

QTEST_MAIN(tst_OvBlackoutWidget)
#include "tst_OvBlackoutWidget.moc"
