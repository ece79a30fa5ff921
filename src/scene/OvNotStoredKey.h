#pragma once

namespace OvGraphicsItemData {
// A key of QGraphicsItem::data() beside those of OvItemEnums.h (bool): set on
// the board's own marks that lie on a page without belonging to it, such as
// the split users' columns, an item's frame, buttons and toolbar, and the
// eraser and pointer marks; no page file and no picture of the page keeps
// such an item.
constexpr int NotStoredKey = 8;
}
