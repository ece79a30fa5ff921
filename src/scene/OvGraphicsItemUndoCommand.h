#pragma once

#include "scene/OvAbstractUndoCommand.h"

#include <QMultiMap>
#include <QPointer>
#include <QSet>
#include <QUuid>

class QGraphicsItem;
class OvGraphicsGroupContainerItem;
class OvGraphicsScene;

// Items taken off and put on a page by one user action. The items stay alive
// while the command does: removed ones are only taken off the page. A
// command whose scene is gone does nothing.
class OvGraphicsItemUndoCommand : public OvAbstractUndoCommand
{
public:
    // The groups that members left during the change, with the uuids of those members.
    using GroupMemberships = QMultiMap<OvGraphicsGroupContainerItem *, QUuid>;

    // An item in both sets is in neither.
    OvGraphicsItemUndoCommand(OvGraphicsScene *scene, const QSet<QGraphicsItem *> &removedItems,
                              const QSet<QGraphicsItem *> &addedItems);
    // Undo also puts the members back into their groups.
    OvGraphicsItemUndoCommand(OvGraphicsScene *scene, const QSet<QGraphicsItem *> &removedItems,
                              const QSet<QGraphicsItem *> &addedItems, const GroupMemberships &memberships);
    OvGraphicsItemUndoCommand(OvGraphicsScene *scene, QGraphicsItem *removedItem, QGraphicsItem *addedItem);

    void undo() override;
    void redo() override;
    int getType() const override { return OvGraphicsItemUndoCommandType; }

    // The page of the change; null once it is gone.
    OvGraphicsScene *scene() const { return mScene; }
    QSet<QGraphicsItem *> removedItems() const { return mRemovedItems; }
    QSet<QGraphicsItem *> addedItems() const { return mAddedItems; }
    GroupMemberships groupMemberships() const { return mMemberships; }

private:
    void putOffPage(QGraphicsItem *item);
    void putBackOnPage(QGraphicsItem *item, bool restoreOwnZ);
    void rejoinGroups();
    void leaveGroupsAgain();

    QPointer<OvGraphicsScene> mScene;
    QSet<QGraphicsItem *> mRemovedItems;
    QSet<QGraphicsItem *> mAddedItems;
    GroupMemberships mMemberships;
    bool mFirstRedo = true;
};
