/*
 * Follows the pointer's y and ignores its x, so a drag slides the handle vertically; a copy keeps
 * this class.
 */
#pragma once

#include "delegates/OvAbstractHandle.h"

// A handle that moves along y only.
class OvVerticalHandle : public OvAbstractHandle
{
public:
    OvItem *deepCopy() const override
    {
        auto *copy = new OvVerticalHandle;
        copyItemParameters(copy);
        return copy;
    }

protected:
    void dragTo(const QPointF &pointer, QGraphicsSceneMouseEvent *) override
    {
        setY(pointer.y());
    }
};
