#include "delegates/OvGraphicsDelegateFrame.h"

OvGraphicsDelegateFrame::OvGraphicsDelegateFrame(QGraphicsItem *parent)
    : QGraphicsRectItem(parent)
{
}
