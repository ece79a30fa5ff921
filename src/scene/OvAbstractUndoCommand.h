#pragma once

#include <QUndoCommand>

// The undo commands of page changes. Each records a change that has already
// been made, and tells its kind through its type id.
class OvAbstractUndoCommand : public QUndoCommand
{
public:
    enum OvUndoCommandType {
        OvAbstractUndoCommandType = 0,
        // Kept for a document-level command; none is made.
        OvDocumentUndoCommandType = 1,
        OvGraphicsItemTransformUndoCommandType = 2,
        OvGraphicsItemUndoCommandType = 3,
        OvGraphicsTextItemUndoCommandType = 4,
        OvPageSizeUndoCommandType = 5,
        OvGraphicsItemGroupUndoCommandType = 6
    };

    OvAbstractUndoCommand() = default;
    ~OvAbstractUndoCommand() override = default;

    void undo() override {}
    void redo() override {}
    virtual int getType() const { return OvAbstractUndoCommandType; }
};
