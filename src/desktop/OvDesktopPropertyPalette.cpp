#include "desktop/OvDesktopPropertyPalette.h"

OvDesktopPropertyPalette::OvDesktopPropertyPalette(QWidget *parent, QWidget *host)
    : OvPropertyPalette(Qt::Horizontal, parent)
    , mHost(host)
{
    setStyleSheet(QStringLiteral("QToolButton {background: transparent; border: none; color: black} "
                                 "QToolButton:pressed {background: solid #404040;} "
                                 "QToolButton:checked {background: solid #606060;}"));
}

int OvDesktopPropertyPalette::parentRightOffset() const
{
    return mHost ? mHost->width() : 0;
}
