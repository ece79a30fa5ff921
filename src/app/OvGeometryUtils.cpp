#include "app/OvGeometryUtils.h"

#include <QPainterPath>
#include <QTransform>
#include <QtMath>

#include <algorithm>
#include <cmath>

const qreal OvGeometryUtils::PI = 4.0 * std::atan(1.0);

namespace {

QRectF squareAround(const QPointF &centre, qreal side)
{
    return QRectF(centre.x() - side / 2, centre.y() - side / 2, side, side);
}

} // namespace

QPolygonF OvGeometryUtils::lineToPolygon(const QLineF &line, const qreal &width)
{
    const qreal x1 = line.x1();
    const qreal y1 = line.y1();
    const qreal x2 = line.x2();
    const qreal y2 = line.y2();
    const qreal angle = line.angle();

    const qreal radius = width / 2;
    const qreal theta = (90 - angle) * PI / 180;
    const qreal dx = radius * std::cos(theta);
    const qreal dy = radius * std::sin(theta);

    const QPointF p1(x1 - dx, y1 - dy);
    const QPointF p2(x1 + dx, y1 + dy);
    const QPointF p3(x2 - dx, y2 - dy);

    QPainterPath path;
    path.moveTo(p1);
    path.lineTo(p3);
    path.arcTo(squareAround(line.p2(), width), angle + 90, -180);
    path.lineTo(p2);
    path.arcTo(squareAround(line.p1(), width), angle - 90, -180);
    path.closeSubpath();

    return path.toFillPolygon(QTransform());
}

QPolygonF OvGeometryUtils::arcToPolygon(const QLineF &startRadius, qreal spanAngle, qreal width)
{
    const QPointF centre = startRadius.p1();
    const qreal radius = startRadius.length();

    // The pen disc: with no radius there is no arc to follow, and the angle
    // of the pen below would divide by zero.
    if (qFuzzyIsNull(radius)) {
        QPainterPath disc;
        disc.addEllipse(squareAround(centre, width));
        return disc.toFillPolygon(QTransform());
    }

    qreal start = -startRadius.angle();
    if (start > 180)
        start -= 360;
    else if (start < -180)
        start += 360;

    // A pen wider than the diameter covers the centre whatever the span: the
    // band is the ring with its hole closed. Clamping keeps asin defined.
    const qreal sine = std::min<qreal>(1.0, width / (2 * radius));
    const qreal penAngle = 2 * std::asin(sine) * 180 / PI;
    qreal span = spanAngle;
    const bool ring = 2 * radius < width || std::abs(span) > 360 - penAngle;
    if (ring)
        span = span < 0 ? -360 : 360;

    const qreal innerRadius = std::max<qreal>(0, radius - width / 2);
    const qreal outerRadius = radius + width / 2;
    const QRectF innerSquare = squareAround(centre, 2 * innerRadius);
    const QRectF outerSquare = squareAround(centre, 2 * outerRadius);

    if (ring) {
        QPainterPath outer;
        outer.addEllipse(outerSquare);
        if (innerRadius > 0) {
            QPainterPath inner;
            inner.addEllipse(innerSquare);
            outer = outer.subtracted(inner);
        }
        return outer.toFillPolygon(QTransform());
    }

    qreal end = start + span;
    const QRectF startCap = squareAround(startRadius.p2(), width);
    const QRectF endCap = squareAround(centre + radius * QPointF(std::cos(end * PI / 180),
                                                                 std::sin(end * PI / 180)),
                                       width);

    QPainterPath path(centre + innerRadius * QPointF(std::cos(start * PI / 180),
                                                     std::sin(start * PI / 180)));
    // Toolkit arcs turn the other way.
    start = -start;
    end = -end;

    const qreal sweep = -span;
    const qreal capSweep = sweep > 0 ? -180 : 180;
    path.arcTo(innerSquare, start, sweep);
    path.arcTo(endCap, end + 180, capSweep);
    path.arcTo(outerSquare, end, -sweep);
    path.arcTo(startCap, start, capSweep);
    path.closeSubpath();

    return path.toFillPolygon(QTransform());
}

QPoint OvGeometryUtils::pointConstrainedInRect(QPoint point, QRect rect)
{
    return QPoint(std::max(rect.x(), std::min(rect.x() + rect.width(), point.x())),
                  std::max(rect.y(), std::min(rect.y() + rect.height(), point.y())));
}

QRectF OvGeometryUtils::boundsOf(const QPointF *points, int count)
{
    if (count == 0)
        return QRectF(0, 0, 0, 0);
    qreal left = points[0].x();
    qreal right = left;
    qreal top = points[0].y();
    qreal bottom = top;
    for (int i = 1; i < count; ++i) {
        left = std::min(left, points[i].x());
        right = std::max(right, points[i].x());
        top = std::min(top, points[i].y());
        bottom = std::max(bottom, points[i].y());
    }
    return QRectF(left, top, right - left, bottom - top);
}

void OvGeometryUtils::removeConsecutiveDuplicates(QVector<QPointF> &points)
{
    if (points.size() < 2)
        return;
    QVector<QPointF> kept;
    kept.reserve(points.size());
    kept.append(points.first());
    for (int i = 1; i < points.size(); ++i) {
        if (points.at(i) != points.at(i - 1))
            kept.append(points.at(i));
    }
    points = kept;
}

namespace {

// 1 or -1, the way the polygon goes round, when it is convex; 0 when it is
// not convex or has fewer than three points.
int convexOrientation(const QPointF *points, int count)
{
    if (count < 3)
        return 0;
    // A convex outline turns the same way at every corner, never back on
    // itself, and goes round once: its direction across changes twice at
    // most. Corners too flat to tell which way they turn count as straight;
    // edges far shorter than the polygon (where flattening left a point a
    // hair's breadth from the one before) turn no corner.
    const QRectF bounds = OvGeometryUtils::boundsOf(points, count);
    const qreal shortest = 1e-3 * std::max(bounds.width(), bounds.height());
    int turning = 0;
    int acrossChanges = 0;
    int firstAcross = 0;
    int lastAcross = 0;
    QPointF firstEdge;
    QPointF lastEdge;
    qreal doubleArea = 0;
    const auto corner = [&turning](const QPointF &in, const QPointF &out) {
        const qreal cross = in.x() * out.y() - in.y() * out.x();
        const qreal dot = in.x() * out.x() + in.y() * out.y();
        const qreal scale = std::hypot(in.x(), in.y()) * std::hypot(out.x(), out.y());
        if (std::abs(cross) <= 1e-9 * scale)
            return dot > 0;
        const int side = cross > 0 ? 1 : -1;
        if (turning == 0)
            turning = side;
        return side == turning;
    };
    for (int i = 0; i < count; ++i) {
        const QPointF &from = points[i];
        const QPointF &to = points[i + 1 < count ? i + 1 : 0];
        doubleArea += from.x() * to.y() - to.x() * from.y();
        const QPointF edge = to - from;
        if (std::abs(edge.x()) <= shortest && std::abs(edge.y()) <= shortest)
            continue;
        if (lastEdge.isNull())
            firstEdge = edge;
        else if (!corner(lastEdge, edge))
            return 0;
        lastEdge = edge;
        const int across = edge.x() > 0 ? 1 : (edge.x() < 0 ? -1 : 0);
        if (across != 0) {
            if (firstAcross == 0)
                firstAcross = across;
            else if (across != lastAcross)
                ++acrossChanges;
            lastAcross = across;
        }
    }
    if (lastEdge.isNull() || !corner(lastEdge, firstEdge))
        return 0;
    if (firstAcross != 0 && lastAcross != firstAcross)
        ++acrossChanges;
    if (acrossChanges > 2)
        return 0;
    return doubleArea < 0 ? -1 : 1;
}

qreal dot(const QPointF &a, const QPointF &b)
{
    return a.x() * b.x() + a.y() * b.y();
}

qreal cross(const QPointF &a, const QPointF &b)
{
    return a.x() * b.y() - a.y() * b.x();
}

qreal pointToSegment(const QPointF &point, const QPointF &from, const QPointF &to)
{
    const QPointF along = to - from;
    const qreal length2 = dot(along, along);
    const qreal t = length2 > 0 ? std::clamp(dot(point - from, along) / length2, 0.0, 1.0) : 0.0;
    const QPointF nearest = from + t * along;
    return std::hypot(point.x() - nearest.x(), point.y() - nearest.y());
}

bool segmentsCross(const QPointF &a, const QPointF &b, const QPointF &c, const QPointF &d)
{
    const qreal abC = cross(b - a, c - a);
    const qreal abD = cross(b - a, d - a);
    const qreal cdA = cross(d - c, a - c);
    const qreal cdB = cross(d - c, b - c);
    return ((abC > 0 && abD < 0) || (abC < 0 && abD > 0)) && ((cdA > 0 && cdB < 0) || (cdA < 0 && cdB > 0));
}

qreal segmentToSegment(const QPointF &a, const QPointF &b, const QPointF &c, const QPointF &d)
{
    if (segmentsCross(a, b, c, d))
        return 0;
    return std::min(std::min(pointToSegment(a, c, d), pointToSegment(b, c, d)),
                    std::min(pointToSegment(c, a, b), pointToSegment(d, a, b)));
}

} // namespace

bool OvGeometryUtils::addConvexPolygon(QPainterPath *path, const QPointF *points, int count)
{
    const int orientation = convexOrientation(points, count);
    if (orientation == 0)
        return false;
    const bool reversed = orientation < 0;
    path->moveTo(points[reversed ? count - 1 : 0]);
    for (int i = 1; i < count; ++i)
        path->lineTo(points[reversed ? count - 1 - i : i]);
    path->closeSubpath();
    return true;
}

bool OvGeometryUtils::bandOf(const QPointF *points, int count, QLineF *line, qreal *width)
{
    // The band starts with its first side, from the first end of the line
    // to the second, the half width away: the other side lies the whole
    // width away from it, parallel.
    if (count < 4)
        return false;
    const QPointF side = points[1] - points[0];
    const qreal length = std::hypot(side.x(), side.y());
    if (length <= 0)
        return false;
    const QPointF normal(-side.y() / length, side.x() / length);
    qreal least = 0;
    qreal most = 0;
    for (int i = 2; i < count; ++i) {
        const qreal offset = dot(points[i] - points[0], normal);
        least = std::min(least, offset);
        most = std::max(most, offset);
    }
    const qreal offset = -least > most ? least : most;
    const qreal radius = std::abs(offset) / 2;
    const qreal tolerance = bandTolerance * radius;
    if (radius <= 0 || std::min(-least, most) > tolerance)
        return false;
    const QPointF towardsLine = normal * (offset / 2);
    const QPointF first = points[0] + towardsLine;
    const QPointF second = points[1] + towardsLine;
    // The polygon is convex, holds the line, has no point further than the
    // half width from it (within the tolerance) and no edge nearer: it lies
    // between the bands of the line a little narrower and a little wider.
    const int orientation = convexOrientation(points, count);
    if (orientation == 0)
        return false;
    for (int i = 0; i < count; ++i) {
        const QPointF &from = points[i];
        const QPointF &to = points[i + 1 < count ? i + 1 : 0];
        if (pointToSegment(from, first, second) > radius + tolerance
            || segmentToSegment(from, to, first, second) < radius - tolerance)
            return false;
        // Which side of an edge a hair long the line lies on is noise.
        const QPointF edge = to - from;
        if (std::hypot(edge.x(), edge.y()) > tolerance
            && (cross(edge, first - from) * orientation < 0 || cross(edge, second - from) * orientation < 0))
            return false;
    }
    *line = QLineF(first, second);
    *width = 2 * radius;
    return true;
}
