// Reads the editable shapes of a page: "rect", "ellipse" and "polyline"
// elements with their marker attributes, and the "linearGradient" that
// fills the shape after it.

#include "storage/OvSvgSubsetReader.h"

#include "delegates/Ov1HEditableGraphicsCircleItem.h"
#include "delegates/Ov1HEditableGraphicsSquareItem.h"
#include "delegates/Ov3HEditableGraphicsEllipseItem.h"
#include "delegates/Ov3HEditableGraphicsRectItem.h"
#include "delegates/OvEditableGraphicsLineItem.h"
#include "delegates/OvEditableGraphicsRegularShapeItem.h"
#include "delegates/OvGraphicsFreehandItem.h"
#include "delegates/OvGraphicsItemDelegate.h"
#include "delegates/OvShapeFactory.h"
#include "documents/OvDocumentProxy.h"
#include "scene/OvGraphicsScene.h"
#include "scene/OvItemEnums.h"
#include "storage/OvSvgSubsetNames.h"

#include <QDebug>

#include <cmath>

using namespace OvSvgSubsetNames;

namespace {
// Far beyond any page; a damaged file's huge or endless sizes are cut to it,
// so no shape asks for more than the painter can draw.
const qreal maximumShapeExtent = 1e6;
// More corners than any regular polygon the shape tool offers; a damaged
// count beyond it would only cost memory.
const int maximumVertexCount = 1000;

// Infinite values and NaN come out as 0, not as the limit. A finite value is clamped, so 5e7 gives
// 1000000 while -12.5 stays as it is.
qreal boundedNumber(double value)
{
    // Tested before the clamping, because NaN compares false with both bounds and qBound could not
    // place it.
    if (!std::isfinite(value))
        return 0;
    return qBound(-maximumShapeExtent, value, maximumShapeExtent);
}

// Only the file's text is lowered, so "TRUE" matches as long as trueValue itself is in lower case.
// An absent attribute reads as empty text and counts as not set.
bool isTrue(const QStringRef &value)
{
    return value.toString().toLower() == trueValue;
}
}

// A present attribute that is no number gives 0, not the fallback: width="abc" makes a rectangle 0
// wide, a missing width one of 100. The fallback itself is returned unbounded. With ownNamespace
// the name is looked up in the document namespace, otherwise as a plain SVG attribute.
qreal OvSvgSubsetAdaptor::OvSvgSubsetReader::shapeNumber(const QString &name, qreal fallback, bool ownNamespace) const
{
    const QXmlStreamAttributes attributes = mReader.attributes();
    const bool present = ownNamespace ? attributes.hasAttribute(OvDocumentProxy::documentNamespaceUri, name)
                                      : attributes.hasAttribute(name);
    if (!present)
        return fallback;
    const QStringRef text = ownNamespace ? attributes.value(OvDocumentProxy::documentNamespaceUri, name)
                                         : attributes.value(name);
    return boundedNumber(text.toDouble());
}

// Looks in the document namespace alone. Text that is no whole number gives 0 rather than the
// fallback, and the result is not bounded, so a caller that sizes something by it has to clamp it,
// as readRegularShape does.
int OvSvgSubsetAdaptor::OvSvgSubsetReader::shapeInteger(const QString &name, int fallback) const
{
    const QXmlStreamAttributes attributes = mReader.attributes();
    if (!attributes.hasAttribute(OvDocumentProxy::documentNamespaceUri, name))
        return fallback;
    return attributes.value(OvDocumentProxy::documentNamespaceUri, name).toInt();
}

void OvSvgSubsetAdaptor::OvSvgSubsetReader::readRectElement(qreal zValue, const QUuid &uuid)
{
    // The page's own background "rect" carries no marker and is no shape.
    if (!mScene || !isTrue(mReader.attributes().value(OvDocumentProxy::documentNamespaceUri, shapeRectAttribute)))
        return;
    // A square shares the element and the first mark with the rectangle; this second mark alone
    // tells them apart.
    const bool square = isTrue(mReader.attributes().value(OvDocumentProxy::documentNamespaceUri, isSquareAttribute));
    // Becomes the outline colour in readShapeStyle when the element has no "stroke".
    const QColor color = defaultColor();
    placeShape(square ? readSquare(color) : readRectangle(color), zValue, uuid);
}

void OvSvgSubsetAdaptor::OvSvgSubsetReader::readEllipseElement(qreal zValue, const QUuid &uuid)
{
    // As with "rect", an ellipse without the document's own mark is passed over, and so is one
    // that comes before there is a scene.
    if (!mScene
        || !isTrue(mReader.attributes().value(OvDocumentProxy::documentNamespaceUri, shapeEllipseAttribute)))
        return;
    const bool circle = isTrue(mReader.attributes().value(OvDocumentProxy::documentNamespaceUri, isCircleAttribute));
    const QColor color = defaultColor();
    placeShape(circle ? readCircle(color) : readEllipse(color), zValue, uuid);
}

void OvSvgSubsetAdaptor::OvSvgSubsetReader::readShapePolyline(qreal zValue, const QUuid &uuid)
{
    if (!mScene)
        return;
    // The mark holds the item type number that the writer took from the shape, so these numbers
    // are part of the file format. A missing mark reads as 0.
    const int type = shapeInteger(shapePathAttribute, 0);
    // A regular shape is read apart because its vertex count and start point go into its
    // constructor, while the other kinds are filled point by point.
    if (type == OvGraphicsItemType::RegularShapeItemType)
        placeShape(readRegularShape(defaultColor()), zValue, uuid);
    else
        placeShape(readPathShape(defaultColor(), type), zValue, uuid);
}

void OvSvgSubsetAdaptor::OvSvgSubsetReader::readLinearGradientElement(qreal, const QUuid &)
{
    // This moves the reader on through the "stop" elements inside the gradient. A second gradient
    // before the next shape replaces the first one.
    mPendingGradient = readLinearGradient();
    mGradientPending = true;
}

// Runs after the shape's own reader has set geometry and style, because the gradient needs the
// finished box and has to replace the brush that readShapeStyle set.
void OvSvgSubsetAdaptor::OvSvgSubsetReader::placeShape(OvAbstractGraphicsItem *item, qreal zValue, const QUuid &uuid)
{
    // A path of unknown type arrives here as null; nothing is placed, and a pending gradient goes
    // on waiting.
    if (!item)
        return;
    if (mGradientPending) {
        // The file's gradient has colours but no usable extent, so it is stretched over the shape
        // from left to right: a box from (0, 0) to (200, 80) gives a start of (0, 0) and a final
        // stop of (200, 0).
        const QRectF box = item->boundingRect();
        mPendingGradient.setStart(box.topLeft());
        mPendingGradient.setFinalStop(box.topRight());
        item->setBrush(QBrush(mPendingGradient));
        // Cleared so that one gradient fills one shape and does not spill over to those after it.
        mGradientPending = false;
    }
    placeItem(item, zValue, uuid, true);
}

OvAbstractGraphicsItem *OvSvgSubsetAdaptor::OvSvgSubsetReader::readRectangle(const QColor &defaultColor)
{
    auto *item = new Ov3HEditableGraphicsRectItem;
    // "x" and "y" are left unread, since the transform holds the place.
    item->setRect(QRectF(0, 0, shapeNumber(widthAttribute, 100), shapeNumber(heightAttribute, 100)));
    readShapeStyle(item, defaultColor);
    return item;
}

OvAbstractGraphicsItem *OvSvgSubsetAdaptor::OvSvgSubsetReader::readSquare(const QColor &defaultColor)
{
    auto *item = new Ov1HEditableGraphicsSquareItem;
    // The width serves for both sides and "height" is ignored, so the item is square whatever the
    // file says. A missing width gives 0 here, unlike the 100 of a rectangle.
    const qreal side = shapeNumber(widthAttribute, 0);
    item->setRect(QRectF(0, 0, side, side));
    readShapeStyle(item, defaultColor);
    return item;
}

OvAbstractGraphicsItem *OvSvgSubsetAdaptor::OvSvgSubsetReader::readEllipse(const QColor &defaultColor)
{
    auto *item = new Ov3HEditableGraphicsEllipseItem;
    // The file holds radii and the item wants a box, hence the doubling: rx 30 and ry 20 give a
    // box of 60 by 40 whose centre is (30, 20). "cx" and "cy" are not read.
    item->setRect(QRectF(0, 0, 2 * shapeNumber(rxAttribute, 100), 2 * shapeNumber(ryAttribute, 100)));
    readShapeStyle(item, defaultColor);
    return item;
}

OvAbstractGraphicsItem *OvSvgSubsetAdaptor::OvSvgSubsetReader::readCircle(const QColor &defaultColor)
{
    auto *item = new Ov1HEditableGraphicsCircleItem;
    // "rx" stands for both radii; "ry" is ignored, so the result is a circle even if the two
    // differ.
    const qreal radius = shapeNumber(rxAttribute, 100);
    item->setRect(QRectF(0, 0, 2 * radius, 2 * radius));
    readShapeStyle(item, defaultColor);
    return item;
}

OvAbstractGraphicsItem *OvSvgSubsetAdaptor::OvSvgSubsetReader::readPathShape(const QColor &defaultColor, int type)
{
    const QXmlStreamAttributes attributes = mReader.attributes();
    OvAbstractGraphicsPathItem *item = nullptr;
    switch (type) {
    case OvGraphicsItemType::ShapeItemType: item = new OvEditableGraphicsLineItem; break;
    case OvGraphicsItemType::EditablePolygonItemType: item = new OvEditableGraphicsPolygonItem; break;
    case OvGraphicsItemType::FreehandItemType: {
        // A stored path is drawn: it shows no capture circles.
        auto *freehand = new OvGraphicsFreehandItem;
        // Switched off before any point is added below.
        freehand->setCreationMode(false);
        item = freehand;
        break;
    }
    default:
        qWarning() << "cannot make sense of 'points' value " << attributes.value(pointsAttribute).toString();
        return nullptr;
    }
    // Points are added in file order, which is the order in which the path runs.
    for (const QPointF &point : readShapePoints())
        item->addPoint(point);
    // The arrow types are set only when written. The writer leaves out a type of 0, and the item
    // then keeps what its constructor gave it.
    if (hasShapeAttribute(startArrowTypeAttribute))
        item->setStartArrowType(shapeInteger(startArrowTypeAttribute, 0));
    if (hasShapeAttribute(endArrowTypeAttribute))
        item->setEndArrowType(shapeInteger(endArrowTypeAttribute, 0));
    readShapeStyle(item, defaultColor);
    return item;
}

OvAbstractGraphicsItem *OvSvgSubsetAdaptor::OvSvgSubsetReader::readRegularShape(const QColor &defaultColor)
{
    // shapeInteger does not bound its result, so it is done here: -3 becomes 0 and 5000 becomes
    // 1000.
    const int count = qBound(0, shapeInteger(nVerticesAttribute, 0), maximumVertexCount);
    // These values have no SVG counterpart and lie in the document namespace, hence the true;
    // without it they would be looked up by plain name and fall back to 0.
    const QPointF start(shapeNumber(startPointXAttribute, 0, true), shapeNumber(startPointYAttribute, 0, true));
    auto *item = new OvEditableGraphicsRegularShapeItem(count, start);
    item->setCenter(QPointF(shapeNumber(cCenterXAttribute, 0, true), shapeNumber(cCenterYAttribute, 0, true)));
    item->setRadius(shapeNumber(cRadiusAttribute, 0, true));
    // The outline as written; count, centre and radius do not recompute it.
    for (const QPointF &point : readShapePoints())
        item->addPoint(point);
    readShapeStyle(item, defaultColor);
    return item;
}

QVector<QPointF> OvSvgSubsetAdaptor::OvSvgSubsetReader::readShapePoints() const
{
    const QXmlStreamAttributes attributes = mReader.attributes();
    if (!attributes.hasAttribute(pointsAttribute)) {
        qWarning() << "cannot make sense of 'points' value " << QString();
        return {};
    }
    // The shared point reader does not apply the shape limit, so both coordinates of the points
    // are bounded afterwards; a point at (2e6, 5) becomes (1e6, 5).
    QVector<QPointF> points = readPoints(attributes.value(pointsAttribute));
    for (QPointF &point : points)
        point = QPointF(boundedNumber(point.x()), boundedNumber(point.y()));
    return points;
}

// Lets a caller tell an absent attribute from one written as 0, which shapeInteger with a fallback
// of 0 cannot.
bool OvSvgSubsetAdaptor::OvSvgSubsetReader::hasShapeAttribute(const QString &name) const
{
    return mReader.attributes().hasAttribute(OvDocumentProxy::documentNamespaceUri, name);
}

QLinearGradient OvSvgSubsetAdaptor::OvSvgSubsetReader::readLinearGradient()
{
    QLinearGradient gradient(0, 0, 1, 0);
    // Both ends start out black, so a gradient with one stop or none still has a colour at either
    // end.
    gradient.setColorAt(0, Qt::black);
    gradient.setColorAt(1, Qt::black);
    // The two "stop" elements inside the gradient give its colours; the
    // elements after a gradient without them stay for the page.
    bool inside = true;
    // The index is also the position: the first stop found colours 0 and the second 1. The
    // "offset" attribute is not read, so the order in the file decides.
    for (int stop = 0; stop < 2 && inside; ++stop) {
        bool found = false;
        // Skips text and other elements until a stop, the gradient's end tag or the end of the
        // data. Testing atEnd keeps a file cut off inside a gradient from looping here forever.
        while (!found && inside && !mReader.atEnd()) {
            mReader.readNext();
            if (mReader.isStartElement() && mReader.name() == stopElement)
                found = true;
            else if (mReader.isEndElement() && mReader.name() == linearGradientElement)
                inside = false;
        }
        if (!found)
            break;
        const QString style = mReader.attributes().value(styleAttribute).toString();
        // "stop-color:rgb(r,g,b);stop-opacity:a"
        const QStringList a = style.split(QLatin1Char(':'));
        QColor color(Qt::black);
        // Splitting "stop-color:rgb(255,0,128);stop-opacity:0.5" at the colons gives "stop-color",
        // "rgb(255,0,128);stop-opacity" and "0.5". With fewer than three parts the stop stays
        // opaque black.
        if (a.size() >= 3) {
            const QStringList c = a.at(1).split(QLatin1Char(';')).value(0).split(QLatin1Char(','));
            if (c.size() >= 3) {
                // The commas leave "rgb(255", "0" and "128)", so the first part is cut at its
                // opening bracket and the last at its closing one. Values beyond 0 to 255 are
                // clamped.
                color = QColor(qBound(0, c.at(0).section(QLatin1Char('('), 1).toInt(), 255), qBound(0, c.at(1).toInt(), 255),
                               qBound(0, c.at(2).section(QLatin1Char(')'), 0, 0).toInt(), 255));
            }
            color.setAlphaF(qBound(0.0, a.at(2).toDouble(), 1.0));
        }
        gradient.setColorAt(stop, color);
    }
    return gradient;
}

void OvSvgSubsetAdaptor::OvSvgSubsetReader::readShapeStyle(OvAbstractGraphicsItem *item, const QColor &defaultColor)
{
    const QXmlStreamAttributes attributes = mReader.attributes();
    // Starts from the item's own pen, so that what the file does not mention, such as the join
    // style, is kept.
    QPen pen = item->pen();
    QColor strokeColor = attributes.hasAttribute(strokeAttribute) ? QColor(attributes.value(strokeAttribute).toString())
                                                                   : defaultColor;
    if (attributes.hasAttribute(strokeOpacityAttribute))
        strokeColor.setAlphaF(qBound(0.0, attributes.value(strokeOpacityAttribute).toDouble(), 1.0));
    pen.setColor(strokeColor);
    // The width is a whole number, as it is written, and 2 when absent.
    pen.setWidth(attributes.hasAttribute(strokeWidthAttribute)
                     ? qBound(0, attributes.value(strokeWidthAttribute).toInt(), int(maximumShapeExtent))
                     : 2);
    // The round cap is tested first because the writer gives such a pen a dash array as well. That
    // array is not parsed: the cap alone brings back the program's own pattern, and setting it
    // makes the pen a custom dash line.
    if (attributes.value(strokeLinecapAttribute).toString().toLower() == roundValue) {
        pen.setCapStyle(Qt::RoundCap);
        pen.setDashPattern(OvShapeFactory::dashPattern());
    } else if (attributes.value(strokeDasharrayAttribute) == dottedDashArray) {
        pen.setStyle(Qt::DotLine);
    }
    item->setPen(pen);

    QBrush brush = item->brush();
    QColor fillColor = attributes.hasAttribute(fillAttribute) ? QColor(attributes.value(fillAttribute).toString())
                                                               : QColor(Qt::transparent);
    const qreal fillOpacity = attributes.hasAttribute(fillOpacityAttribute)
                                  ? attributes.value(fillOpacityAttribute).toDouble()
                                  : 1.0;
    fillColor.setAlphaF(qBound(0.0, fillOpacity, 1.0));
    // The number is a Qt brush style. A gradient shape is written without it, so it leaves here
    // with no fill and gets its gradient in placeShape.
    const int style = shapeInteger(fillStyleAttribute, Qt::NoBrush);
    // Numbers outside Qt's range are refused before the cast below.
    if (style == Qt::NoBrush || style < 0 || style > Qt::TexturePattern) {
        // No fill at all, as it was written.
        brush = QBrush();
    } else {
        brush.setColor(fillColor);
        // The texture itself comes with the pattern number below.
        brush.setStyle(style == Qt::TexturePattern ? Qt::SolidPattern : Qt::BrushStyle(style));
    }
    item->setBrush(brush);
    // Follows setBrush, since a stored texture has so far been given just a solid colour.
    item->setFillPattern(shapeInteger(fillPatternAttribute, 0));

    if (item->delegate())
        item->delegate()->setAction(readItemAction());
    // Set only when the file has the attribute; the text must be exactly "true", as the writer
    // puts it.
    if (hasItemAttribute(lockedAttribute))
        item->setData(OvGraphicsItemData::LockedKey, itemAttribute(lockedAttribute) == QLatin1String("true"));
    // The one place where the shape gets its position; without the attribute it stays where it was
    // built.
    if (attributes.hasAttribute(transformAttribute))
        item->setTransform(transformTextToMatrix(attributes.value(transformAttribute)));
}
