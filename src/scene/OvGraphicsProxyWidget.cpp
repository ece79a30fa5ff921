/*
 * Hands parent and window flags to the toolkit's proxy unchanged.
 */
#include "scene/OvGraphicsProxyWidget.h"

OvGraphicsProxyWidget::OvGraphicsProxyWidget(QGraphicsItem *parent, Qt::WindowFlags flags)
    : QGraphicsProxyWidget(parent, flags)
{
}
