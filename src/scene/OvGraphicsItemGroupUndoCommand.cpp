/*
 * Undoes a grouping by dissolving the group, and redoes it by filling the same group object from
 * the member list read at construction, so the command must be made once the group has its
 * members.
 */
#include "scene/OvGraphicsItemGroupUndoCommand.h"

#include "scene/OvGraphicsGroupContainerItem.h"
#include "scene/OvGraphicsScene.h"

OvGraphicsItemGroupUndoCommand::OvGraphicsItemGroupUndoCommand(OvGraphicsScene *scene,
                                                               OvGraphicsGroupContainerItem *group)
    : mScene(scene)
    , mGroup(group)
    , mItems(group->childItems())
{
}

void OvGraphicsItemGroupUndoCommand::undo()
{
    if (!mScene)
        return;
    mGroup->dissolve(false);
    for (QGraphicsItem *item : qAsConst(mItems))
        item->setSelected(true);
}

void OvGraphicsItemGroupUndoCommand::redo()
{
    // Pushed after the group was made: the first redo finds it done.
    if (mFirstRedo) {
        mFirstRedo = false;
        return;
    }
    if (!mScene)
        return;
    for (QGraphicsItem *item : qAsConst(mItems)) {
        if (item->type() == OvGraphicsGroupContainerItem::Type) {
            auto *inner = static_cast<OvGraphicsGroupContainerItem *>(item);
            // Taken before dissolve empties the inner group. Its members join the outer one
            // directly: A and a group of B and C come back as A, B and C.
            const QList<QGraphicsItem *> members = inner->childItems();
            inner->dissolve(false);
            for (QGraphicsItem *member : members)
                mGroup->addToGroup(member, true);
        } else {
            mGroup->addToGroup(item, true);
        }
    }
    mScene->addItem(mGroup, true);
    // An invisible item takes no selection, so the group is shown first.
    mGroup->setVisible(true);
    mGroup->setFocus(Qt::OtherFocusReason);
    mGroup->setSelected(true);
}
