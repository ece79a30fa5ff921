#include "palettes/OvRubberBand.h"

OvRubberBand::OvRubberBand(Shape shape, QWidget *parent)
    : QRubberBand(shape, parent)
{
}
