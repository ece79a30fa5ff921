#include "palettes/OvDockPalette.h"

OvDockPalette::OvDockPalette(QWidget *parent)
    : QWidget(parent)
{
    hide();
}
