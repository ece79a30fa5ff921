#include "palettes/OvColorPickerButton.h"

#include <QPainter>
#include <QPixmap>

OvColorPickerButton::OvColorPickerButton(QWidget *parent)
    : QToolButton(parent)
{
    // Set once here rather than at every paint: setting a style sheet
    // repolishes the button, which would ask for the next paint.
    setStyleSheet(QStringLiteral("width: 29; height: 29;"));
}

void OvColorPickerButton::setColor(const QColor &color)
{
    mColor = color;
    update();
}

void OvColorPickerButton::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event);
    QPainter painter(this);
    painter.setBrush(QBrush(mColor));
    if (mColor == QColor(Qt::transparent))
        painter.drawPixmap(QRect(-2, -2, 42, 42), QPixmap(QStringLiteral(":/images/drawingPalette/fill-blank.png")),
                           QRect(0, 0, 42, 42));
    else
        painter.drawRect(8, 9, 22, 20);
}
