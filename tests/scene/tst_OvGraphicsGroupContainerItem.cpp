/*
 * Checks how a group takes in, holds and gives back its members, and how grouping is undone and
 * redone. Groups are made either through the scene's createGroup, which also records an undo step,
 * or by hand with addToGroup. Places are compared in scene coordinates, since a member's own
 * position changes its meaning with its parent. The undo stack belongs to the shared environment
 * and is reset before each test, which the checks of its count depend on.
 */
#include "OvBoardTestSupport.h"

#include "scene/OvGraphicsGroupContainerItem.h"
#include "scene/OvGraphicsItemGroupUndoCommand.h"
#include "scene/OvGraphicsItemUndoCommand.h"
#include "scene/OvGraphicsTextItem.h"
#include "delegates/OvGraphicsToolBarItem.h"

#include <QGraphicsRotation>
#include <QTest>

Q_DECLARE_METATYPE(QTransform)

class tst_OvGraphicsGroupContainerItem : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    // Qt Test calls init before every test function, but initTestCase only once.
    void init();
    void construction();
    void membersKeepTheirPlace_data();
    void membersKeepTheirPlace();
    void groupMovesItsMembers();
    void flagsFollowMembers();
    void leavingMemberFlags();
    void dissolveGivesTopZInChildOrder();
    void lockedGroupIsNotDissolvedByUser();
    void deepCopyIsEmptyGroup();
    void refusals();
    void createGroupUndoRedo();
    void createGroupOverGroups();
    void groupCommandRedoTakesInnerGroupApart();
    void addGroupGivesUuid();
    void currentItemIsDeselected();

private:
    OvTestEnvironment *mEnvironment = nullptr;
};

void tst_OvGraphicsGroupContainerItem::initTestCase()
{
    mEnvironment = new OvTestEnvironment;
}

void tst_OvGraphicsGroupContainerItem::init()
{
    mEnvironment->reset();
}

void tst_OvGraphicsGroupContainerItem::construction()
{
    // A group made by hand already has a uuid, stored in the item data as text too, and can be
    // selected and moved at once. Without members its rectangle is empty.
    OvGraphicsGroupContainerItem group;
    QCOMPARE(group.type(), QGraphicsItem::UserType + 17);
    QCOMPARE(group.data(OvGraphicsItemData::LayerTypeKey).toInt(), int(OvItemLayerType::ObjectLayer));
    QCOMPARE(group.data(OvGraphicsItemData::ZLayerScopeKey).toInt(), int(OvZLayerScope::ObjectScope));
    QVERIFY(!group.uuid().isNull());
    QCOMPARE(group.data(OvGraphicsItemData::UuidKey).toString(), group.uuid().toString());
    QVERIFY(group.flags() & QGraphicsItem::ItemIsSelectable);
    QVERIFY(group.flags() & QGraphicsItem::ItemIsMovable);
    QVERIFY(group.flags() & QGraphicsItem::ItemSendsGeometryChanges);
    QVERIFY(group.delegate()->canHaveAction());
    QVERIFY(group.boundingRect().isEmpty());
}

// The rows set the different ways in which Qt can transform an item, first one by one and then
// together: the transform matrix, the rotation and scale properties, and a list of extra
// transformations. Only the last row also transforms the group, so that joining has to calculate
// with the inverse of the group's matrix.
void tst_OvGraphicsGroupContainerItem::membersKeepTheirPlace_data()
{
    QTest::addColumn<QTransform>("transform");
    QTest::addColumn<qreal>("rotation");
    QTest::addColumn<qreal>("scale");
    QTest::addColumn<bool>("extraRotation");
    QTest::addColumn<QTransform>("groupTransform");

    QTest::newRow("plain") << QTransform() << 0.0 << 1.0 << false << QTransform();
    QTest::newRow("transform rotated 30 scaled 1.5")
        << QTransform().rotate(30).scale(1.5, 1.5) << 0.0 << 1.0 << false << QTransform();
    QTest::newRow("rotation and scale properties") << QTransform() << 30.0 << 1.5 << false << QTransform();
    QTest::newRow("everything at once")
        << QTransform().shear(0.2, 0).scale(0.5, 2) << 45.0 << 1.25 << true << QTransform();
    QTest::newRow("group rotated itself")
        << QTransform().rotate(30).scale(1.5, 1.5) << 10.0 << 1.0 << false << QTransform().rotate(-20).scale(2, 2);
}

// Joining and leaving change the parent and thereby the coordinate system, yet the item must stay
// where it is on the page. The test notes the place before joining and compares it after each of
// the two steps.
void tst_OvGraphicsGroupContainerItem::membersKeepTheirPlace()
{
    QFETCH(QTransform, transform);
    QFETCH(qreal, rotation);
    QFETCH(qreal, scale);
    QFETCH(bool, extraRotation);
    QFETCH(QTransform, groupTransform);

    OvGraphicsScene scene(nullptr);
    TestBoardItem *item = addContent(&scene, QRectF(0, 0, 120, 80));
    item->setPos(35, -60);
    item->setTransform(transform);
    // This is the centre of the 120x80 rectangle. Rotation and scale work around it, so an origin
    // that is lost or applied twice would shift the item.
    item->setTransformOriginPoint(60, 40);
    item->setRotation(rotation);
    item->setScale(scale);
    // The item refers to this object, which lives only as long as the test function. The list is
    // emptied at the end, before the object goes.
    QGraphicsRotation extra;
    if (extraRotation) {
        extra.setAngle(15);
        extra.setOrigin(QVector3D(10, 10, 0));
        item->setTransformations({&extra});
    }
    // The second member stays in the group when the first leaves, so the group's rectangle can be
    // checked after that too.
    TestBoardItem *other = addContent(&scene, QRectF(0, 0, 10, 10));
    other->setPos(-200, 100);

    auto *group = new OvGraphicsGroupContainerItem;
    scene.addItem(group, true);
    // The group is moved and transformed while it is still empty. Once it has members this would
    // move them along.
    group->setPos(17, 23);
    group->setTransform(groupTransform);

    const QRectF before = item->sceneBoundingRect();
    const QPolygonF outline = item->mapToScene(item->boundingRect());
    group->addToGroup(item, true);
    group->addToGroup(other, true);
    QCOMPARE(item->parentItem(), group);
    // Compared with a tolerance, as turning the matrices back and forth leaves rounding errors.
    QVERIFY2(fuzzyRect(item->sceneBoundingRect(), before), "joining moved the member");
    QVERIFY(fuzzyRect(item->mapToScene(item->boundingRect()).boundingRect(), outline.boundingRect()));
    // The group's rectangle covers both members.
    const auto inGroup = [](const QGraphicsItem *member) { return member->mapRectToParent(member->boundingRect()); };
    // Both rectangles are in the group's coordinates, where members lie as its children.
    QVERIFY(fuzzyRect(group->boundingRect(), inGroup(item) | inGroup(other), 1.0));

    group->removeFromGroup(item);
    // The member becomes a top-level item of the same scene and is not taken off the page.
    QCOMPARE(item->parentItem(), nullptr);
    QCOMPARE(item->scene(), &scene);
    QVERIFY2(fuzzyRect(item->sceneBoundingRect(), before), "leaving moved the member");
    // The rectangle has to shrink to the member that is left.
    QVERIFY(fuzzyRect(group->boundingRect(), inGroup(other), 1.0));
    item->setTransformations({});
}

void tst_OvGraphicsGroupContainerItem::groupMovesItsMembers()
{
    OvGraphicsScene scene(nullptr);
    TestBoardItem *item = addContent(&scene, QRectF(0, 0, 50, 50));
    auto *group = scene.createGroup({item});
    const QRectF before = item->sceneBoundingRect();
    // Only the group's position changes. The members follow because Qt places children relative to
    // their parent.
    group->moveBy(10, 20);
    QCOMPARE(item->sceneBoundingRect(), before.translated(10, 20));
}

// A group's abilities are worked out from its members: one that cannot be flipped makes the whole
// group unflippable, and one locked member locks it. The abilities have to be worked out again
// whenever a member joins or leaves.
void tst_OvGraphicsGroupContainerItem::flagsFollowMembers()
{
    OvGraphicsScene scene(nullptr);
    TestBoardItem *flippable = addContent(&scene, QRectF(0, 0, 10, 10));
    TestBoardItem *fixed = addContent(&scene, QRectF(0, 0, 10, 10));
    fixed->delegate()->setFlippable(false);
    TestBoardItem *locked = addContent(&scene, QRectF(0, 0, 10, 10));
    locked->delegate()->setLocked(true);

    OvGraphicsGroupContainerItem *first = scene.createGroup({fixed});
    QVERIFY(!OvGraphicsItem::isFlippable(first));
    // Each ability is judged by itself: the member that cannot be flipped does not stop the group
    // from being rotated.
    QVERIFY(OvGraphicsItem::isRotatable(first));

    OvGraphicsGroupContainerItem *group = scene.createGroup({flippable});
    QVERIFY(OvGraphicsItem::isFlippable(group));
    QVERIFY(!OvGraphicsItem::isLocked(group));
    // Taken apart without the user's undo step, which frees the flippable item for the next group.
    group->dissolve(false);
    // The item that cannot be flipped is still a member of the first group here, and the new group
    // takes it over.
    group = scene.createGroup({flippable, fixed});
    QVERIFY(!OvGraphicsItem::isFlippable(group));
    QVERIFY(OvGraphicsItem::isRotatable(group));

    group->addToGroup(locked, true);
    QVERIFY(OvGraphicsItem::isLocked(group));

    // The non-flippable member leaves: the group is derived from the rest again.
    group->removeFromGroup(fixed);
    QVERIFY(OvGraphicsItem::isFlippable(group));
    // The locked member is still there, so the lock stays while the group can be flipped again.
    QVERIFY(OvGraphicsItem::isLocked(group));
}

// A member is handled through its group, so joining takes away its selection and its selectable
// and movable flags. It keeps the focusable flag.
void tst_OvGraphicsGroupContainerItem::leavingMemberFlags()
{
    OvGraphicsScene scene(nullptr);
    TestBoardItem *item = addContent(&scene, QRectF(0, 0, 10, 10));
    item->setSelected(true);
    auto *group = scene.createGroup({item});
    QVERIFY(!item->isSelected());
    QVERIFY(!(item->flags() & QGraphicsItem::ItemIsSelectable));
    QVERIFY(!(item->flags() & QGraphicsItem::ItemIsMovable));
    QVERIFY(item->flags() & QGraphicsItem::ItemIsFocusable);

    group->removeFromGroup(item);
    // All flags are compared, so this also shows that leaving gives back the selectable flag but
    // not the movable one.
    QCOMPARE(item->flags(), QGraphicsItem::ItemIsSelectable | QGraphicsItem::ItemIsFocusable);
}

// Members of a dissolved group go to the top of the page in the order they had as children, so
// they cover each other as before.
void tst_OvGraphicsGroupContainerItem::dissolveGivesTopZInChildOrder()
{
    OvGraphicsScene scene(nullptr);
    QList<QGraphicsItem *> items;
    for (int i = 0; i < 3; ++i)
        items.append(addContent(&scene, QRectF(i * 20, 0, 10, 10)));
    OvGraphicsGroupContainerItem *group = scene.createGroup(items);
    // Added after the group was made, this item is what the freed members must come to lie above.
    TestBoardItem *later = addContent(&scene, QRectF(100, 0, 10, 10));
    // A flag that grouping does not deal with, to show at the end that dissolving leaves it alone.
    items.first()->setFlag(QGraphicsItem::ItemSendsGeometryChanges, true);

    // The list is taken beforehand, since the group has no children once it is dissolved.
    const QList<QGraphicsItem *> members = group->childItems();
    QCOMPARE(members.size(), 3);
    // The argument marks this as an act of the user, which is recorded. With the step of
    // createGroup the stack then holds two.
    group->dissolve(true);
    QCOMPARE(group->scene(), nullptr);
    qreal previous = later->zValue();
    // Starting from the z value of the later item, each member must be above the one before it.
    for (QGraphicsItem *member : members) {
        QCOMPARE(member->parentItem(), nullptr);
        QVERIFY(member->flags() & QGraphicsItem::ItemIsSelectable);
        QVERIFY(member->flags() & QGraphicsItem::ItemIsFocusable);
        QVERIFY(member->zValue() > previous);
        // The z value the board item keeps for itself must agree with the one Qt draws by.
        QCOMPARE(OvGraphicsItem::ownZValue(member), member->zValue());
        previous = member->zValue();
    }
    // Other flags stay as they were.
    QVERIFY(items.first()->flags() & QGraphicsItem::ItemSendsGeometryChanges);
    // dissolve(true) is one undo step: the group comes back, empty, on undo.
    QCOMPARE(mEnvironment->stack.count(), 2);
}

void tst_OvGraphicsGroupContainerItem::lockedGroupIsNotDissolvedByUser()
{
    OvGraphicsScene scene(nullptr);
    TestBoardItem *a = addContent(&scene, QRectF(0, 0, 10, 10));
    TestBoardItem *b = addContent(&scene, QRectF(20, 0, 10, 10));
    OvGraphicsGroupContainerItem *group = scene.createGroup({a, b});
    group->delegate()->setLocked(true);
    // Removes the step that createGroup recorded, so that any count above 0 comes from the refused
    // call.
    mEnvironment->stack.clear();

    // The message is expected: the test fails if it does not appear with exactly this text.
    QTest::ignoreMessage(QtDebugMsg, "the group is locked and is not dissolved");
    group->dissolve(true);
    // The refusal must leave everything as it was: the parents, the scene and the undo stack.
    QCOMPARE(a->parentItem(), group);
    QCOMPARE(b->parentItem(), group);
    QCOMPARE(group->scene(), &scene);
    QCOMPARE(mEnvironment->stack.count(), 0);

    // Undo steps still take it apart.
    group->dissolve(false);
    // With false as argument the lock does not count.
    QCOMPARE(a->parentItem(), nullptr);
    QCOMPARE(b->parentItem(), nullptr);
}

// The copy has the group's own values, its lock included, but none of its members. Whoever copies
// a group with its content has to copy the members and add them.
void tst_OvGraphicsGroupContainerItem::deepCopyIsEmptyGroup()
{
    OvGraphicsScene scene(nullptr);
    QList<QGraphicsItem *> items;
    for (int i = 0; i < 3; ++i)
        items.append(addContent(&scene, QRectF(i * 20, 0, 10, 10)));
    OvGraphicsGroupContainerItem *group = scene.createGroup(items);
    group->setPos(40, 50);
    group->setTransform(QTransform().rotate(15));
    group->delegate()->setLocked(true);

    // The copy is in no scene, so the test owns it.
    std::unique_ptr<OvGraphicsGroupContainerItem> copy(group->deepCopyGroup());
    QCOMPARE(copy->uuid(), group->uuid());
    // The uuid is held twice, in the group and in its item data, and both have to be copied.
    QCOMPARE(copy->data(OvGraphicsItemData::UuidKey), group->data(OvGraphicsItemData::UuidKey));
    QCOMPARE(copy->pos(), group->pos());
    QCOMPARE(copy->transform(), group->transform());
    QVERIFY(copy->childItems().isEmpty());
    QVERIFY(OvGraphicsItem::isLocked(copy.get()));
    // A locked group's copy still has the movable flag, so the flag does not tell whether an item
    // is locked.
    QVERIFY(copy->flags() & QGraphicsItem::ItemIsMovable);
}

// Wrong calls are answered with a message and change nothing. Each ignoreMessage names the text of
// the very next call and fails the test if it does not come.
void tst_OvGraphicsGroupContainerItem::refusals()
{
    OvGraphicsScene scene(nullptr);
    auto *group = new OvGraphicsGroupContainerItem;
    scene.addItem(group, true);

    QTest::ignoreMessage(QtWarningMsg, "OvGraphicsGroupContainerItem::addToGroup: cannot add null item");
    group->addToGroup(nullptr, true);
    QTest::ignoreMessage(QtWarningMsg, "OvGraphicsGroupContainerItem::addToGroup: cannot add a group to itself");
    // A group that became its own child would close a circle in the item tree.
    group->addToGroup(group, true);
    QTest::ignoreMessage(QtDebugMsg, "can't specify the item because of the null pointer");
    group->removeFromGroup(nullptr);
    // None of the three calls may leave a child or a parent behind.
    QVERIFY(group->childItems().isEmpty());
    QCOMPARE(group->parentItem(), nullptr);
}

// Goes through the whole life of a grouping: made, undone, redone and copied with its page. The
// same group object is used throughout, and the members must not move on the page at any step.
void tst_OvGraphicsGroupContainerItem::createGroupUndoRedo()
{
    OvGraphicsScene scene(nullptr);
    TestBoardItem *a = addContent(&scene, QRectF(0, 0, 40, 30));
    TestBoardItem *b = addContent(&scene, QRectF(0, 0, 25, 60));
    // A turned and scaled member makes a wrong conversion between page and group coordinates
    // visible, which a plain one might hide.
    a->setTransform(QTransform().rotate(30).scale(1.5, 1.5));
    b->setPos(100, 40);
    const QRectF rectA = a->sceneBoundingRect();
    const QRectF rectB = b->sceneBoundingRect();

    OvGraphicsGroupContainerItem *group = scene.createGroup({a, b});
    // Only createGroup records a step. The items added before it do not count.
    QCOMPARE(mEnvironment->stack.count(), 1);
    const auto *command = dynamic_cast<const OvAbstractUndoCommand *>(mEnvironment->stack.command(0));
    // The command tells its kind by number, so code that walks the stack can know it without a
    // cast to its class.
    QCOMPARE(command->getType(), int(OvAbstractUndoCommand::OvGraphicsItemGroupUndoCommandType));
    QCOMPARE(group->childItems().size(), 2);
    QVERIFY(group->isVisible());

    mEnvironment->stack.undo();
    // Undo takes the group off the scene but keeps the object, which the redo below puts back.
    QCOMPARE(group->scene(), nullptr);
    QCOMPARE(a->parentItem(), nullptr);
    QCOMPARE(a->scene(), &scene);
    // After undo the former members are selected, and after redo the group is.
    QVERIFY(a->isSelected());
    QVERIFY(b->isSelected());
    QVERIFY(fuzzyRect(a->sceneBoundingRect(), rectA));
    QVERIFY(fuzzyRect(b->sceneBoundingRect(), rectB));

    mEnvironment->stack.redo();
    QCOMPARE(group->scene(), &scene);
    QCOMPARE(a->parentItem(), group);
    QCOMPARE(b->parentItem(), group);
    QVERIFY(group->isSelected());
    QVERIFY(fuzzyRect(a->sceneBoundingRect(), rectA));
    QVERIFY(fuzzyRect(b->sceneBoundingRect(), rectB));

    // The members are the group's own, not page items of their own: a copy
    // of the page copies the group with its members, at their places.
    group->setPos(30, -20);
    // Noted after the move, so the copy has to show the members where they are now and not where
    // they were grouped.
    const QRectF movedA = a->sceneBoundingRect();
    const QRectF movedB = b->sceneBoundingRect();
    std::unique_ptr<OvGraphicsScene> copy(scene.duplicateScene());
    QList<QGraphicsItem *> topLevel;
    const QList<QGraphicsItem *> copied = copy->items();
    for (QGraphicsItem *item : copied) {
        // The copied scene also has tool items of its own, and items() lists children too. Both
        // are left out, so that only page content without a parent is counted.
        if (!copy->isTool(item) && !item->parentItem())
            topLevel.append(item);
    }
    // More than one item here would mean that a member was copied a second time, outside its
    // group.
    QCOMPARE(topLevel.size(), 1);
    QCOMPARE(topLevel.first()->type(), int(OvGraphicsGroupContainerItem::Type));
    const QList<QGraphicsItem *> copiedMembers = topLevel.first()->childItems();
    QCOMPARE(copiedMembers.size(), 2);
    // The copied members come in the order of the originals, so the first is compared with a and
    // the second with b.
    QVERIFY(fuzzyRect(copiedMembers.at(0)->sceneBoundingRect(), movedA));
    QVERIFY(fuzzyRect(copiedMembers.at(1)->sceneBoundingRect(), movedB));
}

// Grouping groups through the scene gives one flat group: the four items become its direct
// children, and the two old groups leave the scene.
void tst_OvGraphicsGroupContainerItem::createGroupOverGroups()
{
    OvGraphicsScene scene(nullptr);
    QList<QGraphicsItem *> items;
    for (int i = 0; i < 4; ++i)
        items.append(addContent(&scene, QRectF(i * 20, 0, 10, 10)));
    OvGraphicsGroupContainerItem *left = scene.createGroup({items.at(0), items.at(1)});
    OvGraphicsGroupContainerItem *right = scene.createGroup({items.at(2), items.at(3)});

    OvGraphicsGroupContainerItem *group = scene.createGroup({left, right});
    QCOMPARE(group->childItems().size(), 4);
    for (QGraphicsItem *item : qAsConst(items))
        QCOMPARE(item->parentItem(), group);
    QCOMPARE(left->scene(), nullptr);
    QCOMPARE(right->scene(), nullptr);
}

// Builds by hand what createGroup does not make, a group inside a group, and shows that the undo
// command treats it differently on its first run and on a redo.
void tst_OvGraphicsGroupContainerItem::groupCommandRedoTakesInnerGroupApart()
{
    OvGraphicsScene scene(nullptr, false);
    TestBoardItem *a = addContent(&scene, QRectF(0, 0, 10, 10));
    TestBoardItem *b = addContent(&scene, QRectF(20, 0, 10, 10));
    TestBoardItem *c = addContent(&scene, QRectF(40, 0, 10, 10));
    OvGraphicsGroupContainerItem *inner = scene.createGroup({a, b});
    auto *outer = new OvGraphicsGroupContainerItem;
    scene.addItem(outer, true);
    // addToGroup takes the inner group as it is, so the outer one has two children: the inner
    // group and c.
    outer->addToGroup(inner, true);
    outer->addToGroup(c, true);

    QUndoStack &stack = mEnvironment->stack;
    // Pushing a command runs its redo at once. This first run must leave the nested group alone,
    // as the next check shows.
    stack.push(new OvGraphicsItemGroupUndoCommand(&scene, outer));
    QCOMPARE(outer->childItems().size(), 2);
    stack.undo();
    QCOMPARE(inner->parentItem(), nullptr);
    // Undo frees the inner group as a whole, with a and b still in it.
    QCOMPARE(inner->childItems().size(), 2);
    stack.redo();
    // The redo takes the inner group apart and adds its members singly: a, b and c make three, and
    // the emptied group is off the scene.
    QCOMPARE(outer->childItems().size(), 3);
    QCOMPARE(a->parentItem(), outer);
    QCOMPARE(b->parentItem(), outer);
    QCOMPARE(c->parentItem(), outer);
    QCOMPARE(inner->scene(), nullptr);
}

// A group may be built outside a scene and handed over complete. addGroup must then supply a
// missing uuid and record one step for everything.
void tst_OvGraphicsGroupContainerItem::addGroupGivesUuid()
{
    OvGraphicsScene scene(nullptr);
    auto *group = new OvGraphicsGroupContainerItem;
    TestBoardItem *member = delegatedItem(OvGraphicsItemType::PixmapItemType, QRectF(0, 0, 10, 10));
    group->addToGroup(member, false);
    // Overwrites the uuid every new group has with a null one, since otherwise addGroup would have
    // nothing to supply.
    group->setUuid(QUuid());

    scene.addGroup(group);
    QVERIFY(!group->uuid().isNull());
    QCOMPARE(group->scene(), &scene);
    // The member comes into the scene as a child of the group and is not added by itself.
    QCOMPARE(member->scene(), &scene);
    QCOMPARE(mEnvironment->stack.count(), 1);
    const auto *command = static_cast<const OvGraphicsItemUndoCommand *>(mEnvironment->stack.command(0));
    // Only the group is recorded as added. Listing the member as well would make undo treat it as
    // an item of its own.
    QCOMPARE(command->addedItems(), QSet<QGraphicsItem *>{group});
    mEnvironment->stack.undo();
    QCOMPARE(group->scene(), nullptr);
}

// One member of a group can be selected on its own as the group's current item. This state has to
// end when the group's own selection changes or when deselectCurrentItem is called.
void tst_OvGraphicsGroupContainerItem::currentItemIsDeselected()
{
    OvGraphicsScene scene(nullptr);
    TestBoardItem *text = addContent(&scene, QRectF(0, 0, 10, 10), OvGraphicsItemType::TextItemType);
    TestBoardItem *media = addContent(&scene, QRectF(20, 0, 10, 10), OvGraphicsItemType::MediaItemType);
    OvGraphicsGroupContainerItem *group = scene.createGroup({text, media});
    // A pressed text member is selected on its own inside its group.
    text->setFlag(QGraphicsItem::ItemIsSelectable, true);
    group->setCurrentItem(text);
    // Grouping had cleared the selectable flag, and without it being set again this call would do
    // nothing.
    text->setSelected(true);
    QVERIFY(text->isSelected());

    // The group's selection changing ends the member's own selection.
    group->setSelected(true);
    QVERIFY(!text->isSelected());
    // The group must also forget the member, not only deselect it.
    QCOMPARE(group->currentItem(), nullptr);

    // A text member's tool bar is hidden with it.
    auto *editor = new OvGraphicsTextItem;
    scene.addItem(editor, true);
    group->addToGroup(editor, true);
    OvGraphicsToolBarItem *toolBar = editor->delegate()->toolBarItem();
    QVERIFY(toolBar);
    // Shown first, so that the check for a hidden tool bar cannot pass by itself.
    toolBar->show();
    group->setCurrentItem(editor);
    // Works on the current item, so the editor has to be made current before.
    group->deselectCurrentItem();
    QVERIFY(!toolBar->isVisible());
    QCOMPARE(group->currentItem(), nullptr);
}

QTEST_MAIN(tst_OvGraphicsGroupContainerItem)
#include "tst_OvGraphicsGroupContainerItem.moc"
