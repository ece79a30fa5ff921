/*
 * Checks how a group's delegate builds its menu, takes and drops an action and answers mouse
 * events. One environment serves the whole run; it is reset before each test, which then builds a
 * new scene holding one group with one rectangle in it. The tests reach the delegate through that
 * group and read the results from the menu's entry texts, the environment's board and its undo
 * stack.
 */
#include "OvMenuTestSupport.h"
#include "OvTestEnvironment.h"

#include "board/OvStylusTool.h"
#include "delegates/DelegateButton.h"
#include "delegates/OvGraphicsGroupContainerItemDelegate.h"
#include "palettes/OvCreateLinkPalette.h"
#include "palettes/OvGraphicsItemLinkToWebPageAction.h"
#include "palettes/OvGraphicsItemMoveToPageAction.h"
#include "scene/OvGraphicsGroupContainerItem.h"
#include "scene/OvGraphicsScene.h"

#include <QAction>
#include <QGraphicsRectItem>
#include <QGraphicsSceneMouseEvent>
#include <QMenu>
#include <QtTest>

#include <memory>

namespace {

// Counts its runs in an integer of the test. It has to be an action of its own because the
// delegate deletes what it is given, so the count must live elsewhere.
class PlayedAction : public OvGraphicsItemAction
{
public:
    explicit PlayedAction(int *played)
        : OvGraphicsItemAction(LinkToWebPage)
        , mPlayed(played)
    {
    }
    void play() override { ++*mPlayed; }
    QStringList save() override { return {QString::number(linkType()), "http://x"}; }

private:
    // Not owned. The test's integer is gone by the time cleanup() deletes the scene, so nothing
    // but play() may touch it, a destructor least of all.
    int *mPlayed;
};

} // namespace

// The delegate of a group: its shorter menu, its actions and its presses.
class tst_OvGraphicsGroupContainerItemDelegate : public QObject
{
    Q_OBJECT

private:
    OvGraphicsGroupContainerItemDelegate *delegate() const
    {
        // The cast is unchecked. It holds because no test installs a delegate here, so the group
        // still has the one it came with.
        return static_cast<OvGraphicsGroupContainerItemDelegate *>(mGroup->delegate());
    }

    // Declared before the scene, so that it is destroyed after it, should a scene still be there
    // at the end.
    std::unique_ptr<OvTestEnvironment> mEnvironment;
    std::unique_ptr<OvGraphicsScene> mScene;
    // Belongs to the scene: the pointer is stale from cleanup() until the next init().
    OvGraphicsGroupContainerItem *mGroup = nullptr;

private slots:
    void initTestCase() { mEnvironment.reset(new OvTestEnvironment); }

    void init()
    {
        mEnvironment->reset();
        mScene.reset(new OvGraphicsScene(nullptr, false));
        mGroup = new OvGraphicsGroupContainerItem;
        mScene->addItem(mGroup, true);
        auto *member = new QGraphicsRectItem(0, 0, 40, 30);
        mGroup->addToGroup(member, true);
    }

    void cleanup() { mScene.reset(); }

    void neitherRotatesNorFlips()
    {
        QVERIFY(!delegate()->isRotatable());
        QVERIFY(!delegate()->isFlippable());
        QVERIFY(delegate()->canDuplicate());
        QCOMPARE(delegate()->groupContainer(), mGroup);
    }

    // Always "Add an action", whatever the item's flags; a defined action
    // takes its place, and "Add an action" comes back at the end.
    void menuOffersTheActionInTurns()
    {
        // Switched off on purpose: a group offers the entry all the same, while a plain item with
        // this flag off has no such entry.
        delegate()->setCanHaveAction(false);
        QMenu *menu = delegate()->ensureMenu();
        QCOMPARE(entryTexts(menu), QStringList({"Locked", "Visible on Extended Screen", "Add an action"}));
        QVERIFY(menu->styleSheet().isEmpty());

        // Triggering the entry opens the palette, which the board keeps in linkPalette; emitting
        // its signal then takes the place of the user's choice.
        entry(menu, "Add an action")->trigger();
        OvCreateLinkPalette *palette = mEnvironment->board.linkPalette;
        QVERIFY(palette);
        auto *action = new OvGraphicsItemMoveToPageAction(OvGraphicsItemMoveToPageAction::LastPage, 0);
        emit palette->definedAction(action);
        QCOMPARE(delegate()->action(), action);
        QCOMPARE(entryTexts(menu), QStringList({"Locked", "Visible on Extended Screen", "Remove link to page"}));
        // Defined through the menu, the group's action shows no mark.
        QVERIFY(!delegate()->actionButton() || !delegate()->actionButton()->isVisible());

        entry(menu, "Remove link to page")->trigger();
        QCOMPARE(delegate()->action(), nullptr);
        QCOMPARE(entryTexts(menu), QStringList({"Locked", "Visible on Extended Screen", "Add an action"}));
    }

    // An action read from the page shows its mark, and its removal entry
    // takes the base's course.
    void groupActionFromThePageShowsItsMark()
    {
        delegate()->setGroupAction(new OvGraphicsItemLinkToWebPageAction("www.example.org"));
        QVERIFY(delegate()->actionButton());
        QVERIFY(delegate()->actionButton()->isVisible());
        QMenu *menu = delegate()->ensureMenu();
        QCOMPARE(entryTexts(menu).last(), QString("Remove link to web url"));
        entry(menu, "Remove link to web url")->trigger();
        // The mark is hidden, not deleted, so the delegate still returns it after the action has
        // gone.
        QVERIFY(!delegate()->actionButton()->isVisible());
        QCOMPARE(entryTexts(menu).last(), QString("Add an action"));
    }

    void pressServesTheActionOnly_data()
    {
        QTest::addColumn<int>("tool");
        QTest::addColumn<bool>("presentation");
        QTest::addColumn<bool>("handled");
        QTest::addColumn<int>("played");
        QTest::newRow("selector in presentation") << int(OvStylusTool::Selector) << true << true << 1;
        // On the board the press still counts as handled, yet the action does not run; with the
        // pen it is not handled at all.
        QTest::newRow("selector on the board") << int(OvStylusTool::Selector) << false << true << 0;
        QTest::newRow("pen in presentation") << int(OvStylusTool::Pen) << true << false << 0;
    }
    void pressServesTheActionOnly()
    {
        QFETCH(int, tool);
        QFETCH(bool, presentation);
        QFETCH(bool, handled);
        QFETCH(int, played);
        int runs = 0;
        delegate()->setGroupAction(new PlayedAction(&runs));
        OvTestEnvironment::setTool(0, tool);
        mEnvironment->board.presentation = presentation;
        QGraphicsSceneMouseEvent press(QEvent::GraphicsSceneMousePress);
        QCOMPARE(delegate()->mousePressEvent(&press), handled);
        QCOMPARE(runs, played);
        QVERIFY(!mGroup->isSelected());

        // Moves and releases are left to the group: no undo step either.
        mGroup->setPos(10, 10);
        QGraphicsSceneMouseEvent move(QEvent::GraphicsSceneMouseMove);
        QVERIFY(!delegate()->mouseMoveEvent(&move));
        QGraphicsSceneMouseEvent release(QEvent::GraphicsSceneMouseRelease);
        QVERIFY(!delegate()->mouseReleaseEvent(&release));
        // The group moved to (10, 10) between press and release, which for a plain item's delegate
        // would have pushed a transform step.
        QCOMPARE(mEnvironment->stack.count(), 0);
    }
};

QTEST_MAIN(tst_OvGraphicsGroupContainerItemDelegate)
#include "tst_OvGraphicsGroupContainerItemDelegate.moc"
