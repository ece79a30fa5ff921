#pragma once

#include "scene/OvAbstractUndoCommand.h"

#include <QPointer>

class OvGraphicsTextItem;

// One undo level of a text item's document on the application undo stack.
// It does nothing once its item is gone.
class OvGraphicsTextItemUndoCommand : public OvAbstractUndoCommand
{
public:
    explicit OvGraphicsTextItemUndoCommand(OvGraphicsTextItem *textItem);
    ~OvGraphicsTextItemUndoCommand() override;

    void undo() override;
    void redo() override;
    int getType() const override { return OvGraphicsTextItemUndoCommandType; }

private:
    QPointer<OvGraphicsTextItem> mTextItem;
};
