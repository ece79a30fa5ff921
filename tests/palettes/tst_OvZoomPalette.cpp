/*
 * Runs the zoom palette and the stylus palette on a board in a window that is really shown, built
 * anew with a two-page document for each test. zoomTo drives the board controller, and the tests
 * then read the palette's text, visibility and geometry. Clicks on palette buttons go the other
 * way and are checked on the board or drawing controller. Near a zoom of 1 the palette hides only
 * after a delay, so the tests either wait longer than that or poll for it.
 */
#include "../board/BoardFixture.h"

#include "app/OvSettings.h"
#include "board/OvStylusTool.h"
#include "palettes/OvActionPaletteButton.h"
#include "palettes/OvStylusPalette.h"
#include "palettes/OvZoomPalette.h"

#include <QAction>
#include <QPushButton>
#include <QStandardPaths>
#include <QtTest>

#include <memory>

namespace {

// Gives the scene point now under the middle of the viewport. It has to be asked for again before
// each zoom, as the mapping changes with the view.
QPointF viewCentre(const QGraphicsView *view)
{
    return view->mapToScene(view->viewport()->rect().center());
}

} // namespace

// The zoom palette and user 0's stylus palette on the board the
// application makes: zoom texts and hiding, the reset button, the tools.
class tst_OvZoomPalette : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void zoomText_data();
    void zoomText();
    void zoomingAgainWithinTheDelayKeepsIt();
    void clickingTheTextKeepsTheBottomEdge();
    void resetButtonRestoresTheZoom();
    void newPageRefreshesTheText();
    void boardHasUserZerosStylusPalette();
    void stylusButtonsChooseUserZerosTool();
    void doubleClickOnZoomRestoresTheZoom();

private:
    void zoomTo(qreal zoom);
    // Asked of the manager on each call, because the board and its palettes are replaced between
    // tests; usable only between init and cleanup.
    OvZoomPalette *palette() const { return mBoard->board.paletteManager()->zoomPalette(); }

    std::unique_ptr<BoardFixture> mBoard;
};

void tst_OvZoomPalette::initTestCase()
{
    // Has to come before the settings are read: it sends the standard paths to test locations,
    // away from the user's own configuration.
    QStandardPaths::setTestModeEnabled(true);
    OvSettings::settings()->init();
}

void tst_OvZoomPalette::init()
{
    mBoard = std::make_unique<BoardFixture>();
    // The second page is there for newPageRefreshesTheText, which moves to scene 1.
    mBoard->showNewDocument(2);
    mBoard->window.show();
    // Visibility, geometry and mouse clicks mean something only once the window is on screen. A
    // failed check here in init skips the test function.
    QVERIFY(QTest::qWaitForWindowExposed(&mBoard->window));
    QVERIFY(palette());
}

void tst_OvZoomPalette::cleanup()
{
    mBoard.reset();
}

void tst_OvZoomPalette::zoomTo(qreal zoom)
{
    OvBoardController &board = mBoard->board;
    // The controller takes a factor and not a target, so the target is divided by the current
    // zoom: from 2.0 to 1.0 the factor is 0.5.
    board.zoom(zoom / board.currentZoom(), viewCentre(board.controlView()));
    // Dividing and multiplying again can be off in the last bits, hence the tolerance.
    QVERIFY(qAbs(board.currentZoom() - zoom) < 1e-9);
}

void tst_OvZoomPalette::zoomText_data()
{
    QTest::addColumn<qreal>("zoom");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("staysVisible");
    // Plain rounding would not give "1.0 x" for this row or the next: 1.05 is stored slightly
    // above its decimal value and would round to 1.1, 0.95 slightly below and would round to 0.9.
    // A zoom this close to 1 has to read as 1.0, and the palette then goes away.
    QTest::newRow("about 1, a little more") << 1.05 << "1.0 x" << false;
    QTest::newRow("about 1, a little less") << 0.95 << "1.0 x" << false;
    // This row and the next lie just outside that range, one on each side of 1, so the palette
    // shows the real value and stays.
    QTest::newRow("1.1 is zoomed") << 1.1 << "1.1 x" << true;
    QTest::newRow("0.9 is zoomed") << 0.9 << "0.9 x" << true;
    QTest::newRow("two and a half") << 2.5 << "2.5 x" << true;
}

void tst_OvZoomPalette::zoomText()
{
    QFETCH(qreal, zoom);
    QFETCH(QString, text);
    QFETCH(bool, staysVisible);
    QVERIFY(palette()->isHidden());
    zoomTo(zoom);
    QCOMPARE(palette()->zoomText(), text);
    if (staysVisible) {
        QVERIFY(palette()->isVisible());
        // Longer than the half-second delay, so a hide started by mistake would have happened by
        // now.
        QTest::qWait(700);
        QVERIFY(palette()->isVisible());
    } else {
        // Half a second later it has gone.
        QTRY_VERIFY_WITH_TIMEOUT(palette()->isHidden(), 2000);
    }
}

void tst_OvZoomPalette::zoomingAgainWithinTheDelayKeepsIt()
{
    zoomTo(2.0);
    QVERIFY(palette()->isVisible());
    // Coming back to 1 starts the delayed hide. The next zoom follows within the delay and has to
    // cancel it, or the palette would vanish during the wait at a zoom of 2.
    zoomTo(1.0);
    QCOMPARE(palette()->zoomText(), QStringLiteral("1.0 x"));
    zoomTo(2.0);
    QTest::qWait(700);
    QVERIFY(palette()->isVisible());
    QCOMPARE(palette()->zoomText(), QStringLiteral("2.0 x"));
}

void tst_OvZoomPalette::clickingTheTextKeepsTheBottomEdge()
{
    zoomTo(2.0);
    const int bottom = palette()->geometry().bottom();
    const int height = palette()->height();
    // value(0) gives null instead of asserting when there is no button, and the next line checks
    // for it. The text button comes first among the palette's children.
    auto *text = palette()->findChildren<QPushButton *>().value(0);
    QVERIFY(text && text->text() == QStringLiteral("2.0 x"));
    QVERIFY(palette()->isResetButtonShown());

    QTest::mouseClick(text, Qt::LeftButton);
    // Without the reset button the palette is lower, so it has to move down by the lost height for
    // its bottom edge to stay put; the second click undoes both.
    QVERIFY(!palette()->isResetButtonShown());
    QVERIFY(palette()->height() < height);
    QCOMPARE(palette()->geometry().bottom(), bottom);

    QTest::mouseClick(text, Qt::LeftButton);
    QVERIFY(palette()->isResetButtonShown());
    QCOMPARE(palette()->height(), height);
    QCOMPARE(palette()->geometry().bottom(), bottom);
}

void tst_OvZoomPalette::resetButtonRestoresTheZoom()
{
    zoomTo(2.5);
    QList<QPushButton *> buttons = palette()->findChildren<QPushButton *>();
    // Checked before at(1), which needs a second entry.
    QCOMPARE(buttons.size(), 2);
    QPushButton *reset = buttons.at(1);
    QCOMPARE(reset->iconSize(), QSize(42, 42));
    QVERIFY(!reset->icon().isNull());
    // The reset button lies above the text.
    QVERIFY(reset->y() < buttons.at(0)->y());

    QTest::mouseClick(reset, Qt::LeftButton);
    QCOMPARE(mBoard->board.currentZoom(), 1.0);
    QCOMPARE(palette()->zoomText(), QStringLiteral("1.0 x"));
    QTRY_VERIFY_WITH_TIMEOUT(palette()->isHidden(), 2000);
}

void tst_OvZoomPalette::newPageRefreshesTheText()
{
    zoomTo(2.0);
    const QString before = palette()->zoomText();
    // Shown again by the page change even after being hidden by hand.
    palette()->OvFloatingPalette::hide();
    // Index 1 is the second page. The change of page keeps the zoom of 2, so the refreshed text
    // equals the one from before.
    mBoard->board.activateScene(1);
    QCOMPARE(palette()->zoomText(), QString::number(mBoard->board.currentZoom(), 'f', 1) + " x");
    QCOMPARE(palette()->zoomText(), before);
    QVERIFY(palette()->isVisible());
}

void tst_OvZoomPalette::boardHasUserZerosStylusPalette()
{
    // The start-up's empty entries are replaced by user 0's palette.
    QCOMPARE(OvApplication::stylusPalettes.size(), 1);
    OvStylusPalette *stylus = OvBoardPaletteManager::stylusPalette(0);
    QVERIFY(stylus);
    // The geometry of a child is in its parent's coordinates, which is why it can be compared with
    // the parent's rect below.
    QCOMPARE(stylus->parentWidget(), mBoard->board.controlContainer());
    QVERIFY(stylus->isVisible());
    // Inside the board, below the zoom palette.
    QVERIFY(stylus->parentWidget()->rect().contains(stylus->geometry()));
    // The children of a widget are listed in stacking order, the lowest first, so a smaller index
    // means lying underneath.
    const QList<QObject *> children = stylus->parentWidget()->children();
    QVERIFY(children.indexOf(stylus) < children.indexOf(palette()));
    QVERIFY(!OvBoardPaletteManager::stylusPalette(1));
}

void tst_OvZoomPalette::stylusButtonsChooseUserZerosTool()
{
    OvStylusPalette *stylus = OvBoardPaletteManager::stylusPalette(0);
    OvDrawingController *user = OvDrawingController::drawingController(0);
    // Starting from the pen makes each of the later choices a real change of tool.
    user->setStylusTool(OvStylusTool::Pen);
    QVERIFY(stylus->buttonForAction(stylus->penAction())->isChecked());

    QTest::mouseClick(stylus->buttonForAction(stylus->markerAction()), Qt::LeftButton);
    QCOMPARE(user->stylusTool(), int(OvStylusTool::Marker));
    QTest::mouseClick(stylus->buttonForAction(stylus->eraserAction()), Qt::LeftButton);
    QCOMPARE(user->stylusTool(), int(OvStylusTool::Eraser));
    // A tool chosen elsewhere is checked on the palette.
    mBoard->window.actionSelector->trigger();
    QCOMPARE(user->stylusTool(), int(OvStylusTool::Selector));
    QVERIFY(stylus->buttonForAction(stylus->selectorAction())->isChecked());
}

void tst_OvZoomPalette::doubleClickOnZoomRestoresTheZoom()
{
    zoomTo(3.0);
    OvStylusPalette *stylus = OvBoardPaletteManager::stylusPalette(0);
    // The single click chooses the zoom-in tool. The double click then has to bring the zoom back
    // to 1 and still leave that tool chosen.
    QTest::mouseClick(stylus->buttonForAction(stylus->zoomInAction()), Qt::LeftButton);
    QTest::mouseDClick(stylus->buttonForAction(stylus->zoomInAction()), Qt::LeftButton);
    QCOMPARE(mBoard->board.currentZoom(), 1.0);
    QCOMPARE(OvDrawingController::drawingController(0)->stylusTool(), int(OvStylusTool::ZoomIn));
}

QTEST_MAIN(tst_OvZoomPalette)
#include "tst_OvZoomPalette.moc"
