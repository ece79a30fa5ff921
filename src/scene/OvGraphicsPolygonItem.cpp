#include "scene/OvGraphicsPolygonItem.h"

#include "app/OvGeometryUtils.h"
#include "scene/OvGraphicsScene.h"
#include "scene/OvGraphicsStroke.h"

#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QRandomGenerator>

OvGraphicsPolygonItem::OvGraphicsPolygonItem(QGraphicsItem *parent)
    : QGraphicsPolygonItem(parent)
{
    initialize();
}

OvGraphicsPolygonItem::OvGraphicsPolygonItem(const QPolygonF &polygon, QGraphicsItem *parent)
    : QGraphicsPolygonItem(polygon, parent)
{
    initialize();
}

OvGraphicsPolygonItem::OvGraphicsPolygonItem(const QLineF &line, qreal width)
    : QGraphicsPolygonItem(OvGeometryUtils::lineToPolygon(line, width))
    , mSourceLine(line)
    , mNominalWidth(width)
    , mHasNominalLine(true)
{
    initialize();
}

QUuid OvGraphicsPolygonItem::newUuid()
{
    // A page holds polygons by the ten thousand and each gets one whenever it
    // is drawn or read: they come from the toolkit's generator seeded by the
    // system, not from the system's own source, which is slow to ask so often.
    quint64 bits[2];
    QRandomGenerator::global()->fillRange(bits);
    QByteArray bytes(reinterpret_cast<const char *>(bits), sizeof bits);
    bytes[6] = char((bytes[6] & 0x0F) | 0x40);
    bytes[8] = char((bytes[8] & 0x3F) | 0x80);
    return QUuid::fromRfc4122(bytes);
}

void OvGraphicsPolygonItem::initialize()
{
    setData(OvGraphicsItemData::ZLayerScopeKey, OvZLayerScope::DrawingScope);
    setUuid(newUuid());
}

OvGraphicsPolygonItem::~OvGraphicsPolygonItem()
{
    setStroke(nullptr);
}

void OvGraphicsPolygonItem::setStroke(OvGraphicsStroke *stroke)
{
    if (mStroke && mStroke != stroke) {
        mStroke->remove(this);
        if (mStroke->polygons().isEmpty())
            delete mStroke;
    }
    // A polygon lies in the list of its own stroke only.
    const bool joins = stroke && stroke != mStroke;
    mStroke = stroke;
    if (joins)
        mStroke->appendPolygon(this);
    else if (mStroke)
        mStroke->addPolygon(this);
}

// The brush and the outline of a colour. The polygons of a stroke come one
// after another in one colour, drawn or read: they share those of the last
// colour asked for, as the toolkit's shared values allow, rather than each
// holding copies of its own.
QBrush OvGraphicsPolygonItem::fillOf(const QColor &color)
{
    thread_local QBrush last;
    if (last.style() != Qt::SolidPattern || last.color() != color)
        last = QBrush(color);
    return last;
}

namespace {

QPen lastPenOf(const QColor &color)
{
    thread_local QPen last(Qt::NoPen);
    if (last.style() != Qt::SolidLine || last.color() != color)
        last = QPen(color);
    return last;
}

} // namespace

QPen OvGraphicsPolygonItem::outlineOf(const QColor &color)
{
    const qreal alpha = color.alphaF();
    if (alpha >= 1)
        return QPen(Qt::NoPen);
    // A faint outline hides the seams between the segments of a translucent
    // stroke without darkening their edges.
    qreal penAlpha;
    if (alpha >= 0.2 && alpha < 0.6)
        penAlpha = alpha / 12;
    else if (alpha < 0.2 || (alpha >= 0.6 && alpha < 0.8))
        penAlpha = alpha / 5;
    else
        penAlpha = alpha / 2;
    QColor penColor(color);
    penColor.setAlphaF(penAlpha);
    return lastPenOf(penColor);
}

void OvGraphicsPolygonItem::setColor(const QColor &color)
{
    setBrush(fillOf(color));
    mHasAlpha = color.alphaF() < 1;
    setPen(outlineOf(color));
}

QColor OvGraphicsPolygonItem::color() const
{
    return brush().color();
}

void OvGraphicsPolygonItem::subtract(OvGraphicsPolygonItem *other)
{
    if (!boundingRect().intersects(other->boundingRect()))
        return;
    // The polygon difference rewrites the outline even when nothing is cut
    // away, so polygons that only share the rectangle are left as they are.
    QPainterPath mine;
    mine.addPolygon(polygon());
    QPainterPath theirs;
    theirs.addPolygon(other->polygon());
    if (!mine.intersects(theirs))
        return;
    const QPolygonF remainder = polygon().subtracted(other->polygon());
    if (remainder != polygon()) {
        mHasNominalLine = false;
        setPolygon(remainder);
    }
}

void OvGraphicsPolygonItem::setUuid(const QUuid &uuid)
{
    OvItem::setUuid(uuid);
    setData(OvGraphicsItemData::UuidKey, uuid.toString());
}

OvItem *OvGraphicsPolygonItem::deepCopy() const
{
    auto *copy = new OvGraphicsPolygonItem(polygon());
    copyItemParameters(copy);
    copy->setStroke(new OvGraphicsStroke);
    return copy;
}

void OvGraphicsPolygonItem::copyItemParameters(OvItem *copy) const
{
    auto *polygonCopy = dynamic_cast<OvGraphicsPolygonItem *>(copy);
    if (!polygonCopy)
        return;
    polygonCopy->mSourceLine = mSourceLine;
    polygonCopy->mNominalWidth = mNominalWidth;
    polygonCopy->mHasNominalLine = mHasNominalLine;
    polygonCopy->setTransform(transform());
    polygonCopy->setBrush(brush());
    polygonCopy->setPen(pen());
    polygonCopy->mHasAlpha = mHasAlpha;
    polygonCopy->mColorOnDarkBackground = mColorOnDarkBackground;
    polygonCopy->mColorOnLightBackground = mColorOnLightBackground;
    polygonCopy->setData(OvGraphicsItemData::LayerTypeKey, data(OvGraphicsItemData::LayerTypeKey));
}

OvGraphicsScene *OvGraphicsPolygonItem::scene()
{
    return qobject_cast<OvGraphicsScene *>(QGraphicsPolygonItem::scene());
}

QPainterPath OvGraphicsPolygonItem::shape() const
{
    // The toolkit derives the bounding rectangle of an outlined polygon from
    // its shape, so the rectangle is made here: the polygon's and half the pen.
    QRectF bounds = polygon().boundingRect();
    if (pen().style() != Qt::NoPen) {
        const qreal half = pen().widthF() / 2;
        bounds.adjust(-half, -half, half, half);
    }
    QPainterPath path;
    path.addRect(bounds);
    return path;
}

void OvGraphicsPolygonItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget)
{
    // On white, overlapping translucent ink keeps the darker colour instead
    // of adding up.
    const auto *page = qobject_cast<OvGraphicsScene *>(QGraphicsPolygonItem::scene());
    if (mHasAlpha && page && page->isLightBackground())
        painter->setCompositionMode(QPainter::CompositionMode_Darken);
    QGraphicsPolygonItem::paint(painter, option, widget);
}
