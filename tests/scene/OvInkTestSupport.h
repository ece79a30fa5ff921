#pragma once

// Shared set-up of the ink tests: the test environment, and small queries
// over a page scene.

#include "OvTestEnvironment.h"
#include "app/OvSetting.h"
#include "app/OvSettings.h"
#include "board/OvDrawingController.h"
#include "board/OvStylusTool.h"
#include "scene/OvGraphicsPolygonItem.h"
#include "scene/OvGraphicsScene.h"
#include "scene/OvGraphicsStroke.h"
#include "scene/OvGraphicsStrokesGroup.h"

#include <QGraphicsEllipseItem>
#include <QImage>

#include <algorithm>
#include <cstdlib>

// The items of the list that are of the board item class T.
template <typename T>
QList<T *> itemsOfType(const QList<QGraphicsItem *> &items)
{
    QList<T *> found;
    for (QGraphicsItem *item : items) {
        if (item->type() == T::Type)
            found.append(static_cast<T *>(item));
    }
    return found;
}

inline QList<OvGraphicsStrokesGroup *> strokesGroupsOf(QGraphicsScene *scene)
{
    return itemsOfType<OvGraphicsStrokesGroup>(scene->items(Qt::AscendingOrder));
}

// The polygon items of a strokes group; a stroke read from a page, which
// holds its polygons as data, makes them first.
inline QList<OvGraphicsPolygonItem *> polygonsOf(QGraphicsItem *group)
{
    if (group->type() == OvGraphicsStrokesGroup::Type)
        static_cast<OvGraphicsStrokesGroup *>(group)->makePolygonItems();
    return itemsOfType<OvGraphicsPolygonItem>(group->childItems());
}

inline QList<OvGraphicsPolygonItem *> allPolygonsOf(QGraphicsScene *scene)
{
    if (auto *page = qobject_cast<OvGraphicsScene *>(scene))
        page->makeStrokePolygonItems();
    return itemsOfType<OvGraphicsPolygonItem>(scene->items());
}

// The eraser circles are the scene's ellipses on the control layer.
inline QList<QGraphicsEllipseItem *> visibleEraserCircles(QGraphicsScene *scene)
{
    QList<QGraphicsEllipseItem *> circles;
    const QList<QGraphicsItem *> all = scene->items();
    for (QGraphicsItem *item : all) {
        if (item->type() == QGraphicsEllipseItem::Type
            && item->data(OvGraphicsItemData::LayerTypeKey).toInt() == OvItemLayerType::ControlLayer
            && item->isVisible())
            circles.append(static_cast<QGraphicsEllipseItem *>(item));
    }
    return circles;
}

// The largest difference of a colour channel between two pictures of one size.
inline int largestDifference(const QImage &one, const QImage &other)
{
    int largest = 0;
    for (int y = 0; y < one.height(); ++y) {
        for (int x = 0; x < one.width(); ++x) {
            const QRgb a = one.pixel(x, y);
            const QRgb b = other.pixel(x, y);
            largest = std::max({largest, std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                                std::abs(qBlue(a) - qBlue(b)), std::abs(qAlpha(a) - qAlpha(b))});
        }
    }
    return largest;
}
