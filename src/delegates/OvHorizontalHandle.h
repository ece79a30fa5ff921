/*
 * Takes only the pointer's x while dragged, so its own y stays; deepCopy() returns a new handle
 * filled by copyItemParameters().
 */
#pragma once

#include "delegates/OvAbstractHandle.h"

// A handle that moves along x only.
class OvHorizontalHandle : public OvAbstractHandle
{
public:
    OvItem *deepCopy() const override
    {
        auto *copy = new OvHorizontalHandle;
        copyItemParameters(copy);
        return copy;
    }

protected:
    void dragTo(const QPointF &pointer, QGraphicsSceneMouseEvent *) override
    {
        setX(pointer.x());
    }
};
