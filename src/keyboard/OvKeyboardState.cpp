/*
 * Works out a key's label and the code units of its press from the shared modifiers and the key's
 * record, with isShifted deciding the shift level for both.
 */
#include "keyboard/OvKeyboardState.h"

#include "keyboard/OvKeyDefinition.h"

#include <QString>

bool OvKeyboardState::isShifted(const OvKeyDefinition *key) const
{
    // An exclusive or: with Caps Lock on, Shift turns a flagged key back to plain, while an
    // unflagged key follows Shift alone.
    return mShift != (mCapsLock && key && key->capsLockFlag);
}

QString OvKeyboardState::label(const OvKeyDefinition *key) const
{
    if (!key)
        return QString();
    const bool shifted = isShifted(key);
    const char16_t character = mAlt ? (shifted ? key->shiftedAltLabel : key->altLabel)
                                    : (shifted ? key->shiftedSymbol : key->symbol);
    return character ? QString(QChar(character)) : QString();
}

QVector<char16_t> OvKeyboardState::press(const OvKeyDefinition *key)
{
    QVector<char16_t> typed;
    if (key) {
        // The codes lie in plain and shifted pairs: pair 0 without Alt, 1 with Alt, n + 1 after
        // dead key n. French ^ and then e reads codes[4], the ê.
        const int shifted = isShifted(key) ? 1 : 0;
        if (mPendingDeadKey) {
            // Alt does not count while a dead key waits, nor does the key's
            // own dead-key number: it is the dead key's partner.
            const OvKeyCode composed = key->codes[2 * (mPendingDeadKey + 1) + shifted];
            if (composed.isEmpty()) {
                typed << mPendingDeadSymbol.code << key->codes[shifted].code;
            } else {
                typed << composed.code;
            }
            mPendingDeadKey = 0;
            mPendingDeadSymbol = OvKeyCode();
        } else {
            const OvKeyCode own = key->codes[2 * (mAlt ? 1 : 0) + shifted];
            const int deadKey = shifted ? key->shiftedDeadKey : key->deadKey;
            if (deadKey) {
                mPendingDeadKey = deadKey;
                mPendingDeadSymbol = own;
            } else {
                typed << own.code;
            }
        }
    }
    // A dead key and a null key end them too, so Shift for a dead key's partner has to be pressed
    // after the dead key.
    mShift = false;
    mAlt = false;
    // An empty slot types nothing.
    typed.removeAll(0);
    return typed;
}
