/*
 * Watches the source through an event filter: each paint event there schedules a repaint of the
 * same rectangle here, and paintEvent then renders that part of the source afresh. A deleted
 * source turns the QPointer null, and nothing more is drawn.
 */
#include "palettes/OvWidgetMirror.h"

#include <QPaintEvent>
#include <QPainter>

OvWidgetMirror::OvWidgetMirror(QWidget *sourceWidget, QWidget *parent)
    : QWidget(parent)
    , mSourceWidget(sourceWidget)
{
    if (mSourceWidget)
        mSourceWidget->installEventFilter(this);
}

void OvWidgetMirror::setSourceWidget(QWidget *widget)
{
    if (mSourceWidget)
        mSourceWidget->removeEventFilter(this);
    mSourceWidget = widget;
    if (mSourceWidget)
        mSourceWidget->installEventFilter(this);
    update();
}

bool OvWidgetMirror::eventFilter(QObject *watched, QEvent *event)
{
    const bool handled = QWidget::eventFilter(watched, event);
    // The rectangle is taken over unchanged because the mirror does not scale: source point (10,
    // 20) appears at (10, 20) here.
    if (watched == mSourceWidget && event->type() == QEvent::Paint)
        update(static_cast<QPaintEvent *>(event)->rect());
    Q_UNUSED(handled)
    return false; // the source still paints itself
}

void OvWidgetMirror::paintEvent(QPaintEvent *event)
{
    if (!mSourceWidget)
        return;
    QPainter painter(this);
    painter.setBackgroundMode(Qt::OpaqueMode);
    painter.setBackground(Qt::black);
    // The offset equals the region's own corner, which keeps the slice at its place.
    mSourceWidget->render(&painter, event->rect().topLeft(), QRegion(event->rect()),
                          QWidget::DrawWindowBackground | QWidget::DrawChildren);
}
