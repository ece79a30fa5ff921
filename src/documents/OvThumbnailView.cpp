/*
 * Shows a scene without scroll bars and reports double clicks as a signal; the background is
 * chosen once, at construction.
 */
#include "documents/OvThumbnailView.h"

#include "scene/OvGraphicsScene.h"

OvThumbnailView::OvThumbnailView(OvGraphicsScene *scene)
    : QGraphicsView(scene)
{
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    setBackgroundBrush(QBrush(scene && scene->isDarkBackground() ? Qt::black : Qt::white));
}

void OvThumbnailView::mouseDoubleClickEvent(QMouseEvent *event)
{
    // The base handler is not called, so items in the scene get no double click.
    Q_UNUSED(event);
    emit doubleClicked();
}
