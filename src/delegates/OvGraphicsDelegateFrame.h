#pragma once

#include <QGraphicsRectItem>
#include <QList>
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QSizeF>
#include <QTransform>

class QGraphicsSvgItem;
class OvGraphicsItemDelegate;

// The selection frame around a selected board item: a ring that keeps its
// width on the screen at every zoom, turned with the item but never upside
// down, with handles at its corner and sides and a rotate handle. A press on
// the ring takes the whole drag: it moves the item (and the other selected
// items with it), turns it about its centre with snapping to multiples of 45
// and 30 degrees, or scales it from a handle, mirroring it when a side is
// dragged over the opposite one; items that resize themselves (text, web
// widgets, video, audio) change their own size instead. The frame moves,
// scales and turns an item by rewriting its transform; the item's position
// changes only when it resizes. Each drag is one undo step.
class OvGraphicsDelegateFrame : public QGraphicsRectItem, public QObject
{
public:
    // Which handles the frame offers and what they do.
    enum OperationMode {
        ScaleTransform = 0, // every handle scales the item's transform
        ResizeItem = 1, // every handle changes the item's own size
        ResizeWidthOnly = 2, // the left and right handles change its width
        NoResizeHandles = 3 // only the rotate handle; the rest of the ring moves
    };
    // The operation a press starts. The edges are the item's own: on a
    // mirrored item the handle on the visual left may drag its right edge.
    enum FrameDrag {
        NoDrag = 0,
        MoveItem = 1,
        RotateItem = 2,
        DragCorner = 3,
        DragTopEdge = 4,
        DragRightEdge = 5,
        DragBottomEdge = 6,
        DragLeftEdge = 7
    };
    enum Handle { CornerHandle, BottomHandle, LeftHandle, RightHandle, TopHandle, RotateHandle };

    // frameWidth is the ring's width on the screen; respectRatio makes corner
    // drags keep the item's proportions.
    OvGraphicsDelegateFrame(OvGraphicsItemDelegate *delegate, const QRectF &rect, qreal frameWidth,
                            bool respectRatio);

    // Items choose their mode right after their delegate made its controls.
    void setOperationMode(int mode) { mOperationMode = OperationMode(mode); }
    int operationMode() const { return mOperationMode; }
    bool respectsRatio() const { return mRespectRatio; }

    // The ring's width in page units: its width on the screen times ratio;
    // the handle pictures are drawn at that scale too.
    virtual void setAntiScale(qreal ratio);
    qreal frameWidth() const { return mFrameWidth; }
    // Places the frame and its handles around the delegate's item, upright on
    // the screen, and shows the handles the mode and the lock allow.
    void positionHandles();

    // The operation a press at pos (frame coordinates) starts.
    FrameDrag operationAt(const QPointF &pos) const;
    // The operation of the drag in progress; NoDrag while idle.
    FrameDrag currentDrag() const { return mCurrentDrag; }
    // A handle's picture, and the square that takes its presses (none for
    // the rotate handle, whose square is the ring's top-right corner).
    QGraphicsSvgItem *handlePicture(Handle handle) const { return mPictures[handle]; }
    QGraphicsRectItem *handleZone(Handle handle) const { return handle == RotateHandle ? nullptr : mZones[handle]; }
    QRectF zoneRect(Handle handle) const;

    // Only the ring takes presses; a press inside it reaches the item.
    QPainterPath shape() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget = nullptr) override;

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *event) override;

private:
    // Dragging the other selected items along with a move: the frames of the
    // selected board items in split user's strip of the screen.
    QList<OvGraphicsDelegateFrame *> selectedFramesInStrip(int user) const;
    void takeFollowers(const QList<OvGraphicsDelegateFrame *> &followers, int user);
    void prepareAsFollower();
    void applyMove(const QLineF &line, int user, bool asFollower);
    // Ends the undo steps of a drag: the pressed item's, with those of the
    // items that moved along in one macro.
    void commitUndoSteps();

    void orientZoneCursors();
    void showAngleCursor(const QString &text);

    // The item's transform as angle, signed scales and translation.
    void decomposeItemTransform();
    QTransform composeItemTransform() const;
    // The parts of a move event.
    void scaleBy(qreal dx, qreal dy);
    void rotateBy(const QGraphicsSceneMouseEvent *event);
    void keepFixedCorner(const QTransform &transform);
    void resizeBy(const QGraphicsSceneMouseEvent *event, qreal dx, qreal dy);
    // A drag of an edge in the scale mode: the new drag scale along that
    // axis, from the signed scaled length and the pointer's offset.
    qreal edgeScale(qreal length, qreal offset, bool fromStart, bool mirrored, bool *flipped, qreal current) const;
    bool cornerScaleAllowed(qreal width, qreal height, qreal scale) const;
    QPointF resizeAnchor() const;
    QSizeF sizeChangeFor(qreal dx, qreal dy) const;
    QSizeF resizeDelegatedItem(qreal dx, qreal dy);
    // The item's axes: the offset of a scene line along its top edge and
    // towards its bottom edge.
    QPointF inItemAxes(const QLineF &line) const;

    QGraphicsItem *delegatedItem() const;

    OvGraphicsItemDelegate *mDelegate;
    qreal mNominalFrameWidth;
    qreal mFrameWidth;
    bool mRespectRatio;
    OperationMode mOperationMode = ScaleTransform;
    FrameDrag mCurrentDrag = NoDrag;
    qreal mAngleTolerance;

    // The item's transform at the press and the drag since then.
    qreal mAngle = 0;
    // Where the pointer has turned the item to; the angle is this angle
    // snapped, and their difference is how far the pointer has turned away
    // from a snapped angle that holds.
    qreal mPointerAngle = 0;
    qreal mItemScaleX = -1;
    qreal mItemScaleY = -1;
    qreal mDragScaleX = 1;
    qreal mDragScaleY = 1;
    qreal mItemTranslateX = 0;
    qreal mItemTranslateY = 0;
    qreal mDragTranslateX = 0;
    qreal mDragTranslateY = 0;
    bool mMirrorX = false;
    bool mMirrorY = false;
    // Toggled each time a side drag turns a flippable item over; they choose
    // the fixed corner of later corner drags.
    bool mFlippedX = false;
    bool mFlippedY = false;
    QPointF mStartingPoint;
    QTransform mInitialTransform;
    QSizeF mOriginalSize;
    QPointF mFixedPoint;
    // The item's own transform at the press, to tell whether a move changed it.
    QTransform mPressItemTransform;

    QGraphicsSvgItem *mPictures[RotateHandle + 1] = {};
    QGraphicsRectItem *mZones[TopHandle + 1] = {};
    // Per split user; a press that starts a move fills user 0's.
    QList<QList<QPointer<OvGraphicsDelegateFrame>>> mFollowers;
};
