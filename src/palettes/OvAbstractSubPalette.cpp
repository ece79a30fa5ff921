#include "palettes/OvAbstractSubPalette.h"

#include <QColorDialog>
#include <QMouseEvent>

OvAbstractSubPalette::OvAbstractSubPalette(QWidget *parent, Qt::Orientation orientation)
    : OvActionPalette(Qt::TopLeftCorner, parent, orientation)
{
    setFocusPolicy(Qt::StrongFocus);
    setObjectName(QStringLiteral("AbstractSubPalette"));
    setCustomPosition(true);
}

OvAbstractSubPalette::OvAbstractSubPalette(Qt::Orientation orientation, QWidget *parent)
    : OvActionPalette(orientation, parent)
{
    setObjectName(QStringLiteral("AbstractSubPalette"));
    setCustomPosition(true);
}

void OvAbstractSubPalette::setParentButton(QAbstractButton *button)
{
    mParentButton = button;
}

void OvAbstractSubPalette::setArrowIcon(const QIcon &icon)
{
    mArrowIcon = icon;
}

void OvAbstractSubPalette::popUp()
{
    show();
    // A palette that takes no focus from a click keeps none either, and so
    // never closes by losing it: it stays until a choice.
    if (focusPolicy() != Qt::NoFocus)
        setFocus();
}

void OvAbstractSubPalette::applyAction(QAction *action, int user)
{
    Q_UNUSED(action);
    Q_UNUSED(user);
}

void OvAbstractSubPalette::focusOutEvent(QFocusEvent *event)
{
    Q_UNUSED(event);
    hide();
}

void OvAbstractSubPalette::mouseMoveEvent(QMouseEvent *event)
{
    // Consumed, so that the floating base never drags a sub-palette.
    event->accept();
}

bool OvAbstractSubPalette::pickColor(QColor *color)
{
    QColorDialog dialog(this);
    dialog.setOption(QColorDialog::ShowAlphaChannel);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    *color = dialog.selectedColor();
    if (color->alpha() == 0)
        *color = Qt::transparent;
    return true;
}
