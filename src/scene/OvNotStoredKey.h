#pragma once

namespace OvGraphicsItemData {
// A key of QGraphicsItem::data() beside those of OvItemEnums.h (bool): set on
// the board's own marks that lie on a page without belonging to it, such as
// the split users' columns; no page file keeps such an item.
constexpr int NotStoredKey = 8;
}
