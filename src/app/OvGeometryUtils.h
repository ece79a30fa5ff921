#pragma once

#include <QLineF>
#include <QPoint>
#include <QPolygonF>
#include <QRect>
#include <QVector>

// Static geometry of ink: the outlines of stroke segments and compass arcs,
// and small point helpers. Outlines are built as painter paths and handed out
// as their flattened fill polygons.
class OvGeometryUtils
{
public:
    OvGeometryUtils() = delete;

    static const qreal PI;

    // The band of the given width around the line, with a half disc at each
    // end; a line of length 0 gives a disc of diameter width.
    static QPolygonF lineToPolygon(const QLineF &line, const qreal &width);

    // The band of the given width along the circular arc that starts at the
    // second point of startRadius, turning spanAngle degrees around its first
    // point. An arc that nearly closes becomes a ring; a radius below half the
    // width gives the ring without its hole, and a radius of 0 the pen disc.
    static QPolygonF arcToPolygon(const QLineF &startRadius, qreal spanAngle, qreal width);

    // The point moved into the rectangle; the right and bottom limits are
    // x + width and y + height.
    static QPoint pointConstrainedInRect(QPoint point, QRect rect);

    // Drops every point that fuzzily equals the point before it.
    static void removeConsecutiveDuplicates(QVector<QPointF> &points);
};
