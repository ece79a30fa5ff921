/*
 * Draws a page picture with buttons over it and passes pointer events on to them. Entering hands
 * the buttons the document and scene index, leaving tells them so, and both ask for a repaint, in
 * which paint() draws the buttons.
 */
#include "documents/OvSceneThumbnailNavigPixmap.h"

#include "app/OvApplication.h"
#include "app/OvApplicationController.h"
#include "documents/OvDocumentContainer.h"

#include <QGraphicsSceneHoverEvent>
#include <QGraphicsSceneMouseEvent>

OvSceneThumbnailNavigPixmap::OvSceneThumbnailNavigPixmap(const QPixmap &pixmap, OvDocumentProxy *document,
                                                         int sceneIndex)
    : OvSceneThumbnailPixmap(pixmap, document, sceneIndex)
{
    // An index that maps to a negative page gets neither hovering nor selection here. In
    // presentation mode a page still hovers but cannot be selected; without an application
    // controller it can.
    if (OvDocumentContainer::pageFromSceneIndex(sceneIndex) >= 0) {
        setAcceptHoverEvents(true);
        const OvApplicationController *application = OvApplication::applicationController;
        setFlag(QGraphicsItem::ItemIsSelectable,
                !application || application->mainMode() != OvApplicationController::Presentation);
    }
}

void OvSceneThumbnailNavigPixmap::paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget)
{
    // The picture goes first so that the buttons lie on top.
    OvSceneThumbnailPixmap::paint(painter, option, widget);
    mButtons.paint(painter);
}

void OvSceneThumbnailNavigPixmap::hoverEnterEvent(QGraphicsSceneHoverEvent *event)
{
    event->accept();
    mButtons.hoverEnter(documentProxy(), sceneIndex());
    update();
}

void OvSceneThumbnailNavigPixmap::hoverLeaveEvent(QGraphicsSceneHoverEvent *event)
{
    event->accept();
    mButtons.hoverLeave();
    update();
}

void OvSceneThumbnailNavigPixmap::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    event->accept();
    mButtons.press(event->pos(), sceneIndex());
}
