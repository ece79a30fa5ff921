#pragma once

#include "documents/OvThumbnail.h"

#include <QGraphicsPixmapItem>

// A page picture of a thumbnail grid, drawn without the dashed outline of
// a selected item: its frame shows the selection.
class OvThumbnailPixmap : public QGraphicsPixmapItem, public OvThumbnail
{
public:
    explicit OvThumbnailPixmap(const QPixmap &pixmap);

    QPainterPath shape() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

protected:
    QVariant itemChange(GraphicsItemChange change, const QVariant &value) override;
};
