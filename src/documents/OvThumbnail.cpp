/*
 * Keeps a frame in the scene around a thumbnail item, redone when the item moves, is transformed
 * or changes selection. The frame is made without a scene and joins the item's scene at the first
 * such change.
 */
#include "documents/OvThumbnail.h"

#include "documents/OvThumbnailTextItem.h"

#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QPen>

namespace {

QPen framePen(bool selected)
{
    return QPen(QBrush(QColor(204, 202, 202)), selected ? OvThumbnail::selectedFrameWidth : OvThumbnail::frameWidth,
                Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

} // namespace

OvThumbnail::OvThumbnail()
    : mSelectionFrame(new QGraphicsRectItem(0, 0, 0, 0))
{
    mSelectionFrame->setPen(framePen(true));
}

OvThumbnail::~OvThumbnail()
{
    // Once added, the frame belongs to the scene, which deletes it with its other items.
    if (!mFrameInScene)
        delete mSelectionFrame;
}

void OvThumbnail::itemChange(QGraphicsItem *item, QGraphicsItem::GraphicsItemChange change, const QVariant &value)
{
    Q_UNUSED(value);
    if (change != QGraphicsItem::ItemPositionHasChanged && change != QGraphicsItem::ItemTransformHasChanged
        && change != QGraphicsItem::ItemSelectedHasChanged)
        return;
    QGraphicsScene *scene = item->scene();
    if (!scene)
        return;
    mSelectionFrame->setPen(framePen(item->isSelected()));
    if (!mFrameInScene) {
        scene->addItem(mSelectionFrame);
        // One level below the item, so that the item covers the frame's middle.
        mSelectionFrame->setZValue(item->zValue() - 1);
        mFrameInScene = true;
    }
    // The frame is not the item's child, so it is placed in scene coordinates.
    mSelectionFrame->setRect(
        item->sceneBoundingRect().adjusted(-frameMargin, -frameMargin, frameMargin, frameMargin));
    mSelectionFrame->show();
    if (mLabel)
        mLabel->setHighlighted(item->isSelected());
}
