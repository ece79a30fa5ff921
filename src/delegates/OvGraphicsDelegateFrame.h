#pragma once

#include <QGraphicsRectItem>

// The selection frame around a delegated item. Not done yet: drawing, the
// handles and what dragging them does; only the operation mode is kept.
class OvGraphicsDelegateFrame : public QGraphicsRectItem
{
public:
    // 0 scales the item, 1 resizes it from every handle, 2 resizes it from
    // the left and right edge handles only.
    enum OperationMode { Scaling = 0, Resizing = 1, ResizingHorizontally = 2 };

    explicit OvGraphicsDelegateFrame(QGraphicsItem *parent = nullptr);

    void setOperationMode(int mode) { mOperationMode = mode; }
    int operationMode() const { return mOperationMode; }

private:
    int mOperationMode = Scaling;
};
