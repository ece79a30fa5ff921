#pragma once

#include "storage/OvPageReadBudget.h"
#include "storage/OvPolygonElementScanner.h"
#include "scene/OvPackedPolygons.h"
#include "storage/OvSvgSubsetAdaptor.h"

#include <QColor>
#include <QHash>
#include <QLinearGradient>
#include <QList>
#include <QSet>
#include <QUuid>
#include <QTransform>
#include <QXmlStreamReader>

#include <memory>

class QGraphicsItem;
class OvAbstractGraphicsItem;
class OvGraphicsAppleWidgetItem;
class OvGraphicsItemAction;
class OvGraphicsMediaItem;
class OvGraphicsPDFItem;
class OvGraphicsPixmapItem;
class OvGraphicsSvgItem;
class OvGraphicsTextItem;
class OvGraphicsW3CWidgetItem;
class OvGraphicsWidgetItem;
class OvGraphicsPolygonItem;
class OvGraphicsStroke;
class OvGraphicsStrokesGroup;

// Reads one page file into a new page scene in a single forward pass. Each
// element name has its handler; an element without one is passed over while
// its children are still read, each on its own.
class OvSvgSubsetAdaptor::OvSvgSubsetReader
{
public:
    // Reads the page from the device, open for reading, until it has spent
    // the budget (a smaller one for a test). The stroke polygons in the
    // writer's own form are read by a scanner of their own unless told
    // otherwise (for a test, which compares the two).
    OvSvgSubsetReader(OvDocumentProxy *document, QIODevice *page, qint64 budget = OvPageReadBudget::total,
                      bool scansPolygons = true);
    OvSvgSubsetReader(const OvSvgSubsetReader &) = delete;
    OvSvgSubsetReader &operator=(const OvSvgSubsetReader &) = delete;
    ~OvSvgSubsetReader();

    // The new scene, which the caller takes over; null when the bytes hold
    // no "svg" element. Called once.
    OvGraphicsScene *readScene();
    // What the page has cost its budget so far.
    qint64 budgetSpent() const { return mBudget.spent(); }

    // Ends the reading at the current element: the scene keeps what was read
    // so far and is marked as read incompletely, which the board tells the
    // user when it shows the page. For damage and for limits alike.
    void stopReading(const QString &reason);

private:
    // Handles the current start element, given its z-value and uuid.
    using ElementHandler = void (OvSvgSubsetReader::*)(qreal zValue, const QUuid &uuid);
    struct ElementEntry
    {
        QString name;
        ElementHandler handler;
        // What the page's budget is charged for the element.
        qint64 cost;
        // Whether the handler is given the element's z-value and uuid; the
        // others are given neither, and no time is spent reading them.
        bool takesIdentity;
    };
    // The handler of an element name; null for a name without one.
    static const ElementEntry *elementEntry(const QStringRef &name);
    // Charges the page's budget; once it is spent, the reader stops with an
    // error, and false is returned.
    bool spend(qint64 cost);

    void readSvgRoot(qreal zValue, const QUuid &uuid);
    // The page's teacher guide, kept with the scene.
    void readGuideElement(qreal zValue, const QUuid &uuid);
    void keepGuideElements();
    void readStrokeGroupStyle(qreal zValue, const QUuid &uuid);
    void readPolygonElement(qreal zValue, const QUuid &uuid);
    // The polygons of the run the scanner's current instruction stands for,
    // each as its element would be read.
    void readScannedPolygons();
    void readLineElement(qreal zValue, const QUuid &uuid);
    void readPolylineElement(qreal zValue, const QUuid &uuid);

    // Editable shapes, each built at (0, 0) and placed by its transform.
    void readRectElement(qreal zValue, const QUuid &uuid);
    void readEllipseElement(qreal zValue, const QUuid &uuid);
    void readShapePolyline(qreal zValue, const QUuid &uuid);
    void readLinearGradientElement(qreal zValue, const QUuid &uuid);
    // Gives the shape the pending gradient, if any, and puts it on the page.
    void placeShape(OvAbstractGraphicsItem *item, qreal zValue, const QUuid &uuid);
    OvAbstractGraphicsItem *readRectangle(const QColor &defaultColor);
    OvAbstractGraphicsItem *readSquare(const QColor &defaultColor);
    OvAbstractGraphicsItem *readEllipse(const QColor &defaultColor);
    OvAbstractGraphicsItem *readCircle(const QColor &defaultColor);
    // Null, with a warning, for a type that is no path shape.
    OvAbstractGraphicsItem *readPathShape(const QColor &defaultColor, int type);
    OvAbstractGraphicsItem *readRegularShape(const QColor &defaultColor);
    // The "points" of a shape, each within the largest extent; none, with a
    // warning, when the element has none.
    QVector<QPointF> readShapePoints() const;
    // The two colours of the "stop" elements after the current element.
    QLinearGradient readLinearGradient();
    void readShapeStyle(OvAbstractGraphicsItem *item, const QColor &defaultColor);
    // A real of the current element, fallback when absent, 0 when not a
    // number, kept within the largest extent a shape may have.
    qreal shapeNumber(const QString &name, qreal fallback, bool ownNamespace = false) const;
    int shapeInteger(const QString &name, int fallback) const;
    bool hasShapeAttribute(const QString &name) const;

    // Drawing tools: one handler for the six elements, which puts on the
    // page what the element's reader gives.
    void readToolElement(qreal zValue, const QUuid &uuid);
    QGraphicsItem *readCurtain();
    QGraphicsItem *readRuler();
    QGraphicsItem *readCompass();
    QGraphicsItem *readProtractor();
    QGraphicsItem *readTriangle();
    QGraphicsItem *readCache();
    // The tool's rectangle from "x", "y", "width" and "height", its size
    // kept within the tool's limits; false when one is absent or no number.
    bool readToolRect(QRectF *rect, const QSizeF &minimum) const;

    // Content items: each handler builds the item with its reader below and
    // places it on the scene.
    void readImageElement(qreal zValue, const QUuid &uuid);
    void readAudioElement(qreal zValue, const QUuid &uuid);
    void readVideoElement(qreal zValue, const QUuid &uuid);
    void readTextElement(qreal zValue, const QUuid &uuid);
    void readForeignObjectElement(qreal zValue, const QUuid &uuid);
    void readPreferenceElement(qreal zValue, const QUuid &uuid);
    void readDatastoreEntryElement(qreal zValue, const QUuid &uuid);
    void readGroupsElement(qreal zValue, const QUuid &uuid);
    void placeItem(QGraphicsItem *item, qreal zValue, const QUuid &uuid, bool movable);
    void placeMediaItem(OvGraphicsMediaItem *item, qreal zValue, const QUuid &uuid);

    OvGraphicsPixmapItem *readPixmap();
    OvGraphicsSvgItem *readSvgDrawing();
    OvGraphicsPDFItem *readPdfPage();
    OvGraphicsMediaItem *readAudio();
    OvGraphicsMediaItem *readVideo();
    OvGraphicsMediaItem *readMedia(const QString &folderName);
    OvGraphicsAppleWidgetItem *readAppleWidget();
    OvGraphicsW3CWidgetItem *readW3CWidget();
    OvGraphicsTextItem *readTextItem();
    // The local package folder a widget "src" names, or "" when it lies
    // neither in the document nor in a library widget folder.
    QString widgetPackagePath(const QString &source) const;
    // The package path of the current widget element's "src"; "" when it has
    // none or names no allowed place.
    QString readWidgetPackagePath();
    // The factor by which PDF pages and texts are scaled from the page's
    // resolution to the desktop's.
    qreal pageScale() const;

    // The attributes of a stroke element that every one of its polygons
    // reads, found in one pass over the element's, as the attributes' own
    // lookups find them (the first of a name counting): a drawn page holds
    // its polygons by the ten thousand, each of a dozen attributes. Absent
    // where the element has none; the texts lie in all, which is never
    // changed, and so stay valid as long as this.
    struct StrokeAttributes
    {
        StrokeAttributes(const QXmlStreamAttributes &attributes, const QString &namespaceUri);
        // Of a polygon the scanner took, filled in by its reader.
        StrokeAttributes() = default;
        StrokeAttributes(const StrokeAttributes &) = delete;
        StrokeAttributes &operator=(const StrokeAttributes &) = delete;

        struct Value
        {
            bool present = false;
            QStringRef text;
            explicit operator bool() const { return present; }
        };
        // Every attribute of the element; none for a polygon the scanner
        // took, which has no other than those below that its reader reads.
        const QXmlStreamAttributes all;
        // By their whole names.
        Value points;
        Value transform;
        Value fill;
        Value fillOpacity;
        // In the namespace of the file's own attributes.
        Value zValue;
        Value onDarkBackground;
        Value onLightBackground;
        Value parent;
        // The points of a polygon the scanner took, read from its bytes
        // where they are plain decimals (points then has no text); null
        // otherwise.
        const QVector<QPointF> *scannedPoints = nullptr;
    };

    OvGraphicsPolygonItem *readPolygon(const QColor &defaultColor, const StrokeAttributes &attributes);
    OvGraphicsPolygonItem *readLine(const QColor &defaultColor, const StrokeAttributes &attributes);
    QList<OvGraphicsPolygonItem *> readPolyline(const QColor &defaultColor);
    // The named colour, else the default, with the alpha of the opacity
    // attribute, which is also returned (1 when absent).
    QColor readColor(const QString &colorName, const QString &opacityName, const QColor &defaultColor,
                     qreal &opacity) const;
    qreal readStrokeWidth() const;
    // A "polygon" element as data of its strokes group; false when it is to
    // be read into a polygon item.
    bool readPolygonData(const StrokeAttributes &attributes, const QStringRef &keyText);
    void readStrokePolygon(const StrokeAttributes &attributes);
    // The colour of "fill" and "fill-opacity", else the default, and the
    // opacity (1 when absent).
    QColor fillColor(const QColor &defaultColor, const StrokeAttributes &attributes, qreal &opacity) const;
    void readZValueAndBackgroundColors(OvGraphicsPolygonItem *polygon, qreal opacity,
                                       const StrokeAttributes &attributes);
    // The polygon's z-value, else that of the enclosing "g".
    qreal polygonZValue(const StrokeAttributes &attributes) const;
    // The colours on dark and on light pages, given the polygon's opacity.
    void readBackgroundColors(qreal opacity, const StrokeAttributes &attributes,
                              OvPackedPolygons::Colors &colors) const;
    // The colours of a polygon kept as data; the polygons of a stroke repeat
    // one set of texts, which is then read once.
    const OvPackedPolygons::Colors &polygonDataColors(const StrokeAttributes &attributes);
    // The element's z-value, else that of the enclosing "g".
    qreal elementZValue() const;
    // The key of the strokes group a "polygon" or "line" element joins: its
    // "parent", else one made into storage.
    QStringRef parentKey(const StrokeAttributes &attributes, QString &storage) const;
    void takeGroupElementTransform(const QList<OvGraphicsPolygonItem *> &polygons);
    // The strokes group of the key, null when there is none yet; it becomes
    // the last one, by that key.
    OvGraphicsStrokesGroup *strokesGroupOf(const QStringRef &keyText);
    // Makes the strokes group of the last key for the element being read and
    // makes it the last one; true when the element's missing colours for dark
    // and light pages were derived from its colour into the group colours.
    bool makeStrokesGroup(const QTransform &transform, qreal zValue, bool derivesColors,
                          const StrokeAttributes &stroke);
    // Puts the polygons of one element into the strokes group of the key.
    void addToStrokesGroup(const QList<OvGraphicsPolygonItem *> &polygons, const QStringRef &key,
                           bool derivesColors, const StrokeAttributes &attributes);
    void dropEmptyStroke();

    // Item groups: the content of "groups", one "group" into a new group
    // container, and the page item one "element" of a group names.
    void readGroupRoot();
    void placeGroups();
    QGraphicsItem *readGroup(OvGraphicsItemAction *action, const QString &uuid);
    QGraphicsItem *readElementFromGroup();

    qreal readZValue() const;
    QUuid readUuid() const;
    void readCommonItemAttributes(QGraphicsItem *item);
    OvGraphicsItemAction *readItemAction() const;
    OvGraphicsItemAction *readItemAction(const QXmlStreamAttributes &attributes) const;

    QColor defaultColor() const;
    // The attribute in the namespace of the file's own attributes.
    QStringRef itemAttribute(const QString &name) const;
    bool hasItemAttribute(const QString &name) const;
    QVector<QPointF> readPoints(const QStringRef &text) const;
    // The same points in a list the reader keeps for the next ones.
    const QVector<QPointF> &scanPoints(const QStringRef &text) const;
    // The points of the attributes, scanned already or from their text.
    const QVector<QPointF> &pointsOf(const StrokeAttributes &attributes) const;
    // The transform of a "transform" text; the polygons of a stroke repeat
    // one text, which is then read once.
    const QTransform &transformOf(const QStringRef &text);

    QXmlStreamReader mReader;
    OvDocumentProxy *mDocument;
    QString mDocumentPath;
    int mFileVersion = 40100;
    QString mNamespaceUri;
    OvGraphicsScene *mScene = nullptr;

    // Strokes groups by parent key, and the keys in the order they came, so
    // that the groups keep the stacking order of the file.
    QHash<QString, OvGraphicsStrokesGroup *> mStrokesGroups;
    QList<QString> mStrokesGroupKeys;
    // The group the last polygon joined, by its key: the polygons of a
    // group come one after the other.
    QString mLastStrokesGroupKey;
    OvGraphicsStrokesGroup *mLastStrokesGroup = nullptr;
    // Keys of the strokes groups already put on the page with an item group.
    QSet<QString> mStrokesGroupsInGroups;
    // The items placed on the page by their uuid, for the members of groups.
    QHash<QUuid, QGraphicsItem *> mItemsByUuid;
    // The z value the file gave a strokes group, by key: the group goes back
    // to it once it is on the page, as every other item does.
    QHash<QString, qreal> mStrokesGroupZValues;
    // The "g" element last read; only its uuid names strokes groups.
    OvGraphicsStrokesGroup *mGroupOfStrokes = nullptr;
    bool mInsideGroupElement = false;
    // The page's guide elements so far, and their entries.
    QByteArray mGuideElements;
    int mGuideEntries = 0;
    bool mGuideComplete = true;
    qreal mGroupZValue = 0;
    QString mTransformText;
    QTransform mTransform;
    // Where readPoints gathers the points of one list.
    mutable QVector<QPointF> mPointsRead;
    bool mGroupHasZValue = false;
    QColor mGroupDarkBackgroundColor;
    QColor mGroupLightBackgroundColor;
    OvGraphicsStroke *mCurrentStroke = nullptr;
    // The widget that the "preference" and "datastoreEntry" elements after
    // it belong to; owned by the scene.
    OvGraphicsWidgetItem *mCurrentWidget = nullptr;
    // The gradient a "linearGradient" gave, waiting for the next shape.
    QLinearGradient mPendingGradient;
    bool mGradientPending = false;
    // How deep the group being read lies inside other groups.
    int mGroupDepth = 0;
    // The groups read, in their order, until all of them are read. A group
    // inside one that turned out to be none is placed by itself.
    struct PendingGroup
    {
        QGraphicsItem *group;
        bool wholeGroup;
    };
    QList<PendingGroup> mGroupsToPlace;
    // The items put on the page so far, which placing groups sorts again.
    int mItemsOnPage = 0;
    OvPageReadBudget mBudget;
    // Between the page and the XML reader; null when the XML reader reads
    // the page itself.
    std::unique_ptr<OvPolygonElementScanner> mScanner;
    // The texts polygonDataColors read last, what they were read against and
    // what they gave.
    struct ColorTexts
    {
        struct Text
        {
            bool present = false;
            QString text;
            bool isThatOf(const StrokeAttributes::Value &value) const
            {
                return present == value.present && (!present || text == value.text);
            }
            void take(const StrokeAttributes::Value &value)
            {
                present = value.present;
                if (present)
                    text = value.text.toString();
            }
        };
        bool read = false;
        Text fill, fillOpacity, onDarkBackground, onLightBackground;
        QColor defaultColor, groupDarkBackground, groupLightBackground;
        OvPackedPolygons::Colors colors;
    };
    ColorTexts mColorTexts;
    // The values the polygons of the scanner's runs gave last, by name: the
    // polygons of a stroke repeat all but two.
    QString mScannedValues[OvPolygonElementScanner::NameCount];
};
