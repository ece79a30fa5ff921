#include "palettes/OvAbstractSubPalette.h"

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

void OvAbstractSubPalette::showAndFocus()
{
    show();
    setFocus();
}

void OvAbstractSubPalette::activateAction(QAction *action, int user)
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
