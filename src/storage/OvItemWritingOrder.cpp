#include "storage/OvItemWritingOrder.h"

#include "scene/OvGraphicsItem.h"

#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QHash>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace {

using Keyed = std::pair<qreal, QGraphicsItem *>;

// Each item's own z is looked up once: the look-up is costly and a sort
// makes many.
std::vector<Keyed> keyedByOwnZ(const QList<QGraphicsItem *> &items, OvItemWritingOrder::LeftOut leftOut)
{
    std::vector<Keyed> keyed;
    keyed.reserve(size_t(items.size()));
    for (QGraphicsItem *item : items) {
        if (!leftOut || !leftOut(item))
            keyed.emplace_back(OvGraphicsItem::ownZValue(item), item);
    }
    return keyed;
}

QList<QGraphicsItem *> itemsOf(const std::vector<Keyed> &keyed)
{
    QList<QGraphicsItem *> items;
    items.reserve(int(keyed.size()));
    for (const Keyed &entry : keyed)
        items.append(entry.second);
    return items;
}

bool stacksBehindParent(const QGraphicsItem *item)
{
    return item->flags() & QGraphicsItem::ItemStacksBehindParent;
}

// Ranks items by the toolkit's stacking rules: a child is above its parent
// unless it stacks behind it; siblings by the behind flag, then z, then
// their place among the parent's children (which the toolkit keeps in
// stacking order). Only top-level items equal in flag and z cannot be told
// apart: the caller checks for those first.
class StackingRank
{
public:
    // True where a is stacked above b.
    bool above(QGraphicsItem *a, QGraphicsItem *b)
    {
        // Siblings, and an item beside its parent, as nearly all are on a
        // page of strokes, are told apart without their paths.
        QGraphicsItem *parentA = a->parentItem();
        QGraphicsItem *parentB = b->parentItem();
        if (parentA == parentB)
            return a != b && siblingAbove(a, b);
        if (parentA == b)
            return !stacksBehindParent(a);
        if (parentB == a)
            return stacksBehindParent(b);
        const std::vector<QGraphicsItem *> &pathA = path(a);
        const std::vector<QGraphicsItem *> &pathB = path(b);
        size_t level = 0;
        while (level < pathA.size() && level < pathB.size() && pathA[level] == pathB[level])
            ++level;
        if (level == pathB.size()) // b is an ancestor of a (or a itself)
            return level < pathA.size() && !stacksBehindParent(pathA[level]);
        if (level == pathA.size()) // a is an ancestor of b
            return stacksBehindParent(pathB[level]);
        return siblingAbove(pathA[level], pathB[level]);
    }

private:
    bool siblingAbove(QGraphicsItem *a, QGraphicsItem *b)
    {
        const bool behindA = stacksBehindParent(a);
        const bool behindB = stacksBehindParent(b);
        if (behindA != behindB)
            return behindB;
        if (a->zValue() != b->zValue())
            return a->zValue() > b->zValue();
        return placeAmongSiblings(a) > placeAmongSiblings(b);
    }

    int placeAmongSiblings(QGraphicsItem *item)
    {
        const auto known = mPlaces.constFind(item);
        if (known != mPlaces.constEnd())
            return *known;
        QGraphicsItem *parent = item->parentItem();
        if (!parent)
            return 0;
        const QList<QGraphicsItem *> siblings = parent->childItems();
        for (int i = 0; i < siblings.size(); ++i)
            mPlaces.insert(siblings.at(i), i);
        return mPlaces.value(item);
    }

    const std::vector<QGraphicsItem *> &path(QGraphicsItem *item)
    {
        std::vector<QGraphicsItem *> &known = mPaths[item];
        if (known.empty()) {
            for (QGraphicsItem *step = item; step; step = step->parentItem())
                known.push_back(step);
            std::reverse(known.begin(), known.end());
        }
        return known;
    }

    QHash<QGraphicsItem *, int> mPlaces;
    QHash<QGraphicsItem *, std::vector<QGraphicsItem *>> mPaths;
};

QGraphicsItem *topLevelOf(QGraphicsItem *item)
{
    while (item->parentItem())
        item = item->parentItem();
    return item;
}

// Whether two different top-level items under a run of equal own z agree in
// flag and z, so that only their insertion order would rank them.
bool needsInsertionOrder(std::vector<Keyed>::const_iterator begin, std::vector<Keyed>::const_iterator end)
{
    std::vector<std::pair<std::pair<bool, qreal>, QGraphicsItem *>> tops;
    for (auto it = begin; it != end; ++it) {
        QGraphicsItem *top = topLevelOf(it->second);
        tops.push_back({{stacksBehindParent(top), top->zValue()}, top});
    }
    std::sort(tops.begin(), tops.end());
    tops.erase(std::unique(tops.begin(), tops.end()), tops.end());
    for (size_t i = 1; i < tops.size(); ++i) {
        if (tops[i].first == tops[i - 1].first)
            return true;
    }
    return false;
}

} // namespace

QList<QGraphicsItem *> OvItemWritingOrder::of(QGraphicsScene *scene, LeftOut leftOut)
{
    // Unsorted: the stacking sort is what this order avoids. An item left
    // out changes the rank of no other: the order is total wherever it is
    // known, and where two top-level items kept tie, they tie without the
    // others as well.
    const QList<QGraphicsItem *> items = scene->items(Qt::SortOrder(-1));
    // A z that is no number, which the toolkit's sort of all items meets
    // as well, kept or not.
    for (const QGraphicsItem *item : items) {
        if (std::isnan(item->zValue()))
            return bySortingAll(scene, leftOut);
    }
    std::vector<Keyed> keyed = keyedByOwnZ(items, leftOut);
    for (const Keyed &entry : keyed) {
        if (std::isnan(entry.first))
            return bySortingAll(scene, leftOut);
    }
    std::sort(keyed.begin(), keyed.end(), [](const Keyed &a, const Keyed &b) { return a.first < b.first; });

    StackingRank rank;
    for (auto run = keyed.begin(); run != keyed.end();) {
        auto runEnd = std::find_if(run, keyed.end(), [run](const Keyed &entry) { return entry.first != run->first; });
        if (runEnd - run > 1) {
            if (needsInsertionOrder(run, runEnd))
                return bySortingAll(scene, leftOut);
            std::sort(run, runEnd, [&rank](const Keyed &a, const Keyed &b) { return rank.above(a.second, b.second); });
        }
        run = runEnd;
    }
    return itemsOf(keyed);
}

QList<QGraphicsItem *> OvItemWritingOrder::bySortingAll(QGraphicsScene *scene, LeftOut leftOut)
{
    std::vector<Keyed> keyed = keyedByOwnZ(scene->items(Qt::DescendingOrder), leftOut);
    std::stable_sort(keyed.begin(), keyed.end(), [](const Keyed &a, const Keyed &b) { return a.first < b.first; });
    return itemsOf(keyed);
}
