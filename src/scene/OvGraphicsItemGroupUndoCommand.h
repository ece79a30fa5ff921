#pragma once

#include "scene/OvAbstractUndoCommand.h"

#include <QList>
#include <QPointer>

class QGraphicsItem;
class OvGraphicsGroupContainerItem;
class OvGraphicsScene;

// The making of a group from items of a page: undo takes the group apart,
// redo builds it again from the same members. A command whose scene is gone
// does nothing.
class OvGraphicsItemGroupUndoCommand : public OvAbstractUndoCommand
{
public:
    // Records the group's current members.
    OvGraphicsItemGroupUndoCommand(OvGraphicsScene *scene, OvGraphicsGroupContainerItem *group);

    void undo() override;
    void redo() override;
    int getType() const override { return OvGraphicsItemGroupUndoCommandType; }

private:
    QPointer<OvGraphicsScene> mScene;
    OvGraphicsGroupContainerItem *mGroup;
    QList<QGraphicsItem *> mItems;
    bool mFirstRedo = true;
};
