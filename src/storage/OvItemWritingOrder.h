#pragma once

#include <QList>

class QGraphicsItem;
class QGraphicsScene;

// The order in which a page's items are written: by ascending own z, and
// items of equal own z from the one stacked highest down, as the toolkit
// stacks them. The toolkit's own stacking sort of a whole page compares
// every ink polygon with every other through their groups and leads the
// cost of a save; here only the items that share a z are ranked.
class OvItemWritingOrder
{
public:
    // True for an item left out: one whose place a writer does not need,
    // such as a polygon of a strokes group, which its group writes.
    using LeftOut = bool (*)(const QGraphicsItem *item);

    // The items the filter keeps, in the order they have among all items.
    static QList<QGraphicsItem *> of(QGraphicsScene *scene, LeftOut leftOut = nullptr);

    // The same order through the toolkit's sort of all items: the fallback
    // where two top-level items share both z values (their insertion order
    // is the toolkit's secret), and the reference of the tests.
    static QList<QGraphicsItem *> bySortingAll(QGraphicsScene *scene, LeftOut leftOut = nullptr);
};
