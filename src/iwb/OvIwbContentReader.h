#pragma once

#include <QDir>
#include <QDomDocument>
#include <QHash>
#include <QList>
#include <QPixmap>
#include <QElapsedTimer>
#include <QPointF>
#include <QPolygonF>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QTransform>
#include <QUuid>

#include <functional>
#include <memory>
#include <vector>

#include "iwb/OvIwbPageReader.h"
#include "scene/OvPackedPolygons.h"
#include "storage/OvPageReadBudget.h"

class QBrush;
class QColor;
class QPen;
class QGraphicsItem;
class QIODevice;
class QPainter;
class QSvgGenerator;
class QTextBlockFormat;
class QTextCharFormat;
class QTextCursor;
class QXmlStreamReader;
class OvDocumentProxy;
class OvGraphicsGroupContainerItem;
class OvGraphicsScene;
class OvGraphicsPolygonItem;
class OvGraphicsStrokesGroup;
class OvIwbPointsFilter;
class OvPageStoreQueue;

// Builds the pages of a document from the content file ("content.xml") of
// an unpacked IWB package: one page per page of the package, filled with
// board items and stored with its thumbnail before the next is built, so
// that an import holds one page at a time (and the next one or two, read
// meanwhile by OvIwbPageReader). The document is a fresh one of
// the caller's; media files the content names are taken only from inside
// the package's folder.
class OvIwbContentReader
{
public:
    // Writes the document's metadata into its folder, then reads the content
    // file into pages of the document; true when at least one page was made
    // and every page stored. reason, when given, gets why it failed;
    // leftOut, when given, names each element that was left out, its page
    // and why, for the user. progress, when given, is called with the pages
    // stored and the pages of the package after each page, and between
    // whiles at most every progressInterval milliseconds of reading.
    // A stored page stays in the scene cache while the whole package fits
    // in it, for a caller that opens the pages next; or it goes at once, for
    // one that reads them again from their files: the next page then takes
    // the room in the heap the last one left.
    // A first pass read beforehand (readFirstPass) of the same content file
    // spares the reader its own; it is used up.
    enum class StoredPages { KeptWhenTheyFit, Released };
    using Progress = std::function<void(int storedPages, int pages)>;
    // The extended section: groups and the records that set flags. It
    // follows the pages, so it is kept, and indexed by the elements its
    // entries name, before any page is read: ten thousand of them for a
    // page of strokes, each kept as what the import reads of it, not as a
    // tree node.
    struct ExtendedEntry
    {
        QString localName;
        QString namespaceUri;
        // Null without the attribute.
        QString ref;
        QString background;
        QString editable;
        std::vector<ExtendedEntry> children;
    };
    // What the first pass keeps of the content for the pages' pass.
    struct FirstPass
    {
        bool read = false;
        QString failure;
        int packagePages = 0;
        std::vector<ExtendedEntry> extendedEntries;
        // The entries by the ids their elements name.
        QMultiHash<QString, int> entriesByReference;
    };
    static bool parseIwbDocument(const QString &contentFile, OvDocumentProxy *document, QString *reason = nullptr,
                                 QStringList *leftOut = nullptr, const Progress &progress = Progress(),
                                 StoredPages storedPages = StoredPages::KeptWhenTheyFit,
                                 std::shared_ptr<FirstPass> firstPass = nullptr);
    // The first pass over the content, which checks it whole before any page
    // is made: read while the package is still being unpacked, from a
    // device that gives the content file's bytes as they come. progress is
    // called as parseIwbDocument's is. It is read from the bytes where the
    // content is of the plain form packages are written in (see
    // OvIwbContentScanner); null otherwise, and the reader then makes the
    // whole pass, readWholeFirstPass's, itself.
    static std::shared_ptr<FirstPass> readFirstPass(QIODevice *content, const Progress &progress = Progress());
    // The first pass through the XML reader, which reads any content and
    // says what is wrong with it.
    static std::shared_ptr<FirstPass> readWholeFirstPass(QIODevice *content, const Progress &progress = Progress());
    // Indexes the entry, the index'th of the section, by the ids it and
    // those it holds name.
    static void indexReferences(const ExtendedEntry &element, int entry, QMultiHash<QString, int> &index);
    static constexpr int progressInterval = 50;

    // More pages than this make no document: the package is refused.
    static constexpr int maximumPages = 1000;
    // Neither do more elements than this in its content file.
    static constexpr int maximumElements = 500000;
    // A picture is not decoded when it would take more than this many pixels.
    static constexpr qint64 maximumPicturePixels = 64 * 1024 * 1024;
    // The pictures of one import: the pixels decoded, at four bytes each,
    // and the bytes the document stores of them.
    static constexpr qint64 maximumImportPixels = 256 * 1024 * 1024;
    static constexpr qint64 maximumStoredPictureBytes = 512 * 1024 * 1024;
    // Sizes and places beyond this, far beyond any page, are cut to it, so
    // that no item asks for more than the painter can draw.
    static constexpr qreal maximumExtent = 1e6;

    // A number of the content file: finite and within the extent, 0 for
    // any text that is no number.
    static qreal boundedNumber(double value);
    static qreal numberOf(const QDomElement &element, const QString &name);

    // The parsers of the content file's values, shared by the element readers.
    // "rgb(r,g,b)" with numbers or percentages, else a colour name; possibly
    // invalid.
    static QColor colorFromString(const QString &text);
    // The translations of the text's "translate(...)" parts, summed; its
    // "rotate(...)" parts turn the item, when one is given, about its origin.
    static QTransform transformFromString(const QString &text, QGraphicsItem *item);
    // The points of a "points" attribute: "x,y" pairs apart by blanks, or
    // "x,x,y,y" pairs written with decimal commas.
    static QPolygonF pointsFromString(const QString &text);
    static QPolygonF pointsFromLatin1(const QByteArray &text);
    // A colour and, when given, its opacity: a marker's ink is see-through.
    static QColor paintColor(const QString &colorText, const QString &opacityText);
    // Whether the id of a polygon or polyline names a stroke and its polygon.
    static bool isStrokePolygon(const QString &id, QUuid *polygonUuid);
    // The braced uuid of the stroke the id of a stroke's polygon names.
    static QString strokeOf(const QString &id);

private:
    // Parses the open content file found at that path.
    OvIwbContentReader(OvDocumentProxy *document, QIODevice *file, const QString &contentFile);
    ~OvIwbContentReader();
    OvIwbContentReader(const OvIwbContentReader &) = delete;
    OvIwbContentReader &operator=(const OvIwbContentReader &) = delete;

    // The walk from the root to the pages, after the first pass given or
    // its own.
    bool parse(FirstPass *firstPass);
    bool parseDocument();
    // Counts the pages and elements of the content file and checks its text
    // whole, keeping no page; keeps the extended section. False, saying why,
    // when it is not read.
    bool scanContent();
    // Takes what a first pass read beforehand found, as scanContent would.
    bool takeFirstPass(FirstPass &pass);
    // Builds and stores the page, unless it is of a page set whose
    // building failed: the rest of that set is passed over. False once the
    // import is refused.
    bool buildPage(const OvIwbPageReader::Page &page);
    bool parsePage(const OvIwbPageReader::Page &page);
    bool createPage();
    // Applies the extended section's entries that name the page's items,
    // those of its stroke polygons read as such given, then stores the page
    // with its thumbnail and lets it go.
    bool finishPage(const std::vector<int> &strokeEntries);
    void reportProgress(bool now);
    bool parseSvgElement(const QDomElement &element);
    // An element of a page or a g; one that cannot be read is left out
    // alone and named.
    void readPageElement(const QDomElement &element);
    // Why the element being read is left out; false, for its reader.
    bool refuse(const QString &why);
    // Why the whole package is refused: nothing more is read; false.
    bool refuseImport(const QString &why);
    // What reading back what the element becomes costs its page.
    static qint64 readingCost(const QDomElement &element);
    // Charges the budget with the element's children, a g's children's too;
    // false once it is spent.
    static bool chargeChildren(const QDomElement &element, OvPageReadBudget &budget);
    // The element as the user knows it: its kind and the file it names.
    static QString describe(const QDomElement &element);
    // The entry the reader stands at, with those it holds, the reader left
    // at its end, its attributes read from the records the filter took out;
    // elements counts them on. False at what a tree of it could
    // not hold, as readStreamedElement answers, or once elements passes
    // maximumElements.
    static bool readExtendedEntry(QXmlStreamReader &reader, OvIwbPointsFilter &filter, ExtendedEntry &entry,
                                  int &elements, int depth = 0);
    QGraphicsItem *parseIwbGroup(const ExtendedEntry &element);
    void parseIwbElement(const ExtendedEntry &element);
    bool createTempSvgFile();
    bool createTempFlashFolder();
    static bool toBool(const QString &text);

    // Shapes, groups and alternatives.
    bool parseSvgGroupElement(const QDomElement &element);
    bool parseSwitch(const QDomElement &element);
    bool parseRect(const QDomElement &element);
    bool parseEllipse(const QDomElement &element);
    bool parsePolygon(const QDomElement &element);
    bool parsePolyline(const QDomElement &element);
    // The drawn form of a polygon or polyline, on a canvas of that size.
    bool drawPolygon(const QDomElement &element, const QPolygonF &points, const QPen &pen, const QBrush &brush,
                     qreal width, qreal height, bool open = false);
    void readStrokePolygon(const OvIwbPageReader::StrokePolygon &polygon);
    // Puts a polygon of a stroke on the page as the other items lie on it.
    void placeStrokePolygon(const QString &id, const QString &transform, OvGraphicsPolygonItem *item,
                            const QUuid &uuid);
    // The strokes group of the stroke the polygon's id names, made the
    // first time; it takes the polygon's placement when it holds the
    // stroke's polygons as data.
    struct PageStroke
    {
        OvGraphicsStrokesGroup *group = nullptr;
        QString transform;
        // Among the page's strokes, in the order they were made.
        int order = 0;
    };
    PageStroke &pageStroke(const QString &id);
    // Gives a new uuid to each stroke of the page whose uuid an earlier
    // stroke or any stroke polygon of the page bears already.
    void keepStrokeUuidsApart();
    // Whether a stroke polygon's transform only moves it, by the translation
    // it gives: then its group can take its placement.
    bool onlyMoves(const QString &transform, QTransform *translation);

    // Text and media.
    bool parseText(const QDomElement &element);
    bool parseTextArea(const QDomElement &element);
    bool parseImage(const QDomElement &element);
    bool parseFlash(const QDomElement &element);
    bool parseAudioLink(const QDomElement &element);
    bool parseVideo(const QDomElement &element);
    // The file of the package the element's href names in path ("" without
    // one); false, after saying so, when it is missing.
    bool referencedFile(const QDomElement &element, QString *path);
    // A sound or video file copied into the document and its item made.
    bool parseMedia(const QDomElement &element, const QDomElement &placed, const QString &subfolder, bool video);
    struct TextStyle;
    void readTextAttributes(const QDomElement &element, TextStyle &style) const;
    void drawTextRuns(const QDomNode &element, QPainter &painter, TextStyle &style, QRectF &lastRun,
                      qreal &x, qreal &y, qreal width, qreal height) const;
    static void readTextBlockFormat(const QDomElement &element, QTextBlockFormat &format);
    static void readTextCharFormat(const QDomElement &element, QTextCharFormat &format);
    static void insertTextRuns(const QDomNode &element, QTextCursor &cursor, QTextBlockFormat &blockFormat,
                               QTextCharFormat &charFormat);

    // What every element reader does once it has made its item: a new uuid,
    // the place on the page, the id maps and the current group.
    // A null uuid gives the item a new one.
    bool finishItem(const QDomElement &element, QGraphicsItem *item, qreal width, qreal height, qreal x, qreal y,
                    const QString &transform, const QUuid &uuid = QUuid());
    void placeItem(QGraphicsItem *item, qreal width, qreal height, qreal x, qreal y);
    void registerElementItem(const QDomElement &element, QGraphicsItem *item);
    void addToCurrentGroup(QGraphicsItem *item);
    std::unique_ptr<QSvgGenerator> createSvgGenerator(qreal width, qreal height) const;
    // The SVG item made of the drawing just written into the temporary file.
    QGraphicsItem *addDrawing();
    // The file of the package a reference names, or "" when it names none
    // or a place outside the package's folder.
    QString packageFile(const QString &reference) const;
    void fail(const QString &reason);

    OvDocumentProxy *mDocument;
    QString mContentFolder;
    QString mTempSvgFile;
    QDir mTempFlashFolder;
    QIODevice *mFile;
    OvGraphicsScene *mCurrentScene = nullptr;
    // The view box of the page being read, and the same about its centre.
    QRectF mViewBox;
    QRectF mCentredViewBox;
    // The page set whose building failed.
    int mFailedSet = -1;
    QPointF mPageOffset;
    double mPageScale = 1;
    OvGraphicsGroupContainerItem *mCurrentGroup = nullptr;
    // The items of the page being read, by their element's id.
    QHash<QString, QGraphicsItem *> mElementItems;
    // The ids among them whose entries the page's reader did not look up.
    QStringList mIdsLookedUpOnFinish;
    // The entries of the extended section, by the ids they name, each
    // applied once, on the first page that holds an element it names.
    std::vector<ExtendedEntry> mExtendedEntries;
    QMultiHash<QString, int> mEntriesByReference;
    std::vector<bool> mEntryApplied;
    int mStoredPages = 0;
    // Writes the pages built while the next ones are; made with the first.
    std::unique_ptr<OvPageStoreQueue> mStore;
    int mPackagePages = 0;
    StoredPages mKeeping = StoredPages::KeptWhenTheyFit;
    Progress mProgress;
    QElapsedTimer mSinceProgress;
    // The strokes of the page being read, by their braced uuid.
    QHash<QString, PageStroke> mPageStrokes;
    // The colours the page gives its stroke polygons for dark and light pages.
    OvPackedPolygons::Colors mStrokeColors;
    // The stroke polygon transform read last, which the next most likely repeats.
    struct StrokeTransform
    {
        bool read = false;
        QString text;
        bool onlyMoves = false;
        QTransform translation;
    };
    StrokeTransform mStrokeTransform;
    // Why the content could not be read, for the user.
    QString mFailure;
    // Why the element just read was refused.
    QString mRefusal;
    QStringList mLeftOut;
    int mUnnamedLeftOut = 0;
    bool mRefused = false;
    // Each picture file of the package is decoded once, however many
    // elements show it; the pixels decoded and the bytes of the pictures
    // the document will store have their bounds.
    QHash<QString, QPixmap> mPictures;
    // The one file of the document each picture file is stored in.
    QHash<QString, QString> mPictureFiles;
    qint64 mDecodedPixels = 0;
    qint64 mStoredPictureBytes = 0;
};
