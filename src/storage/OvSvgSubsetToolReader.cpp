// Reads the drawing tools of a page: the curtains, the ruler, the compass,
// the protractor, the set-square and the page's one spotlight mask. A page
// file is outside input: numbers that are no finite number count as absent
// and sizes stay within what each tool can be made, so that a damaged page
// neither hides the page under an endless curtain nor keeps a tool drawing
// graduations for ever.

#include "storage/OvSvgSubsetReader.h"

#include "board/OvBoardServices.h"
#include "scene/OvGraphicsItem.h"
#include "scene/OvGraphicsScene.h"
#include "scene/OvZLayerController.h"
#include "storage/OvSvgSubsetNames.h"
#include "tools/OvGraphicsCache.h"
#include "tools/OvGraphicsCompass.h"
#include "tools/OvGraphicsCurtainItem.h"
#include "tools/OvGraphicsProtractor.h"
#include "tools/OvGraphicsRuler.h"
#include "tools/OvGraphicsTriangle.h"

#include <QRect>

#include <cmath>

using namespace OvSvgSubsetNames;

namespace {

// Far beyond any page, as for the editable shapes.
constexpr qreal largestPosition = 1e6;
// No tool is longer than the longest ruler.
constexpr qreal largestToolSize = OvGraphicsRuler::maxLength;
// The smallest protractor: a radius of 20 inside its 20-unit rim.
constexpr qreal smallestProtractorSize = 2 * (OvGraphicsProtractor::minSceneRadius + 20);

// The attribute as a finite number; false when absent or no number.
bool finiteNumber(const QXmlStreamAttributes &attributes, const QString &name, qreal *value)
{
    // Every failing path leaves *value untouched, so a default the caller has set beforehand
    // survives a missing or bad attribute.
    if (!attributes.hasAttribute(name))
        return false;
    bool ok = false;
    const float number = attributes.value(name).toFloat(&ok);
    // The texts "nan" and "inf" convert with ok set, so the finite test is needed as well. NaN
    // compares false with every number, and a later bound could not be relied on to catch it.
    if (!ok || !std::isfinite(number))
        return false;
    *value = number;
    return true;
}

// A number of the curtain, which always takes its rectangle: 0 when absent
// or no number.
qreal curtainNumber(const QXmlStreamAttributes &attributes, const QString &name, qreal smallest, qreal largest)
{
    qreal value = 0;
    // The result can be ignored: a failed read leaves the 0 from above, which is then bounded like
    // a number from the page. With limits 0 and 1e6 a width of -50 becomes 0 and one of 5e6
    // becomes 1e6.
    finiteNumber(attributes, name, &value);
    return qBound(smallest, value, largest);
}

// An angle in degrees, the same direction within one turn.
bool readAngle(const QXmlStreamAttributes &attributes, const QString &uri, const QString &name, qreal *degrees)
{
    // Angles are looked up in the document's namespace, where writeProtractor puts them, unlike
    // the plain names that finiteNumber takes.
    if (!attributes.hasAttribute(uri, name))
        return false;
    bool ok = false;
    const float number = attributes.value(uri, name).toFloat(&ok);
    // What passes is folded by fmod, which keeps the sign: 725 gives 5 and -450 gives -90, so the
    // result lies strictly between -360 and 360.
    if (!ok || !std::isfinite(number))
        return false;
    *degrees = std::fmod(qreal(number), 360.0);
    return true;
}

// Text that is absent or no integer counts as 0, and 300 is cut to 255, so QColor gets parts
// within its range.
int colorPart(const QXmlStreamAttributes &attributes, const QString &name)
{
    return qBound(0, attributes.value(name).toInt(), 255);
}

} // namespace

// Takes all four numbers or none: when one is missing or bad, *rect stays as it was and the caller
// leaves its tool with the rectangle it was built with. The minimum must not exceed
// largestToolSize, as qBound needs its limits in order.
bool OvSvgSubsetAdaptor::OvSvgSubsetReader::readToolRect(QRectF *rect, const QSizeF &minimum) const
{
    // The XML reader holds these attributes only while it stands on the start element, so the tool
    // has to be read before the reader moves on.
    const QXmlStreamAttributes attributes = mReader.attributes();
    qreal x = 0;
    qreal y = 0;
    qreal width = 0;
    qreal height = 0;
    if (!finiteNumber(attributes, xAttribute, &x) || !finiteNumber(attributes, yAttribute, &y)
        || !finiteNumber(attributes, widthAttribute, &width) || !finiteNumber(attributes, heightAttribute, &height))
        return false;
    *rect = QRectF(qBound(-largestPosition, x, largestPosition), qBound(-largestPosition, y, largestPosition),
                   qBound(minimum.width(), width, largestToolSize), qBound(minimum.height(), height, largestToolSize));
    return true;
}

// Picks the read method by element name, then does what the tools share once they are built:
// joining the scene and taking the stored z value. An element of another name leaves tool null and
// changes nothing.
void OvSvgSubsetAdaptor::OvSvgSubsetReader::readToolElement(qreal zValue, const QUuid &uuid)
{
    if (!mScene)
        return;
    // This refers to the reader's own text and is no copy, so it holds only while the reader stays
    // on this element.
    const QStringRef name = mReader.name();
    QGraphicsItem *tool = nullptr;
    if (name == curtainElement)
        tool = readCurtain();
    else if (name == rulerElement)
        tool = readRuler();
    else if (name == compassElement)
        tool = readCompass();
    else if (name == protractorElement)
        tool = readProtractor();
    else if (name == triangleElement)
        tool = readTriangle();
    else if (name == cacheElement)
        tool = readCache();
    if (!tool)
        return;

    mScene->addToolItem(tool);
    if (tool->type() == OvGraphicsCache::Type)
        OvBoardServices::instance()->setCacheEnabled(true);
    // invalidZValue() stands for a page that gave no z value. A real one is assigned after
    // addToolItem, so the stored value has the last word here.
    if (zValue != OvZLayerController::invalidZValue())
        OvGraphicsItem::assignZValue(tool, zValue);
    // The type test is what makes the static_cast valid. A null uuid must not replace the one the
    // curtain already has.
    if (tool->type() == OvGraphicsCurtainItem::Type && !uuid.isNull())
        static_cast<OvGraphicsCurtainItem *>(tool)->setUuid(uuid);
}

QGraphicsItem *OvSvgSubsetAdaptor::OvSvgSubsetReader::readCurtain()
{
    auto *curtain = new OvGraphicsCurtainItem;
    readCommonItemAttributes(curtain);
    const QXmlStreamAttributes attributes = mReader.attributes();
    const qreal x = curtainNumber(attributes, xAttribute, -largestPosition, largestPosition);
    const qreal y = curtainNumber(attributes, yAttribute, -largestPosition, largestPosition);
    const qreal width = curtainNumber(attributes, widthAttribute, 0, largestPosition);
    const qreal height = curtainNumber(attributes, heightAttribute, 0, largestPosition);
    // The stored x and y are the centre of the curtain, as writeCurtain gives them: x 100 with
    // width 50 puts the left edge at 75. The limits above keep each edge within 1.5e6 of zero,
    // which fits an int.
    curtain->setRect(QRect(int(x - width / 2), int(y - height / 2), int(width), int(height)));
    curtain->setVisible(true);
    return curtain;
}

QGraphicsItem *OvSvgSubsetAdaptor::OvSvgSubsetReader::readRuler()
{
    auto *ruler = new OvGraphicsRuler;
    readCommonItemAttributes(ruler);
    ruler->setData(OvGraphicsItemData::LayerTypeKey, OvItemLayerType::ToolLayer);
    QRectF rect;
    // A ruler shorter than minLength is lengthened to it, and a height below 1 becomes 1, so the
    // rectangle cannot be empty. Without a full rectangle in the page the ruler keeps its own.
    if (readToolRect(&rect, QSizeF(OvGraphicsRuler::minLength, 1)))
        ruler->setRect(rect);
    ruler->setVisible(true);
    return ruler;
}

QGraphicsItem *OvSvgSubsetAdaptor::OvSvgSubsetReader::readCompass()
{
    auto *compass = new OvGraphicsCompass;
    readCommonItemAttributes(compass);
    compass->setData(OvGraphicsItemData::LayerTypeKey, OvItemLayerType::ToolLayer);
    QRectF rect;
    if (readToolRect(&rect, QSizeF(OvGraphicsCompass::minWidth, 1)))
        compass->setRect(rect);
    compass->setVisible(true);
    return compass;
}

QGraphicsItem *OvSvgSubsetAdaptor::OvSvgSubsetReader::readProtractor()
{
    auto *protractor = new OvGraphicsProtractor;
    protractor->setData(OvGraphicsItemData::LayerTypeKey, OvItemLayerType::ToolLayer);
    readCommonItemAttributes(protractor);
    const QXmlStreamAttributes attributes = mReader.attributes();
    qreal degrees = 0;
    // Both angles are read into the same variable. A failed second read would leave the first
    // angle in it, so each setter has to stay behind its own test.
    if (readAngle(attributes, mNamespaceUri, angleAttribute, &degrees))
        protractor->setAngle(degrees);
    if (readAngle(attributes, mNamespaceUri, markerAngleAttribute, &degrees))
        protractor->setMarkerAngle(degrees);
    QRectF rect;
    // The lower limit is the rim on both sides plus the smallest radius: with a radius of 20 it is
    // 2 * (20 + 20) = 80.
    if (readToolRect(&rect, QSizeF(smallestProtractorSize, smallestProtractorSize)))
        protractor->setRect(rect);
    protractor->setVisible(true);
    return protractor;
}

QGraphicsItem *OvSvgSubsetAdaptor::OvSvgSubsetReader::readTriangle()
{
    auto *triangle = new OvGraphicsTriangle;
    triangle->setData(OvGraphicsItemData::LayerTypeKey, OvItemLayerType::ToolLayer);
    readCommonItemAttributes(triangle);
    const OvGraphicsTriangle::Orientation orientation =
        OvGraphicsTriangle::orientationFromName(mReader.attributes().value(orientationAttribute).toString());
    // Set apart from the rectangle, so that the orientation holds even when the page has no usable
    // rectangle and setRect is not called.
    triangle->setOrientation(orientation);
    QRectF rect;
    if (readToolRect(&rect, QSizeF(OvGraphicsTriangle::minWidth, OvGraphicsTriangle::minHeight)))
        triangle->setRect(rect, orientation);
    triangle->setVisible(true);
    return triangle;
}

QGraphicsItem *OvSvgSubsetAdaptor::OvSvgSubsetReader::readCache()
{
    // The mask comes from instance() for this scene and not from new, in keeping with the one mask
    // a page has. The rectangle that writeCache stores is not read in this method.
    OvGraphicsCache *cache = OvGraphicsCache::instance(mScene);
    cache->setData(OvGraphicsItemData::LayerTypeKey, OvItemLayerType::ToolLayer);
    readCommonItemAttributes(cache);
    const QXmlStreamAttributes attributes = mReader.attributes();
    cache->setMaskColor(QColor(colorPart(attributes, colorRAttribute), colorPart(attributes, colorGAttribute),
                               colorPart(attributes, colorBAttribute), colorPart(attributes, colorAAttribute)));
    // A missing size counts as 0 and a negative one is raised to 0. The upper limit is the ruler's
    // greatest length, cut to an int.
    cache->setShapeWidth(qBound(0, attributes.value(shapeSizeAttribute).toInt(), int(largestToolSize)));
    cache->setMaskShape(attributes.value(shapeAttribute).toInt());
    cache->setVisible(true);
    return cache;
}
