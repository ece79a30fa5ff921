#pragma once

// Shared set-up of the removal, grouping and tool tests: the test
// environment, whose board's active page and views a test chooses, and
// small board items of a chosen size.

#include "OvTestEnvironment.h"
#include "app/OvSettings.h"
#include "board/OvDrawingController.h"
#include "board/OvStylusTool.h"
#include "delegates/OvGraphicsItemDelegate.h"
#include "scene/OvGraphicsScene.h"
#include "scene/OvItemEnums.h"

#include "OvTestItems.h"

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
