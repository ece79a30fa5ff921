#include "web/OvW3CWidgetAPI.h"

OvW3CWidgetAPI::OvW3CWidgetAPI(OvGraphicsW3CWidgetItem *widget, QObject *parent)
    : QObject(parent)
    , mWidget(widget)
{
}
