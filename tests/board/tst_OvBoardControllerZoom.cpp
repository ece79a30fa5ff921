/*
 * Drives a real board controller and its two views through zooming, scrolling, page changes and
 * tool double clicks, and checks the view transforms, the scroll bars and the signals sent. Each
 * case gets its own fixture with a shown window, since scroll ranges and centres depend on the
 * size the view has on screen. Cases set up a starting zoom first and attach their signal spies
 * afterwards, so that the counts cover just the calls under test. Positions are compared with a
 * tolerance of a few units, because scroll bars and view coordinates hold whole pixels.
 */
#include "BoardFixture.h"

#include "app/OvSetting.h"
#include "app/OvSettings.h"
#include "board/OvStylusTool.h"
#include "scene/OvGraphicsPixmapItem.h"

#include <QScrollBar>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QtTest>

namespace {

// A picture that counts how often it was selected.
class SelectionCounter : public OvGraphicsPixmapItem
{
public:
    int selections = 0;

protected:
    QVariant itemChange(GraphicsItemChange change, const QVariant &value) override
    {
        // Qt sends this change only when the selected state really flips, so a second selection is
        // counted only if the item was deselected in between.
        if (change == ItemSelectedHasChanged && value.toBool())
            ++selections;
        return OvGraphicsPixmapItem::itemChange(change, value);
    }
};

// The scene point under the middle pixel of the viewport; that pixel is a whole number, so the
// result can be off by a fraction of the true centre.
QPointF viewCentre(const QGraphicsView *view)
{
    return view->mapToScene(view->viewport()->rect().center());
}

} // namespace

// Zoom and scrolling of the control view, which the display view follows,
// and the view state each page keeps.
class tst_OvBoardControllerZoom : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void zoomInStopsAtNine_data();
    void zoomInStopsAtNine();
    void zoomOutWhenThePageFitsOnlyBeeps();
    void zoomKeepsThePointInPlace();
    void zoomRestore();
    void zoomWithoutViews();
    void handScrollNudges();
    void displayViewFollows();
    void zoomStaysAcrossPagesAndScrollingIsThePages();
    void doubleClickedTools();

private:
    // Made anew by init() for every test function and every data row, so no zoom or page change
    // leaks from one into the next.
    std::unique_ptr<BoardFixture> mBoard;
};

void tst_OvBoardControllerZoom::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    OvSettings::settings()->init();
    // The expected values below, 1.41 and 1 / 1.41, rest on this step factor.
    OvSettings::settings()->boardZoomFactor->set(1.41);
}

void tst_OvBoardControllerZoom::init()
{
    mBoard = std::make_unique<BoardFixture>();
    mBoard->showNewDocument(2);
    mBoard->window.show();
    // Waits until the window is really on screen, as the view has its final size and scroll ranges
    // only after layout.
    QVERIFY(QTest::qWaitForWindowExposed(&mBoard->window));
}

void tst_OvBoardControllerZoom::cleanup()
{
    mBoard.reset();
}

void tst_OvBoardControllerZoom::zoomInStopsAtNine_data()
{
    QTest::addColumn<qreal>("from");
    QTest::addColumn<qreal>("expected"); // 0: nothing happens
    QTest::newRow("one step") << 1.0 << 1.41;
    // 8 * 1.41 would be 11.28, so the step is cut to 9. Starting at exactly 9 still reports a zoom
    // of 9, while a start above 9 is left alone.
    QTest::newRow("clamped from 8") << 8.0 << 9.0;
    QTest::newRow("already at 9") << 9.0 << 9.0;
    QTest::newRow("above 9") << 9.5 << 0.0;
}

void tst_OvBoardControllerZoom::zoomInStopsAtNine()
{
    QFETCH(qreal, from);
    QFETCH(qreal, expected);
    OvBoardController &board = mBoard->board;
    // Set on the view directly, past the controller, which lets a row start above the limit.
    board.controlView()->setTransform(QTransform::fromScale(from, from));
    QSignalSpy zooms(&board, &OvBoardController::zoomChanged);
    QSignalSpy viewports(&board, &OvBoardController::controlViewportChanged);
    board.zoomIn();
    if (expected == 0) {
        QCOMPARE(zooms.count(), 0);
        QCOMPARE(board.controlView()->transform().m11(), from);
        return;
    }
    QCOMPARE(zooms.count(), 1);
    QCOMPARE(zooms.first().first().toReal(), expected);
    QCOMPARE(board.currentZoom(), expected);
    QCOMPARE(board.controlView()->transform().m22(), expected);
    QCOMPARE(viewports.count(), 1);
    QCOMPARE(mBoard->services.currentZoom(), expected);
}

void tst_OvBoardControllerZoom::zoomOutWhenThePageFitsOnlyBeeps()
{
    OvBoardController &board = mBoard->board;
    QGraphicsView *view = board.controlView();
    // The board is ten views wide: at a tenth the whole of it is in view.
    view->setTransform(QTransform::fromScale(0.1, 0.1));
    // A maximum of 0 on both bars means there is nothing left to scroll to.
    QCOMPARE(view->horizontalScrollBar()->maximum(), 0);
    QCOMPARE(view->verticalScrollBar()->maximum(), 0);
    QSignalSpy zooms(&board, &OvBoardController::zoomChanged);
    board.zoomOut();
    QCOMPARE(zooms.count(), 0);
    QCOMPARE(view->transform().m11(), 0.1);

    // At scale 1 the board is larger than the view again, so one step out goes through, to about
    // 0.709.
    view->setTransform(QTransform());
    board.zoomOut();
    QCOMPARE(zooms.count(), 1);
    QVERIFY(qFuzzyCompare(board.currentZoom(), 1 / 1.41));
}

void tst_OvBoardControllerZoom::zoomKeepsThePointInPlace()
{
    OvBoardController &board = mBoard->board;
    QGraphicsView *view = board.controlView();
    const QPointF point(120, -80);
    const QPointF onScreen = view->mapFromScene(point);
    const QPointF centre = viewCentre(view);
    // The factor multiplies the current zoom: 1 * 2 gives 2, and 2 * 0.5 below gives 1 again.
    board.zoom(2, point);
    QCOMPARE(board.currentZoom(), 2.0);
    QVERIFY((QPointF(view->mapFromScene(point)) - onScreen).manhattanLength() <= 2);
    board.zoom(0.5, point);
    QCOMPARE(board.currentZoom(), 1.0);
    // Within the whole pixels the scroll bars move by.
    QVERIFY((viewCentre(view) - centre).manhattanLength() <= 4);
}

void tst_OvBoardControllerZoom::zoomRestore()
{
    OvBoardController &board = mBoard->board;
    auto *item = new SelectionCounter;
    item->setPixmap(QPixmap(20, 20));
    // Without this flag Qt ignores setSelected(true) and the count would stay at 0.
    item->setFlag(QGraphicsItem::ItemIsSelectable);
    board.activeScene()->addItem(item, true);
    item->setSelected(true);
    QCOMPARE(item->selections, 1);
    board.zoom(3, QPointF(50, 50));
    QSignalSpy zooms(&board, &OvBoardController::zoomChanged);
    board.zoomRestore();
    QCOMPARE(board.currentZoom(), 1.0);
    QCOMPARE(zooms.count(), 1);
    QCOMPARE(zooms.first().first().toReal(), 1.0);
    QVERIFY((viewCentre(board.controlView()) - QPointF(0, 0)).manhattanLength() <= 2);
    // Selected again, so that its frame is made at the new scale.
    QVERIFY(item->isSelected());
    QCOMPARE(item->selections, 2);
}

// A controller built from the window alone, not through the fixture, reports zoom 1 and must take
// these calls without sending zoomChanged.
void tst_OvBoardControllerZoom::zoomWithoutViews()
{
    OvBoardController board(&mBoard->window);
    QCOMPARE(board.currentZoom(), 1.0);
    QSignalSpy zooms(&board, &OvBoardController::zoomChanged);
    board.zoomIn();
    board.zoomRestore();
    board.handScroll(5, 5);
    QCOMPARE(zooms.count(), 0);
}

void tst_OvBoardControllerZoom::handScrollNudges()
{
    OvBoardController &board = mBoard->board;
    board.zoom(2, QPointF());
    const QPointF centre = viewCentre(board.controlView());
    QSignalSpy viewports(&board, &OvBoardController::controlViewportChanged);
    // The two scrolls cancel out, yet each must announce a viewport change, and the centre must
    // end where it began.
    board.handScroll(1.0, 0);
    board.handScroll(-1.0, 0);
    QCOMPARE(viewports.count(), 2);
    QVERIFY((viewCentre(board.controlView()) - centre).manhattanLength() <= 1);
}

void tst_OvBoardControllerZoom::displayViewFollows()
{
    OvBoardController &board = mBoard->board;
    QGraphicsView *display = board.displayView();
    display->resize(800, 600);
    const QSize page = board.activeScene()->nominalSize();
    QVERIFY(page.width() > 0 && page.height() > 0);
    board.zoom(2, QPointF(30, 30));
    // The smaller ratio lets the whole page fit: a page of 1600 by 1000 gives min(0.5, 0.6) = 0.5,
    // so the display's scale is 1.0 at zoom 2 and 0.5 after the restore.
    const qreal fit = qMin(800.0 / page.width(), 600.0 / page.height());
    QVERIFY(qFuzzyCompare(display->transform().m11(), 2 * fit));
    board.zoomRestore();
    QVERIFY(qFuzzyCompare(display->transform().m11(), fit));
}

void tst_OvBoardControllerZoom::zoomStaysAcrossPagesAndScrollingIsThePages()
{
    OvBoardController &board = mBoard->board;
    QGraphicsView *view = board.controlView();
    board.zoom(2, QPointF());
    view->horizontalScrollBar()->setValue(view->horizontalScrollBar()->value() + 300);
    // Read back instead of computed, because the scroll bar limits the value to its range.
    const int scrolled = view->horizontalScrollBar()->value();
    board.nextScene();
    QCOMPARE(board.activeSceneIndex(), 1);
    QCOMPARE(board.currentZoom(), 2.0);
    board.previousScene();
    // The page left keeps its scroll positions in its view state.
    QCOMPARE(board.activeScene()->viewState().horizontalPosition, scrolled);
    board.restoreViewState();
    QCOMPARE(view->horizontalScrollBar()->value(), scrolled);
    QCOMPARE(board.currentZoom(), 2.0);
}

void tst_OvBoardControllerZoom::doubleClickedTools()
{
    OvBoardController &board = mBoard->board;
    board.zoom(4, QPointF(200, 100));
    // Hand recentres and keeps the zoom of 4, ZoomOut returns to 1, and Pen, below, leaves the
    // zoom as it is.
    board.stylusToolDoubleClicked(OvStylusTool::Hand);
    QCOMPARE(board.currentZoom(), 4.0);
    QVERIFY((viewCentre(board.controlView()) - QPointF(0, 0)).manhattanLength() <= 1);
    QCOMPARE(board.activeScene()->viewCenter(), QPointF(0, 0));
    board.stylusToolDoubleClicked(OvStylusTool::ZoomOut);
    QCOMPARE(board.currentZoom(), 1.0);
    board.zoom(2, QPointF());
    board.stylusToolDoubleClicked(OvStylusTool::Pen);
    QCOMPARE(board.currentZoom(), 2.0);
}

// The include after it brings in the meta-object code, needed here because the Q_OBJECT class is
// declared in a source file.
QTEST_MAIN(tst_OvBoardControllerZoom)
#include "tst_OvBoardControllerZoom.moc"
