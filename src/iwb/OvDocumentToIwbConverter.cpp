/*
 * Builds the text of one IWB content file from the metadata and page files of a document folder.
 * The device version of parse writes the root, then the metadata, then the page set, and last the
 * extended section, whose records gather in a temporary file while the pages are converted. Each
 * page is read by a stream reader behind a scanner, or by the tree reader where the stream reader
 * gives up; handlers turn its items into output elements, which are sorted by z and written as
 * text. Output goes through writeOutput, which remembers a failed write, so most steps do not
 * check for one. Metadata must come before content, since it supplies the size used when no page
 * has a usable view box.
 */
#include "iwb/OvDocumentToIwbConverter.h"

#include "app/OvBoundedXml.h"
#include "app/OvFileSystemUtils.h"
#include "app/OvLogging.h"
#include "iwb/OvIwbNames.h"
#include "storage/OvMetadataDcSubsetAdaptor.h"
#include "storage/OvSvgSubsetAdaptor.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QBuffer>
#include <QTemporaryFile>
#include <QUuid>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <algorithm>

using namespace OvIwbNames;

// isValid asks for this code, so a converter that has met an error takes no further parse.
const QString OvDocumentToIwbConverter::noError = QStringLiteral("NoError");
const QString OvDocumentToIwbConverter::validateDataError = QStringLiteral("ValidateDataError");
const QString OvDocumentToIwbConverter::contentParsingError = QStringLiteral("ContentParsingError");
const QString OvDocumentToIwbConverter::emptyExtendedSectionError =
    QStringLiteral("EmptyExtendedIwbSectionContentError");
const QString OvDocumentToIwbConverter::noContentFileError = QStringLiteral("ErrorContentFile");
const QString OvDocumentToIwbConverter::sizeError = QStringLiteral("InterpretSvgSizeError");
const QString OvDocumentToIwbConverter::outputFileError = QStringLiteral("createXMLOutputPatternError");

namespace {

// The names of the page files and of their parts.
const QString pageFilePattern = QStringLiteral("page???.svg");
const QString descriptionElement = QStringLiteral("Description");
const QString aboutAttribute = QStringLiteral("about");
const QString sizeElement = QStringLiteral("size");
const QString groupsElement = QStringLiteral("groups");
const QString foreignObjectElement = QStringLiteral("foreignObject");
const QString darkBackgroundAttribute = QStringLiteral("dark-background");
const QString viewBoxAttribute = QStringLiteral("viewBox");
const QString zValueAttribute = QStringLiteral("z-value");
const QString typeAttribute = QStringLiteral("type");
const QString textType = QStringLiteral("text");
const QString bodyElement = QStringLiteral("body");
const QString titleElement = QStringLiteral("title");
const QString uuidAttribute = QStringLiteral("uuid");
// Page children that hold no content of the page: nothing of them is
// named as left out.
const QSet<QString> pageDataElements{QStringLiteral("teacherGuide"), QStringLiteral("preference"),
                                     QStringLiteral("datastoreEntry"), QStringLiteral("linearGradient"),
                                     QStringLiteral("defs")};

// A braced uuid: "{", 36 hexadecimal digits and dashes, "}".
constexpr int bracedUuidLength = 38;

// The page background lies under everything else of its page.
constexpr double backgroundKey = -20000002;
// The z of a page element that has none and follows none that has one.
constexpr double missingZValue = -100000;

// Written as the reference of a group member that has no id, so that each reference has its ref
// attribute.
const QString nullUuidText = QStringLiteral("{00000000-0000-0000-0000-000000000000}");

// QUuid writes the braces itself: 38 characters, the length bracedUuidLength stands for. An id
// made here is therefore too short for addToStroke to take it for a stroke's polygon.
QString newBracedUuid()
{
    return QUuid::createUuid().toString();
}

// "Error:Parseerroratline 3 , column 7 : <message>", the line of every
// content file that is no well-formed XML.
void reportParseError(int line, int column, const QString &message)
{
    // The stream puts a blank between its pieces, which is where the blanks before the comma and
    // the colon come from; noquote keeps the message free of quotation marks.
    qWarning().noquote() << "Error:Parseerroratline" << line << "," << "column" << column << ":" << message;
}

// Four integers between single blanks, none of them 0.
bool readViewBox(const QString &text, QRect *rect)
{
    // "-640 -480 1280 960" gives a rectangle. "0 0 1280 960" is refused for its zeros, "1280.5" as
    // no integer, and a doubled blank because it makes a fifth, empty part. The rectangle is
    // written only on success, so a caller's null one stays null after a refusal.
    const QStringList parts = text.split(QLatin1Char(' '));
    if (parts.size() != 4)
        return false;
    int values[4];
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        values[i] = parts.at(i).toInt(&ok);
        if (!ok || values[i] == 0)
            return false;
    }
    *rect = QRect(values[0], values[1], values[2], values[3]);
    return true;
}

// The levels of elements from this one down to its deepest.
int elementDepth(const QDomElement &element)
{
    // An element without children counts 1, a g with one polygon in it 2. The page reader measures
    // children of the root, so it already refuses a depth equal to the limit: the root is one more
    // level.
    int deepest = 0;
    for (QDomElement child = element.firstChildElement(); !child.isNull(); child = child.nextSiblingElement())
        deepest = qMax(deepest, elementDepth(child));
    return deepest + 1;
}

// The first text found depth-first below the node.
QString firstText(const QDomNode &node)
{
    // A text node directly below ends the search whatever it holds, even only blanks. An element
    // without text gives an empty string, and the search goes on with its next sibling.
    for (QDomNode child = node.firstChild(); !child.isNull(); child = child.nextSibling()) {
        if (child.isText() || child.isCDATASection())
            return child.nodeValue();
        const QString text = firstText(child);
        if (!text.isEmpty())
            return text;
    }
    return QString();
}

} // namespace

// Finds an attribute by its local name whatever its prefix. With both "type" and "x:type" present,
// "type" wins in either order; with prefixed ones alone, the first met is taken. A null attribute
// means there is none.
QDomAttr OvDocumentToIwbConverter::attributeNode(const QDomElement &element, const QString &name)
{
    // The toolkit finds an attribute of a namespace by its local name too,
    // so the one without a prefix is looked for first.
    const QDomNamedNodeMap attributes = element.attributes();
    QDomAttr prefixed;
    for (int i = 0; i < attributes.count(); ++i) {
        const QDomAttr attribute = attributes.item(i).toAttr();
        // An attribute set without a namespace has no local name in this DOM, only a node name.
        // The handlers set such attributes themselves, so they have to be found too.
        const QString localName = attribute.localName().isEmpty() ? attribute.nodeName() : attribute.localName();
        if (localName != name)
            continue;
        if (attribute.prefix().isEmpty())
            return attribute;
        if (prefixed.isNull())
            prefixed = attribute;
    }
    return prefixed;
}

QString OvDocumentToIwbConverter::localAttribute(const QDomElement &element, const QString &name)
{
    // A null attribute has an empty value, so a missing attribute and an empty one read alike
    // here; hasLocalAttribute tells them apart.
    return attributeNode(element, name).value();
}

bool OvDocumentToIwbConverter::hasLocalAttribute(const QDomElement &element, const QString &name)
{
    return !attributeNode(element, name).isNull();
}

// The order ----------------------------------------------------------------

void OvDocumentToIwbConverter::ElementOrder::insert(double key, const QDomElement &element)
{
    // Entries are kept as they come and sorted only when asked for, so the order of the calls
    // still decides between equal keys.
    mEntries.append({key, element, QByteArray()});
}

// The null element marks an entry as finished text, and parsePage copies such text as it is. It
// must already carry its line break and indentation, and must not go into the order of a g, whose
// entries are appended as elements.
void OvDocumentToIwbConverter::ElementOrder::insertText(double key, const QByteArray &text)
{
    mEntries.append({key, QDomElement(), text});
}

double OvDocumentToIwbConverter::ElementOrder::smallestKey() const
{
    // Starts from a key that is there, not from 0: keys 5 and 7 must give 5. Only an empty order
    // gives 0.
    double smallest = mEntries.isEmpty() ? 0 : mEntries.first().key;
    for (const Entry &entry : mEntries)
        smallest = qMin(smallest, entry.key);
    return smallest;
}

QList<OvDocumentToIwbConverter::ElementOrder::Entry> OvDocumentToIwbConverter::ElementOrder::entries() const
{
    QList<Entry> sorted = mEntries;
    // Stable, because a later element of equal z is drawn over an earlier one. Keys 2, 1, 1 come
    // out as the second entry, the third, then the first.
    std::stable_sort(sorted.begin(), sorted.end(), [](const Entry &a, const Entry &b) { return a.key < b.key; });
    return sorted;
}

// The conversion ------------------------------------------------------------

OvDocumentToIwbConverter::OvDocumentToIwbConverter(const QString &sourceFolder, const QString &destinationFolder)
    : mSourceFolder(sourceFolder)
    , mDestinationFolder(destinationFolder)
    , mErrorCode(noError)
{
    // Output elements are made by this document and written out one by one as text; its own root
    // has no part in the content file.
    mContentDocument.setContent(QStringLiteral("<doc></doc>"));

    // The page attributes each output element takes over.
    const QString media =
        QStringLiteral(" id, xlink:href, x, y, height, width, fill-opacity, requiredExtentions, transform ");
    const QMap<QString, QString> whitelists{
        {imageElement, media},
        {videoElement, media},
        {textareaElement, QStringLiteral(" id, x, y, height, width, fill, font-family, font-size, font-style, "
                                         "font-weight, font-stretch, text-align, transform ")},
        {polylineElement, QStringLiteral(" id, points, stroke, stroke-width, stroke-dasharray, stroke-opacity, "
                                         "stroke-linecap, transform ")},
        {polygonElement, QStringLiteral(" id, points, fill, fill-opacity, stroke, stroke-dasharray, stroke-width, "
                                        "stroke-linecap, stroke-linejoin, stroke-opacity, stroke-width, transform ")},
        {lineElement, QStringLiteral(" id, x1, y1, x2, y2, stroke, stroke-dasharray, stroke-width, stroke-opacity, "
                                     "stroke-linecap, transform ")},
        {tspanElement, QStringLiteral(" id, fill, font-family, font-size, font-style, font-weight, font-stretch, "
                                      "text-align, ")},
    };
    for (auto it = whitelists.constBegin(); it != whitelists.constEnd(); ++it)
        mAttributeWhitelists.insert(it.key(), listItems(it.value()));
}

OvDocumentToIwbConverter::~OvDocumentToIwbConverter() = default;

// More than a question: a failed check also records an error code. Besides the source folder it
// looks at mErrorCode, so an earlier error of this converter is enough for false.
bool OvDocumentToIwbConverter::isValid()
{
    const QFileInfo source(mSourceFolder);
    if (source.exists() && source.isDir() && mErrorCode == noError)
        return true;
    qCDebug(lcIwb) << "specified data is not valid";
    setError(validateDataError);
    return false;
}

bool OvDocumentToIwbConverter::parse()
{
    if (!isValid()) {
        qCDebug(lcIwb) << "document metadata is not valid. Can't parse";
        return false;
    }
    // The destination folder must exist already, since opening a file makes no folder. An older
    // content file is emptied here, before anything is known of the outcome.
    QFile output(mDestinationFolder + QLatin1Char('/') + contentFile);
    if (!output.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) {
        qCDebug(lcIwb) << "can't open output file for writing";
        setError(outputFileError);
        return false;
    }
    // A failed conversion leaves the part written so far in the destination folder; the error code
    // is already set by the called parse.
    if (!parse(output))
        return false;
    // The file buffers what it is given, so a full disk may show only when the buffer is written
    // out. The byte counts writeOutput compares would miss that.
    if (!output.flush() || output.error() != QFileDevice::NoError) {
        qCDebug(lcIwb) << "can't open output file for writing";
        setError(outputFileError);
        return false;
    }
    output.close();
    return true;
}

bool OvDocumentToIwbConverter::parse(QIODevice &output)
{
    if (!isValid()) {
        qCDebug(lcIwb) << "document metadata is not valid. Can't parse";
        return false;
    }
    qCDebug(lcIwb) << "begin parsing ovz";

    // The extended section is written aside, as it will stand in the
    // content file; it follows the pages.
    mExtendedFile.reset(new QTemporaryFile(QDir::tempPath() + QStringLiteral("/iwb-extended-XXXXXX")));
    // The file gets its real name on opening, in place of the XXXXXX, and is deleted from the disk
    // once mExtendedFile is reset.
    if (!mExtendedFile->open()) {
        qCDebug(lcIwb) << "can't open the extended section's file for writing";
        setError(outputFileError);
        return false;
    }
    // Counts the entries of this conversion alone; writeExtendedIwbSection tells an empty section
    // by it.
    mExtendedCount = 0;

    // The device belongs to the caller and is held only until this method has finished writing.
    // Everything below reaches it through writeOutput.
    mOutput = &output;
    mOutputFailed = false;
    // The root without prefix, every other element with the prefix of its
    // namespace, declared here once. The content is put together as text,
    // the pages' polygons at once and the rest as the XML writer writes it.
    QByteArray head;
    QXmlStreamWriter writer(&head);
    writer.setAutoFormatting(true);
    writer.writeStartDocument();
    writer.writeStartElement(rootElement);
    // The prefixes are declared as plain attributes. Later tags spell their prefix out in their
    // names, as in svg:page, and rely on these declarations being at the root.
    writer.writeAttribute(QStringLiteral("xmlns"), iwbNamespaceUri);
    writer.writeAttribute(QStringLiteral("xmlns:") + iwbPrefix, iwbNamespaceUri);
    writer.writeAttribute(QStringLiteral("xmlns:") + svgPrefix, svgNamespaceUri);
    writer.writeAttribute(QStringLiteral("xmlns:") + xlinkPrefix, xlinkNamespaceUri);
    writer.writeAttribute(versionAttribute, formatVersion);
    // Closes the start tag.
    writer.writeCharacters(QString());
    // The writer is left without an end element, so head stops after the root's start tag. The end
    // tag is added by hand once everything between has been written.
    writeOutput(head);

    // The content is not begun when the metadata failed. It needs mSize from there for a document
    // whose pages have no usable view box.
    const bool parsed = parseMetadata() && parseContent();
    // Some failures set no code of their own, such as a page file that cannot be read. They get
    // the general one here, so that a failed parse does not end with noError.
    if (!parsed && mErrorCode == noError)
        setError(contentParsingError);
    if (parsed)
        writeOutput("\n</" + rootElement.toUtf8() + ">\n");
    // Taken before the members are reset. A failed write anywhere on the way shows here, but a
    // failed conversion is reported first.
    const bool written = !mOutputFailed;
    // The caller may destroy the device after the return, so no pointer to it is kept.
    mOutput = nullptr;
    mExtendedFile.reset();
    if (!parsed)
        return false;
    if (!written) {
        qCDebug(lcIwb) << "can't write the output file";
        setError(outputFileError);
        return false;
    }
    qCDebug(lcIwb) << "finished with success";
    return true;
}

// The metadata file and then each page read by the tree reader replace one another in
// mPageDocument. On failure the parser's own message serves as the error code.
bool OvDocumentToIwbConverter::readDocument(const QByteArray &bytes)
{
    QString message;
    int line = 0;
    int column = 0;
    if (setStreamedDomContent(mPageDocument, bytes, true, &message, &line, &column))
        return true;
    reportParseError(line, column, message);
    setError(message);
    return false;
}

// Writes a meta element for the description's contents and takes the title and the size out of
// them for later use. It runs before any page is read, as it uses mPageDocument for its own file.
bool OvDocumentToIwbConverter::parseMetadata()
{
    const QString path = mSourceFolder + QLatin1Char('/') + OvMetadataDcSubsetAdaptor::metadataFileName;
    QByteArray bytes;
    if (!OvFileSystemUtils::readRegularFile(path, OvMetadataDcSubsetAdaptor::maximumFileBytes, bytes)) {
        setError(QStringLiteral("can't open") + QFileInfo(path).absoluteFilePath());
        qCDebug(lcIwb).noquote() << mErrorCode;
        return false;
    }
    if (!readDocument(bytes))
        return false;

    // Only the root's direct children are looked through, and the first Description among them is
    // the one used.
    const QDomElement description = mPageDocument.documentElement().firstChildElement();
    QDomElement found;
    for (QDomElement child = description; !child.isNull(); child = child.nextSiblingElement()) {
        if (child.localName() == descriptionElement) {
            found = child;
            break;
        }
    }
    // Metadata without a Description is no failure: the conversion goes on with no meta elements
    // and with the title and size unchanged.
    if (found.isNull())
        return true;

    // Depth 1, because meta elements stand directly below the root.
    const auto writeMeta = [this](const QString &name, const QString &content) {
        writeOutput(textAt(1, [&](QXmlStreamWriter &writer) {
            writer.writeEmptyElement(iwbPrefix + QLatin1Char(':') + metaElement);
            writer.writeAttribute(nameAttribute, name);
            writer.writeAttribute(contentAttribute, content);
        }));
    };
    // These three are written with empty content whatever the metadata says.
    writeMeta(QStringLiteral("creator"), QString());
    writeMeta(QStringLiteral("owner"), QString());
    writeMeta(QStringLiteral("description"), QString());
    writeMeta(aboutAttribute, found.attribute(aboutAttribute));
    for (QDomElement child = found.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
        const QString text = child.text();
        if (text.trimmed().isEmpty())
            continue;
        // The title is kept trimmed for the converter's own use, while its meta element below gets
        // the text as it stands in the file.
        if (child.localName() == titleElement)
            mDocumentTitle = text.trimmed();
        if (child.localName() != sizeElement) {
            writeMeta(child.localName(), text);
            continue;
        }
        // "1280x960" becomes a size of 1280 by 960. value() gives an empty string for a part that
        // is not there, so "1280" fails as a number instead of reading past the list.
        const QStringList parts = text.split(QLatin1Char('x'));
        bool widthOk = false;
        bool heightOk = false;
        const int width = parts.value(0).toInt(&widthOk);
        const int height = parts.value(1).toInt(&heightOk);
        // "1280x960x2" has three parts and is refused like a zero or a word. A size that cannot be
        // read ends the whole conversion, not just this entry.
        if (parts.size() != 2 || !widthOk || !heightOk || width == 0 || height == 0) {
            qCDebug(lcIwb) << "can't interpret svg section size";
            setError(sizeError);
            return false;
        }
        mSize = QSize(width, height);
    }
    return true;
}

bool OvDocumentToIwbConverter::parseContent()
{
    // The numbers in the names have a fixed width, so name order is page order: page009.svg comes
    // before page010.svg.
    const QStringList pageFiles =
        QDir(mSourceFolder).entryList({pageFilePattern}, QDir::Files, QDir::Name | QDir::IgnoreCase);
    if (pageFiles.isEmpty()) {
        qCDebug(lcIwb) << "can't find any content file";
        setError(noContentFileError);
        return false;
    }

    // The root's view box spans every page, and comes before them.
    QRect documentRect = documentRectOf(pageFiles);
    // No page gave a usable view box: the metadata's size is used, laid at the origin.
    if (documentRect.isNull())
        documentRect = QRect(QPoint(0, 0), mSize);
    // Numbers alone, which need no escaping; the attributes in name order.
    const QByteArray svg = svgPrefix.toUtf8() + ':' + svgElement.toUtf8();
    writeOutput("\n    <" + svg + ' ' + heightAttribute.toUtf8() + "=\"" + QByteArray::number(documentRect.height())
                + "\" " + viewboxAttribute.toUtf8() + "=\""
                + QStringLiteral("%1 %2 %3 %4")
                      .arg(documentRect.left())
                      .arg(documentRect.top())
                      .arg(documentRect.width())
                      .arg(documentRect.height())
                      .toUtf8()
                + "\" " + widthAttribute.toUtf8() + "=\"" + QByteArray::number(documentRect.width()) + "\">");
    // The end tag of the svg element and the extended section follow only when each page was
    // converted.
    if (!writePageset(pageFiles))
        return false;
    writeOutput("\n    </" + svg + '>');
    return writeExtendedIwbSection();
}

QRect OvDocumentToIwbConverter::documentRectOf(const QStringList &pageFiles) const
{
    // Only the root of each page is read; a page that cannot be read fails
    // the conversion when its turn comes.
    QRect united;
    // Pages of "-640 -480 1280 960" and "-800 -450 1600 900" together give "-800 -480 1600 960". A
    // page whose view box readViewBox refuses adds nothing.
    for (const QString &file : pageFiles) {
        const QString path = documentFilePath(mSourceFolder, file);
        QByteArray bytes;
        if (path.isEmpty() || !OvFileSystemUtils::readRegularFile(path, OvSvgSubsetAdaptor::maximumPageFileBytes, bytes))
            continue;
        QXmlStreamReader reader(bytes);
        // Skips the declaration, comments and the like before the root. The reader parses as it is
        // asked, so nothing behind the root's start tag is looked at; a syntax error ends the loop
        // as well.
        while (!reader.atEnd() && !reader.isStartElement())
            reader.readNext();
        QRect viewBox;
        if (reader.isStartElement() && reader.name() == svgElement
            && reader.attributes().hasAttribute(viewBoxAttribute)
            && readViewBox(reader.attributes().value(viewBoxAttribute).toString(), &viewBox))
            united = united.isNull() ? viewBox : united.united(viewBox);
    }
    return united;
}

bool OvDocumentToIwbConverter::writePageset(const QStringList &pageFiles)
{
    const QByteArray pageset = svgPrefix.toUtf8() + ':' + pagesetElement.toUtf8();
    writeOutput("\n        <" + pageset + '>');
    // The number counts files from 1 and becomes the page's id, while mPageNumber comes from the
    // file's name. page000.svg, when first, has id 1 and page number 0.
    int number = 1;
    for (const QString &file : pageFiles) {
        // The page as the user knows it: its file's number, 0 being the
        // title page.
        mPageNumber = file.mid(4, 3).toInt();
        QByteArray text;
        if (!parsePage(file, number, text))
            return false;
        // Each page is handed on as soon as it is ready, so the text of only one page is held at a
        // time.
        writeOutput(text);
        // Told after the page was written, so the last call has done equal to total.
        if (mPageProgress)
            mPageProgress(number, pageFiles.size());
        ++number;
    }
    writeOutput("\n        </" + pageset + '>');
    return true;
}

// Reads one page file and gives its finished page element in text, already indented for its place
// in the page set. False ends the whole conversion.
bool OvDocumentToIwbConverter::parsePage(const QString &pageFile, int number, QByteArray &text)
{
    qCDebug(lcIwb).noquote() << QStringLiteral("begin parsing page") + pageFile;
    // A page file that is a link out of the document is not read.
    const QString path = documentFilePath(mSourceFolder, pageFile);
    QByteArray bytes;
    // Sets no error code of its own; the device version of parse then sets contentParsingError.
    if (path.isEmpty() || !OvFileSystemUtils::readRegularFile(path, OvSvgSubsetAdaptor::maximumPageFileBytes, bytes)) {
        qCDebug(lcIwb).noquote() << "can't open file" << pageFile << "for reading";
        return false;
    }
    QBuffer source(&bytes);
    source.open(QIODevice::ReadOnly);
    // The stream reader reads the bytes through the scanner, which takes runs of polygons out and
    // leaves a processing instruction in the place of each.
    Scanner scanner(&source, nullptr, Scanner::PointReading::Unread);
    QDomElement root;
    QList<PageItem> items;
    QString elementNamespace;
    // The quick way. It gives up on whatever it might read differently from the tree reader, and
    // the same bytes are then read again from their start.
    const bool streamed = readStreamedPage(bytes, scanner, root, items, elementNamespace);
    if (!streamed) {
        // Read by the tree reader, which tells what is wrong with the file.
        items.clear();
        if (!readDocument(bytes))
            return false;
        root = mPageDocument.documentElement();
        for (QDomElement child = root.firstChildElement(); !child.isNull(); child = child.nextSiblingElement())
            items.append({child, {}});
    }

    if (root.localName() == svgElement) {
        ElementOrder order;
        // False means that no element at all came of the page, not even a background.
        if (!parseSvgPageSection(root, items, streamed ? &scanner : nullptr, elementNamespace, order)) {
            qCDebug(lcIwb) << "The page is empty.";
            return false;
        }
        const QByteArray page = svgPrefix.toUtf8() + ':' + pageElement.toUtf8();
        text = "\n            <" + page + ' ' + idAttribute.toUtf8() + "=\"" + QByteArray::number(number) + "\">";
        // Depth 4: the root, the svg element, the page set and the page lie around each entry.
        // Entries come sorted by z, the background first.
        for (const ElementOrder::Entry &entry : order.entries())
            text += entry.element.isNull() ? entry.text : elementText(entry.element, 4);
        text += "\n            </" + page + '>';
        return true;
    }
    if (root.localName() == groupsElement && parseGroupsPageSection(root).isNull())
        qCDebug(lcIwb) << "Page doesn't contains any groups.";
    return false;
}

bool OvDocumentToIwbConverter::readStreamedPage(const QByteArray &bytes, Scanner &scanner, QDomElement &root,
                                                QList<PageItem> &items, QString &elementNamespace)
{
    // Builds only the page's children, one by one, below a root that is read by hand; polygon runs
    // stay outside the tree as items of their own. False is no verdict on the file, only a wish to
    // have it read by the tree reader.
    QXmlStreamReader reader(&scanner);
    mPageDocument.clear();
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartDocument:
            // Told apart by the tree reader alone.
            if (!reader.documentVersion().isEmpty() && bytes.left(bytes.indexOf("?>")).contains("standalone"))
                return false;
            break;
        case QXmlStreamReader::StartElement:
            // The first element met is the root. Its children are read whole by
            // readStreamedElement, so later start elements seen in this loop are direct children
            // of the root.
            if (root.isNull()) {
                if (reader.name() != svgElement)
                    return false;
                root = streamedStartElement(mPageDocument, reader);
                mPageDocument.appendChild(root);
                // The scanner takes no polygon out below a declaration
                // under the root: the root's default namespace is theirs.
                for (const QXmlStreamNamespaceDeclaration &declaration : reader.namespaceDeclarations()) {
                    if (declaration.prefix().isEmpty())
                        elementNamespace = declaration.namespaceUri().toString();
                }
                break;
            }
            // Bounded below the root as the tree reader bounds the file.
            if (!readStreamedElement(mPageDocument, root, reader)
                || elementDepth(root.lastChild().toElement()) >= maximumXmlDepth)
                return false;
            items.append({root.lastChild().toElement(), {}});
            // A g is converted as one element and needs its polygons inside it. takeRun is given
            // no key, so runs must be fetched in the order of their places in the file: here,
            // before the next child is read.
            if (items.last().element.localName() == gElement)
                restoreScannedChildren(items.last().element, scanner, elementNamespace);
            break;
        case QXmlStreamReader::ProcessingInstruction:
            // A run directly below the root becomes an item without an element, at its place among
            // the others; parseSvgPageSection knows it by that null element.
            if (!root.isNull() && reader.processingInstructionTarget() == scanner.runTarget())
                items.append({QDomElement(), scanner.takeRun()});
            break;
        // A document type or an entity is left to the tree reader.
        case QXmlStreamReader::DTD:
        case QXmlStreamReader::EntityReference:
        case QXmlStreamReader::Invalid:
            return false;
        default:
            break;
        }
    }
    // After an error the items gathered so far must not be used. The tree reader then reads the
    // file and can report the line and column.
    return !reader.hasError() && !root.isNull();
}

void OvDocumentToIwbConverter::restoreScannedChildren(QDomElement &group, Scanner &scanner,
                                                      const QString &elementNamespace)
{
    // The next sibling is fetched first, since a child taken out of the group no longer leads to
    // one.
    for (QDomNode child = group.firstChild(); !child.isNull();) {
        const QDomNode next = child.nextSibling();
        if (child.isProcessingInstruction()
            && child.toProcessingInstruction().target() == scanner.runTarget()) {
            const Scanner::Run run = scanner.takeRun();
            // A run lists the attributes of all its polygons in one row, and each end says where a
            // polygon's share stops. Ends 4 and 9 mean attributes 0 to 3 for the first and 4 to 8
            // for the second.
            int first = 0;
            for (const int end : run.polygonEnds) {
                // Put before the placeholder, which is removed only afterwards, so the polygons
                // keep their order and their place among the other children.
                group.insertBefore(scannedPolygonElement(scanner, run, first, end, elementNamespace), child);
                first = end;
            }
            group.removeChild(child);
        }
        child = next;
    }
}

QDomElement OvDocumentToIwbConverter::scannedPolygonElement(const Scanner &scanner, const Scanner::Run &run,
                                                            int first, int end, const QString &elementNamespace)
{
    // As the stream reader reads it: the values are plain characters.
    QDomElement element = mPageDocument.createElementNS(elementNamespace, polygonElement);
    // first is included, end is not.
    for (int i = first; i < end; ++i) {
        const Scanner::Attribute &attribute = run.attributes.at(i);
        // The value is a stretch of the run's bytes, given by start and size; the string made from
        // it is a copy and does not depend on the run.
        const QString value = QString::fromLatin1(run.values.constData() + attribute.valueStart, attribute.valueSize);
        const QString &name = Scanner::nameText(attribute.name);
        // Index 0 means an attribute without a prefix. Both branches set a local name, by which
        // attributeNode finds the attribute.
        if (attribute.namespaceIndex == 0)
            element.setAttributeNS(QString(), name, value);
        else
            element.setAttributeNS(scanner.namespaceUri(attribute.namespaceIndex),
                                   QString::fromLatin1(scanner.prefix(attribute.namespaceIndex)) + QLatin1Char(':')
                                       + name,
                                   value);
    }
    return element;
}

bool OvDocumentToIwbConverter::parseSvgPageSection(const QDomElement &root, const QList<PageItem> &items,
                                                   const Scanner *scanner, const QString &elementNamespace,
                                                   ElementOrder &order)
{
    // mDocumentRect grows with each page and so covers the pages up to this one, unlike the
    // rectangle in parseContent, which covers them all beforehand.
    QRect viewBox;
    if (root.hasAttribute(viewBoxAttribute) && readViewBox(root.attribute(viewBoxAttribute), &viewBox))
        mDocumentRect = mDocumentRect.isNull() ? viewBox : mDocumentRect.united(viewBox);

    // Set back for each page, so that no z is carried over from the page before. The value lies
    // above backgroundKey, which keeps the background lowest.
    mLastZValue = missingZValue;
    // Must follow the view box above, because the background takes its size from mDocumentRect.
    if (hasLocalAttribute(root, darkBackgroundAttribute))
        createBackground(root, order);

    using Handler = bool (OvDocumentToIwbConverter::*)(const QDomElement &, ElementOrder &);
    // Filled once and shared by all pages. A name that is not in it gives a null handler, and the
    // element then falls through to the test for page data.
    static const QMap<QString, Handler> handlers{
        {gElement, &OvDocumentToIwbConverter::parseGSection},
        {imageElement, &OvDocumentToIwbConverter::parseSvgImage},
        {videoElement, &OvDocumentToIwbConverter::parseSvgVideo},
        {audioElement, &OvDocumentToIwbConverter::parseSvgAudio},
        {foreignObjectElement, &OvDocumentToIwbConverter::parseForeignObject},
        {lineElement, &OvDocumentToIwbConverter::parseSvgLine},
        {polygonElement, &OvDocumentToIwbConverter::parseSvgPolygon},
        {polylineElement, &OvDocumentToIwbConverter::parseSvgPolyline},
    };
    for (const PageItem &item : items) {
        // Only a page read as a stream has items without an element, so the scanner is there
        // whenever this branch is taken.
        if (item.element.isNull()) {
            parsePolygonRun(*scanner, item.run, elementNamespace, order);
            continue;
        }
        const QDomElement &child = item.element;
        const QString name = child.localName();
        // Groups go to the extended section and draw nothing, so they count neither as converted
        // nor as left out.
        if (name == groupsElement) {
            parseGroupsPageSection(child);
            continue;
        }
        // A text is a foreign object of its own kind.
        // Whatever a page holds is converted or named as left out.
        const int messages = mMessages.size();
        bool converted = false;
        if (name == foreignObjectElement && localAttribute(child, typeAttribute) == textType)
            converted = parseSvgText(child, order);
        else if (const Handler handler = handlers.value(name))
            converted = (this->*handler)(child, order);
        else if (pageDataElements.contains(name) || isPageFill(child))
            continue;
        // A handler may have named the element itself, as the one for foreign objects does for an
        // unknown kind. The number of messages has then grown, and the element is not named twice.
        if (!converted && mMessages.size() == messages)
            reportUnsupported(child);
    }
    // Only now are the strokes of the page complete, as each converted shape may have added to
    // them.
    writeStrokeGroups();
    return !order.isEmpty();
}

bool OvDocumentToIwbConverter::isPageFill(const QDomElement &element)
{
    // The page's own colour, written before its items; a rectangle drawn on
    // the page is an item with its uuid. The package has a background of
    // its own for it.
    return element.localName() == rectElement && !hasLocalAttribute(element, uuidAttribute);
}

void OvDocumentToIwbConverter::createBackground(const QDomElement &root, ElementOrder &order)
{
    qCDebug(lcIwb) << "|creating element background";
    // Without any view box so far there is nothing to size the rectangle by. The page then goes on
    // without a background.
    if (mDocumentRect.isNull()) {
        qCDebug(lcIwb) << "|error at creating element background";
        setError(QStringLiteral("CreatingElementBackgroundParsingError."));
        return;
    }
    QDomElement rect = createSvgElement(rectElement);
    rect.setAttribute(fillAttribute, localAttribute(root, darkBackgroundAttribute) == trueValue
                                         ? QStringLiteral("black")
                                         : QStringLiteral("white"));
    // One id ties the two halves together: the rectangle in the page carries it, and the record in
    // the extended section refers to it to mark that rectangle as the background.
    const QString id = newBracedUuid();
    rect.setAttribute(idAttribute, id);
    rect.setAttribute(xAttribute, QString::number(mDocumentRect.x()));
    rect.setAttribute(yAttribute, QString::number(mDocumentRect.y()));
    rect.setAttribute(widthAttribute, QString::number(mDocumentRect.width()));
    rect.setAttribute(heightAttribute, QString::number(mDocumentRect.height()));
    order.insert(backgroundKey, rect);

    QDomElement record = createRecord();
    record.setAttribute(refAttribute, id);
    record.setAttribute(backgroundAttribute, trueValue);
    appendToExtendedSection(record);
}

// The returned element only says whether there was anything to read: null for a groups element
// without children. The groups themselves go straight to the extended section.
QDomElement OvDocumentToIwbConverter::parseGroupsPageSection(const QDomElement &groups)
{
    if (!groups.hasChildNodes()) {
        qCDebug(lcIwb) << "Group root is empty";
        return QDomElement();
    }
    for (QDomElement group = groups.firstChildElement(); !group.isNull(); group = group.nextSiblingElement()) {
        // Groups and members keep their local names but move to the IWB namespace; of a member
        // only its id is taken over, as a reference.
        QDomElement iwbGroup = createIwbElement(group.localName());
        for (QDomElement member = group.firstChildElement(); !member.isNull(); member = member.nextSiblingElement()) {
            QDomElement reference = createIwbElement(member.localName());
            reference.setAttribute(refAttribute, member.hasAttribute(idAttribute) ? member.attribute(idAttribute)
                                                                                  : nullUuidText);
            iwbGroup.appendChild(reference);
        }
        appendToExtendedSection(iwbGroup);
    }
    qCDebug(lcIwb) << "parsing ovz group section";
    return groups;
}

bool OvDocumentToIwbConverter::writeExtendedIwbSection()
{
    // At least one entry is required, be it a background, a group or the record of an element; a
    // document without any fails here.
    if (mExtendedCount == 0) {
        qCDebug(lcIwb) << "extended iwb content list is empty";
        setError(emptyExtendedSectionError);
        return false;
    }
    // mOutputFailed also covers failed writes to the extended file, so an incomplete section is
    // not copied. The seek goes back to the start, since the file was written up to its end.
    if (mOutputFailed || !mExtendedFile->flush() || !mExtendedFile->seek(0)) {
        setError(outputFileError);
        return false;
    }
    constexpr qint64 copyBytes = 1 << 18;
    // Copied in pieces of 262144 bytes to keep memory small: 600000 bytes go as 262144, 262144 and
    // 75712.
    for (qint64 left = mExtendedFile->size(); left > 0;) {
        const QByteArray bytes = mExtendedFile->read(qMin(left, copyBytes));
        // An empty read while bytes are still due is a failure; without this test the loop would
        // not end.
        if (bytes.isEmpty() || !writeOutput(bytes)) {
            setError(outputFileError);
            return false;
        }
        left -= bytes.size();
    }
    return true;
}

bool OvDocumentToIwbConverter::writeOutput(const QByteArray &bytes)
{
    // A short write counts as a failure. After the first one nothing more is written, so no later
    // text can follow a gap.
    if (!mOutputFailed && mOutput->write(bytes) != bytes.size())
        mOutputFailed = true;
    return !mOutputFailed;
}

// Gives a fragment the line breaks and indentation it would have at that depth of the file, four
// blanks a level. depth must be at least 1, and write has to write something, since the cutting
// below relies on the innermost wrapper's tag having been closed.
QByteArray OvDocumentToIwbConverter::textAt(int depth, const std::function<void(QXmlStreamWriter &)> &write)
{
    // Written below as many wrapping elements, whose tags are cut off: the
    // innermost one's '>' comes before the text, the end tag of the
    // innermost one on a line of its own after it.
    static const QString wrapper = QStringLiteral("w");
    QByteArray bytes;
    QXmlStreamWriter writer(&bytes);
    writer.setAutoFormatting(true);
    writer.setAutoFormattingIndent(4);
    for (int level = 0; level < depth; ++level)
        writer.writeStartElement(wrapper);
    // The writer holds back the '>' of a start tag until something follows it. The text therefore
    // begins one character after what is there now.
    const int begin = bytes.size() + 1;
    write(writer);
    writer.writeEndElement();
    // What is cut off at the end is the line break, the indentation and "</w>". At depth 1 that is
    // 1 + 0 + 3 + 1 = 5 characters, at depth 4 it is 1 + 12 + 3 + 1 = 17. The outer wrappers are
    // still open and have no end tags to cut.
    const int end = bytes.size() - (1 + 4 * (depth - 1) + 3 + wrapper.size());
    return bytes.mid(begin, end - begin);
}

QByteArray OvDocumentToIwbConverter::elementText(const QDomElement &element, int depth)
{
    return textAt(depth, [&](QXmlStreamWriter &writer) { writeNode(writer, element); });
}

void OvDocumentToIwbConverter::writeStartTag(QXmlStreamWriter &writer, const QDomElement &element, bool empty)
{
    // The prefix follows from the namespace, not from the element's own prefix, so it matches the
    // declarations at the root. Whatever is not SVG is written as IWB.
    const QString prefix = element.namespaceURI() == svgNamespaceUri ? svgPrefix : iwbPrefix;
    const QString name = prefix + QLatin1Char(':') + element.localName();
    if (empty)
        writer.writeEmptyElement(name);
    else
        writer.writeStartElement(name);
    // In name order, so that one document always gives the same file.
    const QDomNamedNodeMap attributes = element.attributes();
    QMap<QString, QString> sorted;
    for (int i = 0; i < attributes.count(); ++i) {
        const QDomAttr attribute = attributes.item(i).toAttr();
        // The node name keeps a prefix such as the one of xlink:href, which the output needs.
        sorted.insert(attribute.nodeName(), attribute.value());
    }
    for (auto it = sorted.constBegin(); it != sorted.constEnd(); ++it)
        writer.writeAttribute(it.key(), it.value());
}

void OvDocumentToIwbConverter::writeNode(QXmlStreamWriter &writer, const QDomNode &node)
{
    // The writer escapes the characters, so a CDATA section comes out as ordinary escaped text.
    if (node.isText() || node.isCDATASection()) {
        writer.writeCharacters(node.nodeValue());
        return;
    }
    // Comments and processing instructions are dropped.
    if (!node.isElement())
        return;
    const QDomElement element = node.toElement();
    // An element without children is written as an empty one, which takes no end element; hence
    // the return before the end is written.
    writeStartTag(writer, element, !element.hasChildNodes());
    if (!element.hasChildNodes())
        return;
    for (QDomNode child = element.firstChild(); !child.isNull(); child = child.nextSibling())
        writeNode(writer, child);
    writer.writeEndElement();
}

// The element handlers ------------------------------------------------------

void OvDocumentToIwbConverter::place(const QDomElement &element, const QDomElement &output,
                                     const QDomElement &record, ElementOrder &order)
{
    // The z is read from the page's element, since the output element does not have to carry it.
    order.insert(zValue(element), output);
    // A record without attributes says nothing about its element and is left out. It is turned
    // into text at once, so it must be complete before place is called.
    if (record.attributes().count() > 0)
        appendToExtendedSection(record);
}

bool OvDocumentToIwbConverter::parseGSection(const QDomElement &element, ElementOrder &order)
{
    qCDebug(lcIwb) << "|parsing g section";
    if (element.firstChildElement().isNull()) {
        qCDebug(lcIwb) << "Empty g element";
        setError(QStringLiteral("EmptyGSection"));
        return false;
    }
    // The children get an order of their own: they are sorted among themselves and enter the page
    // as one group.
    ElementOrder children;
    for (QDomElement child = element.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
        // A stroke's g holds the place and the z of its polygons.
        for (const QString &name : {zValueAttribute, transformAttribute}) {
            // A value of the child's own is kept, not combined with the one of the g. The child is
            // a handle to the page's tree, so the attribute is set there and the handlers below
            // see it.
            if (!hasLocalAttribute(child, name) && hasLocalAttribute(element, name))
                child.setAttribute(name, localAttribute(element, name));
        }
        const QString name = child.localName();
        if (name == lineElement)
            parseSvgLine(child, children);
        else if (name == polygonElement)
            parseSvgPolygon(child, children);
        else if (name == polylineElement)
            parseSvgPolyline(child, children);
    }
    // A g of which nothing was carried over leaves nothing.
    if (children.isEmpty())
        return true;
    QDomElement group = createSvgElement(gElement);
    // A g's children are always elements: its polygons go through the rules.
    for (const ElementOrder::Entry &child : children.entries())
        group.appendChild(child.element);
    // The group can have only one place in the page, that of its lowest child: children at z 3 and
    // 5 put it at 3.
    order.insert(children.smallestKey(), group);
    return true;
}

// The common first step of most handlers: makes the output element and its record and fills both
// from the page's element. A null element means failure, with the given error code set; the record
// must then not be used.
QDomElement OvDocumentToIwbConverter::convertElement(const QDomElement &element, const QString &name,
                                                     QDomElement &record, const QString &errorCode,
                                                     const char *failureLine)
{
    QDomElement output = createSvgElement(name);
    record = createRecord();
    if (parseSvgElementAttributes(element, record, output))
        return output;
    // Lines and polylines pass no text and fail without a log line of their own.
    if (failureLine)
        qCDebug(lcIwb) << failureLine;
    setError(errorCode);
    return QDomElement();
}

bool OvDocumentToIwbConverter::parseSvgImage(const QDomElement &element, ElementOrder &order)
{
    qCDebug(lcIwb) << "|parsing image";
    QDomElement record;
    const QDomElement image =
        convertElement(element, imageElement, record, QStringLiteral("ImageParsingError"), "|error at image parsing");
    if (image.isNull())
        return false;
    place(element, image, record, order);
    return true;
}

bool OvDocumentToIwbConverter::parseSvgVideo(const QDomElement &element, ElementOrder &order)
{
    qCDebug(lcIwb) << "|parsing video";
    QDomElement record;
    const QDomElement video =
        convertElement(element, videoElement, record, QStringLiteral("VideoParsingError"), "|error at video parsing");
    if (video.isNull())
        return false;
    // Players that cannot show the video show the text instead.
    QDomElement alternative = createSvgElement(textareaElement);
    for (const QString &name : {xAttribute, yAttribute, widthAttribute, heightAttribute, transformAttribute})
        alternative.setAttribute(name, video.attribute(name));
    alternative.appendChild(mContentDocument.createTextNode(cannotOpenContentText));
    // The local variable hides the constant of the same name, which is why the constant is written
    // with its namespace.
    QDomElement switchElement = createSvgElement(OvIwbNames::switchElement);
    // A switch shows the first of its children that the player can handle, so the video must come
    // before the text.
    switchElement.appendChild(video);
    switchElement.appendChild(alternative);
    place(element, switchElement, record, order);
    return true;
}

bool OvDocumentToIwbConverter::parseSvgAudio(const QDomElement &element, ElementOrder &order)
{
    qCDebug(lcIwb) << "|parsing audio";
    QDomElement record;
    const QDomElement audio =
        convertElement(element, audioElement, record, QStringLiteral("AudioParsingError"), "|error at audio parsing");
    if (audio.isNull())
        return false;
    // The sound is shown by a loudspeaker of the sound's size that links to
    // it. The size is read as a number: a fractional one is no reason to
    // leave the sound out.
    const int side = int(qMin(audio.attribute(heightAttribute).toDouble(), audio.attribute(widthAttribute).toDouble()));
    // A new name for each sound, so that no icon overwrites another in the images folder.
    const QString iconName = newBracedUuid() + QStringLiteral(".png");
    const QString iconFolder = mDestinationFolder + QLatin1Char('/') + imagesFolder;
    // The smaller side, cut to a whole number: a sound 60.5 wide and 48.7 high gets an icon of 48
    // by 48. A missing size reads as 0 and is refused below before any folder is made.
    const QSize iconSize(side, side);
    if (side <= 0 || !QDir().mkpath(iconFolder)
        || !renderSvgToPng(QStringLiteral(":images/soundOn.svg"), iconFolder + QLatin1Char('/') + iconName,
                           QTransform(), &iconSize)) {
        // Said, unlike a silent loss; the sound copied goes again.
        reportUnsupported(element);
        // The reference is a path relative to the destination folder. Nothing in the content file
        // would point to that copy any more.
        if (audio.hasAttribute(xlinkHrefAttribute))
            QFile::remove(mDestinationFolder + QLatin1Char('/') + audio.attribute(xlinkHrefAttribute));
        return false;
    }
    QDomElement icon = createSvgElement(imageElement);
    const QDomNamedNodeMap attributes = audio.attributes();
    // The icon first takes over all of the sound's attributes, its position and transform among
    // them. The reference and the size are replaced only after this loop, which would otherwise
    // bring the sound's own back.
    for (int i = 0; i < attributes.count(); ++i) {
        const QDomAttr attribute = attributes.item(i).toAttr();
        icon.setAttribute(attribute.nodeName(), attribute.value());
    }
    icon.setAttribute(xlinkHrefAttribute, imagesFolder + QLatin1Char('/') + iconName);
    icon.setAttribute(widthAttribute, QString::number(side));
    icon.setAttribute(heightAttribute, QString::number(side));
    QDomElement link = createSvgElement(linkElement);
    // The link keeps the path of the sound, while the icon inside it points to the picture.
    link.setAttribute(xlinkHrefAttribute, audio.attribute(xlinkHrefAttribute));
    link.appendChild(icon);
    place(element, link, record, order);
    return true;
}

bool OvDocumentToIwbConverter::parseForeignObject(const QDomElement &element, ElementOrder &order)
{
    qCDebug(lcIwb) << "|parsing foreign object";
    const QString kind = pageElementKind(element);
    const QString errorCode = QStringLiteral("ForeignObjectParsingError");
    const char *failureLine = "|error at parsing foreign object";
    // An object of no known kind (a PDF page, for instance) has no element
    // to become: it is named as left out.
    if (kind.isEmpty()) {
        // Named here already, so the page's loop finds a new message and does not name the object
        // again.
        reportUnsupported(element);
        qCDebug(lcIwb) << failureLine;
        setError(errorCode);
        return false;
    }
    QDomElement record;
    // The kind doubles as the name of the output element.
    const QDomElement object = convertElement(element, kind, record, errorCode, failureLine);
    if (object.isNull())
        return false;
    place(element, object, record, order);
    return true;
}

bool OvDocumentToIwbConverter::parseSvgText(const QDomElement &element, ElementOrder &order)
{
    qCDebug(lcIwb) << "|parsing text";
    if (!element.hasChildNodes()) {
        qCDebug(lcIwb) << "|error at text parsing";
        setError(QStringLiteral("TextParsingError"));
        return false;
    }
    // The rich text is the first text found inside the object.
    QDomElement textarea = createSvgElement(textareaElement);
    QDomDocument html;
    QDomElement body;
    const QString richText = firstText(element);
    // Text that is not well-formed leaves body null: the text area is then still written with its
    // attributes, but without the rich text.
    if (!richText.isEmpty() && setBoundedDomContent(html, richText, false)) {
        const QDomElement root = html.documentElement();
        // The body may be the root itself or lie anywhere below it. With none found, item(0) gives
        // a null node and body stays null.
        body = root.tagName() == bodyElement ? root : root.elementsByTagName(bodyElement).item(0).toElement();
        if (!body.isNull())
            convertTextBody(body, textarea);
    }

    QDomElement record = createRecord();
    if (!parseSvgElementAttributes(element, record, textarea))
        return false;

    if (!body.isNull())
        convertBodyStyle(body, element, record, textarea);
    // A text of the board stays editable unless its page says otherwise.
    if (localAttribute(element, editableAttribute) != QLatin1String("false")) {
        // An editable text needs a record that refers to it. An existing reference is kept;
        // otherwise the text area's id is used, and a new one is made only when it has none.
        if (!record.hasAttribute(refAttribute)) {
            if (!textarea.hasAttribute(idAttribute))
                textarea.setAttribute(idAttribute, newBracedUuid());
            record.setAttribute(refAttribute, textarea.attribute(idAttribute));
        }
        record.setAttribute(editableAttribute, trueValue);
    }
    place(element, textarea, record, order);
    return true;
}

bool OvDocumentToIwbConverter::parseSvgPolygon(const QDomElement &element, ElementOrder &order)
{
    qCDebug(lcIwb) << "||parsing polygon";
    return parseShape(element, order, polygonElement, QStringLiteral("PolygonParsingError"),
                      "||error at parsing polygon");
}

bool OvDocumentToIwbConverter::parseSvgPolyline(const QDomElement &element, ElementOrder &order)
{
    qCDebug(lcIwb) << "||parsing polyline";
    return parseShape(element, order, polylineElement, QStringLiteral("PolylineParsingError"), nullptr);
}

bool OvDocumentToIwbConverter::parseSvgLine(const QDomElement &element, ElementOrder &order)
{
    qCDebug(lcIwb) << "||parsing line";
    return parseShape(element, order, lineElement, QStringLiteral("LineParsingError"), nullptr);
}

bool OvDocumentToIwbConverter::parseShape(const QDomElement &element, ElementOrder &order, const QString &name,
                                          const QString &errorCode, const char *failureLine)
{
    // Shared by polygons, polylines and lines, whether they stand on the page or inside a g; order
    // is then the page's or that of the g.
    QDomElement record;
    QDomElement shape = convertElement(element, name, record, errorCode, failureLine);
    if (shape.isNull())
        return false;
    // An ink polygon is drawn in its fill colour, its outline too; a
    // polyline is a line and fills nothing, which viewers would otherwise
    // fill black.
    if (name == polygonElement)
        shape.setAttribute(strokeAttribute, shape.attribute(fillAttribute));
    else if (name == polylineElement)
        shape.setAttribute(fillAttribute, QStringLiteral("none"));
    // A record names its shape by one new id.
    if (record.attributes().count() > 0) {
        // The same id goes to the shape and to its record, replacing any taken over from the page,
        // so that the reference meets exactly this shape.
        const QString id = newBracedUuid();
        shape.setAttribute(idAttribute, id);
        record.setAttribute(refAttribute, id);
    }
    place(element, shape, record, order);
    // Comes last because it needs the final id. An empty one, or a new one of 38 characters, is
    // too short to belong to a stroke and is passed over.
    addToStroke(shape.attribute(idAttribute));
    return true;
}

void OvDocumentToIwbConverter::addToStroke(const QString &id)
{
    // A polygon of a stroke is named by its stroke's id and its own: the
    // stroke becomes one group of the extended section.
    if (id.size() > 2 * bracedUuidLength - 1) {
        // The test lets through ids of 76 characters and more, room for two braced uuids. The
        // first 38 are the stroke's and serve as the key under which its polygons gather.
        const QString stroke = id.left(bracedUuidLength);
        // The separate list keeps the strokes in the order in which they first appear on the page.
        if (!mPageStrokes.contains(stroke))
            mPageStrokeOrder << stroke;
        mPageStrokes[stroke] << id;
    }
}

// Elements of the content document ------------------------------------------

QDomElement OvDocumentToIwbConverter::createSvgElement(const QString &name)
{
    // Made with its namespace, because writeStartTag chooses the prefix by it and takes the name
    // from the local name.
    return mContentDocument.createElementNS(svgNamespaceUri, svgPrefix + QLatin1Char(':') + name);
}

QDomElement OvDocumentToIwbConverter::createIwbElement(const QString &name)
{
    return mContentDocument.createElementNS(iwbNamespaceUri, iwbPrefix + QLatin1Char(':') + name);
}

QDomElement OvDocumentToIwbConverter::createRecord()
{
    return createIwbElement(recordElement);
}

// Depth 1, as the entries of the extended section stand directly below the root, after the page
// set.
void OvDocumentToIwbConverter::appendToExtendedSection(const QDomElement &element)
{
    // Nothing changes an element of the section once it is appended.
    appendToExtendedSection(elementText(element, 1));
}

void OvDocumentToIwbConverter::appendToExtendedSection(const QByteArray &text)
{
    // Shares the flag of the main output: a record that could not be stored stops further writing
    // and lets the conversion fail at its end.
    if (mExtendedFile->write(text) != text.size())
        mOutputFailed = true;
    ++mExtendedCount;
}
