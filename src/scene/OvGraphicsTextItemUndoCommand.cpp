/*
 * Steps a text item's document one level back or forward through its own history; the command
 * itself stores no text.
 */
#include "scene/OvGraphicsTextItemUndoCommand.h"

#include "scene/OvGraphicsTextItem.h"

#include <QTextDocument>

OvGraphicsTextItemUndoCommand::OvGraphicsTextItemUndoCommand(OvGraphicsTextItem *textItem)
    : mTextItem(textItem)
{
}

OvGraphicsTextItemUndoCommand::~OvGraphicsTextItemUndoCommand() = default;

void OvGraphicsTextItemUndoCommand::undo()
{
    // The QPointer turns null when the item is destroyed, which this test relies on.
    if (mTextItem && mTextItem->document())
        mTextItem->document()->undo();
}

void OvGraphicsTextItemUndoCommand::redo()
{
    // Pushing runs this once while the document has nothing to redo.
    if (mTextItem && mTextItem->document())
        mTextItem->document()->redo();
}
