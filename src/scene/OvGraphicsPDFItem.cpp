/*
 * Puts one page of a PDF file on the board by joining the page-drawing base class to the board's
 * item parts. The constructor tags the item and gives it a delegate. Mouse presses and moves then
 * reach the base class only when the delegate does not take them, while a release goes to both.
 */
#include "scene/OvGraphicsPDFItem.h"

#include "delegates/OvGraphicsItemDelegate.h"
#include "scene/OvGraphicsScene.h"

OvGraphicsPDFItem::OvGraphicsPDFItem(PDFRenderer *renderer, int pageNumber, QGraphicsItem *parent)
    : GraphicsPDFItem(renderer, pageNumber, parent)
{
    // A podcast rendering leaves out items that have no number under this key.
    setData(OvGraphicsItemData::LayerTypeKey, OvItemLayerType::ObjectLayer);
    setData(OvGraphicsItemData::ZLayerScopeKey, OvZLayerScope::BackgroundScope);
    auto *delegate = new OvGraphicsItemDelegate(this, nullptr, true, false, false, false);
    setDelegate(delegate);
    delegate->createControls();
}

OvGraphicsPDFItem::~OvGraphicsPDFItem() = default;

void OvGraphicsPDFItem::setUuid(const QUuid &uuid)
{
    OvItem::setUuid(uuid);
    // The uuid is held twice, so that code with a plain QGraphicsItem pointer can read it too.
    setData(OvGraphicsItemData::UuidKey, uuid.toString());
}

void OvGraphicsPDFItem::setRenderingQuality(int quality)
{
    OvItem::setRenderingQuality(quality);
    // High quality paints the page afresh each time; other settings let the toolkit reuse a bitmap
    // at device resolution.
    setCacheMode(quality == RenderingQualityHigh ? QGraphicsItem::NoCache : QGraphicsItem::DeviceCoordinateCache);
}

OvGraphicsScene *OvGraphicsPDFItem::scene()
{
    return qobject_cast<OvGraphicsScene *>(GraphicsPDFItem::scene());
}

OvItem *OvGraphicsPDFItem::deepCopy() const
{
    auto *copy = new OvGraphicsPDFItem(renderer(), pageNumber(), parentItem());
    // The copy keeps the original's uuid as well as its renderer and parent.
    copy->setUuid(uuid());
    copyItemParameters(copy);
    return copy;
}

void OvGraphicsPDFItem::copyItemParameters(OvItem *copy) const
{
    auto *item = dynamic_cast<OvGraphicsPDFItem *>(copy);
    if (!item)
        return;
    copyCommonParameters(this, item, false);
}

void OvGraphicsPDFItem::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    if (!delegateTakesMousePress(event))
        GraphicsPDFItem::mousePressEvent(event);
}

void OvGraphicsPDFItem::mouseMoveEvent(QGraphicsSceneMouseEvent *event)
{
    if (!delegateTakesMouseMove(event))
        GraphicsPDFItem::mouseMoveEvent(event);
}

void OvGraphicsPDFItem::mouseReleaseEvent(QGraphicsSceneMouseEvent *event)
{
    delegateMouseRelease(event);
    GraphicsPDFItem::mouseReleaseEvent(event);
}

QVariant OvGraphicsPDFItem::itemChange(GraphicsItemChange change, const QVariant &value)
{
    // The delegate may replace the value; the base class sees only its answer.
    const QVariant answer = delegateItemChange(change, value);
    return GraphicsPDFItem::itemChange(change, answer);
}
