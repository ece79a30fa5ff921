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
