#pragma once

// What one slot of a key types: one UTF-16 code unit; 0 leaves the slot
// empty.
struct OvKeyCode
{
    char16_t code = 0;

    constexpr bool isEmpty() const { return code == 0; }
};
