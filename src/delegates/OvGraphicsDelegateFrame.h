#pragma once

#include <QGraphicsRectItem>
#include <QObject>

class OvGraphicsItemDelegate;

// The selection frame around a selected board item: a ring that keeps its
// width on the screen at every zoom, turned with the item, over which the
// delegate lays its buttons out. Not done yet: the handles, their hit zones
// and cursors, and what dragging the frame does to the item.
class OvGraphicsDelegateFrame : public QGraphicsRectItem, public QObject
{
public:
    // 0 scales the item, 1 resizes it from every handle, 2 resizes it from
    // the left and right edge handles only.
    enum OperationMode { Scaling = 0, Resizing = 1, ResizingHorizontally = 2 };

    // frameWidth is the ring's width on the screen; respectRatio makes corner
    // drags keep the item's proportions.
    OvGraphicsDelegateFrame(OvGraphicsItemDelegate *delegate, const QRectF &rect, qreal frameWidth,
                            bool respectRatio);

    void setOperationMode(int mode) { mOperationMode = mode; }
    int operationMode() const { return mOperationMode; }
    bool respectsRatio() const { return mRespectRatio; }

    // The ring's width in page units: its width on the screen times ratio.
    virtual void setAntiScale(qreal ratio);
    qreal frameWidth() const { return mFrameWidth; }
    // Places the frame around the delegate's item, upright on the screen.
    void positionHandles();

    // Only the ring takes presses; a press inside it reaches the item.
    QPainterPath shape() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget = nullptr) override;

private:
    OvGraphicsItemDelegate *mDelegate;
    qreal mNominalFrameWidth;
    qreal mFrameWidth;
    bool mRespectRatio;
    int mOperationMode = Scaling;
};
