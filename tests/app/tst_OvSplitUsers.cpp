/*
 * Triggers the split actions of a main window and checks the result in the places that hold it:
 * the static splitMode and userCount(), the settings, the palettes, the tool bars and two signals
 * of the controller. init() builds a new shell for each test and cleanup() destroys it, while the
 * settings object is shared by all of them. Spies are attached after the starting layout has been
 * reached, so that they count just the switch under test.
 */
#include "BoardShellFixture.h"

#include "app/OvSetting.h"
#include "app/OvSettings.h"
#include "board/OvDrawingController.h"
#include "palettes/OvSplitModePalette.h"

#include <QSignalSpy>
#include <QStandardPaths>
#include <QToolBar>
#include <QtTest>

// Switching the board between one and four users side by side.
class tst_OvSplitUsers : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void switches_data();
    void switches();
    void repeatingTheSplitChangesNothing();
    void splitToolBarArea_data();
    void splitToolBarArea();
    void backToOneUserInPresentationKeepsColours();
    void switchClearsDrawingStarted();

private:
    void switchTo(int users);
    std::unique_ptr<BoardShellFixture> mShell;
};

void tst_OvSplitUsers::initTestCase()
{
    // Test mode comes before the settings are initialised, so that QStandardPaths already answers
    // with its test locations.
    QStandardPaths::setTestModeEnabled(true);
    OvSettings::settings()->init();
}

void tst_OvSplitUsers::init()
{
    // splitToolBarArea() changes this shared setting, so it is put back before the next shell is
    // built.
    OvSettings::settings()->appToolBarPositionedAtTop->set(true);
    mShell = std::make_unique<BoardShellFixture>();
    // A tool bar reports isVisible() as true only while its window is shown too.
    mShell->window.show();
}

void tst_OvSplitUsers::cleanup()
{
    mShell.reset();
}

// users has to lie between 1 and 4, as it is used as an index less one: 3 triggers actions[2],
// which is actionSplit3.
void tst_OvSplitUsers::switchTo(int users)
{
    QAction *const actions[] = {mShell->window.actionSplit1, mShell->window.actionSplit2,
                                mShell->window.actionSplit3, mShell->window.actionSplit4};
    actions[users - 1]->trigger();
}

void tst_OvSplitUsers::switches_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");

    QTest::newRow("1 to 2") << 1 << 2;
    QTest::newRow("1 to 3") << 1 << 3;
    QTest::newRow("1 to 4") << 1 << 4;
    QTest::newRow("2 to 4") << 2 << 4;
    QTest::newRow("4 to 2") << 4 << 2;
    QTest::newRow("3 to 1") << 3 << 1;
    QTest::newRow("4 to 1") << 4 << 1;
}

void tst_OvSplitUsers::switches()
{
    QFETCH(int, from);
    QFETCH(int, to);

    if (from > 1) {
        // The message has to be announced before the switch that prints it. This also demands it:
        // QtTest fails a test whose announced message does not arrive.
        QTest::ignoreMessage(QtDebugMsg, qPrintable(QStringLiteral("zmiana na tryb %1-osobowy").arg(from)));
        switchTo(from);
    }
    QSignalSpy colours(mShell->controller, &OvApplicationController::setDefaultColors);
    QSignalSpy zoom(mShell->controller, &OvApplicationController::defaultzoomandposition);

    QTest::ignoreMessage(QtDebugMsg, qPrintable(QStringLiteral("zmiana na tryb %1-osobowy").arg(to)));
    switchTo(to);

    // splitMode counts from zero: for three users it is 2, while userCount() is 3.
    QCOMPARE(OvApplicationController::splitMode, to - 1);
    QCOMPARE(OvSettings::settings()->inSplitMode, to > 1);
    // One stylus and one drawing palette per user.
    QCOMPARE(OvBoardPaletteManager::userCount(), to);
    QCOMPARE(mShell->board.paletteManager()->drawingPalettes().size(), to);
    QCOMPARE(mShell->board.userToolbarControlCount(), to - 1);
    QCOMPARE(mShell->window.splitToolBar->isVisible(), to > 1);
    QCOMPARE(colours.count(), 1);
    QCOMPARE(zoom.count(), 2);
    QCOMPARE(zoom.at(0).at(0).toInt(), 5);
    QCOMPARE(zoom.at(1).at(0).toInt(), 6);
    // Every user of the new layout starts with the pen.
    for (int user = 0; user < to; ++user)
        QCOMPARE(OvDrawingController::drawingController(user)->stylusTool(), 0);
}

void tst_OvSplitUsers::repeatingTheSplitChangesNothing()
{
    switchTo(2);
    QSignalSpy colours(mShell->controller, &OvApplicationController::setDefaultColors);
    QSignalSpy zoom(mShell->controller, &OvApplicationController::defaultzoomandposition);
    switchTo(2);
    QCOMPARE(colours.count(), 0);
    QCOMPARE(zoom.count(), 0);
    QCOMPARE(OvBoardPaletteManager::userCount(), 2);

    switchTo(1);
    // The spy also saw the real change back to one user; clearing it leaves the repeated switch
    // alone to be counted.
    colours.clear();
    switchTo(1);
    QCOMPARE(colours.count(), 0);
}

void tst_OvSplitUsers::splitToolBarArea_data()
{
    QTest::addColumn<bool>("top");
    QTest::newRow("top") << true;
    QTest::newRow("bottom") << false;
}

void tst_OvSplitUsers::splitToolBarArea()
{
    QFETCH(bool, top);
    OvSettings::settings()->appToolBarPositionedAtTop->set(top);
    // Turned on by hand, so that the false expected in the bottom row must come from the switch.
    mShell->window.boardToolBar->setAutoFillBackground(true);
    switchTo(3);
    QCOMPARE(mShell->window.toolBarArea(mShell->window.splitToolBar),
             top ? Qt::TopToolBarArea : Qt::BottomToolBarArea);
    QCOMPARE(mShell->window.boardToolBar->autoFillBackground(), top);
}

void tst_OvSplitUsers::backToOneUserInPresentationKeepsColours()
{
    switchTo(2);
    mShell->controller->showPresentation();
    QSignalSpy colours(mShell->controller, &OvApplicationController::setDefaultColors);
    QSignalSpy zoom(mShell->controller, &OvApplicationController::defaultzoomandposition);
    switchTo(1);
    QCOMPARE(OvApplicationController::splitMode, 0);
    // The same step without a presentation emits this signal once, as switches() checks; the two
    // zoom signals come in both cases.
    QCOMPARE(colours.count(), 0);
    QCOMPARE(zoom.count(), 2);
}

void tst_OvSplitUsers::switchClearsDrawingStarted()
{
    // The pointer is used across both switches, so the palette has to be the same living object
    // throughout. The flag is set again in between to test the way back to one user as well.
    OvSplitModePalette *palette = mShell->board.paletteManager()->splitModePalette();
    palette->drawingStarted = true;
    switchTo(4);
    QVERIFY(!palette->drawingStarted);
    palette->drawingStarted = true;
    switchTo(1);
    QVERIFY(!palette->drawingStarted);
}

QTEST_MAIN(tst_OvSplitUsers)
#include "tst_OvSplitUsers.moc"
