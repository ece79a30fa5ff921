// The editable shapes in the page file: "rect", "ellipse" and "polyline"
// elements marked in the document namespace, each after the
// "linearGradient" of its fill when it has one.

#include "storage/OvSvgSubsetWriter.h"

#include "app/OvStringUtils.h"
#include "delegates/Ov1HEditableGraphicsCircleItem.h"
#include "delegates/Ov1HEditableGraphicsSquareItem.h"
#include "delegates/Ov3HEditableGraphicsEllipseItem.h"
#include "delegates/Ov3HEditableGraphicsRectItem.h"
#include "delegates/OvEditableGraphicsLineItem.h"
#include "delegates/OvEditableGraphicsRegularShapeItem.h"
#include "delegates/OvGraphicsItemDelegate.h"
#include "documents/OvDocumentProxy.h"
#include "scene/OvGraphicsItem.h"
#include "storage/OvSvgSubsetNames.h"

using namespace OvSvgSubsetNames;

namespace {
QString integerText(int value)
{
    return QString::number(value);
}

QString stopStyle(const QColor &color)
{
    // readLinearGradient takes this text apart by its colons, commas and brackets, so the order of
    // the two properties and the absence of further colons are part of the format. Opaque red
    // starts as "stop-color:rgb(255,0,0)" with its opacity after the second colon.
    return QStringLiteral("stop-color:rgb(%1,%2,%3);stop-opacity:%4")
        .arg(color.red())
        .arg(color.green())
        .arg(color.blue())
        .arg(toGeneralText(color.alphaF()));
}

// The dash array that other SVG readers draw like the round-capped dots.
QString customDashArray(int penWidth)
{
    // Widths other than the three listed share the last pattern, so a pen of 4 gets "1, 3". This
    // program's reader does not use the numbers; it knows such a pen by its round cap.
    switch (penWidth) {
    case 3: return QStringLiteral("1, 10");
    case 5: return QStringLiteral("1, 15");
    case 10: return QStringLiteral("1, 20");
    default: return QStringLiteral("1, 3");
    }
}

QString pathPointsText(const QPainterPath &path)
{
    QString text;
    // Writes the path's elements as bare coordinates: a line from (0, 0) to (10, 5) becomes "0,0
    // 10,5 " with a space at the end. Whether an element moves, draws or bends is not kept, and an
    // empty path gives an empty text.
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element element = path.elementAt(i);
        text += QStringLiteral("%1,%2 ").arg(toGeneralText(element.x), toGeneralText(element.y));
    }
    return text;
}
}

// Takes any item; one that is null or of none of these classes writes nothing.
void OvSvgSubsetAdaptor::OvSvgSubsetWriter::writeShapeItem(QGraphicsItem *item)
{
    // The kinds share type numbers; their classes tell them apart.
    if (auto *ellipse = dynamic_cast<Ov3HEditableGraphicsEllipseItem *>(item))
        writeEllipse(ellipse);
    // The tests do not exclude one another, so a class added later must match just one of them, or
    // its shape would be written twice.
    if (auto *rectangle = dynamic_cast<Ov3HEditableGraphicsRectItem *>(item))
        writeRectangle(rectangle);
    if (auto *square = dynamic_cast<Ov1HEditableGraphicsSquareItem *>(item))
        writeSquare(square);
    if (auto *circle = dynamic_cast<Ov1HEditableGraphicsCircleItem *>(item))
        writeCircle(circle);
    // Lines, editable polygons and freehand paths share this base class and are told apart in the
    // file by their type number.
    if (auto *path = dynamic_cast<OvAbstractGraphicsPathItem *>(item))
        writePathShape(path);
    if (auto *regular = dynamic_cast<OvEditableGraphicsRegularShapeItem *>(item))
        writeRegularShape(regular);
}

void OvSvgSubsetAdaptor::OvSvgSubsetWriter::writeRectangle(Ov3HEditableGraphicsRectItem *item)
{
    // Comes before the start of the shape's element: written later, the gradient would land inside
    // the shape, and the reader would bind it to the shape that follows.
    writeLinearGradient(item);
    mWriter.writeStartElement(rectElement);
    // Without this mark readRectElement passes the element over as no shape.
    mWriter.writeAttribute(OvDocumentProxy::documentNamespaceUri, shapeRectAttribute, trueValue);
    // Takes the item's position out of the rectangle, since the transform written by
    // writeShapeStyle already holds it: a rectangle at (150, 80) on an item at (100, 50) is
    // written at (50, 30). Leaving it in would shift the shape twice in other SVG readers.
    writeRectGeometry(item->rect().translated(-item->pos()));
    writeShapeStyle(item);
    mWriter.writeEndElement();
}

void OvSvgSubsetAdaptor::OvSvgSubsetWriter::writeSquare(Ov1HEditableGraphicsSquareItem *item)
{
    writeLinearGradient(item);
    mWriter.writeStartElement(rectElement);
    mWriter.writeAttribute(OvDocumentProxy::documentNamespaceUri, shapeRectAttribute, trueValue);
    // Comes in addition to the mark above, which the reader tests first; this one then selects the
    // square.
    mWriter.writeAttribute(OvDocumentProxy::documentNamespaceUri, isSquareAttribute, trueValue);
    writeRectGeometry(item->rect().translated(-item->pos()));
    writeShapeStyle(item);
    mWriter.writeEndElement();
}

// The geometry is written in the shape's own coordinates: the transform,
// which holds the position, places it, so other SVG readers draw the shape
// where the board shows it. This program's reader takes the place from the
// transform alone.
void OvSvgSubsetAdaptor::OvSvgSubsetWriter::writeRectGeometry(const QRectF &rect)
{
    mWriter.writeAttribute(xAttribute, toGeneralText(rect.x()));
    mWriter.writeAttribute(yAttribute, toGeneralText(rect.y()));
    // Of the four values, readRectangle takes just the width and height, and readSquare the width
    // alone.
    mWriter.writeAttribute(widthAttribute, toGeneralText(rect.width()));
    mWriter.writeAttribute(heightAttribute, toGeneralText(rect.height()));
}

void OvSvgSubsetAdaptor::OvSvgSubsetWriter::writeEllipse(Ov3HEditableGraphicsEllipseItem *item)
{
    writeLinearGradient(item);
    mWriter.writeStartElement(ellipseElement);
    mWriter.writeAttribute(OvDocumentProxy::documentNamespaceUri, shapeEllipseAttribute, trueValue);
    // The centre is made relative to the item as the rectangle's corner is: a centre of (130, 70)
    // on an item at (100, 50) gives (30, 20).
    writeEllipseGeometry(item->center() - item->pos(), item->radiusX(), item->radiusY());
    writeShapeStyle(item);
    mWriter.writeEndElement();
}

void OvSvgSubsetAdaptor::OvSvgSubsetWriter::writeCircle(Ov1HEditableGraphicsCircleItem *item)
{
    writeLinearGradient(item);
    mWriter.writeStartElement(ellipseElement);
    mWriter.writeAttribute(OvDocumentProxy::documentNamespaceUri, shapeEllipseAttribute, trueValue);
    mWriter.writeAttribute(OvDocumentProxy::documentNamespaceUri, isCircleAttribute, trueValue);
    // The radius is written twice because the element is an SVG ellipse, which has two; readCircle
    // takes the first.
    writeEllipseGeometry(item->center() - item->pos(), item->radius(), item->radius());
    writeShapeStyle(item);
    mWriter.writeEndElement();
}

void OvSvgSubsetAdaptor::OvSvgSubsetWriter::writeEllipseGeometry(const QPointF &center, qreal rx, qreal ry)
{
    // The reader does not read the centre back: it builds the box from (0, 0) with the radii and
    // leaves the place to the transform.
    mWriter.writeAttribute(cxAttribute, toGeneralText(center.x()));
    mWriter.writeAttribute(cyAttribute, toGeneralText(center.y()));
    mWriter.writeAttribute(rxAttribute, toGeneralText(rx));
    mWriter.writeAttribute(ryAttribute, toGeneralText(ry));
}

void OvSvgSubsetAdaptor::OvSvgSubsetWriter::writePathShape(OvAbstractGraphicsPathItem *item)
{
    const QString &ns = OvDocumentProxy::documentNamespaceUri;
    writeLinearGradient(item);
    mWriter.writeStartElement(polylineElement);
    // The reader chooses the class to build by this number, so changing an item's type number
    // would make stored pages unreadable for that kind. The call is virtual and gives the number
    // of the actual class, not of the base.
    mWriter.writeAttribute(ns, shapePathAttribute, integerText(static_cast<QGraphicsItem *>(item)->type()));
    // An extra mark beside the type number; readPathShape tells a line by the number.
    if (dynamic_cast<OvEditableGraphicsLineItem *>(item))
        mWriter.writeAttribute(ns, isLineAttribute, trueValue);
    mWriter.writeAttribute(pointsAttribute, pathPointsText(item->path()));
    // An arrow type of 0 is left out, and the reader then leaves the new item's arrow type alone.
    // The same holds for the end arrow below.
    if (item->startArrowType() != 0)
        mWriter.writeAttribute(ns, startArrowTypeAttribute, integerText(item->startArrowType()));
    if (item->endArrowType() != 0)
        mWriter.writeAttribute(ns, endArrowTypeAttribute, integerText(item->endArrowType()));
    writeShapeStyle(item);
    mWriter.writeEndElement();
}

void OvSvgSubsetAdaptor::OvSvgSubsetWriter::writeRegularShape(OvEditableGraphicsRegularShapeItem *item)
{
    const QString &ns = OvDocumentProxy::documentNamespaceUri;
    writeLinearGradient(item);
    mWriter.writeStartElement(polylineElement);
    mWriter.writeAttribute(ns, shapePathAttribute, integerText(item->type()));
    // The reader limits this count to 1000.
    mWriter.writeAttribute(ns, nVerticesAttribute, integerText(item->nVertices()));
    mWriter.writeAttribute(ns, startPointXAttribute, toGeneralText(item->startPoint().x()));
    mWriter.writeAttribute(ns, startPointYAttribute, toGeneralText(item->startPoint().y()));
    mWriter.writeAttribute(ns, cCenterXAttribute, toGeneralText(item->center().x()));
    mWriter.writeAttribute(ns, cCenterYAttribute, toGeneralText(item->center().y()));
    mWriter.writeAttribute(ns, cRadiusAttribute, toGeneralText(item->radius()));
    // The outline is written besides the count, centre and radius because the reader adds these
    // points as they stand and does not work them out from the other values.
    mWriter.writeAttribute(pointsAttribute, pathPointsText(item->path()));
    writeShapeStyle(item);
    mWriter.writeEndElement();
}

void OvSvgSubsetAdaptor::OvSvgSubsetWriter::writeLinearGradient(OvAbstractGraphicsItem *item)
{
    // Null for a brush that is no gradient, in which case no element is written and the shape
    // stands alone.
    const QGradient *gradient = item->brush().gradient();
    if (!gradient)
        return;
    const QGradientStops stops = gradient->stops();
    // The first stop is read below without a further test, so an empty list must not get past
    // here.
    if (stops.isEmpty())
        return;
    mWriter.writeStartElement(linearGradientElement);
    // Named as the shape's fill names it, so that other SVG readers find it;
    // this program's reader binds it to the next shape whatever its name.
    mWriter.writeAttribute(idAttribute, item->uuid().toString());
    // The percentages run along the top edge of the shape's box from left to right, the same
    // direction that placeShape gives the gradient on reading.
    mWriter.writeAttribute(x1Attribute, QStringLiteral("0%"));
    mWriter.writeAttribute(y1Attribute, QStringLiteral("0%"));
    mWriter.writeAttribute(x2Attribute, QStringLiteral("100%"));
    mWriter.writeAttribute(y2Attribute, QStringLiteral("0%"));
    // Attributes written after an empty element still belong to it until the next element starts.
    mWriter.writeEmptyElement(stopElement);
    mWriter.writeAttribute(offsetAttribute, QStringLiteral("0%"));
    mWriter.writeAttribute(styleAttribute, stopStyle(stops.first().second));
    mWriter.writeEmptyElement(stopElement);
    mWriter.writeAttribute(offsetAttribute, QStringLiteral("100%"));
    // The reader expects two stops, so a single one is repeated and gives an even colour. Stops
    // after the second are not written.
    mWriter.writeAttribute(styleAttribute, stopStyle(stops.size() > 1 ? stops.at(1).second : stops.first().second));
    mWriter.writeEndElement();
}

void OvSvgSubsetAdaptor::OvSvgSubsetWriter::writeShapeStyle(OvAbstractGraphicsItem *item)
{
    const QString &ns = OvDocumentProxy::documentNamespaceUri;
    if (item->hasStrokeColor()) {
        const QPen pen = item->pen();
        // The colour's name has the form #rrggbb without alpha, which is why the opacity is
        // written on its own below.
        mWriter.writeAttribute(strokeAttribute, pen.color().name());
        mWriter.writeAttribute(strokeWidthAttribute, integerText(pen.width()));
        if (pen.style() == Qt::DotLine) {
            mWriter.writeAttribute(strokeDasharrayAttribute, dottedDashArray);
        } else if (pen.style() == Qt::CustomDashLine) {
            mWriter.writeAttribute(strokeDasharrayAttribute, customDashArray(pen.width()));
            // The cap is what the reader recognises this pen by. Without it the dash array above
            // would match no pattern the reader knows, and the line would come back with the style
            // of a new item's pen.
            mWriter.writeAttribute(strokeLinecapAttribute, roundValue);
        }
        mWriter.writeAttribute(strokeOpacityAttribute, toGeneralText(pen.color().alphaF()));
    }
    const QBrush brush = item->brush();
    // Neither this case nor the gradient writes a fill style. The reader takes the missing style
    // as no brush, which is right for the first, and placeShape fills the second.
    if (!item->hasFillColor()) {
        mWriter.writeAttribute(fillAttribute, noneValue);
    } else if (item->hasGradient()) {
        // The reader binds the gradient before the element to it.
        mWriter.writeAttribute(fillAttribute, QStringLiteral("url(#%1)").arg(item->uuid().toString()));
    } else {
        mWriter.writeAttribute(fillAttribute, brush.color().name());
        mWriter.writeAttribute(fillOpacityAttribute, toGeneralText(brush.color().alphaF()));
        // Written as Qt's own number for the style, which the reader casts back after checking its
        // range.
        mWriter.writeAttribute(ns, fillStyleAttribute, integerText(brush.style()));
        // A texture cannot be rebuilt from its style and colour, so its pattern number goes with
        // it; for other styles the reader assumes 0.
        if (brush.style() == Qt::TexturePattern)
            mWriter.writeAttribute(ns, fillPatternAttribute, integerText(item->fillPattern()));
    }
    // A shape without a delegate has no action to pass on; the reader likewise reads one only for
    // an item with a delegate.
    writeItemAction(item->delegate() ? item->delegate()->action() : nullptr);
    // A locked shape stays locked, as every other item does.
    if (OvGraphicsItem::isLocked(item))
        mWriter.writeAttribute(ns, lockedAttribute, QStringLiteral("true"));
    mWriter.writeAttribute(ns, uuidAttribute, toCanonicalUuid(item->uuid()));
    // The scene transform includes the item's position and those of its parents, so a shape at
    // (100, 50) without rotation gets a shift by just that. It is the counterpart of the position
    // taken out of the geometry, and the two must change together.
    mWriter.writeAttribute(transformAttribute, matrixToTransformText(item->sceneTransform()));
}
