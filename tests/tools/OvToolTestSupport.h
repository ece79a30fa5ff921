/*
 * Drives a graphics item with hover and mouse events built by hand, and gathers the ink polygons
 * of its scene so that a test can measure them. Positions are in the item's coordinates and are
 * mapped to the scene as each event is built, so the item has to be on a scene first. A drag is
 * one press, evenly spaced moves and a release, each passed through sendMouse.
 */
#pragma once

// Pointer events sent straight to a tool on its scene, as the view would
// deliver them, and the strokes of a page.

#include "scene/OvGraphicsPolygonItem.h"

#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QGraphicsSceneHoverEvent>
#include <QGraphicsSceneMouseEvent>

inline void sendHover(QGraphicsItem *tool, QEvent::Type type, const QPointF &itemPos)
{
    QGraphicsSceneHoverEvent event(type);
    event.setPos(itemPos);
    event.setScenePos(tool->mapToScene(itemPos));
    event.setLastPos(itemPos);
    event.setLastScenePos(event.scenePos());
    tool->scene()->sendEvent(tool, &event);
}

inline bool sendMouse(QGraphicsItem *tool, QEvent::Type type, const QPointF &itemPos, const QPointF &lastItemPos)
{
    QGraphicsSceneMouseEvent event(type);
    event.setPos(itemPos);
    event.setScenePos(tool->mapToScene(itemPos));
    event.setLastPos(lastItemPos);
    event.setLastScenePos(tool->mapToScene(lastItemPos));
    event.setButton(Qt::LeftButton);
    event.setButtons(type == QEvent::GraphicsSceneMouseRelease ? Qt::NoButton : Qt::LeftButton);
    event.setButtonDownPos(Qt::LeftButton, itemPos);
    event.setButtonDownScenePos(Qt::LeftButton, tool->mapToScene(itemPos));
    // A new event counts as accepted, so the flag is cleared to let the return value show whether
    // the tool took it.
    event.setAccepted(false);
    tool->scene()->sendEvent(tool, &event);
    return event.isAccepted();
}

// A drag by the selector from one item point to another in steps.
inline void drag(QGraphicsItem *tool, const QPointF &from, const QPointF &to, int steps = 4)
{
    sendMouse(tool, QEvent::GraphicsSceneMousePress, from, from);
    QPointF last = from;
    for (int i = 1; i <= steps; ++i) {
        // From 0 to 100 in 4 steps the moves go to 25, 50, 75 and 100, so the last one already
        // lies on the release point.
        const QPointF at = from + (to - from) * i / steps;
        sendMouse(tool, QEvent::GraphicsSceneMouseMove, at, last);
        last = at;
    }
    sendMouse(tool, QEvent::GraphicsSceneMouseRelease, to, last);
}

inline QList<OvGraphicsPolygonItem *> inkOf(QGraphicsScene *scene)
{
    QList<OvGraphicsPolygonItem *> found;
    for (QGraphicsItem *item : scene->items()) {
        if (item->type() == OvGraphicsPolygonItem::Type)
            found.append(static_cast<OvGraphicsPolygonItem *>(item));
    }
    return found;
}

// In scene coordinates, from the polygons' points alone; a null rectangle when the page holds no
// ink.
inline QRectF inkBounds(QGraphicsScene *scene)
{
    QRectF bounds;
    for (OvGraphicsPolygonItem *polygon : inkOf(scene))
        bounds |= polygon->mapToScene(polygon->polygon().boundingRect()).boundingRect();
    return bounds;
}
