#pragma once

#include "documents/OvDocumentProxy.h"
#include "documents/OvThumbnail.h"
#include "documents/OvThumbnailPageButtons.h"

#include <QGraphicsProxyWidget>
#include <QPointer>

class QGraphicsView;

// The page shown on the board, live, in the board's page strip: a widget
// (a view of the page, set by the strip) with the same buttons as the
// strip's other pages.
class OvSceneThumbnailProxyWidget : public QGraphicsProxyWidget, public OvThumbnail
{
    Q_OBJECT

public:
    OvSceneThumbnailProxyWidget(OvDocumentProxy *document, int sceneIndex);

    // Shows the view of the page (the proxy's widget), kept up with every
    // change of the page.
    void setLiveView(QGraphicsView *view);

    OvDocumentProxy *documentProxy() const { return mDocument; }
    int sceneIndex() const { return mSceneIndex; }
    const OvThumbnailPageButtons &buttons() const { return mButtons; }

    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

protected:
    void hoverEnterEvent(QGraphicsSceneHoverEvent *event) override;
    void hoverLeaveEvent(QGraphicsSceneHoverEvent *event) override;
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;
    QVariant itemChange(GraphicsItemChange change, const QVariant &value) override;

private:
    QPointer<OvDocumentProxy> mDocument;
    int mSceneIndex;
    OvThumbnailPageButtons mButtons;
};
