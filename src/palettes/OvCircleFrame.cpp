/*
 * Draws a centred disc sized by penWidth against maxPenWidth.
 */
#include "palettes/OvCircleFrame.h"

#include <QPainter>

namespace {

// The smallest disc drawn, so that the thinnest width stays visible.
constexpr qreal minimumDiameter = 2;

} // namespace

OvCircleFrame::OvCircleFrame(QWidget *parent)
    : QFrame(parent)
{
}

void OvCircleFrame::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QBrush(Qt::black));
    // At 42 wide, a maximum of 20 and a pen of 5 give 40 / 20 * 5 = 10 pixels; a maximum of 0
    // gives the smallest disc, not a division by zero.
    const qreal scaled = maxPenWidth > 0 ? (width() - 2) / maxPenWidth * penWidth : 0;
    const qreal diameter = qMax(minimumDiameter, scaled);
    const qreal offset = (width() - diameter) / 2;
    painter.drawEllipse(int(offset), int(offset), int(diameter), int(diameter));
}
