#pragma once

// The seeded ink of the benchmarks that draw with the pen, and the pen
// strokes of those that store pages of drawn ink.

#include "scene/OvGraphicsPolygonItem.h"
#include "scene/OvGraphicsScene.h"
#include "scene/OvGraphicsStroke.h"
#include "scene/OvGraphicsStrokesGroup.h"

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

// count strokes spread over the page, each a strokes group of one polygon
// of 50 points as the board keeps them, each page of a document a little
// apart from the others.
inline void addStrokes(OvGraphicsScene *scene, int count, int page)
{
    for (int s = 0; s < count; ++s) {
        QPolygonF points;
        for (int p = 0; p < 50; ++p)
            points.append(QPointF((s * 7 + page) % 800 - 400 + 30 * std::cos(p * 0.13), (s * 11) % 600 - 300 + p * 1.7));
        auto *group = new OvGraphicsStrokesGroup();
        auto *polygon = new OvGraphicsPolygonItem(points);
        polygon->setColor(QColor::fromHsv(s % 360, 220, 200));
        polygon->setColorOnDarkBackground(Qt::white);
        polygon->setColorOnLightBackground(polygon->brush().color());
        group->addToGroup(polygon);
        polygon->setStrokesGroup(group);
        polygon->setStroke(new OvGraphicsStroke());
        scene->addItem(group, true);
    }
}

} // namespace OvBenchInk
