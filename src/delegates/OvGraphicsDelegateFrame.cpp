#include "delegates/OvGraphicsDelegateFrame.h"

#include "delegates/OvGraphicsItemDelegate.h"
#include "delegates/OvGraphicsToolBarItem.h"
#include "scene/OvItemEnums.h"

#include <QLineF>
#include <QPainter>
#include <QPainterPath>
#include <QPen>

static const QColor frameColor(204, 202, 202);
// The visible ring is this much narrower than the ring that takes presses.
static const qreal paintedRingInset = 5;

OvGraphicsDelegateFrame::OvGraphicsDelegateFrame(OvGraphicsItemDelegate *delegate, const QRectF &rect,
                                                 qreal frameWidth, bool respectRatio)
    : QGraphicsRectItem(rect)
    , mDelegate(delegate)
    , mNominalFrameWidth(frameWidth)
    , mFrameWidth(frameWidth)
    , mRespectRatio(respectRatio)
{
    setFlag(QGraphicsItem::ItemSendsGeometryChanges, true);
    setAcceptedMouseButtons(Qt::LeftButton);
    setAcceptHoverEvents(true);
    setBrush(frameColor);
    QPen pen(frameColor, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    setPen(pen);
    setData(OvGraphicsItemData::LayerTypeKey, OvItemLayerType::ControlLayer);
}

void OvGraphicsDelegateFrame::setAntiScale(qreal ratio)
{
    mFrameWidth = mNominalFrameWidth * ratio;
}

void OvGraphicsDelegateFrame::positionHandles()
{
    QGraphicsItem *item = mDelegate->delegated();
    if (!item)
        return;
    QRectF bounds = item->boundingRect();
    const OvGraphicsToolBarItem *toolBar = mDelegate->toolBarItem();
    if (toolBar && toolBar->isVisibleOnBoard() && toolBar->isShifting())
        bounds.setTop(bounds.top() - toolBar->boundingRect().height() * mDelegate->antiScaleRatio());

    const QTransform transform = item->sceneTransform();
    QPointF topLeft = transform.map(bounds.topLeft());
    QPointF topRight = transform.map(bounds.topRight());
    QPointF bottomLeft = transform.map(bounds.bottomLeft());
    QPointF bottomRight = transform.map(bounds.bottomRight());
    const QPointF center = transform.map(bounds.center());
    // A frame whose top edge would point left is turned half a turn, so that
    // its buttons never stand upside down.
    if (topRight.x() < topLeft.x()) {
        qSwap(topLeft, topRight);
        qSwap(bottomLeft, bottomRight);
    }
    const QLineF top(topLeft, topRight);
    const qreal width = top.length();
    const int height = int(QLineF(topLeft, bottomLeft).length());

    setRect(center.x() - mFrameWidth - width / 2, center.y() - mFrameWidth - height / 2, width + 2 * mFrameWidth,
            height + 2 * mFrameWidth);
    QTransform rotation;
    rotation.translate(center.x(), center.y());
    rotation.rotate(-top.angle());
    rotation.translate(-center.x(), -center.y());
    setTransform(rotation);

    QColor color = frameColor;
    if (mDelegate->isLocked()) {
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
        const qreal inset = mFrameWidth - paintedRingInset;
        QPainterPath inner;
        inner.addRect(frame.adjusted(inset, inset, -inset, -inset));
        path = path.subtracted(inner);
    }
    painter->fillPath(path, brush());
}
