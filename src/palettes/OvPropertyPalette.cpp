/*
 * Both constructors pass the parent on to the action palette and then switch its grip off.
 */
#include "palettes/OvPropertyPalette.h"

OvPropertyPalette::OvPropertyPalette(QWidget *parent, const char *name)
    : OvActionPalette(parent)
{
    setObjectName(QString::fromUtf8(name));
    setGrip(false);
}

OvPropertyPalette::OvPropertyPalette(Qt::Orientation orientation, QWidget *parent)
    : OvActionPalette(orientation, parent)
{
    setGrip(false);
}
