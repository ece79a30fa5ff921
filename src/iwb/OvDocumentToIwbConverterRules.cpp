#include "app/OvLogging.h"
#include "iwb/OvDocumentToIwbConverter.h"

#include "app/OvFileSystemUtils.h"
#include "iwb/OvIwbNames.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QSvgRenderer>
#include <QTransform>
#include <QUrl>
#include <QUuid>

#include <algorithm>
#include <array>
#include <cmath>

using namespace OvIwbNames;

namespace {

// The page attributes that become properties of an element's record.
const QString iwbProperties = QStringLiteral(
    " background, background-fill, background-posture, flip, freehand, highlight, highlight-fill, list-style-type, "
    "list-style-type-fill, locked, replicate, revealer, stroke-lineshape-start, stroke-lineshape-end ");
const QString uuidAttribute = QStringLiteral("uuid");
const QString parentAttribute = QStringLiteral("parent");
const QString sourceAttribute = QStringLiteral("source");
const QString srcAttribute = QStringLiteral("src");
const QString typeAttribute = QStringLiteral("type");
// Removed from attribute names before any rule looks at them, so "ov:uuid" and "uuid" meet the
// same rule.
const QString documentPrefix = QStringLiteral("ov:");
const QString falseValue = QStringLiteral("false");
const QString foreignObjectElement = QStringLiteral("foreignObject");

// The media folders of a document that pages name their files in.
const QString sourceMediaFolders = QStringLiteral("audios,videos,images,widgets");
// The file kinds a package carries over.
const QString pictureExtensions = QStringLiteral(" wgt, jpeg, jpg, bmp, gif, wmf, emf, png, tif, tiff ");
// The trailing comma leaves a blank last item, which listItems drops, so an empty extension does
// not count as a video.
const QString videoExtensions = QStringLiteral(" mpg, mpeg, swf, ");
const QString soundExtensions = QStringLiteral(" mp3, wav ");
const QString svgExtension = QStringLiteral("svg");
const QString widgetExtension = QStringLiteral("wgt");
const QString pngExtension = QStringLiteral("png");

// Used both to turn radians into degrees and back, so for the arctangent part of an angle the
// cut-off digits cancel out.
constexpr double pi = 3.1415926535;
// A drawing rendered for the package is never larger than this a side:
// the size comes from numbers of the page file.
constexpr int maximumRenderedSide = 8192;

// The items of the lists, read once per thread: exports convert on
// threads of their own.
const QSet<QString> &items(const QString &list)
{
    // Each thread fills its own table, so no lock is needed. The key is the list text itself. A
    // returned reference should be used up at once, as listHolds does: an insert for another list
    // may rearrange the table.
    thread_local QHash<QString, QSet<QString>> read;
    auto found = read.find(list);
    if (found == read.end())
        found = read.insert(list, OvDocumentToIwbConverter::listItems(list));
    return found.value();
}

// Whether the list string holds the item, compared as whole items without
// blanks: " jpeg, jpg " holds "jpg", and neither "pe" nor "".
bool listHolds(const QString &list, const QString &item)
{
    // The comparison is case-sensitive, so callers lower a file extension before asking.
    return items(list).contains(item);
}

// Renames before sorting and before the whitelist check, so the whitelists must hold the new
// names: "text-align", not "align".
QString mappedName(const QString &name)
{
    if (name == QLatin1String("color"))
        return fillAttribute;
    if (name == QLatin1String("align"))
        return QStringLiteral("text-align");
    return name;
}

// Looks at the value alone, whatever attribute it belongs to.
QString mappedValue(const QString &value)
{
    return value == QLatin1String("text") ? QStringLiteral("normal") : value;
}

// The SVG matrix(a, b, c, d, e, f) of a transform text; the identity for
// any other form.
QTransform matrixOf(const QString &text)
{
    // "matrix(1, 0, 0, 1, 20, 30)" becomes six parts and moves by 20 and 30. The split is at
    // commas only, so "rotate(30)" or numbers parted by blanks give a single part and fall back to
    // the identity.
    QString numbers = text;
    numbers.remove(QStringLiteral("matrix")).remove(QLatin1Char('(')).remove(QLatin1Char(')'));
    const QStringList parts = numbers.split(QLatin1Char(','), Qt::SkipEmptyParts);
    if (parts.size() < 6)
        return QTransform();
    // SVG's a to f stand in the same order as the arguments m11, m12, m21, m22, dx, dy. A part
    // that is no number counts as 0.
    double values[6];
    for (int i = 0; i < 6; ++i)
        values[i] = parts.at(i).trimmed().toDouble();
    return QTransform(values[0], values[1], values[2], values[3], values[4], values[5]);
}

QString decimalText(double value)
{
    // Twelve significant digits hide the rounding noise of the multiplication: 0.1 + 0.2 gives
    // "0.3", and 10.0 gives "10".
    return QString::number(value, 'g', 12);
}

// The value's text between the quotes of an attribute as the XML writer
// writes it; false, with text as it was, for a value of other characters
// than printable ASCII, which the writer takes care of itself.
bool appendEscaped(QByteArray &text, const QString &value)
{
    const int size = text.size();
    for (const QChar c : value) {
        const ushort code = c.unicode();
        if (code < 0x20 || code > 0x7e) {
            text.truncate(size);
            return false;
        }
        if (code == '<')
            text += "&lt;";
        else if (code == '>')
            text += "&gt;";
        else if (code == '&')
            text += "&amp;";
        else if (code == '"')
            text += "&quot;";
        else
            text += char(code);
    }
    return true;
}

// The same for a value the scanner took: printable ASCII without
// references or angle brackets, of which only a double quote is escaped.
void appendScannedValue(QByteArray &text, const QByteArray &value)
{
    if (!value.contains('"')) {
        text += value;
        return;
    }
    for (const char c : value) {
        if (c == '"')
            text += "&quot;";
        else
            text += c;
    }
}

// A name and its value as the XML writer writes them into a tag.
void appendAttribute(QByteArray &text, const QByteArray &name, const QByteArray &value)
{
    text += ' ';
    text += name;
    text += "=\"";
    appendScannedValue(text, value);
    text += '"';
}

// The text after the last full stop, or the whole text without one.
QString extensionOf(const QString &name)
{
    // "plan.v2.PNG" gives "PNG" with its case kept, "plan." gives an empty text, and "plan" gives
    // "plan". A caller that must tell the last case apart has to look for the full stop itself.
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? name : name.mid(dot + 1);
}

} // namespace

QSet<QString> OvDocumentToIwbConverter::listItems(const QString &list)
{
    QSet<QString> items;
    for (QString item : list.split(QLatin1Char(','))) {
        // Blanks inside an item go as well as those around it. Empty items are dropped, so lists
        // may begin or end with a blank or a comma.
        item.remove(QLatin1Char(' '));
        if (!item.isEmpty())
            items.insert(item);
    }
    return items;
}

bool OvDocumentToIwbConverter::isAllowed(const QString &outputName, const QString &attributeName) const
{
    // An output name without a whitelist yields an empty set, so nothing is allowed for it.
    return mAttributeWhitelists.value(outputName).contains(attributeName);
}

// Collects the attributes under their new names first and converts them in a second pass, because
// their order decides which value stands in the end. False comes only from a media file that could
// not be carried over; output and record may then be partly filled.
bool OvDocumentToIwbConverter::parseSvgElementAttributes(const QDomElement &element, QDomElement &record,
                                                         QDomElement &output)
{
    // The uuid first and the transform last: what the transform makes of
    // the position and size stands over the plain values, and a record's
    // new id over the uuid's.
    QList<QPair<QString, QString>> attributes;
    // The map promises no useful order, hence the sort below.
    const QDomNamedNodeMap map = element.attributes();
    for (int i = 0; i < map.count(); ++i) {
        const QDomAttr attribute = map.item(i).toAttr();
        QString name = attribute.nodeName();
        name.remove(documentPrefix);
        attributes << qMakePair(mappedName(name), mappedValue(attribute.value()));
    }
    const auto rank = [](const QString &name) {
        return name == uuidAttribute ? 0 : name == transformAttribute ? 2 : 1;
    };
    std::stable_sort(attributes.begin(), attributes.end(), [&](const auto &a, const auto &b) {
        // Within a rank the names decide, so the order of conversion does not hang on the map.
        // With uuid, width, fill and transform the order is uuid, fill, width, transform.
        return rank(a.first) != rank(b.first) ? rank(a.first) < rank(b.first) : a.first < b.first;
    });
    for (const auto &attribute : qAsConst(attributes)) {
        if (!convertAttribute(attribute.first, attribute.second, element, record, output))
            return false;
    }
    return true;
}

// Sends an attribute one of three ways: a whiteboard property to the record, a plain attribute to
// the output if its whitelist has it, and the transform, uuid and media reference to their own
// rules. Only the media rule can fail.
bool OvDocumentToIwbConverter::convertAttribute(const QString &name, const QString &value,
                                                const QDomElement &element, QDomElement &record,
                                                QDomElement &output)
{
    bool touched = false;
    if (listHolds(iwbProperties, name)) {
        // A null record means the caller wants none, as for the spans of a text. A background of
        // "false" is skipped so that it does not by itself fill a record that would otherwise stay
        // empty.
        if (!record.isNull() && !(name == backgroundAttribute && value == falseValue)) {
            record.setAttribute(name, value);
            touched = true;
        }
    } else if (name != xlinkHrefAttribute && name != srcAttribute && name != transformAttribute
               && name != uuidAttribute) {
        // An attribute outside the whitelist is dropped without a message and does not count as a
        // failure.
        if (isAllowed(output.localName(), name))
            output.setAttribute(name, value);
        return true;
    } else if (name == transformAttribute) {
        convertTransform(element, output);
        return true;
    } else if (name == uuidAttribute) {
        const QString uuid = localAttribute(element, uuidAttribute);
        const QString parent = localAttribute(element, parentAttribute);
        // A uuid U alone gives "{U}"; with a parent P it gives "{P}{U}", which keeps parts of one
        // parent apart. Both texts go into the pattern in one step, so a percent sign in the
        // parent is not taken for a placeholder.
        output.setAttribute(idAttribute, parent.isEmpty() ? QStringLiteral("{%1}").arg(uuid)
                                                          : QStringLiteral("{%1}{%2}").arg(parent, uuid));
        return true;
    } else {
        // A failure here ends the conversion of the whole element, as parseSvgElementAttributes
        // stops at the first false.
        if (!copyMediaFile(element, output))
            return false;
        touched = true;
    }
    // The record finds its element through this id, so both sides must be set together. Each
    // further property draws a new id and replaces it on both, which keeps them equal. An element
    // whose record stays empty keeps the id made from its uuid.
    if (touched && !record.isNull() && record.attributes().count() > 0) {
        const QString id = QUuid::createUuid().toString();
        output.setAttribute(idAttribute, id);
        record.setAttribute(refAttribute, id);
    }
    return true;
}

void OvDocumentToIwbConverter::convertTransform(const QDomElement &element, QDomElement &output)
{
    const auto attributes = transformAttributes(
        localAttribute(element, transformAttribute), localAttribute(element, xAttribute).toDouble(),
        localAttribute(element, yAttribute).toDouble(), localAttribute(element, widthAttribute).toDouble(),
        localAttribute(element, heightAttribute).toDouble());
    for (const auto &attribute : attributes)
        output.setAttribute(attribute.first, attribute.second);
}

QList<QPair<QString, QString>> OvDocumentToIwbConverter::transformAttributes(const QString &transform, double x,
                                                                            double y, double width, double height)
{
    const QTransform matrix = matrixOf(transform);
    const double a = matrix.m11();
    const double b = matrix.m12();
    const double c = matrix.m21();
    const double d = matrix.m22();
    // A half turn (a below 0, c 0) is a rotation by 180 degrees, so that
    // the size stays positive; a matrix without its first column turns by 0.
    double angle = a == 0 && c == 0 ? 0 : -std::atan(c / a) * 180 / pi;
    if (a < 0)
        angle += 180;
    const double radians = angle * pi / 180;
    // A mirrored matrix keeps its size: the package knows no mirroring.
    const double sx = std::fabs(a * std::cos(radians) - c * std::sin(radians));
    const double sy = std::fabs(b * std::sin(radians) + d * std::cos(radians));

    return {{xAttribute, decimalText(x)},
            {yAttribute, decimalText(y)},
            {widthAttribute, decimalText(sx * width)},
            {heightAttribute, decimalText(sy * height)},
            {transformAttribute, QStringLiteral("rotate(%1) translate(%2,%3)")
                                     .arg(QString::number(angle, 'g', 6), QString::number(matrix.dx(), 'g', 6),
                                          QString::number(matrix.dy(), 'g', 6))}};
}

// Brings the element's file into the package under a new name and sets the link to it only once
// the file is there. Pictures, sounds and videos are copied, widgets are replaced by their
// snapshot, and SVG drawings are rendered to PNG.
bool OvDocumentToIwbConverter::copyMediaFile(const QDomElement &element, QDomElement &output)
{
    const bool foreignObject = element.localName() == foreignObjectElement;
    const QString reference = localAttribute(element, foreignObject ? srcAttribute : hrefAttribute);
    QStringList folders = reference.split(QLatin1Char('/'));
    // Splitting gives at least one part even for an empty reference, so there is a last part to
    // take.
    const QString lastPart = folders.takeLast();
    QString mediaFolder;
    // The last media folder in the path wins: "images/videos/a.mpg" gives "videos".
    for (const QString &folder : qAsConst(folders)) {
        if (listHolds(sourceMediaFolders, folder))
            mediaFolder = folder;
    }
    const QString extension = extensionOf(lastPart);
    const QString lowerExtension = extension.toLower();

    const QString kind = element.localName();
    // The element's name, not the file's extension, picks the folder, so the file of a
    // foreignObject lands in the images folder.
    const QString destinationFolder = kind == videoElement ? videoFolder
                                      : kind == audioElement ? audioFolder
                                                             : imagesFolder;
    // A fresh name keeps files apart when several elements use the same file or when equal names
    // come from different folders. The extension keeps its case, except that a drawing or widget
    // becomes "png".
    const QString newName = QUuid::createUuid().toString() + QLatin1Char('.')
                            + (lowerExtension == svgExtension || lowerExtension == widgetExtension ? pngExtension
                                                                                                   : extension);
    const QString packagePath = destinationFolder + QLatin1Char('/') + newName;
    const QString target = mDestinationFolder + QLatin1Char('/') + packagePath;

    // Both ways give false; only true adds a message here. A file of a known kind that cannot be
    // read, copied or rendered leaves just the debug line.
    const auto fail = [&](bool unsupported) {
        if (unsupported)
            reportUnsupported(element);
        qCDebug(lcIwb) << "format is not supported by CFF";
        return false;
    };
    // Only files of the document are packed: a name that leads out of it
    // packs nothing and is named as left out.
    if (documentFilePath(mSourceFolder, reference).isEmpty())
        return fail(true);

    if (listHolds(pictureExtensions, lowerExtension) || listHolds(videoExtensions, lowerExtension)
        || listHolds(soundExtensions, lowerExtension)) {
        // A widget is carried over as its snapshot: "{id}.wgt" has "id.png" beside it.
        QString name = lastPart;
        if (lowerExtension == widgetExtension) {
            name.remove(QLatin1Char('{')).remove(QLatin1Char('}'));
            // Only the extension is cut and the full stop stays: "{id}.wgt" becomes "id.wgt", then
            // "id.", then "id.png".
            name.chop(extension.size());
            name += pngExtension;
        }
        // The path is put together anew from the media folder and the name, so it differs from the
        // reference checked above and is checked again.
        const QString source = documentFilePath(mSourceFolder, mediaFolder + QLatin1Char('/') + name);
        // The order matters: QFile::copy makes no folders, so the target folder has to exist
        // before it runs. mkpath also succeeds when the folder is already there.
        if (source.isEmpty() || !OvFileSystemUtils::isRegularFile(source)
            || !QDir().mkpath(mDestinationFolder + QLatin1Char('/') + destinationFolder) || !QFile::copy(source, target))
            return fail(false);
        output.setAttribute(xlinkHrefAttribute, packagePath);
        return true;
    }
    if (lowerExtension == svgExtension) {
        // Unlike the copied kinds, a drawing is read from the reference as written, without the
        // media folder rule.
        const QString source = documentFilePath(mSourceFolder, reference);
        if (!QDir().mkpath(mDestinationFolder + QLatin1Char('/') + destinationFolder)
            || !renderSvgToPng(source, target, matrixOf(localAttribute(element, transformAttribute)), nullptr))
            return fail(false);
        output.setAttribute(xlinkHrefAttribute, packagePath);
        return true;
    }
    return fail(true);
}

// Loads the bytes first and gives them to the renderer, so that the file check and the size limit
// apply before anything is parsed. False means that no usable picture was written.
bool OvDocumentToIwbConverter::renderSvgToPng(const QString &svgFile, const QString &pngFile,
                                              const QTransform &matrix, const QSize *size) const
{
    // Compiled-in drawings are no files of the document.
    QByteArray bytes;
    // A leading colon marks a Qt resource path, which is read without the limit for document
    // files.
    if (svgFile.startsWith(QLatin1Char(':'))) {
        QFile resource(svgFile);
        if (!resource.open(QIODevice::ReadOnly))
            return false;
        bytes = resource.readAll();
    } else if (!OvFileSystemUtils::readRegularFile(svgFile, OvFileSystemUtils::maximumPictureBytes, bytes)) {
        return false;
    }
    QSvgRenderer renderer(bytes);
    if (!renderer.isValid())
        return false;
    QSize pictureSize;
    if (size) {
        pictureSize = *size;
    } else {
        const QSize natural = renderer.defaultSize();
        // A natural size of 100 x 50 with a = 1.5 and d = -2 gives 150 x 100. Fractions are cut
        // off, and the matrix counts only when no size is given.
        pictureSize = QSize(int(natural.width() * std::fabs(matrix.m11())), int(natural.height() * std::fabs(matrix.m22())));
    }
    // Both sides shrink by the same factor: 16384 x 4096 becomes 8192 x 2048.
    if (pictureSize.width() > maximumRenderedSide || pictureSize.height() > maximumRenderedSide)
        pictureSize.scale(maximumRenderedSide, maximumRenderedSide, Qt::KeepAspectRatio);
    // Checked after the scaling, which can bring a very thin drawing down to a side of 0: 100000 x
    // 1 becomes 8192 x 0.
    if (pictureSize.isEmpty())
        return false;
    QImage picture(pictureSize, QImage::Format_ARGB32_Premultiplied);
    // The image is null when its memory could not be had.
    if (picture.isNull())
        return false;
    // A new QImage holds undefined pixels, and whatever the drawing leaves uncovered would show
    // them.
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(pictureSize)));
    // Painting has to be finished before the picture is saved; the painter's own destructor would
    // run only after the save.
    painter.end();
    return picture.save(pngFile);
}

// Finds the kind in steps: an element other than foreignObject is its own kind, then the type
// attribute counts, then the extension of the file named by src or, failing that, href. The result
// is empty when none of these tells.
QString OvDocumentToIwbConverter::pageElementKind(const QDomElement &element) const
{
    if (element.localName() != foreignObjectElement)
        return element.localName();
    const QString type = localAttribute(element, typeAttribute);
    // A type of "text" becomes the textarea kind; any other type, such as "ruler", is returned as
    // it stands.
    if (!type.isEmpty())
        return type == QLatin1String("text") ? textareaElement : type;
    QString reference = localAttribute(element, srcAttribute);
    if (reference.isEmpty())
        reference = localAttribute(element, hrefAttribute);
    // Compared as the media rule compares, so that the kind and the file
    // carried over agree.
    const QString extension = reference.contains(QLatin1Char('.')) ? extensionOf(reference).toLower() : QString();
    if (listHolds(pictureExtensions, extension))
        return imageElement;
    if (listHolds(soundExtensions, extension))
        return audioElement;
    if (listHolds(videoExtensions, extension))
        return videoElement;
    return QString();
}

// Has a side effect: the value read becomes the one for following elements without a z. With z 5,
// none, 8, none the results are 5, 5, 8, 8, and ElementOrder keeps equal values in page order.
// Calling it out of page order would change the stacking.
double OvDocumentToIwbConverter::zValue(const QDomElement &element)
{
    static const QString zValueAttribute = QStringLiteral("z-value");
    // A page file lists its items from the bottom up, and writes no z for
    // its editable shapes: one without keeps its place after the element
    // before it.
    if (!hasLocalAttribute(element, zValueAttribute))
        return mLastZValue;
    // Whole numbers would put items of z 10.2 and 10.7 in either order.
    mLastZValue = localAttribute(element, zValueAttribute).toDouble();
    return mLastZValue;
}

// Flattens the body to one level: each child of the body is a paragraph, and each element in a
// paragraph becomes a tspan. The textarea receives text, spans and breaks in reading order.
void OvDocumentToIwbConverter::convertTextBody(const QDomElement &body, QDomElement &textarea)
{
    // Stays null, so whiteboard properties met on a paragraph are dropped and no ids are drawn for
    // them.
    QDomElement noRecord;
    bool first = true;
    for (QDomNode paragraph = body.firstChild(); !paragraph.isNull(); paragraph = paragraph.nextSibling()) {
        // Breaks stand between paragraphs only: three paragraphs give two breaks.
        if (!first)
            textarea.appendChild(createSvgElement(tbreakElement));
        first = false;
        for (QDomNode node = paragraph.firstChild(); !node.isNull(); node = node.nextSibling()) {
            // Text directly in the paragraph goes into the textarea without a tspan and so without
            // the paragraph's attributes.
            if (node.isText() || node.isCDATASection()) {
                textarea.appendChild(mContentDocument.createTextNode(node.nodeValue()));
                continue;
            }
            if (!node.isElement())
                continue;
            QDomElement tspan = createSvgElement(tspanElement);
            // The paragraph's own attributes first ("align" gives text-align).
            parseSvgElementAttributes(paragraph.toElement(), noRecord, tspan);
            const QDomNamedNodeMap attributes = node.attributes();
            for (int i = 0; i < attributes.count(); ++i) {
                // The values of all attributes are read as style declarations, whatever the
                // attribute's name. "font-size:9pt; color:#f00" gives font-size 9pt and the fill
                // #f00, as far as the tspan's whitelist has them; a part without both name and
                // value is skipped.
                const QStringList declarations =
                    attributes.item(i).nodeValue().split(QLatin1Char(';'), Qt::SkipEmptyParts);
                for (const QString &declaration : declarations) {
                    const QStringList pair = declaration.trimmed().split(QLatin1Char(':'), Qt::SkipEmptyParts);
                    if (pair.size() < 2)
                        continue;
                    const QString name = mappedName(pair.at(0));
                    // Set after the paragraph's attributes, so a span's own declaration replaces
                    // the paragraph's value of the same name.
                    if (isAllowed(tspanElement, name))
                        tspan.setAttribute(name, mappedValue(pair.at(1)));
                }
            }
            // A first child that is an element, or none at all, has a null value; the tspan is
            // then appended without text.
            const QString text = node.firstChild().nodeValue();
            if (!text.isEmpty())
                tspan.appendChild(mContentDocument.createTextNode(text));
            textarea.appendChild(tspan);
        }
    }
}

void OvDocumentToIwbConverter::convertBodyStyle(const QDomElement &body, const QDomElement &element,
                                                QDomElement &record, QDomElement &textarea)
{
    // "font-family:'Arial Black'; font-size:9pt" gives font-family
    // ArialBlack and font-size 9pt.
    QString style;
    const QDomNamedNodeMap attributes = body.attributes();
    for (int i = 0; i < attributes.count(); ++i)
        style += QLatin1Char(' ') + attributes.item(i).nodeValue();
    // Blanks are taken out of the whole text, so names and values need no trimming after the
    // split.
    style.remove(QLatin1Char(' ')).remove(QLatin1Char('\''));
    for (const QString &declaration : style.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QStringList pair = declaration.split(QLatin1Char(':'), Qt::SkipEmptyParts);
        // Goes through convertAttribute, so the textarea's whitelist decides on plain names while
        // a whiteboard property such as "highlight" lands in the record and may give the textarea
        // a new id.
        if (pair.size() >= 2)
            convertAttribute(mappedName(pair.at(0)), mappedValue(pair.at(1)), element, record, textarea);
    }
}

void OvDocumentToIwbConverter::reportUnsupported(const QDomElement &element)
{
    // What the user knows the element by first: its page and its kind.
    const QString page = mPageNumber == 0
                             ? QCoreApplication::translate("OvDocumentToIwbConverter", "Title page")
                             : QCoreApplication::translate("OvDocumentToIwbConverter", "Page %1").arg(mPageNumber);
    // A ruler on page 2 gives "Page 2: the ruler was left out." Both texts are filled in at once,
    // so a percent sign in a document title is not taken for a placeholder.
    QString message = QCoreApplication::translate("OvDocumentToIwbConverter", "%1: %2 was left out.")
                          .arg(page, describeLeftOut(element));
    const QString uuid = localAttribute(element, uuidAttribute);
    const QString source = localAttribute(element, sourceAttribute);
    // One known value is enough for both lines; the other is then left blank after its label.
    if (!uuid.isEmpty() || !source.isEmpty())
        message += QStringLiteral(" \r\n") + QCoreApplication::translate("OvDocumentToIwbConverter", "Element ID = ")
                   + uuid + QStringLiteral(" \r\n") + QStringLiteral("Source file  = ") + source;
    mMessages << message + QStringLiteral(" \r\n")
                     + QCoreApplication::translate("OvDocumentToIwbConverter",
                                                   "Content is not supported in destination format.");
}

// Tries the most telling name first: a PDF page with its number and document, then a fixed phrase
// for a known kind, then a phrase built from the kind or the element's name.
QString OvDocumentToIwbConverter::describeLeftOut(const QDomElement &element) const
{
    const auto tr = [](const char *text) { return QCoreApplication::translate("OvDocumentToIwbConverter", text); };
    // "plan.pdf#page=12" matches with 12 as the second capture; the digits must end the reference.
    static const QRegularExpression pdfPage(QStringLiteral("^(.*)#page=([0-9]+)$"));
    const QRegularExpressionMatch pdf = pdfPage.match(localAttribute(element, hrefAttribute));
    if (element.localName() == foreignObjectElement && pdf.hasMatch()) {
        // Named by the PDF it came from when the page knows it, else by the
        // document that holds it.
        const QString source = localAttribute(element, sourceAttribute);
        // Only the last part of the source is shown: "lessons/plan.pdf" gives "plan.pdf".
        const QString document = source.isEmpty() ? mDocumentTitle : QUrl(source).fileName();
        return tr("page %1 of the PDF document \"%2\"").arg(pdf.captured(2), document);
    }
    // The table keeps the untranslated phrases, marked for the translation tools; tr looks up the
    // translation at each use, so the table can be built once and still follow the current
    // language.
    static const QHash<QString, const char *> kinds{
        {QStringLiteral("rect"), QT_TRANSLATE_NOOP("OvDocumentToIwbConverter", "the rectangle")},
        {QStringLiteral("ellipse"), QT_TRANSLATE_NOOP("OvDocumentToIwbConverter", "the ellipse")},
        {QStringLiteral("ruler"), QT_TRANSLATE_NOOP("OvDocumentToIwbConverter", "the ruler")},
        {QStringLiteral("compass"), QT_TRANSLATE_NOOP("OvDocumentToIwbConverter", "the compass")},
        {QStringLiteral("protractor"), QT_TRANSLATE_NOOP("OvDocumentToIwbConverter", "the protractor")},
        {QStringLiteral("triangle"), QT_TRANSLATE_NOOP("OvDocumentToIwbConverter", "the set square")},
        {QStringLiteral("curtain"), QT_TRANSLATE_NOOP("OvDocumentToIwbConverter", "the curtain")},
        {QStringLiteral("cache"), QT_TRANSLATE_NOOP("OvDocumentToIwbConverter", "the mask")},
        {imageElement, QT_TRANSLATE_NOOP("OvDocumentToIwbConverter", "the picture")},
        {videoElement, QT_TRANSLATE_NOOP("OvDocumentToIwbConverter", "the video")},
        {audioElement, QT_TRANSLATE_NOOP("OvDocumentToIwbConverter", "the sound")},
        {textareaElement, QT_TRANSLATE_NOOP("OvDocumentToIwbConverter", "the text")},
        {gElement, QT_TRANSLATE_NOOP("OvDocumentToIwbConverter", "the stroke")},
        {polygonElement, QT_TRANSLATE_NOOP("OvDocumentToIwbConverter", "the polygon")},
        {polylineElement, QT_TRANSLATE_NOOP("OvDocumentToIwbConverter", "the line")},
        {lineElement, QT_TRANSLATE_NOOP("OvDocumentToIwbConverter", "the line")},
    };
    const QString kind = element.localName() == foreignObjectElement ? pageElementKind(element) : element.localName();
    // A kind without an entry yields a null pointer and falls through to the built phrases.
    if (const char *text = kinds.value(kind))
        return tr(text);
    // A foreignObject of type "clock" becomes "the clock object"; an unlisted plain element such
    // as "path" becomes "the path element" below.
    if (element.localName() == foreignObjectElement)
        return kind.isEmpty() ? tr("the embedded object") : tr("the %1 object").arg(kind);
    return tr("the %1 element").arg(element.localName());
}

// Polygons taken out of the page file as they are --------------------------

void OvDocumentToIwbConverter::parsePolygonRun(const Scanner &scanner, const Scanner::Run &run,
                                               const QString &elementNamespace, ElementOrder &order)
{
    // The rules know a page's own names by that prefix alone.
    static const QByteArray ownPrefix = documentPrefix.left(documentPrefix.size() - 1).toLatin1();
    int first = 0;
    for (const int end : run.polygonEnds) {
        bool own = true;
        for (int i = first; i < end; ++i) {
            const int index = run.attributes.at(i).namespaceIndex;
            own = own && (index == 0 || scanner.prefix(index) == ownPrefix);
        }
        if (own) {
            appendScannedPolygon(run, first, end, order);
        } else {
            const QDomElement element = scannedPolygonElement(scanner, run, first, end, elementNamespace);
            const int messages = mMessages.size();
            if (!parseSvgPolygon(element, order) && mMessages.size() == messages)
                reportUnsupported(element);
        }
        first = end;
    }
}

void OvDocumentToIwbConverter::appendScannedPolygon(const Scanner::Run &run, int first, int end,
                                                    ElementOrder &order)
{
    // What the rules make of a polygon of these names: fill, its opacity,
    // the points and the outline's width and opacity are taken over, the
    // outline is drawn in the fill's colour, the uuids make the id and the
    // transform the place; the rest stays behind. No name is one of a
    // record, so none is made. The attributes in name order.
    std::array<const Scanner::Attribute *, Scanner::NameCount> found{};
    int valueBytes = 0;
    for (int i = first; i < end; ++i) {
        found[size_t(run.attributes.at(i).name)] = &run.attributes.at(i);
        valueBytes += run.attributes.at(i).valueSize;
    }
    // A view of the run's bytes, which go with the run at the end of the
    // page; what is kept longer is copied out of it.
    const auto value = [&](Scanner::Name name) {
        const Scanner::Attribute *attribute = found[size_t(name)];
        return attribute ? QByteArray::fromRawData(run.values.constData() + attribute->valueStart, attribute->valueSize)
                         : QByteArray();
    };
    const auto copied = [](const QByteArray &view) { return QByteArray(view.constData(), view.size()); };
    // As mappedValue maps the values the rules take over.
    const auto mapped = [](const QByteArray &value) {
        return value == "text" ? mappedValue(QStringLiteral("text")).toLatin1() : value;
    };
    static const QByteArray start = "\n" + QByteArray(16, ' ') + '<' + svgPrefix.toLatin1() + ':'
                                    + polygonElement.toLatin1();
    static const auto nameOf = [](const QString &name) { return name.toLatin1(); };
    static const QByteArray fillName = nameOf(fillAttribute);
    static const QByteArray fillOpacityName = nameOf(fillOpacityAttribute);
    static const QByteArray idName = nameOf(idAttribute);
    static const QByteArray pointsName = nameOf(pointsAttribute);
    static const QByteArray strokeName = nameOf(strokeAttribute);
    static const QByteArray strokeOpacityName = nameOf(strokeOpacityAttribute);
    static const QByteArray strokeWidthName = nameOf(strokeWidthAttribute);

    const bool transformed = found[Scanner::Transform];
    // No texts made yet: an empty transform equals the null one kept then,
    // and still makes a place.
    if (transformed && (mPolygonTransformText.isEmpty() || value(Scanner::Transform) != mPolygonTransform)) {
        mPolygonTransform = copied(value(Scanner::Transform));
        // The polygon has no place or size of its own.
        QMap<QString, QString> attributes;
        for (const auto &attribute : transformAttributes(QString::fromLatin1(mPolygonTransform), 0, 0, 0, 0))
            attributes.insert(attribute.first, attribute.second);
        mPolygonHeightText.clear();
        mPolygonTransformText.clear();
        appendAttribute(mPolygonHeightText, nameOf(heightAttribute), attributes.value(heightAttribute).toLatin1());
        for (const QString &name : {transformAttribute, widthAttribute, xAttribute, yAttribute})
            appendAttribute(mPolygonTransformText, nameOf(name), attributes.value(name).toLatin1());
    }
    QByteArray id;
    if (found[Scanner::Uuid]) {
        const QByteArray parent = value(Scanner::Parent);
        id = parent.isEmpty() ? '{' + value(Scanner::Uuid) + '}' : '{' + parent + "}{" + value(Scanner::Uuid) + '}';
    }

    QByteArray text;
    text.reserve(start.size() + valueBytes + 256);
    text += start;
    const QByteArray fill = mapped(value(Scanner::Fill));
    if (found[Scanner::Fill])
        appendAttribute(text, fillName, fill);
    if (found[Scanner::FillOpacity])
        appendAttribute(text, fillOpacityName, mapped(value(Scanner::FillOpacity)));
    if (transformed)
        text += mPolygonHeightText;
    if (!id.isNull())
        appendAttribute(text, idName, id);
    if (found[Scanner::Points])
        appendAttribute(text, pointsName, mapped(value(Scanner::Points)));
    appendAttribute(text, strokeName, fill);
    if (found[Scanner::StrokeOpacity])
        appendAttribute(text, strokeOpacityName, mapped(value(Scanner::StrokeOpacity)));
    if (found[Scanner::StrokeWidth])
        appendAttribute(text, strokeWidthName, mapped(value(Scanner::StrokeWidth)));
    if (transformed)
        text += mPolygonTransformText;
    text += "/>";

    // As zValue reads it.
    if (found[Scanner::ZValue]) {
        if (value(Scanner::ZValue) != mPolygonZText) {
            mPolygonZText = copied(value(Scanner::ZValue));
            mPolygonZ = QString::fromLatin1(mPolygonZText).toDouble();
        }
        mLastZValue = mPolygonZ;
    }
    order.insertText(mLastZValue, text);
    addToStroke(QString::fromLatin1(id));
}

void OvDocumentToIwbConverter::writeStrokeGroups()
{
    static const QByteArray group = iwbPrefix.toLatin1() + ':' + groupElement.toLatin1();
    static const QByteArray member =
        "\n" + QByteArray(8, ' ') + '<' + iwbPrefix.toLatin1() + ':' + recordElement.toLatin1() + ' '
        + refAttribute.toLatin1() + "=\"";
    for (const QString &stroke : qAsConst(mPageStrokeOrder)) {
        const QStringList ids = mPageStrokes.value(stroke);
        QByteArray text = "\n    <" + group + '>';
        bool plain = true;
        for (const QString &id : ids) {
            text += member;
            plain = plain && appendEscaped(text, id);
            text += "\"/>";
        }
        text += "\n    </" + group + '>';
        if (plain) {
            appendToExtendedSection(text);
            continue;
        }
        QDomElement element = createIwbElement(groupElement);
        for (const QString &id : ids) {
            QDomElement reference = createIwbElement(recordElement);
            reference.setAttribute(refAttribute, id);
            element.appendChild(reference);
        }
        appendToExtendedSection(element);
    }
    mPageStrokes.clear();
    mPageStrokeOrder.clear();
}
