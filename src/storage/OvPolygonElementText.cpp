/*
 * Builds the attribute text of polygon elements by appending bytes to a buffer the caller owns;
 * the tags around it are the caller's to write. Style goes in as geometry, transform, colours and
 * opacities, and identity is a separate static step that needs no object. The transform and fill
 * opacity go through one-entry caches held in the object, so a repeated value costs a comparison
 * instead of number formatting.
 */
#include "storage/OvPolygonElementText.h"

#include "app/OvStringUtils.h"
#include "storage/OvSvgSubsetAdaptor.h"
#include "storage/OvSvgSubsetNames.h"

#include <cstring>

using namespace OvSvgSubsetNames;

namespace {

// ` name="` or ` ov:name="`: the start of an attribute put together as bytes.
QByteArray attributeStart(const QString &name, bool inDocumentNamespace = false)
{
    const QByteArray prefix = inDocumentNamespace ? documentNamespacePrefix.toLatin1() + ':' : QByteArray();
    return ' ' + prefix + name.toLatin1() + "=\"";
}

// Made before any thread formats a polygon, so that none of them makes them.
const QByteArray pointsStart = attributeStart(pointsAttribute);
const QByteArray transformStart = attributeStart(transformAttribute);
const QByteArray fillStart = attributeStart(fillAttribute);
const QByteArray onDarkStart = attributeStart(fillOnDarkBackgroundAttribute, true);
const QByteArray onLightStart = attributeStart(fillOnLightBackgroundAttribute, true);
const QByteArray fillOpacityStart = attributeStart(fillOpacityAttribute);
const QByteArray strokeStart = attributeStart(strokeAttribute);
const QByteArray strokeWidthStart = attributeStart(strokeWidthAttribute);
const QByteArray strokeOpacityStart = attributeStart(strokeOpacityAttribute);
const QByteArray fillRuleStart = attributeStart(fillRuleAttribute);
const QByteArray zValueStart = attributeStart(zValueAttribute, true);
const QByteArray uuidStart = attributeStart(uuidAttribute, true);
const QByteArray parentStart = attributeStart(parentAttribute, true);

QByteArray twoDecimals(qreal value)
{
    return QString::number(value, 'f', 2).toLatin1();
}

// The value goes in unescaped, so it must hold no quote, ampersand or angle bracket.
void appendAttribute(QByteArray &text, const QByteArray &start, const QByteArray &value)
{
    text += start;
    text += value;
    text += '"';
}

// "#rrggbb", as QColor::name() gives it.
void appendColorAttribute(QByteArray &text, const QByteArray &start, const QColor &color)
{
    static const char hexDigits[] = "0123456789abcdef";
    const QRgb rgb = color.rgb();
    text += start;
    text += '#';
    // Six nibbles from the top of red down to the bottom of blue: for 0xff1a2b3c the shifts 20,
    // 16, ... 0 give 1a2b3c. The alpha in the top eight bits is never reached; the opacity
    // attributes carry it.
    for (int shift = 20; shift >= 0; shift -= 4)
        text += hexDigits[(rgb >> shift) & 0xf];
    text += '"';
}

} // namespace

OvPolygonElementText::OvPolygonElementText()
{
    // The reserved capacity lets resize(0) in transformText keep its buffer when the text is
    // rebuilt.
    mTransformText.reserve(128);
}

void OvPolygonElementText::appendStyle(QByteArray &text, const Polygon &polygon, const QByteArray &zValue)
{
    const QColor &color = polygon.color;
    const qreal alpha = color.alphaF();
    text += pointsStart;
    appendPointsText(text, polygon.points, polygon.pointCount);
    text += '"';
    appendAttribute(text, transformStart, transformText(polygon.sceneTransform));
    appendColorAttribute(text, fillStart, color);
    appendColorAttribute(text, onDarkStart, polygon.onDarkBackground);
    appendColorAttribute(text, onLightStart, polygon.onLightBackground);
    appendAttribute(text, fillOpacityStart, twoDecimalsText(alpha));
    // An opaque polygon gets no stroke attributes. At alpha 0.5 the fill opacity is "0.50" and the
    // stroke opacity "0.10".
    if (alpha < 1) {
        appendColorAttribute(text, strokeStart, color);
        appendAttribute(text, strokeWidthStart, QByteArrayLiteral("1"));
        // Formatted without the cache: its single entry would otherwise swap between fill and
        // stroke opacity and never match on the next polygon.
        appendAttribute(text, strokeOpacityStart, twoDecimals(strokeOpacityOfAlpha(alpha)));
    }
    if (polygon.evenOddFill)
        appendAttribute(text, fillRuleStart, QByteArrayLiteral("evenodd"));
    if (!zValue.isEmpty())
        appendAttribute(text, zValueStart, zValue);
}

void OvPolygonElementText::appendIdentity(QByteArray &text, const QUuid &uuid, const QByteArray &parentUuid)
{
    appendAttribute(text, uuidStart, uuid.toByteArray(QUuid::WithoutBraces));
    if (!parentUuid.isEmpty())
        appendAttribute(text, parentStart, parentUuid);
}

double OvPolygonElementText::strokeOpacityOfAlpha(double alpha)
{
    if (alpha >= 0.2 && alpha < 0.6)
        return alpha / 5;
    // Reached below 0.2 and from 0.6 up to 0.8: 0.1 gives about 0.03 and 0.7 about 0.23, while 0.8
    // stays 0.8.
    if (alpha < 0.8)
        return alpha / 3;
    return alpha;
}

void OvPolygonElementText::appendPointsText(QByteArray &text, const QPointF *points, int count)
{
    // Room for the longest text of every point first, so that the numbers
    // are written in place.
    const int start = text.size();
    // Two numbers, a comma and a space per point. The resize may move the buffer, so the write
    // pointer is taken only afterwards.
    text.resize(start + count * (2 * generalTextLength + 2));
    char *end = text.data() + start;
    for (int i = 0; i < count; ++i) {
        // Consecutive duplicates are dropped, by the toolkit's fuzzy
        // comparison with the point before, without copying the points.
        if (i > 0 && points[i] == points[i - 1])
            continue;
        end += toGeneralText(points[i].x(), end);
        *end++ = ',';
        end += toGeneralText(points[i].y(), end);
        *end++ = ' ';
    }
    // Cuts off the room left by shorter numbers and dropped points; with a count of 0 the text
    // ends as it began.
    text.resize(int(end - text.constData()));
}

const QByteArray &OvPolygonElementText::transformText(const QTransform &transform)
{
    // The polygons of a stroke share their transform.
    const qreal values[] = {transform.m11(), transform.m12(), transform.m21(),
                            transform.m22(), transform.dx(),  transform.dy()};
    // The empty text marks a cache not yet filled, since the zeroed values alone would match an
    // all-zero transform.
    if (mTransformText.isEmpty() || std::memcmp(values, mTransformValues, sizeof values) != 0) {
        std::memcpy(mTransformValues, values, sizeof values);
        mTransformText.resize(0);
        OvSvgSubsetAdaptor::appendTransformText(mTransformText, transform);
    }
    // The reference is to the cached text, which the next call with another transform overwrites.
    return mTransformText;
}

const QByteArray &OvPolygonElementText::twoDecimalsText(qreal value)
{
    // Without the empty check, a first value of 0 would equal the initial number and return no
    // text.
    if (mTwoDecimalsText.isEmpty() || value != mTwoDecimalsValue) {
        mTwoDecimalsValue = value;
        mTwoDecimalsText = twoDecimals(value);
    }
    return mTwoDecimalsText;
}
