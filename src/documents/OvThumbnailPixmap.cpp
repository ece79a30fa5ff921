/*
 * A pixmap item that passes its item changes to the thumbnail part, which keeps frame and label in
 * step, and then to the pixmap base, whose answer is returned.
 */
#include "documents/OvThumbnailPixmap.h"

#include <QPainterPath>
#include <QStyleOptionGraphicsItem>

OvThumbnailPixmap::OvThumbnailPixmap(const QPixmap &pixmap)
    : QGraphicsPixmapItem(pixmap)
{
    setTransformationMode(Qt::SmoothTransformation);
    setShapeMode(QGraphicsPixmapItem::BoundingRectShape);
    // Without this flag the item gets no notice of moves and transforms, and the frame could not
    // follow.
    setFlag(QGraphicsItem::ItemSendsGeometryChanges, true);
}

QPainterPath OvThumbnailPixmap::shape() const
{
    QPainterPath path;
    path.addRect(boundingRect());
    return path;
}

void OvThumbnailPixmap::paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget)
{
    // The option is const, so the selected state is cleared in a copy.
    QStyleOptionGraphicsItem unselected(*option);
    unselected.state &= ~QStyle::State_Selected;
    QGraphicsPixmapItem::paint(painter, &unselected, widget);
}

QVariant OvThumbnailPixmap::itemChange(GraphicsItemChange change, const QVariant &value)
{
    OvThumbnail::itemChange(this, change, value);
    return QGraphicsPixmapItem::itemChange(change, value);
}
