#pragma once

#include "delegates/OvAbstractEditableGraphicsShapeItem.h"

// A closed shape of free proportions: a horizontal, a vertical and a
// diagonal handle resize it.
class Ov3HEditablesGraphicsBasicShapeItem : public OvAbstractEditableGraphicsShapeItem
{
public:
    explicit Ov3HEditablesGraphicsBasicShapeItem(QGraphicsItem *parent = nullptr)
        : OvAbstractEditableGraphicsShapeItem(parent)
    {
        makeThreeHandleSet(mHandles);
        bindHandles();
    }

    OvAbstractHandle *horizontalHandle() const { return mHandles.at(0); }
    OvAbstractHandle *verticalHandle() const { return mHandles.at(1); }
    OvAbstractHandle *diagonalHandle() const { return mHandles.at(2); }
};
