/*
 * Keeps the fill, stroke and identity that the editable shapes share, and sets up their delegate.
 * Whether a shape has a fill or a stroke is not stored but read from its brush and pen, so the
 * setters first ask hasFillColor() or hasStrokeColor() and then change a copy of the brush or pen
 * and set it back. A new shape has neither until the initialize methods or a direct setBrush() or
 * setPen() give it one. Item changes pass through the delegate before they reach the toolkit's
 * base class.
 */
#include "delegates/OvAbstractGraphicsItem.h"

#include "delegates/OvGraphicsDelegateFrame.h"
#include "delegates/OvGraphicsItemDelegate.h"
#include "scene/OvGraphicsScene.h"

#include <QImage>
#include <QLinearGradient>
#include <QPainter>

namespace {
// The frame of a shape only moves and rotates it; its own handles resize it.
const int moveAndRotateOnly = 3;

QBitmap bitmapOf(const QImage &pattern)
{
    return QBitmap::fromImage(pattern, Qt::AutoColor);
}

// Every pixel starts at index 0; the pattern builders then mark theirs with index 1.
QImage emptyPattern(int side)
{
    QImage image(side, side, QImage::Format_Mono);
    image.setColor(0, 0);
    image.setColor(1, 1);
    image.fill(0);
    return image;
}
}

OvAbstractGraphicsItem::OvAbstractGraphicsItem(QGraphicsItem *parent)
    : QAbstractGraphicsShapeItem(parent)
{
    auto *delegate = new OvGraphicsItemDelegate(this, nullptr, true, false, false, false);
    setDelegate(delegate);
    delegate->createControls();
    delegate->setFlippable(false);
    delegate->setRotatable(true);
    delegate->setCanHaveAction(true);
    delegate->setCanFlipHorizontally(true);
    delegate->setCanFlipVertically(true);
    if (delegate->frame())
        delegate->frame()->setOperationMode(moveAndRotateOnly);

    // With this pen hasStrokeColor() is false, where the toolkit's default pen would count as a
    // stroke.
    setPen(noStrokePen());
    setUuid(QUuid::createUuid());
    setData(OvGraphicsItemData::LayerTypeKey, OvItemLayerType::ObjectLayer);
    setData(OvGraphicsItemData::ZLayerScopeKey, OvZLayerScope::ObjectScope);
    // Without this flag Qt does not report position and transform changes to itemChange(), and the
    // delegate would not hear of them.
    setFlag(QGraphicsItem::ItemSendsGeometryChanges, true);
    setFlag(QGraphicsItem::ItemIsSelectable, true);
    setFlag(QGraphicsItem::ItemIsMovable, true);
    setFlag(QGraphicsItem::ItemIsFocusable, true);
}

void OvAbstractGraphicsItem::setUuid(const QUuid &uuid)
{
    OvItem::setUuid(uuid);
    // The item data holds the uuid as a string too, so both must change together; setting only one
    // would leave two identities.
    setData(OvGraphicsItemData::UuidKey, uuid.toString());
}

OvGraphicsScene *OvAbstractGraphicsItem::scene()
{
    // Null when the item is in no scene or in a scene of another class.
    return qobject_cast<OvGraphicsScene *>(QGraphicsItem::scene());
}

void OvAbstractGraphicsItem::copyItemParameters(OvItem *copy) const
{
    // A copy of another kind is left untouched. The uuid is not passed on, so the copy keeps the
    // one its own constructor made.
    auto *item = dynamic_cast<OvAbstractGraphicsItem *>(copy);
    if (!item)
        return;
    item->setPos(pos());
    item->setTransform(transform());
    item->setFlag(QGraphicsItem::ItemIsMovable, true);
    item->setFlag(QGraphicsItem::ItemIsSelectable, true);
    item->setData(OvGraphicsItemData::LayerTypeKey, data(OvGraphicsItemData::LayerTypeKey));
    item->setData(OvGraphicsItemData::LockedKey, data(OvGraphicsItemData::LockedKey));
    // Each copy gets an action of its own (a sound is copied into the
    // document), so removing one shape's action never leaves the other with
    // a dangling one.
    copyItemAction(this, item);
    item->setBrush(brush());
    item->setPen(pen());
}

void OvAbstractGraphicsItem::setStyle(Qt::BrushStyle brushStyle, Qt::PenStyle penStyle)
{
    // Without these tests a new style would make an absent fill or stroke appear: a dotted pen,
    // for example, no longer equals noStrokePen().
    if (hasFillColor()) {
        QBrush b = brush();
        b.setStyle(brushStyle);
        setBrush(b);
    }
    if (hasStrokeColor()) {
        QPen p = pen();
        p.setStyle(penStyle);
        setPen(p);
    }
}

void OvAbstractGraphicsItem::setStrokeStyle(Qt::PenStyle penStyle)
{
    setStyle(brush().style(), penStyle);
}

void OvAbstractGraphicsItem::setFillStyle(Qt::BrushStyle brushStyle)
{
    setStyle(brushStyle, pen().style());
}

void OvAbstractGraphicsItem::setFillColor(const QColor &color)
{
    if (!hasFillColor())
        return;
    QBrush b = brush();
    b.setColor(color);
    setBrush(b);
}

void OvAbstractGraphicsItem::setStrokeColor(const QColor &color)
{
    if (!hasStrokeColor())
        return;
    QPen p = pen();
    p.setColor(color);
    setPen(p);
}

void OvAbstractGraphicsItem::setStrokeSize(int size)
{
    if (!hasStrokeColor())
        return;
    QPen p = pen();
    p.setWidth(size);
    setPen(p);
}

void OvAbstractGraphicsItem::setFillPattern(int pattern)
{
    // The number is kept even when the shape has no fill, so fillPattern() reports the last
    // request, not what is painted. A one-bit texture is drawn in the brush's colour, which
    // setTexture() leaves as it was.
    mFillPattern = pattern;
    if (!hasFillColor())
        return;
    QBrush b = brush();
    if (pattern == DiagonalPattern)
        b.setTexture(createDiagonalPattern());
    else if (pattern == DensePattern)
        b.setTexture(createDensePattern());
    // Any other number keeps the texture the brush has.
    setBrush(b);
}

void OvAbstractGraphicsItem::initializeStrokeProperty()
{
    // Replaces the whole pen, so it also gives a stroke to a shape that the stroke setters would
    // skip.
    setPen(QPen(QBrush(Qt::black), 1, Qt::SolidLine));
}

void OvAbstractGraphicsItem::initializeFillingProperty()
{
    setBrush(QBrush(Qt::black, Qt::SolidPattern));
}

bool OvAbstractGraphicsItem::hasFillColor() const
{
    // A texture or a gradient counts as a fill too, since its style differs from that of an empty
    // brush.
    return brush() != QBrush();
}

bool OvAbstractGraphicsItem::hasStrokeColor() const
{
    return pen() != noStrokePen();
}

bool OvAbstractGraphicsItem::hasGradient() const
{
    return brush().gradient() != nullptr;
}

QRectF OvAbstractGraphicsItem::adjustBoundingRect(const QRectF &rect) const
{
    if (!hasStrokeColor())
        return rect;
    // Half of the stroke lies outside the outline. The division is in whole units: width 6 adds 3
    // on each side, width 1 adds 0.
    const int margin = pen().width() / 2;
    return rect.adjusted(-margin, -margin, margin, margin);
}

void OvAbstractGraphicsItem::applyStyle(QPainter *painter) const
{
    // For a missing stroke or fill the painter keeps the pen or brush it came with.
    if (hasStrokeColor())
        painter->setPen(pen());
    if (hasFillColor())
        painter->setBrush(brush());
}

void OvAbstractGraphicsItem::rebuildGradient(const QPointF &start, const QPointF &end)
{
    const QGradient *old = brush().gradient();
    if (!old || old->stops().isEmpty())
        return;
    // The stops are copied out before setBrush() replaces the brush that holds the old gradient.
    const QGradientStops stops = old->stops();
    QLinearGradient gradient(start, end);
    gradient.setColorAt(0, stops.first().second);
    // The second stop is taken by index: a third one is dropped, and a single stop colours both
    // ends alike.
    gradient.setColorAt(1, stops.size() > 1 ? stops.at(1).second : stops.first().second);
    setBrush(QBrush(gradient));
}

QBitmap OvAbstractGraphicsItem::createDiagonalPattern()
{
    const int side = 20;
    QImage image = emptyPattern(side);
    // Draws a band two pixels wide from top right to bottom left: row 0 sets columns 19 and 18,
    // row 1 sets 18 and 17. Row 19 sets column 0 alone, since its neighbour would be column -1.
    for (int k = 0; k < side; ++k) {
        image.setPixel(side - 1 - k, k, 1);
        if (k < side - 1)
            image.setPixel(side - 2 - k, k, 1);
    }
    // Joins the band with the tile below and to the right.
    image.setPixel(side - 1, side - 1, 1);
    return bitmapOf(image);
}

QBitmap OvAbstractGraphicsItem::createDensePattern()
{
    QImage image = emptyPattern(10);
    // Makes a 5 by 5 blob without its corners, centred on (5, 5): three pixels in rows 3 and 7,
    // five in each of rows 4 to 6.
    for (int column = 4; column <= 6; ++column) {
        image.setPixel(column, 3, 1);
        image.setPixel(column, 7, 1);
    }
    for (int row = 4; row <= 6; ++row)
        for (int column = 3; column <= 7; ++column)
            image.setPixel(column, row, 1);
    return bitmapOf(image);
}

QVariant OvAbstractGraphicsItem::itemChange(GraphicsItemChange change, const QVariant &value)
{
    // The base class receives the delegate's answer instead of the original value, so the delegate
    // can alter a change that Qt lets a handler adjust, such as a new position.
    const QVariant answer = delegateItemChange(change, value);
    return QAbstractGraphicsShapeItem::itemChange(change, answer);
}
