#pragma once

#include "storage/OvPolygonElementRun.h"
#include "storage/OvPolygonElementText.h"
#include "storage/OvSvgSubsetAdaptor.h"

#include <QDomDocument>
#include <QColor>
#include <QDomElement>
#include <QHash>
#include <QPointF>
#include <QTransform>
#include <QUuid>
#include <QVector>
#include <QXmlStreamWriter>

#include <memory>

class OvPageFileText;
class QGraphicsItem;
class Ov1HEditableGraphicsCircleItem;
class Ov1HEditableGraphicsSquareItem;
class Ov3HEditableGraphicsEllipseItem;
class Ov3HEditableGraphicsRectItem;
class OvAbstractGraphicsItem;
class OvAbstractGraphicsPathItem;
class OvEditableGraphicsRegularShapeItem;
class OvGraphicsItemAction;
class OvGraphicsPolygonItem;
class OvGraphicsStrokesGroup;
class OvGraphicsMediaItem;
class OvGraphicsPDFItem;
class OvGraphicsPixmapItem;
class OvGraphicsStroke;
class OvGraphicsSvgItem;
class OvGraphicsTextItem;
class OvGraphicsWidgetItem;
struct tDataStorageElement;

// Writes one page scene into its page file. The page is written into a new
// file as it is produced, which replaces the old one in one step when whole. Strokes are written here; every other
// item is written by the writer of its item type.
class OvSvgSubsetAdaptor::OvSvgSubsetWriter
{
public:
    OvSvgSubsetWriter(OvDocumentProxy *document, OvGraphicsScene *scene, int pageIndex);
    OvSvgSubsetWriter(const OvSvgSubsetWriter &) = delete;
    OvSvgSubsetWriter &operator=(const OvSvgSubsetWriter &) = delete;

    // False, with the file on disk as it was, when the page cannot be written.
    bool persistScene(int pageIndex);
    // The page file put together for a later write; null for an unmodified
    // scene, which is not written.
    std::unique_ptr<OvPageFileText> putTogether(int pageIndex);

private:
    // The z value an item element stores, fixed with six decimals so that the
    // values of neighbouring items stay apart: the item's own, as a selected
    // item is shown raised only while it is selected.
    static QString storedZValueText(QGraphicsItem *item);

    using ItemWriter = void (OvSvgSubsetWriter::*)(QGraphicsItem *item);
    static const QHash<int, ItemWriter> &itemWriters();
    // The item as the class its type number names, or null when it is not
    // that class: a type number is only the item's own word, and a foreign
    // or damaged item is left out of the page rather than misread.
    template <class Item> static Item *itemAs(QGraphicsItem *item)
    {
        auto *typed = dynamic_cast<Item *>(item);
        if (!typed)
            leaveOutMisnamedItem(item);
        return typed;
    }
    static void leaveOutMisnamedItem(const QGraphicsItem *item);

    void writeDocument(QIODevice *device);
    void writeSvgElement();
    void writeItems();
    // Now, or into the text being put together.
    void writePolygonRun();
    // What a "polygon" element holds, of a polygon item or of a polygon a
    // strokes group holds as data.
    struct PolygonElement : OvPolygonElementText::Polygon
    {
        qreal zValue = 0;
        QUuid uuid;
        QGraphicsItem *parent = nullptr;
    };
    void writePolygon(OvGraphicsPolygonItem *polygon, bool groupHoldsStyle, OvGraphicsItemAction *action);
    void writePolygon(const PolygonElement &polygon, bool groupHoldsStyle, OvGraphicsItemAction *action);
    // The polygons a strokes group holds as data go into the run of such
    // groups, which is written when another item comes; the first polygon
    // with the group's action is written at once.
    void addPolygonData(OvGraphicsStrokesGroup *group, OvGraphicsItemAction *action);
    void writeLine(OvGraphicsPolygonItem *polygon, bool groupHoldsStyle);
    void writePolyline(OvGraphicsStroke *stroke, bool groupHoldsStyle);
    void writeBackgroundColors(OvGraphicsPolygonItem *polygon);
    void writeItemAction(OvGraphicsItemAction *action);
    void writeCommonItemAttributes(QGraphicsItem *item);

    // Content items; their files are stored in the document the first time
    // the item is written.
    void writePixmapItem(QGraphicsItem *item);
    void writeSvgItem(QGraphicsItem *item);
    void writePdfItem(QGraphicsItem *item);
    void writeMediaItem(QGraphicsItem *item);
    void writeWidgetItem(QGraphicsItem *item);
    void writeTextGraphicsItem(QGraphicsItem *item);
    void writePixmap(OvGraphicsPixmapItem *item, bool isBackground);
    void writeSvgDrawing(OvGraphicsSvgItem *item, bool isBackground);
    void writePdfPage(OvGraphicsPDFItem *item);
    void writeAudio(OvGraphicsMediaItem *item);
    void writeVideo(OvGraphicsMediaItem *item);
    void writeMedia(OvGraphicsMediaItem *item, const QString &elementName);
    void writeWidget(OvGraphicsWidgetItem *item);
    void writeTextItem(OvGraphicsTextItem *item);
    // The href of a plain file name of the images folder, "" for a name
    // that leads elsewhere.
    QString imagesFolderHref(const QString &name) const;
    // The href of a picture or drawing in the images folder.
    QString imageHref(QGraphicsItem *item, bool isBackground, const QString &suffix) const;
    // Editable shapes.
    void writeShapeItem(QGraphicsItem *item);
    void writeRectangle(Ov3HEditableGraphicsRectItem *item);
    void writeSquare(Ov1HEditableGraphicsSquareItem *item);
    void writeEllipse(Ov3HEditableGraphicsEllipseItem *item);
    void writeCircle(Ov1HEditableGraphicsCircleItem *item);
    void writePathShape(OvAbstractGraphicsPathItem *item);
    void writeRegularShape(OvEditableGraphicsRegularShapeItem *item);
    void writeRectGeometry(const QRectF &rect);
    void writeEllipseGeometry(const QPointF &center, qreal rx, qreal ry);
    // The gradient element of a gradient-filled shape, else nothing.
    void writeLinearGradient(OvAbstractGraphicsItem *item);
    void writeShapeStyle(OvAbstractGraphicsItem *item);

    // Drawing tools: each writes its rectangle, placement, own attributes,
    // z value and uuid.
    void writeCurtain(QGraphicsItem *item);
    void writeRuler(QGraphicsItem *item);
    void writeCompass(QGraphicsItem *item);
    void writeProtractor(QGraphicsItem *item);
    void writeTriangle(QGraphicsItem *item);
    void writeCache(QGraphicsItem *item);
    void writeToolRect(const QRectF &rect, const QPointF &position);
    void writeToolTransform(QGraphicsItem *item);
    void writeToolIdentity(QGraphicsItem *item);

    void closeStrokeGroup();
    void writePageData();
    // The page's records of the "teacherGuide" element, which the caller owns.
    QVector<tDataStorageElement *> pageDataRecords() const;
    // The element with the records to one writer; reportUnknown warns of a
    // record of no known kind, once for the page.
    static void writePageData(QXmlStreamWriter &writer, const QVector<tDataStorageElement *> &records,
                              bool reportUnknown);
    static void writePageDataRecord(QXmlStreamWriter &writer, const tDataStorageElement &record, int &openElements,
                                    bool reportUnknown);
    // Records a group container and its members under "groups"; written
    // after all items, once the whole page is known.
    void writeGroupItem(QGraphicsItem *item);
    void persistGroupToDom(QGraphicsItem *group, QDomElement *groupsElement, QDomDocument *document,
                           OvGraphicsItemAction *action);
    void writeGroups();

    OvDocumentProxy *mDocument;
    OvGraphicsScene *mScene;
    int mPageIndex;
    // The "teacherGuide" element as written, kept with the scene once the
    // page is stored.
    QByteArray mGuideElements;
    QString mDocumentPath;
    QXmlStreamWriter mWriter;
    // The stroke of the open "g" element, and whether that "g" carries the
    // z-value and colours of its polygons.
    OvGraphicsStroke *mOpenStroke = nullptr;
    bool mGroupHoldsStyle = false;

    // What every polygon of a strokes group writes of the group, made once.
    struct ParentTexts
    {
        QGraphicsItem *parent = nullptr;
        QByteArray zValue;
        QByteArray uuid;
    };
    const ParentTexts &parentTexts(QGraphicsItem *parent);
    ParentTexts mParentTexts;
    OvPolygonElementText mPolygonTexts;
    OvPolygonElementRun mPolygonRun;
    // The text being put together; null while writing to the file.
    OvPageFileText *mLater = nullptr;
    // The attributes of the polygon being written.
    QByteArray mAttributes;
    QDomDocument mGroupsDocument;
    QDomElement mGroupsElement;
};
