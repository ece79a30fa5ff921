#pragma once

#include "scene/OvAbstractUndoCommand.h"

#include <QPointer>
#include <QSize>

class OvGraphicsScene;

// A change of the page size: undo and redo have the board apply the size
// before or after the change to the page it shows. A command whose scene is
// gone does nothing.
class OvPageSizeUndoCommand : public OvAbstractUndoCommand
{
public:
    OvPageSizeUndoCommand(OvGraphicsScene *scene, const QSize &previousSize, const QSize &newSize);

    void undo() override;
    void redo() override;
    int getType() const override { return OvPageSizeUndoCommandType; }

private:
    void apply(const QSize &size);

    QPointer<OvGraphicsScene> mScene;
    QSize mPreviousSize;
    QSize mNewSize;
    bool mFirstRedo = true;
};
