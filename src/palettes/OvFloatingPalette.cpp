#include "palettes/OvFloatingPalette.h"

#include <QMouseEvent>
#include <QPainter>

static const int cornerRadius = 10;

OvFloatingPalette::OvFloatingPalette(Qt::Corner corner, QWidget *parent)
    : QWidget(parent, parent ? Qt::Widget : Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
    , mBackgroundBrush(QColor(127, 127, 127, 127))
{
    // The corner the palette docks to; docking is not done yet.
    Q_UNUSED(corner);
    setAttribute(Qt::WA_TranslucentBackground);
}

void OvFloatingPalette::setBackgroundBrush(const QBrush &brush)
{
    if (brush == mBackgroundBrush)
        return;
    mBackgroundBrush = brush;
    update();
}

void OvFloatingPalette::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(mBackgroundBrush);
    painter.drawRoundedRect(rect(), cornerRadius, cornerRadius);
}

void OvFloatingPalette::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        mIsMoving = true;
        mDragPosition = event->globalPos() - frameGeometry().topLeft();
        event->accept();
        return;
    }
    QWidget::mousePressEvent(event);
}

void OvFloatingPalette::mouseMoveEvent(QMouseEvent *event)
{
    if (mIsMoving && (event->buttons() & Qt::LeftButton)) {
        move(event->globalPos() - mDragPosition);
        event->accept();
        return;
    }
    QWidget::mouseMoveEvent(event);
}

void OvFloatingPalette::mouseReleaseEvent(QMouseEvent *event)
{
    if (mIsMoving) {
        mIsMoving = false;
        event->accept();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}
