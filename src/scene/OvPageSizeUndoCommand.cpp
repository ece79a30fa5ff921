/*
 * Both directions end in apply, which resizes through the board services and then repaints the
 * scene; a flag swallows the first redo.
 */
#include "scene/OvPageSizeUndoCommand.h"

#include "board/OvBoardServices.h"
#include "scene/OvGraphicsScene.h"

OvPageSizeUndoCommand::OvPageSizeUndoCommand(OvGraphicsScene *scene, const QSize &previousSize,
                                             const QSize &newSize)
    : mScene(scene)
    , mPreviousSize(previousSize)
    , mNewSize(newSize)
{
}

void OvPageSizeUndoCommand::undo()
{
    apply(mPreviousSize);
}

void OvPageSizeUndoCommand::redo()
{
    // Pushed after the size was changed: the first redo finds it done.
    if (mFirstRedo) {
        mFirstRedo = false;
        return;
    }
    apply(mNewSize);
}

void OvPageSizeUndoCommand::apply(const QSize &size)
{
    // The QPointer reads null once the scene is deleted, which catches a command that outlives it.
    if (!mScene)
        return;
    OvBoardServices::instance()->applyPageSize(size);
    mScene->update(mScene->sceneRect());
}
