#pragma once

#include "storage/OvPolygonElementScanner.h"

#include <QByteArray>
#include <QDomDocument>
#include <QDomElement>
#include <QHash>
#include <QList>
#include <QMap>
#include <QRect>
#include <QSet>
#include <QSize>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QFile;
class QIODevice;
class QTemporaryFile;
class QTransform;
class QXmlStreamWriter;

// Turns one unpacked document folder (its metadata file, page files and
// media folders) into the content of an IWB package: writes "content.xml"
// into a destination folder, or into a device, and copies or renders into
// the destination folder the media the pages use. One converter serves one
// conversion.
//
// The pages are converted and written one at a time, and the extended
// section waits in a temporary file until the pages are written, so what
// the conversion holds does not grow with the page count. A page file is
// read as a stream: its runs of ink polygons in the page writer's form are
// turned into the package's text straight from their bytes, and each other
// element is built as a tree of its own for the rules below.
//
// Each page element becomes an element of the package's SVG section; the
// whiteboard properties of an element (locked, background, ...) go to an
// "element" record of the extended section that names it by its id. What
// cannot be carried over is left out and named in messages(); a failure of
// the whole conversion leaves its reason in lastErrorString().
class OvDocumentToIwbConverter
{
public:
    // The items of a list string, split at commas, without blanks.
    static QSet<QString> listItems(const QString &list);

    OvDocumentToIwbConverter(const QString &sourceFolder, const QString &destinationFolder);
    ~OvDocumentToIwbConverter();
    OvDocumentToIwbConverter(const OvDocumentToIwbConverter &) = delete;
    OvDocumentToIwbConverter &operator=(const OvDocumentToIwbConverter &) = delete;

    // The error codes of a failed conversion.
    static const QString noError;
    static const QString validateDataError;
    static const QString contentParsingError;
    static const QString emptyExtendedSectionError;
    static const QString noContentFileError;
    static const QString sizeError;
    static const QString outputFileError;

    // True when the source folder exists and nothing went wrong so far.
    bool isValid();
    // The whole conversion; false when no content file could be written.
    bool parse();
    // The same with the content file written to the open device.
    bool parse(QIODevice &output);
    // Told after each page written, with the pages written and the page
    // count; called on the converting thread.
    void setPageProgress(const std::function<void(int done, int total)> &progress) { mPageProgress = progress; }
    // For the user: the content that was not carried over.
    QStringList messages() const { return mMessages; }
    QString lastErrorString() const { return mErrorCode; }

private:
    // The finished output of a page or a g, ordered by z; equal z values
    // keep the order of the page file. An entry is an element, or the text
    // of one already written out at a page child's depth.
    class ElementOrder
    {
    public:
        struct Entry
        {
            double key;
            QDomElement element;
            QByteArray text;
        };
        void insert(double key, const QDomElement &element);
        void insertText(double key, const QByteArray &text);
        bool isEmpty() const { return mEntries.isEmpty(); }
        double smallestKey() const;
        QList<Entry> entries() const;

    private:
        QList<Entry> mEntries;
    };
    // A child of a page's root: an element, or a run of polygons taken out
    // of the page file by its scanner.
    struct PageItem
    {
        QDomElement element;
        OvPolygonElementScanner::Run run;
    };
    using Scanner = OvPolygonElementScanner;

    // The file's tree into mPageDocument; false, with the reason said and
    // kept as the error, for text that is no well-formed XML.
    bool readDocument(const QByteArray &bytes);
    bool parseMetadata();
    bool parseContent();
    // The union of the view boxes of the page files' roots; null when none
    // has one.
    QRect documentRectOf(const QStringList &pageFiles) const;
    bool writePageset(const QStringList &pageFiles);
    // The page's text in the package; false when the page cannot be
    // converted.
    bool parsePage(const QString &pageFile, int number, QByteArray &text);
    // The root and its children read through the scanner; false, with
    // nothing converted, for a page the stream cannot read as the tree
    // reader reads it, or whose root is no "svg".
    bool readStreamedPage(const QByteArray &bytes, Scanner &scanner, QDomElement &root, QList<PageItem> &items,
                          QString &elementNamespace);
    // The runs that a g's children were taken into, back as its elements.
    void restoreScannedChildren(QDomElement &group, Scanner &scanner, const QString &elementNamespace);
    QDomElement scannedPolygonElement(const Scanner &scanner, const Scanner::Run &run, int first, int end,
                                      const QString &elementNamespace);
    // The page's elements in order of z; false when nothing of it is
    // carried over.
    bool parseSvgPageSection(const QDomElement &root, const QList<PageItem> &items, const Scanner *scanner,
                             const QString &elementNamespace, ElementOrder &order);
    // The polygons of a run: those whose every prefixed name is of the
    // document's own prefix as text at once, the others through the rules.
    void parsePolygonRun(const Scanner &scanner, const Scanner::Run &run, const QString &elementNamespace,
                         ElementOrder &order);
    // What the rules make of such a polygon, written out.
    void appendScannedPolygon(const Scanner::Run &run, int first, int end, ElementOrder &order);
    // The stroke a polygon's output id names, if any, gets the id.
    void addToStroke(const QString &id);
    void createBackground(const QDomElement &root, ElementOrder &order);
    static bool isPageFill(const QDomElement &element);
    // One group of the extended section per stroke of the page converted.
    void writeStrokeGroups();
    QDomElement parseGroupsPageSection(const QDomElement &groups);
    bool writeExtendedIwbSection();
    // The text the writer makes of what write writes at that depth below
    // the root, each element on a line of its own as in the content file.
    static QByteArray textAt(int depth, const std::function<void(QXmlStreamWriter &)> &write);
    static QByteArray elementText(const QDomElement &element, int depth);
    // False once a write to the output has failed.
    bool writeOutput(const QByteArray &bytes);
    static void writeNode(QXmlStreamWriter &writer, const QDomNode &node);
    // The start tag of the element, or the empty element, with its
    // attributes in name order.
    static void writeStartTag(QXmlStreamWriter &writer, const QDomElement &element, bool empty);

    // The element handlers: each places its output into order and appends
    // its record to the extended section.
    bool parseGSection(const QDomElement &element, ElementOrder &order);
    bool parseSvgImage(const QDomElement &element, ElementOrder &order);
    bool parseSvgVideo(const QDomElement &element, ElementOrder &order);
    bool parseSvgAudio(const QDomElement &element, ElementOrder &order);
    bool parseForeignObject(const QDomElement &element, ElementOrder &order);
    bool parseSvgText(const QDomElement &element, ElementOrder &order);
    bool parseSvgPolygon(const QDomElement &element, ElementOrder &order);
    bool parseSvgPolyline(const QDomElement &element, ElementOrder &order);
    bool parseSvgLine(const QDomElement &element, ElementOrder &order);
    // The common end of the plain handlers: output into the order under the
    // page element's z, the record to the extended section when it holds
    // anything.
    void place(const QDomElement &element, const QDomElement &output, const QDomElement &record,
               ElementOrder &order);
    // The attribute rules from the page element onto a new output element of
    // that name and its record; a null output, the failure's line and code,
    // when they fail.
    QDomElement convertElement(const QDomElement &element, const QString &name, QDomElement &record,
                               const QString &errorCode, const char *failureLine);
    // The polygon, polyline and line handlers.
    bool parseShape(const QDomElement &element, ElementOrder &order, const QString &name, const QString &errorCode,
                    const char *failureLine);

    // The attribute rules, the media rule and the text rule.
    bool parseSvgElementAttributes(const QDomElement &element, QDomElement &record, QDomElement &output);
    bool convertAttribute(const QString &name, const QString &value, const QDomElement &element,
                          QDomElement &record, QDomElement &output);
    void convertTransform(const QDomElement &element, QDomElement &output);
    // The output attributes that a transform's matrix and the page
    // element's place and size make, in the order they are set.
    static QList<QPair<QString, QString>> transformAttributes(const QString &transform, double x, double y,
                                                             double width, double height);
    bool copyMediaFile(const QDomElement &element, QDomElement &output);
    // Renders the drawing into the picture at its natural size times the
    // matrix's scale, or at size when given.
    bool renderSvgToPng(const QString &svgFile, const QString &pngFile, const QTransform &matrix,
                        const QSize *size) const;
    QString pageElementKind(const QDomElement &element) const;
    double zValue(const QDomElement &element);
    void convertTextBody(const QDomElement &body, QDomElement &textarea);
    // The body's style declarations become the textarea's font.
    void convertBodyStyle(const QDomElement &body, const QDomElement &element, QDomElement &record,
                          QDomElement &textarea);
    // Adds the message that an element's content is not carried over,
    // naming its page and its kind.
    void reportUnsupported(const QDomElement &element);
    // The page element's kind as the user knows it ("the ruler").
    QString describeLeftOut(const QDomElement &element) const;
    bool isAllowed(const QString &outputName, const QString &attributeName) const;
    // A page attribute by its local name, whatever its prefix; one without
    // a prefix comes first.
    static QDomAttr attributeNode(const QDomElement &element, const QString &name);
    static QString localAttribute(const QDomElement &element, const QString &name);
    static bool hasLocalAttribute(const QDomElement &element, const QString &name);

    QDomElement createSvgElement(const QString &name);
    QDomElement createIwbElement(const QString &name);
    QDomElement createRecord();
    void appendToExtendedSection(const QDomElement &element);
    void appendToExtendedSection(const QByteArray &text);
    void setError(const QString &code) { mErrorCode = code; }

    QStringList mMessages;
    // The number of the page being converted as the user sees it (0 for the
    // title page) and the document's title, which name what is left out.
    int mPageNumber = 0;
    // The z of the last page element that had one.
    double mLastZValue = 0;
    QString mDocumentTitle;
    // The ids of the polygons of each stroke of the page being converted,
    // and the strokes in page order.
    QHash<QString, QStringList> mPageStrokes;
    QStringList mPageStrokeOrder;
    // Output element name to the page attributes it takes over.
    QMap<QString, QSet<QString>> mAttributeWhitelists;
    QDomDocument mPageDocument;
    std::function<void(int, int)> mPageProgress;
    QIODevice *mOutput = nullptr;
    bool mOutputFailed = false;
    // The extended section as written so far, and how many elements.
    std::unique_ptr<QTemporaryFile> mExtendedFile;
    int mExtendedCount = 0;
    // The texts the last transform of a polygon taken at once made, which
    // the next one most likely repeats.
    QByteArray mPolygonTransform;
    QByteArray mPolygonHeightText;
    QByteArray mPolygonTransformText;
    // The same for its z.
    QByteArray mPolygonZText;
    double mPolygonZ = 0;
    QSize mSize{-1, -1};
    QRect mDocumentRect;
    QString mSourceFolder;
    QString mDestinationFolder;
    // Where the output elements are made.
    QDomDocument mContentDocument;
    QString mErrorCode;
};
