#pragma once

// The seeded ink of the benchmarks that draw with the pen.

#include <QPointF>
#include <QRectF>
#include <QVector>

#include <cmath>
#include <random>

namespace OvBenchInk {

// The pen's walk over the page: points 3 pixels apart, turning a little at
// each step and kept on the page.
inline QVector<QPointF> randomWalk(std::mt19937 &random, const QRectF &page, int pointCount)
{
    std::uniform_real_distribution<qreal> across(page.left() + 20, page.right() - 20);
    std::uniform_real_distribution<qreal> down(page.top() + 20, page.bottom() - 20);
    std::uniform_real_distribution<qreal> angle(0, 2 * M_PI);
    std::normal_distribution<qreal> turn(0, 0.35);
    QVector<QPointF> points;
    QPointF point(across(random), down(random));
    qreal heading = angle(random);
    for (int i = 0; i < pointCount; ++i) {
        points.append(point);
        heading += turn(random);
        QPointF next = point + 3 * QPointF(std::cos(heading), std::sin(heading));
        if (!page.adjusted(5, 5, -5, -5).contains(next)) {
            heading += M_PI;
            next = point + 3 * QPointF(std::cos(heading), std::sin(heading));
        }
        point = next;
    }
    return points;
}

} // namespace OvBenchInk
