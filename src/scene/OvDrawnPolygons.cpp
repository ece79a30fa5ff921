/*
 * Files each polygon under the 32-unit grid cells its bounding rectangle covers, or in a separate
 * list when it covers too many. A search gathers candidates from the cells of the asked rectangle
 * and from that list, then tests the recorded bounds and sorts by the order of insertion. The
 * polygons are not owned, so one must be removed here before it is deleted.
 */
#include "scene/OvDrawnPolygons.h"

#include "scene/OvGraphicsPolygonItem.h"

#include <QSet>

#include <algorithm>
#include <cmath>

namespace {

constexpr qreal cellSize = 32;
constexpr qint64 maxCells = 64;

// Packs both numbers into one key, the column in the upper 32 bits; the casts keep negative
// numbers from spilling into the other half.
quint64 cellKey(qint64 column, qint64 row)
{
    return (quint64(quint32(qint32(column))) << 32) | quint32(qint32(row));
}

} // namespace

bool OvDrawnPolygons::cellsOf(const QRectF &rect, QVector<quint64> *cells) const
{
    if (!std::isfinite(rect.left()) || !std::isfinite(rect.top()) || !std::isfinite(rect.right())
        || !std::isfinite(rect.bottom()))
        return false;
    // Rounds down, not towards zero: x = -5 falls in column -1, not in column 0 with x = 5.
    const qint64 left = qint64(std::floor(rect.left() / cellSize));
    const qint64 right = qint64(std::floor(rect.right() / cellSize));
    const qint64 top = qint64(std::floor(rect.top() / cellSize));
    const qint64 bottom = qint64(std::floor(rect.bottom() / cellSize));
    // A rectangle from (0, 0) to (300, 300) covers 10 by 10 cells, over the limit of 64, and is
    // refused before anything is appended.
    if ((right - left + 1) * (bottom - top + 1) > maxCells)
        return false;
    for (qint64 column = left; column <= right; ++column) {
        for (qint64 row = top; row <= bottom; ++row)
            cells->append(cellKey(column, row));
    }
    return true;
}

void OvDrawnPolygons::append(OvGraphicsPolygonItem *polygon)
{
    if (mEntries.contains(polygon))
        return;
    const QRectF bounds = polygon->boundingRect();
    mEntries.insert(polygon, Entry{mNextOrder++, bounds});
    QVector<quint64> cells;
    if (!cellsOf(bounds, &cells)) {
        mLarge.append(polygon);
        return;
    }
    for (quint64 cell : qAsConst(cells))
        mCells[cell].append(polygon);
}

void OvDrawnPolygons::remove(OvGraphicsPolygonItem *polygon)
{
    const auto entry = mEntries.constFind(polygon);
    if (entry == mEntries.constEnd())
        return;
    // Uses the bounds recorded by append(), so the same cells are found even if the polygon's
    // shape has changed since.
    QVector<quint64> cells;
    if (!cellsOf(entry->bounds, &cells)) {
        mLarge.removeOne(polygon);
    } else {
        for (quint64 cell : qAsConst(cells)) {
            auto found = mCells.find(cell);
            if (found == mCells.end())
                continue;
            found->removeOne(polygon);
            if (found->isEmpty())
                mCells.erase(found);
        }
    }
    mEntries.remove(polygon);
}

void OvDrawnPolygons::clear()
{
    mEntries.clear();
    mCells.clear();
    mLarge.clear();
}

QList<OvGraphicsPolygonItem *> OvDrawnPolygons::intersecting(const QRectF &rect) const
{
    QSet<OvGraphicsPolygonItem *> candidates;
    QVector<quint64> cells;
    if (cellsOf(rect, &cells)) {
        for (quint64 cell : qAsConst(cells)) {
            const auto found = mCells.constFind(cell);
            if (found == mCells.constEnd())
                continue;
            for (OvGraphicsPolygonItem *polygon : *found)
                candidates.insert(polygon);
        }
        for (OvGraphicsPolygonItem *polygon : mLarge)
            candidates.insert(polygon);
    } else {
        // A search area too large for the grid falls back to all polygons.
        for (auto it = mEntries.constBegin(); it != mEntries.constEnd(); ++it)
            candidates.insert(it.key());
    }

    QVector<QPair<quint64, OvGraphicsPolygonItem *>> hits;
    for (OvGraphicsPolygonItem *polygon : qAsConst(candidates)) {
        const Entry &entry = mEntries[polygon];
        // A shared cell is no proof of a hit, and rectangles that merely touch at an edge do not
        // intersect.
        if (entry.bounds.intersects(rect))
            hits.append({entry.order, polygon});
    }
    // Order numbers are unique, so the pointers never decide the sorting.
    std::sort(hits.begin(), hits.end());
    QList<OvGraphicsPolygonItem *> result;
    result.reserve(hits.size());
    for (const auto &hit : qAsConst(hits))
        result.append(hit.second);
    return result;
}
