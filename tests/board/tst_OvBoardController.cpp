/*
 * Drives the board controller through a real main window, board services and undo stack, all
 * supplied by BoardFixture. Each test gets a new fixture from init(), and some drop it and make
 * another to act out a restart of the program. The settings and the persistence manager are shared
 * instances that outlive the fixture, so documents stay from test to test and changed settings
 * have to be put back. Pages are cached as well: a test that wants a page read from its file first
 * empties the cache.
 */
#include "BoardFixture.h"

#include "app/OvColorListSetting.h"
#include "app/OvSetting.h"
#include "app/OvSettings.h"
#include "board/OvStylusTool.h"
#include "scene/OvGraphicsGroupContainerItem.h"
#include "scene/OvGraphicsItemUndoCommand.h"
#include "scene/OvGraphicsPixmapItem.h"

#include <QAction>
#include <QFile>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QScreen>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QtTest>

namespace {

// An item that tells when it is deleted.
class CountedItem : public QGraphicsRectItem
{
public:
    // The counter is borrowed and has to outlive the item, which a scene may delete long after the
    // test made it.
    explicit CountedItem(int *deletions)
        : QGraphicsRectItem(0, 0, 10, 10)
        , mDeletions(deletions)
    {
    }
    ~CountedItem() override { ++*mDeletions; }

private:
    int *mDeletions;
};

} // namespace

// Lets QMargins be the type of a test data column.
Q_DECLARE_METATYPE(QMargins)

// The board controller as a whole: construction, views, the colours of the
// split users, the undo history, grouping and shut-down.
class tst_OvBoardController : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void constructionGivesEachUserItsColours();
    void shortPalettesRepeatTheirLastColour();
    void viewsShowTheActivePage();
    void startOpensTheDocumentLastUsed();
    void startWithAnUnreadableDocumentOpensANewOne();
    void allPagesInteraction();
    void letterboxToDisplay_data();
    void letterboxToDisplay();
    void colourSetters();
    void clearUndoStackFreesOnlyWhatTheHistoryHolds();
    void clearUndoStackAfterErasing();
    void groupButton();
    void showAndHideLeaveTheLibraryUnchecked();
    void documentSceneChangedShowsTheActiveIndexAgain();
    void lastWindowClosedSavesOnce();

private:
    // Call reset() before assigning a new fixture. Otherwise the new one is built while the old
    // one lives, and the old destructor then clears the application controller pointer the new one
    // has just published.
    std::unique_ptr<BoardFixture> mBoard;
};

void tst_OvBoardController::initTestCase()
{
    // Comes before the settings and the repository are first used, so that standard paths they ask
    // for are test locations.
    QStandardPaths::setTestModeEnabled(true);
    OvSettings::settings()->init();
}

void tst_OvBoardController::init()
{
    mBoard = std::make_unique<BoardFixture>();
}

void tst_OvBoardController::cleanup()
{
    mBoard.reset();
}

void tst_OvBoardController::constructionGivesEachUserItsColours()
{
    OvSettings *settings = OvSettings::settings();
    // The first page shown gives every user the stored colour: a board not
    // yet started has each user's own.
    const OvBoardController board(&mBoard->window);
    for (int user = 0; user < 4; ++user) {
        QCOMPARE(board.penColorOnDarkBackground(user), settings->penColors(true).at(user));
        QCOMPARE(board.penColorOnLightBackground(user), settings->penColors(false).at(user));
        QCOMPARE(board.markerColorOnDarkBackground(user), settings->markerColors(true).at(user));
        QCOMPARE(board.markerColorOnLightBackground(user), settings->markerColors(false).at(user));
    }
    // One centimetre of the screen, in whole millimetres.
    const QScreen *screen = QGuiApplication::primaryScreen();
    // At 96 dpi in both directions the mean is 96, and 96 / 25.4 = 3.78 rounds to 4 pixels a
    // millimetre, so the grid spacing is 40.
    const int dpi = (int(screen->physicalDotsPerInchX()) + int(screen->physicalDotsPerInchY())) / 2;
    QCOMPARE(OvSettings::gridSpacing, 10 * qRound(dpi / 25.4));
    QCOMPARE(board.systemScaleFactor(), 1.0);
    QCOMPARE(board.currentZoom(), 1.0);
}

void tst_OvBoardController::shortPalettesRepeatTheirLastColour()
{
    // The palettes are read when the settings are made.
    mBoard.reset();
    // Two colours for four users: users 0 and 1 have their own and user 3 gets the second one
    // again. The empty marker list below gives black.
    OvSettings::settings()->boardPenLightBackgroundSelectedColors->set(QStringList{"#112233", "#445566"});
    OvSettings::settings()->boardMarkerDarkBackgroundSelectedColors->set(QStringList());
    OvDrawingController::destroyDrawingControllers();
    // The shared instance is replaced, so a pointer to the settings taken earlier must not be used
    // after this; the test calls settings() each time.
    OvSettings::destroy();
    OvSettings::settings()->init();
    {
        // This window and board are built without the fixture, and both are gone before the new
        // fixture is made.
        OvMainWindow window;
        OvBoardController board(&window);
        QCOMPARE(board.penColorOnLightBackground(0), QColor("#112233"));
        QCOMPARE(board.penColorOnLightBackground(1), QColor("#445566"));
        QCOMPARE(board.penColorOnLightBackground(3), QColor("#445566"));
        QCOMPARE(board.markerColorOnDarkBackground(2), QColor(Qt::black));
        // An index outside the palette changes no colour.
        OvDrawingController::drawingController(0)->setStylusTool(OvStylusTool::Pen);
        // Moves user 0 from #112233 to #445566. Index 5 on the next line lies outside the palette,
        // so both the colour and the stored index 1 must stay.
        board.setColorIndex(1, 0);
        board.setColorIndex(5, 0);
        QCOMPARE(board.penColorOnLightBackground(0), QColor("#445566"));
        QCOMPARE(OvSettings::settings()->penColorIndex(), 1);
    }
    // The stored lists go back to their defaults, so the short ones are not left for later
    // settings to read.
    OvSettings::settings()->boardPenLightBackgroundSelectedColors->reset();
    OvSettings::settings()->boardMarkerDarkBackgroundSelectedColors->reset();
    mBoard = std::make_unique<BoardFixture>();
}

void tst_OvBoardController::viewsShowTheActivePage()
{
    OvBoardController &board = mBoard->board;
    QVERIFY(board.activeScene());
    QCOMPARE(board.activeSceneIndex(), 0);
    QCOMPARE(board.controlView()->scene(), board.activeScene());
    QCOMPARE(board.displayView()->scene(), board.activeScene());
    QCOMPARE(board.controlContainer()->objectName(), QStringLiteral("ovBoardControlContainer"));
    QCOMPARE(board.controlView()->parentWidget(), board.controlContainer());
    QCOMPARE(mBoard->window.boardWidget, board.controlContainer());
    QVERIFY(!board.displayView()->isInteractive());
    // No parent: the display view is a window of its own, while the control view sits inside the
    // control container.
    QCOMPARE(board.displayView()->parentWidget(), nullptr);
    QCOMPARE(board.controlView()->transformationAnchor(), QGraphicsView::NoAnchor);
    // The services answer from the controller, so both must name the same scene.
    QCOMPARE(mBoard->services.activeScene(), board.activeScene());
}

void tst_OvBoardController::startOpensTheDocumentLastUsed()
{
    OvPersistenceManager *persistence = OvPersistenceManager::instance();
    OvDocumentProxy *older = persistence->createNewDocument(QString(), QString(), true, QString(), 0, false);
    OvDocumentProxy *latest = persistence->createNewDocument(QString(), QString(), true, QString(), 0, false);
    // The third argument is false here, which makes a document without a first page.
    OvDocumentProxy *empty = persistence->createNewDocument(QString(), QString(), false, QString(), 0, false);
    // Dates this far ahead sort after any document made with the present time, by the fixture or
    // by other tests. The empty document gets the latest date of the three, so choosing by date
    // alone would pick it and fail the test.
    older->setMetaData(OvDocumentProxy::updatedAtKey, QStringLiteral("2100-01-01T00:00:00Z"));
    latest->setMetaData(OvDocumentProxy::updatedAtKey, QStringLiteral("2100-01-02T00:00:00Z"));
    // A document without pages is not one to go on with.
    empty->setMetaData(OvDocumentProxy::updatedAtKey, QStringLiteral("2100-01-03T00:00:00Z"));
    // Acts out a restart: the new fixture starts the board again, and the repository still holds
    // the three documents.
    mBoard.reset();
    mBoard = std::make_unique<BoardFixture>();
    QCOMPARE(mBoard->board.selectedDocument(), latest);
    QCOMPARE(mBoard->board.activeSceneIndex(), 0);
}

void tst_OvBoardController::startWithAnUnreadableDocumentOpensANewOne()
{
    OvSettings::settings()->dockPaletteTeacherGuideActivatePageZero->set(false);
    OvDocumentProxy *damaged = mBoard->showNewDocument(1);
    // Later than the dates of 2100 the previous test leaves in the repository, so the start tries
    // this document first.
    damaged->setMetaData(OvDocumentProxy::updatedAtKey, QStringLiteral("2200-01-01T00:00:00Z"));
    mBoard.reset();
    // Without this the next start could take the page from the cache and would not notice the
    // damaged file.
    OvPersistenceManager::instance()->sceneCache().removeAllScenes(damaged);
    // Objects given to deleteLater() wait for an event loop, and none runs here, so their deletion
    // is forced before the file is overwritten.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QFile page(BoardFixture::pagePath(damaged, 0));
    QVERIFY(page.open(QIODevice::WriteOnly | QIODevice::Truncate));
    page.write("no page here");
    page.close();

    mBoard = std::make_unique<BoardFixture>();
    QVERIFY(mBoard->board.activeScene());
    QVERIFY(mBoard->board.selectedDocument() != damaged);
    // The message counts pages from 1, so the page with index 0 is called Page 1.
    QCOMPARE(mBoard->message(), QString("Page 1 could not be read"));
    // The damaged file is left as it was.
    QVERIFY(page.open(QIODevice::ReadOnly));
    QCOMPARE(page.readAll(), QByteArray("no page here"));
    OvSettings::settings()->dockPaletteTeacherGuideActivatePageZero->set(true);
}

// Pages 1 and 2 are not on the board, so the test shows that the switch reaches the whole document
// and not just the active page.
void tst_OvBoardController::allPagesInteraction()
{
    OvDocumentProxy *document = mBoard->showNewDocument(3);
    OvPersistenceManager *persistence = OvPersistenceManager::instance();
    QList<OvGraphicsPixmapItem *> pictures;
    for (int i = 0; i < 3; ++i) {
        pictures << persistence->loadDocumentScene(document, i)->addPixmap(QPixmap(5, 5), nullptr);
        // Set by hand so that the first check sees the flag being taken away and not one that was
        // missing from the start.
        pictures.last()->setFlag(QGraphicsItem::ItemIsMovable);
    }
    mBoard->board.setAllPagesInteraction(false);
    for (OvGraphicsPixmapItem *picture : qAsConst(pictures))
        QVERIFY(!(picture->flags() & QGraphicsItem::ItemIsMovable));
    mBoard->board.setAllPagesInteraction(true);
    for (OvGraphicsPixmapItem *picture : qAsConst(pictures))
        QVERIFY(picture->flags() & QGraphicsItem::ItemIsMovable);
}

void tst_OvBoardController::letterboxToDisplay_data()
{
    QTest::addColumn<QSize>("central");
    QTest::addColumn<QRect>("display");
    QTest::addColumn<QMargins>("margins");
    // A null rectangle means there is no display to match, so the board keeps its full area.
    QTest::newRow("no display") << QSize(1600, 900) << QRect() << QMargins();
    // The display is 4:3. A board 900 high then needs a width of 900 * 4 / 3 = 1200, and the 400
    // left of 1600 are shared as 200 on the left and 200 on the right.
    QTest::newRow("wider board") << QSize(1600, 900) << QRect(0, 0, 1024, 768) << QMargins(200, 0, 200, 0);
    // The display is 16:9. A board 1024 wide then needs a height of 1024 * 9 / 16 = 576, and the
    // 192 left of 768 become 96 above and 96 below.
    QTest::newRow("wider display") << QSize(1024, 768) << QRect(0, 0, 1920, 1080) << QMargins(0, 96, 0, 96);
    // Just the ratio counts: twice the size and another position on the desktop change nothing.
    QTest::newRow("same ratio") << QSize(1024, 768) << QRect(1024, 0, 2048, 1536) << QMargins();
}

void tst_OvBoardController::letterboxToDisplay()
{
    QFETCH(QSize, central);
    QFETCH(QRect, display);
    QFETCH(QMargins, margins);
    // A fixed size gives the calculation a known area, whatever the window's layout would have
    // chosen.
    mBoard->window.centralWidget()->setFixedSize(central);
    mBoard->board.letterboxToDisplay(display);
    QCOMPARE(mBoard->board.controlContainer()->layout()->contentsMargins(), margins);
}

void tst_OvBoardController::colourSetters()
{
    OvBoardController &board = mBoard->board;
    QSignalSpy changed(&board, &OvBoardController::penColorChanged);
    // Setting the colour a user already has must not send the signal, so listeners are not woken
    // for nothing.
    board.setPenColorOnDarkBackground(board.penColorOnDarkBackground(2), 2);
    board.setPenColorOnLightBackground(board.penColorOnLightBackground(2), 2);
    QCOMPARE(changed.count(), 0);
    board.setPenColorOnDarkBackground(QColor(1, 2, 3), 2);
    board.setPenColorOnLightBackground(QColor(4, 5, 6), 2);
    QCOMPARE(changed.count(), 2);
    QCOMPARE(board.penColorOnDarkBackground(2), QColor(1, 2, 3));
    // Marker colours are stored without the pen's signal: the count stays at the 2 from the pen
    // changes above.
    board.setMarkerColorOnDarkBackground(QColor(7, 8, 9), 1);
    board.setMarkerColorOnLightBackground(QColor(7, 8, 9), 1);
    QCOMPARE(changed.count(), 2);
    QCOMPARE(board.markerColorOnLightBackground(1), QColor(7, 8, 9));
    QCOMPARE(mBoard->services.penColorOnDarkBackground(2), QColor(1, 2, 3));
}

void tst_OvBoardController::clearUndoStackFreesOnlyWhatTheHistoryHolds()
{
    OvBoardController &board = mBoard->board;
    mBoard->showNewDocument(1);
    OvGraphicsScene *scene = board.activeScene();
    // The item left on the page goes with the page, after this test.
    static int deletions;
    // Assigned apart from the declaration, because a static is initialised a single time. It is
    // static so that an item deleted after this function has returned still finds its counter.
    deletions = 0;
    auto *onPage = new CountedItem(&deletions);
    auto *offPage = new CountedItem(&deletions);
    scene->addItem(onPage, true);
    scene->addItem(offPage, true);
    scene->removeItem(offPage);
    // The item taken off the page is named by two steps: it goes once.
    mBoard->stack.push(new OvGraphicsItemUndoCommand(scene, offPage, nullptr));
    mBoard->stack.push(new OvGraphicsItemUndoCommand(scene, nullptr, offPage));
    // This step names an item that is still on the page. The page owns it, so clearing the history
    // must leave it alone.
    mBoard->stack.push(new OvGraphicsItemUndoCommand(scene, nullptr, onPage));
    board.ClearUndoStack();
    QCOMPARE(mBoard->stack.count(), 0);
    // One deletion for offPage, although two steps name it, and none for onPage.
    QCOMPARE(deletions, 1);
    QCOMPARE(onPage->scene(), scene);
    // The page gave the freed item up: the page going deletes only its own.
    OvPersistenceManager::instance()->sceneCache().removeAllScenes(board.selectedDocument());
    // Another document takes the board, so the first page is no longer the active one when
    // deferred deletions run. An item freed twice would then show up within this test.
    mBoard->showNewDocument(1);
    OvPersistenceManager::instance()->sceneCache().removeAllScenes(mBoard->board.selectedDocument());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Erased ink and strokes taken back are held by the history alone: once it
// is freed, the page goes on and goes away without them.
void tst_OvBoardController::clearUndoStackAfterErasing()
{
    OvBoardController &board = mBoard->board;
    mBoard->showNewDocument(2);
    OvGraphicsScene *scene = board.activeScene();
    OvDrawingController *user0 = OvDrawingController::drawingController(0);
    // Sends a press at one end, ten moves in equal steps and a release. From (-100, 0) to (100, 0)
    // the moves lie 20 units apart, the last one exactly on the end point.
    const auto stroke = [scene](const QPointF &from, const QPointF &to) {
        scene->inputDevicePress(from, false, 0, 1.0);
        for (int i = 1; i <= 10; ++i)
            scene->inputDeviceMove(from + (to - from) * i / 10.0, 1.0, 0, 0);
        scene->inputDeviceRelease(0, 0);
    };
    user0->setStylusTool(OvStylusTool::Pen);
    stroke(QPointF(-100, 0), QPointF(100, 0));
    stroke(QPointF(-100, 50), QPointF(100, 50));
    user0->setStylusTool(OvStylusTool::Eraser);
    // Runs down x = 0 from y = -30 to y = 80 and so crosses both strokes, at y = 0 and y = 50.
    stroke(QPointF(0, -30), QPointF(0, 80));
    user0->setStylusTool(OvStylusTool::Pen);
    // Drawn after the erasing and then undone, so this stroke is off the page and held by the
    // history.
    stroke(QPointF(-100, 100), QPointF(100, 100));
    mBoard->stack.undo();
    // An undone step still counts until something new is pushed. The two strokes and the erasing
    // alone make three.
    QVERIFY(mBoard->stack.count() >= 3);

    // Changing the page empties the history, and with it frees the ink that it alone held.
    board.nextScene();
    QCOMPARE(mBoard->stack.count(), 0);
    board.previousScene();
    QCOMPARE(board.activeScene(), scene);
    QVERIFY(!scene->isEmpty());
    // Copying goes through what the page holds, so a leftover pointer to freed ink would be met
    // here.
    std::unique_ptr<OvGraphicsScene> copy(scene->duplicateScene());
    QVERIFY(!copy->isEmpty());
    copy.reset();
    // Leaves the page before the cache lets go of it, so the page that was drawn on is destroyed
    // while another is active.
    board.nextScene();
    OvPersistenceManager::instance()->sceneCache().removeAllScenes(board.selectedDocument());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void tst_OvBoardController::groupButton()
{
    OvBoardController &board = mBoard->board;
    mBoard->showNewDocument(1);
    OvGraphicsScene *scene = board.activeScene();
    // ignoreMessage() also makes the test fail when the message does not come, so this line checks
    // that a click with nothing selected is reported.
    QTest::ignoreMessage(QtDebugMsg, "Got grouping request when there is no any selected item on the scene");
    board.groupButtonClicked();

    OvGraphicsPixmapItem *first = scene->addPixmap(QPixmap(10, 10), nullptr);
    OvGraphicsPixmapItem *second = scene->addPixmap(QPixmap(10, 10), nullptr, QPointF(40, 0));
    OvDrawingController::drawingController(0)->setStylusTool(OvStylusTool::Selector);
    first->setSelected(true);
    second->setSelected(true);
    QToolButton *button = mBoard->window.boardGroupButton;
    // The text on the button decides what a click does, so it is set before each click that should
    // group or ungroup.
    button->setText(board.groupButtonText);
    board.groupButtonClicked();
    // Grouping replaces the two selected pictures by one selected container.
    QCOMPARE(scene->selectedItems().size(), 1);
    QGraphicsItem *group = scene->selectedItems().first();
    QCOMPARE(group->type(), int(OvGraphicsItemType::GroupContainerItemType));
    QCOMPARE(OvDrawingController::drawingController(0)->stylusTool(), int(OvStylusTool::Selector));

    first->setSelected(false);
    group->setSelected(true);
    OvGraphicsPixmapItem *third = scene->addPixmap(QPixmap(10, 10), nullptr, QPointF(90, 0));
    // With the group and a loose picture both selected, ungrouping must refuse and leave the group
    // whole for the click further down.
    third->setSelected(true);
    button->setText(board.ungroupButtonText);
    QTest::ignoreMessage(QtDebugMsg, "can't make sense of ungrouping more then one item. Grouping action should be "
                                     "performed for that purpose");
    board.groupButtonClicked();
    third->setSelected(false);
    button->setText(board.ungroupButtonText);
    board.groupButtonClicked();
    // A null parent means the picture is a top-level item again, no longer a child of the
    // container.
    QCOMPARE(first->parentItem(), nullptr);
    QCOMPARE(second->parentItem(), nullptr);
}

void tst_OvBoardController::showAndHideLeaveTheLibraryUnchecked()
{
    QAction *library = mBoard->window.actionLibrary;
    // setChecked() does nothing on an action that is not checkable, and the test would then pass
    // without showing anything.
    library->setCheckable(true);
    library->setChecked(true);
    mBoard->board.show();
    QVERIFY(!library->isChecked());
    library->setChecked(true);
    mBoard->board.hide();
    QVERIFY(!library->isChecked());
}

void tst_OvBoardController::documentSceneChangedShowsTheActiveIndexAgain()
{
    OvBoardController &board = mBoard->board;
    OvDocumentProxy *document = mBoard->showNewDocument(3);
    board.activateScene(1);
    // With the cache empty the active page has to be loaded again. The fixture gave each page its
    // own uuid, so comparing with the one in the page file shows that page 1 came back and not the
    // reported page 2.
    OvPersistenceManager::instance()->sceneCache().removeAllScenes(document);
    board.documentSceneChanged(document, 2);
    QCOMPARE(board.activeSceneIndex(), 1);
    QCOMPARE(board.activeScene()->uuid(), BoardFixture::storedUuid(document, 1));
}

void tst_OvBoardController::lastWindowClosedSavesOnce()
{
    OvBoardController &board = mBoard->board;
    OvPersistenceManager *persistence = OvPersistenceManager::instance();
    // One empty page: not written, and the document is purged.
    OvDocumentProxy *empty = mBoard->showNewDocument(1);
    // Taken before closing, since the document is purged by it and the path could no longer be
    // asked for.
    const QString emptyFolder = empty->persistencePath();
    board.lastWindowClosed();
    QVERIFY(!QFileInfo::exists(emptyFolder));

    // Closing does its work once for a controller, so the saving case needs a new one.
    mBoard.reset();
    mBoard = std::make_unique<BoardFixture>();
    OvBoardController &again = mBoard->board;
    OvDocumentProxy *document = mBoard->showNewDocument(2);
    // The picture makes the page worth saving and marks it as modified.
    again.activeScene()->addPixmap(QPixmap(8, 8), nullptr);
    QVERIFY(again.activeScene()->isModified());
    // Sends the application's real signal instead of calling the slot, so the connection made by
    // the controller is tested too.
    emit qApp->lastWindowClosed();
    QVERIFY(!again.activeScene()->isModified());
    // A second call finds the work done.
    again.activeScene()->addPixmap(QPixmap(8, 8), nullptr);
    again.closing();
    // Still modified: had the second call saved again, the flag would have been cleared as it was
    // above.
    QVERIFY(again.activeScene()->isModified());
    QVERIFY(QFileInfo::exists(document->persistencePath()));
    Q_UNUSED(persistence);
}

QTEST_MAIN(tst_OvBoardController)
#include "tst_OvBoardController.moc"
