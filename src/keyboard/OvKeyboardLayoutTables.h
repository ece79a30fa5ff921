#pragma once

#include "keyboard/OvKeyDefinition.h"
#include "keyboard/OvKeyboardLocale.h"

#include <array>

// The key tables of the six built-in layouts, constants of the program. Entry
// i is the palette's character key i: 0 to 12 the digit row, 13 to 24 the
// row right of Tab, 25 to 36 the row right of Caps Lock, 37 to 46 the row
// between the two Shift keys.
namespace OvKeyboardLayoutTables {

using Table = std::array<OvKeyDefinition, OvKeyboardLocale::keyCount>;

extern const Table polish;
extern const Table english;
extern const Table french;
extern const Table swissFrench;
extern const Table german;
extern const Table russian;

} // namespace OvKeyboardLayoutTables
