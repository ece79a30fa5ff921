#pragma once

#include "keyboard/OvKeyCode.h"

#include <QVector>

struct OvKeyDefinition;

// The state all keys of the on-screen keyboard share, and what a press of a
// character key types from it. Caps Lock stays until pressed again; Shift
// and Alt last for one character key; a dead key waits for the next
// character key. The control keys change none of it.
class OvKeyboardState
{
public:
    bool capsLock() const { return mCapsLock; }
    bool shift() const { return mShift; }
    bool alt() const { return mAlt; }
    void toggleCapsLock() { mCapsLock = !mCapsLock; }
    void toggleShift() { mShift = !mShift; }
    void toggleAlt() { mAlt = !mAlt; }
    // The dead key waiting for the next character key, 0 for none, and the
    // character it types when that key composes nothing with it.
    int pendingDeadKey() const { return mPendingDeadKey; }
    OvKeyCode pendingDeadSymbol() const { return mPendingDeadSymbol; }

    // The key's shift state: Shift, inverted by Caps Lock on a key with the
    // caps-lock flag.
    bool isShifted(const OvKeyDefinition *key) const;
    // The text a key shows: its plain or shifted symbol, or with Alt its
    // Alt labels; empty without a key.
    QString label(const OvKeyDefinition *key) const;

    // A press of a character key (null for a key without record): the code
    // units it types, in order, none for a dead key. Shift and Alt end here.
    QVector<char16_t> press(const OvKeyDefinition *key);

private:
    bool mCapsLock = false;
    bool mShift = false;
    bool mAlt = false;
    int mPendingDeadKey = 0;
    OvKeyCode mPendingDeadSymbol;
};
