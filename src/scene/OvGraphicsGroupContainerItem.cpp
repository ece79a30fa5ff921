/*
 * Holds board items as children and moves them in and out without changing where they appear. Both
 * ways follow one pattern: take the item's transform to its new parent, change the parent and
 * position, then store what is left as the item's own transform. Ownership moves along, from the
 * scene's deletion set to the group and back. The group also keeps a bounding rectangle of its
 * members, flags derived from them, and at most one current member, which is dropped when the
 * group's own selection changes.
 */
#include "scene/OvGraphicsGroupContainerItem.h"

#include "app/OvLogging.h"
#include "delegates/OvGraphicsGroupContainerItemDelegate.h"
#include "delegates/OvGraphicsToolBarItem.h"
#include "scene/OvCoreGraphicsScene.h"
#include "scene/OvGraphicsScene.h"

#include <QDebug>
#include <QGraphicsTransform>
#include <QMatrix4x4>

// The part of an item-to-parent transform that is not the item's position,
// its transformation objects, its rotation and its scale: what has to become
// the item's own transform so that it keeps its place and look.
static QTransform reducedTransform(const QGraphicsItem *item, QTransform transform)
{
    // For an item at (10, 0) whose whole transform is a shift by (10, 0), this leaves the
    // identity.
    if (!item->pos().isNull())
        transform *= QTransform::fromTranslate(-item->x(), -item->y());
    QMatrix4x4 extra;
    const QList<QGraphicsTransform *> transformations = item->transformations();
    for (const QGraphicsTransform *transformation : transformations)
        transformation->applyTo(&extra);
    // The parts are undone from the outside in: multiplying removes what the toolkit applies last,
    // while translate, rotate and scale work on the item's side. The order must match the
    // toolkit's, and the scale must not be zero.
    transform *= extra.toTransform().inverted();
    const QPointF origin = item->transformOriginPoint();
    transform.translate(origin.x(), origin.y());
    transform.rotate(-item->rotation());
    transform.scale(1 / item->scale(), 1 / item->scale());
    transform.translate(-origin.x(), -origin.y());
    return transform;
}

OvGraphicsGroupContainerItem::OvGraphicsGroupContainerItem(QGraphicsItem *parent)
    : QGraphicsItem(parent)
{
    setData(OvGraphicsItemData::LayerTypeKey, OvItemLayerType::ObjectLayer);

    // The delegate has to be in place before the flags are set, because setting a flag calls
    // itemChange(), which turns to the delegate.
    auto *delegate = new OvGraphicsGroupContainerItemDelegate(this, nullptr);
    setDelegate(delegate);
    delegate->createControls();

    setFlag(QGraphicsItem::ItemSendsGeometryChanges, true);
    setFlag(QGraphicsItem::ItemIsSelectable, true);
    setFlag(QGraphicsItem::ItemIsMovable, true);
    delegate->setCanHaveAction(true);
    setAcceptHoverEvents(true);

    setUuid(QUuid::createUuid());
    setData(OvGraphicsItemData::ZLayerScopeKey, OvZLayerScope::ObjectScope);
}

OvGraphicsGroupContainerItem::~OvGraphicsGroupContainerItem() = default;

void OvGraphicsGroupContainerItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget)
{
    // The members paint themselves and the delegate draws the frame.
    Q_UNUSED(painter);
    Q_UNUSED(option);
    Q_UNUSED(widget);
}

// Null while the group is in no scene or in one of another class, so callers test the result.
OvCoreGraphicsScene *OvGraphicsGroupContainerItem::containingScene() const
{
    return qobject_cast<OvCoreGraphicsScene *>(QGraphicsItem::scene());
}

OvGraphicsScene *OvGraphicsGroupContainerItem::scene()
{
    return qobject_cast<OvGraphicsScene *>(QGraphicsItem::scene());
}

void OvGraphicsGroupContainerItem::setUuid(const QUuid &uuid)
{
    OvItem::setUuid(uuid);
    setData(OvGraphicsItemData::UuidKey, uuid.toString());
}

// The copy has the same parent and uuid but no members; copyMembersTo() fills it.
OvGraphicsGroupContainerItem *OvGraphicsGroupContainerItem::deepCopyGroup() const
{
    auto *copy = new OvGraphicsGroupContainerItem(parentItem());
    copy->setUuid(uuid());
    copyItemParameters(copy);
    return copy;
}

void OvGraphicsGroupContainerItem::copyItemParameters(OvItem *copy) const
{
    auto *group = dynamic_cast<OvGraphicsGroupContainerItem *>(copy);
    if (!group)
        return;
    copyCommonParameters(this, group, true);
    copyItemAction(this, group);
}

void OvGraphicsGroupContainerItem::copyMembersTo(OvGraphicsGroupContainerItem *copy) const
{
    const QList<QGraphicsItem *> members = childItems();
    for (QGraphicsItem *member : members) {
        const auto *boardItem = dynamic_cast<OvItem *>(member);
        // Members that are no board items, or whose copy is no graphics item, are left out.
        auto *memberCopy = boardItem ? dynamic_cast<QGraphicsItem *>(boardItem->deepCopy()) : nullptr;
        if (!memberCopy)
            continue;
        // Placed on the page where the member lies in the copied group, so
        // that joining the copy keeps it at that place.
        memberCopy->setPos(0, 0);
        // A member 5 to the right in this group, with the copy at x = 100 on the page, is placed
        // at 105; addToGroup() then turns that into 5 again.
        memberCopy->setTransform(member->itemTransform(this) * copy->sceneTransform());
        copy->addToGroup(memberCopy, false);
    }
}

// The call is handed down to the members, so deleting a group through the scene clears their
// sources too.
void OvGraphicsGroupContainerItem::clearSource()
{
    const QList<QGraphicsItem *> members = childItems();
    for (QGraphicsItem *member : members) {
        if (auto *boardItem = dynamic_cast<OvGraphicsItem *>(member))
            boardItem->clearSource();
    }
}

void OvGraphicsGroupContainerItem::addToGroup(QGraphicsItem *item, bool dropItemAction)
{
    if (!item) {
        qWarning("OvGraphicsGroupContainerItem::addToGroup: cannot add null item");
        return;
    }
    if (item == this) {
        qWarning("OvGraphicsGroupContainerItem::addToGroup: cannot add a group to itself");
        return;
    }

    auto *boardItem = dynamic_cast<OvGraphicsItem *>(item);
    if (dropItemAction && boardItem && boardItem->delegate())
        boardItem->delegate()->setAction(nullptr);

    OvGraphicsItemDelegate *groupDelegate = delegate();
    // The first member sets the flags outright; later ones can only restrict them. One member that
    // cannot rotate stops the whole group from rotating, and one locked member locks it.
    if (childItems().isEmpty()) {
        groupDelegate->setFlippable(isFlippable(item));
        groupDelegate->setRotatable(isRotatable(item));
        groupDelegate->setLocked(isLocked(item));
    } else {
        if (!isFlippable(item))
            groupDelegate->setFlippable(false);
        if (!isRotatable(item))
            groupDelegate->setRotatable(false);
        if (isLocked(item))
            groupDelegate->setLocked(true);
    }

    bool ok = false;
    // Taken before anything below moves the item, since the new position and parent would change
    // the result.
    const QTransform itemToGroup = item->itemTransform(this, &ok);
    if (!ok) {
        qWarning("OvGraphicsGroupContainerItem::addToGroup: could not find a valid transformation from item to "
                 "group coordinates");
        return;
    }

    item->setSelected(false);
    item->setFlag(QGraphicsItem::ItemIsSelectable, false);
    item->setFlag(QGraphicsItem::ItemIsMovable, false);
    item->setFlag(QGraphicsItem::ItemIsFocusable, true);

    item->setPos(mapFromItem(item, 0, 0));
    // Names the toolkit's removeItem, so the scene's own version, which can clear the item's
    // source, does not run.
    if (QGraphicsScene *itemScene = item->scene())
        itemScene->QGraphicsScene::removeItem(item);
    // The group holds the item from now on. If it stayed in the set, setItemsMovable() could turn
    // the flags cleared above back on.
    if (OvCoreGraphicsScene *core = containingScene())
        core->removeItemFromDeletion(item);
    if (auto *page = qobject_cast<OvGraphicsScene *>(QGraphicsItem::scene()))
        page->removeFromFastAccessItems(item);
    item->setParentItem(this);
    // Needs the new position already set, because that part is subtracted. An unrotated item at
    // (50, 20) joining a group at (30, 0) gets position (20, 20) and an identity transform.
    item->setTransform(reducedTransform(item, itemToGroup));

    // The toolkit must be told before the bounding rectangle changes, so that it can still find
    // the old area.
    prepareGeometryChange();
    QRectF childrenRect;
    const QList<QGraphicsItem *> children = item->childItems();
    for (const QGraphicsItem *child : children) {
        if (child->isVisible())
            childrenRect |= child->boundingRect().translated(child->pos());
    }
    // The rectangle only grows here: (0, 0) to (100, 50) joined with (80, 20) to (140, 80) gives
    // (0, 0) to (140, 80).
    mMembersBoundingRect |= itemToGroup.mapRect(item->boundingRect() | childrenRect);
    update();
}

// Counts afresh, because addToGroup() only ever restricts the flags. With no other member left,
// the group can flip and rotate and is not locked.
void OvGraphicsGroupContainerItem::deriveFlagsFromMembers(const QGraphicsItem *leaving)
{
    // The leaving member no longer counts: the flags are those of the group it leaves behind.
    bool flippable = true;
    bool rotatable = true;
    bool locked = false;
    const QList<QGraphicsItem *> members = childItems();
    for (QGraphicsItem *member : members) {
        if (member == leaving)
            continue;
        flippable = flippable && isFlippable(member);
        rotatable = rotatable && isRotatable(member);
        locked = locked || isLocked(member);
        // No further member can change the result once all three have reached this state.
        if (!flippable && !rotatable && locked)
            break;
    }
    delegate()->setFlippable(flippable);
    delegate()->setRotatable(rotatable);
    delegate()->setLocked(locked);
}

// Hands the item to the group's own parent, or to the top level of the scene if there is none. The
// group's flags and rectangle are updated here; ownership and the current member are left to the
// callers.
void OvGraphicsGroupContainerItem::takeOut(QGraphicsItem *item)
{
    QGraphicsItem *newParent = parentItem();

    if (!childItems().isEmpty() && (!isFlippable(item) || !isRotatable(item)))
        deriveFlagsFromMembers(item);

    // Both values are read while the item is still a member, as changing the parent changes them.
    const QTransform toParent = newParent ? item->itemTransform(newParent) : item->sceneTransform();
    const QPointF origin = newParent ? item->mapToItem(newParent, 0, 0) : item->mapToScene(0, 0);
    item->setParentItem(newParent);
    item->setPos(origin);

    if (auto *page = qobject_cast<OvGraphicsScene *>(item->scene()))
        page->addItem(item, true);

    // Comes after setPos(), because the position is taken out of the transform.
    item->setTransform(reducedTransform(item, toParent));

    prepareGeometryChange();
    // Measured anew from the members that stay, since a union cannot be shrunk by one of its
    // parts.
    mMembersBoundingRect = childrenBoundingRect();
}

void OvGraphicsGroupContainerItem::removeFromGroup(QGraphicsItem *item)
{
    if (!item) {
        qCDebug(lcScene, "can't specify the item because of the null pointer");
        return;
    }
    if (OvCoreGraphicsScene *core = containingScene())
        core->addItemToDeletion(item);
    // Otherwise a later deselectCurrentItem() would act on an item that is no longer a member.
    if (item == mCurrentItem)
        mCurrentItem = nullptr;
    takeOut(item);
    item->setFlags(QGraphicsItem::ItemIsSelectable | QGraphicsItem::ItemIsFocusable);
}

void OvGraphicsGroupContainerItem::dissolve(bool canUndo)
{
    // Ungrouping is a change of the group, which its lock forbids; undo
    // steps still take a locked group apart.
    if (canUndo && isLocked(this)) {
        qCDebug(lcScene, "the group is locked and is not dissolved");
        return;
    }
    if (mCurrentItem && mCurrentItem->parentItem() == this)
        mCurrentItem = nullptr;
    // The loop runs over its own list, because takeOut() changes the group's children.
    const QList<QGraphicsItem *> members = childItems();
    for (QGraphicsItem *member : members) {
        // The scene owns the member again from here on.
        if (OvCoreGraphicsScene *core = containingScene())
            core->addItemToDeletion(member);
        takeOut(member);
        member->setFlag(QGraphicsItem::ItemIsSelectable, true);
        member->setFlag(QGraphicsItem::ItemIsFocusable, true);
    }
    // The group is empty by now, so its removal takes no former member along.
    remove(canUndo);
}

// Looks at the direct parent only: for a null item, or a child deeper inside a member, the answer
// is null unless that parent is itself a group. The cast relies on Type belonging to this class
// alone.
OvGraphicsGroupContainerItem *OvGraphicsGroupContainerItem::containerOf(const QGraphicsItem *item)
{
    QGraphicsItem *parent = item ? item->parentItem() : nullptr;
    return parent && parent->type() == Type ? static_cast<OvGraphicsGroupContainerItem *>(parent) : nullptr;
}

// The member must not be null. Calling it again for the current member skips the deselection but
// still places its handles.
void OvGraphicsGroupContainerItem::makeCurrentItem(QGraphicsItem *member)
{
    if (mCurrentItem && mCurrentItem != member)
        deselectCurrentItem();
    mCurrentItem = member;
    member->setSelected(true);
    if (OvGraphicsItemDelegate *memberDelegate = OvGraphicsItem::delegateOf(member))
        memberDelegate->positionHandles();
}

void OvGraphicsGroupContainerItem::deselectCurrentItem()
{
    if (!mCurrentItem)
        return;
    const int memberType = mCurrentItem->type();
    // For these two types the delegate's tool bar, if there is one, is hidden here before the
    // member is deselected.
    if (memberType == OvGraphicsItemType::MediaItemType || memberType == OvGraphicsItemType::TextItemType) {
        OvGraphicsItemDelegate *memberDelegate = OvGraphicsItem::delegateOf(mCurrentItem);
        if (memberDelegate && memberDelegate->toolBarItem())
            memberDelegate->toolBarItem()->hide();
    }
    mCurrentItem->setSelected(false);
    mCurrentItem = nullptr;
}

void OvGraphicsGroupContainerItem::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    if (delegateTakesMousePress(event))
        return;
    QGraphicsItem::mousePressEvent(event);
    // Selected after the base handler, which can itself change the scene's selection; a press the
    // delegate took never gets here.
    setSelected(true);
}

void OvGraphicsGroupContainerItem::mouseMoveEvent(QGraphicsSceneMouseEvent *event)
{
    if (delegateTakesMouseMove(event))
        return;
    QGraphicsItem::mouseMoveEvent(event);
}

void OvGraphicsGroupContainerItem::mouseReleaseEvent(QGraphicsSceneMouseEvent *event)
{
    QGraphicsItem::mouseReleaseEvent(event);
}

QVariant OvGraphicsGroupContainerItem::itemChange(GraphicsItemChange change, const QVariant &value)
{
    const QVariant answer = delegateItemChange(change, value);
    // Moving the group leaves its members' positions within it unchanged, so their handles are
    // placed again from here, whatever the change was.
    const QList<QGraphicsItem *> members = childItems();
    for (QGraphicsItem *member : members) {
        if (OvGraphicsItemDelegate *memberDelegate = OvGraphicsItem::delegateOf(member))
            memberDelegate->positionHandles();
    }
    // This comes both when the group is being selected and when it is being deselected, so either
    // way no member stays current.
    if (change == QGraphicsItem::ItemSelectedChange)
        deselectCurrentItem();
    return QGraphicsItem::itemChange(change, answer);
}
