// Groups on a page scene: making one from items of the page, and taking in
// one that a reader built.

#include "app/OvLogging.h"
#include "scene/OvGraphicsScene.h"

#include "scene/OvGraphicsGroupContainerItem.h"
#include "scene/OvGraphicsItemGroupUndoCommand.h"
#include "scene/OvGraphicsItemUndoCommand.h"

#include <QDebug>
#include <QUndoStack>

OvGraphicsGroupContainerItem *OvGraphicsScene::createGroup(QList<QGraphicsItem *> items)
{
    auto *group = new OvGraphicsGroupContainerItem;
    addItem(group, true);

    for (QGraphicsItem *item : qAsConst(items)) {
        if (item->type() == OvGraphicsGroupContainerItem::Type) {
            auto *inner = static_cast<OvGraphicsGroupContainerItem *>(item);
            if (OvGraphicsItem::isLocked(inner)) {
                // A locked group is not taken apart, so it stays out of the new one.
                qCDebug(lcScene, "a locked group does not join a new group");
                continue;
            }
            const QList<QGraphicsItem *> members = inner->childItems();
            inner->dissolve(true);
            for (QGraphicsItem *member : members)
                group->addToGroup(member, true);
        } else {
            group->addToGroup(item, true);
        }
    }

    group->setVisible(true);
    group->setFocus(Qt::OtherFocusReason);
    if (QUndoStack *stack = recordingUndoStack())
        stack->push(new OvGraphicsItemGroupUndoCommand(this, group));
    setDocumentUpdated();
    return group;
}

void OvGraphicsScene::addGroup(OvGraphicsGroupContainerItem *group)
{
    // Its members leave the page's own item list as they become the group's.
    addItem(group, true);
    group->setVisible(true);
    group->setFocus();
    if (group->uuid().isNull())
        group->setUuid(QUuid::createUuid());
    pushAddUndoStep(nullptr, group);
    setDocumentUpdated();
}
