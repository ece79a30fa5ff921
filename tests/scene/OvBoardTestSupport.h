#pragma once

// Shared set-up of the removal, grouping and tool tests: settings, a board
// controller whose active page and views a test chooses, the undo stack and
// the split users' tools, and small board items of a chosen size.

#include "app/OvApplication.h"
#include "app/OvApplicationController.h"
#include "app/OvSettings.h"
#include "board/OvBoardController.h"
#include "board/OvBoardView.h"
#include "board/OvDrawingController.h"
#include "board/OvStylusTool.h"
#include "delegates/OvGraphicsItemDelegate.h"
#include "scene/OvGraphicsScene.h"
#include "scene/OvItemEnums.h"

#include "OvTestItems.h"

#include <QPointer>
#include <QStandardPaths>
#include <QUndoStack>

class TestBoard : public OvBoardController
{
public:
    TestBoard()
        : OvBoardController(nullptr)
    {
    }

    OvGraphicsScene *activeScene() const override { return scene; }
    OvBoardView *controlView() const override { return control; }
    OvBoardView *displayView() const override { return display; }
    QWidget *controlContainer() const override { return container; }

    QPointer<OvGraphicsScene> scene;
    OvBoardView *control = nullptr;
    OvBoardView *display = nullptr;
    QWidget *container = nullptr;
};

class BoardEnvironment
{
public:
    BoardEnvironment()
    {
        QStandardPaths::setTestModeEnabled(true);
        OvSettings::settings()->init();
        OvApplication::boardController = &board;
        OvApplication::undoStack = &stack;
    }
    ~BoardEnvironment()
    {
        OvApplication::boardController = nullptr;
        OvDrawingController::destroyDrawingControllers();
    }

    void reset()
    {
        stack.clear();
        board.scene = nullptr;
        OvApplicationController::splitMode = 0;
        for (int user = 0; user < 4; ++user)
            OvDrawingController::drawingController(user)->setStylusTool(OvStylusTool::Pen);
    }

    TestBoard board;
    QUndoStack stack;
};

// A board item of the given type with a delegate, so that clearing, the
// Delete key and alignment treat it as content; flippable and rotatable.
inline TestBoardItem *delegatedItem(int type, const QRectF &rect, const QColor &color = Qt::blue)
{
    auto *item = new TestBoardItem(type, rect, color);
    auto *delegate = new OvGraphicsItemDelegate(item, nullptr, true, true, false, false);
    item->setDelegate(delegate);
    delegate->setFlippable(true);
    delegate->setRotatable(true);
    item->setData(OvGraphicsItemData::LayerTypeKey, OvItemLayerType::ObjectLayer);
    item->setData(OvGraphicsItemData::ZLayerScopeKey, OvZLayerScope::ObjectScope);
    item->setData(OvGraphicsItemData::UuidKey, QUuid::createUuid().toString());
    item->setFlag(QGraphicsItem::ItemIsSelectable, true);
    item->setFlag(QGraphicsItem::ItemIsMovable, true);
    return item;
}

// Puts a content item on the page as an add would, without its undo step.
inline TestBoardItem *addContent(OvGraphicsScene *scene, const QRectF &rect, int type = OvGraphicsItemType::PixmapItemType)
{
    TestBoardItem *item = delegatedItem(type, rect);
    scene->addItem(item, true);
    return item;
}

inline bool fuzzyRect(const QRectF &a, const QRectF &b, qreal tolerance = 0.5)
{
    return qAbs(a.left() - b.left()) <= tolerance && qAbs(a.top() - b.top()) <= tolerance
        && qAbs(a.right() - b.right()) <= tolerance && qAbs(a.bottom() - b.bottom()) <= tolerance;
}
