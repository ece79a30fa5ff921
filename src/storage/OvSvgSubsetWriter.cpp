/*
 * Writes one page scene as an SVG file in the order of its items, with the page notes and the item
 * groups after them. persistScene streams the page to disk and putTogether gathers it in an
 * OvPageFileText; both go through writeDocument, which works on one XML writer shared by all the
 * methods. Packed polygon data collects in mPolygonRun and has to be flushed before anything else
 * is written, and an open stroke "g" has to be closed before anything foreign to it, or the file
 * would lose its order or nesting. Groups are gathered in a small DOM while the items are written
 * and are streamed from it at the end. An unmodified scene is not written.
 */
#include "storage/OvSvgSubsetWriter.h"

#include "app/OvBackgroundWriter.h"
#include "app/OvFileSystemUtils.h"
#include "app/OvLogging.h"
#include "app/OvSaveFile.h"
#include "app/OvSetting.h"
#include "app/OvSettings.h"
#include "app/OvStringUtils.h"
#include "board/OvBoardServices.h"
#include "delegates/OvGraphicsItemDelegate.h"
#include "documents/OvDocumentContainer.h"
#include "documents/OvDocumentProxy.h"
#include "documents/sTeacherGuideFile.h"
#include "palettes/OvGraphicsItemAction.h"
#include "scene/OvGraphicsItem.h"
#include "scene/OvGraphicsPolygonItem.h"
#include "scene/OvGraphicsScene.h"
#include "scene/OvGraphicsStroke.h"
#include "scene/OvGraphicsStrokesGroup.h"
#include "scene/OvNotStoredKey.h"
#include "storage/OvItemWritingOrder.h"
#include "storage/OvPageFileText.h"
#include "storage/OvPageGuideElements.h"
#include "storage/OvSvgSubsetNames.h"
#include "storage/tDataStorageElement.h"
#include "teacherguide/IDataStorage.h"

#include <QDebug>
#include <QGuiApplication>
#include <QScreen>
#include <QSet>



using namespace OvSvgSubsetNames;

namespace {

const QString svgNamespaceUri = QStringLiteral("http://www.w3.org/2000/svg");
const QString xhtmlNamespaceUri = QStringLiteral("http://www.w3.org/1999/xhtml");

QString f2(qreal value)
{
    return QString::number(value, 'f', 2);
}

// Compares each coordinate with a fixed tolerance, so that rounding noise from earlier arithmetic
// does not make one point look like two.
bool samePoint(const QPointF &a, const QPointF &b)
{
    return qAbs(a.x() - b.x()) <= 1e-12 && qAbs(a.y() - b.y()) <= 1e-12;
}

} // namespace

// The z-value an item had of its own wins over the one it has in the scene now. Six fixed decimals
// are written, so 2.5 gives "2.500000". Strokes groups and the common attributes of the other
// items both use this form.
QString OvSvgSubsetAdaptor::OvSvgSubsetWriter::storedZValueText(QGraphicsItem *item)
{
    const QVariant own = item->data(OvGraphicsItemData::OwnZValueKey);
    return QString::number(own.isValid() ? own.toReal() : item->zValue(), 'f', 6);
}

// The page index given here only chooses the notes in pageDataRecords. The file to write is named
// by the index passed to persistScene or putTogether, so callers have to keep the two in step.
OvSvgSubsetAdaptor::OvSvgSubsetWriter::OvSvgSubsetWriter(OvDocumentProxy *document, OvGraphicsScene *scene,
                                                         int pageIndex)
    : mDocument(document)
    , mScene(scene)
    , mPageIndex(pageIndex)
    , mDocumentPath(document ? document->persistencePath() : QString())
{
    // Reserved, it keeps its room when emptied for the next polygon.
    mAttributes.reserve(4096);
}

// Maps an item type to the method that writes it. Strokes groups and their polygons have no entry
// because writeItems handles them itself, and the four shape types share one writer. The table is
// built at the first call and shared by all writers.
const QHash<int, OvSvgSubsetAdaptor::OvSvgSubsetWriter::ItemWriter> &
OvSvgSubsetAdaptor::OvSvgSubsetWriter::itemWriters()
{
    // Item families add the writer of their item type here.
    static const QHash<int, ItemWriter> writers{
        {OvGraphicsItemType::PixmapItemType, &OvSvgSubsetWriter::writePixmapItem},
        {OvGraphicsItemType::SvgItemType, &OvSvgSubsetWriter::writeSvgItem},
        {OvGraphicsItemType::PDFItemType, &OvSvgSubsetWriter::writePdfItem},
        {OvGraphicsItemType::MediaItemType, &OvSvgSubsetWriter::writeMediaItem},
        {OvGraphicsItemType::W3CWidgetItemType, &OvSvgSubsetWriter::writeWidgetItem},
        {OvGraphicsItemType::TextItemType, &OvSvgSubsetWriter::writeTextGraphicsItem},
        {OvGraphicsItemType::GroupContainerItemType, &OvSvgSubsetWriter::writeGroupItem},
        {OvGraphicsItemType::ShapeItemType, &OvSvgSubsetWriter::writeShapeItem},
        {OvGraphicsItemType::EditablePolygonItemType, &OvSvgSubsetWriter::writeShapeItem},
        {OvGraphicsItemType::FreehandItemType, &OvSvgSubsetWriter::writeShapeItem},
        {OvGraphicsItemType::RegularShapeItemType, &OvSvgSubsetWriter::writeShapeItem},
        {OvGraphicsItemType::CurtainItemType, &OvSvgSubsetWriter::writeCurtain},
        {OvGraphicsItemType::RulerItemType, &OvSvgSubsetWriter::writeRuler},
        {OvGraphicsItemType::CompassItemType, &OvSvgSubsetWriter::writeCompass},
        {OvGraphicsItemType::ProtractorItemType, &OvSvgSubsetWriter::writeProtractor},
        {OvGraphicsItemType::TriangleItemType, &OvSvgSubsetWriter::writeTriangle},
        {OvGraphicsItemType::CacheItemType, &OvSvgSubsetWriter::writeCache},
    };
    return writers;
}

void OvSvgSubsetAdaptor::OvSvgSubsetWriter::leaveOutMisnamedItem(const QGraphicsItem *item)
{
    qWarning() << "not writing an item whose type" << item->type() << "does not match its class";
}

// Returns true both when the page was written and when there was nothing to write; false means
// that the new page was not committed.
bool OvSvgSubsetAdaptor::OvSvgSubsetWriter::persistScene(int pageIndex)
{
    if (!mScene->isModified()) {
        qCDebug(lcStorage) << "ignoring unmodified page" << OvDocumentContainer::pageFromSceneIndex(pageIndex);
        return true;
    }
    // The page goes into its file as it is put together, never whole in
    // memory: a drawn page runs to hundreds of megabytes. Another thread
    // hands it to the file, and so to the disk, while the rest is put
    // together. What stood at the path stays until the last byte is written.
    const QString path = pageFilePath(mDocument, pageIndex);
    OvSaveFile file(path);
    // Declared after the file, and therefore destroyed before it: it holds a pointer to the file.
    OvBackgroundWriter output(&file);
    // The file is opened first, since the background writer passes its bytes on to it.
    if (!file.open(QIODevice::WriteOnly) || !output.open()) {
        qCritical() << "cannot open" << path << "for writing ...";
        return false;
    }
    writeDocument(&output);
    // Closed before the checks below, which ask whether the whole page got through.
    output.close();
    // Flushed first: the commit does not stop for a failed flush.
    if (!output.isWhole() || !file.flush() || !file.commit()) {
        qCritical() << "cannot open" << path << "for writing ...";
        return false;
    }
    // Kept only after the commit, so that the scene's copy of the guide elements matches a page
    // that is really on disk.
    OvPageGuideElements::keep(mScene, mGuideElements);
    return true;
}

// The counterpart of persistScene that writes no file: the result, which the caller owns, carries
// the path and the page's text. Null means that the scene is unmodified and there is nothing to
// store.
std::unique_ptr<OvPageFileText> OvSvgSubsetAdaptor::OvSvgSubsetWriter::putTogether(int pageIndex)
{
    if (!mScene->isModified())
        return nullptr;
    auto text = std::make_unique<OvPageFileText>(pageFilePath(mDocument, pageIndex));
    OvPageFileText::Device device(*text);
    device.open(QIODevice::WriteOnly);
    // While this is set, writePolygonRun hands its polygons to the text for later instead of
    // writing them at once. It is cleared again below because the text leaves with the caller and
    // the pointer would outlive it.
    mLater = text.get();
    writeDocument(&device);
    mLater = nullptr;
    OvPageGuideElements::keep(mScene, mGuideElements);
    return text;
}

// Puts the whole page on an open device. The order matters: writeItems fills the DOM of groups
// that writeGroups reads, so the groups can only come after the items.
void OvSvgSubsetAdaptor::OvSvgSubsetWriter::writeDocument(QIODevice *device)
{
    mWriter.setDevice(device);
    mWriter.setAutoFormatting(true);
    mWriter.writeStartDocument();
    // Namespaces declared before the first start element are attached to it, so these four end up
    // on the "svg" element, where they hold for the whole page.
    mWriter.writeDefaultNamespace(svgNamespaceUri);
    mWriter.writeNamespace(xlinkNamespaceUri, QStringLiteral("xlink"));
    mWriter.writeNamespace(OvDocumentProxy::documentNamespaceUri, documentNamespacePrefix);
    mWriter.writeNamespace(xhtmlNamespaceUri, QStringLiteral("xhtml"));
    // Leaves the "svg" element open; writeEndDocument closes it after everything else has gone
    // inside.
    writeSvgElement();
    // A fresh element for each page. It stays without children when the page has no groups, and
    // then no "groups" element is written.
    mGroupsElement = mGroupsDocument.createElement(groupsElement);
    writeItems();
    writePageData();
    if (mGroupsElement.hasChildNodes())
        writeGroups();
    mWriter.writeEndDocument();
    // The device is a local object of the caller and is gone soon after, so the writer must not
    // keep pointing to it.
    mWriter.setDevice(nullptr);
}

// Writes the packed polygons gathered so far. It has to be called before any other output that
// follows them in the page, or they would land behind it and change the stacking order.
void OvSvgSubsetAdaptor::OvSvgSubsetWriter::writePolygonRun()
{
    if (mLater)
        mPolygonRun.writeLater(mWriter, *mLater);
    else
        mPolygonRun.write(mWriter);
}

void OvSvgSubsetAdaptor::OvSvgSubsetWriter::writeSvgElement()
{
    const QString &ov = OvDocumentProxy::documentNamespaceUri;
    mWriter.writeStartElement(svgNamespaceUri, svgElement);
    mWriter.writeAttribute(versionAttribute, QStringLiteral("1.1"));
    mWriter.writeAttribute(ov, versionAttribute, currentVersion);
    mWriter.writeAttribute(ov, uuidAttribute, toCanonicalUuid(mScene->uuid()));

    // The view box is the screen rectangle widened by the margin on all four sides. With a margin
    // of 50, a screen of 1024 by 768 at (0, 0) gives "-50 -50 1124 868": the size grows by twice
    // the margin.
    const int margin = OvSettings::settings()->svgViewBoxMargin->get().toInt();
    const QRect screen = mScene->primaryScreenRect().toRect();
    const QRect view(screen.x() - margin, screen.y() - margin, screen.width() + 2 * margin,
                     screen.height() + 2 * margin);
    mWriter.writeAttribute(viewBoxAttribute, QStringLiteral("%1 %2 %3 %4")
                                                          .arg(view.x())
                                                          .arg(view.y())
                                                          .arg(view.width())
                                                          .arg(view.height()));
    const QSize nominal = mScene->nominalSize();
    if (nominal.isValid())
        mWriter.writeAttribute(ov, nominalSizeAttribute,
                               QStringLiteral("%1x%2").arg(nominal.width()).arg(nominal.height()));
    const auto flag = [](bool value) { return value ? QStringLiteral("true") : QStringLiteral("false"); };
    mWriter.writeAttribute(ov, darkBackgroundAttribute, flag(mScene->isDarkBackground()));
    // Two flags stand for one style, so at most one of them is "true"; with a style that is
    // neither crossed nor ruled, both are "false".
    mWriter.writeAttribute(ov, crossedBackgroundAttribute,
                           flag(mScene->backgroundStyle() == int(OvPageBackground::Crossed)));
    mWriter.writeAttribute(ov, ruledBackgroundAttribute,
                           flag(mScene->backgroundStyle() == int(OvPageBackground::Ruled)));
    const QScreen *primary = QGuiApplication::primaryScreen();
    // Each axis is cut to a whole number before averaging, and the average is cut again: 101.6 and
    // 102.3 become 101 and 102, whose sum 203 gives 101. Without a primary screen, 96 is written.
    const int dpi = primary ? (int(primary->physicalDotsPerInchX()) + int(primary->physicalDotsPerInchY())) / 2 : 96;
    mWriter.writeAttribute(pageDpiAttribute, QString::number(dpi));

    // A rectangle over the whole view box that paints the page colour. It comes before the items,
    // so they are drawn over it.
    mWriter.writeStartElement(QStringLiteral("rect"));
    mWriter.writeAttribute(fillAttribute,
                           mScene->isDarkBackground() ? QStringLiteral("black") : QStringLiteral("white"));
    mWriter.writeAttribute(xAttribute, QString::number(view.x()));
    mWriter.writeAttribute(yAttribute, QString::number(view.y()));
    mWriter.writeAttribute(widthAttribute, QString::number(view.width()));
    mWriter.writeAttribute(heightAttribute, QString::number(view.height()));
    mWriter.writeEndElement();
}

// Goes through the items once and keeps two things pending between them: the polygon run and the
// open stroke "g". They are never pending together, since a run only grows after the "g" was
// closed and a "g" is only opened after the run was flushed.
void OvSvgSubsetAdaptor::OvSvgSubsetWriter::writeItems()
{
    // A polygon of a strokes group is written with its group, in the order
    // of the group's children.
    const auto inStrokesGroup = [](const QGraphicsItem *item) {
        return item->type() == OvGraphicsPolygonItem::Type && item->parentItem()
               && item->parentItem()->type() == OvGraphicsStrokesGroup::Type;
    };
    const QList<QGraphicsItem *> items = OvItemWritingOrder::of(mScene, inStrokesGroup);
    // Polygons already covered by the polyline of their stroke. They still come up later in the
    // list and would be written twice without this.
    QSet<QGraphicsItem *> written;
    for (QGraphicsItem *item : qAsConst(items)) {
        if (written.contains(item) || item->data(OvGraphicsItemData::NotStoredKey).toBool())
            continue;
        const bool visible = item->isVisible();
        if (item->type() == OvGraphicsStrokesGroup::Type) {
            closeStrokeGroup();
            if (!visible)
                continue;
            OvGraphicsItemAction *action = OvGraphicsItem::delegateOf(item) ? OvGraphicsItem::delegateOf(item)->action()
                                                                            : nullptr;
            // No flush here: strokes groups of packed data that follow each other are gathered
            // into one run. Whatever else is written next flushes it first.
            if (auto *group = dynamic_cast<OvGraphicsStrokesGroup *>(item); group && group->holdsPolygonData()) {
                addPolygonData(group, action);
                continue;
            }
            writePolygonRun();
            const QList<QGraphicsItem *> children = item->childItems();
            for (QGraphicsItem *child : children) {
                if (child->type() != OvGraphicsPolygonItem::Type)
                    continue;
                if (auto *polygon = itemAs<OvGraphicsPolygonItem>(child)) {
                    writePolygon(polygon, true, action);
                    // A strokes group has no element to carry its action, so the action goes on
                    // one polygon only and is dropped for the rest.
                    action = nullptr;
                }
            }
            continue;
        }
        // From here on the item writes to the page directly, so the polygons gathered before it
        // have to go out first.
        writePolygonRun();
        if (item->type() == OvGraphicsPolygonItem::Type && visible) {
            auto *polygon = itemAs<OvGraphicsPolygonItem>(item);
            if (!polygon)
                continue;
            OvGraphicsStroke *stroke = polygon->stroke();
            // A polygon without a stroke, or of another one, ends the open "g"; polygons of the
            // same stroke that follow each other share it.
            if (mOpenStroke && stroke != mOpenStroke)
                closeStrokeGroup();
            if (stroke && !mOpenStroke) {
                mWriter.writeStartElement(groupElement);
                mOpenStroke = stroke;
                // The first polygon's transform is written on the "g" and thereby stands for the
                // whole stroke.
                const QTransform transform = polygon->sceneTransform();
                if (!transform.isIdentity())
                    mWriter.writeAttribute(transformAttribute, matrixToTransformText(transform));
                if (polygon->colorOnDarkBackground().isValid() && polygon->colorOnLightBackground().isValid()) {
                    mWriter.writeAttribute(OvDocumentProxy::documentNamespaceUri, zValueAttribute,
                                           toGeneralText(polygon->zValue()));
                    writeBackgroundColors(polygon);
                    // Tells the elements inside that the "g" carries the z-value, so they leave
                    // out their own. If either colour is missing, the "g" has no style and each
                    // element writes its z-value itself.
                    mGroupHoldsStyle = true;
                }
                if (!stroke->hasPressure()) {
                    // Without pressure the width does not vary along the stroke, so one polyline
                    // can replace all its polygons. The "g" stays open and is closed by the next
                    // item that does not belong to it, or at the end.
                    writePolyline(stroke, mGroupHoldsStyle);
                    const QList<OvGraphicsPolygonItem *> polygons = stroke->polygons();
                    for (OvGraphicsPolygonItem *strokePolygon : polygons)
                        written.insert(strokePolygon);
                    continue;
                }
            }
            // A polygon with a nominal width came from a line and is stored by its end points and
            // width; any other is stored by its outline.
            if (polygon->hasNominalWidth())
                writeLine(polygon, mGroupHoldsStyle);
            else
                writePolygon(polygon, mGroupHoldsStyle, nullptr);
            continue;
        }
        closeStrokeGroup();
        if (!visible)
            continue;
        // A type without an entry gives a null writer, and the item is left out without a warning.
        if (const ItemWriter writer = itemWriters().value(item->type()))
            (this->*writer)(item);
    }
    // Nothing follows that would flush the last run or close the last "g", so both are done here;
    // otherwise the page data would be written inside the stroke.
    writePolygonRun();
    closeStrokeGroup();
}

// Does nothing when no stroke is open, so it can be called before any item. The style flag is
// reset with the stroke, or the next one would wrongly leave out its z-values.
void OvSvgSubsetAdaptor::OvSvgSubsetWriter::closeStrokeGroup()
{
    if (!mOpenStroke)
        return;
    mWriter.writeEndElement();
    mOpenStroke = nullptr;
    mGroupHoldsStyle = false;
}

// Adds attributes to the element started last, so it has to be called before any content or end.
// The names have the form "#rrggbb" without alpha; the opacity is stored separately.
void OvSvgSubsetAdaptor::OvSvgSubsetWriter::writeBackgroundColors(OvGraphicsPolygonItem *polygon)
{
    mWriter.writeAttribute(OvDocumentProxy::documentNamespaceUri, fillOnDarkBackgroundAttribute,
                           polygon->colorOnDarkBackground().name());
    mWriter.writeAttribute(OvDocumentProxy::documentNamespaceUri, fillOnLightBackgroundAttribute,
                           polygon->colorOnLightBackground().name());
}

void OvSvgSubsetAdaptor::OvSvgSubsetWriter::writePolygon(OvGraphicsPolygonItem *polygon, bool groupHoldsStyle,
                                                         OvGraphicsItemAction *action)
{
    // Held in a local variable because the element only points to the coordinates, which have to
    // live until it is written.
    const QPolygonF points = polygon->polygon();
    PolygonElement element;
    element.points = points.constData();
    element.pointCount = points.size();
    element.sceneTransform = polygon->sceneTransform();
    element.color = polygon->brush().color();
    element.onDarkBackground = polygon->colorOnDarkBackground();
    element.onLightBackground = polygon->colorOnLightBackground();
    element.evenOddFill = polygon->fillRule() == Qt::OddEvenFill;
    element.zValue = polygon->zValue();
    element.uuid = polygon->uuid();
    element.parent = polygon->parentItem();
    writePolygon(element, groupHoldsStyle, action);
}

// Queues a group's packed polygons for the run without making an item for each. Only a polygon
// that carries the group's action is written at once.
void OvSvgSubsetAdaptor::OvSvgSubsetWriter::addPolygonData(OvGraphicsStrokesGroup *group,
                                                           OvGraphicsItemAction *action)
{
    const OvPackedPolygons *data = group->polygonData();
    const ParentTexts &texts = parentTexts(group);
    OvPolygonElementRun::Group values;
    // The polygons' items would lie in the group with the identity for their
    // own transform.
    values.sceneTransform = group->sceneTransform();
    values.zValue = texts.zValue;
    values.uuid = texts.uuid;
    if (action && data->size() > 0) {
        // The action's texts may need escaping, which the XML writer does.
        writePolygonRun();
        PolygonElement element;
        element.sceneTransform = values.sceneTransform;
        element.parent = group;
        element.points = data->points(0);
        element.pointCount = data->pointCount(0);
        const OvPackedPolygons::Colors &colors = data->colors(0);
        element.color = colors.color;
        element.onDarkBackground = colors.onDarkBackground;
        element.onLightBackground = colors.onLightBackground;
        element.uuid = data->uuid(0);
        writePolygon(element, true, action);
        // The run then starts at the second polygon. Of five polygons, number 0 is written here
        // and the list below holds four uuids, for numbers 1 to 4, so entry k belongs to polygon
        // firstPolygon + k.
        values.firstPolygon = 1;
    }
    // Made here, where a polygon that has none is given one, rather than by
    // the threads that format the run.
    values.polygonUuids.reserve(data->size() - values.firstPolygon);
    for (int i = values.firstPolygon; i < data->size(); ++i)
        values.polygonUuids.append(data->uuid(i));
    // Shared, once their uuids are made, so that making them changes no copy.
    values.polygons = *data;
    mPolygonRun.append(std::move(values));
}

// Writes one "polygon" element for items and packed data alike. An element without points is left
// out altogether, together with any action it was given.
void OvSvgSubsetAdaptor::OvSvgSubsetWriter::writePolygon(const PolygonElement &polygon, bool groupHoldsStyle,
                                                         OvGraphicsItemAction *action)
{
    if (polygon.pointCount == 0)
        return;
    // The writer writes the element's start and end and the item action,
    // whose texts may need escaping; the rest goes to the page as bytes.
    mWriter.writeStartElement(polygonElement);
    // The writer leaves the start tag open, so bytes sent straight to its device land among the
    // attributes. Nothing escapes them on this way, so they must hold no text that needs it.
    QByteArray &text = mAttributes;
    text.resize(0);
    QGraphicsItem *parent = polygon.parent;
    if (parent && parent->type() == OvGraphicsStrokesGroup::Type) {
        // A strokes group has no element of its own: its polygons carry its
        // z value, in the form of every other item's, which the reader gives
        // the group back.
        mPolygonTexts.appendStyle(text, polygon, parentTexts(parent).zValue);
    } else if (!groupHoldsStyle) {
        char number[generalTextLength];
        mPolygonTexts.appendStyle(text, polygon, QByteArray(number, toGeneralText(polygon.zValue, number)));
    } else {
        // The enclosing "g" already carries the z-value, so none is passed on.
        mPolygonTexts.appendStyle(text, polygon, QByteArray());
    }
    if (action) {
        // The style gathered so far has to reach the device before the writer adds the action, to
        // keep the attributes in order. Without an action, style and identity go out in a single
        // write.
        mWriter.device()->write(text);
        text.resize(0);
        writeItemAction(action);
    }
    OvPolygonElementText::appendIdentity(text, polygon.uuid, parent ? parentTexts(parent).uuid : QByteArray());
    mWriter.device()->write(text);
    mWriter.writeEndElement();
}

// Remembers the z-value and uuid texts of the last parent, so that thousands of polygons in one
// group do not format them again. They are compared by pointer only, so a parent's z-value and
// uuid must not change while the page is being written. The reference is overwritten by a call for
// another parent.
const OvSvgSubsetAdaptor::OvSvgSubsetWriter::ParentTexts &
OvSvgSubsetAdaptor::OvSvgSubsetWriter::parentTexts(QGraphicsItem *parent)
{
    // The polygons of a strokes group come one after the other.
    if (parent != mParentTexts.parent)
        mParentTexts = {parent, storedZValueText(parent).toLatin1(),
                        OvGraphicsItem::ownUuid(parent).toByteArray(QUuid::WithoutBraces)};
    return mParentTexts;
}

void OvSvgSubsetAdaptor::OvSvgSubsetWriter::writeLine(OvGraphicsPolygonItem *polygon, bool groupHoldsStyle)
{
    const QColor color = polygon->brush().color();
    const QLineF line = polygon->sourceLine();
    QPointF end = line.p2();
    // A line of no length would not be drawn.
    if (samePoint(line.p1(), end))
        end.rx() += 0.01;
    mWriter.writeStartElement(lineElement);
    mWriter.writeAttribute(x1Attribute, f2(line.p1().x()));
    mWriter.writeAttribute(y1Attribute, f2(line.p1().y()));
    mWriter.writeAttribute(x2Attribute, f2(end.x()));
    mWriter.writeAttribute(y2Attribute, f2(end.y()));
    mWriter.writeAttribute(strokeWidthAttribute, QString::number(polygon->nominalWidth(), 'f', 6));
    mWriter.writeAttribute(strokeAttribute, color.name());
    if (color.alphaF() < 1)
        mWriter.writeAttribute(strokeOpacityAttribute, f2(color.alphaF()));
    mWriter.writeAttribute(QStringLiteral("stroke-linecap"), QStringLiteral("round"));
    writeBackgroundColors(polygon);
    if (!groupHoldsStyle)
        mWriter.writeAttribute(OvDocumentProxy::documentNamespaceUri, zValueAttribute,
                               toGeneralText(polygon->zValue()));
    mWriter.writeEndElement();
}

// Stores a stroke without pressure as one line through its points. Colour, width and z-value are
// taken from the first polygon and stand for all of them.
void OvSvgSubsetAdaptor::OvSvgSubsetWriter::writePolyline(OvGraphicsStroke *stroke, bool groupHoldsStyle)
{
    const QList<OvGraphicsPolygonItem *> polygons = stroke->polygons();
    if (polygons.isEmpty())
        return;
    QVector<QPointF> points;
    points.reserve(polygons.size() + 1);
    // Each polygon gives its start point and the last one its end as well, so three polygons give
    // four points. This relies on each polygon starting where the one before it ended.
    for (OvGraphicsPolygonItem *polygon : polygons)
        points.append(polygon->sourceLine().p1());
    points.append(polygons.last()->sourceLine().p2());
    // Only a stroke of a single polygon has two points; if they coincide, it is a dot and gets the
    // same small length as in writeLine.
    if (points.size() == 2 && samePoint(points.at(0), points.at(1)))
        points[1].rx() += 0.01;

    OvGraphicsPolygonItem *first = polygons.first();
    const QColor color = first->brush().color();
    QByteArray pointsText;
    OvPolygonElementText::appendPointsText(pointsText, points.constData(), points.size());
    mWriter.writeStartElement(polylineElement);
    mWriter.writeAttribute(pointsAttribute, QString::fromLatin1(pointsText));
    mWriter.writeAttribute(fillAttribute, QStringLiteral("none"));
    mWriter.writeAttribute(strokeWidthAttribute, f2(first->nominalWidth()));
    mWriter.writeAttribute(strokeAttribute, color.name());
    mWriter.writeAttribute(strokeOpacityAttribute, toGeneralText(color.alphaF()));
    mWriter.writeAttribute(QStringLiteral("stroke-linecap"), QStringLiteral("round"));
    writeBackgroundColors(first);
    if (!groupHoldsStyle)
        mWriter.writeAttribute(OvDocumentProxy::documentNamespaceUri, zValueAttribute, toGeneralText(first->zValue()));
    mWriter.writeEndElement();
}

// Adds attributes to the element started last, so it has to come before any content. The first two
// texts are always written, empty if the action gave none; the third only if there is one.
void OvSvgSubsetAdaptor::OvSvgSubsetWriter::writeItemAction(OvGraphicsItemAction *action)
{
    if (!action)
        return;
    const QString &ov = OvDocumentProxy::documentNamespaceUri;
    const QStringList saved = action->save();
    mWriter.writeAttribute(ov, actionTypeAttribute, saved.value(0));
    mWriter.writeAttribute(ov, actionFirstParameterAttribute, saved.value(1));
    if (saved.size() > 2)
        mWriter.writeAttribute(ov, actionSecondParameterAttribute, saved.at(2));
}

// Writes the attributes shared by the item families, to be called right after the item's start
// element.
void OvSvgSubsetAdaptor::OvSvgSubsetWriter::writeCommonItemAttributes(QGraphicsItem *item)
{
    const QString &ov = OvDocumentProxy::documentNamespaceUri;
    const QRectF bounds = item->boundingRect();
    // The position lies entirely in the transform, which is that of the scene. An item inside a
    // group therefore keeps its place, although the group is stored only as a list of uuids.
    mWriter.writeAttribute(xAttribute, QStringLiteral("0"));
    mWriter.writeAttribute(yAttribute, QStringLiteral("0"));
    mWriter.writeAttribute(widthAttribute, toGeneralText(bounds.width()));
    mWriter.writeAttribute(heightAttribute, toGeneralText(bounds.height()));
    mWriter.writeAttribute(transformAttribute, matrixToTransformText(item->sceneTransform()));
    mWriter.writeAttribute(ov, zValueAttribute, storedZValueText(item));
    const bool isBackground = mScene->isBackgroundObject(item);
    mWriter.writeAttribute(ov, backgroundAttribute, isBackground ? QStringLiteral("true")
                                                                         : QStringLiteral("false"));
    if (isBackground)
        mWriter.writeAttribute(ov, dispositionAttribute,
                               QString::number(mScene->backgroundImageDisposition()));
    if (auto *ovItem = dynamic_cast<OvItem *>(item)) {
        mWriter.writeAttribute(ov, uuidAttribute, toCanonicalUuid(ovItem->uuid()));
        if (!ovItem->sourceUrl().isEmpty())
            mWriter.writeAttribute(ov, sourceAttribute, ovItem->sourceUrl().toString());
    }
    // An item without a layer set is written as layer 0.
    mWriter.writeAttribute(ov, layerAttribute,
                           QString::number(item->data(OvGraphicsItemData::LayerTypeKey).toInt()));
    if (item->data(OvGraphicsItemData::LockedKey).toBool())
        mWriter.writeAttribute(ov, lockedAttribute, QStringLiteral("true"));
    const QVariant editable = item->data(OvGraphicsItemData::EditableKey);
    // Written only when the item has the setting, so that "not set" stays different from "false".
    if (editable.isValid())
        mWriter.writeAttribute(ov, editableAttribute, editable.toBool() ? QStringLiteral("true")
                                                                                 : QStringLiteral("false"));
}

// Collects the page's notes as a flat list of start, end and empty elements. The caller owns the
// records and has to delete them.
QVector<tDataStorageElement *> OvSvgSubsetAdaptor::OvSvgSubsetWriter::pageDataRecords() const
{
    QVector<tDataStorageElement *> records;
    // Scene 0 is the title page only while the title page is on; otherwise
    // it is a lesson page like the others and keeps its notes. The guide's
    // providers hold the notes of the page the board shows: a page of any
    // other document (one being imported, say) gets none of them.
    const bool boardDocument = mDocument && mDocument == OvBoardServices::instance()->selectedDocument();
    if (OvDocumentContainer::pageFromSceneIndex(mPageIndex) != 0) {
        // The guide's own records come before those of the resources; a provider that is not
        // registered adds nothing.
        const QMap<QString, IDataStorage *> providers = elementsToPersist();
        for (const QString &name : {teacherGuideElement, QStringLiteral("resourcesGuide")}) {
            // The records are handed over: they live for this write.
            if (IDataStorage *provider = boardDocument ? providers.value(name) : nullptr)
                records += provider->save(mPageIndex);
        }
    } else if (mDocument) {
        const QList<sTeacherGuideFile *> files = mDocument->teacherGuideFiles();
        for (const sTeacherGuideFile *file : files) {
            // On the title page each attached file becomes one empty "file" element with its path
            // and title.
            auto *record = new tDataStorageElement(QStringLiteral("file"), tDataStorageElement::EmptyElement);
            record->attributes.insert(QStringLiteral("path"), file->path);
            record->attributes.insert(QStringLiteral("title"), file->title);
            records << record;
        }
    }
    return records;
}

// Writes the same records twice, into the page and into mGuideElements, which the scene keeps once
// the page is done. The providers are asked only once, and the records are deleted only after both
// passes. Unknown types are reported in the first pass alone, so that each gives one warning.
void OvSvgSubsetAdaptor::OvSvgSubsetWriter::writePageData()
{
    const QVector<tDataStorageElement *> records = pageDataRecords();
    writePageData(mWriter, records, true);
    mGuideElements.clear();
    QXmlStreamWriter copy(&mGuideElements);
    writePageData(copy, records, false);
    qDeleteAll(records);
}

void OvSvgSubsetAdaptor::OvSvgSubsetWriter::writePageData(QXmlStreamWriter &writer,
                                                          const QVector<tDataStorageElement *> &records,
                                                          bool reportUnknown)
{
    writer.writeStartElement(teacherGuideElement);
    writer.writeAttribute(versionAttribute, QStringLiteral("2.3.0"));
    // Counts the elements the records have opened and not yet closed. For start, start, end it is
    // 1 after the loop, and one more end is written before that of "teacherGuide".
    int openElements = 0;
    for (const tDataStorageElement *record : records) {
        if (record)
            writePageDataRecord(writer, *record, openElements, reportUnknown);
    }
    // What a provider left open is closed inside the "teacherGuide" element.
    for (; openElements > 0; --openElements)
        writer.writeEndElement();
    writer.writeEndElement();
}

// Turns one record into its start or end tag and keeps the count of open elements in step. Only a
// start without its own end raises it, since an empty element is closed at once.
void OvSvgSubsetAdaptor::OvSvgSubsetWriter::writePageDataRecord(QXmlStreamWriter &writer,
                                                                const tDataStorageElement &record, int &openElements,
                                                                bool reportUnknown)
{
    switch (record.type) {
    case tDataStorageElement::StartElement:
    case tDataStorageElement::EmptyElement:
        writer.writeStartElement(record.name);
        for (auto it = record.attributes.constBegin(); it != record.attributes.constEnd(); ++it)
            writer.writeAttribute(it.key(), it.value());
        if (record.type == tDataStorageElement::EmptyElement)
            writer.writeEndElement();
        else
            ++openElements;
        break;
    case tDataStorageElement::EndElement:
        // An end without its start would close the "teacherGuide" element.
        if (openElements > 0) {
            writer.writeEndElement();
            --openElements;
        }
        break;
    default:
        if (reportUnknown)
            qWarning() << "unknown type";
        break;
    }
}

void OvSvgSubsetAdaptor::OvSvgSubsetWriter::writeGroupItem(QGraphicsItem *item)
{
    // A group inside a group is recorded through its parent, once.
    if (item->parentItem() && item->parentItem()->type() == OvGraphicsItemType::GroupContainerItemType)
        return;
    OvGraphicsItemDelegate *delegate = OvGraphicsItem::delegateOf(item);
    // Nothing is written to the page yet: the group only goes into the DOM, which writeGroups
    // streams after all the items.
    persistGroupToDom(item, &mGroupsElement, &mGroupsDocument, delegate ? delegate->action() : nullptr);
}

// Records a group as a list of its members' uuids; the members themselves are written as items of
// the page. A group without a uuid is left out with everything in it, and a member without one is
// passed over.
void OvSvgSubsetAdaptor::OvSvgSubsetWriter::persistGroupToDom(QGraphicsItem *group, QDomElement *groupsElement,
                                                              QDomDocument *document, OvGraphicsItemAction *action)
{
    const QUuid uuid = OvGraphicsItem::ownUuid(group);
    if (uuid.isNull())
        return;
    // In this method groupElement and groupsElement are DOM elements and hide the element names
    // used under the same names elsewhere.
    QDomElement groupElement = document->createElement(itemGroupElement);
    groupElement.setAttribute(idAttribute, uuid.toString());
    OvGraphicsItemDelegate *delegate = OvGraphicsItem::delegateOf(group);
    if (group->type() == OvGraphicsItemType::GroupContainerItemType && delegate)
        groupElement.setAttribute(lockedAttribute,
                                  delegate->isLocked() ? QStringLiteral("true") : QStringLiteral("false"));
    if (action) {
        const QStringList saved = action->save();
        groupElement.setAttribute(actionTypeAttribute, saved.value(0));
        groupElement.setAttribute(actionFirstParameterAttribute, saved.value(1));
        if (saved.size() > 2)
            groupElement.setAttribute(actionSecondParameterAttribute, saved.at(2));
    }
    // Added before its members are gone through, so that a group stands before those nested in it.
    // A DOM element is a shared handle, so members added to it afterwards still appear in the
    // list.
    groupsElement->appendChild(groupElement);

    const QList<QGraphicsItem *> members = group->childItems();
    for (QGraphicsItem *member : members) {
        const QUuid memberUuid = OvGraphicsItem::ownUuid(member);
        if (memberUuid.isNull())
            continue;
        if (member->type() == OvGraphicsItemType::GroupContainerItemType && !member->childItems().isEmpty()) {
            persistGroupToDom(member, groupsElement, document, nullptr);
            continue;
        }
        QDomElement element = document->createElement(teacherGuideDataElement);
        element.setAttribute(idAttribute, memberUuid.toString());
        groupElement.appendChild(element);
    }
}

// Copies the gathered groups to the page. In the DOM the action and lock attributes have plain
// names; here they get the document's namespace, while the id stays without one.
void OvSvgSubsetAdaptor::OvSvgSubsetWriter::writeGroups()
{
    const QString &ov = OvDocumentProxy::documentNamespaceUri;
    mWriter.writeStartElement(groupsElement);
    for (QDomElement group = mGroupsElement.firstChildElement(); !group.isNull();
         group = group.nextSiblingElement()) {
        if (!group.hasAttribute(idAttribute))
            continue;
        mWriter.writeStartElement(group.tagName());
        mWriter.writeAttribute(idAttribute, group.attribute(idAttribute));
        // The first parameter needs no check of its own, because persistGroupToDom sets it
        // together with the type.
        if (group.hasAttribute(actionTypeAttribute)) {
            mWriter.writeAttribute(ov, actionTypeAttribute, group.attribute(actionTypeAttribute));
            mWriter.writeAttribute(ov, actionFirstParameterAttribute,
                                   group.attribute(actionFirstParameterAttribute));
            if (group.hasAttribute(actionSecondParameterAttribute))
                mWriter.writeAttribute(ov, actionSecondParameterAttribute,
                                       group.attribute(actionSecondParameterAttribute));
        }
        if (group.hasAttribute(lockedAttribute))
            mWriter.writeAttribute(ov, lockedAttribute, group.attribute(lockedAttribute));
        for (QDomElement element = group.firstChildElement(); !element.isNull();
             element = element.nextSiblingElement()) {
            if (!element.hasAttribute(idAttribute))
                continue;
            mWriter.writeStartElement(element.tagName());
            mWriter.writeAttribute(idAttribute, element.attribute(idAttribute));
            mWriter.writeEndElement();
        }
        mWriter.writeEndElement();
    }
    mWriter.writeEndElement();
}
