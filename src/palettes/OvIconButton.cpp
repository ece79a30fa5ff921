/*
 * Paints the icon as the whole button and shows the checked state through the icon's Selected
 * picture. The press already checks the button, and nextCheckState() keeps it checked when the
 * click completes.
 */
#include "palettes/OvIconButton.h"

#include <QPainter>

OvIconButton::OvIconButton(QWidget *parent, const QIcon &icon)
    : QAbstractButton(parent)
    , mSize(icon.actualSize(QSize(128, 128), QIcon::Normal, QIcon::Off))
{
    setIcon(icon);
    setCheckable(true);
}

QSize OvIconButton::minimumSizeHint() const
{
    return mSize;
}

void OvIconButton::mousePressEvent(QMouseEvent *event)
{
    if (!mToggle)
        setChecked(true);
    QAbstractButton::mousePressEvent(event);
}

void OvIconButton::mouseDoubleClickEvent(QMouseEvent *event)
{
    // The base class is not called, because QWidget's default would treat the double click as
    // another press.
    Q_UNUSED(event);
    emit doubleClicked();
}

void OvIconButton::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event);
    QPainter painter(this);
    const QPixmap pixmap = icon().pixmap(mSize, isChecked() ? QIcon::Selected : QIcon::Normal, QIcon::Off);
    // Centred across the width, but flush with the top.
    painter.drawPixmap((width() - pixmap.width()) / 2, 0, pixmap);
}

void OvIconButton::nextCheckState()
{
    // The click that follows the press would otherwise toggle the button back.
    if (mToggle)
        QAbstractButton::nextCheckState();
    else
        setChecked(true);
}
