#pragma once

#include <QLineF>
#include <QPainterPath>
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

    // Adds the polygon to the path as a closed subpath, always wound the same
    // way round, when it is convex: a path of the winding fill rule then
    // fills the union of such polygons. False, and the path left as it was,
    // for a polygon that is not convex or has fewer than three points.
    static bool addConvexPolygon(QPainterPath *path, const QPointF *points, int count);

    // The line and width whose band (as lineToPolygon makes it) the polygon
    // is: it lies between the bands of the line bandTolerance of the half
    // width narrower and wider, which its flattened round ends do. False for
    // any other polygon.
    static bool bandOf(const QPointF *points, int count, QLineF *line, qreal *width);
    static constexpr qreal bandTolerance = 0.15;

    // What QPolygonF::boundingRect gives for the points.
    static QRectF boundsOf(const QPointF *points, int count);

    // Drops every point that fuzzily equals the point before it.
    static void removeConsecutiveDuplicates(QVector<QPointF> &points);
};
