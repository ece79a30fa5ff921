#pragma once

#include "delegates/OvAbstractHandle.h"

// A handle that stays on its 45-degree diagonal: it moves by the smaller of
// the two displacements along both axes.
class OvDiagonalHandle : public OvAbstractHandle
{
public:
    OvItem *deepCopy() const override
    {
        auto *copy = new OvDiagonalHandle;
        copyItemParameters(copy);
        return copy;
    }

protected:
    void dragTo(const QPointF &pointer, QGraphicsSceneMouseEvent *) override
    {
        const QPointF d = pointer - pos();
        const qreal m = qMin(d.x(), d.y());
        moveBy(m, m);
    }
};
