#pragma once

#include "scene/OvAbstractUndoCommand.h"

#include <QPointer>
#include <QSet>

class QGraphicsItem;
class OvGraphicsScene;

// Items taken off and put on a page by one user action. The items stay alive
// while the command does: removed ones are only taken off the page. A
// command whose scene is gone does nothing.
class OvGraphicsItemUndoCommand : public OvAbstractUndoCommand
{
public:
    // An item in both sets is in neither.
    OvGraphicsItemUndoCommand(OvGraphicsScene *scene, const QSet<QGraphicsItem *> &removedItems,
                              const QSet<QGraphicsItem *> &addedItems);
    OvGraphicsItemUndoCommand(OvGraphicsScene *scene, QGraphicsItem *removedItem, QGraphicsItem *addedItem);

    void undo() override;
    void redo() override;
    int getType() const override { return OvGraphicsItemUndoCommandType; }

    QSet<QGraphicsItem *> removedItems() const { return mRemovedItems; }
    QSet<QGraphicsItem *> addedItems() const { return mAddedItems; }

private:
    void putOffPage(QGraphicsItem *item);
    void putBackOnPage(QGraphicsItem *item, bool restoreOwnZ);

    QPointer<OvGraphicsScene> mScene;
    QSet<QGraphicsItem *> mRemovedItems;
    QSet<QGraphicsItem *> mAddedItems;
    bool mFirstRedo = true;
};
