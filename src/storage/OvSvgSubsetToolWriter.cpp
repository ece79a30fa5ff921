// Writes the drawing tools of a page: the curtains, the ruler, the compass,
// the protractor, the set-square and the spotlight mask. The aristo is not
// stored.

#include "storage/OvSvgSubsetWriter.h"

#include "app/OvStringUtils.h"
#include "documents/OvDocumentProxy.h"
#include "scene/OvGraphicsItem.h"
#include "storage/OvSvgSubsetNames.h"
#include "tools/OvGraphicsCache.h"
#include "tools/OvGraphicsCompass.h"
#include "tools/OvGraphicsCurtainItem.h"
#include "tools/OvGraphicsProtractor.h"
#include "tools/OvGraphicsRuler.h"
#include "tools/OvGraphicsTriangle.h"

using namespace OvSvgSubsetNames;

namespace {

// The default format keeps six significant digits: 1234.5678 becomes 1234.57. Very large or small
// values take an exponent, which the reader's toFloat understands.
QString numberText(qreal value)
{
    return QStringLiteral("%1").arg(value);
}

// Six decimals and never an exponent, so an angle of 45 becomes 45.000000.
QString fixedText(qreal value)
{
    return QString::number(value, 'f', 6);
}

QString integerText(int value)
{
    return QStringLiteral("%1").arg(value);
}

} // namespace

// The position is passed apart from the rectangle because the tools differ in it: the curtain
// gives its centre, the others their top left corner. A curtain from 0,0 with size 200 by 100 is
// stored with x 100 and y 50.
void OvSvgSubsetAdaptor::OvSvgSubsetWriter::writeToolRect(const QRectF &rect, const QPointF &position)
{
    mWriter.writeAttribute(xAttribute, numberText(position.x()));
    mWriter.writeAttribute(yAttribute, numberText(position.y()));
    mWriter.writeAttribute(widthAttribute, numberText(rect.width()));
    mWriter.writeAttribute(heightAttribute, numberText(rect.height()));
}

void OvSvgSubsetAdaptor::OvSvgSubsetWriter::writeToolTransform(QGraphicsItem *item)
{
    // The scene transform includes those of any parents, so the stored matrix places the tool on
    // the page by itself.
    mWriter.writeAttribute(transformAttribute, matrixToTransformText(item->sceneTransform()));
}

void OvSvgSubsetAdaptor::OvSvgSubsetWriter::writeToolIdentity(QGraphicsItem *item)
{
    const QString &ov = OvDocumentProxy::documentNamespaceUri;
    mWriter.writeAttribute(ov, zValueAttribute, storedZValueText(item));
    // A QGraphicsItem need not be an OvItem, hence the checked cast. When it fails a null uuid is
    // written, which readToolElement treats as no uuid.
    const auto *tool = dynamic_cast<OvItem *>(item);
    mWriter.writeAttribute(ov, uuidAttribute, toCanonicalUuid(tool ? tool->uuid() : QUuid()));
}

void OvSvgSubsetAdaptor::OvSvgSubsetWriter::writeCurtain(QGraphicsItem *item)
{
    const QRectF bounds = item->boundingRect();
    mWriter.writeStartElement(OvDocumentProxy::documentNamespaceUri, curtainElement);
    // The centre has to go with the bounds here, since readCurtain takes half the width and height
    // off it to find the corner again.
    writeToolRect(bounds, bounds.center());
    writeToolTransform(item);
    writeToolIdentity(item);
    mWriter.writeEndElement();
}

// The ruler and the compass store their own rectangle: their bounding
// rectangle takes in half an outline more, by which each reading would
// grow them.
void OvSvgSubsetAdaptor::OvSvgSubsetWriter::writeRuler(QGraphicsItem *item)
{
    const auto *tool = itemAs<OvGraphicsRuler>(item);
    // Left before the start element is written, so an item of the wrong class leaves no half
    // element in the page.
    if (!tool)
        return;
    const QRectF rect = tool->rect();
    mWriter.writeStartElement(OvDocumentProxy::documentNamespaceUri, rulerElement);
    writeToolRect(rect, rect.topLeft());
    writeToolTransform(item);
    writeToolIdentity(item);
    mWriter.writeEndElement();
}

void OvSvgSubsetAdaptor::OvSvgSubsetWriter::writeCompass(QGraphicsItem *item)
{
    const auto *tool = itemAs<OvGraphicsCompass>(item);
    if (!tool)
        return;
    const QRectF rect = tool->rect();
    mWriter.writeStartElement(OvDocumentProxy::documentNamespaceUri, compassElement);
    writeToolRect(rect, rect.topLeft());
    writeToolTransform(item);
    writeToolIdentity(item);
    mWriter.writeEndElement();
}

void OvSvgSubsetAdaptor::OvSvgSubsetWriter::writeProtractor(QGraphicsItem *item)
{
    const QString &ov = OvDocumentProxy::documentNamespaceUri;
    auto *protractor = itemAs<OvGraphicsProtractor>(item);
    if (!protractor)
        return;
    const QRectF rect = protractor->rect();
    mWriter.writeStartElement(ov, protractorElement);
    writeToolRect(rect, rect.topLeft());
    writeToolTransform(item);
    // The angles go into the document's namespace, where readAngle looks for them. Like all
    // attributes they must be written before the element is given any content or its end.
    mWriter.writeAttribute(ov, angleAttribute, fixedText(protractor->angle()));
    mWriter.writeAttribute(ov, markerAngleAttribute, fixedText(protractor->markerAngle()));
    writeToolIdentity(item);
    mWriter.writeEndElement();
}

void OvSvgSubsetAdaptor::OvSvgSubsetWriter::writeTriangle(QGraphicsItem *item)
{
    auto *triangle = itemAs<OvGraphicsTriangle>(item);
    if (!triangle)
        return;
    const QRectF bounds = item->boundingRect();
    mWriter.writeStartElement(OvDocumentProxy::documentNamespaceUri, triangleElement);
    writeToolRect(bounds, bounds.topLeft());
    writeToolTransform(item);
    // The orientation is stored by name and without the document's namespace, as readTriangle
    // looks it up. orientationName and orientationFromName therefore have to agree on the names,
    // or stored pages lose their orientation.
    mWriter.writeAttribute(orientationAttribute, OvGraphicsTriangle::orientationName(triangle->getOrientation()));
    writeToolIdentity(item);
    mWriter.writeEndElement();
}

// Stores the mask's look as plain integers, with each colour part from 0 to 255 as colorPart
// expects it. Unlike the other tools it gets no transform attribute.
void OvSvgSubsetAdaptor::OvSvgSubsetWriter::writeCache(QGraphicsItem *item)
{
    auto *cache = itemAs<OvGraphicsCache>(item);
    if (!cache)
        return;
    const QRectF rect = cache->rect();
    const QColor color = cache->maskColor();
    mWriter.writeStartElement(OvDocumentProxy::documentNamespaceUri, cacheElement);
    writeToolRect(rect, rect.topLeft());
    mWriter.writeAttribute(colorRAttribute, integerText(color.red()));
    mWriter.writeAttribute(colorGAttribute, integerText(color.green()));
    mWriter.writeAttribute(colorBAttribute, integerText(color.blue()));
    mWriter.writeAttribute(colorAAttribute, integerText(color.alpha()));
    // The shape is stored by its number, so renumbering the shapes would change what existing
    // pages show.
    mWriter.writeAttribute(shapeAttribute, integerText(cache->maskShape()));
    mWriter.writeAttribute(shapeSizeAttribute, integerText(cache->shapeWidth()));
    writeToolIdentity(item);
    mWriter.writeEndElement();
}
