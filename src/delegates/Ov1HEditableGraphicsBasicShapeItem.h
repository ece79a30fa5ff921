#pragma once

#include "delegates/OvAbstractEditableGraphicsShapeItem.h"

// A closed shape of fixed proportions: one diagonal handle resizes it.
class Ov1HEditableGraphicsBasicShapeItem : public OvAbstractEditableGraphicsShapeItem
{
public:
    explicit Ov1HEditableGraphicsBasicShapeItem(QGraphicsItem *parent = nullptr)
        : OvAbstractEditableGraphicsShapeItem(parent)
    {
        makeOneHandleSet(mHandles);
        bindHandles();
    }

    OvAbstractHandle *handle() const { return mHandles.at(0); }
};
