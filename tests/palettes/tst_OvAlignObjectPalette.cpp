/*
 * Checks the order and the actions of the alignment buttons, then the effect of a click on
 * selected items and on the undo stack. The palette works on whatever the shared test
 * environment's board holds: the window supplies the actions, the scene supplies the selection and
 * the stack takes the undo step. Each test therefore sets its window or scene before it makes the
 * palette, and clears the pointer before that local object goes out of scope.
 */
#include "OvTestEnvironment.h"

#include "palettes/OvActionPaletteButton.h"
#include "palettes/OvAlignObjectPalette.h"
#include "scene/OvGraphicsPixmapItem.h"
#include "scene/OvGraphicsScene.h"

#include <QAction>
#include <QtTest>

#include <memory>

// The six alignment buttons and what a click on one does to the selection.
class tst_OvAlignObjectPalette : public QObject
{
    Q_OBJECT

    std::unique_ptr<OvTestEnvironment> mEnvironment;

private slots:
    void initTestCase() { mEnvironment.reset(new OvTestEnvironment); }
    // One environment serves both tests; the reset before each keeps recorded steps and board
    // pointers from carrying over.
    void init() { mEnvironment->reset(); }

    void buttonsInLayoutOrderTakeTheFormActions()
    {
        // The main window's form actions lend their names, texts and icons.
        QWidget window;
        // Only this action exists beforehand. The button at index 3 must take its text, while the
        // others still get actions whose parent is the window, such as "Align Left" at index 0.
        auto *form = new QAction(QStringLiteral("Align Top"), &window);
        form->setObjectName(QStringLiteral("actionAlignToTop"));
        mEnvironment->board.window = &window;
        OvAlignObjectPalette palette(Qt::Horizontal, nullptr);
        QVERIFY(palette.isHidden());
        const QList<OvActionPaletteButton *> buttons = palette.alignButtons();
        QStringList names;
        for (OvActionPaletteButton *button : buttons) {
            names << button->defaultAction()->objectName();
            QVERIFY(!button->defaultAction()->isCheckable());
            QCOMPARE(button->defaultAction()->parent(), &window);
        }
        QCOMPARE(names, QStringList({"actionAlignToLeft", "actionVerticalCenter", "actionAlignToRight",
                                     "actionAlignToTop", "actionHorizontalCenter", "actionAlignToBottom"}));
        QCOMPARE(buttons.at(3)->defaultAction()->text(), QStringLiteral("Align Top"));
        QCOMPARE(buttons.at(0)->defaultAction()->text(), QStringLiteral("Align Left"));
        qDeleteAll(window.findChildren<QAction *>());
        // The window is a local, so the board must let go of it before the test returns.
        mEnvironment->board.window = nullptr;
    }

    void aClickAlignsTheSelectionInOneStep()
    {
        OvGraphicsScene scene(nullptr);
        mEnvironment->board.scene = &scene;
        OvAlignObjectPalette palette(Qt::Vertical, nullptr);

        // Nothing selected: nothing recorded.
        palette.alignButtons().at(0)->click();
        QCOMPARE(mEnvironment->stack.count(), 0);

        OvGraphicsPixmapItem *one = scene.addPixmap(QPixmap(10, 10), nullptr);
        OvGraphicsPixmapItem *two = scene.addPixmap(QPixmap(10, 10), nullptr);
        one->setPos(30, 0);
        two->setPos(80, 50);
        for (OvGraphicsPixmapItem *item : {one, two}) {
            item->setFlag(QGraphicsItem::ItemIsSelectable, true);
            item->setSelected(true);
        }
        // Empties the stack after the items are set up, so that the count of one below belongs to
        // the click alone.
        mEnvironment->stack.clear();
        palette.alignButtons().at(0)->click();
        // The items start at x 30 and 80 and must share one x after the left alignment. One undo
        // then returns the second item to (80, 50), which shows that the click was a single step.
        QCOMPARE(two->pos().x(), one->pos().x());
        QCOMPARE(mEnvironment->stack.count(), 1);
        mEnvironment->stack.undo();
        QCOMPARE(two->pos(), QPointF(80, 50));
        mEnvironment->board.scene = nullptr;
    }
};

QTEST_MAIN(tst_OvAlignObjectPalette)
#include "tst_OvAlignObjectPalette.moc"
