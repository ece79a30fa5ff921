/*
 * Drives a real board controller through its colour, background and tool calls and reads the
 * result back from three places: the controller's getters, the settings singleton and the window's
 * actions. A fixture with a one-page document is built before each test and dropped after it. The
 * settings and the static split mode outlive that fixture, so tests set the values they depend on
 * before acting. Signal spies are attached just before the call under test, so earlier setup does
 * not count.
 */
#include "BoardFixture.h"

#include "app/OvSetting.h"
#include "app/OvSettings.h"
#include "board/OvStylusTool.h"
#include "scene/OvGraphicsPixmapItem.h"

#include <QAction>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QtTest>

// Each split user's ink colours, the page backgrounds and what the board
// does when a tool changes.
class tst_OvBoardControllerColors : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void setColorIndex_data();
    void setColorIndex();
    void defaultColoursGiveEachUserItsOwn();
    void paletteWideChangeGivesEveryUserTheStoredColour();
    void changeBackground();
    void backgroundActions_data();
    void backgroundActions();
    void pageShownTakesItsBackgroundToTheSettings();
    void toolCursorDeselectsForTheSelector();

private:
    // Rebuilt for every test and every data row, so window, controller and page start fresh each
    // time; only singletons and statics carry state across.
    std::unique_ptr<BoardFixture> mBoard;
};

void tst_OvBoardControllerColors::initTestCase()
{
    // Has to precede the settings' init(): in test mode the standard locations point to separate
    // test folders, which keeps the user's own files out of the run.
    QStandardPaths::setTestModeEnabled(true);
    OvSettings::settings()->init();
}

void tst_OvBoardControllerColors::init()
{
    // A row of setColorIndex() leaves index 2 in the settings, which live on. The indices go back
    // to 0 before the fixture is built, so that nothing reads the old ones while it is
    // constructed.
    OvSettings::settings()->setPenColorIndex(0);
    OvSettings::settings()->setMarkerColorIndex(0);
    mBoard = std::make_unique<BoardFixture>();
    mBoard->showNewDocument(1);
}

void tst_OvBoardControllerColors::cleanup()
{
    // Released here rather than by the assignment in init(), which would build the new fixture
    // while the old one still existed.
    mBoard.reset();
}

void tst_OvBoardControllerColors::setColorIndex_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("tool");
    // Choosing a colour can change the tool too. Eraser, hand and the board's selector cannot use
    // ink and give way to the pen; marker, line and text stay as they are.
    QTest::addColumn<int>("toolAfter");
    QTest::addColumn<bool>("penColours"); // else the marker's
    QTest::newRow("eraser becomes the pen") << int(OvApplicationController::Board) << int(OvStylusTool::Eraser)
                                            << int(OvStylusTool::Pen) << true;
    QTest::newRow("hand becomes the pen") << int(OvApplicationController::Board) << int(OvStylusTool::Hand)
                                          << int(OvStylusTool::Pen) << true;
    QTest::newRow("marker") << int(OvApplicationController::Board) << int(OvStylusTool::Marker)
                            << int(OvStylusTool::Marker) << false;
    QTest::newRow("line") << int(OvApplicationController::Board) << int(OvStylusTool::Line)
                          << int(OvStylusTool::Line) << true;
    QTest::newRow("text") << int(OvApplicationController::Board) << int(OvStylusTool::Text)
                          << int(OvStylusTool::Text) << true;
    QTest::newRow("selector on the board") << int(OvApplicationController::Board) << int(OvStylusTool::Selector)
                                           << int(OvStylusTool::Pen) << true;
    // The same selector as in the row before, but in presentation it stays, while the pen colours
    // still change.
    QTest::newRow("selector in presentation") << int(OvApplicationController::Presentation)
                                              << int(OvStylusTool::Selector) << int(OvStylusTool::Selector) << true;
}

void tst_OvBoardControllerColors::setColorIndex()
{
    QFETCH(int, mode);
    QFETCH(int, tool);
    QFETCH(int, toolAfter);
    QFETCH(bool, penColours);
    OvSettings *settings = OvSettings::settings();
    OvBoardController &board = mBoard->board;
    if (mode == OvApplicationController::Presentation)
        mBoard->controller->showPresentation();
    // User 1 takes part only in a split board, and 1 means two users. The mode is static, so it is
    // set here rather than taken from the fixture.
    OvApplicationController::splitMode = 1;
    OvDrawingController::drawingController(1)->setStylusTool(tool);
    // Taken before the call, to show afterwards that the ink which was not addressed kept its
    // colour.
    const QColor penDark = board.penColorOnDarkBackground(1);
    const QColor markerDark = board.markerColorOnDarkBackground(1);
    // Starts unchecked, so a checked state at the end can only come from the colour change.
    mBoard->window.actionPen->setChecked(false);
    QSignalSpy penChanged(&board, &OvBoardController::penColorChanged);

    board.setColorIndex(2, 1);

    QCOMPARE(OvDrawingController::drawingController(1)->stylusTool(), toolAfter);
    if (penColours) {
        // Both variants follow the index, whatever background the page has, so a later change of
        // background finds the matching colour ready.
        QCOMPARE(board.penColorOnDarkBackground(1), settings->penColors(true).at(2));
        QCOMPARE(board.penColorOnLightBackground(1), settings->penColors(false).at(2));
        QCOMPARE(board.markerColorOnDarkBackground(1), markerDark);
        // The index goes to the settings even though user 1, not user 0, chose the colour.
        QCOMPARE(settings->penColorIndex(), 2);
        QCOMPARE(penChanged.count(), 1);
    } else {
        QCOMPARE(board.markerColorOnDarkBackground(1), settings->markerColors(true).at(2));
        QCOMPARE(board.markerColorOnLightBackground(1), settings->markerColors(false).at(2));
        QCOMPARE(board.penColorOnDarkBackground(1), penDark);
        QCOMPARE(settings->markerColorIndex(), 2);
        QCOMPARE(penChanged.count(), 0);
    }
    // Only the step from selector to pen checks the action. With the eraser or the hand the tool
    // becomes the pen as well, yet the action stays unchecked.
    QCOMPARE(mBoard->window.actionPen->isChecked(), tool == OvStylusTool::Selector && toolAfter == OvStylusTool::Pen);
    // The other users keep theirs.
    QCOMPARE(board.penColorOnDarkBackground(0), settings->penColors(true).at(0));
}

void tst_OvBoardControllerColors::defaultColoursGiveEachUserItsOwn()
{
    OvSettings *settings = OvSettings::settings();
    OvBoardController &board = mBoard->board;
    OvApplicationController::splitMode = 3;
    // Moves the users away from their defaults first; for user 3, whose default is index 3 anyway,
    // this changes nothing.
    for (int user = 0; user < 4; ++user)
        board.setColorIndex(3, user);
    // With the marker in hand the next call changes user 0's marker colour instead of the pen's,
    // and the reset then has a tool to bring back to the pen.
    OvDrawingController::drawingController(0)->setStylusTool(OvStylusTool::Marker);
    board.setColorIndex(3, 0);
    QSignalSpy defaults(&board, &OvBoardController::setDefaultIndex);
    board.setDefaultColorIndex();
    QCOMPARE(OvDrawingController::drawingController(0)->stylusTool(), int(OvStylusTool::Pen));
    for (int user = 0; user < 4; ++user) {
        // The user's number is the index: user 2 gets entry 2 of each of the four palettes.
        QCOMPARE(board.penColorOnDarkBackground(user), settings->penColors(true).at(user));
        QCOMPARE(board.penColorOnLightBackground(user), settings->penColors(false).at(user));
        QCOMPARE(board.markerColorOnDarkBackground(user), settings->markerColors(true).at(user));
        QCOMPARE(board.markerColorOnLightBackground(user), settings->markerColors(false).at(user));
    }
    // The stored indices are those of user 0, not of the last user handled.
    QCOMPARE(settings->penColorIndex(), 0);
    QCOMPARE(settings->markerColorIndex(), 0);
    QCOMPARE(defaults.count(), 1);
    QCOMPARE(defaults.first(), QVariantList({0, 0}));
}

void tst_OvBoardControllerColors::paletteWideChangeGivesEveryUserTheStoredColour()
{
    OvSettings *settings = OvSettings::settings();
    OvBoardController &board = mBoard->board;
    board.setDefaultColorIndex();
    // Different indices for pen and marker, so that mixing up the two would show.
    settings->setPenColorIndex(1);
    settings->setMarkerColorIndex(2);
    // With 2 as argument user 3 stays at entry 3, although entry 1 is now stored; the signal below
    // carries 4 and reaches all four users.
    board.colorPaletteChanged(2);
    QCOMPARE(board.penColorOnDarkBackground(3), settings->penColors(true).at(3));
    // Through user 0's palette signal, as the page background changes it.
    emit OvDrawingController::drawingController(0)->colorPaletteChanged(4);
    for (int user = 0; user < 4; ++user) {
        QCOMPARE(board.penColorOnDarkBackground(user), settings->penColors(true).at(1));
        QCOMPARE(board.penColorOnLightBackground(user), settings->penColors(false).at(1));
        QCOMPARE(board.markerColorOnDarkBackground(user), settings->markerColors(true).at(2));
        QCOMPARE(board.markerColorOnLightBackground(user), settings->markerColors(false).at(2));
    }
    settings->setPenColorIndex(0);
    settings->setMarkerColorIndex(0);
}

void tst_OvBoardControllerColors::changeBackground()
{
    OvSettings *settings = OvSettings::settings();
    OvBoardController &board = mBoard->board;
    OvGraphicsScene *scene = board.activeScene();
    scene->setBackground(false, OvPageBackground::Plain);
    // The page's own values write nothing and announce nothing.
    settings->setDarkBackground(true);
    QSignalSpy changed(&board, &OvBoardController::backgroundChanged);
    board.changeBackground(false, OvPageBackground::Plain);
    // The settings were made dark against a light page on purpose: had the call written the page's
    // values, the next check would find them light.
    QCOMPARE(changed.count(), 0);
    QVERIFY(settings->isDarkBackground());

    board.changeBackground(true, OvPageBackground::Crossed);
    QCOMPARE(changed.count(), 1);
    QVERIFY(scene->isDarkBackground());
    QCOMPARE(scene->backgroundStyle(), int(OvPageBackground::Crossed));
    QVERIFY(settings->isDarkBackground());
    QCOMPARE(settings->pageBackground(), 1);
    board.changeBackground(false, OvPageBackground::Plain);
}

void tst_OvBoardControllerColors::backgroundActions_data()
{
    QTest::addColumn<bool>("dark");
    QTest::addColumn<int>("background");
    // The object name of the one action that should end up checked.
    QTest::addColumn<QString>("checked");
    QTest::newRow("crossed dark") << true << 1 << "actionCrossedDarkBackground";
    QTest::newRow("crossed light") << false << 1 << "actionCrossedLightBackground";
    QTest::newRow("ruled dark") << true << 2 << "actionRuledDarkBackground";
    QTest::newRow("ruled light") << false << 2 << "actionRuledLightBackground";
    QTest::newRow("plain dark") << true << 0 << "actionPlainDarkBackground";
    QTest::newRow("plain light") << false << 0 << "actionPlainLightBackground";
}

void tst_OvBoardControllerColors::backgroundActions()
{
    QFETCH(bool, dark);
    QFETCH(int, background);
    QFETCH(QString, checked);
    OvMainWindow &w = mBoard->window;
    const QList<QAction *> actions{w.actionPlainLightBackground,  w.actionCrossedLightBackground,
                                   w.actionRuledLightBackground,  w.actionPlainDarkBackground,
                                   w.actionCrossedDarkBackground, w.actionRuledDarkBackground};
    // The background palette groups them exclusively: the action of the
    // row before is unchecked only by checking another.
    for (QAction *action : actions)
        QVERIFY(action->isCheckable());
    mBoard->board.updateBackgroundActionsState(dark, static_cast<OvPageBackground>(background));
    // All six are compared, so the row fails both when the right action is unchecked and when a
    // second one is checked.
    for (QAction *action : actions)
        QCOMPARE(action->isChecked(), action->objectName() == checked);
}

void tst_OvBoardControllerColors::pageShownTakesItsBackgroundToTheSettings()
{
    OvSettings *settings = OvSettings::settings();
    OvBoardController &board = mBoard->board;
    OvDocumentProxy *document = mBoard->showNewDocument(2);
    // Changed while page 0 is still shown, so the settings can learn of the dark ruled background
    // only through nextScene().
    OvGraphicsScene *second = OvPersistenceManager::instance()->loadDocumentScene(document, 1);
    second->setBackground(true, OvPageBackground::Ruled);
    mBoard->window.actionRuledDarkBackground->setCheckable(true);
    mBoard->window.actionRuledDarkBackground->setChecked(false);
    board.nextScene();
    QVERIFY(settings->isDarkBackground());
    QVERIFY(mBoard->window.actionRuledDarkBackground->isChecked());
    board.previousScene();
    QVERIFY(!settings->isDarkBackground());
}

void tst_OvBoardControllerColors::toolCursorDeselectsForTheSelector()
{
    OvBoardController &board = mBoard->board;
    OvGraphicsPixmapItem *item = board.activeScene()->addPixmap(QPixmap(10, 10), nullptr);
    // Qt ignores setSelected() on an item without this flag, and the first check would then fail.
    item->setFlag(QGraphicsItem::ItemIsSelectable);
    item->setSelected(true);
    board.setToolCursor(OvStylusTool::Pen, 4);
    QVERIFY(item->isSelected());
    board.setToolCursor(OvStylusTool::Selector, 4);
    QVERIFY(!item->isSelected());
}

// The class with Q_OBJECT is declared in this source file, so its generated moc code has to be
// included below it.
QTEST_MAIN(tst_OvBoardControllerColors)
#include "tst_OvBoardControllerColors.moc"
