/*
 * Drives the board controller through documents stored on disk and checks what it shows, writes,
 * signals and puts on the undo stack. A test opens a document with showNewDocument(), acts on the
 * board, then compares the live scene with the page files read back from the document's folder.
 * Pages are told apart by uuid, since their indices shift when pages are added, moved or deleted,
 * and strokes serve as marks that show which content was kept. The fixture is new for each test,
 * but the settings and the persistence manager are singletons that outlive it, so init() puts the
 * title page setting back before the fixture is built.
 */
#include "BoardFixture.h"

#include "app/OvSetting.h"
#include "app/OvSettings.h"
#include "board/OvBoardView.h"
#include "board/OvStylusTool.h"
#include "delegates/OvGraphicsItemDelegate.h"
#include "documents/OvDocumentNavigator.h"
#include "palettes/OvPageNavigationWidget.h"
#include "palettes/OvGraphicsItemPlayAudioAction.h"
#include "scene/OvGraphicsPixmapItem.h"
#include "scene/OvGraphicsStrokesGroup.h"
#include "storage/OvSvgSubsetAdaptor.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// A stroke of the pen across the page: the page is modified and the stroke
// has its undo step.
void drawStroke(OvGraphicsScene *scene, const QPointF &from)
{
    // The page has to be the one that takes pen input, so callers pass the active scene. One call
    // counts as one in strokesOf() and as one step on the undo stack.
    scene->inputDevicePress(from, false, 0, 1.0);
    // The last move ends at from + (100, 50), so a stroke from (0, 0) ends at (100, 50) and one
    // from (40, 40) at (140, 90). The two run parallel and do not cross.
    for (int i = 1; i <= 5; ++i)
        scene->inputDeviceMove(from + QPointF(20 * i, 10 * i), 1.0, 0, 0);
    scene->inputDeviceRelease(0, 0);
}

// Replaces a file that is already there, but makes no folders, so the parent must exist. The file
// is closed when the function returns, and later reads find the bytes on disk.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Counts by item type over the whole scene, children included. The scene must not be null.
int strokesOf(OvGraphicsScene *scene)
{
    int count = 0;
    for (QGraphicsItem *item : scene->items())
        count += item->type() == OvGraphicsStrokesGroup::Type ? 1 : 0;
    return count;
}

// A new QFileInfo for each call, so that the time comes from the disk and not from an earlier look
// at the file.
QDateTime modified(const QString &path)
{
    return QFileInfo(path).fileTime(QFileDevice::FileModificationTime);
}

} // namespace

// Showing, leaving, making, copying, moving, deleting, clearing and sizing
// the pages of the board's document.
class tst_OvBoardControllerPages : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    // Qt Test calls init() and cleanup() around each test function, and around each row where a
    // function has a _data() partner.
    void init();
    void cleanup();

    void leavingAPageWritesItOnlyWhenModified();
    void pageChangeClearsTheUndoHistory();
    void navigation_data();
    void navigation();
    void nextOnTheLastPageStaysThere();
    void activatingPastTheEndShowsTheLastPage();
    void tallPageOpensAtItsTop();
    void pageMadeBehindTheBoardIsCounted();
    void deleteScene_data();
    void deleteScene();
    void deleteSceneInAOnePageDocumentDoesNothing();
    void firstPageWithoutTitlePage();
    void addAndDuplicate();
    void moveSceneAnnouncesTheScene();
    void pageOfAnotherDocumentBringsItsFilesAlongOnly();
    void clearingIsOneUndoStep_data();
    void clearingIsOneUndoStep();
    void pageSizeSlots_data();
    void pageSizeSlots();
    void damagedDocumentOpensOnWhatCanBeRead();
    void failedSaveKeepsThePageAndSaysSo();

private:
    // Null between tests; made in init() and destroyed in cleanup().
    std::unique_ptr<BoardFixture> mBoard;
};

void tst_OvBoardControllerPages::initTestCase()
{
    // Test mode comes first, so that standard paths looked up from here on lie in the test
    // locations and not in the user's own folders.
    QStandardPaths::setTestModeEnabled(true);
    OvSettings::settings()->init();
}

void tst_OvBoardControllerPages::init()
{
    // Some tests turn this setting off, and a failed check returns from them before they turn it
    // on again. Setting it here keeps such a failure from spreading to the tests that follow.
    OvSettings::settings()->dockPaletteTeacherGuideActivatePageZero->set(true);
    mBoard = std::make_unique<BoardFixture>();
}

void tst_OvBoardControllerPages::cleanup()
{
    // Without this the next init() would build its fixture while the old one still exists, since
    // make_unique runs before the assignment frees the old object.
    mBoard.reset();
}

void tst_OvBoardControllerPages::leavingAPageWritesItOnlyWhenModified()
{
    OvBoardController &board = mBoard->board;
    OvDocumentProxy *document = mBoard->showNewDocument(3);
    const QString page0 = BoardFixture::pagePath(document, 0);
    const QString thumbnail0 = BoardFixture::thumbnailPath(document, 0);
    const QDateTime written = modified(page0);
    // More than a second, so that a rewrite would get a later time even where file times are kept
    // in whole seconds.
    QTest::qWait(1100);

    // Unmodified: left and shown again without a write.
    board.nextScene();
    board.previousScene();
    QCOMPARE(modified(page0), written);

    drawStroke(board.activeScene(), QPointF(-100, -50));
    board.nextScene();
    QVERIFY(modified(page0) > written);
    // Leaving a modified page renews its thumbnail as well as its page file.
    QVERIFY(modified(thumbnail0) > written);
    const QDateTime rewritten = modified(page0);
    // The scene in memory must be marked as unmodified after the write, or the page would be
    // written at each change of page. The next lines read the file itself to see that the stroke
    // got there.
    QVERIFY(!OvPersistenceManager::instance()->loadDocumentScene(document, 0)->isModified());
    std::unique_ptr<OvGraphicsScene> stored(OvSvgSubsetAdaptor::loadScene(document, 0));
    QCOMPARE(strokesOf(stored.get()), 1);

    // Once written it is not written again while it does not change.
    QTest::qWait(1100);
    board.previousScene();
    board.nextScene();
    QCOMPARE(modified(page0), rewritten);
}

void tst_OvBoardControllerPages::pageChangeClearsTheUndoHistory()
{
    OvBoardController &board = mBoard->board;
    mBoard->showNewDocument(2);
    drawStroke(board.activeScene(), QPointF(0, 0));
    drawStroke(board.activeScene(), QPointF(50, 0));
    QCOMPARE(mBoard->stack.count(), 2);
    QVERIFY(mBoard->window.boardUndoButton->isEnabled());
    // The history goes with the page shown: both steps are dropped, so that undo cannot change a
    // page that is out of sight.
    board.nextScene();
    QCOMPARE(mBoard->stack.count(), 0);
    QVERIFY(!mBoard->window.boardUndoButton->isEnabled());
    // The strokes stay on the page left.
    QCOMPARE(strokesOf(OvPersistenceManager::instance()->loadDocumentScene(board.selectedDocument(), 0)), 2);
}

void tst_OvBoardControllerPages::navigation_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<QString>("move");
    QTest::addColumn<int>("to");
    QTest::addColumn<int>("sceneSignals");
    QTest::addColumn<int>("pageSignals");
    // A move that reaches another page gives one activeSceneChanged and two pageChanged; a move
    // that stays where it is gives no activeSceneChanged and one pageChanged.
    QTest::newRow("next") << 1 << "next" << 2 << 1 << 2;
    QTest::newRow("previous") << 1 << "previous" << 0 << 1 << 2;
    QTest::newRow("previous on the first page") << 0 << "previous" << 0 << 0 << 1;
    QTest::newRow("first") << 3 << "first" << 0 << 1 << 2;
    QTest::newRow("first on the first page") << 0 << "first" << 0 << 0 << 1;
    QTest::newRow("last") << 1 << "last" << 3 << 1 << 2;
    QTest::newRow("last on the last page") << 3 << "last" << 3 << 0 << 1;
}

void tst_OvBoardControllerPages::navigation()
{
    QFETCH(int, from);
    QFETCH(QString, move);
    QFETCH(int, to);
    QFETCH(int, sceneSignals);
    QFETCH(int, pageSignals);
    OvBoardController &board = mBoard->board;
    mBoard->showNewDocument(4);
    board.activateScene(from);
    QCOMPARE(board.activeSceneIndex(), from);
    // The spies start after activateScene(from), so that only the signals of the move under test
    // are counted.
    QSignalSpy scenes(&board, &OvBoardController::activeSceneChanged);
    QSignalSpy pages(&board, &OvBoardController::pageChanged);
    QSignalSpy selections(&board, &OvBoardController::pageSelectionChanged);
    if (move == "next")
        board.nextScene();
    else if (move == "previous")
        board.previousScene();
    else if (move == "first")
        board.firstScene();
    else
        board.lastScene();
    QCOMPARE(board.activeSceneIndex(), to);
    QCOMPARE(board.activeScene()->uuid(), mBoard->pageUuid(to));
    QCOMPARE(board.controlView()->scene(), board.activeScene());
    // The user's view and the display view must change together, or the audience would see another
    // page than the one being worked on.
    QCOMPARE(board.displayView()->scene(), board.activeScene());
    QCOMPARE(scenes.count(), sceneSignals);
    QCOMPARE(pages.count(), pageSignals);
    // Where the page stays the same, the spy may have recorded nothing, and last() must not be
    // called on an empty list.
    if (sceneSignals)
        QCOMPARE(selections.last().first().toInt(), to);
    QCOMPARE(mBoard->window.previousPageButton->isEnabled(), to > 0);
}

void tst_OvBoardControllerPages::nextOnTheLastPageStaysThere()
{
    OvBoardController &board = mBoard->board;
    OvDocumentProxy *document = mBoard->showNewDocument(2);
    board.lastScene();
    QVERIFY(!mBoard->window.nextPageButton->isEnabled());
    drawStroke(board.activeScene(), QPointF(0, 0));
    QSignalSpy changes(&board, &OvBoardController::pageChanged);
    // Going on from the last page adds no page: of 2 pages index 1 stays active and no file for
    // index 2 appears. One pageChanged still comes, as in the navigation() rows that stay put.
    board.nextScene();
    QCOMPARE(changes.count(), 1);
    QCOMPARE(document->pageCount(), 2);
    QCOMPARE(board.activeSceneIndex(), 1);
    QCOMPARE(strokesOf(board.activeScene()), 1);
    QVERIFY(!QFileInfo::exists(BoardFixture::pagePath(document, 2)));
    QVERIFY(!mBoard->window.nextPageButton->isEnabled());
    board.previousScene();
    QVERIFY(mBoard->window.nextPageButton->isEnabled());
}

void tst_OvBoardControllerPages::activatingPastTheEndShowsTheLastPage()
{
    OvBoardController &board = mBoard->board;
    OvDocumentProxy *document = mBoard->showNewDocument(3);
    // Index 7 in a document of 3 pages ends on index 2, the last one, instead of being refused.
    board.activateDocumentScene(document, 7, false, false);
    QCOMPARE(board.activeSceneIndex(), 2);
    QCOMPARE(board.activeScene()->uuid(), mBoard->pageUuid(2));
}

// A page taller than the view is first shown from its top, so that the user
// scrolls down to read it; one that fits is centred. A page left keeps the
// place it was left at.
void tst_OvBoardControllerPages::tallPageOpensAtItsTop()
{
    OvBoardController &board = mBoard->board;
    mBoard->window.show();
    // The viewport has its final size only once the window is on screen, and the page sizes below
    // are derived from it.
    QVERIFY(QTest::qWaitForWindowExposed(&mBoard->window));
    OvBoardView *view = board.controlView();
    const QSize viewport = view->viewport()->size();
    QVERIFY(viewport.height() > 100);
    OvDocumentProxy *document = mBoard->showNewDocument(3);
    // With a viewport of 800 x 600 the page is 400 x 1800: it fits in width and is three times too
    // tall.
    const QSize tall(viewport.width() / 2, viewport.height() * 3);
    for (int i : {0, 1}) {
        OvGraphicsScene *page = OvPersistenceManager::instance()->loadDocumentScene(document, i);
        page->setNominalSize(tall);
        // The new size is marked as a modification and saved, so that it is in the page file too.
        // The third page below is sized in memory only.
        page->setModified(true);
        QVERIFY(OvPersistenceManager::instance()->persistDocumentScene(document, page, i));
    }
    OvPersistenceManager::instance()->loadDocumentScene(document, 2)->setNominalSize(viewport / 2);
    // Both lambdas read the view when called, so one name serves before and after a scroll or a
    // change of page.
    const auto viewTop = [view] { return view->mapToScene(view->viewport()->rect().topLeft()).y(); };
    const auto viewMiddle = [view] { return view->mapToScene(view->viewport()->rect().center()); };

    board.activateDocumentScene(document, 0, false, true);
    // The page is centred on the scene's origin, so its top lies at minus half its height: -900
    // for a height of 1800. One unit of slack allows for rounding to whole pixels.
    QVERIFY2(qAbs(viewTop() + tall.height() / 2) <= 1, qPrintable(QString::number(viewTop())));
    board.nextScene();
    QVERIFY2(qAbs(viewTop() + tall.height() / 2) <= 1, qPrintable(QString::number(viewTop())));
    board.handScroll(0, -200);
    const qreal scrolledTop = viewTop();
    // Makes sure the scroll took effect. Had the view stayed at the top, the last check would pass
    // without any place having been remembered.
    QVERIFY(scrolledTop > -tall.height() / 2 + 150);
    board.nextScene();
    // The third page is half the viewport in both directions, so it is centred and the middle of
    // the view falls on the origin.
    QVERIFY(qAbs(viewMiddle().x()) <= 1 && qAbs(viewMiddle().y()) <= 1);
    board.previousScene();
    QVERIFY2(qAbs(viewTop() - scrolledTop) <= 1, qPrintable(QString::number(viewTop())));
}

// An import makes the pages after the first behind the board, which shows
// the document already: each is in the strip, the counter and the page
// buttons at once.
void tst_OvBoardControllerPages::pageMadeBehindTheBoardIsCounted()
{
    OvBoardController &board = mBoard->board;
    OvDocumentProxy *document = mBoard->showNewDocument(1);
    OvPageNavigationWidget *strip = board.paletteManager()->pageNavigationWidget();
    QLabel *counter = nullptr;
    // The counter is recognised by the slash in its text, since the strip holds other labels too.
    for (QLabel *label : strip->findChildren<QLabel *>()) {
        if (label->text().contains(QLatin1Char('/')))
            counter = label;
    }
    QVERIFY(counter);
    // With the title page on, numbering starts at 0: the single page reads "0 / 0", and three
    // pages read "0 / 2".
    QCOMPARE(counter->text(), QStringLiteral("0 / 0"));
    QVERIFY(!mBoard->window.nextPageButton->isEnabled());
    for (int index : {1, 2}) {
        // The page must exist in the document before the board is told of it. The board's own
        // addScene() is left out on purpose, as the page has to arrive from elsewhere.
        QVERIFY(OvPersistenceManager::instance()->createDocumentSceneAt(document, index, true));
        OvBoardServices::instance()->insertThumbPage(index);
    }
    QCOMPARE(counter->text(), QStringLiteral("0 / 2"));
    QCOMPARE(strip->navigator()->entries().size(), 3);
    QVERIFY(mBoard->window.nextPageButton->isEnabled());
    board.nextScene();
    QCOMPARE(board.activeSceneIndex(), 1);
}

void tst_OvBoardControllerPages::deleteScene_data()
{
    QTest::addColumn<int>("active");
    QTest::addColumn<int>("deleted");
    QTest::addColumn<int>("shown");
    // In each row the page before the deleted one is shown, whichever was active: deleting 3 while
    // 1 is active shows 2.
    QTest::newRow("page 3 of 5") << 3 << 3 << 2;
    QTest::newRow("the last page") << 4 << 4 << 3;
    QTest::newRow("a page after the one shown") << 1 << 3 << 2;
}

void tst_OvBoardControllerPages::deleteScene()
{
    QFETCH(int, active);
    QFETCH(int, deleted);
    QFETCH(int, shown);
    OvBoardController &board = mBoard->board;
    OvDocumentProxy *document = mBoard->showNewDocument(5);
    // Taken before the deletion, this list is the expected order; removing the deleted entry from
    // it gives the order the files must have.
    QList<QUuid> uuids;
    for (int i = 0; i < 5; ++i)
        uuids << mBoard->pageUuid(i);
    board.activateScene(active);
    // The page going away is never written, changed or not; a page left is.
    drawStroke(board.activeScene(), QPointF(0, 0));
    const QUuid drawnOn = uuids.at(active);

    board.deleteScene(deleted);

    QCOMPARE(document->pageCount(), 4);
    QCOMPARE(board.pageCount(), 4);
    QCOMPARE(board.activeSceneIndex(), shown);
    QCOMPARE(board.activeScene()->uuid(), uuids.at(shown));
    // The message counts from 1, so deleting index 3 reports page 4.
    QCOMPARE(mBoard->message(), QString("Page %1 deleted").arg(deleted + 1));
    uuids.removeAt(deleted);
    for (int i = 0; i < 4; ++i) {
        QCOMPARE(BoardFixture::storedUuid(document, i), uuids.at(i));
        std::unique_ptr<OvGraphicsScene> stored(OvSvgSubsetAdaptor::loadScene(document, i));
        // Where the page drawn on was deleted, its uuid is no longer in the list and no page may
        // hold a stroke. In the row that deletes another page, index 1 must hold it, which shows
        // that it was saved when the board left it.
        QCOMPARE(strokesOf(stored.get()), uuids.at(i) == drawnOn ? 1 : 0);
    }
    // The files after the deleted page move down by one, so the former last number must be free.
    QVERIFY(!QFileInfo::exists(BoardFixture::pagePath(document, 4)));
}

void tst_OvBoardControllerPages::deleteSceneInAOnePageDocumentDoesNothing()
{
    OvBoardController &board = mBoard->board;
    OvDocumentProxy *document = mBoard->showNewDocument(1);
    OvGraphicsScene *scene = board.activeScene();
    // A document keeps at least one page, and the scene shown must remain the same object.
    board.deleteScene(0);
    QCOMPARE(document->pageCount(), 1);
    QCOMPARE(board.activeScene(), scene);

    // With the title page on, the first page is the title page and stays.
    document = mBoard->showNewDocument(3);
    board.deleteScene(0);
    QCOMPARE(document->pageCount(), 3);
}

void tst_OvBoardControllerPages::firstPageWithoutTitlePage()
{
    OvSettings::settings()->dockPaletteTeacherGuideActivatePageZero->set(false);
    OvBoardController &board = mBoard->board;
    OvDocumentProxy *document = mBoard->showNewDocument(3);
    const QUuid second = mBoard->pageUuid(1);
    QCOMPARE(board.displayedPageNumber(), 1);
    // With the setting off page 0 is an ordinary page. None comes before it, so the page that
    // moves up to index 0 is shown.
    board.deleteScene(0);
    QCOMPARE(document->pageCount(), 2);
    QCOMPARE(board.activeSceneIndex(), 0);
    QCOMPARE(board.activeScene()->uuid(), second);
    QCOMPARE(BoardFixture::storedUuid(document, 0), second);
    QCOMPARE(mBoard->message(), QString("Page 1 deleted"));
    OvSettings::settings()->dockPaletteTeacherGuideActivatePageZero->set(true);
    // The number follows the setting at once: index 0 is displayed as 1 without a title page and
    // as 0 with one.
    QCOMPARE(board.displayedPageNumber(), 0);
}

void tst_OvBoardControllerPages::addAndDuplicate()
{
    OvBoardController &board = mBoard->board;
    OvDocumentProxy *document = mBoard->showNewDocument(2);
    const QUuid first = mBoard->pageUuid(0);
    const QUuid second = mBoard->pageUuid(1);
    // An old date makes the change visible: a later year below can only come from addScene().
    document->setMetaData(OvDocumentProxy::updatedAtKey, QStringLiteral("2001-01-01T00:00:00Z"));

    // The new page goes right after the active one: from index 0 it lands on 1, and the former
    // second page moves to 2.
    board.addScene();
    QCOMPARE(document->pageCount(), 3);
    QCOMPARE(board.activeSceneIndex(), 1);
    QVERIFY(board.activeScene()->isEmpty());
    QCOMPARE(mBoard->pageUuid(2), second);
    QVERIFY(document->lastUpdate().date().year() > 2001);

    // The stroke tells the copy from an empty new page. The copy of page 1 lands on 2 and is
    // shown, with a uuid of its own.
    drawStroke(board.activeScene(), QPointF(10, 10));
    QSignalSpy pages(&board, &OvBoardController::pageChanged);
    board.duplicateScene(1);
    QCOMPARE(document->pageCount(), 4);
    QCOMPARE(board.pageCount(), 4);
    QCOMPARE(board.activeSceneIndex(), 2);
    QVERIFY(pages.count() >= 1);
    QCOMPARE(strokesOf(board.activeScene()), 1);
    QVERIFY(board.activeScene()->uuid() != mBoard->pageUuid(1));
    QCOMPARE(mBoard->pageUuid(0), first);
    QCOMPARE(mBoard->pageUuid(3), second);

    // Outside board mode the slot does nothing.
    mBoard->controller->showDocument();
    board.duplicateScene();
    QCOMPARE(document->pageCount(), 4);
}

void tst_OvBoardControllerPages::moveSceneAnnouncesTheScene()
{
    OvBoardController &board = mBoard->board;
    OvDocumentProxy *document = mBoard->showNewDocument(4);
    QList<QUuid> uuids;
    for (int i = 0; i < 4; ++i)
        uuids << mBoard->pageUuid(i);
    board.activateScene(3);
    OvGraphicsScene *moved = board.activeScene();
    QSignalSpy scenes(&board, &OvBoardController::activeSceneChanged);
    // Pages a b c d become a d b c. The uuid list is moved the same way below and compared with
    // the files on disk.
    board.moveScene(3, 1);
    QCOMPARE(board.activeSceneIndex(), 1);
    // The page shown is the same scene: it is announced all the same.
    QCOMPARE(board.activeScene(), moved);
    QCOMPARE(scenes.count(), 1);
    uuids.move(3, 1);
    for (int i = 0; i < 4; ++i)
        QCOMPARE(BoardFixture::storedUuid(document, i), uuids.at(i));
}

void tst_OvBoardControllerPages::pageOfAnotherDocumentBringsItsFilesAlongOnly()
{
    OvBoardController &board = mBoard->board;
    OvPersistenceManager *persistence = OvPersistenceManager::instance();
    OvDocumentProxy *other = persistence->createNewDocument(QString(), QString(), true, QString(), 0, false);
    QTemporaryDir outside;
    QVERIFY(outside.isValid());
    QVERIFY(QDir().mkpath(other->persistencePath() + "/audios"));
    QVERIFY(writeFile(other->persistencePath() + "/audios/a.wav", "RIFF"));
    QVERIFY(writeFile(outside.filePath("secret.txt"), "secret"));

    // A page whose items name a sound of its document and a file outside it.
    OvGraphicsScene *source = persistence->loadDocumentScene(other, 0);
    OvGraphicsPixmapItem *inside = source->addPixmap(QPixmap(4, 4), nullptr);
    inside->delegate()->setAction(
        new OvGraphicsItemPlayAudioAction(other->persistencePath() + "/audios/a.wav", false));
    OvGraphicsPixmapItem *hostile = source->addPixmap(QPixmap(4, 4), nullptr);
    const QString escape = QDir(other->persistencePath()).relativeFilePath(outside.filePath("secret.txt"));
    // Checks the premise of the test: the path must lead out of the document's folder.
    QVERIFY(escape.startsWith("../"));
    hostile->delegate()->setAction(new OvGraphicsItemPlayAudioAction(escape, false));

    OvDocumentProxy *document = mBoard->showNewDocument(1);
    // Has to be set up before addScene(), and it is a check as well: Qt Test fails the test if the
    // message does not come.
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression("not copying .* outside its document"));
    board.addScene(source, false);
    QCOMPARE(document->pageCount(), 2);
    QCOMPARE(board.activeSceneIndex(), 1);
    // The board shows a copy, so that editing it leaves the other document alone.
    QVERIFY(board.activeScene() != source);
    // The page of the other document stays its own.
    QCOMPARE(persistence->loadDocumentScene(other, 0), source);
    // Four bytes is the length of "RIFF": the sound was copied whole, under the same relative
    // path.
    QCOMPARE(QFile(document->persistencePath() + "/audios/a.wav").size(), 4);
    // This is where the relative path leads when taken from the new document. If both documents
    // lie in the same folder, that is the original file itself, whose existence proves nothing,
    // hence the second half of the check.
    const QString leaked = QDir::cleanPath(document->persistencePath() + "/" + escape);
    QVERIFY(!QFileInfo::exists(leaked) || QFileInfo(leaked) == QFileInfo(outside.filePath("secret.txt")));
    QVERIFY(QDir(document->persistencePath()).entryList({"secret.txt"}, QDir::Files).isEmpty());
}

void tst_OvBoardControllerPages::clearingIsOneUndoStep_data()
{
    QTest::addColumn<QString>("slot");
    QTest::addColumn<int>("strokesLeft");
    QTest::newRow("page") << "clearScene" << 0;
    QTest::newRow("annotations") << "clearSceneAnnotation" << 0;
    // Strokes are annotations and not items, so clearing the items leaves both.
    QTest::newRow("items") << "clearSceneItems" << 2;
}

void tst_OvBoardControllerPages::clearingIsOneUndoStep()
{
    QFETCH(QString, slot);
    QFETCH(int, strokesLeft);
    OvBoardController &board = mBoard->board;
    mBoard->showNewDocument(1);
    drawStroke(board.activeScene(), QPointF(0, 0));
    drawStroke(board.activeScene(), QPointF(40, 40));
    const int before = mBoard->stack.count();
    // The slot is called by its name, and invokeMethod() returns false if the board has no such
    // slot, so a renamed one fails here.
    QVERIFY(QMetaObject::invokeMethod(&board, slot.toLatin1()));
    QCOMPARE(strokesOf(board.activeScene()), strokesLeft);
    // In the items row the page holds nothing that the slot would remove, so there is no step to
    // check. In the others a single undo must bring back both strokes.
    if (strokesLeft == 0) {
        QCOMPARE(mBoard->stack.count(), before + 1);
        mBoard->stack.undo();
        QCOMPARE(strokesOf(board.activeScene()), 2);
    }
}

void tst_OvBoardControllerPages::pageSizeSlots_data()
{
    QTest::addColumn<QString>("slot");
    QTest::newRow("wide") << "setWidePageSize";
    QTest::newRow("wide 16:10") << "setWidePageSize16_10";
    QTest::newRow("regular") << "setRegularPageSize";
}

void tst_OvBoardControllerPages::pageSizeSlots()
{
    QFETCH(QString, slot);
    OvBoardController &board = mBoard->board;
    OvDocumentProxy *document = mBoard->showNewDocument(1);
    // The rows differ in the slot alone: the expected size and the checked action are the same for
    // all three.
    const QSize settingsSize = OvSettings::settings()->pageSizeTable.value(1);
    QVERIFY(settingsSize.isValid());
    const QSize other = settingsSize + QSize(100, 50);
    QVERIFY(board.applyPageSize(other));
    // The return value tells whether the size changed, so the same size a second time gives false.
    QVERIFY(!board.applyPageSize(other));
    QCOMPARE(board.activeScene()->nominalSize(), other);
    QVERIFY(mBoard->window.actionCustomPageSize->isChecked());
    // The size chosen is also kept in the settings as the default page size.
    QCOMPARE(OvSettings::settings()->boardDefaultPageSize->get().toSize(), other);
    // Drops the step of the custom size, so that the slot's own step is the first one counted.
    mBoard->stack.clear();

    QVERIFY(QMetaObject::invokeMethod(&board, slot.toLatin1(), Q_ARG(bool, true)));
    QCOMPARE(board.activeScene()->nominalSize(), settingsSize);
    QVERIFY(mBoard->window.actionWidePageSize->isChecked());
    QCOMPARE(mBoard->stack.count(), 1);
    mBoard->stack.undo();
    QCOMPARE(board.activeScene()->nominalSize(), other);
    mBoard->stack.redo();
    QCOMPARE(board.activeScene()->nominalSize(), settingsSize);

    // A page of that size already: no step.
    QVERIFY(QMetaObject::invokeMethod(&board, slot.toLatin1(), Q_ARG(bool, false)));
    QCOMPARE(mBoard->stack.count(), 1);
    Q_UNUSED(document);
}

void tst_OvBoardControllerPages::damagedDocumentOpensOnWhatCanBeRead()
{
    OvSettings::settings()->dockPaletteTeacherGuideActivatePageZero->set(false);
    OvBoardController &board = mBoard->board;
    OvDocumentProxy *document = mBoard->showNewDocument(3);
    const QUuid second = mBoard->pageUuid(1);
    // A board that shows another document: the damaged page cannot be shown.
    mBoard->showNewDocument(1);
    OvGraphicsScene *shown = board.activeScene();
    // Scenes kept in memory would hide the damage; without them the page has to be read from its
    // file again. Posted deletions are carried out at once, because no event loop runs between
    // these lines.
    OvPersistenceManager::instance()->sceneCache().removeAllScenes(document);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(writeFile(BoardFixture::pagePath(document, 0), "\x89PNG not a page at all"));
    board.activateDocumentScene(document, 0, false, false);
    QCOMPARE(board.activeScene(), shown);
    QCOMPARE(mBoard->message(), QString("Page 1 could not be read"));

    // A board that shows nothing yet opens on the first page it can read.
    OvBoardController fresh(&mBoard->window);
    // With no page to stay on, the board passes over index 0 and settles on index 1.
    fresh.activateDocumentScene(document, 0, false, false);
    QVERIFY(fresh.activeScene());
    QCOMPARE(fresh.activeSceneIndex(), 1);
    QCOMPARE(fresh.activeScene()->uuid(), second);
    OvSettings::settings()->dockPaletteTeacherGuideActivatePageZero->set(true);
}

void tst_OvBoardControllerPages::failedSaveKeepsThePageAndSaysSo()
{
    OvBoardController &board = mBoard->board;
    OvDocumentProxy *document = mBoard->showNewDocument(2);
    OvGraphicsScene *scene = board.activeScene();
    drawStroke(scene, QPointF(0, 0));
    // A folder where the page file goes: no one can write the page there.
    const QString page = BoardFixture::pagePath(document, 0);
    // The file has to go first, since mkpath() cannot make a folder where a file of that name
    // exists.
    QVERIFY(QFile::remove(page));
    QVERIFY(QDir().mkpath(page));
    board.nextScene();
    QCOMPARE(mBoard->message(), QString("The page could not be saved"));
    // The page stays marked as modified, so leaving it again tries another save and the stroke is
    // not taken for stored.
    QVERIFY(scene->isModified());
    // Back on the page, the stroke is there.
    QVERIFY(QDir().rmdir(page));
    board.previousScene();
    // The same object comes back. There is no page file to read at this point, so the stroke
    // survives only because the scene was kept in memory.
    QCOMPARE(board.activeScene(), scene);
    QCOMPARE(strokesOf(scene), 1);
}

QTEST_MAIN(tst_OvBoardControllerPages)
#include "tst_OvBoardControllerPages.moc"
