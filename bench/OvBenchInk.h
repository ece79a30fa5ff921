#pragma once

// Pen strokes for the benchmarks that store pages of drawn ink: each stroke
// a strokes group of one polygon of 50 points, as the board keeps them.

#include "scene/OvGraphicsPolygonItem.h"
#include "scene/OvGraphicsScene.h"
#include "scene/OvGraphicsStroke.h"
#include "scene/OvGraphicsStrokesGroup.h"

#include <QtMath>

namespace OvBenchInk {

// count strokes spread over the page, each page of a document a little
// apart from the others.
inline void addStrokes(OvGraphicsScene *scene, int count, int page)
{
    for (int s = 0; s < count; ++s) {
        QPolygonF points;
        for (int p = 0; p < 50; ++p)
            points.append(QPointF((s * 7 + page) % 800 - 400 + 30 * qCos(p * 0.13), (s * 11) % 600 - 300 + p * 1.7));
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
