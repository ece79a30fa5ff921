/*
 * Takes items off a page and puts them back, swapping the two sets between undo and redo. Undo
 * refills the groups last and redo empties them first, because group members are looked up by uuid
 * through the scene and have to be on the page at that moment. Stroke polygons need extra steps,
 * since they belong to a strokes group and not directly to the page.
 */
#include "scene/OvGraphicsItemUndoCommand.h"

#include "scene/OvGraphicsGroupContainerItem.h"
#include "scene/OvGraphicsItem.h"
#include "scene/OvGraphicsPolygonItem.h"
#include "scene/OvGraphicsScene.h"
#include "scene/OvGraphicsStrokesGroup.h"
#include "scene/OvItemEnums.h"

// Removed A and B with added B and C leaves A as removed and C as added.
OvGraphicsItemUndoCommand::OvGraphicsItemUndoCommand(OvGraphicsScene *scene,
                                                     const QSet<QGraphicsItem *> &removedItems,
                                                     const QSet<QGraphicsItem *> &addedItems)
    : mScene(scene)
    , mRemovedItems(removedItems - addedItems)
    , mAddedItems(addedItems - removedItems)
{
}

OvGraphicsItemUndoCommand::OvGraphicsItemUndoCommand(OvGraphicsScene *scene,
                                                     const QSet<QGraphicsItem *> &removedItems,
                                                     const QSet<QGraphicsItem *> &addedItems,
                                                     const GroupMemberships &memberships)
    : OvGraphicsItemUndoCommand(scene, removedItems, addedItems)
{
    mMemberships = memberships;
}

OvGraphicsItemUndoCommand::OvGraphicsItemUndoCommand(OvGraphicsScene *scene, QGraphicsItem *removedItem,
                                                     QGraphicsItem *addedItem)
    : mScene(scene)
{
    if (removedItem)
        mRemovedItems.insert(removedItem);
    if (addedItem)
        mAddedItems.insert(addedItem);
}

void OvGraphicsItemUndoCommand::undo()
{
    if (!mScene)
        return;
    for (QGraphicsItem *item : qAsConst(mAddedItems)) {
        if (item)
            putOffPage(item);
    }
    for (QGraphicsItem *item : qAsConst(mRemovedItems)) {
        if (item)
            putBackOnPage(item, true);
    }
    rejoinGroups();
    mScene->update(mScene->sceneRect());
}

void OvGraphicsItemUndoCommand::redo()
{
    // Pushed after the change was made: the first redo finds it done.
    if (mFirstRedo) {
        mFirstRedo = false;
        return;
    }
    if (!mScene)
        return;
    leaveGroupsAgain();
    for (QGraphicsItem *item : qAsConst(mRemovedItems)) {
        if (item)
            putOffPage(item);
    }
    for (QGraphicsItem *item : qAsConst(mAddedItems)) {
        if (item)
            putBackOnPage(item, false);
    }
    mScene->update(mScene->sceneRect());
}

void OvGraphicsItemUndoCommand::putOffPage(QGraphicsItem *item)
{
    item->setSelected(false);

    OvGraphicsStrokesGroup *group = nullptr;
    if (item->type() == OvGraphicsPolygonItem::Type)
        group = static_cast<OvGraphicsPolygonItem *>(item)->strokesGroup();

    bool keepSceneTransform = false;
    QTransform sceneTransform;
    if (group) {
        QGraphicsItem *container = group->parentItem();
        if (container && container->type() == OvGraphicsItemType::GroupContainerItemType) {
            // Read while the polygon is still under its strokes group and the container, whose
            // transforms no longer count once it is out; it becomes the polygon's own transform
            // after the removal.
            sceneTransform = item->sceneTransform();
            keepSceneTransform = true;
        } else {
            item->setTransform(QTransform());
        }
        group->removeFromGroup(item);
    }

    mScene->removeItem(item);
    // A stroke polygon out of its group belongs to the page until it goes
    // back, so that the page deletes it if it never does.
    if (group)
        mScene->addItemToDeletion(item);
    if (keepSceneTransform)
        item->setTransform(sceneTransform);
}

void OvGraphicsItemUndoCommand::putBackOnPage(QGraphicsItem *item, bool restoreOwnZ)
{
    // A fixed background goes back through its own scene call, and neither the z nor the strokes
    // group steps below apply to it.
    if (item->data(OvGraphicsItemData::LayerTypeKey).toInt() == OvItemLayerType::FixedBackgroundLayer) {
        mScene->setAsBackgroundObject(item, false, false, 0);
        return;
    }

    // Read before addItem, so that undo can give the item its former own z whatever addItem
    // assigns; redo passes false and keeps the result of addItem.
    const qreal ownZ = OvGraphicsItem::ownZValue(item);
    mScene->addItem(item, true);
    if (restoreOwnZ)
        OvGraphicsItem::assignZValue(item, ownZ);

    if (item->type() != OvGraphicsPolygonItem::Type)
        return;
    OvGraphicsStrokesGroup *group = static_cast<OvGraphicsPolygonItem *>(item)->strokesGroup();
    if (!group)
        return;
    // A stroke polygon belongs to its strokes group, not to the page.
    mScene->removeItem(item);
    // Ends the claim putOffPage gave the page through addItemToDeletion, since the polygon must
    // have one owner, its strokes group.
    mScene->removeItemFromDeletion(item);
    group->addToGroup(item);
}

void OvGraphicsItemUndoCommand::rejoinGroups()
{
    OvGraphicsGroupContainerItem *group = nullptr;
    for (auto entry = mMemberships.cbegin(); entry != mMemberships.cend(); ++entry) {
        // The map keeps the entries of one group side by side, so this holds at the first entry of
        // each group. For G1 with two members and G2 with one, it holds at the first and third
        // entries.
        if (entry.key() != group) {
            group = entry.key();
            if (!mScene->items().contains(group))
                mScene->addItem(group, true);
            group->setVisible(true);
        }
        if (QGraphicsItem *member = mScene->itemForUuid(entry.value()))
            group->addToGroup(member, true);
        group->delegate()->refreshHandles();
    }
}

void OvGraphicsItemUndoCommand::leaveGroupsAgain()
{
    for (auto entry = mMemberships.cbegin(); entry != mMemberships.cend(); ++entry) {
        OvGraphicsGroupContainerItem *group = entry.key();
        if (QGraphicsItem *member = mScene->itemForUuid(entry.value())) {
            // The last member does not leave an empty group behind: the group is dissolved. If
            // both members of a group of two are listed, the first is removed singly and the
            // second finds the size at 1.
            if (group->childItems().size() == 1) {
                group->dissolve(false);
                group->delegate()->refreshHandles();
                return;
            }
            group->removeFromGroup(member);
        }
        group->delegate()->refreshHandles();
    }
}
