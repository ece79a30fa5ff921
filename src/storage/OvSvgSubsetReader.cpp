/*
 * Builds a scene from a page's XML in one forward pass. readScene looks each start element up in a
 * table and calls its handler, which reads the attributes of the current token. Strokes are
 * gathered by key in mStrokesGroups and join the scene only after the pass; a "g" element leaves
 * its transform, height and colours in members for the strokes inside it. Polygons come from the
 * stream or from the scanner and meet in readStrokePolygon. Building is charged to a budget, and
 * overrunning it raises a stream error, which ends the pass and marks the page as incompletely
 * read.
 */
#include "storage/OvSvgSubsetReader.h"

#include "app/OvSettings.h"
#include "app/OvSetting.h"
#include "board/OvDrawingController.h"
#include "delegates/OvGraphicsItemDelegate.h"
#include "documents/OvDocumentProxy.h"
#include "palettes/OvGraphicsItemLinkToWebPageAction.h"
#include "palettes/OvGraphicsItemMoveToPageAction.h"
#include "palettes/OvGraphicsItemPlayAudioAction.h"
#include "scene/OvGraphicsItem.h"
#include "scene/OvGraphicsPolygonItem.h"
#include "scene/OvGraphicsScene.h"
#include "scene/OvGraphicsStroke.h"
#include "scene/OvGraphicsStrokesGroup.h"
#include "scene/OvResizableGraphicsItem.h"
#include "scene/OvZLayerController.h"
#include "storage/OvPageGuideElements.h"
#include "storage/OvPlainDecimal.h"
#include "storage/OvPolygonElementScanner.h"
#include "storage/OvSvgSubsetNames.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QGuiApplication>
#include <QScreen>
#include <QXmlStreamWriter>

#include <array>
#include <cmath>
#include <cstring>
#include <limits>

using namespace OvSvgSubsetNames;

namespace {

// A number of the file; text that is no finite number reads as 0, so that a
// damaged file never puts infinite or undefined values into the page.
float toNumber(const QStringRef &text)
{
    // Text the plain parser declines goes on to toFloat. That accepts "inf" and "nan" as numbers,
    // so isfinite has to turn them into 0.
    float plain = 0;
    if (OvPlainDecimal::toNumber(text.unicode(), text.size(), plain))
        return plain;
    bool ok = false;
    const float value = text.toFloat(&ok);
    return ok && std::isfinite(value) ? value : 0.0f;
}

float toNumber(const QString &text)
{
    return toNumber(QStringRef(&text));
}

// The page resolutions a page file may carry; anything else is damage.
constexpr int minimumPageDpi = 24;
constexpr int maximumPageDpi = 2400;

int desktopHorizontalDpi()
{
    // The fraction is cut off, so 96.6 gives 96; without a screen 96 is assumed.
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? int(screen->physicalDotsPerInchX()) : 96;
}

// "4.7.0" gives 40700; parts that are no integer count 0. Parts of any size
// are summed without overflow and the number held to the range of int.
int fileVersionNumber(const QString &version)
{
    const QStringList parts = version.split(QLatin1Char('.'));
    const qint64 weights[] = {10000, 100, 1};
    qint64 number = 0;
    for (int i = 0; i < 3 && i < parts.size(); ++i)
        number += parts.at(i).toInt() * weights[i];
    return int(qBound<qint64>(std::numeric_limits<int>::min(), number, std::numeric_limits<int>::max()));
}

bool isTrue(const QStringRef &text)
{
    // Stricter than the flags of items in readCommonItemAttributes, which take "1" as well.
    return text == QLatin1String("true");
}

} // namespace

OvSvgSubsetAdaptor::OvSvgSubsetReader::OvSvgSubsetReader(OvDocumentProxy *document, QIODevice *page, qint64 budget,
                                                         bool scansPolygons)
    : mDocument(document)
    , mDocumentPath(document ? document->persistencePath() : QString())
    , mBudget(budget)
{
    // With a scanner the stream reader sees the page through it. A processing instruction with the
    // scanner's runTarget() then tells readScene that a run of polygons is waiting in takeRun().
    if (scansPolygons)
        mScanner = std::make_unique<OvPolygonElementScanner>(page);
    mReader.setDevice(mScanner ? mScanner.get() : page);
}

OvSvgSubsetAdaptor::OvSvgSubsetReader::~OvSvgSubsetReader()
{
    // Holds what the last "g" element said. Each new "g" deletes the one before, so only the last
    // is left to delete here.
    delete mGroupOfStrokes;
    dropEmptyStroke();
}

void OvSvgSubsetAdaptor::OvSvgSubsetReader::dropEmptyStroke()
{
    // A stroke belongs to its polygons; one that none joined belongs to nobody.
    if (mCurrentStroke && mCurrentStroke->polygons().isEmpty())
        delete mCurrentStroke;
    // Forgotten in either case: a stroke that has polygons is theirs from now on and may go with
    // them at any time.
    mCurrentStroke = nullptr;
}

const OvSvgSubsetAdaptor::OvSvgSubsetReader::ElementEntry *
OvSvgSubsetAdaptor::OvSvgSubsetReader::elementEntry(const QStringRef &name)
{
    // Element families add their element names here, with what building
    // one costs the page's budget.
    using Budget = OvPageReadBudget;
    // The last column tells whether the handler wants the element's z-value and uuid; where it is
    // false, readScene passes 0 and a null uuid.
    static const ElementEntry entries[] = {
        {svgElement, &OvSvgSubsetReader::readSvgRoot, Budget::elementCost, false},
        {groupElement, &OvSvgSubsetReader::readStrokeGroupStyle, Budget::strokeStyleCost, false},
        {polygonElement, &OvSvgSubsetReader::readPolygonElement, Budget::strokePolygonCost, false},
        {lineElement, &OvSvgSubsetReader::readLineElement, Budget::strokePolygonCost, false},
        // Charged by its segments, or as a shape.
        {polylineElement, &OvSvgSubsetReader::readPolylineElement, Budget::elementCost, true},
        {rectElement, &OvSvgSubsetReader::readRectElement, Budget::shapeCost, true},
        {ellipseElement, &OvSvgSubsetReader::readEllipseElement, Budget::shapeCost, true},
        {linearGradientElement, &OvSvgSubsetReader::readLinearGradientElement, Budget::elementCost, false},
        {imageElement, &OvSvgSubsetReader::readImageElement, Budget::pictureCost, true},
        {audioElement, &OvSvgSubsetReader::readAudioElement, Budget::mediaCost, true},
        {videoElement, &OvSvgSubsetReader::readVideoElement, Budget::mediaCost, true},
        {QStringLiteral("text"), &OvSvgSubsetReader::readTextElement, Budget::embeddedContentCost, true},
        {foreignObjectElement, &OvSvgSubsetReader::readForeignObjectElement, Budget::embeddedContentCost, true},
        {preferenceElement, &OvSvgSubsetReader::readPreferenceElement, Budget::elementCost, false},
        {datastoreEntryElement, &OvSvgSubsetReader::readDatastoreEntryElement, Budget::elementCost, false},
        // Its groups and their members are charged as they are read.
        {groupsElement, &OvSvgSubsetReader::readGroupsElement, Budget::elementCost, false},
        {teacherGuideElement, &OvSvgSubsetReader::readGuideElement, Budget::elementCost, false},
        {teacherBarElement, &OvSvgSubsetReader::readGuideElement, Budget::elementCost, false},
        {curtainElement, &OvSvgSubsetReader::readToolElement, Budget::toolCost, true},
        {rulerElement, &OvSvgSubsetReader::readToolElement, Budget::toolCost, true},
        {compassElement, &OvSvgSubsetReader::readToolElement, Budget::toolCost, true},
        {protractorElement, &OvSvgSubsetReader::readToolElement, Budget::toolCost, true},
        {triangleElement, &OvSvgSubsetReader::readToolElement, Budget::toolCost, true},
        {cacheElement, &OvSvgSubsetReader::readToolElement, Budget::toolCost, true},
    };
    // Looked up by the name in the reader's buffer, which needs no copy of it.
    for (const ElementEntry &entry : entries) {
        if (name == entry.name)
            return &entry;
    }
    // The element itself is then skipped, but the pass goes on through its children, which are
    // looked up like any others.
    return nullptr;
}

bool OvSvgSubsetAdaptor::OvSvgSubsetReader::spend(qint64 cost)
{
    // False means the page has overrun its budget. A caller that has already built something may
    // ignore the result, as the raised error ends the loop in readScene anyway.
    if (mBudget.charge(cost))
        return true;
    // The stream reader ends every pass over the file on an error it is given.
    if (!mReader.hasError())
        mReader.raiseError(QStringLiteral("the page holds more items than a page may"));
    // Only the first error is raised, so the message logged at the end names what really stopped
    // the pass.
    return false;
}

OvGraphicsScene *OvSvgSubsetAdaptor::OvSvgSubsetReader::readScene()
{
    // Holds until readSvgRoot has seen the root's version. The namespace follows from it and
    // decides which attributes itemAttribute finds.
    mFileVersion = 40100;
    mNamespaceUri = namespaceForVersion(mFileVersion);
    legacyFontSizes = false;
    mCurrentWidget = nullptr;
    while (!mReader.atEnd()) {
        mReader.readNext();
        if (mReader.isStartElement()) {
            const ElementEntry *entry = elementEntry(mReader.name());
            // Charged before the handler runs, so an element the budget cannot bear is never
            // built. Unknown elements are charged too, which bounds a file full of them.
            if (!spend(entry ? entry->cost : OvPageReadBudget::elementCost))
                break;
            if (entry && entry->takesIdentity)
                (this->*entry->handler)(readZValue(), readUuid());
            else if (entry)
                (this->*entry->handler)(0, QUuid());
        } else if (mScanner && mReader.isProcessingInstruction()
                   && mReader.processingInstructionTarget() == mScanner->runTarget()) {
            // The polygons must be taken at this very token, to keep their place among the strokes
            // around them and to get the state of the "g" they stand in.
            readScannedPolygons();
        } else if (mReader.isEndElement() && mReader.name() == groupElement) {
            // What one "g" gave must not reach the strokes after it. Cyan stands in for the pair
            // of colours until the next "g" or makeStrokesGroup sets it.
            mInsideGroupElement = false;
            mGroupHasZValue = false;
            mGroupDarkBackgroundColor = Qt::cyan;
            mGroupLightBackgroundColor = Qt::cyan;
        }
    }
    // A broken file still gives the part read before the error; the mark on the scene tells that
    // part from a whole page.
    if (mReader.hasError()) {
        qWarning().noquote() << "error parsing Pelorin file " + mReader.errorString();
        if (mScene)
            mScene->setReadIncomplete(true);
    }
    keepGuideElements();

    if (!mScene) {
        // Strokes met outside any page belong to nothing; each stroke goes
        // with its last polygon.
        dropEmptyStroke();
        // After dropEmptyStroke, not before: deleting a stroke's last polygon deletes the stroke,
        // and mCurrentStroke would then point to freed memory.
        qDeleteAll(mStrokesGroups);
        return nullptr;
    }
    // In the order the file gave them: of strokes of equal height the later
    // lies on top, and a stroke whose height the file does not hold goes on top.
    for (const QString &key : qAsConst(mStrokesGroupKeys)) {
        // Those of an item group went on the page with it.
        if (mStrokesGroupsInGroups.contains(key))
            continue;
        // The map does not keep the order in which groups were added; mStrokesGroupKeys does.
        OvGraphicsStrokesGroup *group = mStrokesGroups.value(key);
        mScene->addItem(group, true);
        // Looked up after addItem, which places the group on top; the height from the file has to
        // come second to count.
        const auto saved = mStrokesGroupZValues.constFind(key);
        if (saved != mStrokesGroupZValues.constEnd())
            OvGraphicsItem::assignZValue(group, saved.value());
    }
    // The toolkit polishes newly added items on its next turn and, until then,
    // looks each one up in a list when it goes away: polishing the page here
    // keeps throwing away a page that was never shown linear in its items.
    QCoreApplication::sendPostedEvents(mScene, QEvent::MetaCall);
    // The counters went up by one per item read, while the stored values may
    // lie higher (items deleted before the page was saved).
    mScene->resumeZValuesAboveItems();
    // Building the page changed the scene at every step. Without this, a page that was only looked
    // at would be written again by persistScene.
    mScene->setModified(false);
    // Turned on only now, so that reading a page leaves no steps to undo.
    mScene->setUndoRecording(true);
    // The scene is the caller's, who may delete it before the reader: the
    // reader keeps none of its strokes.
    dropEmptyStroke();
    return mScene;
}

void OvSvgSubsetAdaptor::OvSvgSubsetReader::readGuideElement(qreal, const QUuid &)
{
    // Only the page's own, as the guide reads them: outside any group and
    // under their plain names.
    if (mInsideGroupElement || !OvPageGuideElements::isGuideElement(mReader.qualifiedName()))
        return;
    // Appends to what earlier guide elements of the page left, so several of them add up to one
    // text.
    QXmlStreamWriter writer(&mGuideElements);
    // copyElement raises the running count. If it goes from 12 to 20, this element is charged for
    // 8 entries, on top of its own start.
    const int before = mGuideEntries;
    // The call stands first in the condition so that it runs even when an earlier guide element
    // was already cut short.
    mGuideComplete = OvPageGuideElements::copyElement(mReader, writer, mGuideEntries) && mGuideComplete;
    // Each entry is charged as any element of the page, kept or not.
    spend(qint64(mGuideEntries - before) * OvPageReadBudget::elementCost);
}

void OvSvgSubsetAdaptor::OvSvgSubsetReader::keepGuideElements()
{
    if (!mScene)
        return;
    // Too large a guide is no stream error: the rest of the page is still read, and only the mark
    // tells that something is left out.
    if (!mGuideComplete) {
        qWarning() << "the page's teacher guide holds more than a page may";
        mScene->setReadIncomplete(true);
    }
    // A read that stopped early may have stopped before the guide.
    if (!mReader.hasError())
        OvPageGuideElements::keep(mScene, mGuideElements);
}

void OvSvgSubsetAdaptor::OvSvgSubsetReader::stopReading(const QString &reason)
{
    // The stream reader ends its pass on an error it is given; readScene then
    // marks the page.
    mReader.raiseError(reason);
}

void OvSvgSubsetAdaptor::OvSvgSubsetReader::readSvgRoot(qreal, const QUuid &)
{
    // A further "svg" element works on the same scene, so the items read so far are kept.
    if (!mScene)
        mScene = new OvGraphicsScene(mDocument, false);
    const QXmlStreamAttributes attributes = mReader.attributes();

    // The version is looked up in the present document namespace whatever the file's age. A root
    // without it counts as 4.1.0.
    mFileVersion = attributes.hasAttribute(OvDocumentProxy::documentNamespaceUri, versionAttribute)
                       ? fileVersionNumber(attributes.value(OvDocumentProxy::documentNamespaceUri,
                                                            versionAttribute)
                                               .toString())
                       : 40100;
    // Has to come before the first itemAttribute call below, since those look in this namespace.
    mNamespaceUri = namespaceForVersion(mFileVersion);

    // Without the attribute the scene keeps the uuid it was made with.
    if (hasItemAttribute(uuidAttribute))
        mScene->setUuid(QUuid(itemAttribute(uuidAttribute).toString()));

    if (attributes.hasAttribute(viewBoxAttribute)) {
        const QString text = attributes.value(viewBoxAttribute).toString();
        const QStringList parts = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        // With fewer than four parts the scene keeps its rectangle. A part that is no number
        // counts as 0, and parts after the fourth are ignored.
        if (parts.size() >= 4)
            mScene->setSceneRect(toNumber(parts.at(0)), toNumber(parts.at(1)), toNumber(parts.at(2)),
                                 toNumber(parts.at(3)));
        else
            qWarning().noquote() << "cannot make sense of 'viewBox' value " + text;
    }

    // PDF pages and texts of the page are scaled by the resolution the page
    // was written at; a value no screen has is damage and gives the desktop's.
    bool dpiOk = false;
    const int pageDpi = attributes.value(pageDpiAttribute).toInt(&dpiOk);
    // Goes into the shared settings, not into the scene, so the page read last decides it for the
    // whole program. A value of 150 is taken as it is; 0, 100000 or a missing attribute gives the
    // desktop's resolution.
    OvSettings::settings()->boardPageDpi->set(
        dpiOk && pageDpi >= minimumPageDpi && pageDpi <= maximumPageDpi ? pageDpi : desktopHorizontalDpi());

    const bool dark = isTrue(itemAttribute(darkBackgroundAttribute));
    const bool crossed = isTrue(itemAttribute(crossedBackgroundAttribute));
    const bool ruled = isTrue(itemAttribute(ruledBackgroundAttribute));
    // Must be set before any stroke is read: defaultColor and makeStrokesGroup ask the scene
    // whether its background is dark.
    mScene->setBackground(dark, crossed ? OvPageBackground::Crossed
                                        : (ruled ? OvPageBackground::Ruled : OvPageBackground::Plain));

    if (hasItemAttribute(nominalSizeAttribute)) {
        const QString text = itemAttribute(nominalSizeAttribute).toString();
        const QStringList parts = text.split(QLatin1Char('x'), Qt::SkipEmptyParts);
        if (parts.size() >= 2)
            mScene->setNominalSize(parts.at(0).toInt(), parts.at(1).toInt());
        else
            qWarning().noquote() << "cannot make sense of 'nominal-size' value " + text;
    }
}

void OvSvgSubsetAdaptor::OvSvgSubsetReader::readStrokeGroupStyle(qreal, const QUuid &)
{
    delete mGroupOfStrokes;
    // Not a stroke of the page but a holder: its transform goes to the lines and polylines inside
    // the "g", and its uuid is the key for polygons that name no parent.
    mGroupOfStrokes = new OvGraphicsStrokesGroup();
    readCommonItemAttributes(mGroupOfStrokes);
    mInsideGroupElement = true;
    if (hasItemAttribute(zValueAttribute)) {
        mGroupZValue = toNumber(itemAttribute(zValueAttribute));
        // Records that the height comes from the file. makeStrokesGroup needs this to tell a
        // stored height from one that is merely left over.
        mGroupHasZValue = true;
    }
    if (hasItemAttribute(fillOnDarkBackgroundAttribute))
        mGroupDarkBackgroundColor.setNamedColor(itemAttribute(fillOnDarkBackgroundAttribute).toString());
    if (hasItemAttribute(fillOnLightBackgroundAttribute))
        mGroupLightBackgroundColor.setNamedColor(
            itemAttribute(fillOnLightBackgroundAttribute).toString());
}

void OvSvgSubsetAdaptor::OvSvgSubsetReader::readPolygonElement(qreal, const QUuid &)
{
    // Differs from readScannedPolygons only in where the attribute texts lie; everything after
    // this call is shared.
    readStrokePolygon(StrokeAttributes(mReader.attributes(), mNamespaceUri));
}

void OvSvgSubsetAdaptor::OvSvgSubsetReader::readScannedPolygons()
{
    using Scanner = OvPolygonElementScanner;
    using Value = StrokeAttributes::Value;
    // What the reader of an element takes of each; the others it reads not.
    static const auto slotOfName = [] {
        // Indexed by the scanner's attribute names. Entries not set below stay null, and the loop
        // passes over attributes with a null entry.
        std::array<Value StrokeAttributes::*, Scanner::NameCount> all{};
        all[Scanner::Points] = &StrokeAttributes::points;
        all[Scanner::Transform] = &StrokeAttributes::transform;
        all[Scanner::Fill] = &StrokeAttributes::fill;
        all[Scanner::FillOpacity] = &StrokeAttributes::fillOpacity;
        all[Scanner::ZValue] = &StrokeAttributes::zValue;
        all[Scanner::OnDarkBackground] = &StrokeAttributes::onDarkBackground;
        all[Scanner::OnLightBackground] = &StrokeAttributes::onLightBackground;
        all[Scanner::Parent] = &StrokeAttributes::parent;
        return all;
    }();
    const Scanner::Run run = mScanner->takeRun();
    // polygonEnds gives, for each polygon, where its attributes end in one common list. With ends
    // 3 and 7, the first polygon has attributes 0 to 2 and the second 3 to 6.
    int first = 0;
    for (int polygon = 0; polygon < run.polygonEnds.size(); ++polygon) {
        const int end = run.polygonEnds.at(polygon);
        // Charged as the element's start is.
        if (!spend(OvPageReadBudget::strokePolygonCost))
            return;
        StrokeAttributes attributes;
        for (int i = first; i < end; ++i) {
            const Scanner::Attribute &attribute = run.attributes.at(i);
            Value StrokeAttributes::*slot = slotOfName[attribute.name];
            // Own attributes count in the namespace of the file's own.
            if (!slot || (attribute.namespaceIndex > 0 && mScanner->namespaceUri(attribute.namespaceIndex) != mNamespaceUri))
                continue;
            const char *bytes = run.values.constData() + attribute.valueStart;
            const int pointCount = run.pointCounts.at(polygon);
            // A count of 0 or more means the scanner has parsed the points already; a negative one
            // leaves their text to scanPoints.
            if (attribute.name == Scanner::Points && pointCount >= 0) {
                const QPointF *points = run.points.constData() + run.pointStarts.at(polygon);
                // The same list that scanPoints fills. The points are therefore good only until
                // the next polygon, and whoever keeps them has to copy them.
                mPointsRead.resize(pointCount);
                std::copy(points, points + pointCount, mPointsRead.begin());
                // Set by hand, because there is no text: without it the polygon would pass for one
                // that has no points.
                attributes.points.present = true;
                attributes.scannedPoints = &mPointsRead;
                continue;
            }
            // One string per attribute name, kept from polygon to polygon, since the attributes
            // only refer to it. When neighbours share a value, such as their fill, it is not
            // converted again.
            QString &value = mScannedValues[attribute.name];
            const QLatin1String text(bytes, attribute.valueSize);
            if (value != text)
                value = text;
            attributes.*slot = {true, QStringRef(&value)};
        }
        first = end;
        readStrokePolygon(attributes);
    }
}

void OvSvgSubsetAdaptor::OvSvgSubsetReader::readStrokePolygon(const StrokeAttributes &attributes)
{
    // parentKey may write a new key into this string and return a reference to it, so the string
    // has to live until the polygon is stored.
    QString key;
    const QStringRef keyText = parentKey(attributes, key);
    if (readPolygonData(attributes, keyText))
        return;
    // Reached when the polygon has a transform of its own, has no points or does not fit its
    // group's data; it then becomes a full item.
    OvGraphicsPolygonItem *polygon = readPolygon(defaultColor(), attributes);
    addToStrokesGroup({polygon}, keyText, true, attributes);
}

bool OvSvgSubsetAdaptor::OvSvgSubsetReader::readPolygonData(const StrokeAttributes &attributes,
                                                            const QStringRef &keyText)
{
    // A polygon as a drawn stroke leaves it: points and no transform of its
    // own, its group's polygons all of one height. Anything else is read
    // into a polygon item, and so are the polygons of its group.
    const bool plain = attributes.points
                       && (!attributes.transform || transformOf(attributes.transform.text) == QTransform());
    if (!plain)
        return false;
    const qreal zValue = polygonZValue(attributes);
    // Besides finding the group, this leaves the key in mLastStrokesGroupKey, where
    // makeStrokesGroup takes it from; the lookup must come first.
    OvGraphicsStrokesGroup *group = strokesGroupOf(keyText);
    if (group && !group->takesPolygonData(zValue))
        return false;
    // A copy, so that putting the derived pair in for the first polygon leaves the remembered
    // colours alone. For the next polygon the group colours have changed, and polygonDataColors
    // works its colours out afresh.
    OvPackedPolygons::Colors colors = polygonDataColors(attributes);
    if (!group && makeStrokesGroup(QTransform(), zValue, true, attributes)) {
        colors.onDarkBackground = mGroupDarkBackgroundColor;
        colors.onLightBackground = mGroupLightBackgroundColor;
    }
    // Set in both cases: by strokesGroupOf for a group found, by makeStrokesGroup for a new one.
    group = mLastStrokesGroup;
    const QVector<QPointF> &points = pointsOf(attributes);
    group->appendPolygonData(points.constData(), points.size(), colors, zValue);
    return true;
}

const OvPackedPolygons::Colors &
OvSvgSubsetAdaptor::OvSvgSubsetReader::polygonDataColors(const StrokeAttributes &attributes)
{
    // Polygons of one stroke mostly repeat their colours, so the last result is reused while every
    // input is unchanged. That includes the default colour, which follows the background, and the
    // pair of the group. Anything new that affects the colours must join both the comparison and
    // the values stored below, or old colours come back.
    ColorTexts &last = mColorTexts;
    const QColor color = defaultColor();
    if (last.read && last.fill.isThatOf(attributes.fill) && last.fillOpacity.isThatOf(attributes.fillOpacity)
        && last.onDarkBackground.isThatOf(attributes.onDarkBackground)
        && last.onLightBackground.isThatOf(attributes.onLightBackground) && last.defaultColor == color
        && last.groupDarkBackground == mGroupDarkBackgroundColor
        && last.groupLightBackground == mGroupLightBackgroundColor)
        return last.colors;
    qreal opacity = 1;
    last.colors.color = fillColor(color, attributes, opacity);
    readBackgroundColors(opacity, attributes, last.colors);
    last.fill.take(attributes.fill);
    last.fillOpacity.take(attributes.fillOpacity);
    last.onDarkBackground.take(attributes.onDarkBackground);
    last.onLightBackground.take(attributes.onLightBackground);
    last.defaultColor = color;
    last.groupDarkBackground = mGroupDarkBackgroundColor;
    last.groupLightBackground = mGroupLightBackgroundColor;
    last.read = true;
    return last.colors;
}

void OvSvgSubsetAdaptor::OvSvgSubsetReader::readLineElement(qreal, const QUuid &)
{
    const StrokeAttributes attributes(mReader.attributes(), mNamespaceUri);
    OvGraphicsPolygonItem *polygon = readLine(defaultColor(), attributes);
    if (!polygon)
        return;
    // Before addToStrokesGroup, because a new group takes its transform from its first polygon.
    takeGroupElementTransform({polygon});
    QString key;
    addToStrokesGroup({polygon}, parentKey(attributes, key), true, attributes);
}

void OvSvgSubsetAdaptor::OvSvgSubsetReader::readPolylineElement(qreal zValue, const QUuid &uuid)
{
    // A polyline that marks itself as a shape belongs to the editable shapes.
    if (hasShapeAttribute(shapePathAttribute)) {
        // readScene has charged only elementCost so far. A shape pays its price here, a stroke
        // pays for each segment in readPolyline.
        if (spend(OvPageReadBudget::shapeCost))
            readShapePolyline(zValue, uuid);
        return;
    }
    const QList<OvGraphicsPolygonItem *> polygons = readPolyline(defaultColor());
    takeGroupElementTransform(polygons);
    // A fresh key makes every polyline a strokes group of its own, holding its segments. Without
    // segments no group is made, as addToStrokesGroup makes one only for a polygon.
    const QString key = QUuid::createUuid().toString();
    addToStrokesGroup(polygons, QStringRef(&key), false, StrokeAttributes(mReader.attributes(), mNamespaceUri));
}

void OvSvgSubsetAdaptor::OvSvgSubsetReader::takeGroupElementTransform(const QList<OvGraphicsPolygonItem *> &polygons)
{
    // Lines and polylines have points in the stroke's own coordinates; the
    // "g" around them places the stroke on the page. Polygons carry their
    // whole transform themselves.
    if (!mInsideGroupElement || !mGroupOfStrokes)
        return;
    for (OvGraphicsPolygonItem *polygon : polygons)
        polygon->setTransform(mGroupOfStrokes->transform());
}

OvGraphicsStrokesGroup *OvSvgSubsetAdaptor::OvSvgSubsetReader::strokesGroupOf(const QStringRef &keyText)
{
    // The polygons of a stroke usually follow one another, so most lookups end here without
    // building a key string. When no group was found, the pointer is null and the next call
    // searches again.
    if (mLastStrokesGroup && keyText == mLastStrokesGroupKey)
        return mLastStrokesGroup;
    mLastStrokesGroupKey = keyText.toString();
    mLastStrokesGroup = mStrokesGroups.value(mLastStrokesGroupKey);
    return mLastStrokesGroup;
}

// Makes the group for the key that strokesGroupOf looked up last. Returns true only when it has
// worked out the pair of background colours itself; the caller then has to give that pair to the
// first polygon, whose colours were read before.
bool OvSvgSubsetAdaptor::OvSvgSubsetReader::makeStrokesGroup(const QTransform &transform, qreal zValue,
                                                             bool derivesColors, const StrokeAttributes &stroke)
{
    const QString &key = mLastStrokesGroupKey;
    // Charged once the polygon is made, which is then kept all the same.
    spend(OvPageReadBudget::strokesGroupCost);
    // The key names the group the polygons were stored from.
    auto *group = new OvGraphicsStrokesGroup(nullptr, QUuid(key));
    // Filed under the text, not the uuid: keys that are no uuid all give a null QUuid, yet still
    // keep their strokes apart.
    mStrokesGroups.insert(key, group);
    mStrokesGroupKeys.append(key);
    mLastStrokesGroup = group;
    // The stroke of the group before is finished. If none of its polygons could join, it goes
    // here.
    dropEmptyStroke();
    // An item has the identity until it is given a transform, which
    // the toolkit then keeps for it (and for most strokes, drawn
    // where they are, is the identity all the same).
    if (transform != QTransform())
        group->setTransform(transform);
    OvGraphicsItem::assignZValue(group, zValue);
    // Only a height the file really holds is remembered. readScene leaves the others on top, where
    // adding them to the scene puts them.
    if (stroke.zValue || mGroupHasZValue)
        mStrokesGroupZValues.insert(key, zValue);
    // The page writer stores a strokes group's action on its first polygon.
    if (OvGraphicsItemAction *action = readItemAction(stroke.all))
        group->delegate()->setAction(action);
    // With both colours in the file there is nothing to work out.
    if (!derivesColors || (stroke.onDarkBackground && stroke.onLightBackground))
        return false;
    // A line carries its colour as its outline.
    const QXmlStreamAttributes &attributes = stroke.all;
    // During a run of scanned polygons the current token is a processing instruction and not an
    // element, so isStartElement is asked first.
    const bool isLine = mReader.isStartElement() && mReader.name() == lineElement;
    const QColor color((isLine ? attributes.value(strokeAttribute) : stroke.fill.text).toString());
    const float opacity = toNumber(isLine ? attributes.value(strokeOpacityAttribute) : stroke.fillOpacity.text);
    const QColor opposite = OvDrawingController::inferOpposite(color, opacity == 1.0f ? 'p' : 'm');
    const bool dark = mScene && mScene->isDarkBackground();
    // The stroke's own colour suits the background the page has now, and the opposite one serves
    // the other. On a light page a black stroke keeps black for light and gets the opposite for
    // dark. Kept in members, the pair also serves the stroke's later polygons that bring no
    // colours.
    mGroupDarkBackgroundColor = dark ? color : opposite;
    mGroupLightBackgroundColor = dark ? opposite : color;
    return true;
}

void OvSvgSubsetAdaptor::OvSvgSubsetReader::addToStrokesGroup(const QList<OvGraphicsPolygonItem *> &polygons,
                                                              const QStringRef &keyText, bool derivesColors,
                                                              const StrokeAttributes &stroke)
{
    for (OvGraphicsPolygonItem *polygon : polygons) {
        polygon->setData(OvGraphicsItemData::LayerTypeKey, OvItemLayerType::GraphicLayer);
        OvGraphicsStrokesGroup *group = strokesGroupOf(keyText);
        // Happens when the earlier polygons were plain and this one is not, for instance because
        // it has a transform or another height.
        if (group && group->holdsPolygonData()) {
            // Its polygons so far were read as data: they become items, and
            // this one joins their stroke.
            group->makePolygonItems();
            dropEmptyStroke();
            const QList<QGraphicsItem *> children = group->childItems();
            // The stroke is taken from a polygon just made, so that old and new ones share one
            // stroke object.
            if (!children.isEmpty())
                mCurrentStroke = static_cast<OvGraphicsPolygonItem *>(children.first())->stroke();
        }
        if (!group) {
            // The first polygon decides the group's transform and height; later ones are fitted to
            // it.
            if (makeStrokesGroup(polygon->transform(), polygon->zValue(), derivesColors, stroke)) {
                polygon->setColorOnDarkBackground(mGroupDarkBackgroundColor);
                polygon->setColorOnLightBackground(mGroupLightBackgroundColor);
            }
            group = mLastStrokesGroup;
            // After makeStrokesGroup, whose dropEmptyStroke would delete a new stroke that has no
            // polygon yet.
            mCurrentStroke = new OvGraphicsStroke();
        }
        // addToGroup keeps an item where it lies on the page. Given the group's transform first,
        // the polygon ends up with none relative to the group: in a group moved by (30, 40), its
        // point (1, 1) shows at (31, 41).
        if (polygon->transform().isIdentity() && group->transform() != QTransform())
            polygon->setTransform(group->transform());
        group->addToGroup(polygon);
        if (polygon->parentItem() != group) {
            // The toolkit keeps an item out of a group when their transforms
            // cannot be inverted (a damaged "matrix" reads as all zeros);
            // such a polygon has no area to show and belongs to nothing.
            delete polygon;
            // The polygon has not been given to the stroke yet, so the stroke is unaffected. If no
            // other joins either, dropEmptyStroke removes it later.
            continue;
        }
        polygon->setStrokesGroup(group);
        polygon->setStroke(mCurrentStroke);
        polygon->show();
    }
}

QStringRef OvSvgSubsetAdaptor::OvSvgSubsetReader::parentKey(const StrokeAttributes &attributes,
                                                             QString &storage) const
{
    if (attributes.parent && !attributes.parent.text.isEmpty())
        return attributes.parent.text;
    // Without a parent the polygon belongs to the "g" read last; if there was none, a fresh uuid
    // puts it in a group by itself.
    storage = mGroupOfStrokes ? mGroupOfStrokes->uuid().toString() : QUuid::createUuid().toString();
    // Refers to the caller's string, which must outlive the result.
    return QStringRef(&storage);
}

OvSvgSubsetAdaptor::OvSvgSubsetReader::StrokeAttributes::StrokeAttributes(const QXmlStreamAttributes &attributes,
                                                                         const QString &namespaceUri)
    : all(attributes)
{
    using Slot = Value StrokeAttributes::*;
    struct Name
    {
        const QString &name;
        Slot slot;
    };
    // Matched by the name as written in the file, prefix included, so an attribute such as
    // "x:fill" does not count as "fill".
    static const Name plainNames[] = {{pointsAttribute, &StrokeAttributes::points},
                                      {transformAttribute, &StrokeAttributes::transform},
                                      {fillAttribute, &StrokeAttributes::fill},
                                      {fillOpacityAttribute, &StrokeAttributes::fillOpacity}};
    // Matched by local name and namespace, so it does not matter which prefix the file declares.
    static const Name ownNames[] = {{zValueAttribute, &StrokeAttributes::zValue},
                                    {fillOnDarkBackgroundAttribute, &StrokeAttributes::onDarkBackground},
                                    {fillOnLightBackgroundAttribute, &StrokeAttributes::onLightBackground},
                                    {parentAttribute, &StrokeAttributes::parent}};
    const auto take = [this](const auto &names, const QStringRef &name, const QXmlStreamAttribute &attribute) {
        for (const Name &entry : names) {
            if (name == entry.name) {
                Value &value = this->*entry.slot;
                // The first attribute found for a slot stays.
                if (!value)
                    value = {true, attribute.value()};
                return;
            }
        }
    };
    // One walk over the attributes fills all the slots, in place of a search through the list for
    // each name.
    for (const QXmlStreamAttribute &attribute : all) {
        take(plainNames, attribute.qualifiedName(), attribute);
        if (attribute.namespaceUri() == namespaceUri)
            take(ownNames, attribute.name(), attribute);
    }
}

const QVector<QPointF> &OvSvgSubsetAdaptor::OvSvgSubsetReader::pointsOf(const StrokeAttributes &attributes) const
{
    // Either way the result is the reader's one list, overwritten by the next points read.
    return attributes.scannedPoints ? *attributes.scannedPoints : scanPoints(attributes.points.text);
}

QVector<QPointF> OvSvgSubsetAdaptor::OvSvgSubsetReader::readPoints(const QStringRef &text) const
{
    // The points come out in a list of their own size.
    const QVector<QPointF> &points = scanPoints(text);
    return QVector<QPointF>(points.constBegin(), points.constEnd());
}

const QVector<QPointF> &OvSvgSubsetAdaptor::OvSvgSubsetReader::scanPoints(const QStringRef &text) const
{
    // Points are "x,y" (or "x,x,y,y" with decimal commas) separated by
    // spaces; empty pieces count for nothing. Scanned in place, since a page
    // holds many thousands of them, into a list kept for the next one.
    QVector<QPointF> &points = mPointsRead;
    // Empties the list but keeps its memory.
    points.resize(0);
    const QChar *characters = text.constData();
    const int length = text.size();
    // Tries the characters where they lie and turns to toNumber, with its fallback for unusual or
    // damaged text, only if that fails.
    const auto number = [&](int from, int size) {
        float plain = 0;
        return OvPlainDecimal::toNumber(characters + from, size, plain) ? plain : toNumber(text.mid(from, size));
    };
    int start = 0;
    while (start < length) {
        int end = start;
        while (end < length && characters[end] != QLatin1Char(' '))
            ++end;
        if (end > start) {
            // Where the numbers of the piece start, and their sizes.
            int from[4];
            int size[4];
            int count = 0;
            // Stops after counting a fifth number, which is enough to reject the piece; the arrays
            // take only the first four.
            for (int at = start; at < end && count <= 4;) {
                int comma = at;
                while (comma < end && characters[comma] != QLatin1Char(','))
                    ++comma;
                // An empty number is not counted, so "1,,2" reads like "1,2".
                if (comma > at) {
                    if (count < 4) {
                        from[count] = at;
                        size[count] = comma - at;
                    }
                    ++count;
                }
                at = comma + 1;
            }
            // "12,34" gives starts 0 and 3, sizes 2 and 2, and the point (12, 34). "1,5,2,5" has
            // four numbers and gives (1.5, 2.5) in the branch below.
            if (count == 2) {
                points.append(QPointF(number(from[0], size[0]), number(from[1], size[1])));
            } else if (count == 4) {
                // Written with decimal commas.
                points.append(QPointF(toNumber(text.mid(from[0], size[0]) + QLatin1Char('.') + text.mid(from[1], size[1])),
                                      toNumber(text.mid(from[2], size[2]) + QLatin1Char('.') + text.mid(from[3], size[3]))));
            } else {
                // Only the warning needs these strings. The piece is left out, and the points
                // before and after it stay.
                QStringList values;
                const QVector<QStringRef> all = text.mid(start, end - start).split(QLatin1Char(','), Qt::SkipEmptyParts);
                for (const QStringRef &piece : all)
                    values.append(piece.toString());
                qWarning() << "cannot make sense of a 'point' value" << values;
            }
        }
        start = end + 1;
    }
    return points;
}

OvGraphicsPolygonItem *OvSvgSubsetAdaptor::OvSvgSubsetReader::readPolygon(const QColor &defaultColor,
                                                                         const StrokeAttributes &attributes)
{
    auto *polygon = new OvGraphicsPolygonItem();

    if (attributes.points) {
        const QVector<QPointF> &points = pointsOf(attributes);
        // A copy of the exact size, because the list behind the reference is used again for the
        // next polygon.
        polygon->setPolygon(QPolygonF(QVector<QPointF>(points.constBegin(), points.constEnd())));
    } else {
        // The polygon is still made, without points, and joins its group like any other.
        qWarning().noquote() << "cannot make sense of 'points' value ";
    }
    if (attributes.transform) {
        const QTransform &transform = transformOf(attributes.transform.text);
        if (transform != QTransform())
            polygon->setTransform(transform);
    }

    qreal opacity = 1;
    polygon->setColor(fillColor(defaultColor, attributes, opacity));
    readZValueAndBackgroundColors(polygon, opacity, attributes);
    return polygon;
}

QColor OvSvgSubsetAdaptor::OvSvgSubsetReader::fillColor(const QColor &defaultColor, const StrokeAttributes &attributes,
                                                       qreal &opacity) const
{
    QColor color = defaultColor;
    if (attributes.fill)
        color.setNamedColor(attributes.fill.text);
    // Handed back to the caller as well, who gives both background colours the same opacity.
    opacity = 1;
    if (attributes.fillOpacity) {
        // Held to 0 to 1, the range setAlphaF takes: "7" gives full opacity and "-1" none.
        opacity = qBound(0.0f, toNumber(attributes.fillOpacity.text), 1.0f);
        color.setAlphaF(opacity);
    }
    return color;
}

const QTransform &OvSvgSubsetAdaptor::OvSvgSubsetReader::transformOf(const QStringRef &text)
{
    // An empty text reads as the identity, the transform's first value.
    if (text != mTransformText) {
        // Polygons of one stroke often repeat the same transform, so it is parsed only when the
        // text changes.
        mTransformText = text.toString();
        mTransform = transformTextToMatrix(text);
    }
    // A reference to the remembered transform, good until a call with another text.
    return mTransform;
}

OvGraphicsPolygonItem *OvSvgSubsetAdaptor::OvSvgSubsetReader::readLine(const QColor &defaultColor,
                                                                      const StrokeAttributes &stroke)
{
    const QXmlStreamAttributes attributes = mReader.attributes();
    const QString coordinates[] = {x1Attribute, y1Attribute, x2Attribute, y2Attribute};
    // Checked before anything is built, so an incomplete line leaves nothing to clean up;
    // readLineElement drops it on null.
    for (const QString &name : coordinates) {
        if (!attributes.hasAttribute(name)) {
            qWarning() << "cannot make sense of 'line' value";
            return nullptr;
        }
    }
    const QLineF line(toNumber(attributes.value(coordinates[0])), toNumber(attributes.value(coordinates[1])),
                      toNumber(attributes.value(coordinates[2])), toNumber(attributes.value(coordinates[3])));
    const qreal width = readStrokeWidth();
    auto *polygon = new OvGraphicsPolygonItem(line, width);

    qreal opacity = 1;
    polygon->setColor(readColor(strokeAttribute, strokeOpacityAttribute, defaultColor, opacity));

    // The colour comes from the outline's attributes, but height and background colours are read
    // as for a polygon.
    readZValueAndBackgroundColors(polygon, opacity, stroke);
    return polygon;
}

QColor OvSvgSubsetAdaptor::OvSvgSubsetReader::readColor(const QString &colorName, const QString &opacityName,
                                                       const QColor &defaultColor, qreal &opacity) const
{
    // The counterpart of fillColor for lines and polylines, which reads the attributes from the
    // current token instead of a StrokeAttributes.
    const QXmlStreamAttributes attributes = mReader.attributes();
    QColor color = defaultColor;
    if (attributes.hasAttribute(colorName))
        color.setNamedColor(attributes.value(colorName));
    opacity = 1;
    if (attributes.hasAttribute(opacityName)) {
        opacity = qBound(0.0f, toNumber(attributes.value(opacityName)), 1.0f);
        color.setAlphaF(opacity);
    }
    return color;
}

qreal OvSvgSubsetAdaptor::OvSvgSubsetReader::readStrokeWidth() const
{
    const QXmlStreamAttributes attributes = mReader.attributes();
    // 1 is also the width SVG gives an outline that names none.
    return attributes.hasAttribute(strokeWidthAttribute)
               ? toNumber(attributes.value(strokeWidthAttribute))
               : 1.0;
}

void OvSvgSubsetAdaptor::OvSvgSubsetReader::readZValueAndBackgroundColors(OvGraphicsPolygonItem *polygon,
                                                                          qreal opacity,
                                                                          const StrokeAttributes &attributes)
{
    OvGraphicsItem::assignZValue(polygon, polygonZValue(attributes));
    // Goes through the same readBackgroundColors as polygons read as data, so a stroke looks alike
    // whichever way it was read.
    OvPackedPolygons::Colors colors;
    readBackgroundColors(opacity, attributes, colors);
    polygon->setColorOnDarkBackground(colors.onDarkBackground);
    polygon->setColorOnLightBackground(colors.onLightBackground);
}

qreal OvSvgSubsetAdaptor::OvSvgSubsetReader::polygonZValue(const StrokeAttributes &attributes) const
{
    // A polygon's own height goes before that of the "g".
    return attributes.zValue ? toNumber(attributes.zValue.text) : mGroupZValue;
}

void OvSvgSubsetAdaptor::OvSvgSubsetReader::readBackgroundColors(qreal opacity, const StrokeAttributes &attributes,
                                                                 OvPackedPolygons::Colors &colors) const
{
    // The group's colour applies unless the polygon names one; a name that is no colour gives
    // white here and black for the light background.
    QColor dark = mGroupDarkBackgroundColor;
    if (attributes.onDarkBackground) {
        dark.setNamedColor(attributes.onDarkBackground.text);
        if (!dark.isValid())
            dark = Qt::white;
    }
    // Both colours take the stroke's opacity, so with "fill-opacity" 0.5 the stroke stays half
    // transparent when the background is switched.
    dark.setAlphaF(opacity);
    colors.onDarkBackground = dark;
    QColor light = mGroupLightBackgroundColor;
    if (attributes.onLightBackground) {
        light.setNamedColor(attributes.onLightBackground.text);
        if (!light.isValid())
            light = Qt::black;
    }
    light.setAlphaF(opacity);
    colors.onLightBackground = light;
}

qreal OvSvgSubsetAdaptor::OvSvgSubsetReader::elementZValue() const
{
    return hasItemAttribute(zValueAttribute) ? toNumber(itemAttribute(zValueAttribute))
                                                       : mGroupZValue;
}

QList<OvGraphicsPolygonItem *> OvSvgSubsetAdaptor::OvSvgSubsetReader::readPolyline(const QColor &defaultColor)
{
    const QXmlStreamAttributes attributes = mReader.attributes();
    const qreal width = readStrokeWidth();
    qreal opacity = 1;
    const QColor color = readColor(strokeAttribute, strokeOpacityAttribute, defaultColor, opacity);
    const qreal zValue = elementZValue();
    QColor dark = mGroupDarkBackgroundColor;
    if (hasItemAttribute(fillOnDarkBackgroundAttribute))
        dark.setNamedColor(itemAttribute(fillOnDarkBackgroundAttribute));
    // Here the check covers the colour taken over from the group as well as the polyline's own.
    if (!dark.isValid())
        dark = Qt::white;
    dark.setAlphaF(opacity);
    QColor light = mGroupLightBackgroundColor;
    if (hasItemAttribute(fillOnLightBackgroundAttribute))
        light.setNamedColor(itemAttribute(fillOnLightBackgroundAttribute));
    if (!light.isValid())
        light = Qt::black;
    light.setAlphaF(opacity);

    QList<OvGraphicsPolygonItem *> polygons;
    // An empty list makes addToStrokesGroup do nothing, so such a polyline leaves no trace on the
    // page.
    if (!attributes.hasAttribute(pointsAttribute)) {
        qWarning().noquote() << "cannot make sense of 'points' value ";
        return polygons;
    }
    const QVector<QPointF> points = readPoints(attributes.value(pointsAttribute));
    // Four points give three segments, a single point none. The charge comes after the index
    // check, so only segments to be built are paid for; when the budget runs out, those already
    // made are returned and kept.
    for (int i = 0; i + 1 < points.size() && spend(OvPageReadBudget::strokePolygonCost); ++i) {
        auto *polygon = new OvGraphicsPolygonItem(QLineF(points.at(i), points.at(i + 1)), width);
        polygon->setColor(color);
        OvGraphicsItem::assignZValue(polygon, zValue);
        polygon->setColorOnDarkBackground(dark);
        polygon->setColorOnLightBackground(light);
        polygons.append(polygon);
    }
    return polygons;
}

qreal OvSvgSubsetAdaptor::OvSvgSubsetReader::readZValue() const
{
    // A missing height is reported by this special value and not by 0, which is a valid height.
    if (!hasItemAttribute(zValueAttribute))
        return OvZLayerController::invalidZValue();
    return toNumber(itemAttribute(zValueAttribute));
}

QUuid OvSvgSubsetAdaptor::OvSvgSubsetReader::readUuid() const
{
    // Text that is no uuid, or a missing attribute, gives a null uuid.
    return QUuid::fromString(itemAttribute(uuidAttribute));
}

void OvSvgSubsetAdaptor::OvSvgSubsetReader::readCommonItemAttributes(QGraphicsItem *item)
{
    const QXmlStreamAttributes attributes = mReader.attributes();
    // Before the position, since that of version 4.2.1 is worked out from the item's transform.
    if (attributes.hasAttribute(transformAttribute))
        item->setTransform(transformTextToMatrix(attributes.value(transformAttribute)));

    const bool hasPosition = attributes.hasAttribute(xAttribute) && attributes.hasAttribute(yAttribute);
    const float x = toNumber(attributes.value(xAttribute));
    const float y = toNumber(attributes.value(yAttribute));
    // The meaning of x and y changed with the version. Before 4.2.1 they are the position itself.
    // In 4.2.1 they are scaled by the transform: with m11 = 2 and m22 = 3, (10, 20) gives (20,
    // 60). From 4.2.2 on the transform alone places the item, and x and y are not used.
    if (mFileVersion >= 40202)
        item->setPos(0, 0);
    else if (mFileVersion < 40201 && hasPosition)
        item->setPos(x, y);
    else if (mFileVersion == 40201 && hasPosition)
        item->setPos(item->transform().m11() * x, item->transform().m22() * y);

    // Only resizable items have a size to set; for others width and height are passed over.
    if (auto *resizable = dynamic_cast<OvResizableGraphicsItem *>(item)) {
        if (attributes.hasAttribute(widthAttribute) && attributes.hasAttribute(heightAttribute))
            resizable->resize(toNumber(attributes.value(widthAttribute)), toNumber(attributes.value(heightAttribute)));
    }
    if (hasItemAttribute(zValueAttribute))
        OvGraphicsItem::assignZValue(item, toNumber(itemAttribute(zValueAttribute)));

    if (auto *ovItem = dynamic_cast<OvItem *>(item)) {
        if (hasItemAttribute(uuidAttribute))
            ovItem->setUuid(QUuid(itemAttribute(uuidAttribute).toString()));
        if (hasItemAttribute(sourceAttribute))
            ovItem->setSourceUrl(QUrl(itemAttribute(sourceAttribute).toString()));
    }
    const auto flag = [](const QStringRef &text) { return text == QLatin1String("true") || text == QLatin1String("1"); };
    // Asked for first, so that an item without the attribute keeps the state it was made with; the
    // same goes for the attributes below.
    if (hasItemAttribute(lockedAttribute))
        item->setData(OvGraphicsItemData::LockedKey, flag(itemAttribute(lockedAttribute)));
    if (hasItemAttribute(editableAttribute))
        item->setData(OvGraphicsItemData::EditableKey, flag(itemAttribute(editableAttribute)));
    if (hasItemAttribute(layerAttribute)) {
        bool ok = false;
        const int layer = itemAttribute(layerAttribute).toInt(&ok);
        // A layer that is no integer leaves the item in the layer it has.
        if (ok)
            item->setData(OvGraphicsItemData::LayerTypeKey, layer);
    }
}

OvGraphicsItemAction *OvSvgSubsetAdaptor::OvSvgSubsetReader::readItemAction() const
{
    return readItemAction(mReader.attributes());
}

OvGraphicsItemAction *OvSvgSubsetAdaptor::OvSvgSubsetReader::readItemAction(const QXmlStreamAttributes &attributes) const
{
    // Action attributes are looked up in the present document namespace, not in the one that goes
    // with the file's version.
    const QString &ns = OvDocumentProxy::documentNamespaceUri;
    const QString type = attributes.value(ns, actionTypeAttribute).toString();
    // No type means no action, which is the usual case for a stroke.
    if (type.isEmpty())
        return nullptr;
    const QString first = attributes.value(ns, actionFirstParameterAttribute).toString();
    const QString second = attributes.value(ns, actionSecondParameterAttribute).toString();
    switch (type.toInt()) {
    case OvGraphicsItemAction::PlayAudio: {
        // The sound lives in the document's audios folder; a parameter that
        // leads out of it would let a page file name (and delete, with the
        // action) any file.
        const QString path = QDir::cleanPath(mDocumentPath + QLatin1Char('/') + first);
        if (!OvGraphicsItemPlayAudioAction::isDocumentSound(mDocumentPath, path)) {
            qWarning() << "sound file outside the document's audios folder" << first;
            return nullptr;
        }
        return new OvGraphicsItemPlayAudioAction(path, false);
    }
    case OvGraphicsItemAction::MoveToPage:
        return new OvGraphicsItemMoveToPageAction(first.toInt(), second.isEmpty() ? 0 : second.toInt());
    case OvGraphicsItemAction::LinkToWebPage:
        return new OvGraphicsItemLinkToWebPageAction(first);
    default:
        // A type not known here is passed over, and the item is read without an action.
        return nullptr;
    }
}

QColor OvSvgSubsetAdaptor::OvSvgSubsetReader::defaultColor() const
{
    // Contrasts with the background; before there is a scene, a light one is assumed.
    return mScene && mScene->isDarkBackground() ? QColor(Qt::white) : QColor(Qt::black);
}

QStringRef OvSvgSubsetAdaptor::OvSvgSubsetReader::itemAttribute(const QString &name) const
{
    // A missing attribute gives empty text, which reads as 0 or as not true. Where absence means
    // something else, callers ask hasItemAttribute first.
    return mReader.attributes().value(mNamespaceUri, name);
}

bool OvSvgSubsetAdaptor::OvSvgSubsetReader::hasItemAttribute(const QString &name) const
{
    return mReader.attributes().hasAttribute(mNamespaceUri, name);
}
