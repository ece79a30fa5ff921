/*
 * Runs OvDisplayManager on an invented desktop to check which screen gets which role, how attached
 * widgets are placed, and how blackouts come and go. The fake manager overrides the three
 * questions about the desktop, so the tests need no real screens. Tests attach plain widgets and
 * then call adjustScreens(), which hands out roles and places them. The swap setting is shared by
 * the whole program and blackout widgets are top-level windows, so cleanup() resets the one and
 * deletes the others after each test.
 */
#include "app/OvDisplayManager.h"
#include "app/OvSetting.h"
#include "app/OvSettings.h"
#include "palettes/OvBlackoutWidget.h"

#include <QApplication>
#include <QLabel>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QToolButton>
#include <QtTest>

namespace {

// A desktop of screens side by side, 1000 pixels wide each, with a chosen
// primary screen.
class FakeDesktopDisplayManager : public OvDisplayManager
{
public:
    FakeDesktopDisplayManager(int count, int primary)
        : mCount(count)
        , mPrimary(primary)
    {
        // By now both members are set and virtual calls reach this class. The base constructor
        // could not do this, since the overrides are not in force while it runs.
        adjustScreens(-1);
    }

protected:
    int desktopScreenCount() const override { return mCount; }
    int desktopPrimaryScreen() const override { return mPrimary; }
    QRect desktopScreenGeometry(int index) const override
    {
        // An index outside the desktop, such as -1 for a missing role, gives a null rectangle.
        // Screen 2 of 3 starts at x = 2000.
        return index >= 0 && index < mCount ? QRect(index * 1000, 0, 1000, 700) : QRect();
    }

private:
    int mCount;
    int mPrimary;
};

// The hides and shows of the widgets it watches, in their order.
class VisibilityRecorder : public QObject
{
public:
    QStringList seen;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show || event->type() == QEvent::Hide)
            seen << watched->objectName() + (event->type() == QEvent::Show ? " shown" : " hidden");
        // False lets the event go on to the widget; true would swallow it and change what is being
        // watched.
        return false;
    }
};

QList<OvBlackoutWidget *> blackoutWidgets()
{
    QList<OvBlackoutWidget *> widgets;
    // Hidden windows are listed too, so a count of 0 in the tests means that the widgets are
    // deleted, not just out of sight.
    const QList<QWidget *> windows = QApplication::topLevelWidgets();
    for (QWidget *window : windows) {
        if (auto *widget = qobject_cast<OvBlackoutWidget *>(window))
            widgets << widget;
    }
    return widgets;
}

} // namespace

class tst_OvDisplayManager : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void roles_data();
    void roles();
    void multiScreenOffCountsOneScreen();
    void placesWidgetsByRole();
    void surplusPreviousPageWidgetIsHidden();
    void placingAgainLeavesPlacedWidgetsShown();
    void adjustingSignalsLayout();
    void blackoutCoversEveryUsedScreen();
    void activityEndsBlackout();
    void secondBlackoutStacksAndOneWakeUpClosesAll();
    void unBlackoutWithoutBlackout();
    void blackoutForm();

private:
    void setSwap(bool swap) { OvSettings::settings()->appSwapControlAndDisplayScreens->set(swap); }
};

void tst_OvDisplayManager::initTestCase()
{
    // Comes before the settings are first touched, so that standard paths already point to the
    // test location.
    QStandardPaths::setTestModeEnabled(true);
    OvSettings::settings()->init();
}

void tst_OvDisplayManager::cleanup()
{
    setSwap(false);
    // Some tests end with their blackout still up; left alone, its widgets would spoil the counts
    // of the next test.
    for (OvBlackoutWidget *widget : blackoutWidgets())
        delete widget;
}

void tst_OvDisplayManager::roles_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("primary");
    QTest::addColumn<bool>("swap");
    QTest::addColumn<int>("control");
    QTest::addColumn<int>("display");
    QTest::addColumn<QList<int>>("previous");

    // An index of -1 stands for a role that no screen has.
    QTest::newRow("no screen") << 0 << -1 << false << -1 << -1 << QList<int>();
    QTest::newRow("1 screen") << 1 << 0 << false << 0 << -1 << QList<int>();
    // The swap rule would name screen 1, which this desktop does not have.
    QTest::newRow("1 screen, swap") << 1 << 0 << true << 0 << -1 << QList<int>();
    // Without swap the control role falls to the primary screen. In each row with two or more
    // screens the display role takes the lowest index left over, here 1.
    QTest::newRow("2 screens, primary 0") << 2 << 0 << false << 0 << 1 << QList<int>();
    QTest::newRow("2 screens, primary 1") << 2 << 1 << false << 1 << 0 << QList<int>();
    QTest::newRow("2 screens, primary 1, swap") << 2 << 1 << true << 0 << 1 << QList<int>();
    QTest::newRow("3 screens, primary 2") << 3 << 2 << false << 2 << 0 << (QList<int>() << 1);
    // The swap rows fit a rule of pairs, 0 with 1 and 2 with 3. The partner of screen 2 does not
    // exist here, so the control role stays where it is.
    QTest::newRow("3 screens, primary 2, swap") << 3 << 2 << true << 2 << 0 << (QList<int>() << 1);
    QTest::newRow("3 screens, primary 0") << 3 << 0 << false << 0 << 1 << (QList<int>() << 2);
    QTest::newRow("4 screens, primary 0, swap") << 4 << 0 << true << 1 << 0 << (QList<int>() << 2 << 3);
    // With four screens, 2 has its partner 3, which becomes control. Display takes 0, and the rest
    // must come in the order 2, 1, since the lists are compared with their order.
    QTest::newRow("4 screens, primary 2, swap") << 4 << 2 << true << 3 << 0 << (QList<int>() << 2 << 1);
    QTest::newRow("4 screens, primary 3") << 4 << 3 << false << 3 << 0 << (QList<int>() << 2 << 1);
}

void tst_OvDisplayManager::roles()
{
    QFETCH(int, count);
    QFETCH(int, primary);
    QFETCH(bool, swap);
    QFETCH(int, control);
    QFETCH(int, display);
    QFETCH(QList<int>, previous);

    // Set before the manager is made, because its constructor already hands out the roles.
    setSwap(swap);
    FakeDesktopDisplayManager manager(count, primary);
    QCOMPARE(manager.numScreens(), count);
    QCOMPARE(manager.controlScreenIndex(), control);
    QCOMPARE(manager.displayScreenIndex(), display);
    QCOMPARE(manager.previousPageScreenIndexes(), previous);
    QCOMPARE(manager.hasControlScreen(), control >= 0);
    QCOMPARE(manager.hasDisplay(), display >= 0);
    QCOMPARE(manager.previousPageScreenCount(), previous.count());
}

void tst_OvDisplayManager::multiScreenOffCountsOneScreen()
{
    FakeDesktopDisplayManager manager(3, 0);
    QWidget display;
    manager.attachDisplayWidget(&display);
    manager.adjustScreens(-1);
    QVERIFY(display.isVisible());

    // The desktop still has three screens; the checks after the next adjustScreens() expect only
    // one of them to count.
    manager.enableMultiScreen(false);
    manager.adjustScreens(-1);
    QCOMPARE(manager.numScreens(), 1);
    QCOMPARE(manager.displayScreenIndex(), -1);
    QVERIFY(manager.previousPageScreenIndexes().isEmpty());
    QVERIFY(!display.isVisible());
}

void tst_OvDisplayManager::placesWidgetsByRole()
{
    FakeDesktopDisplayManager manager(2, 0);
    QWidget control;
    QWidget display;
    QWidget desktop;
    manager.attachControlWidget(&control);
    manager.attachDisplayWidget(&display);
    manager.attachDesktopWidget(&desktop);
    manager.adjustScreens(-1);

    QVERIFY(control.isVisible());
    QVERIFY(control.isFullScreen());
    QVERIFY(display.isVisible());
    QVERIFY(display.isFullScreen());
    // The desktop layer waits hidden on the control screen until desktop mode shows it.
    QVERIFY(!desktop.isVisible());
    // Hidden, but already given the rectangle of screen 0, the control screen.
    QCOMPARE(desktop.geometry(), QRect(0, 0, 1000, 700));
}

// Placed again where they show already (a return from desktop mode), the
// control and display widgets stay on the screen; moved away or hidden,
// they are placed again.
void tst_OvDisplayManager::placingAgainLeavesPlacedWidgetsShown()
{
    FakeDesktopDisplayManager manager(2, 0);
    QWidget control;
    QWidget display;
    control.setObjectName(QStringLiteral("control"));
    display.setObjectName(QStringLiteral("display"));
    manager.attachControlWidget(&control);
    manager.attachDisplayWidget(&display);
    manager.adjustScreens(-1);
    // Installed after the first placing, so the first shows of the widgets are not recorded.
    VisibilityRecorder recorder;
    control.installEventFilter(&recorder);
    display.installEventFilter(&recorder);

    manager.adjustScreens(-1);
    QCOMPARE(recorder.seen, QStringList());
    QVERIFY(control.isVisible() && control.isFullScreen());
    QVERIFY(display.isVisible() && display.isFullScreen());

    control.hide();
    // Still visible but no longer full screen, which is enough for the display widget to be placed
    // again.
    display.showNormal();
    // Drops the events that the two lines above caused themselves.
    recorder.seen.clear();
    manager.adjustScreens(-1);
    // The hidden control widget is only shown. The display widget was visible, so it is hidden
    // first and then shown, after the control widget.
    QCOMPARE(recorder.seen, QStringList({"control shown", "display hidden", "display shown"}));
    QVERIFY(control.isVisible() && control.isFullScreen());
    QVERIFY(display.isVisible() && display.isFullScreen());
}

void tst_OvDisplayManager::surplusPreviousPageWidgetIsHidden()
{
    FakeDesktopDisplayManager manager(3, 0);
    QWidget first;
    QWidget second;
    // Shown beforehand, so that the check below sees it being hidden and not merely never shown.
    // Three screens leave just one, index 2, for previous pages.
    second.show();
    manager.attachPreviousPageWidgets({&first, &second});
    manager.adjustScreens(-1);
    QVERIFY(first.isVisible());
    QVERIFY(!second.isVisible());
}

void tst_OvDisplayManager::adjustingSignalsLayout()
{
    FakeDesktopDisplayManager manager(2, 0);
    // Made after the manager, so the adjusting in its constructor is not counted. The two calls
    // below must give one signal each.
    QSignalSpy spy(&manager, &OvDisplayManager::screenLayoutChanged);
    manager.adjustScreens(0);
    manager.reinitScreens(true);
    QCOMPARE(spy.count(), 2);
}

void tst_OvDisplayManager::blackoutCoversEveryUsedScreen()
{
    FakeDesktopDisplayManager manager(3, 0);
    manager.blackout();

    const QList<OvBlackoutWidget *> widgets = blackoutWidgets();
    // One each for the control, display and previous page screens.
    QCOMPARE(widgets.count(), 3);
    int withReturnHint = 0;
    for (OvBlackoutWidget *widget : widgets) {
        QVERIFY(widget->isVisible());
        QVERIFY(widget->isFullScreen());
        QVERIFY(!widget->parent());
        // Closing such a widget also deletes it, and the other tests wait for just that.
        QVERIFY(widget->testAttribute(Qt::WA_DeleteOnClose));
        auto *icon = widget->findChild<QToolButton *>(QStringLiteral("iconButton"));
        auto *label = widget->findChild<QLabel *>(QStringLiteral("labelClickToReturn"));
        QVERIFY(icon && label);
        // The icon and the label are either both shown or both hidden, so counting labels is
        // enough.
        QCOMPARE(icon->isVisible(), label->isVisible());
        if (label->isVisible())
            ++withReturnHint;
    }
    // Only the control screen tells how to come back.
    QCOMPARE(withReturnHint, 1);
}

void tst_OvDisplayManager::activityEndsBlackout()
{
    FakeDesktopDisplayManager manager(2, 0);

    manager.blackout();
    QCOMPARE(blackoutWidgets().count(), 2);
    QTest::mouseClick(blackoutWidgets().constLast(), Qt::LeftButton);
    // A click on one widget ends the blackout on both screens. Deletion may need the event loop,
    // so the count is polled instead of checked once.
    QTRY_COMPARE(blackoutWidgets().count(), 0);

    manager.blackout();
    OvBlackoutWidget *widget = blackoutWidgets().constFirst();
    QTest::keyClick(widget, Qt::Key_A);
    // Gives a closing that was wrongly begun the chance to finish, so that the count of 2 means
    // something. One key press leaves the blackout up; the second ends it.
    QCoreApplication::processEvents();
    QCOMPARE(blackoutWidgets().count(), 2);
    QTest::keyClick(widget, Qt::Key_B);
    QTRY_COMPARE(blackoutWidgets().count(), 0);

    manager.blackout();
    for (OvBlackoutWidget *covering : blackoutWidgets()) {
        auto *icon = covering->findChild<QToolButton *>(QStringLiteral("iconButton"));
        // Only the control screen shows the icon. The press goes to the button and not to the
        // window around it, and must wake the screens all the same, even without a release.
        if (icon->isVisible())
            QTest::mousePress(icon, Qt::LeftButton);
    }
    QTRY_COMPARE(blackoutWidgets().count(), 0);
}

void tst_OvDisplayManager::secondBlackoutStacksAndOneWakeUpClosesAll()
{
    FakeDesktopDisplayManager manager(2, 0);
    manager.blackout();
    manager.blackout();
    // Two blackouts on two screens: the second adds its own widgets instead of reusing those of
    // the first.
    QCOMPARE(blackoutWidgets().count(), 4);
    manager.unBlackout();
    QTRY_COMPARE(blackoutWidgets().count(), 0);
}

void tst_OvDisplayManager::unBlackoutWithoutBlackout()
{
    FakeDesktopDisplayManager manager(1, 0);
    // With nothing to close, the call must simply do nothing.
    manager.unBlackout();
    QCOMPARE(blackoutWidgets().count(), 0);
}

void tst_OvDisplayManager::blackoutForm()
{
    FakeDesktopDisplayManager manager(1, 0);
    manager.blackout();
    const QList<OvBlackoutWidget *> widgets = blackoutWidgets();
    QCOMPARE(widgets.count(), 1);
    OvBlackoutWidget *widget = widgets.constFirst();
    QCOMPARE(widget->objectName(), QStringLiteral("BlackoutWidget"));
    QCOMPARE(widget->palette().color(QPalette::Active, QPalette::Window), QColor(0, 0, 0));
    auto *icon = widget->findChild<QToolButton *>(QStringLiteral("iconButton"));
    QCOMPARE(icon->minimumSize(), QSize(512, 512));
    QCOMPARE(icon->maximumSize(), QSize(512, 512));
    QCOMPARE(icon->styleSheet(), QStringLiteral("background: url(:/images/bigOlvane.png); border: none;"));
    // A style sheet with a wrong image path raises no error here, so the image itself is looked up
    // in the resources.
    QVERIFY(QFile::exists(QStringLiteral(":/images/bigOlvane.png")));
    auto *label = widget->findChild<QLabel *>(QStringLiteral("labelClickToReturn"));
    QCOMPARE(label->text(), QStringLiteral("Click to Return to Application"));
    QCOMPARE(label->font().pointSize(), 20);
    QCOMPARE(label->palette().color(QPalette::Active, QPalette::WindowText), QColor(255, 255, 255));
    QCOMPARE(label->palette().color(QPalette::Disabled, QPalette::WindowText), QColor(113, 113, 113));
}

// Widgets need a QApplication, which the guiless variant of this macro does not create.
QTEST_MAIN(tst_OvDisplayManager)
#include "tst_OvDisplayManager.moc"
