// Content leaving a page scene: clearing, removing one item, the Delete key,
// and the selection handling of the split users' columns.

#include "scene/OvGraphicsScene.h"

#include "board/OvBoardServices.h"
#include "board/OvStylusTool.h"
#include "delegates/OvShapeFactory.h"
#include "documents/OvDocumentProxy.h"
#include "scene/OvGraphicsGroupContainerItem.h"
#include "scene/OvGraphicsItem.h"
#include "scene/OvGraphicsItemUndoCommand.h"
#include "scene/OvGraphicsPolygonItem.h"
#include "scene/OvCellPropertiesPalette.h"
#include "scene/OvCreateHyperLinkPalette.h"
#include "scene/OvCreateTablePalette.h"
#include "scene/OvGraphicsStroke.h"
#include "scene/OvGraphicsTextItem.h"
#include "scene/OvGraphicsTextItemDelegate.h"
#include "web/OvGraphicsW3CWidgetItem.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QUndoStack>

// Shared by removeContent and keyReleaseEvent, so that a clearing and a press of the Delete key
// carry the same name on the undo stack.
static const QString removeItemsStepName = QStringLiteral("remove items");

// Decides for one item whether a clearing mode takes it. A group container is refused in every
// mode, because its members are judged one by one and removeContent dissolves the group once too
// few are left.
static bool goesWhenClearing(int mode, const QGraphicsItem *item, bool isBackground)
{
    if (!item->isEnabled())
        return false;
    const int type = item->type();
    const bool isGroup = type == OvGraphicsItemType::GroupContainerItemType;
    const bool isStrokes = type == OvGraphicsItemType::StrokeItemType;
    switch (mode) {
    case OvClearMode::ClearPage:
        return !isGroup && !isBackground;
    case OvClearMode::ClearAnnotations:
        return isStrokes;
    case OvClearMode::ClearItems:
        return !isGroup && !isBackground && !isStrokes;
    default:
        return false;
    }
}

// The first branch relies on the item modes lying between ClearPage and ClearItems in value.
// ClearBackground is handled apart, because it also resets the page's background state. Any other
// mode removes nothing and pushes no step.
void OvGraphicsScene::removeContent(int mode)
{
    QSet<QGraphicsItem *> removed;
    // Filled while the groups are taken apart; afterwards the parent links are gone and the undo
    // command could no longer find out who belonged where.
    OvGraphicsItemUndoCommand::GroupMemberships memberships;

    if (mode >= OvClearMode::ClearPage && mode <= OvClearMode::ClearItems) {
        // The loop runs over a copy of the list, since removing items and dissolving groups change
        // the scene meanwhile.
        const QList<QGraphicsItem *> all = items();
        for (QGraphicsItem *item : all) {
            // Only board items with a delegate are content that clearing takes.
            OvGraphicsItemDelegate *delegate = OvGraphicsItem::delegateOf(item);
            // An item may have left the scene since the list was taken, for instance together with
            // a parent, so its scene is checked again.
            if (!delegate || item->scene() != this || !goesWhenClearing(mode, item, isBackgroundObject(item)))
                continue;

            QGraphicsItem *parent = item->parentItem();
            if (parent && parent->type() == OvGraphicsItemType::GroupContainerItemType) {
                auto *group = static_cast<OvGraphicsGroupContainerItem *>(parent);
                // The item leaves its group first, so that the count below sees only the members
                // that remain.
                group->removeFromGroup(item);
                memberships.insert(group, OvGraphicsItem::ownUuid(item));
                // A group with one member left is dissolved; an emptied one
                // leaves the page with its last member, and undo brings both back.
                const QList<QGraphicsItem *> left = group->childItems();
                if (left.size() <= 1) {
                    // For an emptied group value(0) gives null, hence the checks on last. In a
                    // group of two, the first removal leaves one item, whose membership is noted
                    // too because dissolving frees it even if it stays on the page.
                    QGraphicsItem *last = left.value(0);
                    if (last)
                        memberships.insert(group, OvGraphicsItem::ownUuid(last));
                    // Read before the group is dissolved, so that its selection can pass to the
                    // item that remains.
                    const bool selected = group->isSelected();
                    group->dissolve(false);
                    if (last)
                        last->setSelected(selected);
                }
                group->delegate()->positionHandles();
            }

            delegate->remove(false);
            removed.insert(item);
        }
    } else if (mode == OvClearMode::ClearBackground && mBackgroundObject) {
        mBackgroundImageDisposition = 0;
        if (mDocument)
            mDocument->setHasDefaultImageBackground(false);
        mBackgroundObjectUrl = QUrl();
        removeItem(mBackgroundObject);
        removed.insert(mBackgroundObject);
    }

    update(sceneRect());
    // One step for the whole clearing; a clearing that took nothing makes none.
    QUndoStack *stack = recordingUndoStack();
    // Without a recording stack the content still goes, only with no undo step.
    if (stack && (!removed.isEmpty() || !memberships.isEmpty())) {
        stack->beginMacro(removeItemsStepName);
        stack->push(new OvGraphicsItemUndoCommand(this, removed, QSet<QGraphicsItem *>(), memberships));
        stack->endMacro();
    }
    // Cleared last, because the pointer is needed above to take the object off the page and to put
    // it into the command's set.
    if (mode == OvClearMode::ClearBackground)
        mBackgroundObject = nullptr;
    setDocumentUpdated();
}

// Takes an item off the scene and out of the scene's own lists. Of all types only the cache item
// is deleted here; a caller must not touch its pointer afterwards. Other items are left alive by
// this method, so an undo command can go on holding them.
void OvGraphicsScene::removeItem(QGraphicsItem *item)
{
    item->setSelected(false);
    OvCoreGraphicsScene::removeItem(item, false);
    mFastAccessItems.removeAll(item);
    // The spotlight mask taken off its page goes; the page makes a new one
    // when it is asked for again. Whoever holds it hears first.
    if (item->type() == OvGraphicsItemType::CacheItemType) {
        deleteItem(item);
        mTools.remove(item);
        emit cacheAboutToBeDeleted(item);
        delete item;
    }
}

// A palette that is null counts as hidden.
static bool isShown(const QWidget *palette)
{
    return palette && palette->isVisible();
}

// Whether the Delete key takes a selected item: not a text being edited or
// showing one of its palettes, and of the widgets only a W3C widget that
// does not hold the keyboard.
static bool goesOnDelete(QGraphicsItem *item)
{
    switch (item->type()) {
    case OvGraphicsItemType::TextItemType: {
        if (item->hasFocus())
            return false;
        const auto *text = dynamic_cast<OvGraphicsTextItem *>(item);
        const auto *delegate = text ? dynamic_cast<OvGraphicsTextItemDelegate *>(text->delegate()) : nullptr;
        // A text without a text delegate has no palettes to look at and may go.
        return !delegate
            || (!isShown(delegate->tablePalette()) && !isShown(delegate->linkPalette())
                && !isShown(delegate->cellPropertiesPalette()));
    }
    case OvGraphicsItemType::W3CWidgetItemType:
        return dynamic_cast<OvGraphicsW3CWidgetItem *>(item) && !item->hasFocus();
    default:
        return true;
    }
}

// Works in two passes: the first picks what may go, the second removes it inside one macro, so
// that a single undo step covers all board items taken. Whatever happens, the event is passed on
// to QGraphicsScene.
void OvGraphicsScene::keyReleaseEvent(QKeyEvent *event)
{
    const QList<QGraphicsItem *> selection = selectedItems();
    if (!selection.isEmpty() && event->isAccepted() && event->matches(QKeySequence::Delete)) {
        QList<OvGraphicsItem *> going;
        for (QGraphicsItem *item : selection) {
            auto *boardItem = dynamic_cast<OvGraphicsItem *>(item);
            if (!boardItem) {
                // An item that is no board item leaves at once, and no undo step is recorded for
                // it here.
                OvCoreGraphicsScene::removeItem(item, false);
                continue;
            }
            if (goesOnDelete(item) && !OvGraphicsItem::isLocked(item))
                going.append(boardItem);
        }
        QUndoStack *stack = recordingUndoStack();
        // The macro is opened only when something is going, as an empty one would leave a step
        // that undoes nothing.
        if (stack && !going.isEmpty())
            stack->beginMacro(removeItemsStepName);
        for (OvGraphicsItem *boardItem : qAsConst(going))
            boardItem->remove(stack != nullptr);
        if (stack && !going.isEmpty())
            stack->endMacro();
    }
    QGraphicsScene::keyReleaseEvent(event);
}

// A deselected text item also leaves its editor, a shape its handles.
static void deselectFully(QGraphicsItem *item)
{
    item->setSelected(false);
    if (auto *text = dynamic_cast<OvGraphicsTextItem *>(item))
        text->activateTextEditor(false);
    leaveShapeEditMode(item);
}

// Side 4 stands for the whole page and sends the entire selection through deselectFully. Other
// sides count the split users' columns from 0 at the left and only clear the selection of items
// touching that column.
void OvGraphicsScene::deselectAllItems(int side)
{
    if (side == 4) {
        const QList<QGraphicsItem *> selection = selectedItems();
        for (QGraphicsItem *item : selection)
            deselectFully(item);
        return;
    }

    const QScreen *screen = QGuiApplication::primaryScreen();
    const QSize size = screen ? screen->geometry().size() : QSize();
    const int users = OvBoardServices::instance()->splitMode() + 1;
    const int stripWidth = size.width() / users;
    // The page origin lies at the centre of the screen area. On a 1920 by 1080 screen with two
    // users the strips are 960 wide: side 0 starts at x -960, side 1 at x 0, and both start at y
    // -540.
    const QRect column(side * stripWidth - size.width() / 2, -(size.height() / 2), stripWidth, size.height());
    const QList<QGraphicsItem *> found = items(column, Qt::IntersectsItemShape);
    for (QGraphicsItem *item : found) {
        // A polygon inside a parent stands for that parent, which is then the item tested and
        // deselected.
        if (item->type() == OvGraphicsItemType::PolygonItemType && item->parentItem())
            item = item->parentItem();
        if (OvGraphicsItemType::isSelectableType(item->type()))
            item->setSelected(false);
    }
}

// With a null item nothing is spared, and the effect is that of deselectAllItems with side 4.
void OvGraphicsScene::deselectAllItemsExcept(QGraphicsItem *item)
{
    const QList<QGraphicsItem *> selection = selectedItems();
    for (QGraphicsItem *selected : selection) {
        if (selected != item)
            deselectFully(selected);
    }
}

void OvGraphicsScene::setToolCursor(int tool, int side)
{
    if (tool == OvStylusTool::Selector || tool == OvStylusTool::Text)
        deselectAllItems(side);
    // Strokes are kept per touch slot, so every slot is gone through and not only the first.
    for (int touch = 0; touch < touchSlotCount; ++touch)
        discardEmptyStroke(touch);
    // Another tool leaves no eraser circle or pointer dot behind.
    hideTool();
}
