/*
 * Clicks buttons and triggers actions on a real main window and checks the wiring in both
 * directions: a click must reach the drawing controllers, the settings or the page, and a change
 * made there must show on the toolbar. The helpers turn a toolbar into lists of names, groups and
 * buttons, which the tests compare by position. Each test runs on a board of its own, while the
 * settings are initialised once for the whole run.
 */
#include "BoardFixture.h"

#include "app/OvSetting.h"
#include "app/OvSettings.h"
#include "board/OvStylusTool.h"
#include "palettes/OvToolbarButtonGroup.h"

#include <QAction>
#include <QFontMetricsF>
#include <QFrame>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QToolBar>
#include <QtTest>

namespace {

// What the toolbar holds from its first entry on: "|" a separator, "group"
// a button group, else the object name of a button.
QStringList entries(QToolBar *toolBar)
{
    // Hidden actions and actions without a widget are skipped, so a hidden control and a removed
    // one look the same here. A nameless widget that is neither frame nor group leaves no trace.
    QStringList found;
    for (QAction *action : toolBar->actions()) {
        QWidget *widget = toolBar->widgetForAction(action);
        if (!widget || !action->isVisible())
            continue;
        // The frame check comes first, so a widget derived from QFrame counts as a separator
        // whatever its object name is.
        if (qobject_cast<QFrame *>(widget))
            found << "|";
        else if (qobject_cast<OvToolbarButtonGroup *>(widget))
            found << "group";
        else if (!widget->objectName().isEmpty())
            found << widget->objectName();
    }
    return found;
}

QList<OvToolbarButtonGroup *> groupsOf(QToolBar *toolBar)
{
    // Unlike entries(), this ignores visibility: a group whose action is hidden is still returned,
    // in toolbar order.
    QList<OvToolbarButtonGroup *> groups;
    for (QAction *action : toolBar->actions()) {
        if (auto *group = qobject_cast<OvToolbarButtonGroup *>(toolBar->widgetForAction(action)))
            groups << group;
    }
    return groups;
}

QToolButton *buttonOf(OvToolbarButtonGroup *group, int index)
{
    // Direct children come in the order they joined the group, so the index is the position of the
    // choice. It must be in range, as at() does not check it in a release build.
    return group->findChildren<QToolButton *>(QString(), Qt::FindDirectChildrenOnly).at(index);
}

} // namespace

// The board's toolbar: its groups and wiring, the texts of its buttons, and
// the controls of each split user.
class tst_OvBoardControllerToolbar : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void boardToolbarLayout();
    void groupsChooseColourAndWidths();
    void toolbarTexts_data();
    void toolbarTexts();
    void boardActionsReachTheBoard();
    void userControls();
    void addedUserTakesItsStoredWidth();

private:
    // Holds a board only between init() and cleanup().
    std::unique_ptr<BoardFixture> mBoard;
};

void tst_OvBoardControllerToolbar::initTestCase()
{
    // Test mode redirects the writable standard paths, and it comes first so that whatever init()
    // looks up there is already redirected.
    QStandardPaths::setTestModeEnabled(true);
    OvSettings::settings()->init();
}

void tst_OvBoardControllerToolbar::init()
{
    // Two pages, which the page counts in boardActionsReachTheBoard() build on.
    mBoard = std::make_unique<BoardFixture>();
    mBoard->showNewDocument(2);
}

void tst_OvBoardControllerToolbar::cleanup()
{
    // The old board must go here. Left to the assignment in init(), it would still be alive while
    // the next one is built.
    mBoard.reset();
}

void tst_OvBoardControllerToolbar::boardToolbarLayout()
{
    QStringList found = entries(mBoard->window.boardToolBar);
    const int colour = found.indexOf("group");
    // The slice below starts one entry before the first group. An index of -1 (no group) or 0
    // (nothing before it) would make that start meaningless.
    QVERIFY(colour > 0);
    QCOMPARE(found.mid(colour - 1, 8),
             QStringList({"|", "group", "|", "group", "|", "group", "|", "actionBackgrounds"}));
    QCOMPARE(groupsOf(mBoard->window.boardToolBar).size(), 3);
    // isHidden() rather than !isVisible(), which would also hold for a toolbar whose window is not
    // shown.
    QVERIFY(mBoard->window.webToolBar->isHidden());
    QVERIFY(mBoard->window.documentToolBar->isHidden());
    QVERIFY(mBoard->window.boardMenuButton->menu());
    QVERIFY(mBoard->window.boardSplitButton->menu());
    // User 0 has its row on the split toolbar from the start.
    QCOMPARE(mBoard->board.userToolbarControlCount(), 0);
    // A user's row has two groups and the control count leaves out user 0, so the size is 2 *
    // (count + 1): 2 here, and 6 in userControls() with a count of 2.
    QCOMPARE(groupsOf(mBoard->window.splitToolBar).size(), 2);
}

void tst_OvBoardControllerToolbar::groupsChooseColourAndWidths()
{
    OvSettings *settings = OvSettings::settings();
    OvBoardController &board = mBoard->board;
    const QList<OvToolbarButtonGroup *> groups = groupsOf(mBoard->window.boardToolBar);
    OvDrawingController *user0 = OvDrawingController::drawingController(0);
    // Starting from the eraser makes the switch to the pen below a real change.
    user0->setStylusTool(OvStylusTool::Eraser);

    // Group 0 holds the colours, 1 the line widths and 2 the eraser widths. Choosing a colour also
    // picks the pen.
    buttonOf(groups.at(0), 2)->click();
    QCOMPARE(user0->stylusTool(), int(OvStylusTool::Pen));
    QCOMPARE(settings->penColorIndex(), 2);
    QCOMPARE(board.penColorOnLightBackground(0), settings->penColors(false).at(2));
    QCOMPARE(groups.at(0)->currentIndex(), 2);

    buttonOf(groups.at(1), 1)->click();
    QCOMPARE(settings->currentPenWidthIndex(0), 1);
    // Choosing an eraser width picks the eraser as well, just as a colour picks the pen.
    buttonOf(groups.at(2), 2)->click();
    QCOMPARE(user0->stylusTool(), int(OvStylusTool::Eraser));
    QCOMPARE(settings->currentEraserWidthIndex(0), 2);
    // The user's changes made elsewhere show on the groups.
    user0->setStylusTool(OvStylusTool::Pen);
    // The width index comes first, then the user: index 2 for user 0.
    user0->setLineWidthIndex(2, 0);
    QCOMPARE(groups.at(1)->currentIndex(), 2);
    board.setDefaultColorIndex();
    QCOMPARE(groups.at(0)->currentIndex(), 0);
    // The settings outlive this test's board, so user 0's widths go back to index 0 for the tests
    // that follow.
    settings->setPenWidthIndex(0, 0);
    settings->setEraserWidthIndex(0, 0);
}

void tst_OvBoardControllerToolbar::toolbarTexts_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("full");
    QTest::addColumn<QSize>("icons");
    // The two rows sit on either side of the limit: one pixel of width decides between shortened
    // and full texts and between the icon sizes.
    QTest::newRow("1399 is narrow") << 1399 << false << QSize(44, 32);
    QTest::newRow("1400 is wide") << 1400 << true << QSize(48, 32);
}

void tst_OvBoardControllerToolbar::toolbarTexts()
{
    QFETCH(int, width);
    QFETCH(bool, full);
    QFETCH(QSize, icons);
    OvMainWindow &w = mBoard->window;
    QToolButton *button = w.boardPresentationButton;
    // A very wide window brings out the full text, which is read from the button as the reference
    // for both rows.
    mBoard->board.setToolbarTexts(4000);
    const QString text = button->text();
    const QString elided = QFontMetricsF(w.font()).elidedText(text, Qt::ElideRight, 48);
    // If the text fitted into 48 pixels, the narrow and the wide row could not be told apart.
    QVERIFY(elided != text);
    mBoard->board.setToolbarTexts(width);
    QCOMPARE(button->text(), full ? text : elided);
    QCOMPARE(button->toolTip(), text);
    QCOMPARE(button->iconSize(), icons);
    QCOMPARE(w.boardToolBar->iconSize(), icons);
    QCOMPARE(w.documentToolBar->iconSize(), icons);
}

void tst_OvBoardControllerToolbar::boardActionsReachTheBoard()
{
    OvMainWindow &w = mBoard->window;
    OvBoardController &board = mBoard->board;
    OvDocumentProxy *document = board.selectedDocument();
    // The new page goes in after the active one and becomes active: 2 pages at index 0 turn into 3
    // pages at index 1.
    w.actionNewPage->trigger();
    QCOMPARE(document->pageCount(), 3);
    QCOMPARE(board.activeSceneIndex(), 1);
    w.actionBack->trigger();
    QCOMPARE(board.activeSceneIndex(), 0);
    w.actionForward->trigger();
    QCOMPARE(board.activeSceneIndex(), 1);
    w.previousPageButton->click();
    QCOMPARE(board.activeSceneIndex(), 0);
    w.nextPageButton->click();
    QCOMPARE(board.activeSceneIndex(), 1);
    w.actionDuplicatePage->trigger();
    QCOMPARE(document->pageCount(), 4);

    // The duplicate of the new page is empty, so this pixmap is all that undo has to take away and
    // redo to bring back.
    board.activeScene()->addPixmap(QPixmap(10, 10), nullptr);
    QVERIFY(w.boardUndoButton->isEnabled());
    w.boardUndoButton->click();
    QVERIFY(board.activeScene()->isEmpty());
    QVERIFY(w.boardRedoButton->isEnabled());
    w.boardRedoButton->click();
    QVERIFY(!board.activeScene()->isEmpty());
    w.actionClearPage->trigger();
    QVERIFY(board.activeScene()->isEmpty());

    // The keyboard action gives user 0 the selector.
    w.actionVirtualKeyboard->trigger();
    QCOMPARE(OvDrawingController::drawingController(0)->stylusTool(), int(OvStylusTool::Selector));
    // The main window's tools reach every user on the board.
    OvApplicationController::splitMode = 1;
    mBoard->board.addUserToolbarControls(1);
    w.actionMarker->trigger();
    QCOMPARE(OvDrawingController::drawingController(0)->stylusTool(), int(OvStylusTool::Marker));
    QCOMPARE(OvDrawingController::drawingController(1)->stylusTool(), int(OvStylusTool::Marker));
}

void tst_OvBoardControllerToolbar::userControls()
{
    OvMainWindow &w = mBoard->window;
    OvBoardController &board = mBoard->board;
    QToolBar *split = w.splitToolBar;
    // Kept as a whole list, so that the comparison at the end also catches a control that returns
    // in the wrong place.
    const QStringList single = entries(w.boardToolBar);
    QVERIFY(single.contains("group"));
    QVERIFY(single.contains("palettes"));

    // The argument is how many users to add, not the index of one.
    board.addUserToolbarControls(2);
    QCOMPARE(board.userToolbarControlCount(), 2);
    QCOMPARE(groupsOf(split).size(), 6);
    QList<OvToolbarButtonGroup *> groups = groupsOf(split);
    // With two groups to a row, group 4 is the first of the third row, which belongs to user 2.
    QCOMPARE(groups.at(4)->userIndex(), 2);
    // Two users and more: the board toolbar loses its single-user controls.
    QStringList shown = entries(w.boardToolBar);
    QVERIFY(!shown.contains("group"));
    QVERIFY(!shown.contains("palettes"));
    // Four separators disappear along with the controls they set apart.
    QCOMPARE(shown.count("|"), single.count("|") - 4);
    QVERIFY(!w.boardGroupAction->isVisible());
    // Each user's stylus and drawing buttons look like the board's.
    QCOMPARE(entries(split).count("palettes"), 6);

    board.removeUserToolbarControls(1);
    // Users 0 and 1 are left, which is still too many for the single-user controls to return.
    QCOMPARE(groupsOf(split).size(), 4);
    QVERIFY(!entries(w.boardToolBar).contains("group"));
    board.removeUserToolbarControls(1);
    QCOMPARE(groupsOf(split).size(), 2);
    QCOMPARE(entries(w.boardToolBar), single);
    // Down to no user at all, nothing comes back.
    board.removeUserToolbarControls(1);
    // The count was already 0, so this last call took away user 0's own row.
    QCOMPARE(groupsOf(split).size(), 0);
    QCOMPARE(entries(w.boardToolBar), single);
}

void tst_OvBoardControllerToolbar::addedUserTakesItsStoredWidth()
{
    OvSettings *settings = OvSettings::settings();
    // Stored before user 1 has any controls. The two indexes differ, so a mix-up of pen and eraser
    // widths would show.
    settings->setPenWidthIndex(2, 1);
    settings->setEraserWidthIndex(1, 1);
    OvApplicationController::splitMode = 1;
    mBoard->board.addUserToolbarControls(1);
    const QList<OvToolbarButtonGroup *> groups = groupsOf(mBoard->window.splitToolBar);
    QCOMPARE(groups.size(), 4);
    // User 0's two groups come first, so user 1's lines are at 2 and the erasers at 3.
    OvToolbarButtonGroup *lines = groups.at(2);
    OvToolbarButtonGroup *erasers = groups.at(3);
    QVERIFY(buttonOf(lines, 2)->defaultAction()->isChecked());
    QVERIFY(!buttonOf(lines, 0)->defaultAction()->isChecked());
    QCOMPARE(buttonOf(lines, 2)->defaultAction()->objectName(), QStringLiteral("actionLineLarge"));
    QVERIFY(buttonOf(erasers, 1)->defaultAction()->isChecked());
    // User 1 draws with the pen and its own groups follow it.
    QCOMPARE(OvDrawingController::drawingController(1)->stylusTool(), int(OvStylusTool::Pen));
    buttonOf(lines, 0)->click();
    QCOMPARE(settings->currentPenWidthIndex(1), 0);
    QCOMPARE(lines->currentIndex(), 0);
    // An index of -1 means no choice is marked: the click in user 1's row must not reach user 0's
    // lines.
    QCOMPARE(groupsOf(mBoard->window.splitToolBar).at(0)->currentIndex(), -1);
}

// The widgets need the application object that this macro creates. The moc output is included
// below because the Q_OBJECT class is declared in a source file.
QTEST_MAIN(tst_OvBoardControllerToolbar)
#include "tst_OvBoardControllerToolbar.moc"
