#include "web/OvWidgetOlvaneAPI.h"

#include "scene/OvGraphicsScene.h"

OvWidgetOlvaneAPI::OvWidgetOlvaneAPI(OvGraphicsScene *scene, OvGraphicsWidgetItem *widget, QObject *parent)
    : QObject(parent)
    , mScene(scene)
    , mWidget(widget)
{
}
