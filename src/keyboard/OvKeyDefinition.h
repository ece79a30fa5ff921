#pragma once

#include "keyboard/OvKeyCode.h"

// One character key of a layout: what it shows and what it types.
//
// The ten code slots are five pairs, the slot for the key's shift state off
// first: pair 0 is typed with no dead key waiting and Alt off, pair 1 with
// Alt on, pairs 2 to 4 while dead key 1 to 3 waits for this key. A key is
// built with its plain and shifted characters in pairs 0 and 1 (Alt changes
// nothing) and the other pairs empty; the builders add Alt letters, dead
// keys and what a dead key composes with it.
struct OvKeyDefinition
{
    static constexpr int slotCount = 10;

    char16_t symbol = 0;
    char16_t shiftedSymbol = 0;
    char16_t altLabel = 0;
    char16_t shiftedAltLabel = 0;
    // Caps Lock inverts the shift state of this key.
    bool capsLockFlag = false;
    // The dead key this key is when pressed with the shift state off or
    // on; 0 for an ordinary press.
    int deadKey = 0;
    int shiftedDeadKey = 0;
    OvKeyCode codes[slotCount] = {};

    static constexpr OvKeyDefinition key(char16_t plain, char16_t shifted, bool capsLock)
    {
        OvKeyDefinition key;
        key.symbol = plain;
        key.shiftedSymbol = shifted;
        key.capsLockFlag = capsLock;
        key.altLabel = plain;
        key.shiftedAltLabel = shifted;
        key.codes[0].code = key.codes[2].code = plain;
        key.codes[1].code = key.codes[3].code = shifted;
        return key;
    }

    // With Alt the key shows and types these two letters.
    constexpr OvKeyDefinition withAlt(char16_t plain, char16_t shifted) const
    {
        OvKeyDefinition key = *this;
        key.altLabel = plain;
        key.shiftedAltLabel = shifted;
        key.codes[2].code = plain;
        key.codes[3].code = shifted;
        return key;
    }

    // Pressed with the shift state off (plainDeadKey) or on, the key is
    // that dead key; 0 leaves that press ordinary.
    constexpr OvKeyDefinition dead(int plainDeadKey, int shiftedDeadKeyNumber = 0) const
    {
        OvKeyDefinition key = *this;
        key.deadKey = plainDeadKey;
        key.shiftedDeadKey = shiftedDeadKeyNumber;
        return key;
    }

    // What dead key deadKeyNumber composes with this key; 0 leaves that
    // slot empty.
    constexpr OvKeyDefinition after(int deadKeyNumber, char16_t plain, char16_t shifted) const
    {
        OvKeyDefinition key = *this;
        key.codes[2 * deadKeyNumber + 2].code = plain;
        key.codes[2 * deadKeyNumber + 3].code = shifted;
        return key;
    }
};
