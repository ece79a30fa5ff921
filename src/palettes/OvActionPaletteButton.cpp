#include "palettes/OvActionPaletteButton.h"

#include <QAction>

OvActionPaletteButton::OvActionPaletteButton(QAction *action, QWidget *parent, int width, int height)
    : QToolButton(parent)
{
    setIconSize(QSize(width, height));
    setDefaultAction(action);
    // The style's height takes the icon's width and its width the icon's
    // height; the palettes' buttons are square, so this shows nowhere.
    setStyleSheet(QStringLiteral("QToolButton {color: #ebebeb; font-size: 12px; font-family: Calibri; "
                                 "background-color: #7F7F7F; border: none; height: %1px; width: %2px;} "
                                 "QToolButton:checked { background: solid #606060;}")
                      .arg(width)
                      .arg(height));
    setFocusPolicy(Qt::NoFocus);
    setObjectName(QStringLiteral("ovActionPaletteButton"));
}

void OvActionPaletteButton::mouseDoubleClickEvent(QMouseEvent *event)
{
    Q_UNUSED(event);
    emit doubleClicked();
}

bool OvActionPaletteButton::hitButton(const QPoint &position) const
{
    Q_UNUSED(position);
    return true;
}
