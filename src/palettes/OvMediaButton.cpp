/*
 * Remembers a press until the next release to make a click; neither handler calls QLabel's, so the
 * mouse event stays accepted and stops here.
 */
#include "palettes/OvMediaButton.h"

OvMediaButton::OvMediaButton(QWidget *parent, const char *name)
    : QLabel(parent)
{
    setObjectName(QString::fromLatin1(name));
    resize(32, 32);
    setStyleSheet(QStringLiteral("padding:0px 0px 0px 0px; margin:0px 0px 0px 0px;"));
}

void OvMediaButton::mousePressEvent(QMouseEvent *event)
{
    Q_UNUSED(event);
    mPressed = true;
}

void OvMediaButton::mouseReleaseEvent(QMouseEvent *event)
{
    Q_UNUSED(event);
    if (mPressed)
        emit clicked();
    mPressed = false;
}
