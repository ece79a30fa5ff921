/*
 * Keeps one counter per layer scope and hands out rising z values from it, so that a new item
 * lands above the earlier ones of its scope and below the scope's upper bound. The scope is stored
 * on the item itself as item data, and the methods read it from there to find the record in
 * mScopes. Reordering collects the scene's items of the same scope sorted by their own z, then
 * swaps values with a neighbour, draws a fresh value for the top, or shifts values upwards to free
 * the lowest place. Whoever gives an item a z from elsewhere has to call resumeAbove, or the
 * counter may later hand out values below it.
 */
#include "scene/OvZLayerController.h"

#include "app/OvLogging.h"
#include "scene/OvGraphicsItem.h"

#include <QDebug>
#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QMultiMap>

// Assigns z again to every item from position 'from' on whose own z equals it.
static void reassignEqual(const QList<QGraphicsItem *> &ordered, int from, qreal z)
{
    for (int i = from; i < ordered.size(); ++i) {
        if (OvGraphicsItem::ownZValue(ordered.at(i)) == z)
            OvGraphicsItem::assignZValue(ordered.at(i), z);
    }
}

OvZLayerController::OvZLayerController(QGraphicsScene *scene)
    : QObject(scene)
    , mScene(scene)
{
    // Inserted in this order on purpose: the curtain range lies below the eraser range.
    const struct
    {
        int scope;
        qreal minimum;
        qreal maximum;
    } ranges[] = {
        {OvZLayerScope::NoScope, -20000001, -20000001},
        {OvZLayerScope::BackgroundScope, -10000000, -10000000},
        {OvZLayerScope::ObjectScope, -10000000, 0},
        {OvZLayerScope::DrawingScope, 0, 10000000},
        {OvZLayerScope::ReservedScope, 10000000, 10000100},
        {OvZLayerScope::DrawingToolScope, 10000100, 10000200},
        {OvZLayerScope::CurtainScope, 10000200, 10001000},
        {OvZLayerScope::EraserScope, 10001000, 10001100},
        {OvZLayerScope::PointerScope, 10001100, 10001200},
        {OvZLayerScope::CacheScope, 10001300, 10001400},
        {OvZLayerScope::SelectionScope, 10001000, 10001000},
    };
    // The counter starts at the minimum, and nextZValue steps before it returns, so the minimum
    // itself is not handed out: the first object gets -9999999.
    for (const auto &range : ranges)
        mScopes.insert(range.scope, ScopeRecord{range.minimum, range.maximum, range.minimum, 1});
}

qreal OvZLayerController::nextZValue(int scope)
{
    auto record = mScopes.find(scope);
    if (record == mScopes.end()) {
        qCDebug(lcScene) << "Number is out of layer scope";
        return invalidZValue();
    }
    qreal next = record->current + record->step;
    // The maximum is excluded because the next scope may start there. In ObjectScope the last
    // value is -1: from there next is 0, which is not below the maximum 0, so -1 is handed out
    // again for every further item. A scope whose bounds are equal takes this branch on each call
    // and so has one fixed value, -10000001 for the background.
    if (next >= record->maximum) {
        if (record->minimum != record->maximum)
            qCDebug(lcScene) << "new values are over for the scope" << scope;
        next = record->maximum - record->step;
    }
    record->current = next;
    return next;
}

qreal OvZLayerController::nextZValue(QGraphicsItem *item)
{
    // An item without this data reads as 0, since an invalid QVariant converts to 0.
    const int scope = item->data(OvGraphicsItemData::ZLayerScopeKey).toInt();
    return hasScope(scope) ? nextZValue(scope) : invalidZValue();
}

int OvZLayerController::scopeOf(QGraphicsItem *item) const
{
    const int scope = item->data(OvGraphicsItemData::ZLayerScopeKey).toInt();
    return hasScope(scope) ? scope : OvZLayerScope::NoScope;
}

void OvZLayerController::setScope(QGraphicsItem *item, int scope)
{
    item->setData(OvGraphicsItemData::ZLayerScopeKey, scope);
}

qreal OvZLayerController::changeZLevelTo(QGraphicsItem *item, OvZLayerMove destination)
{
    const int scope = scopeOf(item);
    if (scope == OvZLayerScope::NoScope) {
        qCDebug(lcScene) << "item's layer is out of the scope. Can't implement z-layer changing operation";
        return invalidZValue();
    }

    // Ascending own z; items of equal own z come in the reverse of the order put in.
    QMultiMap<qreal, QGraphicsItem *> byOwnZ;
    // The scene lists its items topmost first. As the map reverses items of equal z, these end up
    // bottom first, like the rest of the list.
    const QList<QGraphicsItem *> sceneItems = mScene->items();
    for (QGraphicsItem *sceneItem : sceneItems) {
        if (scopeOf(sceneItem) == scope)
            byOwnZ.insert(OvGraphicsItem::ownZValue(sceneItem), sceneItem);
    }
    QList<QGraphicsItem *> ordered = byOwnZ.values();

    // A lone item returns here, before the selection is touched.
    if (ordered.size() == 1 && ordered.first() == item) {
        qCDebug(lcScene) << "only one item exists in layer. Have nothing to change";
        return OvGraphicsItem::ownZValue(item);
    }

    // The index is -1 when the item is not in this scene; the conditions in the cases below then
    // leave all z values alone.
    const int index = ordered.indexOf(item);

    switch (destination) {
    case OvZLayerMove::MoveUp:
        if (index >= 0 && index + 1 < ordered.size()) {
            QGraphicsItem *follower = ordered.at(index + 1);
            // The two swap their values, so no new z is needed and the counter stays as it is: an
            // item at 5 below a follower at 6 ends at 6, the follower at 5. Both values have to be
            // read before they are overwritten.
            const qreal followerZ = OvGraphicsItem::ownZValue(follower);
            OvGraphicsItem::assignZValue(follower, OvGraphicsItem::ownZValue(item));
            OvGraphicsItem::assignZValue(item, followerZ);
            // Further items that share the follower's old z are assigned it again after the item,
            // so that the item's assignment is not the last one at that value.
            reassignEqual(ordered, index + 2, followerZ);
        }
        break;
    case OvZLayerMove::MoveDown:
        if (index > 0) {
            QGraphicsItem *predecessor = ordered.at(index - 1);
            const qreal predecessorZ = OvGraphicsItem::ownZValue(predecessor);
            OvGraphicsItem::assignZValue(predecessor, OvGraphicsItem::ownZValue(item));
            OvGraphicsItem::assignZValue(item, predecessorZ);
            reassignEqual(ordered, index, predecessorZ);
        }
        break;
    case OvZLayerMove::MoveToTop:
        // An item already on top is skipped, which also saves a counter value. The new z comes
        // from the counter and not from the topmost neighbour, so it relies on the counter being
        // no lower than the z values in use.
        if (index >= 0 && index + 1 < ordered.size())
            OvGraphicsItem::assignZValue(item, nextZValue(item));
        break;
    case OvZLayerMove::MoveToBottom:
        if (index > 0)
            moveToBottom(ordered, index, mScopes.value(scope));
        break;
    }

    mScene->clearSelection();
    item->setSelected(true);
    return OvGraphicsItem::ownZValue(item);
}

void OvZLayerController::resumeAbove(QGraphicsItem *item)
{
    auto record = mScopes.find(scopeOf(item));
    // Scopes with equal bounds have a fixed value and no counter to move.
    if (record == mScopes.end() || record->minimum == record->maximum)
        return;
    // The counter only rises: at -9999990, an item with -9999500 makes the next value -9999499,
    // while a lower item changes nothing.
    record->current = qMax(record->current, OvGraphicsItem::ownZValue(item));
}

// Needs an index above 0, which changeZLevelTo checks: with 0 the loop's end condition would not
// be met.
void OvZLayerController::moveToBottom(const QList<QGraphicsItem *> &ordered, int index, const ScopeRecord &record)
{
    QGraphicsItem *item = ordered.at(index);
    const qreal old = OvGraphicsItem::ownZValue(item);
    const qreal first = OvGraphicsItem::ownZValue(ordered.first());

    // The strict comparison keeps the result above the minimum. In ObjectScope a lowest item at
    // -9999998 leaves room for -9999999; one at -9999999 leaves none.
    if (first > record.minimum + record.step) {
        OvGraphicsItem::assignZValue(item, first - record.step);
        return;
    }

    // No room below the lowest item: the item takes its place and the items
    // below it move up one by one until a gap absorbs the shift.
    OvGraphicsItem::assignZValue(item, first);
    int current = 0;
    while (current + 1 != index) {
        QGraphicsItem *c = ordered.at(current);
        QGraphicsItem *d = ordered.at(current + 1);
        const qreal cz = OvGraphicsItem::ownZValue(c);
        const qreal dz = OvGraphicsItem::ownZValue(d);
        // A gap of two steps lets c rise by one and still stay below d; with one step they would
        // tie. For z values 1, 2, 5 and the item at 9, the item gets 1, the first goes to 2, the
        // second to 3, and the third keeps 5.
        if (dz - cz >= 2 * record.step) {
            OvGraphicsItem::assignZValue(c, cz + record.step);
            return;
        }
        OvGraphicsItem::assignZValue(c, dz);
        ++current;
    }
    // No gap was found, so the item just below the old place takes the z that the moved item gave
    // up.
    OvGraphicsItem::assignZValue(ordered.at(current), old);
    reassignEqual(ordered, current + 1, old);
}
