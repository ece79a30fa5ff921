#pragma once

// The seeded ink of the benchmarks that draw with the pen, and the pen
// strokes of those that store pages of drawn ink.

#include "board/OvDrawingController.h"
#include "board/OvStylusTool.h"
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

// count strokes of pointCount points drawn on the scene with the pen, through
// its input as the board hands it the pen's moves: each a strokes group of
// its segment polygons, as the user leaves them. The walks of the pen.
inline QVector<QVector<QPointF>> drawWithPen(OvGraphicsScene *scene, std::mt19937 &random, const QRectF &page,
                                             int count, int pointCount)
{
    OvDrawingController::drawingController(0)->setStylusTool(OvStylusTool::Pen);
    QVector<QVector<QPointF>> walks;
    for (int s = 0; s < count; ++s) {
        const QVector<QPointF> points = randomWalk(random, page, pointCount);
        scene->inputDevicePress(points.first(), true, 0, 1.0);
        for (int i = 1; i < points.size(); ++i)
            scene->inputDeviceMove(points.at(i), 1.0, 0, 0);
        scene->inputDeviceRelease(0, 0);
        walks.append(points);
    }
    return walks;
}

// The first polygon of the scene's ink, for its colour and width; null without one.
inline const OvGraphicsPolygonItem *firstPolygon(const OvGraphicsScene *scene)
{
    for (QGraphicsItem *item : scene->items(Qt::AscendingOrder)) {
        if (const auto *polygon = qgraphicsitem_cast<OvGraphicsPolygonItem *>(item))
            return polygon;
    }
    return nullptr;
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
