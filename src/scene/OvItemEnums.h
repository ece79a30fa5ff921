#pragma once

#include <QGraphicsItem>

// The vocabulary every board item shares: its type number, the values kept in
// its per-item data slots, its layer type and its z-layer scope. The page file
// writes and reads these numbers, so they never change.

namespace OvGraphicsItemType {
enum Type {
    PolygonItemType = QGraphicsItem::UserType + 1,
    PixmapItemType = QGraphicsItem::UserType + 2,
    SvgItemType = QGraphicsItem::UserType + 3,
    DelegateButtonType = QGraphicsItem::UserType + 4,
    MediaItemType = QGraphicsItem::UserType + 5,
    PDFItemType = QGraphicsItem::UserType + 6,
    TextItemType = QGraphicsItem::UserType + 7,
    CurtainItemType = QGraphicsItem::UserType + 8,
    RulerItemType = QGraphicsItem::UserType + 9,
    CompassItemType = QGraphicsItem::UserType + 10,
    ProtractorItemType = QGraphicsItem::UserType + 11,
    StrokeItemType = QGraphicsItem::UserType + 12,
    TriangleItemType = QGraphicsItem::UserType + 13,
    CacheItemType = QGraphicsItem::UserType + 15,
    AristoItemType = QGraphicsItem::UserType + 16,
    GroupContainerItemType = QGraphicsItem::UserType + 17,
    W3CWidgetItemType = QGraphicsItem::UserType + 19,
    ShapeItemType = QGraphicsItem::UserType + 20,
    EditablePolygonItemType = QGraphicsItem::UserType + 21,
    RegularShapeItemType = QGraphicsItem::UserType + 22,
    FreehandItemType = QGraphicsItem::UserType + 23,
    HandleItemType = QGraphicsItem::UserType + 24
};

// The kinds the user selects as a whole: a column's deselection and a
// selection band take them (a stroke polygon stands for its group).
inline bool isSelectableType(int type)
{
    switch (type) {
    case W3CWidgetItemType:
    case PixmapItemType:
    case MediaItemType:
    case SvgItemType:
    case TextItemType:
    case StrokeItemType:
    case GroupContainerItemType:
    case ShapeItemType:
    case EditablePolygonItemType:
    case RegularShapeItemType:
    case FreehandItemType:
        return true;
    default:
        return false;
    }
}
}

// Keys of QGraphicsItem::data().
namespace OvGraphicsItemData {
enum Key {
    LayerTypeKey = 0,   // OvItemLayerType
    LockedKey = 1,      // bool
    EditableKey = 2,    // bool, text items
    OwnZValueKey = 3,   // real: kept while a selected item is lifted on top
    ZLayerScopeKey = 4, // OvZLayerScope
    UuidKey = 5,        // uuid text in braces
    FlippableKey = 6,   // bool
    RotatableKey = 7    // bool
};
}

namespace OvItemLayerType {
enum Type {
    FixedBackgroundLayer = -2000,
    ObjectLayer = -1000,
    GraphicLayer = 0,
    ToolLayer = 1000,
    ControlLayer = 2000 // never shown on the display screen
};
}

namespace OvZLayerScope {
enum Scope {
    NoScope = 0,
    BackgroundScope = 1,
    ObjectScope = 2,
    DrawingScope = 3,
    ReservedScope = 4,
    DrawingToolScope = 5,
    EraserScope = 6,
    CurtainScope = 7,
    PointerScope = 8,
    CacheScope = 9,
    SelectionScope = 10
};
}

enum class OvZLayerMove { MoveUp = 0, MoveDown = 1, MoveToTop = 2, MoveToBottom = 3 };

enum class OvPageBackground { Plain = 0, Crossed = 1, Ruled = 2 };

// What OvGraphicsScene::removeContent takes off a page.
namespace OvClearMode {
enum Mode { ClearPage = 0, ClearAnnotations = 1, ClearItems = 2, ClearBackground = 3 };
}
