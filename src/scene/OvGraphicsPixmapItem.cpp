/*
 * Shows a raster picture as a board item that can be copied, moved by its delegate's rules and
 * dragged out. Each mouse press first refreshes the drag payload from the current pixmap, then
 * offers the event to the delegate, and falls back to the toolkit's handling if the delegate
 * declines.
 */
#include "scene/OvGraphicsPixmapItem.h"

#include "delegates/OvGraphicsItemDelegate.h"
#include "scene/OvGraphicsScene.h"

#include <QMimeData>
#include <QStyleOptionGraphicsItem>

OvGraphicsPixmapItem::OvGraphicsPixmapItem(QGraphicsItem *parent)
    : QGraphicsPixmapItem(parent)
{
    auto *delegate = new OvGraphicsItemDelegate(this, nullptr, true, false, true, true);
    setDelegate(delegate);
    delegate->createControls();
    delegate->setFlippable(true);
    delegate->setRotatable(true);
    delegate->setCanHaveAction(true);

    setData(OvGraphicsItemData::LayerTypeKey, OvItemLayerType::ObjectLayer);
    setTransformationMode(Qt::SmoothTransformation);
    setData(OvGraphicsItemData::ZLayerScopeKey, OvZLayerScope::ObjectScope);
    // Without this flag the toolkit does not report position and transform changes to itemChange,
    // so the delegate would miss them.
    setFlag(QGraphicsItem::ItemSendsGeometryChanges, true);
    // A new picture has an identity at once; deepCopy and other callers may overwrite it.
    setUuid(QUuid::createUuid());
}

OvGraphicsPixmapItem::~OvGraphicsPixmapItem() = default;

void OvGraphicsPixmapItem::setUuid(const QUuid &uuid)
{
    OvItem::setUuid(uuid);
    setData(OvGraphicsItemData::UuidKey, uuid.toString());
}

OvGraphicsScene *OvGraphicsPixmapItem::scene()
{
    return qobject_cast<OvGraphicsScene *>(QGraphicsPixmapItem::scene());
}

OvItem *OvGraphicsPixmapItem::deepCopy() const
{
    auto *copy = new OvGraphicsPixmapItem;
    // Replaces the random uuid from the constructor, so original and copy share one identity.
    copy->setUuid(uuid());
    copyItemParameters(copy);
    return copy;
}

void OvGraphicsPixmapItem::copyItemParameters(OvItem *copy) const
{
    auto *item = dynamic_cast<OvGraphicsPixmapItem *>(copy);
    if (!item)
        return;
    item->setPixmap(pixmap());
    // The copy names the same file in the document; the file itself is not duplicated.
    item->setStoredFile(mStoredFile);
    copyCommonParameters(this, item, true);
    copyItemAction(this, item);
}

void OvGraphicsPixmapItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget)
{
    // The delegate's frame shows the selection, not the toolkit's outline.
    QStyleOptionGraphicsItem unselected(*option);
    unselected.state &= ~QStyle::State_Selected;
    QGraphicsPixmapItem::paint(painter, &unselected, widget);
}

QPixmap OvGraphicsPixmapItem::dragPicture(const QPixmap &picture)
{
    // A null picture has width 0, which would make k zero and the divisions below meaningless.
    if (picture.isNull())
        return QPixmap();
    // k is the shrink factor to a width of 100: a 300 by 200 picture gives k = 3 and, with the
    // height cut to whole pixels, 100 by 66. Pictures narrower than 100 are enlarged, as k is then
    // below 1.
    const double k = picture.width() / 100.0;
    const QSize size(int(picture.width() / k), int(picture.height() / k));
    return picture.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

void OvGraphicsPixmapItem::prepareDrag(OvGraphicsItemDelegate *delegate, const QImage &image)
{
    if (!delegate)
        return;
    auto *payload = new QMimeData;
    payload->setImageData(image);
    delegate->setMimeData(payload);
    delegate->setDragPixmap(dragPicture(QPixmap::fromImage(image)));
}

void OvGraphicsPixmapItem::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    // Must come before the delegate sees the press, so that a drag starting from it carries the
    // present picture.
    prepareDrag(delegate(), pixmap().toImage());
    if (!delegateTakesMousePress(event))
        QGraphicsPixmapItem::mousePressEvent(event);
}

void OvGraphicsPixmapItem::mouseMoveEvent(QGraphicsSceneMouseEvent *event)
{
    if (!delegateTakesMouseMove(event))
        QGraphicsPixmapItem::mouseMoveEvent(event);
}

void OvGraphicsPixmapItem::mouseReleaseEvent(QGraphicsSceneMouseEvent *event)
{
    // Unlike press and move, the release goes to both, so neither is left waiting for the end of a
    // press it handled.
    delegateMouseRelease(event);
    QGraphicsPixmapItem::mouseReleaseEvent(event);
}

QVariant OvGraphicsPixmapItem::itemChange(GraphicsItemChange change, const QVariant &value)
{
    const QVariant answer = delegateItemChange(change, value);
    return QGraphicsPixmapItem::itemChange(change, answer);
}
