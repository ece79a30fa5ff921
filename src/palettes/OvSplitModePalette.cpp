#include "palettes/OvSplitModePalette.h"

OvSplitModePalette::OvSplitModePalette(QWidget *parent)
    : QWidget(parent)
{
    hide();
}
