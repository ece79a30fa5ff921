#pragma once

#include <QHash>
#include <QList>
#include <QRectF>
#include <QVector>

class OvGraphicsPolygonItem;

// The polygons one touch point drew since its last start point, in drawing
// order, with a grid over their bounding rectangles so that the few near a
// new segment are found without walking the whole stroke.
class OvDrawnPolygons
{
public:
    void append(OvGraphicsPolygonItem *polygon);
    void remove(OvGraphicsPolygonItem *polygon);
    void clear();
    bool contains(OvGraphicsPolygonItem *polygon) const { return mEntries.contains(polygon); }
    bool isEmpty() const { return mEntries.isEmpty(); }
    int size() const { return mEntries.size(); }

    // The polygons whose bounding rectangles meet rect, in drawing order.
    QList<OvGraphicsPolygonItem *> intersecting(const QRectF &rect) const;

private:
    struct Entry
    {
        quint64 order;
        QRectF bounds;
    };

    // False when the rectangle spans too many cells to be worth listing.
    bool cellsOf(const QRectF &rect, QVector<quint64> *cells) const;

    QHash<OvGraphicsPolygonItem *, Entry> mEntries;
    QHash<quint64, QVector<OvGraphicsPolygonItem *>> mCells;
    // Polygons too large for the grid, such as a long jump of the pointer.
    QVector<OvGraphicsPolygonItem *> mLarge;
    quint64 mNextOrder = 0;
};
