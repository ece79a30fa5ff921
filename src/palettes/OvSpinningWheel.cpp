/*
 * Draws a ring of spokes and turns it by counting timer ticks. The timer only raises the step and
 * asks for a repaint; paintEvent() works out the whole picture from the step and the widget's
 * size. A timer id of 0 means that the wheel stands still.
 */
#include "palettes/OvSpinningWheel.h"

#include <QPainter>
#include <QPen>
#include <QTimerEvent>

namespace {

constexpr int tickMilliseconds = 42;
constexpr int spokes = 12;
constexpr qreal spokeDegrees = 360.0 / spokes;

} // namespace

OvSpinningWheel::OvSpinningWheel(QWidget *parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_StaticContents);
}

OvSpinningWheel::~OvSpinningWheel()
{
    stopAnimation();
}

QSize OvSpinningWheel::sizeHint() const
{
    return QSize(16, 16);
}

void OvSpinningWheel::startAnimation()
{
    if (mTimerId == 0)
        mTimerId = startTimer(tickMilliseconds);
}

void OvSpinningWheel::stopAnimation()
{
    if (mTimerId != 0)
        killTimer(mTimerId);
    // Back to 0, so that a second stop kills nothing and startAnimation() can make a new timer.
    mTimerId = 0;
}

void OvSpinningWheel::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event);
    // At 16 by 16 pixels r is 8: spokes run from 4 to 7.2 pixels off the centre.
    const qreal r = qMin(width() / 2, height() / 2);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(width() / 2, height() / 2);
    QPen pen;
    pen.setWidthF(r / 6.5);
    pen.setCapStyle(Qt::RoundCap);
    painter.setPen(pen);
    painter.rotate((mStep.loadRelaxed() % spokes) * spokeDegrees);
    // The spoke at the start angle is opaque; those after it, clockwise,
    // come back from faint to nearly opaque.
    for (int i = 0; i < spokes; ++i) {
        painter.drawLine(QPointF(r / 2, 0), QPointF(0.9 * r, 0));
        painter.rotate(spokeDegrees);
        QColor colour = pen.color();
        // This is the opacity of the next spoke: 0.25 after the first, up to 10 / 16 + 0.25 =
        // 0.875 for the last.
        colour.setAlphaF(i / 16.0 + 0.25);
        pen.setColor(colour);
        painter.setPen(pen);
    }
}

void OvSpinningWheel::timerEvent(QTimerEvent *event)
{
    if (event->timerId() != mTimerId) {
        QWidget::timerEvent(event);
        return;
    }
    mStep.fetchAndAddRelaxed(1);
    update();
}
