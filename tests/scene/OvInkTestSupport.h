#pragma once

// Shared set-up of the ink tests: settings, a board controller, the undo
// stack and the split users' tools, and small queries over a page scene.

#include "app/OvApplication.h"
#include "app/OvApplicationController.h"
#include "app/OvSetting.h"
#include "app/OvSettings.h"
#include "board/OvBoardController.h"
#include "board/OvDrawingController.h"
#include "board/OvStylusTool.h"
#include "scene/OvGraphicsPolygonItem.h"
#include "scene/OvGraphicsScene.h"
#include "scene/OvGraphicsStroke.h"
#include "scene/OvGraphicsStrokesGroup.h"

#include <QGraphicsEllipseItem>
#include <QStandardPaths>
#include <QUndoStack>

class InkEnvironment
{
public:
    InkEnvironment()
    {
        QStandardPaths::setTestModeEnabled(true);
        OvSettings::settings()->init();
        OvApplication::boardController = &board;
        OvApplication::undoStack = &stack;
    }
    ~InkEnvironment()
    {
        OvApplication::boardController = nullptr;
        OvDrawingController::destroyDrawingControllers();
    }

    // Every user back to the pen with the fine widths, one user, scale and zoom 1.
    void reset()
    {
        stack.clear();
        board.setSystemScaleFactor(1);
        board.setCurrentZoom(1);
        OvApplicationController::splitMode = 0;
        OvSettings *settings = OvSettings::settings();
        settings->boardPenFineWidth->set(4.0);
        settings->boardPenMediumWidth->set(8.0);
        settings->boardMarkerFineWidth->set(12.0);
        for (int user = 0; user < 4; ++user) {
            settings->setPenWidthIndex(0, user);
            settings->setMarkerWidthIndex(0, user);
            setTool(user, OvStylusTool::Pen);
        }
    }

    static void setTool(int user, int tool) { OvDrawingController::drawingController(user)->setStylusTool(tool); }

    OvBoardController board{nullptr};
    QUndoStack stack;
};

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

inline QList<OvGraphicsPolygonItem *> polygonsOf(QGraphicsItem *group)
{
    return itemsOfType<OvGraphicsPolygonItem>(group->childItems());
}

inline QList<OvGraphicsPolygonItem *> allPolygonsOf(QGraphicsScene *scene)
{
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
