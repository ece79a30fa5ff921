#include "delegates/OvShapeFactory.h"

#include "board/OvBoardServices.h"
#include "delegates/OvAbstractEditable.h"
#include "scene/OvGraphicsScene.h"
#include "scene/OvItemEnums.h"

#include <QGraphicsView>

bool isShapeItem(const QGraphicsItem *item)
{
    if (!item)
        return false;
    switch (item->type()) {
    case OvGraphicsItemType::ShapeItemType:
    case OvGraphicsItemType::EditablePolygonItemType:
    case OvGraphicsItemType::RegularShapeItemType:
    case OvGraphicsItemType::FreehandItemType:
        return true;
    default:
        return false;
    }
}

bool isShapeInEditMode(const QGraphicsItem *item)
{
    const auto *editable = dynamic_cast<const OvAbstractEditable *>(item);
    return editable && editable->isInEditMode();
}

OvShapeFactory::OvShapeFactory(QObject *parent)
    : QObject(parent)
{
}

void OvShapeFactory::changeFillColor(const QPointF &scenePoint, int user)
{
    Q_UNUSED(scenePoint);
    Q_UNUSED(user);
    const QGraphicsView *view = OvBoardServices::instance()->controlView();
    if (auto *page = view ? qobject_cast<OvGraphicsScene *>(view->scene()) : nullptr)
        page->setModified(true);
}
