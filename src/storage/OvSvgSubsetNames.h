/*
 * Gives each name one constant for the whole program, so that the two sides of the page format
 * cannot drift apart in spelling. The reader finds elements by comparing the exact text, upper and
 * lower case included, with these constants. It looks attributes up either by their plain name or,
 * for the program's own, by local name in the namespace of the file's version. Changing a string
 * therefore leaves the stored pages that use the old one without that element or attribute.
 */
#pragma once

#include <QString>

// The element and attribute names of the page file that its reader and its
// writer share: SVG 1.1 and XLink names, and the program's own attributes in
// the document namespace.
namespace OvSvgSubsetNames {

// A namespace is an identifier that is compared as text.
inline const QString xlinkNamespaceUri = QStringLiteral("http://www.w3.org/1999/xlink");
// The prefix the writer declares for the document namespace.
inline const QString documentNamespacePrefix = QStringLiteral("ov");

// Elements.
inline const QString svgElement = QStringLiteral("svg");
// Wraps strokes and gives them a shared transform, z-value and colours until its end tag; not the
// "group" of items below.
inline const QString groupElement = QStringLiteral("g");
// A stroke piece given by two end points and a width, which the reader turns into a polygon.
inline const QString lineElement = QStringLiteral("line");
// The form in which most work of the reader is repeated, hence its separate fast path through the
// polygon scanner.
inline const QString polygonElement = QStringLiteral("polygon");
// Either a stroke, read as one polygon per segment, or an editable shape when it carries
// "shapePath".
inline const QString polylineElement = QStringLiteral("polyline");
inline const QString imageElement = QStringLiteral("image");
inline const QString foreignObjectElement = QStringLiteral("foreignObject");
inline const QString audioElement = QStringLiteral("audio");
inline const QString videoElement = QStringLiteral("video");
inline const QString rectElement = QStringLiteral("rect");
inline const QString ellipseElement = QStringLiteral("ellipse");
inline const QString linearGradientElement = QStringLiteral("linearGradient");
inline const QString stopElement = QStringLiteral("stop");
inline const QString preferenceElement = QStringLiteral("preference");
inline const QString datastoreEntryElement = QStringLiteral("datastoreEntry");
// The item groups after the page data, each a "group" of members.
inline const QString groupsElement = QStringLiteral("groups");
inline const QString itemGroupElement = QStringLiteral("group");
// The drawing tools, each one empty element in the document namespace.
inline const QString curtainElement = QStringLiteral("curtain");
// This name, the curtain's and the four below lead to one handler in the reader, readToolElement;
// each needs its own entry in the element table.
inline const QString rulerElement = QStringLiteral("ruler");
inline const QString compassElement = QStringLiteral("compass");
inline const QString protractorElement = QStringLiteral("protractor");
inline const QString triangleElement = QStringLiteral("triangle");
inline const QString cacheElement = QStringLiteral("cache");
// The teacher guide's data, each entry an "element".
inline const QString teacherGuideElement = QStringLiteral("teacherGuide");
// What older versions wrote instead of "teacherGuide".
inline const QString teacherBarElement = QStringLiteral("teacherBar");
inline const QString teacherGuideDataElement = QStringLiteral("element");

// SVG and XLink attributes.
inline const QString idAttribute = QStringLiteral("id");
inline const QString hrefAttribute = QStringLiteral("href");
// Together with "y" the item's position, but only in files before version 4.2.2; later ones place
// items by the transform alone.
inline const QString xAttribute = QStringLiteral("x");
inline const QString yAttribute = QStringLiteral("y");
// A line needs all four coordinates; if one is missing, the reader leaves the line out.
inline const QString x1Attribute = QStringLiteral("x1");
inline const QString y1Attribute = QStringLiteral("y1");
inline const QString x2Attribute = QStringLiteral("x2");
inline const QString y2Attribute = QStringLiteral("y2");
// An item is resized only when both width and height are there.
inline const QString widthAttribute = QStringLiteral("width");
inline const QString heightAttribute = QStringLiteral("height");
// Four numbers separated by spaces: "-640 -480 1280 960" is a page rectangle starting at (-640,
// -480), 1280 wide and 960 high.
inline const QString viewBoxAttribute = QStringLiteral("viewBox");
inline const QString transformAttribute = QStringLiteral("transform");
// Pairs such as "10,20 30,40", with a space between points and a comma within each.
inline const QString pointsAttribute = QStringLiteral("points");
inline const QString fillAttribute = QStringLiteral("fill");
inline const QString fillOpacityAttribute = QStringLiteral("fill-opacity");
inline const QString fillRuleAttribute = QStringLiteral("fill-rule");
// The colour of lines and polylines, which have an outline where polygons have "fill".
inline const QString strokeAttribute = QStringLiteral("stroke");
inline const QString strokeOpacityAttribute = QStringLiteral("stroke-opacity");
inline const QString strokeWidthAttribute = QStringLiteral("stroke-width");
inline const QString cxAttribute = QStringLiteral("cx");
inline const QString cyAttribute = QStringLiteral("cy");
inline const QString rxAttribute = QStringLiteral("rx");
inline const QString ryAttribute = QStringLiteral("ry");
inline const QString offsetAttribute = QStringLiteral("offset");
inline const QString strokeDasharrayAttribute = QStringLiteral("stroke-dasharray");
inline const QString strokeLinecapAttribute = QStringLiteral("stroke-linecap");
inline const QString styleAttribute = QStringLiteral("style");
inline const QString keyAttribute = QStringLiteral("key");
inline const QString valueAttribute = QStringLiteral("value");

// The program's own attributes.
inline const QString versionAttribute = QStringLiteral("version");
// On the root element the page's identity, on an item the item's.
// OvSvgSubsetAdaptor::rewritePageUuid spells the name out in a pattern of its own, so the two must
// change together.
inline const QString uuidAttribute = QStringLiteral("uuid");
// Width and height as whole numbers joined by an "x", such as "1280x960".
inline const QString nominalSizeAttribute = QStringLiteral("nominal-size");
// Read by its plain name, without the document namespace that the root's other own attributes
// have.
inline const QString pageDpiAttribute = QStringLiteral("pageDpi");
inline const QString darkBackgroundAttribute = QStringLiteral("dark-background");
// Goes before "ruled-background" when a page has both set to "true".
inline const QString crossedBackgroundAttribute = QStringLiteral("crossed-background");
inline const QString ruledBackgroundAttribute = QStringLiteral("ruled-background");
inline const QString zValueAttribute = QStringLiteral("z-value");
inline const QString layerAttribute = QStringLiteral("layer");
// The reader takes "true" and "1" as set, and any other text as not set; the same holds for
// "editable".
inline const QString lockedAttribute = QStringLiteral("locked");
inline const QString editableAttribute = QStringLiteral("editable");
inline const QString sourceAttribute = QStringLiteral("source");
// Names the strokes group of a polygon: polygons with the same text here end up in one group.
inline const QString parentAttribute = QStringLiteral("parent");
// With "fill-on-light-background" the pair of colours a stroke switches between; a stroke with
// only one or neither gets a pair worked out by the reader.
inline const QString fillOnDarkBackgroundAttribute = QStringLiteral("fill-on-dark-background");
inline const QString fillOnLightBackgroundAttribute = QStringLiteral("fill-on-light-background");
inline const QString backgroundAttribute = QStringLiteral("background");
inline const QString backgroundColorAttribute = QStringLiteral("backgroundColor");
inline const QString dispositionAttribute = QStringLiteral("disposition");
inline const QString srcAttribute = QStringLiteral("src");
inline const QString typeAttribute = QStringLiteral("type");
inline const QString positionAttribute = QStringLiteral("position");
inline const QString frozenAttribute = QStringLiteral("frozen");
// A number that selects the action and with it the meaning of the two parameters.
inline const QString actionTypeAttribute = QStringLiteral("actionType");
// Depending on the type, a sound file's path relative to the document, a number for the page move,
// or a web address.
inline const QString actionFirstParameterAttribute = QStringLiteral("actionFirstParameter");
inline const QString actionSecondParameterAttribute = QStringLiteral("actionSecondParameter");

// The editable shapes' markers and attributes, all in the document namespace.
inline const QString shapeRectAttribute = QStringLiteral("shapeRect");
inline const QString isSquareAttribute = QStringLiteral("isSquare");
inline const QString shapeEllipseAttribute = QStringLiteral("shapeEllipse");
inline const QString isCircleAttribute = QStringLiteral("isCircle");
inline const QString shapePathAttribute = QStringLiteral("shapePath");
inline const QString isLineAttribute = QStringLiteral("isLine");
inline const QString startArrowTypeAttribute = QStringLiteral("startArrowType");
inline const QString endArrowTypeAttribute = QStringLiteral("endArrowType");
inline const QString nVerticesAttribute = QStringLiteral("nVertices");
inline const QString startPointXAttribute = QStringLiteral("startPointX");
inline const QString startPointYAttribute = QStringLiteral("startPointY");
inline const QString cCenterXAttribute = QStringLiteral("cCenterX");
inline const QString cCenterYAttribute = QStringLiteral("cCenterY");
inline const QString cRadiusAttribute = QStringLiteral("cRadius");
inline const QString fillStyleAttribute = QStringLiteral("fill-style");
inline const QString fillPatternAttribute = QStringLiteral("fill-pattern");
// The drawing tools' own attributes: the protractor's in the document
// namespace, the others without one.
inline const QString angleAttribute = QStringLiteral("angle");
inline const QString markerAngleAttribute = QStringLiteral("marker-angle");
inline const QString orientationAttribute = QStringLiteral("orientation");
inline const QString colorRAttribute = QStringLiteral("colorR");
inline const QString colorGAttribute = QStringLiteral("colorG");
inline const QString colorBAttribute = QStringLiteral("colorB");
inline const QString colorAAttribute = QStringLiteral("colorA");
inline const QString shapeAttribute = QStringLiteral("shape");
inline const QString shapeSizeAttribute = QStringLiteral("shapeSize");
// The values the shape elements use.
inline const QString trueValue = QStringLiteral("true");
inline const QString noneValue = QStringLiteral("none");
inline const QString roundValue = QStringLiteral("round");
// In SVG a dash of 20 units followed by a gap of 10.
inline const QString dottedDashArray = QStringLiteral("20 10");

} // namespace OvSvgSubsetNames
