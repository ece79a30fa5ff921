/*
 * Fills the widget's whole rectangle with white, then draws the black outline over it.
 */
#include "scene/OvAudioPresentationWidget.h"

#include <QPainter>
#include <QPen>

OvAudioPresentationWidget::OvAudioPresentationWidget(QWidget *parent)
    : QWidget(parent)
{
}

void OvAudioPresentationWidget::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    QPen pen(Qt::black);
    pen.setWidth(2);
    painter.setPen(pen);
    painter.drawRect(QRect(0, 0, width(), height()));
    // Ended before the base handler runs, since a widget takes one painter at a time.
    painter.end();
    QWidget::paintEvent(event);
}
