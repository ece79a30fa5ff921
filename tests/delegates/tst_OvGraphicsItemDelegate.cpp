/*
 * Tests the delegate that gives a page item its frame, buttons, menu, action mark, z-order steps
 * and undo steps. Most tests put one or more pictures on a scene of their own, call the delegate
 * or send mouse events, and then read the item, the scene's modified flag, the undo stack or the
 * calls noted by the environment's board. Only the environment outlives a test, and it is reset
 * before each one. Controls come from createControls(), which a picture calls at once and a stroke
 * leaves until it is first selected, so the order of setup calls matters throughout.
 */
#include "OvMenuTestSupport.h"
#include "OvTestEnvironment.h"
#include "../scene/OvTestItems.h"

#include "board/OvDrawingController.h"
#include "board/OvStylusTool.h"
#include "board/eItemActionType.h"
#include "delegates/DelegateButton.h"
#include "delegates/OvGraphicsDelegateFrame.h"
#include "delegates/OvGraphicsToolBarItem.h"
#include "palettes/OvCreateLinkPalette.h"
#include "palettes/OvGraphicsItemLinkToWebPageAction.h"
#include "palettes/OvGraphicsItemMoveToPageAction.h"
#include "scene/OvAbstractUndoCommand.h"
#include "scene/OvGraphicsPolygonItem.h"
#include "scene/OvGraphicsScene.h"
#include "scene/OvGraphicsStrokesGroup.h"
#include "scene/OvItemEnums.h"

#include <QAction>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsSceneWheelEvent>
#include <QMenu>
#include <QSignalSpy>
#include <QUndoStack>
#include <QtTest>

#include <memory>

using namespace OvGraphicsItemType;

namespace {

// An action that counts how often it runs.
class PlayedAction : public OvGraphicsItemAction
{
public:
    explicit PlayedAction(int *played)
        : OvGraphicsItemAction(MoveToPage)
        , mPlayed(played)
    {
    }
    void play() override { ++*mPlayed; }
    QStringList save() override { return {QString::number(linkType()), "0", "0"}; }

private:
    // Not owned. The test declares its counter before the scene, so the integer outlives the
    // action that points to it.
    int *mPlayed;
};

// A press and a release of the left button at a page point, as the board
// view hands them to the page.
void click(QGraphicsScene *scene, const QPointF &at)
{
    // The press must come first: the scene makes the item under it the mouse grabber and then
    // sends the release to that grabber.
    for (QEvent::Type type : {QEvent::GraphicsSceneMousePress, QEvent::GraphicsSceneMouseRelease}) {
        QGraphicsSceneMouseEvent event(type);
        event.setScenePos(at);
        event.setButton(Qt::LeftButton);
        // button() names the button that caused the event, buttons() those still held after it, so
        // the release carries the left button in the first and none in the second.
        event.setButtons(type == QEvent::GraphicsSceneMousePress ? Qt::LeftButton : Qt::NoButton);
        // Qt events start out accepted. Starting from ignored, as a graphics view does, means that
        // acceptance can only come from the scene or an item.
        event.setAccepted(false);
        QCoreApplication::sendEvent(scene, &event);
    }
}

// Uses the scene rectangle, so the point is right for a button too, which is a scaled child of the
// frame and not placed in page coordinates itself.
QPointF centreOf(const QGraphicsItem *item)
{
    return item->sceneBoundingRect().center();
}

} // namespace

// Drives the delegate without a view. A test that needs a tool, a zoom or presentation mode sets
// it itself, since init() resets the environment and tests may be run singly.
class tst_OvGraphicsItemDelegate : public QObject
{
    Q_OBJECT

private:
    // A selectable picture on a page, with its delegate.
    static TestBoardItem *addPicture(OvGraphicsScene &scene, qreal x = 0, const QRectF &rect = QRectF(0, 0, 10, 10),
                                     bool canDuplicate = true, bool showGoToContent = false)
    {
        auto *item = new TestBoardItem(PixmapItemType, rect, Qt::red);
        // Qt reports position and transform changes to itemChange() only for items with
        // ItemSendsGeometryChanges, and setSelected() does nothing without ItemIsSelectable.
        item->setFlags(QGraphicsItem::ItemIsSelectable | QGraphicsItem::ItemIsMovable
                       | QGraphicsItem::ItemSendsGeometryChanges);
        item->setData(OvGraphicsItemData::ZLayerScopeKey, OvZLayerScope::ObjectScope);
        item->setData(OvGraphicsItemData::LayerTypeKey, OvItemLayerType::ObjectLayer);
        auto *delegate = new OvGraphicsItemDelegate(item, nullptr, true, true, false, showGoToContent);
        // Has to come before createControls(), which makes the buttons: five with duplication,
        // four without.
        delegate->setCanDuplicate(canDuplicate);
        item->setDelegate(delegate);
        delegate->createControls();
        scene.addItem(item, true);
        // Moving the item on the scene marks the page as modified, so a test that reads
        // isModified() clears the flag after calling this.
        item->setPos(x, 0);
        return item;
    }

    OvTestBoardServices &board() { return mEnvironment->board; }

    std::unique_ptr<OvTestEnvironment> mEnvironment;

private slots:
    void initTestCase() { mEnvironment.reset(new OvTestEnvironment); }

    void init() { mEnvironment->reset(); }

    void flagsAreMirroredInItemData()
    {
        TestBoardItem item(PixmapItemType, QRectF(0, 0, 10, 10), Qt::red);
        OvGraphicsItemDelegate delegate(&item, nullptr, true, true, false, false);
        QVERIFY(delegate.isRotatable());
        // The constructor was given no flags to keep: rotatable is true up to here, and
        // createControls() turns both flags off and writes them to the item's data. An item that
        // can be turned or flipped therefore sets its flags after this call.
        delegate.createControls();
        QVERIFY(!delegate.isRotatable());
        QVERIFY(!delegate.isFlippable());
        QCOMPARE(item.data(OvGraphicsItemData::RotatableKey), QVariant(false));
        delegate.setFlippable(true);
        delegate.setRotatable(true);
        // The delegate was not installed on the item with setDelegate(), so these checks, which
        // are given just the item, show that the setters wrote to its data.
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
        // The link is made in both directions: addToGroup() makes the polygon a child, and this
        // call tells the polygon its group.
        polygon->setStrokesGroup(stroke);
        scene.addItem(stroke, true);
        OvGraphicsItemDelegate *delegate = stroke->delegate();
        QVERIFY(!delegate->frame());
        QVERIFY(delegate->frameButtons().isEmpty());
        // The flags hold although no controls exist yet, so asking for them must not depend on the
        // frame.
        QVERIFY(delegate->isFlippable());
        QVERIFY(delegate->isRotatable());
        QCOMPARE(stroke->data(OvGraphicsItemData::RotatableKey), QVariant(true));

        QGraphicsSceneMouseEvent press(QEvent::GraphicsSceneMousePress);
        // Nothing here calls createControls(): selecting the stroke through the press is what
        // brings the frame and its buttons into being.
        QVERIFY(delegate->mousePressEvent(&press));
        QVERIFY(stroke->isSelected());
        OvGraphicsDelegateFrame *frame = delegate->frame();
        QVERIFY(frame);
        QVERIFY(frame->isVisible());
        QCOMPARE(delegate->frameButtons().size(), 5);
        QVERIFY(delegate->frameButtons().first()->isVisible());
        QVERIFY(!delegate->toolBarItem());
        // Made once; what the item set before stays.
        stroke->setSelected(false);
        // The second selection must find the same frame. If the controls were made again, the
        // flags would also fall back to false, as createControls() does to them in
        // flagsAreMirroredInItemData().
        stroke->setSelected(true);
        QCOMPARE(delegate->frame(), frame);
        QVERIFY(delegate->isFlippable());
        QVERIFY(delegate->isRotatable());

        // A copy starts without them as well.
        std::unique_ptr<OvItem> copy(stroke->deepCopy());
        // The copy is on no scene, so the unique_ptr frees it. The cast is unchecked and relies on
        // deepCopy() of a strokes group giving a strokes group.
        QVERIFY(!static_cast<OvGraphicsStrokesGroup *>(copy.get())->delegate()->frame());
    }

    void pressSelectsOnce()
    {
        OvGraphicsScene scene(nullptr, false);
        TestBoardItem *item = addPicture(scene);
        OvGraphicsItemDelegate *delegate = item->delegate();
        QGraphicsSceneMouseEvent press(QEvent::GraphicsSceneMousePress);
        QVERIFY(delegate->mousePressEvent(&press));
        QVERIFY(item->isSelected());
        // With the item already selected the same press is reported as not handled, which leaves
        // it to the caller.
        QVERIFY(!delegate->mousePressEvent(&press));

        QGraphicsSceneWheelEvent wheel(QEvent::GraphicsSceneWheel);
        // The wheel is taken only while the item is selected; otherwise the event is declined.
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
        // Control keeps the others selected only when it is the sole modifier; with Shift added
        // the release acts as if no key were held.
        QTest::newRow("pen, control and shift")
            << 0 << pen << 0.0 << int(Qt::ControlModifier | Qt::ShiftModifier) << false;
        // A click with the selector leaves the selection alone.
        QTest::newRow("selector") << 0 << int(OvStylusTool::Selector) << 0.0 << int(Qt::NoModifier) << true;
        // With two split users the release takes the tool of its column; the
        // second user has the selector.
        QTest::newRow("left column") << 1 << pen << -100.0 << int(Qt::NoModifier) << false;
        QTest::newRow("right column") << 1 << pen << 100.0 << int(Qt::NoModifier) << true;
    }
    void releaseAndTheOtherSelectedItems()
    {
        QFETCH(int, splitMode);
        QFETCH(int, firstUserTool);
        QFETCH(qreal, releaseX);
        QFETCH(int, modifiers);
        QFETCH(bool, otherStaysSelected);
        board().split = splitMode;
        OvTestEnvironment::setTool(0, firstUserTool);
        // Set in each row, also without a split. The first pen row still deselects the other item,
        // which shows that the second user's tool is not consulted when split is 0.
        OvTestEnvironment::setTool(1, OvStylusTool::Selector);
        OvGraphicsScene scene(nullptr, false);
        TestBoardItem *item = addPicture(scene);
        TestBoardItem *other = addPicture(scene, 20);
        item->setSelected(true);
        other->setSelected(true);
        QGraphicsSceneMouseEvent release(QEvent::GraphicsSceneMouseRelease);
        release.setModifiers(Qt::KeyboardModifiers(modifiers));
        release.setScenePos(QPointF(releaseX, 5));
        // No press came before, so the release must cope without a started undo step and still
        // reports itself as handled.
        QVERIFY(item->delegate()->mouseReleaseEvent(&release));
        QVERIFY(item->isSelected());
        QCOMPARE(other->isSelected(), otherStaysSelected);
    }

    void selectionLiftsTheItemAndChangesMarkThePage()
    {
        OvGraphicsScene scene(nullptr, false);
        TestBoardItem *item = addPicture(scene);
        QCOMPARE(item->zValue(), -9999999.0);
        item->setSelected(true);
        // While selected the item is stacked at 10000999, but its own value of -9999999 is kept
        // apart. Code that wants the lasting order has to ask ownZValue(), because zValue()
        // changes with the selection.
        QCOMPARE(item->zValue(), 10000999.0);
        QCOMPARE(OvGraphicsItem::ownZValue(item), -9999999.0);
        item->setSelected(false);
        QCOMPARE(item->zValue(), -9999999.0);

        // Adding and selecting the item may have set the flag already, so it is cleared before
        // each change to tie the result to that change alone.
        scene.setModified(false);
        item->setPos(5, 5);
        QVERIFY(scene.isModified());
        scene.setModified(false);
        item->setZValue(3);
        QVERIFY(scene.isModified());
    }

    void zOrderSlotsMoveInsideTheScope()
    {
        OvGraphicsScene scene(nullptr, false);
        TestBoardItem *lower = addPicture(scene);
        TestBoardItem *upper = addPicture(scene, 20);
        lower->delegate()->increaseZLevelUp();
        // One step is 1 on the z scale: the lower item goes from -9999999 to -9999998, and the
        // upper one is then found beneath it at -9999999.
        QCOMPARE(OvGraphicsItem::ownZValue(lower), -9999998.0);
        QCOMPARE(OvGraphicsItem::ownZValue(upper), -9999999.0);
        QVERIFY(lower->isSelected());
        lower->delegate()->increaseZLevelDown();
        QCOMPARE(OvGraphicsItem::ownZValue(lower), -9999999.0);
        lower->delegate()->increaseZlevelTop();
        QCOMPARE(OvGraphicsItem::ownZValue(lower), -9999997.0);
        upper->delegate()->increaseZlevelTop();
        // The top is one above the highest item: with the lower one at -9999997 the upper one gets
        // -9999996. Going to the bottom puts it one below the lower one, at -9999998.
        QCOMPARE(OvGraphicsItem::ownZValue(upper), -9999996.0);
        upper->delegate()->increaseZlevelBottom();
        QCOMPARE(OvGraphicsItem::ownZValue(upper), -9999998.0);
        QVERIFY(upper->isSelected());
        // Each slot leaves the item it moved as the selected one, so acting on the upper item has
        // taken the selection from the lower.
        QVERIFY(!lower->isSelected());
    }

    // A click moves one step, a long click to the end of the scope.
    void zOrderButtons()
    {
        OvGraphicsScene scene(nullptr, false);
        TestBoardItem *lower = addPicture(scene);
        TestBoardItem *middle = addPicture(scene, 20);
        TestBoardItem *upper = addPicture(scene, 40);
        upper->delegate()->increaseZlevelTop();
        const QList<DelegateButton *> buttons = lower->delegate()->frameButtons();
        // The indices count on duplication being on: close, duplicate and menu fill 0 to 2, then
        // come up and down. Without duplication they would be one lower.
        DelegateButton *up = buttons.at(3);
        DelegateButton *down = buttons.at(4);
        QVERIFY(up->showsProgressIndicator());
        QVERIFY(down->showsProgressIndicator());
        const qreal start = OvGraphicsItem::ownZValue(lower);
        // The signals are emitted directly, so the test doesn't have to hold a button down for the
        // time a long click takes.
        emit up->clicked();
        QCOMPARE(OvGraphicsItem::ownZValue(lower), start + 1);
        emit up->longClicked();
        QVERIFY(OvGraphicsItem::ownZValue(lower) > OvGraphicsItem::ownZValue(upper));
        emit down->longClicked();
        QVERIFY(OvGraphicsItem::ownZValue(lower) < OvGraphicsItem::ownZValue(middle));
    }

    void memberOfAGroupActsThroughTheGroup()
    {
        // Owns the member as its child. The delegate is declared later and so goes first, while
        // the member it points to still exists.
        TestBoardItem group(GroupContainerItemType, QRectF(0, 0, 10, 10), Qt::red);
        auto *member = new TestBoardItem(PixmapItemType, QRectF(0, 0, 10, 10), Qt::red);
        member->setParentItem(&group);
        OvGraphicsItemDelegate delegate(member, nullptr, true, true, false, false);
        QCOMPARE(delegate.delegated(), &group);
        // Neither item is on a page, so the scene is null, and createControls() below has to work
        // without one.
        QCOMPARE(delegate.boardScene(), nullptr);
        delegate.createControls();
        // The duplicate button copies the group.
        emit delegate.frameButtons().at(1)->clicked();
        QCOMPARE(board().duplicated, QList<OvItem *>{&group});
        // The recorded pair holds the arguments of the request; the group and not the pressed
        // member is the item asked for.
        QCOMPARE(board().duplicateArguments.value(0), qMakePair(true, int(eItemActionType_Duplicate)));
    }

    // The buttons keep their size and spacing on the screen: 32 page units
    // apart at zoom 1, 16 at zoom 2; the bottom row leaves its first slot
    // empty, and without duplication the menu takes the second slot.
    void buttonsAreLaidOutAroundTheFrame_data()
    {
        QTest::addColumn<qreal>("zoom");
        QTest::addColumn<bool>("canDuplicate");
        QTest::addColumn<bool>("zoomFirst");
        QTest::newRow("zoom 1") << 1.0 << true << true;
        QTest::newRow("zoom 2 before the selection") << 2.0 << true << true;
        QTest::newRow("zoom 2 while selected") << 2.0 << true << false;
        QTest::newRow("without duplication") << 1.0 << false << true;
    }
    void buttonsAreLaidOutAroundTheFrame()
    {
        QFETCH(qreal, zoom);
        QFETCH(bool, canDuplicate);
        QFETCH(bool, zoomFirst);
        OvGraphicsScene scene(nullptr, false);
        TestBoardItem *item = addPicture(scene, 0, QRectF(0, 0, 100, 50), canDuplicate);
        item->setPos(200, 100);
        // Both orders are tried because they take different paths: the layout is made for the zoom
        // in force at selection, or redone when the zoom changes under a visible frame.
        if (zoomFirst)
            board().setCurrentZoom(zoom);
        item->setSelected(true);
        if (!zoomFirst)
            board().setCurrentZoom(zoom);

        OvGraphicsItemDelegate *delegate = item->delegate();
        // Page units for one pixel on the screen. At zoom 2 it is 0.5, which makes the ring 10
        // wide, the button spacing 16 and a button 13 across.
        const qreal a = 1 / zoom;
        QCOMPARE(delegate->antiScaleRatio(), a);
        OvGraphicsDelegateFrame *frame = delegate->frame();
        QVERIFY(frame->isVisible());
        QCOMPARE(frame->scene(), &scene);
        const qreal fw = 20 * a;
        QCOMPARE(frame->frameWidth(), fw);
        // The bounding rectangle reaches 1 unit beyond the ring on each side, hence the
        // adjustment. At zoom 1 the ring's outer edge is (180, 80) with a size of 140 x 90, for a
        // picture of 100 x 50 at (200, 100).
        QCOMPARE(frame->sceneBoundingRect().adjusted(1, 1, -1, -1), QRectF(200 - fw, 100 - fw, 100 + 2 * fw, 50 + 2 * fw));

        const QList<DelegateButton *> buttons = delegate->frameButtons();
        QCOMPARE(buttons.size(), canDuplicate ? 5 : 4);
        const qreal half = 13 * a;
        const QPointF topLeft(200 - fw, 100 - fw);
        const QPointF bottomLeft(200 - fw, 150 + fw);
        const int topCount = canDuplicate ? 3 : 2;
        for (int i = 0; i < buttons.size(); ++i) {
            DelegateButton *button = buttons.at(i);
            QVERIFY(button->isVisible());
            QCOMPARE(button->parentItem(), frame);
            QCOMPARE(button->sceneTransform().m11(), a);
            // The + 1 skips the first slot of the bottom row. At zoom 2 with five buttons, button
            // 3 lies at 190 + (3 - 3 + 1) * 16 = 206 and 150 + 10 = 160.
            const QPointF corner = i < topCount ? topLeft + QPointF(i * 32 * a, 0)
                                                : bottomLeft + QPointF((i - topCount + 1) * 32 * a, 0);
            const QPointF centre = button->sceneBoundingRect().center();
            QVERIFY2(qAbs(centre.x() - corner.x()) < 0.01 && qAbs(centre.y() - corner.y()) < 0.01,
                     qPrintable(QString("button %1 at %2, %3").arg(i).arg(centre.x()).arg(centre.y())));
            QCOMPARE(button->sceneBoundingRect().width(), 2 * half);
        }
        // The last button of the top row and the first of the bottom row carry the section of
        // their own row, so the change of row falls exactly at topCount.
        QCOMPARE(buttons.at(topCount - 1)->section(), Qt::TopLeftSection);
        QCOMPARE(buttons.at(topCount)->section(), Qt::BottomLeftSection);

        item->setSelected(false);
        QVERIFY(!frame->isVisible());
        for (DelegateButton *button : buttons)
            QVERIFY(!button->isVisible());
    }

    void frameStaysUpright_data()
    {
        QTest::addColumn<qreal>("rotation");
        QTest::addColumn<qreal>("frameAngle");
        QTest::newRow("unrotated") << 0.0 << 0.0;
        // QLineF measures angles counter-clockwise while a positive rotation turns clockwise on
        // the screen, so 45 becomes 315. For 135 the edge would lie at 225, and half a turn more
        // gives 45.
        QTest::newRow("turned by 45") << 45.0 << 315.0;
        // The top edge points left: the frame turns half a turn further.
        QTest::newRow("turned by 135") << 135.0 << 45.0;
    }
    void frameStaysUpright()
    {
        QFETCH(qreal, rotation);
        QFETCH(qreal, frameAngle);
        OvGraphicsScene scene(nullptr, false);
        TestBoardItem *item = addPicture(scene, 0, QRectF(0, 0, 100, 50));
        // Qt applies the last call first: the centre (50, 25) goes to the origin, is turned there
        // and goes back, so the picture turns about its middle.
        item->setTransform(QTransform().translate(50, 25).rotate(rotation).translate(-50, -25));
        item->setSelected(true);
        OvGraphicsDelegateFrame *frame = item->delegate()->frame();
        const QRectF r = frame->rect();
        const QLineF top(frame->mapToScene(r.topLeft()), frame->mapToScene(r.topRight()));
        // The difference modulo 360 may come out just above 0 or just below 360, for instance
        // 359.995 when the angle is a hair under the expected one; both count as equal.
        QVERIFY2(qAbs(std::fmod(top.angle() - frameAngle + 360, 360.0)) < 0.01
                     || qAbs(std::fmod(top.angle() - frameAngle + 360, 360.0) - 360) < 0.01,
                 qPrintable(QString::number(top.angle())));
        // 100 for the picture plus a ring of 20 on either side at zoom 1.
        QCOMPARE(qRound(top.length()), 140);
        QCOMPARE(frame->mapToScene(r.center()), item->mapToScene(QPointF(50, 25)));
    }

    void lockedItemHidesOnlyItsCloseButton()
    {
        OvGraphicsScene scene(nullptr, false);
        TestBoardItem *item = addPicture(scene);
        item->setSelected(true);
        scene.setModified(false);
        item->delegate()->lock(true);
        QVERIFY(item->delegate()->isLocked());
        QVERIFY(scene.isModified());
        const QList<DelegateButton *> buttons = item->delegate()->frameButtons();
        // Locking takes away the close button alone; the others, the menu among them, stay so that
        // the item can be unlocked again.
        QVERIFY(!buttons.at(0)->isVisible());
        for (int i = 1; i < buttons.size(); ++i)
            QVERIFY(buttons.at(i)->isVisible());
        QVERIFY(item->delegate()->frame()->isVisible());
        QCOMPARE(item->delegate()->frame()->brush().color(), QColor(127, 127, 127, 85));
        item->delegate()->lock(false);
        QVERIFY(buttons.at(0)->isVisible());
        // Locking again what is locked changes nothing of the page.
        scene.setModified(false);
        item->delegate()->lock(false);
        QVERIFY(!scene.isModified());
    }

    void removeHonoursTheLock()
    {
        OvGraphicsScene scene(nullptr, false);
        TestBoardItem *item = addPicture(scene);
        item->delegate()->setLocked(true);
        item->remove(false);
        // The qualified name reads Qt's own record of the scene. A locked item ignores remove()
        // and is still there.
        QCOMPARE(item->QGraphicsItem::scene(), &scene);
        item->delegate()->setLocked(false);
        item->setSelected(true);
        item->remove(false);
        QCOMPARE(item->QGraphicsItem::scene(), nullptr);
        // Removal has to end the selection as well, or the item would keep its lifted z value
        // while off the page.
        QVERIFY(!item->isSelected());
        // Still owned by the page, which deletes it with itself.
        QVERIFY(scene.deleteItem(item));
        // deleteItem() has made the page give the item up, so the test must free it; while the
        // page still owned it, this would delete it twice.
        delete item;
    }

    void removalIsAnUndoStep()
    {
        QUndoStack &stack = mEnvironment->stack;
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
        // With false no command is pushed: the stack still holds just the step that remove(true)
        // made.
        QCOMPARE(stack.count(), 1);
    }

    // As a user does it: the close button of a selected item takes it and
    // its controls off the page in one undo step; undo brings the item back.
    void closeButtonRemovesTheItem()
    {
        QUndoStack &stack = mEnvironment->stack;
        OvGraphicsScene scene(nullptr, true);
        TestBoardItem *item = addPicture(scene, 0, QRectF(0, 0, 100, 50));
        item->setSelected(true);
        DelegateButton *close = item->delegate()->frameButtons().at(0);
        // Goes through the scene's event handling rather than emitting clicked(), so it also
        // proves that the button can be hit where it is drawn.
        click(&scene, centreOf(close));
        QCOMPARE(item->QGraphicsItem::scene(), nullptr);
        QCOMPARE(item->delegate()->frame()->scene(), nullptr);
        QCOMPARE(stack.count(), 1);
        // The stack hands out plain QUndoCommand pointers; the cast relies on the pushed command
        // being one of the program's own, which carry a type number.
        QCOMPARE(static_cast<const OvAbstractUndoCommand *>(stack.command(0))->getType(),
                 int(OvAbstractUndoCommand::OvGraphicsItemUndoCommandType));
        stack.undo();
        QCOMPARE(item->QGraphicsItem::scene(), &scene);
    }

    // The duplicate and menu buttons, pressed as a user does.
    void duplicateButtonAsksTheBoardForACopy()
    {
        OvGraphicsScene scene(nullptr, false);
        TestBoardItem *item = addPicture(scene, 0, QRectF(0, 0, 100, 50));
        item->setSelected(true);
        // Button 1 is the duplicate button as long as the item can be duplicated; the copy itself
        // is the board's work, so just the request is checked.
        click(&scene, centreOf(item->delegate()->frameButtons().at(1)));
        QCOMPARE(board().duplicated, QList<OvItem *>{item});
        QCOMPARE(board().duplicateArguments.value(0), qMakePair(true, int(eItemActionType_Duplicate)));
    }

    void undoStepPushesOnlyChanges()
    {
        QUndoStack &stack = mEnvironment->stack;
        OvGraphicsScene scene(nullptr, false);
        TestBoardItem *item = addPicture(scene);
        TestBoardItem *other = addPicture(scene, 20);
        OvGraphicsItemDelegate *delegate = item->delegate();
        delegate->startUndoStep();
        // Commit compares with the state noted at the start and pushes nothing when the two agree,
        // so callers may bracket an operation without knowing whether it will change anything.
        delegate->commitUndoStep();
        QCOMPARE(stack.count(), 0);

        delegate->startUndoStep();
        item->setPos(30, 40);
        delegate->commitUndoStep();
        QCOMPARE(stack.count(), 1);
        QCOMPARE(static_cast<const OvAbstractUndoCommand *>(stack.command(0))->getType(),
                 int(OvAbstractUndoCommand::OvGraphicsItemTransformUndoCommandType));
        stack.undo();
        QCOMPARE(item->pos(), QPointF(0, 0));
        // Needed for the counts below: QUndoStack drops undone commands on the next push, so
        // without the redo the count would stay at 1 instead of reaching 2.
        stack.redo();

        delegate->startUndoStep();
        other->delegate()->increaseZlevelBottom();
        // A new z value alone is enough for a step. The count rises by just one although two items
        // changed, so the z-order slots push nothing themselves.
        delegate->increaseZlevelTop();
        delegate->commitUndoStep();
        QCOMPARE(stack.count(), 2);

        // A press and a release that move nothing push nothing.
        OvTestEnvironment::setTool(0, OvStylusTool::Pen);
        QGraphicsSceneMouseEvent press(QEvent::GraphicsSceneMousePress);
        delegate->mousePressEvent(&press);
        QGraphicsSceneMouseEvent release(QEvent::GraphicsSceneMouseRelease);
        delegate->mouseReleaseEvent(&release);
        QCOMPARE(stack.count(), 2);
        delegate->mousePressEvent(&press);
        item->setPos(50, 50);
        // The press opened the undo step and this release commits it; the new position in between
        // makes it the third entry.
        delegate->mouseReleaseEvent(&release);
        QCOMPARE(stack.count(), 3);
    }

    void showHideSetsLayersRecursively()
    {
        TestBoardItem item(PixmapItemType, QRectF(0, 0, 10, 10), Qt::red);
        auto *child = new QGraphicsRectItem(&item);
        OvGraphicsItemDelegate delegate(&item, nullptr, true, true, false, false);
        QSignalSpy shown(&delegate, &OvGraphicsItemDelegate::showOnDisplayChanged);
        delegate.showHide(false);
        // Hiding gives the item and its children layer type 2000, the number that the action mark
        // and the tool bar carry too; showing sets -1000.
        QCOMPARE(item.data(OvGraphicsItemData::LayerTypeKey).toInt(), 2000);
        QCOMPARE(child->data(OvGraphicsItemData::LayerTypeKey).toInt(), 2000);
        delegate.showHide(true);
        QCOMPARE(child->data(OvGraphicsItemData::LayerTypeKey).toInt(), -1000);
        // One signal per call, with the new visibility as its argument.
        QCOMPARE(shown.count(), 2);
        QCOMPARE(shown.at(0).at(0).toBool(), false);
        QCOMPARE(shown.at(1).at(0).toBool(), true);
    }

    // What the page file keeps changed: the page is written when it is left.
    // The item's own tool bar stays a control of the control screen.
    void showHideMarksThePageAndSparesTheToolBar()
    {
        OvGraphicsScene scene(nullptr, false);
        auto *item = new TestBoardItem(TextItemType, QRectF(0, 0, 100, 50), Qt::red);
        item->setData(OvGraphicsItemData::LayerTypeKey, OvItemLayerType::ObjectLayer);
        // The fifth argument is true here, unlike in addPicture(), because the test needs a tool
        // bar item to look at.
        auto *delegate = new OvGraphicsItemDelegate(item, nullptr, true, true, true, false);
        item->setDelegate(delegate);
        delegate->createControls();
        scene.addItem(item, true);
        scene.setModified(false);
        delegate->showHide(false);
        QVERIFY(scene.isModified());
        delegate->showHide(true);
        // Showing the item again sets the layer type of its children, but the tool bar must keep
        // 2000, or it would be treated as part of the page's content.
        QCOMPARE(delegate->toolBarItem()->data(OvGraphicsItemData::LayerTypeKey).toInt(), 2000);
        scene.setModified(false);
        // Showing what is already shown leaves the page unmodified, just as repeating lock() does.
        delegate->showHide(true);
        QVERIFY(!scene.isModified());
    }

    void menuEntries_data()
    {
        QTest::addColumn<bool>("showGoToContent");
        QTest::addColumn<bool>("canHaveAction");
        QTest::addColumn<bool>("extras");
        QTest::addColumn<QStringList>("texts");
        QTest::newRow("picture") << true << true << false
                                 << QStringList{"Locked", "Visible on Extended Screen", "Go to Content Source",
                                                "Add an action"};
        QTest::newRow("no content source, no action") << false << false << false
                                                      << QStringList{"Locked", "Visible on Extended Screen"};
        QTest::newRow("shape") << false << true << true
                               << QStringList{"Locked", "Visible on Extended Screen", "Add an action",
                                              "Return to creation mode", "Flip on horizontal axis",
                                              "Flip on vertical axis"};
    }
    void menuEntries()
    {
        QFETCH(bool, showGoToContent);
        QFETCH(bool, canHaveAction);
        QFETCH(bool, extras);
        QFETCH(QStringList, texts);
        OvGraphicsScene scene(nullptr, false);
        TestBoardItem *item = addPicture(scene, 0, QRectF(0, 0, 10, 10), true, showGoToContent);
        OvGraphicsItemDelegate *delegate = item->delegate();
        delegate->setCanHaveAction(canHaveAction);
        delegate->setCanReturnInCreationMode(extras);
        delegate->setCanFlipHorizontally(extras);
        delegate->setCanFlipVertically(extras);
        QMenu *menu = delegate->ensureMenu();
        // The menu is built once, so pointers to it stay good and a change of the flags afterwards
        // would not rebuild it.
        QCOMPARE(delegate->ensureMenu(), menu);
        QCOMPARE(entryTexts(menu), texts);
        QCOMPARE(menu->styleSheet(), QString("color: #ebebeb"));
        QCOMPARE(menu->font().family(), QString("Calibri"));
        QCOMPARE(menu->font().pointSize(), 12);

        delegate->updateMenuActionState();
        QVERIFY(entry(menu, "Locked")->isCheckable());
        QVERIFY(!entry(menu, "Locked")->isChecked());
        QVERIFY(entry(menu, "Visible on Extended Screen")->isChecked());
        if (showGoToContent) {
            // The entry is there from the start but stays disabled until the item has a source
            // address.
            QVERIFY(!entry(menu, "Go to Content Source")->isEnabled());
            item->setSourceUrl(QUrl("http://example.org/picture.png"));
            delegate->updateMenuActionState();
            QVERIFY(entry(menu, "Go to Content Source")->isEnabled());
        }
        delegate->setLocked(true);
        delegate->showHide(false);
        // Checks and enabled states are brought up to date by this call, so it has to follow any
        // change of the item whose effect on the menu is to be read.
        delegate->updateMenuActionState();
        QVERIFY(entry(menu, "Locked")->isChecked());
        QVERIFY(!entry(menu, "Visible on Extended Screen")->isChecked());
        if (extras) {
            (entry(menu, "Return to creation mode"))->trigger();
            QCOMPARE(board().returnedToCreation, QList<QGraphicsItem *>{item});
        }
    }

    void gotoContentSource()
    {
        OvGraphicsScene scene(nullptr, false);
        TestBoardItem *item = addPicture(scene, 0, QRectF(0, 0, 10, 10), true, true);
        item->delegate()->gotoContentSource();
        // Without a source address neither the web view is shown nor an address loaded; with one,
        // both happen exactly once.
        QCOMPARE(board().internetShown, 0);
        QVERIFY(board().loadedUrls.isEmpty());
        item->setSourceUrl(QUrl("http://example.org/picture.png"));
        item->delegate()->gotoContentSource();
        QCOMPARE(board().internetShown, 1);
        QCOMPARE(board().loadedUrls, QStringList{"http://example.org/picture.png"});
    }

    // An action attached before the menu was made, or after, replaces "Add
    // an action" by its removal; once removed, "Add an action" comes back at
    // the end.
    void actionEntriesTakeTurns_data()
    {
        QTest::addColumn<int>("linkType");
        QTest::addColumn<bool>("menuFirst");
        QTest::addColumn<QString>("removal");
        QTest::newRow("page, menu later") << 1 << false << "Remove link to page";
        QTest::newRow("page, menu first") << 1 << true << "Remove link to page";
        QTest::newRow("web page") << 2 << true << "Remove link to web url";
    }
    void actionEntriesTakeTurns()
    {
        QFETCH(int, linkType);
        QFETCH(bool, menuFirst);
        QFETCH(QString, removal);
        OvGraphicsScene scene(nullptr, false);
        TestBoardItem *item = addPicture(scene, 0, QRectF(0, 0, 10, 10), true, true);
        OvGraphicsItemDelegate *delegate = item->delegate();
        delegate->setCanHaveAction(true);
        // Puts an entry behind "Add an action" in a newly made menu. Only with such an entry can
        // the test tell that the removal goes to the end and not into the vacated place.
        delegate->setCanFlipVertically(true);
        if (menuFirst)
            delegate->ensureMenu();
        // Both branches need a common type, which two unrelated action classes lack, so the first
        // is cast to the base and the second converts to it.
        OvGraphicsItemAction *action = linkType == 1
            ? static_cast<OvGraphicsItemAction *>(new OvGraphicsItemMoveToPageAction(3, 0))
            : new OvGraphicsItemLinkToWebPageAction("www.example.org");
        delegate->setAction(action);
        QMenu *menu = delegate->ensureMenu();
        QCOMPARE(entryTexts(menu), QStringList({"Locked", "Visible on Extended Screen", "Go to Content Source",
                                                "Flip on vertical axis", removal}));
        (entry(menu, removal))->trigger();
        // Triggering the removal entry drops the action itself, not just the text; the delegate
        // deletes it, so the pointer held above is stale.
        QCOMPARE(delegate->action(), nullptr);
        QCOMPARE(entryTexts(menu), QStringList({"Locked", "Visible on Extended Screen", "Go to Content Source",
                                                "Flip on vertical axis", "Add an action"}));
    }

    // "Add an action" opens a new create-link palette, whose action the item takes.
    void actionFromTheCreateLinkPalette()
    {
        OvGraphicsScene scene(nullptr, false);
        TestBoardItem *item = addPicture(scene, 0, QRectF(0, 0, 10, 10));
        OvGraphicsItemDelegate *delegate = item->delegate();
        delegate->setCanHaveAction(true);
        QMenu *menu = delegate->ensureMenu();
        (entry(menu, "Add an action"))->trigger();
        OvCreateLinkPalette *palette = board().linkPalette;
        QVERIFY(palette);
        QVERIFY(palette->isVisible());
        auto *action = new OvGraphicsItemMoveToPageAction(OvGraphicsItemMoveToPageAction::NextPage, 0);
        // Stands for the user's choice in the palette. From here the delegate owns the action, and
        // the test must not delete it.
        emit palette->definedAction(action);
        QCOMPARE(delegate->action(), action);
        // Unlike a group, a plain item shows its mark also when the action was defined through the
        // menu.
        QVERIFY(delegate->actionButton()->isVisible());
        QCOMPARE(entryTexts(menu).last(), QString("Remove link to page"));
        QVERIFY(!entryTexts(menu).contains("Add an action"));
    }

    // The mark sits at the item's bottom-right corner, on the item's page but
    // not among its children, and follows the item.
    void actionMarkFollowsTheItem()
    {
        OvGraphicsScene scene(nullptr, false);
        TestBoardItem *item = addPicture(scene, 0, QRectF(0, 0, 60, 40));
        item->setPos(100, 50);
        OvGraphicsItemDelegate *delegate = item->delegate();
        QCOMPARE(delegate->actionButton(), nullptr);
        delegate->setAction(new OvGraphicsItemMoveToPageAction(0, 0));
        DelegateButton *mark = delegate->actionButton();
        QVERIFY(mark);
        QVERIFY(item->childItems().isEmpty());
        QCOMPARE(mark->scene(), &scene);
        QVERIFY(mark->isVisible());
        // The item's bottom-right corner is (100 + 60, 50 + 40) = (160, 90), and the mark starts
        // 20 units to the left of it, at (140, 90).
        QCOMPARE(mark->pos(), QPointF(140, 90));
        // Keeps the mark the same size at any zoom, since Qt then anchors the item at its position
        // but does not scale it with the view.
        QVERIFY(mark->flags() & QGraphicsItem::ItemIgnoresTransformations);
        QCOMPARE(mark->data(OvGraphicsItemData::LayerTypeKey).toInt(), 2000);
        item->setPos(200, 50);
        QCOMPARE(mark->pos(), QPointF(240, 90));
        // Selected, the item keeps its mark.
        item->setSelected(true);
        QVERIFY(mark->isVisible());
        item->setSelected(false);
        delegate->setDecorationVisible(false);
        QVERIFY(!mark->isVisible());
        delegate->setDecorationVisible(true);
        QVERIFY(mark->isVisible());
        scene.removeItem(item);
        // As the mark isn't a child, Qt doesn't move it along with the item: the delegate has to
        // take it off the page and bring it back.
        QCOMPARE(mark->scene(), nullptr);
        scene.addItem(item, true);
        QCOMPARE(mark->scene(), &scene);
        delegate->setAction(nullptr);
        // The mark outlives its action and is merely hidden, so the pointer is still good here.
        QVERIFY(!mark->isVisible());
    }

    // Strokes lie at (0, 0) and are drawn in page coordinates.
    void decorationOfStrokes()
    {
        OvGraphicsScene scene(nullptr, false);
        TestBoardItem *stroke = addPicture(scene, 0, QRectF(10, 10, 50, 40));
        // Placing the decoration must not create a mark for an item that has no action.
        stroke->delegate()->placeDecoration();
        QCOMPARE(stroke->delegate()->actionButton(), nullptr);
        stroke->delegate()->setAction(new OvGraphicsItemMoveToPageAction(0, 0));
        stroke->delegate()->placeDecoration();
        // The position alone, (0, 0), would tell nothing here. The rectangle ends at (10 + 50, 10
        // + 40) = (60, 50), and 20 to the left gives (40, 50).
        QCOMPARE(stroke->delegate()->actionButton()->pos(), QPointF(40, 50));
    }

    void presentationMode()
    {
        // Declared before the scene, since the action on the scene's item keeps a pointer to it.
        int played = 0;
        OvGraphicsScene scene(nullptr, false);
        TestBoardItem *item = addPicture(scene);
        OvGraphicsItemDelegate *delegate = item->delegate();
        delegate->setAction(new PlayedAction(&played));
        OvTestEnvironment::setTool(0, OvStylusTool::Selector);
        QGraphicsSceneMouseEvent press(QEvent::GraphicsSceneMousePress);
        QGraphicsSceneMouseEvent release(QEvent::GraphicsSceneMouseRelease);

        // On the board a click selects and runs nothing.
        QVERIFY(delegate->mousePressEvent(&press));
        QVERIFY(delegate->mouseReleaseEvent(&release));
        QVERIFY(item->isSelected());
        QCOMPARE(played, 0);
        item->setSelected(false);

        board().presentation = true;
        QVERIFY(delegate->mousePressEvent(&press));
        // In presentation the press is taken without selecting the item, and the action waits for
        // the release; a group's delegate runs it at the press instead.
        QVERIFY(!item->isSelected());
        QVERIFY(delegate->mouseReleaseEvent(&release));
        QCOMPARE(played, 1);
        // Selected anyway, the item shows no frame.
        item->setSelected(true);
        QVERIFY(!delegate->frame()->isVisible());
        // Another tool runs nothing.
        OvTestEnvironment::setTool(0, OvStylusTool::Pen);
        delegate->mouseReleaseEvent(&release);
        QCOMPARE(played, 1);
    }

    void flipsTurnTheItemOverInPlace()
    {
        OvGraphicsScene scene(nullptr, false);
        TestBoardItem *item = addPicture(scene, 0, QRectF(0, 0, 100, 50));
        item->setPos(30, 40);
        const QRectF before = item->sceneBoundingRect();
        const QPointF corner = item->mapToScene(QPointF(0, 0));
        item->delegate()->flipHorizontally();
        QCOMPARE(item->sceneBoundingRect(), before);
        // The top-left corner goes from (30, 40) to (30, 90) while the bounding rectangle stays
        // where it was, so the flip mirrors about the item's middle and not about its origin.
        QCOMPARE(item->mapToScene(QPointF(0, 0)), corner + QPointF(0, 50));
        item->delegate()->flipVertically();
        QCOMPARE(item->sceneBoundingRect(), before);
        // Both flips together take the corner to the opposite one, (130, 90), which is the same as
        // half a turn.
        QCOMPARE(item->mapToScene(QPointF(0, 0)), corner + QPointF(100, 50));
    }

    void delegateWithAParentMayGoFirst()
    {
        auto *owner = new QObject;
        TestBoardItem item(PixmapItemType, QRectF(0, 0, 10, 10), Qt::red);
        item.setDelegate(new OvGraphicsItemDelegate(&item, owner, true, true, false, false));
        QVERIFY(item.delegate());
        delete owner;
        // The item must notice that its delegate has gone with the parent; a pointer left behind
        // would be used or deleted again when the item is destroyed.
        QCOMPARE(item.delegate(), nullptr);
    }

    // A page that goes takes a selected item it does not own, and the
    // item's frame and mark, in whatever order it deletes them.
    void pageGoesWithItsControls()
    {
        auto *scene = new OvGraphicsScene(nullptr, false);
        bool destroyed = false;
        auto *item = new TestBoardItem(PixmapItemType, QRectF(0, 0, 10, 10), Qt::red, &destroyed);
        // Without this flag setSelected() below would do nothing, and the frame would not be on
        // the scene when the page goes.
        item->setFlag(QGraphicsItem::ItemIsSelectable);
        auto *delegate = new OvGraphicsItemDelegate(item, nullptr, true, true, false, false);
        item->setDelegate(delegate);
        delegate->createControls();
        delegate->setAction(new OvGraphicsItemMoveToPageAction(0, 0));
        // The false keeps the item out of the page's ownership. It is deleted all the same,
        // because a QGraphicsScene deletes whatever items it still holds.
        scene->addItem(item, false);
        item->setSelected(true);
        QCOMPARE(delegate->frame()->scene(), scene);
        QCOMPARE(delegate->actionButton()->scene(), scene);
        // The scene is on the heap so that it can go in mid-test. Item, frame and mark are
        // separate on it, so the delegate must not delete one that the scene has already deleted.
        delete scene;
        QVERIFY(destroyed);
    }

    void delegateOwnsItsAction()
    {
        TestBoardItem item(PixmapItemType, QRectF(0, 0, 10, 10), Qt::red);
        int firstRemoved = 0;
        bool firstDestroyed = false;
        int secondRemoved = 0;
        bool secondDestroyed = false;
        {
            // An inner block ends the delegate's life while the item and the counters live on, so
            // they can be read afterwards.
            OvGraphicsItemDelegate delegate(&item, nullptr, true, true, false, false);
            QVERIFY(!delegate.canHaveAction());
            auto *first = new TestItemAction(&firstRemoved, &firstDestroyed);
            delegate.setAction(first);
            QCOMPARE(delegate.action(), first);
            // Giving the item an action also switches on the permission and the decoration,
            // neither of which the test has set.
            QVERIFY(delegate.canHaveAction());
            QVERIFY(delegate.isDecorationVisible());

            delegate.setAction(nullptr);
            QCOMPARE(delegate.action(), nullptr);
            // Replacing the action by null first tells it that it is removed and then deletes it,
            // so the counter and the flag both change.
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

// QTEST_MAIN supplies main() with an application object, which widgets such as the menu and the
// palette need. The moc include has to stay below, because the Q_OBJECT class is defined in this
// source and not in a header.
QTEST_MAIN(tst_OvGraphicsItemDelegate)
#include "tst_OvGraphicsItemDelegate.moc"
