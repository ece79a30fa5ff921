#include "scene/OvGraphicsStrokesGroup.h"

#include "board/OvBoardServices.h"
#include "delegates/OvGraphicsItemDelegate.h"
#include "scene/OvGraphicsPolygonItem.h"

#include <QStyleOptionGraphicsItem>

OvGraphicsStrokesGroup::OvGraphicsStrokesGroup(QGraphicsItem *parent, const QUuid &uuid)
    : QGraphicsItemGroup(parent)
{
    auto *delegate = new OvGraphicsItemDelegate(this, nullptr, true, true, false, false);
    setDelegate(delegate);
    delegate->createControlsWhenSelected();
    delegate->setFlippable(true);
    delegate->setRotatable(true);
    delegate->setCanHaveAction(true);

    setData(OvGraphicsItemData::LayerTypeKey, OvItemLayerType::ObjectLayer);
    setUuid(uuid.isNull() ? QUuid::createUuid() : uuid);
    setData(OvGraphicsItemData::ZLayerScopeKey, OvZLayerScope::ObjectScope);
    setFlag(QGraphicsItem::ItemSendsGeometryChanges, true);

    // A presentation shows ink that its audience cannot move.
    const bool interactive = !OvBoardServices::instance()->isPresentationMode();
    setFlag(QGraphicsItem::ItemIsSelectable, interactive);
    setFlag(QGraphicsItem::ItemIsMovable, interactive);
}

OvGraphicsStrokesGroup::~OvGraphicsStrokesGroup() = default;

void OvGraphicsStrokesGroup::setColor(const QColor &color, int kind)
{
    const QList<QGraphicsItem *> children = childItems();
    for (QGraphicsItem *child : children) {
        if (child->type() != OvGraphicsPolygonItem::Type)
            continue;
        auto *polygon = static_cast<OvGraphicsPolygonItem *>(child);
        if (kind == CurrentColor)
            polygon->setColor(color);
        else if (kind == ColorOnLightBackground)
            polygon->setColorOnLightBackground(color);
        else if (kind == ColorOnDarkBackground)
            polygon->setColorOnDarkBackground(color);
    }
}

QColor OvGraphicsStrokesGroup::color(int kind) const
{
    QColor result;
    const QList<QGraphicsItem *> children = childItems();
    for (QGraphicsItem *child : children) {
        if (child->type() != OvGraphicsPolygonItem::Type)
            continue;
        const auto *polygon = static_cast<OvGraphicsPolygonItem *>(child);
        if (kind == CurrentColor)
            result = polygon->brush().color();
        else if (kind == ColorOnLightBackground)
            result = polygon->colorOnLightBackground();
        else if (kind == ColorOnDarkBackground)
            result = polygon->colorOnDarkBackground();
    }
    return result;
}

void OvGraphicsStrokesGroup::setUuid(const QUuid &uuid)
{
    OvItem::setUuid(uuid);
    setData(OvGraphicsItemData::UuidKey, uuid.toString());
}

OvItem *OvGraphicsStrokesGroup::deepCopy() const
{
    auto *copy = new OvGraphicsStrokesGroup;
    // The polygons are copied in the group's own coordinates, then the group
    // gets its transform back; the copy takes it in copyItemParameters.
    auto *self = const_cast<OvGraphicsStrokesGroup *>(this);
    const QTransform groupTransform = transform();
    self->setTransform(QTransform());
    const QList<QGraphicsItem *> children = childItems();
    for (QGraphicsItem *child : children) {
        if (child->type() != OvGraphicsPolygonItem::Type)
            continue;
        auto *polygonCopy = static_cast<OvGraphicsPolygonItem *>(
            static_cast<OvGraphicsPolygonItem *>(child)->deepCopy());
        copy->addToGroup(polygonCopy);
        polygonCopy->setStrokesGroup(copy);
    }
    self->setTransform(groupTransform);
    copyItemParameters(copy);
    return copy;
}

void OvGraphicsStrokesGroup::copyItemParameters(OvItem *copy) const
{
    auto *group = dynamic_cast<OvGraphicsStrokesGroup *>(copy);
    if (!group)
        return;
    group->setTransform(transform());
    group->setFlag(QGraphicsItem::ItemIsMovable, true);
    group->setFlag(QGraphicsItem::ItemIsSelectable, true);
    group->setData(OvGraphicsItemData::LayerTypeKey, data(OvGraphicsItemData::LayerTypeKey));
    group->setData(OvGraphicsItemData::LockedKey, data(OvGraphicsItemData::LockedKey));
    copyItemAction(this, group);
}

QPainterPath OvGraphicsStrokesGroup::shape() const
{
    QPainterPath path;
    if (isSelected()) {
        path.addRect(boundingRect());
        return path;
    }
    const QList<QGraphicsItem *> children = childItems();
    for (QGraphicsItem *child : children)
        path.addPath(child->shape());
    return path;
}

void OvGraphicsStrokesGroup::paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget)
{
    // The delegate draws the selection frame; the toolkit's own rectangle stays away.
    QStyleOptionGraphicsItem unselected(*option);
    unselected.state &= ~QStyle::State_Selected;
    QGraphicsItemGroup::paint(painter, &unselected, widget);
}

void OvGraphicsStrokesGroup::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    delegate()->mousePressEvent(event);
}

void OvGraphicsStrokesGroup::mouseMoveEvent(QGraphicsSceneMouseEvent *event)
{
    if (!delegateTakesMouseMove(event))
        QGraphicsItemGroup::mouseMoveEvent(event);
}

void OvGraphicsStrokesGroup::mouseReleaseEvent(QGraphicsSceneMouseEvent *event)
{
    delegateMouseRelease(event);
    QGraphicsItemGroup::mouseReleaseEvent(event);
}

QVariant OvGraphicsStrokesGroup::itemChange(GraphicsItemChange change, const QVariant &value)
{
    const QVariant answer = delegateItemChange(change, value);
    return QGraphicsItemGroup::itemChange(change, answer);
}
