#include "web/OvWidgetOlvaneAPI.h"

#include "web/OvGraphicsWidgetItem.h"

OvWidgetOlvaneAPI::OvWidgetOlvaneAPI(OvGraphicsWidgetItem *widget, QObject *parent)
    : QObject(parent)
    , mWidget(widget)
{
}

QString OvWidgetOlvaneAPI::uuid() const
{
    return mWidget ? mWidget->uuid().toString() : QString();
}

void OvWidgetOlvaneAPI::ProcessDropEvent(QGraphicsSceneDragDropEvent *event)
{
    Q_UNUSED(event);
}
