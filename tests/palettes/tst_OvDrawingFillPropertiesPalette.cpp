/*
 * Clicks the buttons of fill and arrow palettes and checks that the button states, the shape
 * factory's settings for user 0 and the selected shapes agree. Every test gets a new board whose
 * page holds one selected rectangle and one selected line. A palette takes its first colour from
 * the factory when it is built, so tests that need a known colour set it before that. Colour
 * dialogs are modal, so whatever answers them has to exist before the click that opens them.
 */
#include "../board/BoardFixture.h"
#include "../OvModalAnswerer.h"

#include "app/OvSettings.h"
#include "delegates/Ov3HEditableGraphicsRectItem.h"
#include "delegates/OvEditableGraphicsLineItem.h"
#include "delegates/OvShapeFactory.h"
#include "palettes/OvActionPaletteButton.h"
#include "palettes/OvColorPickerButton.h"
#include "palettes/OvDrawingArrowsPropertiesPalette.h"
#include "palettes/OvDrawingFillPropertiesPalette.h"

#include <QAction>
#include <QColorDialog>
#include <QStandardPaths>
#include <QtTest>

#include <memory>

// The fill and arrow sub-palettes on the board the application makes: what
// their clicks hand the shape factory and do to the selected shapes.
class tst_OvDrawingFillPropertiesPalette : public QObject
{
    Q_OBJECT

    std::unique_ptr<BoardFixture> mBoard;
    // Set anew by init() for each test and not deleted by this class; they must not be used once
    // cleanup() has dropped the board.
    Ov3HEditableGraphicsRectItem *mRect = nullptr;
    OvEditableGraphicsLineItem *mLine = nullptr;

    OvShapeFactory *factory() const { return mBoard->board.shapeFactory(); }
    static std::unique_ptr<OvModalAnswerer<QColorDialog>> answerColor(const QColor &color)
    {
        // The colour is captured by value because the callback runs later, when the dialog opens
        // and this function has long returned.
        return std::make_unique<OvModalAnswerer<QColorDialog>>([color](QColorDialog *dialog) {
            dialog->setCurrentColor(color);
            dialog->accept();
        });
    }

private slots:
    void initTestCase()
    {
        // Test mode redirects the standard paths, so it has to be on before the settings are
        // initialised; otherwise a user's own files could be used.
        QStandardPaths::setTestModeEnabled(true);
        OvSettings::settings()->init();
    }

    void init()
    {
        mBoard = std::make_unique<BoardFixture>();
        mBoard->showNewDocument(1);
        OvGraphicsScene *page = mBoard->board.activeScene();
        mRect = new Ov3HEditableGraphicsRectItem;
        mRect->setRect(QRectF(0, 0, 100, 50));
        mLine = new OvEditableGraphicsLineItem;
        mLine->setLine(QPointF(0, 100), QPointF(100, 100));
        // The casts give both pointers one common type, without which the braced list could not be
        // looped over.
        for (OvAbstractGraphicsItem *shape : {static_cast<OvAbstractGraphicsItem *>(mRect),
                                              static_cast<OvAbstractGraphicsItem *>(mLine)}) {
            page->addItem(shape, true);
            shape->setSelected(true);
        }
    }

    void cleanup() { mBoard.reset(); }

    void startsTransparentAndFullWithTheFactorysColours()
    {
        factory()->setFillFirstColor(Qt::red, 0);
        OvDrawingFillPropertiesPalette palette(Qt::Vertical, 0, nullptr);
        QVERIFY(palette.isHidden());
        // Transparent and full are both checked at the start; picking a colour later leaves only
        // full checked, as pickingColours() shows.
        QVERIFY(palette.transparentButton()->defaultAction()->isChecked());
        QVERIFY(palette.fullButton()->defaultAction()->isChecked());
        QCOMPARE(palette.firstColorButton()->color(), QColor(Qt::red));
        QVERIFY(!palette.secondColorButton()->isEnabled());
        QCOMPARE(palette.firstColorButton()->toolTip(), QStringLiteral("Select and set filling color"));
    }

    void patternsAndGradientFillTheSelection()
    {
        factory()->setFillFirstColor(Qt::darkBlue, 0);
        OvDrawingFillPropertiesPalette palette(Qt::Horizontal, 0, nullptr);
        palette.firstColorButton()->setColor(Qt::darkBlue);
        palette.denseButton()->click();
        QCOMPARE(factory()->fillType(0), int(OvShapeFactory::Dense));
        QCOMPARE(mRect->brush().style(), Qt::TexturePattern);
        // The brush style says only that a texture is used, so the pattern's own number is what
        // identifies the dense one.
        QCOMPARE(mRect->fillPattern(), int(OvAbstractGraphicsItem::DensePattern));
        QCOMPARE(mRect->brush().color(), QColor(Qt::darkBlue));

        // Set after the palette was built: the gradient has to use the factory's current second
        // colour, not one remembered from construction.
        factory()->setFillSecondColor(Qt::yellow, 0);
        palette.gradientButton()->click();
        QVERIFY(palette.secondColorButton()->isEnabled());
        const QGradient *gradient = mRect->brush().gradient();
        // gradient() is null for a brush of another kind, so this comes before the stops are read.
        // The pointer belongs to the current brush and is not used after the next click replaces
        // it.
        QVERIFY(gradient);
        QCOMPARE(gradient->stops().first().second, QColor(Qt::darkBlue));
        QCOMPARE(gradient->stops().last().second, QColor(Qt::yellow));

        palette.fullButton()->click();
        QVERIFY(!palette.secondColorButton()->isEnabled());
        QCOMPARE(mRect->brush().style(), Qt::SolidPattern);
    }

    void pickingColours_data()
    {
        QTest::addColumn<QColor>("picked");
        QTest::addColumn<QColor>("stored");
        // Opaque green is kept as it is. The other row picks 10, 20, 30 with alpha 0 and expects
        // 0, 0, 0, 0, which QColor counts as a different colour, so the channels have to be
        // cleared too.
        QTest::newRow("opaque") << QColor(Qt::green) << QColor(Qt::green);
        // Without any opacity it is the transparent colour, and the fill is full.
        QTest::newRow("transparent") << QColor(10, 20, 30, 0) << QColor(Qt::transparent);
    }
    void pickingColours()
    {
        QFETCH(QColor, picked);
        QFETCH(QColor, stored);
        OvDrawingFillPropertiesPalette palette(Qt::Vertical, 0, nullptr);
        auto answerer = answerColor(picked);
        palette.firstColorButton()->click();
        QCOMPARE(factory()->fillType(0), int(OvShapeFactory::Full));
        QCOMPARE(factory()->fillFirstColor(0), stored);
        QCOMPARE(palette.firstColorButton()->color(), stored);
        QVERIFY(palette.fullButton()->defaultAction()->isChecked());
        QVERIFY(!palette.transparentButton()->defaultAction()->isChecked());
        QCOMPARE(mRect->brush().color(), stored);

        // The second colour button is enabled only for a gradient, and click() does nothing on a
        // disabled button.
        palette.gradientButton()->click();
        answerer = answerColor(picked);
        palette.secondColorButton()->click();
        QCOMPARE(factory()->fillSecondColor(0), stored);
        QCOMPARE(palette.secondColorButton()->color(), stored);
    }

    void cancellingTheDialogChangesNothing()
    {
        factory()->setFillFirstColor(Qt::red, 0);
        OvDrawingFillPropertiesPalette palette(Qt::Vertical, 0, nullptr);
        OvModalAnswerer<QColorDialog> answerer([](QColorDialog *dialog) { dialog->reject(); });
        palette.firstColorButton()->click();
        QCOMPARE(factory()->fillFirstColor(0), QColor(Qt::red));
        // An accepted dialog would have switched the type to full, so this catches a cancel that
        // is treated as a choice.
        QCOMPARE(factory()->fillType(0), int(OvShapeFactory::Transparent));
        QCOMPARE(palette.firstColorButton()->color(), QColor(Qt::red));
    }

    void arrowButtonsSetTheEndsOfTheSelectedPaths()
    {
        OvDrawingArrowsPropertiesPalette palette(Qt::Horizontal, 0, nullptr);
        const QList<OvActionPaletteButton *> buttons = palette.arrowButtons();
        QCOMPARE(buttons.size(), 6);
        // Two groups share the list: buttons 0 to 2 set the start of a path and 3 to 5 its end,
        // each group with its first button checked. Button 4 is thus the second kind of end,
        // Arrow, and button 2 the third kind of start, RoundArrow.
        QVERIFY(buttons.at(0)->defaultAction()->isChecked());
        QVERIFY(buttons.at(3)->defaultAction()->isChecked());
        buttons.at(2)->click();
        QCOMPARE(factory()->startArrowType(0), int(OvAbstractGraphicsPathItem::RoundArrow));
        QCOMPARE(mLine->startArrowType(), int(OvAbstractGraphicsPathItem::RoundArrow));
        buttons.at(4)->click();
        QCOMPARE(factory()->endArrowType(0), int(OvAbstractGraphicsPathItem::Arrow));
        QCOMPARE(mLine->endArrowType(), int(OvAbstractGraphicsPathItem::Arrow));
        QVERIFY(buttons.at(4)->defaultAction()->isChecked());
        QVERIFY(!buttons.at(3)->defaultAction()->isChecked());
        // Choosing an end must leave the start's choice alone, so each group is exclusive only
        // within itself.
        QVERIFY(buttons.at(2)->defaultAction()->isChecked());
    }
};

QTEST_MAIN(tst_OvDrawingFillPropertiesPalette)
#include "tst_OvDrawingFillPropertiesPalette.moc"
