#include "scene/OvCoreGraphicsScene.h"

#include "delegates/OvGraphicsItemDelegate.h"
#include "scene/OvGraphicsItem.h"
#include "scene/OvItemEnums.h"

OvCoreGraphicsScene::OvCoreGraphicsScene(QObject *parent)
    : QGraphicsScene(parent)
    , mItemWatcher(new QObject)
{
}

OvCoreGraphicsScene::~OvCoreGraphicsScene()
{
    // What is deleted from here on is deleted by the scene itself.
    mItemWatcher.reset();
    QSet<QGraphicsItem *> doomed;
    for (QGraphicsItem *item : qAsConst(mItemsToDelete)) {
        if (!item)
            continue;
        // Stroke polygons in a strokes group go with the group, and members
        // with their group, so those are left to whoever holds them; a
        // polygon off the page and out of any group is the page's own.
        const int type = item->type();
        if (type == QGraphicsItem::UserType || type == OvGraphicsItemType::GroupContainerItemType
            || (type == OvGraphicsItemType::PolygonItemType && item->parentItem()))
            continue;
        // Items still in a scene: this one's all go with clear() below, another
        // scene's stay there.
        if (item->scene())
            continue;
        doomed.insert(item);
    }
    // An item takes its children along, so an owned child of an owned parent
    // must not be deleted a second time.
    QList<QGraphicsItem *> topmost;
    for (QGraphicsItem *item : qAsConst(doomed)) {
        bool ancestorDoomed = false;
        for (QGraphicsItem *parent = item->parentItem(); parent && !ancestorDoomed; parent = parent->parentItem())
            ancestorDoomed = doomed.contains(parent);
        if (!ancestorDoomed)
            topmost.append(item);
    }
    mItemsToDelete.clear();
    qDeleteAll(topmost);
    // The toolkit would delete what is left in the scene anyway; clearing it
    // here empties the item index first and deletes in the order the items
    // came, which keeps dropping a large page linear in its items.
    clear();
}

void OvCoreGraphicsScene::setItemsMovable(bool enable)
{
    for (QGraphicsItem *item : qAsConst(mItemsToDelete)) {
        item->setFlag(QGraphicsItem::ItemIsSelectable, enable);
        item->setFlag(QGraphicsItem::ItemIsMovable, enable);
        if (OvGraphicsItemDelegate *delegate = OvGraphicsItem::delegateOf(item)) {
            if (!enable)
                delegate->setDecorationVisible(false);
            else if (delegate->action())
                delegate->setDecorationVisible(true);
        }
    }
}

void OvCoreGraphicsScene::ownItem(QGraphicsItem *item)
{
    if (mItemsToDelete.contains(item))
        return;
    mItemsToDelete.insert(item);
    // An owned item that is an object may still be deleted by whoever holds
    // it (a tool, a widget): it then leaves the items this scene deletes.
    if (QObject *object = dynamic_cast<QObject *>(item))
        connect(object, &QObject::destroyed, mItemWatcher.get(), [this, item] { mItemsToDelete.remove(item); });
}

void OvCoreGraphicsScene::addItem(QGraphicsItem *item, bool takeOwnership)
{
    if (takeOwnership)
        ownItem(item);
    if (item->type() == OvGraphicsItemType::GroupContainerItemType) {
        const QList<QGraphicsItem *> members = item->childItems();
        for (QGraphicsItem *member : members)
            mItemsToDelete.remove(member);
    }
    if (item->scene() != this)
        QGraphicsScene::addItem(item);
    setModified(true);
}

void OvCoreGraphicsScene::removeItem(QGraphicsItem *item, bool forceDelete)
{
    // The source is cleared while the item still knows its page: a media
    // item deletes only a file of its own page's document.
    if (forceDelete)
        deleteItem(item);
    QGraphicsScene::removeItem(item);
    setModified(true);
}

bool OvCoreGraphicsScene::deleteItem(QGraphicsItem *item)
{
    if (!mItemsToDelete.contains(item))
        return false;
    if (auto *graphicsItem = dynamic_cast<OvGraphicsItem *>(item))
        graphicsItem->clearSource();
    mItemsToDelete.remove(item);
    return true;
}

void OvCoreGraphicsScene::removeItemFromDeletion(QGraphicsItem *item)
{
    if (item)
        mItemsToDelete.remove(item);
}

void OvCoreGraphicsScene::addItemToDeletion(QGraphicsItem *item)
{
    if (item)
        ownItem(item);
}
