/*
 * Checks how the side docks of the board size themselves and how their width and collapsed flag
 * are stored for each mode. keysOf finds the two settings of a dock in a mode, and allKeys gathers
 * them so that a test can also see that no other key changed. The settings are shared by the whole
 * process, so init resets them before each test. A test then builds a dock on a shown parent with
 * DockOnBoard, resizes it, toggles it or switches its mode, and compares its geometry and the
 * settings.
 */
#include "../board/BoardFixture.h"

#include "app/OvSetting.h"
#include "app/OvSettings.h"
#include "palettes/OvDockPaletteWidget.h"
#include "palettes/OvLeftPalette.h"
#include "palettes/OvRightPalette.h"

#include <QSignalSpy>
#include <QScopeGuard>
#include <QtTest>

#include <memory>

namespace {

enum Dock { LeftDock, RightDock };

// The width and collapsed settings of a dock in a mode, as the user's file
// holds them.
struct Keys
{
    // Both pointers are borrowed from the OvSettings singleton; nothing here deletes them.
    OvSetting *width;
    OvSetting *collapsed;
};

// Finds the pair by dock first and mode second. A mode without a pair of its own falls through to
// the board pair: web mode for the left dock, document and presentation mode for both. A caller
// that expects nothing to be stored in such a mode must say so itself, as the stores column does.
Keys keysOf(int dock, int mode)
{
    OvSettings *s = OvSettings::settings();
    if (dock == LeftDock) {
        if (mode == eOvDockPaletteWidget_DesktopMode)
            return {s->boardLeftLibPaletteDesktopModeWidth, s->boardLeftLibPaletteDesktopModeIsCollapsed};
        return {s->boardLeftLibPaletteBoardModeWidth, s->boardLeftLibPaletteBoardModeIsCollapsed};
    }
    if (mode == eOvDockPaletteWidget_DesktopMode)
        return {s->boardRightLibPaletteDesktopModeWidth, s->boardRightLibPaletteDesktopModeIsCollapsed};
    if (mode == eOvDockPaletteWidget_WebMode)
        return {s->boardRightLibPaletteWebModeWidth, s->boardRightLibPaletteWebModeIsCollapsed};
    return {s->boardRightLibPaletteBoardModeWidth, s->boardRightLibPaletteBoardModeIsCollapsed};
}

// Goes through both docks and three modes and gives 12 entries. The left dock has no web pair, so
// its board pair stands in the list twice; that does no harm to callers that reset, compare or
// fill a map by key.
QList<OvSetting *> allKeys()
{
    QList<OvSetting *> keys;
    for (int dock : {LeftDock, RightDock}) {
        for (int mode : {eOvDockPaletteWidget_BoardMode, eOvDockPaletteWidget_DesktopMode, eOvDockPaletteWidget_WebMode}) {
            const Keys k = keysOf(dock, mode);
            keys << k.width << k.collapsed;
        }
    }
    return keys;
}

// A page of board mode.
class BoardPage : public OvDockPaletteWidget
{
public:
    BoardPage()
        : OvDockPaletteWidget(nullptr, "BoardPage")
    {
        setVisibleState(true);
    }

    // True for board mode alone, whatever the second argument is. titlePageOpensTheSecondTab
    // counts on this when it leaves board mode for document mode and comes back.
    bool visibleInMode(eOvDockPaletteWidgetMode mode, int) const override
    {
        return mode == eOvDockPaletteWidget_BoardMode;
    }
};

// A shown board of the given size with one side dock.
struct DockOnBoard
{
    DockOnBoard(int side, QSize size = QSize(1280, 1024))
    {
        // The parent gets its size before the dock is built, since the dock takes its height, its
        // place and its largest width from it.
        parent.resize(size);
        if (side == LeftDock)
            dock = new OvLeftPalette(&parent);
        else
            dock = new OvRightPalette(&parent);
        parent.show();
        // Waits for the window system to show the parent, so that the geometry read by the tests
        // is that of a shown dock.
        QVERIFY(QTest::qWaitForWindowExposed(&parent));
    }

    // Held by value: when the DockOnBoard goes out of scope, the parent goes and takes the dock,
    // its child, with it.
    QWidget parent;
    // Owned by parent. The base type lets the tests treat both sides alike.
    OvDockPalette *dock = nullptr;
};

} // namespace

class tst_OvSideDocks : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void defaultsOpenBothDocks270Wide();
    void resizeStoresTheModesWidth_data();
    void resizeStoresTheModesWidth();
    void parentLimitsTheWidth_data();
    void parentLimitsTheWidth();
    void collapsedModeReopensCollapsed();
    void storedWidthOutlivesTheDock();
    void switchingModesStoresNothing();
    void presentationKeepsTheBoardsCollapsedFlag();
    void rightDockTellsOfItsResize();
    void titlePageOpensTheSecondTab();
};

// Qt Test runs this before each test function and before each data row, so no row sees a width
// stored by the one before.
void tst_OvSideDocks::init()
{
    // Must come before the settings are initialised, so that locations asked of QStandardPaths
    // from then on are the test ones.
    QStandardPaths::setTestModeEnabled(true);
    OvSettings::settings()->init();
    for (OvSetting *key : allKeys())
        key->reset();
    // titlePageOpensTheSecondTab changes this setting and leaves it changed; it is not among
    // allKeys and needs its own reset.
    OvSettings::settings()->dockPaletteTeacherGuideActivatePageZero->reset();
}

void tst_OvSideDocks::defaultsOpenBothDocks270Wide()
{
    for (int side : {LeftDock, RightDock}) {
        DockOnBoard board(side);
        QCOMPARE(board.dock->width(), 270);
        QCOMPARE(board.dock->height(), 1024);
        // The left dock sits at the left edge, the right one ends at the right edge: 1280 - 270 =
        // 1010.
        QCOMPARE(board.dock->x(), side == LeftDock ? 0 : 1280 - 270);
    }
    // Opening stored nothing.
    for (OvSetting *key : allKeys())
        QCOMPARE(key->get(), key->defaultValue);
}

// One resize per row. Where stores is false the last two columns are mere fillers that the test
// does not read. The rows show the rule: a width over 150 is stored as it is, a narrower one
// leaves the width key at its default of 270, and 0 leaves the width too but sets the collapsed
// flag.
void tst_OvSideDocks::resizeStoresTheModesWidth_data()
{
    QTest::addColumn<int>("dock");
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("stores");
    QTest::addColumn<int>("storedWidth");
    QTest::addColumn<bool>("storedCollapsed");

    const int board = eOvDockPaletteWidget_BoardMode;
    const int desktop = eOvDockPaletteWidget_DesktopMode;
    const int web = eOvDockPaletteWidget_WebMode;
    // The enum values are cast because the columns are declared int and Qt Test insists on the
    // exact type of each value.
    QTest::newRow("left board wide") << int(LeftDock) << board << 320 << true << 320 << false;
    QTest::newRow("left board narrow") << int(LeftDock) << board << 120 << true << 270 << false;
    // 150 itself still counts as narrow; the width key keeps 270.
    QTest::newRow("left board at the limit") << int(LeftDock) << board << 150 << true << 270 << false;
    QTest::newRow("left board collapsed") << int(LeftDock) << board << 0 << true << 270 << true;
    QTest::newRow("left desktop wide") << int(LeftDock) << desktop << 400 << true << 400 << false;
    QTest::newRow("left desktop collapsed") << int(LeftDock) << desktop << 0 << true << 270 << true;
    // The left dock has nothing to store in web mode, so even a wide 320 must leave all keys
    // alone.
    QTest::newRow("left web") << int(LeftDock) << web << 320 << false << 0 << false;
    QTest::newRow("right board wide") << int(RightDock) << board << 351 << true << 351 << false;
    QTest::newRow("right board collapsed") << int(RightDock) << board << 0 << true << 270 << true;
    QTest::newRow("right desktop wide") << int(RightDock) << desktop << 200 << true << 200 << false;
    QTest::newRow("right web wide") << int(RightDock) << web << 310 << true << 310 << false;
    QTest::newRow("right web narrow") << int(RightDock) << web << 100 << true << 270 << false;
    QTest::newRow("right documents") << int(RightDock) << int(eOvDockPaletteWidget_DocumentMode) << 320 << false
                                     << 0 << false;
    QTest::newRow("right presentation") << int(RightDock) << int(eOvDockPaletteWidget_PresentationMode) << 320
                                        << false << 0 << false;
}

// Compares all keys after the resize with a copy made before it, so that a width written to the
// wrong mode or the wrong dock fails as well as a missing one.
void tst_OvSideDocks::resizeStoresTheModesWidth()
{
    QFETCH(int, dock);
    QFETCH(int, mode);
    QFETCH(int, width);
    QFETCH(bool, stores);
    QFETCH(int, storedWidth);
    QFETCH(bool, storedCollapsed);

    DockOnBoard board(dock);
    // The switch comes before the copy is made, so only the effect of the resize is measured. That
    // a switch stores nothing is the matter of switchingModesStoresNothing.
    board.dock->switchMode(mode);
    QMap<OvSetting *, QVariant> before;
    for (OvSetting *key : allKeys())
        before.insert(key, key->get());

    board.dock->resize(width, board.dock->height());
    // The widths in the table lie within the limits of a dock on a 1280 wide parent, so the dock
    // must take each as given.
    QCOMPARE(board.dock->width(), width);

    const Keys keys = keysOf(dock, mode);
    for (OvSetting *key : allKeys()) {
        // For a mode without its own pair keysOf hands out the board keys; stores being false puts
        // them among the keys that must not change.
        const bool ofMode = stores && (key == keys.width || key == keys.collapsed);
        if (!ofMode) {
            // The loop checks many keys on one line, so the message names the one that failed.
            QVERIFY2(key->get() == before.value(key), qPrintable(key->key()));
            continue;
        }
        if (key == keys.width)
            QCOMPARE(key->get().toInt(), storedWidth);
        else
            QCOMPARE(key->get().toBool(), storedCollapsed);
    }
}

void tst_OvSideDocks::parentLimitsTheWidth_data()
{
    QTest::addColumn<int>("dock");
    QTest::newRow("left") << int(LeftDock);
    QTest::newRow("right") << int(RightDock);
}

void tst_OvSideDocks::parentLimitsTheWidth()
{
    QFETCH(int, dock);
    DockOnBoard board(dock, QSize(1000, 700));
    QCOMPARE(board.dock->maximumWidth(), 450);
    // 700 is over the maximum, and QWidget cuts it to 450. The stored width must be the cut one,
    // and the right dock must start at 1000 - 450 = 550.
    board.dock->resize(700, board.dock->height());
    QCOMPARE(board.dock->width(), 450);
    QCOMPARE(keysOf(dock, eOvDockPaletteWidget_BoardMode).width->get().toInt(), 450);
    QCOMPARE(board.dock->x(), dock == LeftDock ? 0 : 1000 - 450);
}

void tst_OvSideDocks::collapsedModeReopensCollapsed()
{
    // A collapsed left dock keeps one pixel for its tabs; a collapsed right
    // dock goes to nothing.
    for (int side : {LeftDock, RightDock})
        keysOf(side, eOvDockPaletteWidget_BoardMode).collapsed->set(true);
    // The flags were set before the docks are built, as they would be found at a start of the
    // program.
    DockOnBoard left(LeftDock);
    DockOnBoard right(RightDock);
    left.dock->switchMode(eOvDockPaletteWidget_BoardMode);
    right.dock->switchMode(eOvDockPaletteWidget_BoardMode);
    QCOMPARE(left.dock->width(), 1);
    QCOMPARE(right.dock->width(), 0);
    // Reopening restores the last wide width, and the flags stay as they were.
    for (int side : {LeftDock, RightDock})
        QCOMPARE(keysOf(side, eOvDockPaletteWidget_BoardMode).collapsed->get().toBool(), true);
    // The width key still holds its default, so the toggle opens the dock to 270 and clears the
    // flag.
    left.dock->toggleCollapseExpand();
    QCOMPARE(left.dock->width(), 270);
    QCOMPARE(keysOf(LeftDock, eOvDockPaletteWidget_BoardMode).collapsed->get().toBool(), false);
}

void tst_OvSideDocks::storedWidthOutlivesTheDock()
{
    for (int side : {LeftDock, RightDock}) {
        {
            // The inner block destroys this dock before the next is built, so the 333 can only
            // come back from the settings.
            DockOnBoard first(side);
            first.dock->resize(333, first.dock->height());
        }
        DockOnBoard restarted(side);
        QCOMPARE(restarted.dock->width(), 333);
        {
            restarted.dock->resize(0, restarted.dock->height());
        }
        DockOnBoard collapsed(side);
        // Without a switchMode the left dock too opens at 0 here; the one pixel in
        // collapsedModeReopensCollapsed is seen after a switch.
        QCOMPARE(collapsed.dock->width(), 0);
        collapsed.dock->toggleCollapseExpand();
        // Collapsing left the width key alone, so the toggle finds 333 there and not the default.
        QCOMPARE(collapsed.dock->width(), 333);
    }
}

void tst_OvSideDocks::switchingModesStoresNothing()
{
    // Each mode's own width comes back; a mode's width never lands in the
    // key of the mode that was left.
    keysOf(LeftDock, eOvDockPaletteWidget_BoardMode).width->set(300);
    keysOf(LeftDock, eOvDockPaletteWidget_DesktopMode).width->set(200);
    keysOf(RightDock, eOvDockPaletteWidget_WebMode).width->set(222);
    keysOf(RightDock, eOvDockPaletteWidget_WebMode).collapsed->set(true);
    DockOnBoard left(LeftDock);
    DockOnBoard right(RightDock);
    QCOMPARE(left.dock->width(), 300);

    left.dock->switchMode(eOvDockPaletteWidget_DesktopMode);
    QCOMPARE(left.dock->width(), 200);
    // Document mode shrinks the left dock to 0. The checks below make sure that this is not taken
    // for a collapse by the user.
    left.dock->switchMode(eOvDockPaletteWidget_DocumentMode);
    QCOMPARE(left.dock->width(), 0);
    left.dock->switchMode(eOvDockPaletteWidget_BoardMode);
    QCOMPARE(left.dock->width(), 300);
    right.dock->switchMode(eOvDockPaletteWidget_WebMode);
    QCOMPARE(right.dock->width(), 0);
    right.dock->switchMode(eOvDockPaletteWidget_DocumentMode);
    // The right dock comes from a collapsed web mode by way of document mode, and still opens at
    // the board's own 270.
    right.dock->switchMode(eOvDockPaletteWidget_BoardMode);
    QCOMPARE(right.dock->width(), 270);

    QCOMPARE(keysOf(LeftDock, eOvDockPaletteWidget_BoardMode).width->get().toInt(), 300);
    QCOMPARE(keysOf(LeftDock, eOvDockPaletteWidget_BoardMode).collapsed->get().toBool(), false);
    QCOMPARE(keysOf(LeftDock, eOvDockPaletteWidget_DesktopMode).width->get().toInt(), 200);
    QCOMPARE(keysOf(RightDock, eOvDockPaletteWidget_BoardMode).width->get().toInt(), 270);
    QCOMPARE(keysOf(RightDock, eOvDockPaletteWidget_BoardMode).collapsed->get().toBool(), false);
    QCOMPARE(keysOf(RightDock, eOvDockPaletteWidget_WebMode).collapsed->get().toBool(), true);

    // A hidden dock hears of its new width when it is shown: that is no
    // width of the user's either.
    left.dock->hide();
    // Qt holds back the resize event of a hidden widget until it is shown. The event for 200 thus
    // arrives after the mode has changed, and must not replace the board's 300.
    left.dock->switchMode(eOvDockPaletteWidget_DesktopMode);
    left.dock->show();
    QCOMPARE(left.dock->width(), 200);
    QCOMPARE(keysOf(LeftDock, eOvDockPaletteWidget_BoardMode).width->get().toInt(), 300);
    QCOMPARE(keysOf(LeftDock, eOvDockPaletteWidget_DesktopMode).width->get().toInt(), 200);
}

void tst_OvSideDocks::presentationKeepsTheBoardsCollapsedFlag()
{
    // The fixture's board and window go with it, and the docks made later
    // must not find them.
    const auto forget = qScopeGuard([] {
        // The guard is declared before the fixture, so it runs after the fixture is destroyed,
        // also when a failed check leaves the function early.
        OvApplication::boardController = nullptr;
        OvApplication::mainWindow = nullptr;
    });
    BoardFixture fixture;
    DockOnBoard left(LeftDock);
    fixture.controller->showPresentation();
    QCOMPARE(fixture.controller->mainMode(), OvApplicationController::Presentation);
    // Still in board mode, the dock narrowed for the presentation.
    left.dock->resize(0, left.dock->height());
    // In the presentation a resize to 0 leaves the collapsed flag alone, while the next one to 310
    // is stored: only the flag is held back.
    QCOMPARE(keysOf(LeftDock, eOvDockPaletteWidget_BoardMode).collapsed->get().toBool(), false);
    left.dock->resize(310, left.dock->height());
    QCOMPARE(keysOf(LeftDock, eOvDockPaletteWidget_BoardMode).width->get().toInt(), 310);

    fixture.controller->showBoard();
    // The same resize to 0 does set the flag once the board is back.
    left.dock->resize(0, left.dock->height());
    QCOMPARE(keysOf(LeftDock, eOvDockPaletteWidget_BoardMode).collapsed->get().toBool(), true);
}

void tst_OvSideDocks::rightDockTellsOfItsResize()
{
    DockOnBoard right(RightDock);
    // The signal belongs to OvRightPalette, while DockOnBoard keeps the base type. The cast holds
    // because the dock was asked for with RightDock.
    auto *dock = static_cast<OvRightPalette *>(right.dock);
    QSignalSpy resized(dock, &OvRightPalette::resized);
    dock->resize(300, dock->height());
    QCOMPARE(resized.count(), 1);
    // The dock widens to the left, its right edge staying at 1280, and this move must not cause a
    // second signal.
    QCOMPARE(dock->geometry(), QRect(1280 - 300, 0, 300, 1024));
}

void tst_OvSideDocks::titlePageOpensTheSecondTab()
{
    for (bool titlePage : {true, false}) {
        OvSettings::settings()->dockPaletteTeacherGuideActivatePageZero->set(titlePage);
        DockOnBoard left(LeftDock);
        // Two pages, so that a tab with index 1 exists.
        for (int i = 0; i < 2; ++i)
            left.dock->registerWidget(new BoardPage);
        // The first entry into board mode opens tab 0 with either value of the setting; only the
        // return from document mode below depends on it.
        QVERIFY(left.dock->switchMode(eOvDockPaletteWidget_BoardMode));
        QCOMPARE(left.dock->currentTabIndex(), 0);
        left.dock->switchMode(eOvDockPaletteWidget_DocumentMode);
        left.dock->setVisibility(true);
        QVERIFY(left.dock->switchMode(eOvDockPaletteWidget_BoardMode));
        QCOMPARE(left.dock->currentTabIndex(), titlePage ? 1 : 0);
    }
}

// The class with Q_OBJECT is defined in this source, so its moc output has to be included here
// after the class.
QTEST_MAIN(tst_OvSideDocks)
#include "tst_OvSideDocks.moc"
