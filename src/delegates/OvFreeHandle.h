/*
 * Puts a handle exactly where the pointer drags it, with no axis held and no limit applied to the
 * position.
 */
#pragma once

#include "delegates/OvAbstractHandle.h"

// A handle that follows the pointer.
class OvFreeHandle : public OvAbstractHandle
{
public:
    OvItem *deepCopy() const override
    {
        auto *copy = new OvFreeHandle;
        copyItemParameters(copy);
        return copy;
    }

protected:
    void dragTo(const QPointF &pointer, QGraphicsSceneMouseEvent *) override
    {
        setPos(pointer);
    }
};
