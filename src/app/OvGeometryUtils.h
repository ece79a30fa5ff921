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
    static constexpr float inchSize = 25.4f; // millimetres per inch

    // The graduations of the measuring tools: tick heights and the steps
    // between the long ticks, in millimetres.
    static constexpr int centimeterGraduationHeight = 15;
    static constexpr int halfCentimeterGraduationHeight = 10;
    static constexpr int millimeterGraduationHeight = 5;
    static constexpr int millimetersPerCentimeter = 10;
    static constexpr int millimetersPerHalfCentimeter = 5;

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
