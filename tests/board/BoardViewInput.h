#pragma once

#include "BoardFixture.h"

#include "board/OvBoardView.h"
#include "board/OvDrawingController.h"
#include "board/OvStylusTool.h"
#include "scene/OvGraphicsPolygonItem.h"
#include "scene/OvGraphicsScene.h"
#include "scene/OvGraphicsStrokesGroup.h"

#include <QApplication>
#include <QMouseEvent>
#include <QtTest>

// Input for the board view's tests: mouse events sent to the control view's
// viewport as the window system sends them, and what the page then holds.
namespace BoardViewInput {

inline void mouse(OvBoardView *view, QEvent::Type type, const QPoint &at, Qt::MouseButton button = Qt::LeftButton,
                  Qt::KeyboardModifiers modifiers = Qt::NoModifier,
                  Qt::MouseEventSource source = Qt::MouseEventNotSynthesized)
{
    const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    const QPointF global = view->viewport()->mapToGlobal(at);
    QMouseEvent event(type, at, at, global, type == QEvent::MouseMove ? Qt::NoButton : button, buttons, modifiers,
                      source);
    QApplication::sendEvent(view->viewport(), &event);
}

// A press, moves along the path and a release of the left button.
inline void drag(OvBoardView *view, const QList<QPoint> &path, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    mouse(view, QEvent::MouseButtonPress, path.first(), Qt::LeftButton, modifiers);
    for (const QPoint &point : path.mid(1)) {
        QMouseEvent move(QEvent::MouseMove, point, point, view->viewport()->mapToGlobal(point), Qt::NoButton,
                         Qt::LeftButton, modifiers);
        QApplication::sendEvent(view->viewport(), &move);
    }
    mouse(view, QEvent::MouseButtonRelease, path.last(), Qt::LeftButton, modifiers);
}

inline void click(OvBoardView *view, const QPoint &at, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    drag(view, {at}, modifiers);
}

inline QList<OvGraphicsStrokesGroup *> strokesOf(OvGraphicsScene *scene)
{
    QList<OvGraphicsStrokesGroup *> strokes;
    const QList<QGraphicsItem *> items = scene->items();
    for (QGraphicsItem *item : items) {
        if (item->type() == OvGraphicsStrokesGroup::Type)
            strokes << static_cast<OvGraphicsStrokesGroup *>(item);
    }
    return strokes;
}

// The ink of a stroke covers that scene point.
inline bool inkCovers(const OvGraphicsStrokesGroup *stroke, const QPointF &scenePoint)
{
    const QList<QGraphicsItem *> polygons = stroke->childItems();
    for (const QGraphicsItem *polygon : polygons) {
        if (polygon->sceneBoundingRect().adjusted(-1, -1, 1, 1).contains(scenePoint))
            return true;
    }
    return false;
}

inline void setTool(int user, int tool)
{
    OvDrawingController::drawingController(user)->setStylusTool(tool);
}

// The board's window at the top left of the screen, showing a new document
// of that many pages, and user 0 with the pen; false when it did not show.
inline bool showOnScreen(BoardFixture &board, int pages)
{
    board.window.move(0, 0);
    board.window.show();
    if (!QTest::qWaitForWindowExposed(&board.window))
        return false;
    board.showNewDocument(pages);
    setTool(0, OvStylusTool::Pen);
    return true;
}

} // namespace BoardViewInput
