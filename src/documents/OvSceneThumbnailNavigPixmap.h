#pragma once

#include "documents/OvSceneThumbnailPixmap.h"
#include "documents/OvThumbnailPageButtons.h"

// A page picture of the board's page strip, with the buttons that delete,
// duplicate and move the page while the pointer is over it.
class OvSceneThumbnailNavigPixmap : public OvSceneThumbnailPixmap
{
public:
    OvSceneThumbnailNavigPixmap(const QPixmap &pixmap, OvDocumentProxy *document, int sceneIndex);

    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;
    const OvThumbnailPageButtons &buttons() const { return mButtons; }

protected:
    void hoverEnterEvent(QGraphicsSceneHoverEvent *event) override;
    void hoverLeaveEvent(QGraphicsSceneHoverEvent *event) override;
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;

private:
    OvThumbnailPageButtons mButtons;
};
