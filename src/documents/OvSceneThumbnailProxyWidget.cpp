#include "documents/OvSceneThumbnailProxyWidget.h"

#include "app/OvApplication.h"
#include "board/OvBoardController.h"
#include "documents/OvDocumentProxy.h"

#include <QGraphicsSceneHoverEvent>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsView>

OvSceneThumbnailProxyWidget::OvSceneThumbnailProxyWidget(OvDocumentProxy *document, int sceneIndex)
    : mDocument(document)
    , mSceneIndex(sceneIndex)
{
    setFlag(QGraphicsItem::ItemIsSelectable, true);
    setFlag(QGraphicsItem::ItemSendsGeometryChanges, true);
    setAcceptHoverEvents(true);
    // The strip lies over the board and repaints with it. Kept as a picture
    // that is made again only when the page or the entry changes, the live
    // page is not drawn again for every repaint of the board.
    setCacheMode(QGraphicsItem::DeviceCoordinateCache);
}

void OvSceneThumbnailProxyWidget::setLiveView(QGraphicsView *view)
{
    // The view's own updates of part of the page reach the picture kept of
    // it rounded to the strip's pixels, where a moved frame's thin lines are
    // less than one: they stayed behind as traces. Any change makes the whole
    // picture anew. (Listening to the page's changed() signal instead takes
    // every view of the page, the board's among them, off the scene's direct
    // updates, and the board then no longer showed a pasted video.)
    view->setViewportUpdateMode(QGraphicsView::FullViewportUpdate);
    setWidget(view);
}

void OvSceneThumbnailProxyWidget::paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget)
{
    QGraphicsProxyWidget::paint(painter, option, widget);
    mButtons.paint(painter);
}

void OvSceneThumbnailProxyWidget::hoverEnterEvent(QGraphicsSceneHoverEvent *event)
{
    event->accept();
    mButtons.hoverEnter(mDocument, mSceneIndex);
    update();
}

void OvSceneThumbnailProxyWidget::hoverLeaveEvent(QGraphicsSceneHoverEvent *event)
{
    event->accept();
    mButtons.hoverLeave();
    update();
}

void OvSceneThumbnailProxyWidget::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    event->accept();
    // It only ever shows the page on the board.
    const OvBoardController *board = OvApplication::boardController;
    mButtons.press(event->pos(), board ? board->activeSceneIndex() : mSceneIndex);
}

QVariant OvSceneThumbnailProxyWidget::itemChange(GraphicsItemChange change, const QVariant &value)
{
    OvThumbnail::itemChange(this, change, value);
    return QGraphicsItem::itemChange(change, value);
}
