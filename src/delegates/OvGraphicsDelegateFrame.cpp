/*
 * Draws a ring around a delegated item and turns drags on it into moves, rotations, scalings or
 * resizings of that item. A press splits the item's transform into scale, angle and translation
 * and picks the drag from the zone under the pointer. Each move then works out the drag's share
 * and either composes the transform anew or, in the resizing modes, changes the item's size. A
 * move drag also carries the frames of other selected items, the followers. The release commits
 * the undo steps, and positionHandles fits the ring to the item.
 */
#include "delegates/OvGraphicsDelegateFrame.h"

#include "app/OvSetting.h"
#include "app/OvSettings.h"
#include "board/OvBoardServices.h"
#include "delegates/OvGraphicsItemDelegate.h"
#include "delegates/OvGraphicsToolBarItem.h"
#include "delegates/OvSharedSvgRenderer.h"
#include "palettes/OvResources.h"
#include "scene/OvGraphicsItem.h"
#include "scene/OvItemEnums.h"
#include "scene/OvNotStoredKey.h"
#include "scene/OvResizableGraphicsItem.h"

#include <QBitmap>
#include <QCoreApplication>
#include <QCursor>
#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsSvgItem>
#include <QGraphicsView>
#include <QGuiApplication>
#include <QLineF>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QScreen>
#include <QUndoStack>

#include <cmath>

namespace {

const QColor frameColor(204, 202, 202);
// The visible ring is this much narrower than the ring that takes presses.
const qreal paintedRingInset = 5;
// The rotate picture lies this far inside the ring's top-right square.
const qreal rotatePictureInset = 5;
// Rotations snap to multiples of these angles, the larger first.
const int firstSnapStep = 45;
const int secondSnapStep = 30;
// The number of split users the followers keep a list for.
const int splitUsers = 4;

// The order has to match the Handle values, since the constructor picks each file by handle
// number.
const char *const pictureFiles[] = {":/images/resize.svg",      ":/images/resizeBottom.svg",
                                    ":/images/resizeLeft.svg",  ":/images/resizeRight.svg",
                                    ":/images/resizeTop.svg",   ":/images/rotate.svg"};

// The angle snapped to a multiple of step when its integer part lies within
// the tolerance of one; snapped tells whether it did.
qreal snappedTo(qreal angle, int step, qreal tolerance, bool *snapped)
{
    // The whole-degree remainder is compared with both ends of the step. With step 45 and
    // tolerance 4, 43.6 leaves 43, which is at least 41, so the result is 45. The angle must not
    // be negative, as a negative remainder would pass the second test at once; rotateBy adds steps
    // of zero or more.
    const int rest = int(angle) % step;
    *snapped = rest >= step - tolerance || rest <= tolerance;
    return *snapped ? std::round(angle / step) * step : angle;
}

// An item's transform in the frame's terms: its points scaled by (sx, sy),
// turned by angle (counter-clockwise on the screen) about its scaled centre
// c, then shifted by (tx, ty).
QTransform scaledAndTurned(const QPointF &c, qreal sx, qreal sy, qreal angle, qreal tx, qreal ty)
{
    // Each QTransform call acts on the points before the calls above it, so this reads from the
    // bottom up: scale, move the centre to the origin, turn, move back, shift. With c = (50, 20),
    // sx = 2 and sy = 1 the pivot is (100, 20). The angle is negated because rotate turns
    // clockwise on the screen.
    QTransform transform;
    transform.translate(tx, ty);
    transform.translate(c.x() * sx, c.y() * sy);
    transform.rotate(-angle);
    transform.translate(-c.x() * sx, -c.y() * sy);
    transform.scale(sx, sy);
    return transform;
}

} // namespace

OvGraphicsDelegateFrame::OvGraphicsDelegateFrame(OvGraphicsItemDelegate *delegate, const QRectF &rect,
                                                 qreal frameWidth, bool respectRatio)
    : QGraphicsRectItem(rect)
    , mDelegate(delegate)
    , mNominalFrameWidth(frameWidth)
    , mFrameWidth(frameWidth)
    , mRespectRatio(respectRatio)
    , mAngleTolerance(OvSettings::settings()->angleTolerance->get().toReal())
{
    setFlag(QGraphicsItem::ItemSendsGeometryChanges, true);
    setAcceptedMouseButtons(Qt::LeftButton);
    setAcceptHoverEvents(true);
    setBrush(frameColor);
    QPen pen(frameColor, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    setPen(pen);
    setData(OvGraphicsItemData::LayerTypeKey, OvItemLayerType::ControlLayer);
    setData(OvGraphicsItemData::NotStoredKey, true);

    // The zones only carry the cursors and the pictures only show the
    // handles: every press goes to the frame, which tells the zones apart.
    for (int handle = CornerHandle; handle <= TopHandle; ++handle) {
        auto *zone = new QGraphicsRectItem(this);
        zone->setPen(Qt::NoPen);
        zone->setBrush(Qt::NoBrush);
        zone->setAcceptedMouseButtons(Qt::NoButton);
        mZones[handle] = zone;
    }
    for (int handle = CornerHandle; handle <= RotateHandle; ++handle) {
        auto *picture = new QGraphicsSvgItem(this);
        picture->setSharedRenderer(OvSharedSvgRenderer::forFile(QString::fromLatin1(pictureFiles[handle])));
        picture->setAcceptedMouseButtons(Qt::NoButton);
        mPictures[handle] = picture;
    }
    mPictures[RotateHandle]->setCursor(OvResources::resources()->rotateCursor);
    mPictures[RotateHandle]->setVisible(mDelegate->isRotatable());

    orientZoneCursors();
    // The frame width and picture scale set here have to be in place before positionHandles, which
    // lays everything out from them.
    setAntiScale(1.0);
    positionHandles();
    // takeFollowers and applyMove index this list without a check, so there must be an entry for
    // each user number they are given.
    for (int user = 0; user < splitUsers; ++user)
        mFollowers.append(QList<QPointer<OvGraphicsDelegateFrame>>());
}

// positionHandles and selectedFramesInStrip allow for a null result; the drag methods use the item
// directly, so one has to exist while a drag runs.
QGraphicsItem *OvGraphicsDelegateFrame::delegatedItem() const
{
    return mDelegate->delegated();
}

// The ratio is applied to the nominal width, not to the current one, so repeated calls don't add
// up: a nominal 20 gives 10 at ratio 0.5 and 20 again at ratio 1. The pictures change size at once
// but get their new places from the next positionHandles.
void OvGraphicsDelegateFrame::setAntiScale(qreal ratio)
{
    mFrameWidth = mNominalFrameWidth * ratio;
    for (QGraphicsSvgItem *picture : mPictures)
        picture->setTransform(QTransform::fromScale(ratio, ratio));
}

// Each zone is a square as wide as the ring, in the frame's own unrotated coordinates. The corner
// zone is at the bottom right and the rotate zone at the top right. positionHandles uses these
// squares for the cursors and operationAt for the presses, which keeps the two in agreement.
QRectF OvGraphicsDelegateFrame::zoneRect(Handle handle) const
{
    const QRectF r = rect();
    const qreal fw = mFrameWidth;
    switch (handle) {
    case CornerHandle:
        return QRectF(r.right() - fw, r.bottom() - fw, fw, fw);
    case BottomHandle:
        return QRectF(r.center().x() - fw / 2, r.bottom() - fw, fw, fw);
    case LeftHandle:
        return QRectF(r.left(), r.center().y() - fw / 2, fw, fw);
    case RightHandle:
        return QRectF(r.right() - fw, r.center().y() - fw / 2, fw, fw);
    case TopHandle:
        return QRectF(r.center().x() - fw / 2, r.top(), fw, fw);
    case RotateHandle:
        return QRectF(r.right() - fw, r.top(), fw, fw);
    }
    return QRectF();
}

// The rectangle is laid out upright in scene coordinates around the item's centre, and the frame's
// transform then turns it to the angle of the item's top edge. The pictures and zones are
// children, so they are placed in the upright rectangle and turn along.
void OvGraphicsDelegateFrame::positionHandles()
{
    QGraphicsItem *item = delegatedItem();
    if (!item)
        return;
    QRectF bounds = item->boundingRect();
    const OvGraphicsToolBarItem *toolBar = mDelegate->toolBarItem();
    // A shifting tool bar counts as part of the item, so the ring is raised to enclose it. Its
    // height is multiplied by the anti-scale ratio before it is added to the bounds.
    if (toolBar && toolBar->isVisibleOnBoard() && toolBar->isShifting())
        bounds.setTop(bounds.top() - toolBar->boundingRect().height() * mDelegate->antiScaleRatio());

    const QTransform transform = item->sceneTransform();
    QPointF topLeft = transform.map(bounds.topLeft());
    QPointF topRight = transform.map(bounds.topRight());
    QPointF bottomLeft = transform.map(bounds.bottomLeft());
    QPointF bottomRight = transform.map(bounds.bottomRight());
    const QPointF center = transform.map(bounds.center());
    // A frame whose top edge would point left is turned half a turn, so that
    // its handles and buttons never stand upside down.
    if (topRight.x() < topLeft.x()) {
        qSwap(topLeft, topRight);
        qSwap(bottomLeft, bottomRight);
    }
    const QLineF top(topLeft, topRight);
    const qreal width = top.length();
    const int height = int(QLineF(topLeft, bottomLeft).length());

    // The ring lies wholly outside the item: a 100 by 50 item with a frame width of 10 gets a
    // rectangle of 120 by 70.
    setRect(center.x() - mFrameWidth - width / 2, center.y() - mFrameWidth - height / 2, width + 2 * mFrameWidth,
            height + 2 * mFrameWidth);
    QTransform rotation;
    rotation.translate(center.x(), center.y());
    // QLineF measures angles counter-clockwise and rotate turns clockwise, hence the minus. An
    // item turned 30 degrees clockwise has a top angle of 330, and turning by -330 is the same 30
    // degrees.
    rotation.rotate(-top.angle());
    rotation.translate(-center.x(), -center.y());
    setTransform(rotation);

    const QRectF r = rect();
    // The size is taken in the frame's coordinates, so it includes the scale from setAntiScale and
    // the pictures meet the ring's edges at their displayed size.
    const auto pictureSize = [this](Handle handle) {
        return mPictures[handle]->mapRectToParent(mPictures[handle]->boundingRect()).size();
    };
    const QSizeF corner = pictureSize(CornerHandle);
    const QSizeF bottom = pictureSize(BottomHandle);
    const QSizeF left = pictureSize(LeftHandle);
    const QSizeF right = pictureSize(RightHandle);
    const QSizeF topSize = pictureSize(TopHandle);
    mPictures[CornerHandle]->setPos(r.right() - corner.width(), r.bottom() - corner.height());
    mPictures[BottomHandle]->setPos(r.center().x() - bottom.width() / 2, r.bottom() - bottom.height());
    mPictures[LeftHandle]->setPos(r.left(), r.center().y() - left.height() / 2);
    mPictures[RightHandle]->setPos(r.right() - right.width(), r.center().y() - right.height() / 2);
    mPictures[TopHandle]->setPos(r.center().x() - topSize.width() / 2, r.top());
    mPictures[RotateHandle]->setPos(r.right() - mFrameWidth - rotatePictureInset, r.top() + rotatePictureInset);
    for (int handle = CornerHandle; handle <= TopHandle; ++handle)
        mZones[handle]->setRect(zoneRect(Handle(handle)));

    // An item without lock data counts as unlocked.
    const QVariant lockData = item->data(OvGraphicsItemData::LockedKey);
    const bool locked = lockData.isValid() && lockData.toBool();
    const bool scales = mOperationMode == ScaleTransform || mOperationMode == ResizeItem;
    const bool heightChanges = mOperationMode != ResizeWidthOnly && mOperationMode != NoResizeHandles;
    const bool widthChanges = mOperationMode != NoResizeHandles;
    // The rotate handle has a picture but no zone; mZones is filled for the five resize handles
    // alone.
    const auto show = [this](Handle handle, bool visible) {
        mPictures[handle]->setVisible(visible);
        if (handle != RotateHandle)
            mZones[handle]->setVisible(visible);
    };
    show(CornerHandle, !locked && scales);
    show(BottomHandle, !locked && heightChanges);
    show(TopHandle, !locked && heightChanges);
    show(LeftHandle, !locked && widthChanges);
    show(RightHandle, !locked && widthChanges);
    show(RotateHandle, !locked && mDelegate->isRotatable());

    QColor color = frameColor;
    // A locked item gets a grey ring at a third of the opacity, an alpha of 85.
    if (locked) {
        color = QColor(127, 127, 127);
        color.setAlpha(color.alpha() / 3);
    }
    setBrush(color);
    setZValue(item->zValue());
    // At the item's level but under it: what belongs to the item (the tool
    // bar of a group's member) takes presses before the ring around it.
    if (scene() && scene() == item->scene() && !item->parentItem())
        stackBefore(item);
}

// The position is in the frame's coordinates. On a small item the zones overlap, and the order of
// the tests decides: rotate first, then corner, bottom, left, right and top. The rest of the ring
// moves the item.
OvGraphicsDelegateFrame::FrameDrag OvGraphicsDelegateFrame::operationAt(const QPointF &pos) const
{
    if (mDelegate->isLocked())
        return NoDrag;
    if (zoneRect(RotateHandle).contains(pos) && mDelegate->isRotatable())
        return RotateItem;
    if (mOperationMode == NoResizeHandles)
        return MoveItem;
    const bool heightChanges = mOperationMode != ResizeWidthOnly;
    if (heightChanges && zoneRect(CornerHandle).contains(pos))
        return DragCorner;
    // The result names the edge of the item, not the side on the screen. When the item is mirrored
    // vertically its top edge is shown at the bottom, so the bottom handle drags the top edge; the
    // left and right handles swap the same way.
    if (heightChanges && zoneRect(BottomHandle).contains(pos))
        return mMirrorY ? DragTopEdge : DragBottomEdge;
    if (zoneRect(LeftHandle).contains(pos))
        return mMirrorX ? DragRightEdge : DragLeftEdge;
    if (zoneRect(RightHandle).contains(pos))
        return mMirrorX ? DragLeftEdge : DragRightEdge;
    if (heightChanges && zoneRect(TopHandle).contains(pos))
        return mMirrorY ? DragBottomEdge : DragTopEdge;
    return MoveItem;
}

// The hole in the middle lets presses inside the ring reach the item. Its size is the rectangle
// less one frame width on each side, which is the area positionHandles left for the item.
QPainterPath OvGraphicsDelegateFrame::shape() const
{
    QPainterPath path;
    const QRectF frame = rect();
    path.addRect(frame);
    if (frame.width() > 0 && frame.height() > 0) {
        QPainterPath inner;
        inner.addRect(frame.adjusted(mFrameWidth, mFrameWidth, -mFrameWidth, -mFrameWidth));
        path = path.subtracted(inner);
    }
    return path;
}

void OvGraphicsDelegateFrame::paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget)
{
    Q_UNUSED(option);
    Q_UNUSED(widget);
    const QRectF frame = rect();
    QPainterPath path;
    path.addRoundedRect(frame, 2, 2);
    if (frame.width() > 1 && frame.height() > 1) {
        // With a frame width of 20 the painted band is 15 wide, leaving a gap of 5 to the item
        // that still takes presses, because shape uses the full width.
        const qreal inset = mFrameWidth - paintedRingInset;
        QPainterPath inner;
        inner.addRect(frame.adjusted(inset, inset, -inset, -inset));
        path = path.subtracted(inner);
    }
    painter->fillPath(path, brush());
}

// The order matters. The undo step starts before anything changes, and the transform is split
// before operationAt runs, because the mirror flags found there decide which edge a handle stands
// for. showAngleCursor in turn needs mCurrentDrag to be set.
void OvGraphicsDelegateFrame::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    QGraphicsItem *item = delegatedItem();
    mDelegate->startUndoStep();
    mStartingPoint = event->scenePos();
    decomposeItemTransform();
    mDragScaleX = mDragScaleY = 1;
    mDragTranslateX = mDragTranslateY = 0;
    mPointerAngle = mAngle;
    // This is composed rather than read from the item, so that keepFixedCorner compares two
    // transforms built by the same formula.
    mInitialTransform = composeItemTransform();
    mPressItemTransform = item->transform();
    mOriginalSize = item->boundingRect().size();
    mCurrentDrag = operationAt(event->pos());
    showAngleCursor(QString::number(int(mAngle) % 360));
    event->accept();
    if (mCurrentDrag == MoveItem)
        takeFollowers(selectedFramesInStrip(0), 0);
}

// The offset runs from the press to the pointer, not from the last move, so scalings and moves are
// computed afresh from the press values and rounding doesn't add up.
void OvGraphicsDelegateFrame::mouseMoveEvent(QGraphicsSceneMouseEvent *event)
{
    if (mCurrentDrag == NoDrag) {
        event->ignore();
        return;
    }
    QGraphicsItem *item = delegatedItem();
    const QLineF move(mStartingPoint, event->scenePos());
    const QPointF offset = inItemAxes(move);

    if (mOperationMode == ScaleTransform && mCurrentDrag != RotateItem)
        scaleBy(offset.x(), offset.y());
    if (mCurrentDrag == RotateItem) {
        // The rotation turns about the item's centre, so no drag translation is needed.
        mDragTranslateX = mDragTranslateY = 0;
        rotateBy(event);
    }
    if (mCurrentDrag == MoveItem) {
        mDragTranslateX = move.dx();
        mDragTranslateY = move.dy();
        applyMove(move, 0, false);
    }

    if (mOperationMode == ScaleTransform || mCurrentDrag == MoveItem || mCurrentDrag == RotateItem) {
        // The first composition shows where the scaling has put the corner that should stay;
        // keepFixedCorner corrects the translation by the difference, and the next line composes
        // again with it.
        if (mCurrentDrag != MoveItem && mCurrentDrag != RotateItem)
            keepFixedCorner(composeItemTransform());
        item->setTransform(composeItemTransform());
    } else {
        resizeBy(event, offset.x(), offset.y());
    }
    event->accept();
}

void OvGraphicsDelegateFrame::mouseReleaseEvent(QGraphicsSceneMouseEvent *event)
{
    orientZoneCursors();
    commitUndoSteps();
    // The drag's share is folded into the item's values here. The next press reads the transform
    // anew and resets the share.
    mItemScaleX *= mDragScaleX;
    mItemScaleY *= mDragScaleY;
    mItemTranslateX += mDragTranslateX;
    mItemTranslateY += mDragTranslateY;
    event->accept();
    mCurrentDrag = NoDrag;
    QGraphicsRectItem::mouseReleaseEvent(event);
}

// Turns a scene line into a distance along the item's width and one along its height. With an
// angle of 90 the top edge points up the screen, so a drag of 10 straight up gives (10, 0). The
// sine is negated because y grows downwards.
QPointF OvGraphicsDelegateFrame::inItemAxes(const QLineF &line) const
{
    const qreal phi = (line.angle() - mAngle) * M_PI / 180;
    return QPointF(std::cos(phi) * line.length(), -std::sin(phi) * line.length());
}

// Finds the scale, angle and translation that composeItemTransform puts together again. Mirroring
// is read from the mapped corners: a top right corner left of the top left one means mirrored
// across, a top below the bottom means mirrored down. An item 100 wide drawn at -2 across is thus
// read as a length of 200, a scale of -2 and an angle of 0. A half turn is read as both
// mirrorings.
void OvGraphicsDelegateFrame::decomposeItemTransform()
{
    QGraphicsItem *item = delegatedItem();
    const QTransform transform = item->sceneTransform();
    const QRectF bounds = item->boundingRect();
    QPointF topLeft = transform.map(bounds.topLeft());
    QPointF topRight = transform.map(bounds.topRight());
    QPointF bottomLeft = transform.map(bounds.bottomLeft());

    const qreal signX = topRight.x() < topLeft.x() ? -1 : 1;
    mMirrorX = signX < 0;
    if (mMirrorX) {
        qSwap(topLeft, topRight);
        bottomLeft = transform.map(bounds.bottomRight());
    }
    const qreal signY = topLeft.y() > bottomLeft.y() ? -1 : 1;
    mMirrorY = signY < 0;
    if (mMirrorY && !mMirrorX) {
        topLeft = transform.map(bounds.bottomLeft());
        topRight = transform.map(bounds.bottomRight());
        bottomLeft = transform.map(bounds.topLeft());
    }

    const QLineF top(topLeft, topRight);
    mAngle = top.angle();
    // An item without width or height keeps a unit scale on that axis, so
    // that its drags stay finite (and its edge drags do nothing).
    mItemScaleX = bounds.width() > 0 ? top.length() / bounds.width() * signX : signX;
    mItemScaleY = bounds.height() > 0 ? QLineF(topLeft, bottomLeft).length() / bounds.height() * signY : signY;

    // The translation is what is left of the item's transform once the scale and the turn about
    // the centre are taken out.
    const QTransform untranslated =
        scaledAndTurned(bounds.center(), mItemScaleX, mItemScaleY, mAngle, 0, 0);
    mItemTranslateX = item->transform().dx() - untranslated.dx();
    mItemTranslateY = item->transform().dy() - untranslated.dy();
}

// Scales multiply and translations add. The angle has no separate share for the drag, since
// rotateBy writes mAngle itself.
QTransform OvGraphicsDelegateFrame::composeItemTransform() const
{
    return scaledAndTurned(delegatedItem()->boundingRect().center(), mItemScaleX * mDragScaleX,
                           mItemScaleY * mDragScaleY, mAngle, mItemTranslateX + mDragTranslateX,
                           mItemTranslateY + mDragTranslateY);
}

// Width and height carry the sign of the item's scale, so mirrored ones are made positive first.
// Both sides must stay longer than two frame widths: with a frame width of 10, a 100 by 50 item
// may go to 0.5 (50 by 25) but not to 0.4 (40 by 20).
bool OvGraphicsDelegateFrame::cornerScaleAllowed(qreal width, qreal height, qreal scale) const
{
    const qreal w = mMirrorX ? -width : width;
    const qreal h = mMirrorY ? -height : height;
    return 2 * mFrameWidth < w * scale && 2 * mFrameWidth < h * scale;
}

// Gives the drag scale for one axis from the signed length at the press. With a length of 100,
// moving the end edge by -20 or the start edge by 20 gives 0.8. A length of zero keeps the current
// scale, as there is nothing to divide by.
qreal OvGraphicsDelegateFrame::edgeScale(qreal length, qreal offset, bool fromStart, bool mirrored, bool *flipped,
                                         qreal current) const
{
    if (length == 0)
        return current;
    qreal s = fromStart ? (length - offset) / length : (length + offset) / length;
    const qreal limit = 2 * mFrameWidth;
    if (mDelegate->isFlippable() && s != 0) {
        // Within two frame widths of the opposite side the item turns over
        // at once to its full size; past that side it is held two frame
        // widths beyond it.
        if (qAbs(length * s) < limit) {
            // With a length of 100 and a limit of 20, an offset of -85 gives 0.15, or 15 units,
            // and turns the item over to -1. An offset of -110 gives -0.1 and is held at -0.2.
            if (s < 0) {
                s = mirrored ? limit / length : -limit / length;
            } else {
                s = -1;
                *flipped = !*flipped;
            }
        }
        return s;
    }
    // Growing is accepted from any size, so an item that is already small can be enlarged. With a
    // length of 100 and a limit of 20, 0.25 is taken, while 0.2 keeps the last accepted scale.
    return s > 1 || length * s > limit ? s : current;
}

// Works out mDragScaleX and mDragScaleY from the offset since the press; keepFixedCorner deals
// with the position afterwards. The lengths are negative on a mirrored axis.
void OvGraphicsDelegateFrame::scaleBy(qreal dx, qreal dy)
{
    const QRectF bounds = delegatedItem()->boundingRect();
    const qreal width = bounds.width() * mItemScaleX;
    const qreal height = bounds.height() * mItemScaleY;
    switch (mCurrentDrag) {
    case DragCorner: {
        const qreal scaleX = mMirrorX ? (width - dx) / width : (width + dx) / width;
        const qreal scaleY = mMirrorY ? (height - dy) / height : (height + dy) / height;
        // When the ratio is kept, both axes take the mean. Dragging the corner of a 100 by 50 item
        // by (20, 0) gives 1.2 and 1, so both sides become 1.1 times as long.
        const qreal scale = (scaleX + scaleY) / 2;
        if (cornerScaleAllowed(width, height, scale)) {
            mDragScaleX = mRespectRatio ? scale : scaleX;
            mDragScaleY = mRespectRatio ? scale : scaleY;
        }
        break;
    }
    case DragLeftEdge:
    case DragRightEdge:
        mDragScaleX = edgeScale(width, dx, mCurrentDrag == DragLeftEdge, mMirrorX, &mFlippedX, mDragScaleX);
        break;
    case DragTopEdge:
    case DragBottomEdge:
        mDragScaleY = edgeScale(height, dy, mCurrentDrag == DragTopEdge, mMirrorY, &mFlippedY, mDragScaleY);
        break;
    default:
        break;
    }
}

void OvGraphicsDelegateFrame::rotateBy(const QGraphicsSceneMouseEvent *event)
{
    const QPointF centre = sceneBoundingRect().center();
    const qreal delta = QLineF(centre, event->lastScenePos()).angleTo(QLineF(centre, event->scenePos()));
    // The unsnapped angle is added up separately. If the steps were added to the snapped angle,
    // slow movements would fall back to the same multiple each time and never leave it.
    mPointerAngle += delta;
    // The angle holds at a multiple of 45 (or else 30) degrees while the
    // pointer stays within the tolerance of it, and follows the pointer again
    // once it has turned farther.
    bool snapped = false;
    mAngle = snappedTo(mPointerAngle, firstSnapStep, mAngleTolerance, &snapped);
    if (!snapped)
        mAngle = snappedTo(mPointerAngle, secondSnapStep, mAngleTolerance, &snapped);
    // angleTo gives 0 up to 360, so a turn of one degree clockwise adds 359 and the sum can pass a
    // full circle; the remainder brings the label back into range.
    showAngleCursor(QString::number(int(mAngle) % 360));
}

void OvGraphicsDelegateFrame::keepFixedCorner(const QTransform &transform)
{
    const QRectF bounds = delegatedItem()->boundingRect();
    QPointF fixed;
    switch (mCurrentDrag) {
    case DragRightEdge:
    case DragBottomEdge:
        fixed = bounds.topLeft();
        break;
    case DragTopEdge:
    case DragLeftEdge:
        fixed = bounds.bottomRight();
        break;
    case DragCorner:
        // The corner handle is at the bottom right of the screen, so the corner to hold is the one
        // shown at the top left. Which item corner that is depends on the mirroring at the press
        // and on any flip during the drag.
        if (!mMirrorX && !mMirrorY)
            fixed = bounds.topLeft();
        else if (mFlippedX && !mMirrorX && mFlippedY)
            fixed = bounds.bottomLeft();
        else if ((mFlippedX || mMirrorX) && (mFlippedY || mMirrorY))
            fixed = bounds.bottomRight();
        else if (mFlippedX || mMirrorX)
            fixed = bounds.topRight();
        else
            fixed = bounds.bottomLeft();
        break;
    default:
        return;
    }
    // The given transform already holds the drag translation so far, so the shift is just the
    // remaining error and is added to it.
    const QPointF shift = mInitialTransform.map(fixed) - transform.map(fixed);
    mDragTranslateX += shift.x();
    mDragTranslateY += shift.y();
}

// A corner drag is done as two edge drags, first height and then width. mCurrentDrag is switched
// for each, because the methods called here read it, and must be DragCorner again at the end for
// the next move.
void OvGraphicsDelegateFrame::resizeBy(const QGraphicsSceneMouseEvent *event, qreal dx, qreal dy)
{
    if (mCurrentDrag != DragCorner) {
        resizeDelegatedItem(dx, dy);
        return;
    }
    // The height follows the whole drag since the press; the width adds up
    // the steps of the moves in the press size.
    const bool mirrored = mMirrorX && mMirrorY;
    mCurrentDrag = mirrored ? DragTopEdge : DragBottomEdge;
    const QSizeF heightChange = resizeDelegatedItem(dx, dy);
    // The height change is lent to mOriginalSize so that the width step keeps it. From 100 by 50
    // with a total dy of 10 and a step of 5, the item becomes 100 by 60, then 105 by 60, and
    // mOriginalSize ends at 105 by 50: the width is kept and the height starts again from the
    // press.
    mOriginalSize += heightChange;
    mCurrentDrag = mirrored ? DragLeftEdge : DragRightEdge;
    const QPointF step = inItemAxes(QLineF(event->lastScenePos(), event->scenePos()));
    mFixedPoint = resizeAnchor();
    const QSizeF widthChange = resizeDelegatedItem(step.x(), step.y());
    mOriginalSize = mOriginalSize - heightChange + widthChange;
    mCurrentDrag = DragCorner;
}

// The new size is counted from mOriginalSize, not from the item's present size. An item that isn't
// resizable is left alone and reports no change.
QSizeF OvGraphicsDelegateFrame::resizeDelegatedItem(qreal dx, qreal dy)
{
    QGraphicsItem *item = delegatedItem();
    mFixedPoint = resizeAnchor();
    auto *resizable = dynamic_cast<OvResizableGraphicsItem *>(item);
    if (!resizable)
        return QSizeF(0, 0);
    const QSizeF change = sizeChangeFor(dx, dy);
    resizable->resize(mOriginalSize + change);
    // Resizing from the top or left has to leave the opposite side in place. The anchor is
    // measured before and after, and the item moves back by the difference.
    if (mCurrentDrag == DragTopEdge || mCurrentDrag == DragLeftEdge)
        item->setPos(item->pos() + mFixedPoint - resizeAnchor());
    return change;
}

// A positive result means growth. On an item that isn't mirrored, dragging the left edge by -10
// adds 10 to the width, as does dragging the right edge by 10. Each edge changes a single
// dimension.
QSizeF OvGraphicsDelegateFrame::sizeChangeFor(qreal dx, qreal dy) const
{
    const bool mirrored = mMirrorX && mMirrorY;
    switch (mCurrentDrag) {
    case DragTopEdge:
        return QSizeF(0, mirrored ? dy : -dy);
    case DragLeftEdge:
        return QSizeF(mirrored ? dx : -dx, 0);
    case DragRightEdge:
        return QSizeF(mMirrorX ? -dx : dx, 0);
    case DragBottomEdge:
        return QSizeF(0, mMirrorY ? -dy : dy);
    default:
        return QSizeF(0, 0);
    }
}

// The scene bounding box of a turned item stands upright, and which of its corners serves as the
// fixed point depends on the angle. For a top edge drag without mirroring that is the bottom left
// at angle 0 and the bottom right from just above 0 up to 90. The other drags get a dummy point,
// as resizeDelegatedItem moves the item for top and left drags alone.
QPointF OvGraphicsDelegateFrame::resizeAnchor() const
{
    const QRectF bounds = delegatedItem()->sceneBoundingRect();
    const bool mirrored = mMirrorX && mMirrorY;
    const bool firstQuarter = mirrored ? (0 < mAngle && mAngle < 90) : (0 < mAngle && mAngle <= 90);
    switch (mCurrentDrag) {
    case DragTopEdge:
        if (mirrored)
            return firstQuarter ? bounds.topLeft() : bounds.topRight();
        return firstQuarter ? bounds.bottomRight() : bounds.bottomLeft();
    case DragLeftEdge:
        if (mirrored)
            return firstQuarter ? bounds.bottomLeft() : bounds.topLeft();
        return firstQuarter ? bounds.topRight() : bounds.bottomRight();
    default:
        return QPointF(0, 0);
    }
}

// Each user has a vertical strip of the screen. At 1920 by 1080 with two users, the strip is 960
// wide and starts at x = -960 for user 0 and at 0 for user 1. Without a scene or a screen the list
// is empty.
QList<OvGraphicsDelegateFrame *> OvGraphicsDelegateFrame::selectedFramesInStrip(int user) const
{
    QList<OvGraphicsDelegateFrame *> frames;
    QGraphicsItem *item = delegatedItem();
    QGraphicsScene *itemScene = item ? item->scene() : nullptr;
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!itemScene || !screen)
        return frames;
    const int width = screen->geometry().width();
    const int height = screen->geometry().height();
    const int users = OvBoardServices::instance()->splitMode() + 1;
    const int stripWidth = width / users;
    // The page's coordinates are centred on the screen.
    const QRectF strip(user * stripWidth - width / 2, -(height / 2), stripWidth, height);
    const QList<QGraphicsItem *> found = itemScene->items(strip, Qt::IntersectsItemShape);
    for (QGraphicsItem *other : found) {
        if (other == item || !other->isSelected())
            continue;
        OvGraphicsItemDelegate *delegate = OvGraphicsItem::delegateOf(other);
        // A locked item stays where it is, as its own frame would keep it.
        if (!delegate || !delegate->frame() || delegate->frame() == this || delegate->isLocked())
            continue;
        frames.append(delegate->frame());
    }
    return frames;
}

// The previous list is replaced. The guarded pointers turn null when a follower's frame is deleted
// during the drag, which is why the loops over them test each entry.
void OvGraphicsDelegateFrame::takeFollowers(const QList<OvGraphicsDelegateFrame *> &followers, int user)
{
    QList<QPointer<OvGraphicsDelegateFrame>> &list = mFollowers[user];
    list.clear();
    for (OvGraphicsDelegateFrame *follower : followers) {
        list.append(follower);
        follower->prepareAsFollower();
    }
}

// Does for a follower what a press does for the leading frame. It splits its own item's transform,
// so items of different scale and angle can share one movement.
void OvGraphicsDelegateFrame::prepareAsFollower()
{
    mDelegate->startUndoStep();
    mStartingPoint = QPointF(0, 0);
    decomposeItemTransform();
    mDragScaleX = mDragScaleY = 1;
    mDragTranslateX = mDragTranslateY = 0;
    mPointerAngle = mAngle;
    mInitialTransform = composeItemTransform();
    mPressItemTransform = delegatedItem()->transform();
    mCurrentDrag = MoveItem;
}

// The leading frame just passes the line on, since mouseMoveEvent sets its own item's transform. A
// follower applies the line to its item and returns, so two frames that list each other can't call
// back and forth. The line covers the whole drag and replaces the earlier translation.
void OvGraphicsDelegateFrame::applyMove(const QLineF &line, int user, bool asFollower)
{
    if (asFollower) {
        mCurrentDrag = MoveItem;
        mDragTranslateX = line.dx();
        mDragTranslateY = line.dy();
        delegatedItem()->setTransform(composeItemTransform());
        return;
    }
    for (const QPointer<OvGraphicsDelegateFrame> &follower : qAsConst(mFollowers[user])) {
        if (follower)
            follower->applyMove(line, user, true);
    }
}

void OvGraphicsDelegateFrame::commitUndoSteps()
{
    QList<OvGraphicsDelegateFrame *> moved;
    for (const QPointer<OvGraphicsDelegateFrame> &follower : qAsConst(mFollowers[0])) {
        // A follower whose transform is the same as at the press gets no commit of its own, so a
        // plain click adds no steps for it.
        if (follower && follower->delegatedItem()->transform() != follower->mPressItemTransform)
            moved.append(follower);
        if (follower)
            follower->mCurrentDrag = NoDrag;
    }
    // The list is emptied before the commits; the followers to commit are already held in moved.
    mFollowers[0].clear();
    if (moved.isEmpty()) {
        mDelegate->commitUndoStep();
        return;
    }
    // One undo puts back every item the drag moved.
    QUndoStack *stack = OvBoardServices::instance()->undoStack();
    if (stack)
        stack->beginMacro(QCoreApplication::translate("OvGraphicsDelegateFrame", "Move items"));
    mDelegate->commitUndoStep();
    for (OvGraphicsDelegateFrame *follower : qAsConst(moved))
        follower->mDelegate->commitUndoStep();
    if (stack)
        stack->endMacro();
}

// The sides take the item's angle, the ends a quarter turn more and the corner the diagonal. With
// an angle of 30 the three values are -30, -120 and -165.
void OvGraphicsDelegateFrame::orientZoneCursors()
{
    OvResources *resources = OvResources::resources();
    const QCursor sides = resources->resizeCursor(-mAngle);
    mZones[LeftHandle]->setCursor(sides);
    mZones[RightHandle]->setCursor(sides);
    const QCursor ends = resources->resizeCursor(-mAngle - 90);
    mZones[BottomHandle]->setCursor(ends);
    mZones[TopHandle]->setCursor(ends);
    mZones[CornerHandle]->setCursor(resources->resizeCursor(-mAngle - 135));
}

// Draws the angle into a small label and makes it the cursor while the item is being rotated;
// other drags keep their cursor.
void OvGraphicsDelegateFrame::showAngleCursor(const QString &text)
{
    if (mCurrentDrag != RotateItem)
        return;
    const QSize size(45, 30);
    QBitmap mask(size);
    // In the mask color0 is transparent and color1 is opaque, so the corners outside the rounded
    // label don't show.
    mask.fill(Qt::color0);
    {
        // The inner blocks end each painter before its bitmap or pixmap is used further down.
        QPainter painter(&mask);
        painter.setPen(Qt::color1);
        painter.setBrush(Qt::color1);
        painter.drawRoundedRect(QRect(0, 0, 44, 29), 6, 6);
    }
    QPixmap picture(size);
    picture.fill(Qt::white);
    {
        QPainter painter(&picture);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
        painter.setBrush(Qt::white);
        painter.setPen(Qt::black);
        painter.drawRoundedRect(QRectF(1, 1, 43, 28), 6, 6);
        painter.setFont(QFont(QStringLiteral("Arial"), 10));
        painter.drawText(QRect(1, 1, 45, 30), Qt::AlignCenter, text + QChar(0x00B0));
    }
    picture.setMask(mask);
    // The cursor goes on the viewport, the widget under the pointer that shows the scene. Without
    // a control view nothing is set.
    if (QGraphicsView *view = OvBoardServices::instance()->controlView())
        view->viewport()->setCursor(QCursor(picture));
}
