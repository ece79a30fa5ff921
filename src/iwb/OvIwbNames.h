/*
 * Defines the file names, folders, namespaces, elements and attributes of a package as string
 * constants, with no logic of its own. They are inline variables, so the source files that include
 * the header share one object for each. OvIwbPointsFilter converts some of the element names to
 * Latin-1 and compares them with the raw bytes of the content file, so those have to stay plain
 * ASCII.
 */
#pragma once

#include <QString>

// The names of an IWB package (IMS Interactive Whiteboard Common File
// Format 1.0, a ZIP holding "content.xml" and its media), shared by the
// converter that writes packages and the reader that turns their content
// into pages.
namespace OvIwbNames {

inline const QString contentFile = QStringLiteral("content.xml");
// Without the leading dot, which code that builds a file name has to add.
inline const QString packageExtension = QStringLiteral("iwb");

// XML compares namespace URIs character by character, so changing even one makes it another
// namespace.
inline const QString iwbNamespaceUri = QStringLiteral("http://www.imsglobal.org/xsd/iwb_v1p0");
inline const QString svgNamespaceUri = QStringLiteral("http://www.w3.org/2000/svg");
inline const QString xlinkNamespaceUri = QStringLiteral("http://www.w3.org/1999/xlink");
// A file may bind other prefixes to the same URIs, so a prefix alone does not identify an element.
inline const QString iwbPrefix = QStringLiteral("iwb");
inline const QString svgPrefix = QStringLiteral("svg");
inline const QString xlinkPrefix = QStringLiteral("xlink");
inline const QString formatVersion = QStringLiteral("1.0");

// The package's media folders: singular, unlike a document's own.
inline const QString imagesFolder = QStringLiteral("images");
inline const QString videoFolder = QStringLiteral("video");
inline const QString audioFolder = QStringLiteral("audio");

// Elements of the IWB namespace.
inline const QString rootElement = QStringLiteral("iwb");
inline const QString metaElement = QStringLiteral("meta");
// At depth 2, OvIwbPointsFilter's structure pass takes this element or a group, under whatever
// prefix, for an entry and keeps its attributes.
inline const QString recordElement = QStringLiteral("element");
inline const QString groupElement = QStringLiteral("group");

// Elements of the SVG namespace.
inline const QString svgElement = QStringLiteral("svg");
inline const QString pagesetElement = QStringLiteral("pageset");
inline const QString pageElement = QStringLiteral("page");
inline const QString rectElement = QStringLiteral("rect");
inline const QString ellipseElement = QStringLiteral("ellipse");
inline const QString imageElement = QStringLiteral("image");
inline const QString switchElement = QStringLiteral("switch");
inline const QString videoElement = QStringLiteral("video");
inline const QString audioElement = QStringLiteral("audio");
inline const QString flashElement = QStringLiteral("flash");
inline const QString textareaElement = QStringLiteral("textarea");
inline const QString textElement = QStringLiteral("text");
inline const QString tspanElement = QStringLiteral("tspan");
inline const QString tbreakElement = QStringLiteral("tbreak");
inline const QString linkElement = QStringLiteral("a");
inline const QString gElement = QStringLiteral("g");
// OvIwbPointsFilter matches this against the end of a tag's name: in "svg:polygon", 11 bytes less
// these 7 leave 4, the prefix and its colon.
inline const QString polygonElement = QStringLiteral("polygon");
inline const QString polylineElement = QStringLiteral("polyline");
inline const QString lineElement = QStringLiteral("line");

// Attributes.
inline const QString versionAttribute = QStringLiteral("version");
inline const QString nameAttribute = QStringLiteral("name");
inline const QString contentAttribute = QStringLiteral("content");
// XML names are case-sensitive, so this does not match SVG's own "viewBox".
inline const QString viewboxAttribute = QStringLiteral("viewbox");
inline const QString idAttribute = QStringLiteral("id");
inline const QString refAttribute = QStringLiteral("ref");
// The local name alone; the constant after it is a qualified name and fits only where the prefix
// is written "xlink".
inline const QString hrefAttribute = QStringLiteral("href");
inline const QString xlinkHrefAttribute = QStringLiteral("xlink:href");
inline const QString xAttribute = QStringLiteral("x");
inline const QString yAttribute = QStringLiteral("y");
inline const QString widthAttribute = QStringLiteral("width");
inline const QString heightAttribute = QStringLiteral("height");
inline const QString transformAttribute = QStringLiteral("transform");
inline const QString fillAttribute = QStringLiteral("fill");
inline const QString strokeAttribute = QStringLiteral("stroke");
inline const QString strokeWidthAttribute = QStringLiteral("stroke-width");
// OvIwbPointsFilter spells out its own "points=" for scanning, so a change here has to be made
// there too.
inline const QString pointsAttribute = QStringLiteral("points");
inline const QString fillOpacityAttribute = QStringLiteral("fill-opacity");
inline const QString strokeOpacityAttribute = QStringLiteral("stroke-opacity");
inline const QString backgroundAttribute = QStringLiteral("background");
inline const QString lockedAttribute = QStringLiteral("locked");
inline const QString editableAttribute = QStringLiteral("editable");
inline const QString trueValue = QStringLiteral("true");

// The text a player shows where it cannot play a video.
inline const QString cannotOpenContentText = QStringLiteral("Cannot Open Content");

} // namespace OvIwbNames
