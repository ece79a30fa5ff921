/*
 * Puts one PDF page into a graphics scene, leaving its size and drawing to the shared renderer.
 * The constructor registers the item as a user and the destructor signs it off, which keeps the
 * renderer alive in between.
 */
#include "pdf/GraphicsPDFItem.h"

#include "pdf/PDFRenderer.h"

#include <QDebug>
#include <QStyleOptionGraphicsItem>

GraphicsPDFItem::GraphicsPDFItem(PDFRenderer *renderer, int pageNumber, QGraphicsItem *parent)
    : QGraphicsItem(parent)
    , mRenderer(renderer)
    , mPageNumber(pageNumber)
{
    // The drawn page is cached in device pixels, so moving the item does not render it again,
    // while a change of scale does.
    setCacheMode(QGraphicsItem::DeviceCoordinateCache);
    if (mRenderer)
        mRenderer->addUser();
}

GraphicsPDFItem::~GraphicsPDFItem()
{
    // This may delete the renderer, so the pointer must not be used afterwards.
    if (mRenderer)
        mRenderer->removeUser();
}

QRectF GraphicsPDFItem::boundingRect() const
{
    // A page the file does not have has no extent either.
    if (!mRenderer || !mRenderer->isValid())
        return QRectF();
    const QSizeF size = mRenderer->pageSize(mPageNumber);
    return size.isEmpty() ? QRectF() : QRectF(QPointF(0, 0), size);
}

void GraphicsPDFItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget)
{
    Q_UNUSED(widget);
    if (!mRenderer || !mRenderer->isValid()) {
        qWarning() << "GraphicsPDFItem::paint: Invalid renderer";
        return;
    }
    if (!option) {
        qWarning() << "GraphicsPDFItem::paint: option is null, ignoring painting";
        return;
    }
    // The page starts at the item's origin, so item coordinates serve as page coordinates.
    mRenderer->render(painter, mPageNumber, option->exposedRect);
}

QByteArray GraphicsPDFItem::fileData() const
{
    return mRenderer ? mRenderer->fileData() : QByteArray();
}

QUuid GraphicsPDFItem::fileUuid() const
{
    return mRenderer ? mRenderer->fileUuid() : QUuid();
}
