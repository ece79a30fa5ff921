/*
 * Clicks through a drawing palette on a shown board window and checks the sub-palettes, the stylus
 * tool and the shape factory together. A button opens its sub-palette, closes the one that was
 * open and may select a tool; a choice inside goes to the factory and back onto the button. The
 * board and window are rebuilt for each test, and the palette is opened through the toolbar
 * button. Placement is checked on separate palettes that the test moves itself.
 */
#include "../board/BoardFixture.h"

#include "app/OvSettings.h"
#include "board/OvStylusTool.h"
#include "delegates/OvEditableGraphicsPolygonItem.h"
#include "delegates/OvShapeFactory.h"
#include "palettes/OvActionPaletteButton.h"
#include "palettes/OvDrawingPalette.h"
#include "palettes/OvShapesPalette.h"

#include <QAction>
#include <QButtonGroup>
#include <QStandardPaths>
#include <QtTest>

#include <memory>

// User 0's drawing palette on the board the application makes: which
// sub-palette its buttons open, where, and what they tell the shape factory.
class tst_OvDrawingPalette : public QObject
{
    Q_OBJECT

    std::unique_ptr<BoardFixture> mBoard;

    OvDrawingPalette *palette() const { return mBoard->board.paletteManager()->drawingPalette(); }
    OvShapeFactory *factory() const { return mBoard->board.shapeFactory(); }
    // The tests rely on this order: 0 is the shapes button, 2 leads to the polygon and 4 is the
    // fill button.
    QAbstractButton *button(int index) const { return palette()->subPaletteButtons().at(index); }
    OvAbstractSubPalette *sub(int index) const { return palette()->subPalette(button(index)); }
    int tool() const { return OvDrawingController::drawingController(0)->stylusTool(); }

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        OvSettings::settings()->init();
    }

    void init()
    {
        mBoard = std::make_unique<BoardFixture>();
        mBoard->showNewDocument(1);
        mBoard->window.show();
        // isVisible() is true only when all parents are shown too, so the window has to be up
        // before any palette is checked.
        QVERIFY(QTest::qWaitForWindowExposed(&mBoard->window));
        QVERIFY(palette());
        mBoard->window.boardDrawingButton->setChecked(true);
        QVERIFY(palette()->isVisible());
    }

    void cleanup() { mBoard.reset(); }

    void sevenSubPalettesAndTheFillModeButton()
    {
        QCOMPARE(palette()->objectName(), QStringLiteral("DrawingPalette"));
        QCOMPARE(palette()->subPaletteButtons().size(), 7);
        QVERIFY(qobject_cast<OvShapesPalette *>(sub(0)));
        for (int i = 0; i < 7; ++i) {
            // isHidden() reads the widget's own state, so a parent that is not shown cannot make
            // this pass.
            QVERIFY(sub(i)->isHidden());
            QCOMPARE(sub(i)->parentButton(), button(i));
        }
    }

    void theShapesButtonOpensAndClosesItsSubPalette()
    {
        button(0)->click();
        QVERIFY(sub(0)->isVisible());
        QCOMPARE(tool(), int(OvStylusTool::ShapeDrawing));
        QCOMPARE(factory()->shapeKind(0), int(OvShapeFactory::Ellipse));
        button(0)->click();
        QVERIFY(sub(0)->isHidden());
        // Closing the sub-palette must not drop the shape that opening it selected.
        QCOMPARE(factory()->shapeKind(0), int(OvShapeFactory::Ellipse));

        // Another button closes the open sub-palette.
        button(3)->click();
        QVERIFY(sub(3)->isVisible());
        button(4)->click();
        QVERIFY(sub(3)->isHidden());
        QVERIFY(sub(4)->isVisible());
    }

    void aChoiceGoesOntoTheFamilyButton()
    {
        button(0)->click();
        OvActionPaletteButton *circle = static_cast<OvActionPalette *>(sub(0))->buttons().at(1);
        circle->click();
        QVERIFY(sub(0)->isHidden());
        QCOMPARE(factory()->shapeKind(0), int(OvShapeFactory::Circle));
        QCOMPARE(static_cast<QToolButton *>(button(0))->defaultAction(), circle->defaultAction());
        // A single action shows that the earlier choice was replaced and not kept beside the new
        // one.
        QCOMPARE(button(0)->actions().size(), 1);
        // Opening it again selects the circle again.
        factory()->desactivate(0);
        button(0)->click();
        QCOMPARE(factory()->shapeKind(0), int(OvShapeFactory::Circle));
    }

    void changeFillEndsThePolygonAndLeavesTheFamiliesUnchecked()
    {
        button(2)->click();
        QCOMPARE(factory()->shapeKind(0), int(OvShapeFactory::Polygon));
        // Mouse events carry view coordinates, so the scene point is converted before the press
        // goes straight to the factory.
        const QPoint at = mBoard->board.controlView()->mapFromScene(QPointF(0, 0));
        QMouseEvent press(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        factory()->onMousePress(&press, 0);
        auto *polygon = dynamic_cast<OvEditableGraphicsPolygonItem *>(factory()->currentShape());
        QVERIFY(polygon);

        palette()->changeFillAction()->trigger();
        QCOMPARE(tool(), int(OvStylusTool::Fill));
        QCOMPARE(factory()->shapeKind(0), int(OvShapeFactory::NoShape));
        // Leaving for the fill tool has to end the unfinished polygon, or later presses could
        // still add to it.
        QVERIFY(!factory()->currentShape());
        for (int i = 0; i < 3; ++i)
            QVERIFY(!button(i)->isChecked());
    }

    void subPalettesOpenOnTheSideWithRoom_data()
    {
        QTest::addColumn<int>("splitMode");
        QTest::addColumn<bool>("toTheLeft");
        QTest::newRow("one user") << 0 << true;
        QTest::newRow("two users") << 1 << true;
        QTest::newRow("three users") << 2 << false;
        QTest::newRow("four users") << 3 << false;
    }
    void subPalettesOpenOnTheSideWithRoom()
    {
        QFETCH(int, splitMode);
        QFETCH(bool, toTheLeft);
        OvDrawingPalette vertical(mBoard->board.controlContainer(), Qt::Vertical, 0);
        QWidget *board = vertical.parentWidget();
        // On a board 1200 wide the palette starts at 900, which leaves more room on its left than
        // on its right.
        vertical.move(board->width() * 3 / 4, 100);
        OvApplicationController::splitMode = splitMode;
        vertical.updateSubPalettesPosition();
        // The split mode is shared by the whole program, so it is put back before the first check,
        // which would leave the function on failure.
        OvApplicationController::splitMode = 0;
        QAbstractButton *fill = vertical.subPaletteButtons().at(4);
        OvAbstractSubPalette *fillPalette = vertical.subPalette(fill);
        // The two touch without a gap. With the palette at 900 and 50 wide, a sub-palette 200 wide
        // starts at 700 on the left or at 950 on the right.
        const int expectedX = toTheLeft ? vertical.x() - fillPalette->width() : vertical.x() + vertical.width();
        QCOMPARE(fillPalette->x(), expectedX);
        // Centred on its button: palette at 100, button at 160 and 40 high, sub-palette 120 high
        // gives 100 + 160 + 20 - 60 = 220. Each half is rounded down on its own, so the terms
        // should not be merged.
        QCOMPARE(fillPalette->y(), vertical.y() + fill->y() + fill->height() / 2 - fillPalette->height() / 2);

        // A horizontal palette in the lower half opens them above itself.
        OvDrawingPalette horizontal(board, Qt::Horizontal, 0);
        horizontal.move(10, board->height() * 3 / 4);
        horizontal.updateSubPalettesPosition();
        OvAbstractSubPalette *first = horizontal.subPalette(horizontal.subPaletteButtons().at(0));
        QCOMPARE(first->y(), horizontal.y() - first->height());
    }

    void anOpenSubPaletteFollowsTheDraggedPalette()
    {
        palette()->move(100, 100);
        button(4)->click();
        QVERIFY(sub(4)->isVisible());
        const QPoint before = sub(4)->pos();
        const QPoint grip(8, 8);
        QTest::mousePress(palette(), Qt::LeftButton, Qt::NoModifier, grip);
        // A move names no button as its cause but the left one as held, which marks it as a drag.
        // The global point is given as well, since local ones shift along with the palette.
        QMouseEvent move(QEvent::MouseMove, grip + QPoint(30, 0), palette()->mapToGlobal(grip + QPoint(30, 0)),
                         Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(palette(), &move);
        QTest::mouseRelease(palette(), Qt::LeftButton, Qt::NoModifier, grip + QPoint(30, 0));
        QCOMPARE(sub(4)->pos(), before + QPoint(30, 0));

        palette()->hide();
        // Hiding a parent does not change a child's own hidden state, so this holds only if the
        // sub-palette itself was hidden.
        QVERIFY(sub(4)->isHidden());
    }
};

QTEST_MAIN(tst_OvDrawingPalette)
#include "tst_OvDrawingPalette.moc"
