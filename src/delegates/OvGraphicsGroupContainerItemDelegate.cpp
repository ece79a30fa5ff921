/*
 * Adapts the common item controls to a group: proportions are kept, and there is no rotation,
 * flip, tool bar or content link. The mouse handlers replace the inherited ones without calling
 * them, so a press here neither selects the group nor records an undo step.
 */
#include "delegates/OvGraphicsGroupContainerItemDelegate.h"

#include "board/OvBoardServices.h"
#include "board/OvDrawingController.h"
#include "board/OvStylusTool.h"
#include "palettes/OvCreateLinkPalette.h"
#include "palettes/OvGraphicsItemAction.h"
#include "scene/OvGraphicsGroupContainerItem.h"

#include <QGraphicsSceneMouseEvent>
#include <QMenu>

OvGraphicsGroupContainerItemDelegate::OvGraphicsGroupContainerItemDelegate(OvGraphicsGroupContainerItem *item,
                                                                           QObject *parent)
    : OvGraphicsItemDelegate(item, parent, true, false, false, false)
    , mGroup(item)
{
    setFlippable(false);
    setRotatable(false);
    setCanDuplicate(true);
}

bool OvGraphicsGroupContainerItemDelegate::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    // Runs before the tool is checked, so the current member is deselected whichever tool is in
    // use.
    mGroup->deselectCurrentItem();
    const qreal x = event->pos().x();
    const int user = x > 0 ? OvBoardServices::instance()->userIndexAt(x, 0) : 0;
    if (OvDrawingController::drawingController(user)->stylusTool() != OvStylusTool::Selector)
        return false;
    if (action() && OvBoardServices::instance()->isPresentationMode())
        action()->play();
    return true;
}

bool OvGraphicsGroupContainerItemDelegate::mouseMoveEvent(QGraphicsSceneMouseEvent *event)
{
    Q_UNUSED(event);
    return false;
}

bool OvGraphicsGroupContainerItemDelegate::mouseReleaseEvent(QGraphicsSceneMouseEvent *event)
{
    // The inherited release would play the action again, after the press has already done so in
    // presentation mode.
    Q_UNUSED(event);
    return false;
}

// No content source, flips or creation mode for a group, and no style of its own.
void OvGraphicsGroupContainerItemDelegate::decorateMenu(QMenu *menu)
{
    // The entry for adding an action is offered unconditionally here, while the inherited menu
    // asks mCanHaveAction first.
    addLockAndDisplayEntries(menu);
    setAddActionEntry(
        menu->addAction(tr("Add an action"), this, &OvGraphicsGroupContainerItemDelegate::onAddActionClicked));
}

void OvGraphicsGroupContainerItemDelegate::onAddActionClicked()
{
    if (OvCreateLinkPalette *palette = openLinkPalette())
        connect(palette, &OvCreateLinkPalette::definedAction, this, &OvGraphicsGroupContainerItemDelegate::saveAction);
}

void OvGraphicsGroupContainerItemDelegate::saveAction(OvGraphicsItemAction *action)
{
    attachAction(action, false);
}
