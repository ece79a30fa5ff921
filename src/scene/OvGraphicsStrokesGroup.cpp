/*
 * Keeps one finished ink stroke in either of two states: a packed block of polygon data that the
 * group draws itself, or polygon items that are its children. Methods that depend on the polygons
 * first ask whether mPolygonData is set, and walk the children when it is not. appendPolygonData
 * starts the first state; makePolygonItems ends it by moving the data out and building the items.
 * Mouse events and item changes pass through the delegate made in the constructor.
 */
#include "scene/OvGraphicsStrokesGroup.h"

#include "board/OvBoardServices.h"
#include "delegates/OvGraphicsItemDelegate.h"
#include "scene/OvGraphicsPolygonItem.h"
#include "scene/OvGraphicsScene.h"
#include "scene/OvGraphicsStroke.h"

#include <QGraphicsEffect>
#include <QPainter>
#include <QStyleOptionGraphicsItem>

#include <algorithm>

// The delegate is set before the first flag because setFlag already calls itemChange, which hands
// the change to the delegate.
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
    // Without this flag the toolkit does not report moves and transforms to itemChange, and the
    // delegate would not hear of them.
    setFlag(QGraphicsItem::ItemSendsGeometryChanges, true);

    // A presentation shows ink that its audience cannot move.
    const bool interactive = !OvBoardServices::instance()->isPresentationMode();
    setFlag(QGraphicsItem::ItemIsSelectable, interactive);
    setFlag(QGraphicsItem::ItemIsMovable, interactive);
}

OvGraphicsStrokesGroup::~OvGraphicsStrokesGroup() = default;

// With data held at z value 5, a polygon at 5 is taken and one at 6 refused, by exact comparison.
// Without data any z value will do, as long as the group has no child item of any type.
bool OvGraphicsStrokesGroup::takesPolygonData(qreal zValue) const
{
    if (mPolygonData)
        return zValue == mPolygonZValue;
    return childItems().isEmpty();
}

// Only the first polygon's z value is stored; that of later ones is not looked at, so the caller
// asks takesPolygonData first.
void OvGraphicsStrokesGroup::appendPolygonData(const QPointF *points, int count,
                                               const OvPackedPolygons::Colors &colors, qreal zValue,
                                               const QUuid &uuid)
{
    // The bounding rectangle comes from the data, so a scene has to be told before it grows. Off a
    // scene there is nobody to tell.
    if (scene())
        prepareGeometryChange();
    if (!mPolygonData) {
        mPolygonData = std::make_unique<OvPackedPolygons>();
        mPolygonZValue = zValue;
    }
    mPolygonData->append(points, count, colors, uuid);
}

// The step goes one way: nothing in this class packs the items again. A second call finds no data
// and returns at once.
void OvGraphicsStrokesGroup::makePolygonItems()
{
    if (!mPolygonData)
        return;
    // From the next line on boundingRect answers from the toolkit's group instead of the data, so
    // the change is announced while the old rectangle still holds.
    prepareGeometryChange();
    // Taking the data out first makes mPolygonData null, so the group already counts as a group of
    // items while its children are added. The local pointer frees the data at the end.
    const std::unique_ptr<OvPackedPolygons> data = std::move(mPolygonData);
    // The items are what the page reader made of the polygons before it kept
    // them as data: the same layer (unless the group is hidden from the
    // display screen), z value and uuid, and one stroke for all of them.
    const int layer = this->data(OvGraphicsItemData::LayerTypeKey).toInt() == OvItemLayerType::ControlLayer
                          ? OvItemLayerType::ControlLayer
                          : OvItemLayerType::GraphicLayer;
    auto *stroke = new OvGraphicsStroke;
    // Siblings of equal z value stack in the order they were added, so going by index keeps later
    // polygons above earlier ones.
    for (int i = 0; i < data->size(); ++i) {
        auto *polygon = new OvGraphicsPolygonItem(data->polygon(i));
        const OvPackedPolygons::Colors &colors = data->colors(i);
        polygon->setColor(colors.color);
        polygon->setColorOnDarkBackground(colors.onDarkBackground);
        polygon->setColorOnLightBackground(colors.onLightBackground);
        polygon->setUuid(data->uuid(i));
        polygon->setData(OvGraphicsItemData::LayerTypeKey, layer);
        OvGraphicsItem::assignZValue(polygon, mPolygonZValue);
        // A child first, so that the group takes it in with the identity for
        // its transform however the group itself is placed, as it took the
        // polygons when the stroke was read.
        polygon->setParentItem(this);
        addToGroup(polygon);
        polygon->setStrokesGroup(this);
        polygon->setStroke(stroke);
    }
    // A group of no polygons has no stroke for them.
    if (data->isEmpty())
        delete stroke;
    update();
}

// One child that is of another type, translucent, clipped or under an effect makes the answer
// false. A group with neither data nor children answers true, as all_of does for an empty range.
bool OvGraphicsStrokesGroup::printsWhole() const
{
    if (mPolygonData)
        return true;
    const QList<QGraphicsItem *> children = childItems();
    return std::all_of(children.begin(), children.end(), [](const QGraphicsItem *child) {
        return child->type() == OvGraphicsPolygonItem::Type && child->opacity() == 1
               && !(child->flags() & QGraphicsItem::ItemClipsToShape) && !child->graphicsEffect();
    });
}

// Polygon items are first gathered into a temporary OvPackedPolygons, so that both states of the
// group are printed by the same code.
void OvGraphicsStrokesGroup::print(QPainter *painter) const
{
    // Off a page, or in a scene of another class, the background counts as not light.
    const auto *page = qobject_cast<OvGraphicsScene *>(scene());
    const bool lightBackground = page && page->isLightBackground();
    if (mPolygonData) {
        mPolygonData->print(painter, lightBackground);
        return;
    }
    OvPackedPolygons polygons;
    const QList<QGraphicsItem *> children = childItems();
    for (QGraphicsItem *child : children) {
        if (!child->isVisible())
            continue;
        // The type is not checked here: printsWhole is what rules out other children, so it has to
        // be true before print is called.
        const auto *polygon = static_cast<const OvGraphicsPolygonItem *>(child);
        QPolygonF points = polygon->polygon();
        // An item that was moved or transformed has its points mapped into the group's
        // coordinates: with an offset of (10, 0) the point (2, 3) becomes (12, 3). The others skip
        // the mapping.
        if (!polygon->transform().isIdentity() || !polygon->pos().isNull())
            points = polygon->itemTransform(this).map(points);
        polygons.append(points.constData(), points.size(),
                        {polygon->color(), polygon->colorOnDarkBackground(), polygon->colorOnLightBackground()});
    }
    polygons.print(painter, lightBackground);
}

// Children of other types are passed over, and a kind outside ColorKind changes no item.
void OvGraphicsStrokesGroup::setColor(const QColor &color, int kind)
{
    if (mPolygonData) {
        mPolygonData->setColor(color, kind);
        // The group paints the data itself, so it has to ask for the repaint.
        update();
        return;
    }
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

// The loop does not stop at a match, so of three polygons the third one's colour is returned. The
// current colour is read from the brush, and an unknown kind leaves the result invalid.
QColor OvGraphicsStrokesGroup::color(int kind) const
{
    if (mPolygonData)
        return mPolygonData->color(kind);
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

// The uuid is held twice, in OvItem and as text in the item's data; changing it here keeps the two
// equal.
void OvGraphicsStrokesGroup::setUuid(const QUuid &uuid)
{
    OvItem::setUuid(uuid);
    setData(OvGraphicsItemData::UuidKey, uuid.toString());
}

// The copy keeps the new uuid its constructor made; this stroke's uuid is not set on it here. A
// stroke held as data is copied as data, without making any items.
OvItem *OvGraphicsStrokesGroup::deepCopy() const
{
    auto *copy = new OvGraphicsStrokesGroup;
    if (mPolygonData) {
        copy->mPolygonData = std::make_unique<OvPackedPolygons>(mPolygonData->copy());
        copy->mPolygonZValue = mPolygonZValue;
        copyItemParameters(copy);
        return copy;
    }
    // The polygons are copied in the group's own coordinates, then the group
    // gets its transform back; the copy takes it in copyItemParameters.
    auto *self = const_cast<OvGraphicsStrokesGroup *>(this);
    const QTransform groupTransform = transform();
    // The transform is off only until the loop is done. A return added in between would leave the
    // original stroke without it.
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

// A copy of another class is left as it is. The copy becomes movable and selectable even when its
// constructor, in presentation mode, had turned both off.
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

// Whatever changes the data's extent must call prepareGeometryChange first, as appendPolygonData
// and makePolygonItems do.
QRectF OvGraphicsStrokesGroup::boundingRect() const
{
    return mPolygonData ? mPolygonData->boundingRect() : QGraphicsItemGroup::boundingRect();
}

// A selected stroke can be hit anywhere in its rectangle, so it is easy to drag; an unselected one
// only on its polygons, which leaves the items seen between them within reach.
QPainterPath OvGraphicsStrokesGroup::shape() const
{
    QPainterPath path;
    if (isSelected()) {
        path.addRect(boundingRect());
        return path;
    }
    if (mPolygonData)
        return mPolygonData->shape();
    // As the data's shape: inside wherever any polygon is.
    path.setFillRule(Qt::WindingFill);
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
    // Above the group, as its polygon items would be.
    if (mPolygonData) {
        // The background is judged as in print. Polygon items need nothing here, since the scene
        // paints children itself.
        const auto *page = qobject_cast<OvGraphicsScene *>(scene());
        mPolygonData->paint(painter, page && page->isLightBackground());
    }
}

// The toolkit's own press handling, which selects a selectable item and ignores the event
// otherwise, is not run: the delegate alone deals with the press.
void OvGraphicsStrokesGroup::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    delegate()->mousePressEvent(event);
}

// The toolkit's dragging runs only when the delegate does not take the move.
void OvGraphicsStrokesGroup::mouseMoveEvent(QGraphicsSceneMouseEvent *event)
{
    if (!delegateTakesMouseMove(event))
        QGraphicsItemGroup::mouseMoveEvent(event);
}

// Both get the release, the delegate first, so the toolkit can end a drag that it carried out
// itself.
void OvGraphicsStrokesGroup::mouseReleaseEvent(QGraphicsSceneMouseEvent *event)
{
    delegateMouseRelease(event);
    QGraphicsItemGroup::mouseReleaseEvent(event);
}

// For changes still to be made the toolkit applies the value returned here, so the delegate's
// answer, not the original value, is passed on.
QVariant OvGraphicsStrokesGroup::itemChange(GraphicsItemChange change, const QVariant &value)
{
    const QVariant answer = delegateItemChange(change, value);
    return QGraphicsItemGroup::itemChange(change, answer);
}
