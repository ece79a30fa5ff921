/*
 * Tests how an item's delegate handles selection, stacking, locking, removal, visibility and
 * ownership of its action. Events are handed straight to the delegate, so its return value and its
 * effect on the selection can be checked without a view. Flags, own z and layer are kept as item
 * data and read back from there or through the static OvGraphicsItem helpers. Board services and
 * drawing controllers are reached through static calls, so a test that needs them sets them up
 * before it builds its scene.
 */
#include "OvTestBoardServices.h"
#include "OvTestItems.h"

#include "app/OvSettings.h"
#include "board/OvDrawingController.h"
#include "board/OvStylusTool.h"
#include "scene/OvGraphicsPolygonItem.h"
#include "scene/OvGraphicsScene.h"
#include "scene/OvGraphicsStrokesGroup.h"
#include "scene/OvItemEnums.h"

#include <QGraphicsSceneMouseEvent>
#include <QGraphicsSceneWheelEvent>
#include <QSignalSpy>
#include <QUndoStack>
#include <QtTest>

#include <memory>

using namespace OvGraphicsItemType;

class tst_OvGraphicsItemDelegate : public QObject
{
    Q_OBJECT

private:
    // A selectable picture on a page, with its delegate.
    static TestBoardItem *addPicture(OvGraphicsScene &scene, qreal x = 0)
    {
        auto *item = new TestBoardItem(PixmapItemType, QRectF(0, 0, 10, 10), Qt::red);
        // Qt reports position changes to itemChange only for items with ItemSendsGeometryChanges;
        // selectionLiftsTheItemAndChangesMarkThePage counts on that when it calls setPos.
        item->setFlags(QGraphicsItem::ItemIsSelectable | QGraphicsItem::ItemIsMovable
                       | QGraphicsItem::ItemSendsGeometryChanges);
        // The scope is set before the item joins the scene. The first picture on a scene then has
        // the z value -9999999, from which the z tests below start.
        item->setData(OvGraphicsItemData::ZLayerScopeKey, OvZLayerScope::ObjectScope);
        auto *delegate = new OvGraphicsItemDelegate(item, nullptr, true, true, false, false);
        item->setDelegate(delegate);
        delegate->createControls();
        scene.addItem(item, true);
        item->setPos(x, 0);
        return item;
    }

private slots:
    void initTestCase()
    {
        // Has to come before the settings are initialised: from here on QStandardPaths answers
        // with test locations instead of the user's own.
        QStandardPaths::setTestModeEnabled(true);
        OvSettings::settings()->init();
    }

    // Rotatable reads true until createControls leaves both flags false. The setters write to the
    // item, which is why the static helpers see each change without knowing the delegate.
    void flagsAreMirroredInItemData()
    {
        TestBoardItem item(PixmapItemType, QRectF(0, 0, 10, 10), Qt::red);
        OvGraphicsItemDelegate delegate(&item, nullptr, true, true, false, false);
        QVERIFY(delegate.isRotatable());
        delegate.createControls();
        QVERIFY(!delegate.isRotatable());
        QVERIFY(!delegate.isFlippable());
        QCOMPARE(item.data(OvGraphicsItemData::RotatableKey), QVariant(false));
        delegate.setFlippable(true);
        delegate.setRotatable(true);
        QVERIFY(OvGraphicsItem::isFlippable(&item));
        QVERIFY(OvGraphicsItem::isRotatable(&item));
        delegate.setLocked(true);
        QVERIFY(delegate.isLocked());
        QVERIFY(OvGraphicsItem::isLocked(&item));
    }

    void strokesMakeTheirControlsWhenFirstSelected()
    {
        // A page holds thousands of strokes and shows the controls of the few selected.
        OvGraphicsScene scene(nullptr, false);
        auto *stroke = new OvGraphicsStrokesGroup();
        auto *polygon = new OvGraphicsPolygonItem(QPolygonF(QRectF(0, 0, 20, 10)));
        stroke->addToGroup(polygon);
        polygon->setStrokesGroup(stroke);
        scene.addItem(stroke, true);
        OvGraphicsItemDelegate *delegate = stroke->delegate();
        QVERIFY(!delegate->frame());
        QVERIFY(delegate->isFlippable());
        QVERIFY(delegate->isRotatable());
        QCOMPARE(stroke->data(OvGraphicsItemData::RotatableKey), QVariant(true));

        QGraphicsSceneMouseEvent press(QEvent::GraphicsSceneMousePress);
        QVERIFY(delegate->mousePressEvent(&press));
        QVERIFY(stroke->isSelected());
        OvGraphicsDelegateFrame *frame = delegate->frame();
        QVERIFY(frame);
        QVERIFY(!delegate->toolBarItem());
        // Made once; what the item set before stays.
        stroke->setSelected(false);
        stroke->setSelected(true);
        QCOMPARE(delegate->frame(), frame);
        QVERIFY(delegate->isFlippable());
        QVERIFY(delegate->isRotatable());

        // A copy starts without them as well.
        std::unique_ptr<OvItem> copy(stroke->deepCopy());
        QVERIFY(!static_cast<OvGraphicsStrokesGroup *>(copy.get())->delegate()->frame());
    }

    // The return value tells whether the delegate used the event. A press is used only when it
    // selects the item, a wheel turn only while the item is selected, and a move is not used.
    void pressSelectsOnce()
    {
        OvGraphicsScene scene(nullptr, false);
        TestBoardItem *item = addPicture(scene);
        OvGraphicsItemDelegate *delegate = item->delegate();
        QGraphicsSceneMouseEvent press(QEvent::GraphicsSceneMousePress);
        QVERIFY(delegate->mousePressEvent(&press));
        QVERIFY(item->isSelected());
        QVERIFY(!delegate->mousePressEvent(&press));

        QGraphicsSceneWheelEvent wheel(QEvent::GraphicsSceneWheel);
        QVERIFY(delegate->wheelEvent(&wheel));
        item->setSelected(false);
        QVERIFY(!delegate->wheelEvent(&wheel));

        QGraphicsSceneMouseEvent move(QEvent::GraphicsSceneMouseMove);
        QVERIFY(!delegate->mouseMoveEvent(&move));
    }

    void releaseAndTheOtherSelectedItems_data()
    {
        QTest::addColumn<int>("splitMode");
        QTest::addColumn<int>("firstUserTool");
        QTest::addColumn<qreal>("releaseX");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<bool>("otherStaysSelected");
        const int pen = OvStylusTool::Pen;
        QTest::newRow("pen, no modifier") << 0 << pen << 0.0 << int(Qt::NoModifier) << false;
        QTest::newRow("pen, control") << 0 << pen << 0.0 << int(Qt::ControlModifier) << true;
        // Control has to be the only modifier: with shift added the other item is deselected, so
        // testing for the control bit alone would fail this row.
        QTest::newRow("pen, control and shift")
            << 0 << pen << 0.0 << int(Qt::ControlModifier | Qt::ShiftModifier) << false;
        // A click with the selector leaves the selection alone.
        QTest::newRow("selector") << 0 << int(OvStylusTool::Selector) << 0.0 << int(Qt::NoModifier) << true;
        // With two split users the release takes the tool of its column; the
        // second user has the selector.
        QTest::newRow("left column") << 1 << pen << -100.0 << int(Qt::NoModifier) << false;
        // Only the x differs from the row above: 100 falls in the second user's column, whose
        // selector keeps the other item selected, while -100 falls under the first user's pen.
        QTest::newRow("right column") << 1 << pen << 100.0 << int(Qt::NoModifier) << true;
    }
    void releaseAndTheOtherSelectedItems()
    {
        QFETCH(int, splitMode);
        QFETCH(int, firstUserTool);
        QFETCH(qreal, releaseX);
        QFETCH(int, modifiers);
        QFETCH(bool, otherStaysSelected);
        OvTestBoardServices board;
        board.split = splitMode;
        OvBoardServices::install(&board);
        OvDrawingController::drawingController(0)->setStylusTool(firstUserTool);
        OvDrawingController::drawingController(1)->setStylusTool(OvStylusTool::Selector);
        OvGraphicsScene scene(nullptr, false);
        TestBoardItem *item = addPicture(scene);
        TestBoardItem *other = addPicture(scene, 20);
        item->setSelected(true);
        other->setSelected(true);
        QGraphicsSceneMouseEvent release(QEvent::GraphicsSceneMouseRelease);
        release.setModifiers(Qt::KeyboardModifiers(modifiers));
        release.setScenePos(QPointF(releaseX, 5));
        QVERIFY(item->delegate()->mouseReleaseEvent(&release));
        QVERIFY(item->isSelected());
        QCOMPARE(other->isSelected(), otherStaysSelected);
        // The controllers are reached by index from anywhere and keep their tool, so it is put
        // back before the next row or test.
        OvDrawingController::drawingController(0)->setStylusTool(-1);
        OvDrawingController::drawingController(1)->setStylusTool(-1);
    }

    // Selection lifts the z value in use from -9999999 to 10000999, a rise of 20000998. The own z
    // stays as it was, so deselecting can restore it.
    void selectionLiftsTheItemAndChangesMarkThePage()
    {
        OvGraphicsScene scene(nullptr, false);
        TestBoardItem *item = addPicture(scene);
        QCOMPARE(item->zValue(), -9999999.0);
        item->setSelected(true);
        QCOMPARE(item->zValue(), 10000999.0);
        QCOMPARE(OvGraphicsItem::ownZValue(item), -9999999.0);
        item->setSelected(false);
        QCOMPARE(item->zValue(), -9999999.0);

        scene.setModified(false);
        item->setPos(5, 5);
        QVERIFY(scene.isModified());
        scene.setModified(false);
        item->setZValue(3);
        QVERIFY(scene.isModified());
    }

    // Lower starts at -9999999 with upper one above it. Moving lower up swaps the two values,
    // moving it down swaps them back. Going to the top takes the next free value, -9999997 and
    // then -9999996. Going to the bottom puts upper one below lower, at -9999998. Own z values are
    // compared because the slots also select their item, which lifts zValue().
    void zOrderSlotsMoveInsideTheScope()
    {
        OvGraphicsScene scene(nullptr, false);
        TestBoardItem *lower = addPicture(scene);
        TestBoardItem *upper = addPicture(scene, 20);
        lower->delegate()->increaseZLevelUp();
        QCOMPARE(OvGraphicsItem::ownZValue(lower), -9999998.0);
        QCOMPARE(OvGraphicsItem::ownZValue(upper), -9999999.0);
        QVERIFY(lower->isSelected());
        lower->delegate()->increaseZLevelDown();
        QCOMPARE(OvGraphicsItem::ownZValue(lower), -9999999.0);
        lower->delegate()->increaseZlevelTop();
        QCOMPARE(OvGraphicsItem::ownZValue(lower), -9999997.0);
        upper->delegate()->increaseZlevelTop();
        QCOMPARE(OvGraphicsItem::ownZValue(upper), -9999996.0);
        upper->delegate()->increaseZlevelBottom();
        QCOMPARE(OvGraphicsItem::ownZValue(upper), -9999998.0);
        QVERIFY(upper->isSelected());
        QVERIFY(!lower->isSelected());
    }

    // The delegate is made for the member, yet delegated() returns the group around it. The group
    // is on no scene, which is why boardScene() is null.
    void memberOfAGroupActsThroughTheGroup()
    {
        TestBoardItem group(GroupContainerItemType, QRectF(0, 0, 10, 10), Qt::red);
        auto *member = new TestBoardItem(PixmapItemType, QRectF(0, 0, 10, 10), Qt::red);
        member->setParentItem(&group);
        OvGraphicsItemDelegate delegate(member, nullptr, true, true, false, false);
        QCOMPARE(delegate.delegated(), &group);
        QCOMPARE(delegate.boardScene(), nullptr);
    }

    // A locked item ignores remove(). Once unlocked it leaves the scene and loses its selection;
    // the argument false keeps the removal off the undo stack.
    void removeHonoursTheLock()
    {
        OvGraphicsScene scene(nullptr, false);
        TestBoardItem *item = addPicture(scene);
        item->delegate()->setLocked(true);
        item->remove(false);
        QCOMPARE(item->QGraphicsItem::scene(), &scene);
        item->delegate()->setLocked(false);
        item->setSelected(true);
        item->remove(false);
        QCOMPARE(item->QGraphicsItem::scene(), nullptr);
        QVERIFY(!item->isSelected());
        // Still owned by the page, which deletes it with itself.
        QVERIFY(scene.deleteItem(item));
        // Despite its name deleteItem only ends the scene's ownership, so the item still has to be
        // deleted here.
        delete item;
    }

    // Pushing a command runs its redo at once, so after remove(true) the item is off the page and
    // the stack holds one command. The final remove(false) adds none.
    void removalIsAnUndoStep()
    {
        // Declared before the board and the scene, so it is destroyed last and the board's pointer
        // to it stays valid.
        QUndoStack stack;
        OvTestBoardServices board;
        board.stack = &stack;
        OvBoardServices::install(&board);
        OvGraphicsScene scene(nullptr, false);
        TestBoardItem *item = addPicture(scene);
        item->remove(true);
        QCOMPARE(item->QGraphicsItem::scene(), nullptr);
        QCOMPARE(stack.count(), 1);
        stack.undo();
        QCOMPARE(item->QGraphicsItem::scene(), &scene);
        stack.redo();
        QCOMPARE(item->QGraphicsItem::scene(), nullptr);
        item->delegate()->remove(false);
        QCOMPARE(stack.count(), 1);
    }

    // The child is a plain rectangle without a delegate, so the layer has to be passed down to it.
    // The signal comes once per call and not per item: two calls on two items give 2.
    void showHideSetsLayersRecursively()
    {
        TestBoardItem item(PixmapItemType, QRectF(0, 0, 10, 10), Qt::red);
        auto *child = new QGraphicsRectItem(&item);
        OvGraphicsItemDelegate delegate(&item, nullptr, true, true, false, false);
        QSignalSpy shown(&delegate, &OvGraphicsItemDelegate::showOnDisplayChanged);
        delegate.showHide(false);
        QCOMPARE(item.data(OvGraphicsItemData::LayerTypeKey).toInt(), 2000);
        QCOMPARE(child->data(OvGraphicsItemData::LayerTypeKey).toInt(), 2000);
        delegate.showHide(true);
        QCOMPARE(child->data(OvGraphicsItemData::LayerTypeKey).toInt(), -1000);
        QCOMPARE(shown.count(), 2);
        QCOMPARE(shown.at(0).at(0).toBool(), false);
        QCOMPARE(shown.at(1).at(0).toBool(), true);
    }

    // A delegate made with a QObject parent is deleted by that parent. The item must notice and
    // return null, or it would keep a dangling pointer.
    void delegateWithAParentMayGoFirst()
    {
        auto *owner = new QObject;
        TestBoardItem item(PixmapItemType, QRectF(0, 0, 10, 10), Qt::red);
        item.setDelegate(new OvGraphicsItemDelegate(&item, owner, true, true, false, false));
        QVERIFY(item.delegate());
        delete owner;
        QCOMPARE(item.delegate(), nullptr);
    }

    // Setting null removes the action, count 1, and deletes it. The end of the delegate only
    // deletes its action, count 0; the counters live outside the inner block because they are read
    // after that.
    void delegateOwnsItsAction()
    {
        TestBoardItem item(PixmapItemType, QRectF(0, 0, 10, 10), Qt::red);
        int firstRemoved = 0;
        bool firstDestroyed = false;
        int secondRemoved = 0;
        bool secondDestroyed = false;
        {
            OvGraphicsItemDelegate delegate(&item, nullptr, true, true, false, false);
            QVERIFY(!delegate.canHaveAction());
            auto *first = new TestItemAction(&firstRemoved, &firstDestroyed);
            delegate.setAction(first);
            QCOMPARE(delegate.action(), first);
            QVERIFY(delegate.canHaveAction());
            QVERIFY(delegate.isDecorationVisible());

            delegate.setAction(nullptr);
            QCOMPARE(delegate.action(), nullptr);
            QCOMPARE(firstRemoved, 1);
            QVERIFY(firstDestroyed);
            QVERIFY(!delegate.isDecorationVisible());

            delegate.setAction(new TestItemAction(&secondRemoved, &secondDestroyed));
        }
        // Going with its delegate the action is deleted, not removed.
        QVERIFY(secondDestroyed);
        QCOMPARE(secondRemoved, 0);
    }
};

QTEST_MAIN(tst_OvGraphicsItemDelegate)
#include "tst_OvGraphicsItemDelegate.moc"
