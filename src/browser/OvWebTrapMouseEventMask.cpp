/*
 * Tints the view below with a faint grey and turns a press into a capture. The view is asked for
 * its mode at each press and move, so the overlay keeps no mode of its own.
 */
#include "browser/OvWebTrapMouseEventMask.h"

#include "browser/WBWebTrapWebView.h"

#include <QMouseEvent>
#include <QPainter>

OvWebTrapMouseEventMask::OvWebTrapMouseEventMask(WBWebTrapWebView *view)
    : QWidget(view)
    , mTrappedView(view)
{
}

bool OvWebTrapMouseEventMask::viewIsTrapping() const
{
    return mTrappedView && mTrappedView->isTrapping();
}

void OvWebTrapMouseEventMask::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event);
    QPainter painter(this);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(127, 127, 127, 15));
    painter.drawRect(rect());
}

void OvWebTrapMouseEventMask::mousePressEvent(QMouseEvent *event)
{
    if (!viewIsTrapping()) {
        QWidget::mousePressEvent(event);
        return;
    }
    // Both calls take the overlay's own coordinates, so the overlay must share the view's origin.
    mTrappedView->highlightElementAtPos(event->pos());
    mTrappedView->trapElementAtPos(event->pos());
}

void OvWebTrapMouseEventMask::mouseMoveEvent(QMouseEvent *event)
{
    // While trapping, moves stop here; otherwise the base class ignores them and they go on to the
    // parent view.
    if (!viewIsTrapping())
        QWidget::mouseMoveEvent(event);
}

void OvWebTrapMouseEventMask::mouseReleaseEvent(QMouseEvent *event)
{
    QWidget::mouseReleaseEvent(event);
}
