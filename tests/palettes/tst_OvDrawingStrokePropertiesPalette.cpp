/*
 * Builds the stroke palette on a fresh board and reads back, through the shape factory, what a
 * click or a dialog answer stored. The factory keeps thickness, style and colour per user, so a
 * test gives its palette one user number and, where a choice is made, marks the other users first
 * and compares them afterwards. A click carries a value from button to factory; the colour is also
 * read the other way, when the palette is built. The board has to exist before the palette, which
 * takes its parent from it.
 */
#include "../board/BoardFixture.h"
#include "../OvModalAnswerer.h"

#include "app/OvSettings.h"
#include "delegates/OvShapeFactory.h"
#include "palettes/OvActionPaletteButton.h"
#include "palettes/OvColorPickerButton.h"
#include "palettes/OvDrawingStrokePropertiesPalette.h"

#include <QAction>
#include <QColorDialog>
#include <QStandardPaths>
#include <QtTest>

#include <memory>

// The stroke sub-palette of the drawing palette on the board the
// application makes: what its buttons and colour dialog hand the shape
// factory, for which user, and that it stays open.
class tst_OvDrawingStrokePropertiesPalette : public QObject
{
    Q_OBJECT

    std::unique_ptr<BoardFixture> mBoard;

    // Usable only between init() and cleanup(), as the factory comes from the current board.
    OvShapeFactory *factory() const { return mBoard->board.shapeFactory(); }
    // Every user but the palette's own draws 7 wide, dashed, in green: a
    // choice for one user must leave them so.
    void markOtherUsers(int user)
    {
        for (int other = 0; other < OvShapeFactory::userCount; ++other) {
            if (other == user)
                continue;
            // Neither 7 nor the dashed line is on offer in the palette (3, 5, 10; solid, dotted,
            // custom dash), so a choice that leaked to another user cannot equal these markers.
            factory()->setThickness(7, other);
            factory()->setStrokeStyle(Qt::DashLine, other);
            factory()->setStrokeColor(Qt::green, other);
        }
    }
    void verifyOtherUsers(int user)
    {
        for (int other = 0; other < OvShapeFactory::userCount; ++other) {
            if (other == user)
                continue;
            // A failed comparison leaves only this helper; the calling test runs on and is still
            // counted as failed.
            QCOMPARE(factory()->thickness(other), 7);
            QCOMPARE(factory()->strokeStyle(other), int(Qt::DashLine));
            QCOMPARE(factory()->strokeColor(other), QColor(Qt::green));
        }
    }

private slots:
    void initTestCase()
    {
        // Set before the settings are loaded: test mode moves the QStandardPaths locations away
        // from those of a normal run.
        QStandardPaths::setTestModeEnabled(true);
        OvSettings::settings()->init();
    }

    // Qt Test calls this before each data row too, so each row gets a board and a palette parent
    // of its own.
    void init()
    {
        mBoard = std::make_unique<BoardFixture>();
        mBoard->showNewDocument(1);
    }

    void cleanup() { mBoard.reset(); }

    void aNewPaletteShowsTheFirstWidthAndSolidAndSendsNothing()
    {
        factory()->setThickness(7, 1);
        factory()->setStrokeStyle(Qt::DashLine, 1);
        factory()->setStrokeColor(Qt::blue, 1);
        // The factory is filled before the palette is built: blue has to reach the colour button,
        // while 7 and dashed have to survive although the palette shows its first width and solid.
        OvDrawingStrokePropertiesPalette palette(Qt::Horizontal, 1, mBoard->board.controlContainer());
        QVERIFY(palette.isHidden());
        QCOMPARE(palette.thicknessButtons().size(), 3);
        QCOMPARE(palette.styleButtons().size(), 3);
        QVERIFY(palette.thicknessButtons().at(0)->isChecked());
        QVERIFY(palette.styleButtons().at(0)->isChecked());
        for (int i = 1; i < 3; ++i) {
            QVERIFY(!palette.thicknessButtons().at(i)->isChecked());
            QVERIFY(!palette.styleButtons().at(i)->isChecked());
        }
        QCOMPARE(palette.thicknessButtons().at(2)->defaultAction()->objectName(),
                 QStringLiteral("actionStrokePropertyThickness2"));
        QCOMPARE(palette.styleButtons().at(2)->defaultAction()->objectName(),
                 QStringLiteral("actionStrokePropertyStyleCustomDash"));
        QCOMPARE(factory()->thickness(1), 7);
        QCOMPARE(factory()->strokeStyle(1), int(Qt::DashLine));
        QCOMPARE(factory()->strokeColor(1), QColor(Qt::blue));
        QCOMPARE(palette.colorButton()->color(), QColor(Qt::blue));
    }

    void eachChoiceGoesToThePalettesUserAndLeavesItOpen_data()
    {
        QTest::addColumn<bool>("width");
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("value");
        QTest::newRow("width 3") << true << 0 << 3;
        QTest::newRow("width 5") << true << 1 << 5;
        QTest::newRow("width 10") << true << 2 << 10;
        QTest::newRow("solid") << false << 0 << int(Qt::SolidLine);
        QTest::newRow("dotted") << false << 1 << int(Qt::DotLine);
        QTest::newRow("custom dash") << false << 2 << int(Qt::CustomDashLine);
    }
    void eachChoiceGoesToThePalettesUserAndLeavesItOpen()
    {
        QFETCH(bool, width);
        QFETCH(int, index);
        QFETCH(int, value);
        const int user = 2;
        markOtherUsers(user);
        // The first width and style are the checked ones: start elsewhere.
        factory()->setThickness(1, user);
        factory()->setStrokeStyle(Qt::DashDotLine, user);
        OvDrawingStrokePropertiesPalette palette(Qt::Vertical, user, mBoard->board.controlContainer());
        palette.popUp();
        OvActionPaletteButton *button = (width ? palette.thicknessButtons() : palette.styleButtons()).at(index);
        // In the rows with index 0 the button is checked already, yet the click still has to send:
        // in "width 3" the factory goes from 1 to 3 and the button stays checked.
        button->click();
        QVERIFY(button->isChecked());
        QCOMPARE(width ? factory()->thickness(user) : factory()->strokeStyle(user), value);
        // The property not chosen keeps its start value: after "width 5" the style is still
        // Qt::DashDotLine, after "dotted" the thickness is still 1.
        QCOMPARE(width ? factory()->strokeStyle(user) : factory()->thickness(user),
                 width ? int(Qt::DashDotLine) : 1);
        verifyOtherUsers(user);
        QVERIFY(palette.isVisible());
    }

    void theDialogsColourGoesToTheFactoryAndTheButton_data()
    {
        QTest::addColumn<QColor>("chosen");
        QTest::addColumn<QColor>("expected");
        QTest::newRow("opaque") << QColor(200, 30, 40) << QColor(200, 30, 40);
        QTest::newRow("half transparent") << QColor(200, 30, 40, 128) << QColor(200, 30, 40, 128);
        // At alpha 0 the red, green and blue parts are dropped as well: the result is
        // Qt::transparent, black with alpha 0, and not (200, 30, 40, 0). Alpha 128 in the row
        // above passes unchanged.
        QTest::newRow("no opacity") << QColor(200, 30, 40, 0) << QColor(Qt::transparent);
    }
    void theDialogsColourGoesToTheFactoryAndTheButton()
    {
        QFETCH(QColor, chosen);
        QFETCH(QColor, expected);
        markOtherUsers(3);
        OvDrawingStrokePropertiesPalette palette(Qt::Horizontal, 3, mBoard->board.controlContainer());
        palette.popUp();
        bool alphaShown = false;
        // Made before the click, because the checks follow click() without a wait: the dialog has
        // to be answered while click() is still running. alphaShown starts false, so it also tells
        // whether the callback ran.
        OvModalAnswerer<QColorDialog> answerer([&](QColorDialog *dialog) {
            alphaShown = dialog->testOption(QColorDialog::ShowAlphaChannel);
            dialog->setCurrentColor(chosen);
            dialog->accept();
        });
        palette.colorButton()->click();
        QVERIFY(alphaShown);
        QCOMPARE(factory()->strokeColor(3), expected);
        QCOMPARE(palette.colorButton()->color(), expected);
        verifyOtherUsers(3);
    }

    void aCancelledDialogChangesNothing()
    {
        factory()->setStrokeColor(Qt::blue, 0);
        OvDrawingStrokePropertiesPalette palette(Qt::Horizontal, 0, mBoard->board.controlContainer());
        OvModalAnswerer<QColorDialog> answerer([](QColorDialog *dialog) {
            // Red becomes the current colour before the dialog is rejected, so a palette that took
            // the current colour without looking at the result would turn red here.
            dialog->setCurrentColor(Qt::red);
            dialog->reject();
        });
        palette.colorButton()->click();
        QCOMPARE(factory()->strokeColor(0), QColor(Qt::blue));
        QCOMPARE(palette.colorButton()->color(), QColor(Qt::blue));
    }
};

// The class with Q_OBJECT sits in a .cpp file, so its moc output has to be included after it.
QTEST_MAIN(tst_OvDrawingStrokePropertiesPalette)
#include "tst_OvDrawingStrokePropertiesPalette.moc"
