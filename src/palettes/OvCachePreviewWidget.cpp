/*
 * Paints the mask colour over the whole widget, then a white hole scaled by the ratio of its width
 * to the control view's, and keeps its own height in step with that view. Both need viewSize;
 * while it is empty, only the mask colour is painted and the height is left alone.
 */
#include "palettes/OvCachePreviewWidget.h"

#include "board/OvBoardServices.h"

#include <QGraphicsView>
#include <QLayout>
#include <QPainter>

OvCachePreviewWidget::OvCachePreviewWidget(QWidget *parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_StaticContents);
}

QSize OvCachePreviewWidget::viewSize() const
{
    const QGraphicsView *view = OvBoardServices::instance()->controlView();
    return view && view->width() > 0 ? view->size() : QSize();
}

void OvCachePreviewWidget::setShapeSize(const QSize &size)
{
    mShapeSize = size;
    update();
}

void OvCachePreviewWidget::setShape(int shape)
{
    mShape = shape;
}

void OvCachePreviewWidget::setMaskColor(const QColor &color)
{
    mMaskColor = color;
    update();
}

QSize OvCachePreviewWidget::sizeHint() const
{
    return size();
}

void OvCachePreviewWidget::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(mMaskColor);
    painter.setBrush(QBrush(mMaskColor));
    painter.drawRect(rect());

    const QSize view = viewSize();
    if (view.isEmpty())
        return;
    // One factor serves both sides: at 200 wide for a view of 1000 by 500 it is 0.2, and a hole of
    // 100 by 100 is drawn 20 by 20.
    const qreal ratio = qreal(width()) / view.width();
    const qreal w = mShapeSize.width() * ratio;
    const qreal h = mShapeSize.height() * ratio;
    const QPointF centre = QRectF(rect()).center();
    painter.setBrush(QBrush(Qt::white));
    if (mShape == 0)
        painter.drawEllipse(centre, w / 2, h / 2);
    else if (mShape == 1)
        painter.drawRect(QRectF(centre.x() - w / 2, centre.y() - h / 2, w, h));
}

void OvCachePreviewWidget::resizeEvent(QResizeEvent *event)
{
    // Always in the control view's proportions.
    const QSize view = viewSize();
    if (!view.isEmpty()) {
        const int height = int(width() * (qreal(view.height()) / view.width()));
        // Fixing the height brings another resize event; by then the heights agree, so it ends
        // there.
        if (height != this->height()) {
            updateGeometry();
            // Held by the layout, which would otherwise stretch it back.
            setFixedHeight(height);
        }
    }
    QWidget::resizeEvent(event);
}
