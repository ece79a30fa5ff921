/*
 * Builds the capture palette on a plain widget and compares its actions, button size, orientation
 * and margins with fixed values. The main window is the global one only while the palette is
 * constructed. A data row decides whether keyboard layouts are loaded first, which is what brings
 * the fifth button. cleanup drops the layouts after each row, so that the next one starts without
 * them.
 */
#include "OvTestEnvironment.h"

#include "app/OvApplication.h"
#include "app/OvPlatformUtils.h"
#include "mainwindow/OvMainWindow.h"
#include "palettes/OvActionPaletteButton.h"
#include "palettes/OvWebToolsPalette.h"

#include <QAction>
#include <QLayout>
#include <QtTest>

#include <memory>

// The capture column of web mode: the main window's own actions, the
// keyboard only where there is one, and room for its grip.
class tst_OvWebToolsPalette : public QObject
{
    Q_OBJECT

    std::unique_ptr<OvTestEnvironment> mEnvironment;

private slots:
    void initTestCase() { mEnvironment = std::make_unique<OvTestEnvironment>(); }
    void cleanup() { OvPlatformUtils::destroyKeyboardLayouts(); }

    void theMainWindowsCaptureActionsAndTheKeyboardWhereThereIsOne_data()
    {
        // Used only as yes or no; the number itself is not compared with anything.
        QTest::addColumn<int>("layouts");
        QTest::addColumn<int>("buttons");
        QTest::newRow("no keyboard") << 0 << 4;
        QTest::newRow("a keyboard") << 6 << 5;
    }
    void theMainWindowsCaptureActionsAndTheKeyboardWhereThereIsOne()
    {
        QFETCH(int, layouts);
        QFETCH(int, buttons);
        if (layouts)
            OvPlatformUtils::initializeKeyboardLayouts();
        OvMainWindow window;
        OvApplication::mainWindow = &window;
        QWidget board;
        board.resize(800, 600);
        OvWebToolsPalette palette(&board);
        // Cleared before the first check, so that an early return cannot leave the global pointing
        // at a destroyed window.
        OvApplication::mainWindow = nullptr;

        // The keyboard action comes last, so taking the first 4 entries drops just that one and
        // taking 5 keeps the whole list.
        const QList<QAction *> expected{window.actionWebCustomCapture, window.actionWebWindowCapture,
                                        window.actionWebTrapContent, window.actionWebShowHideOnDisplay,
                                        window.actionVirtualKeyboard};
        QCOMPARE(palette.actions(), expected.mid(0, buttons));
        QCOMPARE(palette.buttons().size(), buttons);
        QCOMPARE(palette.buttonSize(), QSize(50, 50));
        QCOMPARE(palette.orientation(), Qt::Vertical);

        // The grip's room above the first button.
        palette.updateMargins();
        // Read from the palette, so the checks hold for any border: 3 beyond it on the left and 23
        // on top, which leaves 20 more for the grip.
        const int border = palette.border();
        const QMargins margins = palette.layout()->contentsMargins();
        QCOMPARE(margins.left(), border + 3);
        QCOMPARE(margins.top(), border + 23);
    }
};

QTEST_MAIN(tst_OvWebToolsPalette)
#include "tst_OvWebToolsPalette.moc"
