/*
 * Keeps the last level and paints it as a bar.
 */
#include "desktop/podcast/OvVuMeter.h"

#include <QPainter>

OvVuMeter::OvVuMeter(QWidget *parent)
    : QWidget(parent)
{
}

void OvVuMeter::setLevel(quint8 level)
{
    if (level == mLevel)
        return;
    mLevel = level;
    update();
}

void OvVuMeter::paintEvent(QPaintEvent *)
{
    // Four pixels stay free at either end: height 32 and level 255 give 24.
    const int barHeight = (height() - 8) * mLevel / 255;
    if (barHeight <= 0)
        return;
    QPainter painter(this);
    painter.fillRect(0, height() - 4 - barHeight, width(), barHeight, QColor(255, 255, 255, 255));
}
