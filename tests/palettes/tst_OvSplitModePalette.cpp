/*
 * Checks how the split mode palette divides the board among up to four users, lays their marks and
 * separators on the active page, and follows the flags of the active shelf. init builds a fresh
 * fixture for each test and wires the split actions to the controller; cleanup destroys it and
 * clears the global pointers. A test calls layoutUsers with the index of the last user, so 1 means
 * two users, or gives applyUsersState five flags, the first for the eraser and the others for
 * users 0 to 3. It then reads the palette's users, columns and items, and the controller's split
 * mode.
 */
#include "../board/BoardFixture.h"

#include "app/OvSetting.h"
#include "app/OvSettings.h"
#include "board/OvStylusTool.h"
#include "delegates/OvEditableGraphicsLineItem.h"
#include "palettes/OvSplitModePalette.h"
#include "palettes/OvStylusPalette.h"
#include "scene/OvItemEnums.h"
#include "storage/OvPersistenceManager.h"

#include <QAction>
#include <QFile>
#include <QGuiApplication>
#include <QScopeGuard>
#include <QScreen>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

namespace {

// Makes one QChar of each character up to the closing zero, so "01010" gives five flags. The text
// must not be null; its length is kept, which lets a test pass too few or too many flags.
QList<QChar> flagsOf(const char *text)
{
    QList<QChar> flags;
    for (const char *c = text; *c; ++c)
        flags << QLatin1Char(*c);
    return flags;
}

// Puts both ends into one value, so that a single comparison covers them and their direction too.
QLineF lineOf(const OvEditableGraphicsLineItem *item)
{
    return QLineF(item->startPoint(), item->endPoint());
}

} // namespace

// The split users' columns and the active shelf's states, on a board of the
// smallest supported screen.
class tst_OvSplitModePalette : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void twoUsersMarksAndSeparator();
    void separatorsInTheirOrder_data();
    void separatorsInTheirOrder();
    void columnsGetTheirUsersColours();
    void marksStayOffPagesAndTheirFiles();
    void destroyedPageLeavesThePaletteSound();
    void shelfStates_data();
    void shelfStates();
    void automaticSplitSwitchesToTheActiveUsers();
    void stateWhileDrawingChangesOnlyTheActiveFlags();
    void shelfStateOutsideItsUseChangesNothing_data();
    void shelfStateOutsideItsUseChangesNothing();

private:
    // Asks the fixture's board anew each time, so it may be called only between init and cleanup.
    OvSplitModePalette *palette() const { return mFixture->board.paletteManager()->splitModePalette(); }

    std::unique_ptr<BoardFixture> mFixture;
};

// The expected coordinates follow from a 1024 by 768 screen with the origin at its centre: 512 to
// each side, 384 up and down. On another screen the first check fails, and Qt Test then skips the
// tests.
void tst_OvSplitModePalette::initTestCase()
{
    QCOMPARE(QGuiApplication::primaryScreen()->geometry(), QRect(0, 0, 1024, 768));
    QStandardPaths::setTestModeEnabled(true);
    OvSettings::settings()->init();
}

void tst_OvSplitModePalette::init()
{
    OvSettings *settings = OvSettings::settings();
    // Both settings are set before the fixture is built, so that the palette finds them from the
    // start.
    settings->appActiveShelf->set(true);
    settings->appAutomaticSplitMode->set(false);
    mFixture = std::make_unique<BoardFixture>();
    // The split switches as the application wires them.
    OvMainWindow &window = mFixture->window;
    OvApplicationController *controller = mFixture->controller;
    // With the automatic split it is these actions that carry the change to the controller. Split
    // 2 ends as splitMode 1 and split 4 as splitMode 3, the index of the last user.
    connect(window.actionSplit1, &QAction::triggered, controller, &OvApplicationController::changeToSplit1);
    connect(window.actionSplit2, &QAction::triggered, controller, &OvApplicationController::changeToSplit2);
    connect(window.actionSplit3, &QAction::triggered, controller, &OvApplicationController::changeToSplit3);
    connect(window.actionSplit4, &QAction::triggered, controller, &OvApplicationController::changeToSplit4);
    // marksStayOffPagesAndTheirFiles turns to the second page, so one page would not do.
    mFixture->showNewDocument(2);
}

void tst_OvSplitModePalette::cleanup()
{
    // The fixture goes first, while the global pointers are still set; afterwards they are cleared
    // so that nothing can reach the dead board or window.
    mFixture.reset();
    OvApplication::boardController = nullptr;
    OvApplication::mainWindow = nullptr;
    // The settings outlive the fixture and the test, and so are put back here.
    OvSettings::settings()->appActiveShelf->reset();
    OvSettings::settings()->appAutomaticSplitMode->reset();
}

void tst_OvSplitModePalette::twoUsersMarksAndSeparator()
{
    palette()->layoutUsers(1);
    const QList<OvEditableGraphicsLineItem *> items = palette()->items();
    // Two marks, one for each user, and then one separator. The other tests count on this order
    // too.
    QCOMPARE(items.size(), 3);
    // The mark starts 50 from the screen's edge, -512 + 50 = -462, and ends 50 before the column's
    // edge at 0. It lies 100 above the bottom, 384 - 100 = 284.
    QCOMPARE(lineOf(items.at(0)), QLineF(-462, 284, -50, 284));
    QCOMPARE(lineOf(items.at(1)), QLineF(50, 284, 462, 284));
    QCOMPARE(lineOf(items.at(2)), QLineF(0, 384, 0, -384));
    QCOMPARE(items.at(2)->pen().style(), Qt::DashLine);
    QCOMPARE(items.at(2)->pen().color(), QColor(Qt::lightGray));
    QCOMPARE(items.at(2)->pen().widthF(), 2.0);
    QCOMPARE(items.at(0)->pen().widthF(), 5.0);
    for (OvEditableGraphicsLineItem *item : items) {
        // QCOMPARE wants the same type on both sides, hence the cast to the base class that
        // scene() returns.
        QCOMPARE(item->scene(), static_cast<QGraphicsScene *>(mFixture->board.activeScene()));
        // A disabled item gets no mouse events, and one that is not selectable stays out of
        // selections, so the marks do not get in the way of the user's work.
        QVERIFY(!item->isEnabled());
        QVERIFY(!(item->flags() & QGraphicsItem::ItemIsSelectable));
        QCOMPARE(item->data(OvGraphicsItemData::LayerTypeKey).toInt(), int(OvItemLayerType::ControlLayer));
    }

    // One user: no marks at all.
    palette()->layoutUsers(0);
    QVERIFY(palette()->items().isEmpty());
}

void tst_OvSplitModePalette::separatorsInTheirOrder_data()
{
    QTest::addColumn<int>("lastUser");
    QTest::addColumn<QList<qreal>>("separators");
    // The separators of three users stand at 0.33 and 0.66 of the width, here at -174.08 and
    // 163.84, in that order from left to right.
    QTest::newRow("three users") << 2 << QList<qreal>{0.33 * 1024 - 512, 0.66 * 1024 - 512};
    // Those of four users come from right to left. The test compares by index, so the order of the
    // list matters.
    QTest::newRow("four users") << 3 << QList<qreal>{256, 0, -256};
}

void tst_OvSplitModePalette::separatorsInTheirOrder()
{
    QFETCH(int, lastUser);
    QFETCH(QList<qreal>, separators);
    palette()->layoutUsers(lastUser);
    const QList<OvEditableGraphicsLineItem *> items = palette()->items();
    // One mark per user comes first, then the separators: 4 + 3 = 7 items for four users.
    QCOMPARE(items.size(), lastUser + 1 + separators.size());
    for (int i = 0; i < separators.size(); ++i) {
        const QLineF line = lineOf(items.at(lastUser + 1 + i));
        QCOMPARE(line.x1(), separators.at(i));
        QCOMPARE(line.x2(), separators.at(i));
    }
    // The marks run left to right, each inside its column.
    for (int k = 0; k <= lastUser; ++k) {
        const QLineF mark = lineOf(items.at(k));
        QCOMPARE(mark.y1(), 284.0);
        QVERIFY(mark.x1() < mark.x2());
        // Each mark keeps 50 from the column's edge, which leaves 100 between neighbours; the half
        // pixel allows for rounding of the thirds.
        if (k > 0)
            QVERIFY(lineOf(items.at(k - 1)).x2() + 100 <= mark.x1() + 0.5);
    }
    QCOMPARE(lineOf(items.at(0)).x1(), -462.0);
    QCOMPARE(lineOf(items.at(lastUser)).x2(), 462.0);
}

void tst_OvSplitModePalette::columnsGetTheirUsersColours()
{
    OvSettings *settings = OvSettings::settings();
    const QList<QColor> penLight = settings->penColors(false);
    const QList<QColor> markerDark = settings->markerColors(true);
    // User 3's colour is read below, so the list must reach index 3.
    QVERIFY(penLight.size() >= 4);
    // Users 1 and 3 at the shelf: column 0 is user 1's, column 1 user 3's.
    settings->appAutomaticSplitMode->set(true);
    // Flags 2 and 4 are set, which are users 1 and 3. The users present fill the columns from the
    // left, so a column's index is no longer its user's.
    palette()->applyUsersState(flagsOf("00101"));
    QCOMPARE(palette()->users(), (QList<int>{1, 3}));
    palette()->layoutUsers(1);
    OvBoardController &board = mFixture->board;
    QCOMPARE(board.penColorOnLightBackground(0), penLight.at(1));
    QCOMPARE(board.penColorOnLightBackground(1), penLight.at(3));
    QCOMPARE(board.markerColorOnDarkBackground(1), markerDark.at(3));
    // The mark of a column is drawn in the light background pen colour of the column's user, not
    // in that of the column's index.
    QCOMPARE(palette()->items().at(1)->pen().color(), penLight.at(3));
}

void tst_OvSplitModePalette::marksStayOffPagesAndTheirFiles()
{
    OvBoardController &board = mFixture->board;
    OvDocumentProxy *document = board.selectedDocument();
    palette()->layoutUsers(3);
    OvGraphicsScene *first = board.activeScene();
    QCOMPARE(palette()->items().size(), 7);
    // Beside them a line of the user's, which the page keeps.
    auto *own = new OvEditableGraphicsLineItem;
    // The same kind of item as the marks, so the file can show that the marks are left out for
    // being marks and not for their type.
    own->setLine(QPointF(-100, -100), QPointF(100, 100));
    first->addItem(own, true);
    first->setModified(true);
    OvPersistenceManager::instance()->persistDocumentScene(document, first, 0);
    QFile file(BoardFixture::pagePath(document, 0));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray stored = file.readAll();
    // One polyline is the user's own line; none of the seven marks got into the file.
    QCOMPARE(stored.count("<polyline"), 1);

    // Turning the page takes them along.
    board.activateScene(1);
    OvGraphicsScene *second = board.activeScene();
    QVERIFY(second != first);
    QCOMPARE(palette()->items().size(), 7);
    for (OvEditableGraphicsLineItem *item : palette()->items()) {
        QCOMPARE(item->scene(), static_cast<QGraphicsScene *>(second));
        // An item lies in one scene at a time, but asking the old page as well also shows that it
        // lists none of the marks.
        QVERIFY(!first->items().contains(item));
    }
}

// A QGraphicsScene deletes the items that lie on it. The palette must have dropped its pointers by
// then, or the next layout would touch deleted items.
void tst_OvSplitModePalette::destroyedPageLeavesThePaletteSound()
{
    palette()->layoutUsers(2);
    QCOMPARE(palette()->items().size(), 5);
    // A page dropped from memory while the marks lie on it.
    delete mFixture->board.activeScene();
    QVERIFY(palette()->items().isEmpty());
    palette()->layoutUsers(1);
    QCOMPARE(palette()->items().size(), 3);
}

// A colour of -1 means that the row does not look at the pen colour. The users column holds the
// palette's users after the flags were applied.
void tst_OvSplitModePalette::shelfStates_data()
{
    QTest::addColumn<QByteArray>("flags");
    QTest::addColumn<int>("tool");
    QTest::addColumn<QList<int>>("users");
    QTest::addColumn<int>("colour");

    // Automatic split off, one user: that user's colours on column 0.
    QTest::newRow("user 2 alone") << QByteArray("00010") << int(OvStylusTool::Pen) << QList<int>{2} << 2;
    QTest::newRow("user 0 alone, marker") << QByteArray("01000") << int(OvStylusTool::Marker) << QList<int>{0}
                                          << 0;
    // The eraser lifted: user 0 erases.
    QTest::newRow("eraser") << QByteArray("10010") << int(OvStylusTool::Eraser) << QList<int>{2} << -1;
    // Several users: every user back.
    QTest::newRow("two users") << QByteArray("01100") << int(OvStylusTool::Pen) << QList<int>{0, 1, 2, 3} << -1;
}

void tst_OvSplitModePalette::shelfStates()
{
    QFETCH(QByteArray, flags);
    QFETCH(int, tool);
    QFETCH(QList<int>, users);
    QFETCH(int, colour);

    // value() gives null for an index the list does not have, so a missing palette fails the next
    // check and does not crash.
    OvStylusPalette *stylus = OvApplication::stylusPalettes.value(0);
    QVERIFY(stylus);
    // The eraser row starts from the pen, so its eraser can only come from the flags.
    if (tool == OvStylusTool::Marker)
        stylus->markerAction()->trigger();
    else
        stylus->penAction()->trigger();
    OvBoardController &board = mFixture->board;
    // Magenta stands in column 0 beforehand, so that the expected colour has to come from applying
    // the flags.
    board.setPenColorOnLightBackground(Qt::magenta, 0);

    palette()->applyUsersState(flagsOf(flags.constData()));
    QCOMPARE(palette()->users(), users);
    QCOMPARE(OvDrawingController::drawingController(0)->stylusTool(), tool);
    if (colour >= 0)
        QCOMPARE(board.penColorOnLightBackground(0), OvSettings::settings()->penColors(false).at(colour));
    QCOMPARE(palette()->isEraserSelected(), flags.at(0) == '1');
}

void tst_OvSplitModePalette::automaticSplitSwitchesToTheActiveUsers()
{
    OvSettings::settings()->appAutomaticSplitMode->set(true);
    OvMainWindow &window = mFixture->window;
    QSignalSpy split2(window.actionSplit2, &QAction::triggered);
    // Starts from one user, so that the two active ones call for a change of the split.
    palette()->layoutUsers(0);

    palette()->applyUsersState(flagsOf("01010"));
    QCOMPARE(palette()->users(), (QList<int>{0, 2}));
    QCOMPARE(split2.count(), 1);
    // User 1 is not at the shelf and gets 4, one past the last possible column 3. User 2 is second
    // of those present and gets column 1.
    QCOMPARE(palette()->userColumn(1), 4);
    QCOMPARE(palette()->userColumn(2), 1);
    QVERIFY(palette()->isUserActive(1));
    // The reset of the split switch was skipped: the users stay.
    QCOMPARE(OvApplicationController::splitMode, 1);
    QCOMPARE(palette()->users(), (QList<int>{0, 2}));
    // The next reset is the user's own.
    palette()->resetUsers();
    // Unlike the reset that came with the split switch, this one takes effect and brings all four
    // users back.
    QCOMPARE(palette()->users(), (QList<int>{0, 1, 2, 3}));
}

void tst_OvSplitModePalette::stateWhileDrawingChangesOnlyTheActiveFlags()
{
    OvSettings::settings()->appAutomaticSplitMode->set(true);
    palette()->applyUsersState(flagsOf("01111"));
    QCOMPARE(OvApplicationController::splitMode, 3);
    // Kept for the comparison below, which shows that nothing was laid out anew during the stroke.
    const int items = palette()->items().size();
    // Stands in for a stroke under way. User 1 leaving must not pull a column from under the
    // others who draw, so only the active flag may change.
    palette()->drawingStarted = true;
    palette()->applyUsersState(flagsOf("01011"));
    QCOMPARE(palette()->users(), (QList<int>{0, 1, 2, 3}));
    // User 1 keeps column 1, though the flag is gone; outside a stroke an absent user gets 4.
    QCOMPARE(palette()->userColumn(1), 1);
    QVERIFY(!palette()->isUserActive(1));
    QVERIFY(palette()->isUserActive(2));
    QCOMPARE(OvApplicationController::splitMode, 3);
    QCOMPARE(palette()->items().size(), items);
    QVERIFY(palette()->drawingStarted);
}

// Each row breaks one condition and keeps the others. The flags would otherwise lift the eraser
// and make users 0 and 2 active, so a state that slips through shows in the users, the eraser or
// the split mode.
void tst_OvSplitModePalette::shelfStateOutsideItsUseChangesNothing_data()
{
    QTest::addColumn<bool>("shelfOn");
    QTest::addColumn<bool>("board");
    QTest::addColumn<QByteArray>("flags");
    QTest::newRow("shelf off") << false << true << QByteArray("11010");
    QTest::newRow("documents mode") << true << false << QByteArray("11010");
    QTest::newRow("four flags") << true << true << QByteArray("1101");
    QTest::newRow("six flags") << true << true << QByteArray("110100");
}

void tst_OvSplitModePalette::shelfStateOutsideItsUseChangesNothing()
{
    QFETCH(bool, shelfOn);
    QFETCH(bool, board);
    QFETCH(QByteArray, flags);
    OvSettings::settings()->appAutomaticSplitMode->set(true);
    palette()->setActiveShelfEnabled(shelfOn);
    // Leaves board mode while the shelf stays on, for the row that tests the mode alone.
    if (!board)
        mFixture->controller->showDocument();
    QSignalSpy split3(mFixture->window.actionSplit3, &QAction::triggered);
    palette()->applyUsersState(flagsOf(flags.constData()));
    QCOMPARE(palette()->users(), (QList<int>{0, 1, 2, 3}));
    QVERIFY(!palette()->isEraserSelected());
    QCOMPARE(split3.count(), 0);
    QCOMPARE(OvApplicationController::splitMode, 0);
}

QTEST_MAIN(tst_OvSplitModePalette)
#include "tst_OvSplitModePalette.moc"
