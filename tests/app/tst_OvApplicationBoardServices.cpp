/*
 * Checks that the service object used by board code passes calls and signals through to the parts
 * that do the work. A new shell fixture for each test supplies the board, window, application
 * controller and services. Most tests change or read one side and compare it with the other, in
 * both directions where the link has two.
 */
#include "BoardShellFixture.h"

#include "app/OvSettings.h"
#include "board/OvBoardView.h"
#include "board/OvDrawingController.h"
#include "board/OvStylusTool.h"
#include "scene/OvGraphicsGroupContainerItem.h"
#include "scene/OvGraphicsScene.h"

#include <QSignalSpy>
#include <QStandardPaths>
#include <QToolButton>
#include <QUndoStack>
#include <QtTest>

// The board services of the running program answer from the board, the main
// window and the application controller the application made.
class tst_OvApplicationBoardServices : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void boardPartIsTheBoards();
    void boardSignalsCrossTheServices();
    void groupButtonIsTheMainWindows();
    void applicationPartIsTheControllers();
    void importsReachTheBoardAndTheWindow();

private:
    // Owned by the test object and replaced around each test, so no state of a board or window
    // carries over.
    std::unique_ptr<BoardShellFixture> mShell;
};

void tst_OvApplicationBoardServices::initTestCase()
{
    // Has to precede the settings' init(), so that they are looked up in the test locations.
    QStandardPaths::setTestModeEnabled(true);
    OvSettings::settings()->init();
}

void tst_OvApplicationBoardServices::init()
{
    mShell = std::make_unique<BoardShellFixture>();
}

void tst_OvApplicationBoardServices::cleanup()
{
    // Freed here and not by the next assignment, which would build the new shell while the old one
    // was still alive.
    mShell.reset();
}

void tst_OvApplicationBoardServices::boardPartIsTheBoards()
{
    OvBoardController &board = mShell->board;
    OvBoardServices *services = OvBoardServices::instance();
    QCOMPARE(services, &mShell->services);
    // Checked first because two null pointers would also compare equal below.
    QVERIFY(board.activeScene());
    QCOMPARE(services->activeScene(), board.activeScene());
    QVERIFY(board.selectedDocument());
    QCOMPARE(services->selectedDocument(), board.selectedDocument());
    QCOMPARE(services->controlView(), board.controlView());
    QCOMPARE(services->displayView(), board.displayView());
    QCOMPARE(services->controlContainer(), board.controlContainer());
    // A zoom other than 1 tells the two factors apart: the view's scale shows up as the current
    // zoom, while the system's factor stays at 1.0.
    board.controlView()->setTransform(QTransform::fromScale(0.5, 0.5));
    QCOMPARE(services->systemScaleFactor(), 1.0);
    QCOMPARE(services->currentZoom(), 0.5);
    QCOMPARE(services->penColorOnDarkBackground(1), board.penColorOnDarkBackground(1));
    QCOMPARE(services->markerColorOnLightBackground(3), board.markerColorOnLightBackground(3));
    // Set through the services and read from the board, to show that the call arrives.
    services->setCacheEnabled(true);
    QVERIFY(board.isCacheEnabled());
}

void tst_OvApplicationBoardServices::boardSignalsCrossTheServices()
{
    QSignalSpy sceneChanged(&mShell->services, &OvBoardServices::activeSceneChanged);
    // Sent by hand, so that the relay alone is tested and not what normally causes the change. A
    // count of 1 also rules out a double connection.
    emit mShell->board.activeSceneChanged();
    QCOMPARE(sceneChanged.count(), 1);
    // Widgets hear of a new background through the services.
    QSignalSpy backgroundChanged(&mShell->services, &OvBoardServices::backgroundChanged);
    emit mShell->board.backgroundChanged();
    QCOMPARE(backgroundChanged.count(), 1);

    // The other direction: a call on the services comes out as the board's own signal.
    QSignalSpy pageChanged(&mShell->board, &OvBoardController::pageChanged);
    mShell->services.notifyPageChanged();
    QCOMPARE(pageChanged.count(), 1);
}

void tst_OvApplicationBoardServices::groupButtonIsTheMainWindows()
{
    QToolButton *button = mShell->window.boardGroupButton;
    QVERIFY(button);
    QCOMPARE(mShell->services.groupButton(), button);

    // A group selected with the selector makes the main window's button ungroup.
    OvDrawingController::drawingController(0)->setStylusTool(OvStylusTool::Selector);
    // A scene of its own, not the board's active one: the button must follow a selection made in
    // any such scene.
    OvGraphicsScene scene(nullptr, false);
    auto *member = new QGraphicsRectItem(0, 0, 5, 5);
    scene.addItem(member, true);
    OvGraphicsGroupContainerItem *group = scene.createGroup({member});
    QVERIFY(group);
    group->setSelected(true);
    QCOMPARE(button->text(), mShell->board.ungroupButtonText);
    QVERIFY(button->isEnabled());
    // Without a selection the button returns to its grouping text and is disabled, as nothing is
    // left to group.
    scene.clearSelection();
    QCOMPARE(button->text(), mShell->board.groupButtonText);
    QVERIFY(!button->isEnabled());
    // Takes the shared drawing controller off the Selector tool again.
    OvDrawingController::drawingController(0)->setStylusTool(-1);
}

void tst_OvApplicationBoardServices::applicationPartIsTheControllers()
{
    OvApplicationController *controller = mShell->controller;
    OvBoardServices *services = &mShell->services;
    QCOMPARE(services->undoStack(), OvApplication::undoStack.data());
    QCOMPARE(services->toolBarHeight(), OvApplication::toolBarHeight());

    // A new page opens where the control view was last scrolled to.
    controller->storeScrollPosition(120, -45);
    QCOMPARE(services->controlViewScroll(), QPoint(120, -45));
    OvGraphicsScene scene(nullptr, false);
    QCOMPARE(scene.viewState().horizontalPosition, 120);
    QCOMPARE(scene.viewState().verticalPosition, -45);

    // Asked before, during and after the presentation, so an answer that never changes cannot
    // pass.
    QVERIFY(!services->isPresentationMode());
    controller->showPresentation();
    QVERIFY(services->isPresentationMode());
    controller->showBoard();
    QVERIFY(!services->isPresentationMode());

    // The announcement has to come before the call that logs the text. The test fails if the exact
    // message does not appear.
    QTest::ignoreMessage(QtDebugMsg, "zmiana na tryb 2-osobowy");
    controller->changeToSplit2();
    // The services count from 0: the two-person layout is 1 and the single one is 0.
    QCOMPARE(services->splitMode(), 1);
    QTest::ignoreMessage(QtDebugMsg, "zmiana na tryb 1-osobowy");
    controller->changeToSplit1();
    QCOMPARE(services->splitMode(), 0);
}

void tst_OvApplicationBoardServices::importsReachTheBoardAndTheWindow()
{
    OvBoardServices *services = &mShell->services;
    QCOMPARE(services->mainWindow(), &mShell->window);
    // Both directions are checked, as a call that could only disable would leave the board locked.
    services->setDisabled(true);
    QVERIFY(!mShell->board.controlView()->isEnabled());
    services->setDisabled(false);
    QVERIFY(mShell->board.controlView()->isEnabled());

    // Used as the position as well: the count is one past the last index, so the page goes in at
    // the end. With 1 page the index is 1 and the count becomes 2.
    const int thumbnails = mShell->board.pageCount();
    services->insertThumbPage(thumbnails);
    QCOMPARE(mShell->board.pageCount(), thumbnails + 1);
    // No documents mode, no selection in its tree.
    QVERIFY(!services->firstSelectedTreeIndex().isValid());
}

QTEST_MAIN(tst_OvApplicationBoardServices)
#include "tst_OvApplicationBoardServices.moc"
