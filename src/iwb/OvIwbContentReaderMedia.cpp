/*
 * Turns the text, picture, Flash, sound and video elements of a page into items of mCurrentScene,
 * which must be set before a reader runs. A reader takes the element's attributes, has the scene
 * make the item and hands it to finishItem with its size, place and transform. Those that name a
 * file resolve it through referencedFile first, and one that fails returns false with its reason
 * given, so the element is left out. A text is painted into an SVG drawing, while a text area
 * becomes an HTML text; both walk their runs recursively. Decoded pictures and their running
 * totals are shared by the whole import.
 */
#include "app/OvLogging.h"
#include "iwb/OvIwbContentReader.h"

#include "app/OvFileSystemUtils.h"
#include "documents/OvDocumentFolderNames.h"
#include "iwb/OvIwbNames.h"
#include "scene/OvGraphicsMediaItem.h"
#include "scene/OvGraphicsPixmapItem.h"
#include "scene/OvGraphicsScene.h"
#include "scene/OvGraphicsTextItem.h"
#include "scene/OvGraphicsTextItemDelegate.h"
#include "storage/OvPersistenceManager.h"
#include "web/OvGraphicsW3CWidgetItem.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDebug>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImageReader>
#include <QPainter>
#include <QPalette>
#include <QScreen>
#include <QSvgGenerator>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QUrl>
#include <QUuid>

using namespace OvIwbNames;

// The style of a text and its runs: a run's settings stay in force after it.
struct OvIwbContentReader::TextStyle
{
    // In points, not in the pixels the attribute gives; readTextAttributes converts them.
    qreal fontSize = 12;
    QColor color = QGuiApplication::palette().color(QPalette::WindowText);
    QString family = QStringLiteral("Arial");
    QString stretch = QStringLiteral("normal");
    bool italic = false;
    // On the scale of 0 to 99 that weightOf answers in, where 50 is normal and 75 bold.
    int weight = 50;
    // Kept as an int so that drawTextRuns can join it with the word wrap flag.
    int alignment = Qt::AlignLeft;
    QTransform transform;
    // The extra space below a line in the current font. Whoever changes the font sets it again,
    // since a break adds it to the line's height.
    qreal leading = 0;

    // The font takes whole points, so a fraction is dropped: 18 pixels at 96 dots per inch are
    // 13.5 points and give a font of 13.
    QFont font() const { return QFont(family, int(fontSize), weight, italic); }
};

namespace {

// The class has no tr of its own, so its methods in this file call this one too, and their
// messages share one translation context with those of the helpers.
QString tr(const char *text)
{
    return QCoreApplication::translate("OvIwbContentReader", text);
}

const QString fontSizeAttribute = QStringLiteral("font-size");
const QString fontFamilyAttribute = QStringLiteral("font-family");
const QString fontStretchAttribute = QStringLiteral("font-stretch");
const QString fontStyleAttribute = QStringLiteral("font-style");
const QString fontWeightAttribute = QStringLiteral("font-weight");
const QString textAlignAttribute = QStringLiteral("text-align");
const QString flashMimeType = QStringLiteral("application/x-shockwave-flash");

// The toolkit's font weight of a font-weight value; -1 for any other.
int weightOf(const QString &value)
{
    // Numeric weights such as "700" are not in the table. They give -1, as does the empty text of
    // a missing attribute, and the callers then keep the weight in force.
    static const QHash<QString, int> weights{{QStringLiteral("normal"), 50}, {QStringLiteral("light"), 25},
                                             {QStringLiteral("demibold"), 63}, {QStringLiteral("bold"), 75},
                                             {QStringLiteral("black"), 87}};
    return weights.value(value, -1);
}

// The toolkit's alignment of a text-align value; -1 for any other.
int alignmentOf(const QString &value, bool justify)
{
    if (value == QLatin1String("middle") || value == QLatin1String("center"))
        return Qt::AlignHCenter;
    if (value == QLatin1String("start"))
        return Qt::AlignLeft;
    if (value == QLatin1String("end"))
        return Qt::AlignRight;
    // Only the text areas ask for this. For a drawn text "justify" counts as unknown and leaves
    // the alignment as it was.
    if (justify && value == QLatin1String("justify"))
        return Qt::AlignJustify;
    return -1;
}

// The whole text of an element, its runs' included, as one string.
QString allText(const QDomNode &node)
{
    QString text;
    // Goes down into each child that is not text itself. A break has no text inside, so the lines
    // of a broken text are joined into one.
    for (QDomNode child = node.firstChild(); !child.isNull(); child = child.nextSibling())
        text += child.isText() || child.isCDATASection() ? child.nodeValue() : allText(child);
    return text;
}

// A picture file, not decoded when it states a size of more pixels than
// maximumPixels: a few bytes can claim gigabytes. A null picture, why
// saying so, when it is not read.
QImage readPicture(const QString &path, qint64 maximumPixels, QString *why)
{
    // The bytes are bounded before any decoder sees them, and they must outlive the buffer and the
    // reader, which work on them in place.
    QByteArray bytes;
    if (!OvFileSystemUtils::readRegularFile(path, OvFileSystemUtils::maximumPictureBytes, bytes)) {
        *why = tr("its file could not be read or is larger than %1 MB")
                   .arg(OvFileSystemUtils::maximumPictureBytes / (1024 * 1024));
        return QImage();
    }
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // Asks for the size the picture states, without decoding its pixels.
    const QSize size = reader.size();
    // Multiplied in 64 bits, as 65536 x 65536 would overflow an int. With the limit of 67108864
    // pixels, 8192 x 8192 still passes and 8193 x 8192 does not.
    if (size.isValid() && qint64(size.width()) * size.height() > maximumPixels) {
        *why = tr("it declares %1 x %2 pixels, more than the %3 pixels a picture may have")
                   .arg(size.width())
                   .arg(size.height())
                   .arg(maximumPixels);
        return QImage();
    }
    // A picture whose size cannot be told beforehand is not decoded at all, since the check above
    // could not bound it.
    const QImage picture = size.isValid() ? reader.read() : QImage();
    if (picture.isNull())
        *why = tr("its file is no picture the program can read");
    return picture;
}

} // namespace

// Changes only what the element states, so that a run inherits the rest from the text or run
// before it. The caller must still hand the new font and colour to its painter.
void OvIwbContentReader::readTextAttributes(const QDomElement &element, TextStyle &style) const
{
    if (element.hasAttribute(fontSizeAttribute)) {
        // Pixels, turned into points.
        style.fontSize = OvIwbContentReader::numberOf(element, fontSizeAttribute) * 72
                         / QGuiApplication::primaryScreen()->physicalDotsPerInchY();
    }
    if (element.hasAttribute(fillAttribute))
        style.color = colorFromString(element.attribute(fillAttribute));
    if (element.hasAttribute(fontFamilyAttribute))
        style.family = element.attribute(fontFamilyAttribute);
    if (element.hasAttribute(fontStretchAttribute))
        style.stretch = element.attribute(fontStretchAttribute);
    // Any other value, "normal" included, turns italics off again within an italic text.
    if (element.hasAttribute(fontStyleAttribute))
        style.italic = element.attribute(fontStyleAttribute) == QLatin1String("italic");
    // A missing attribute reads as empty text, which gives -1 here and for the alignment below, so
    // neither needs a check of its own.
    const int weight = weightOf(element.attribute(fontWeightAttribute));
    if (weight >= 0)
        style.weight = weight;
    const int alignment = alignmentOf(element.attribute(textAlignAttribute), false);
    if (alignment >= 0)
        style.alignment = alignment;
    if (element.hasAttribute(transformAttribute))
        style.transform = transformFromString(element.attribute(transformAttribute), nullptr);
}

// Draws the runs in document order. The style, the last run's rectangle and the pen's place are
// references shared with the nested calls, so the text after a tspan goes on where the tspan ended
// and in its style.
void OvIwbContentReader::drawTextRuns(const QDomNode &element, QPainter &painter, TextStyle &style,
                                      QRectF &lastRun, qreal &x, qreal &y, qreal width, qreal height) const
{
    for (QDomNode child = element.firstChild(); !child.isNull(); child = child.nextSibling()) {
        if (child.isElement() && child.toElement().localName() == tspanElement) {
            readTextAttributes(child.toElement(), style);
            // The painter keeps its own font and pen, so both are set again before the nested runs
            // are measured and drawn.
            painter.setFont(style.font());
            painter.setPen(style.color);
            style.leading = QFontMetricsF(style.font()).leading();
            drawTextRuns(child, painter, style, lastRun, x, y, width, height);
        } else if (child.isText() || child.isCDATASection()) {
            const QString run = child.nodeValue().trimmed();
            const int flags = style.alignment | Qt::TextWordWrap;
            // Measured before drawing, with the same flags: the height bounds the rectangle drawn
            // into, and the right edge is where the next run begins. A run at 0 that takes 40
            // makes the next one start at 40.
            const QRectF taken = painter.boundingRect(QRectF(x, y, width, height - y), flags, run);
            painter.drawText(QRect(int(x), int(y), int(width), int(taken.height())), flags, run);
            x = taken.x() + taken.width();
            lastRun = taken;
        } else if (child.isElement() && child.toElement().localName() == tbreakElement) {
            // Moves down by the height of the last run, not of the tallest one in the line. As the
            // rectangle is then cleared, a second break in a row adds only the leading.
            y += lastRun.height() + style.leading;
            x = 0;
            lastRun = QRectF();
        }
    }
}

// Makes a drawing just large enough for the text on one line, paints the runs into it and places
// the SVG item made of it.
bool OvIwbContentReader::parseText(const QDomElement &element)
{
    const qreal x = OvIwbContentReader::numberOf(element, xAttribute);
    const qreal y = OvIwbContentReader::numberOf(element, yAttribute);
    TextStyle style;
    readTextAttributes(element, style);
    const QFontMetricsF metrics(style.font());
    // One line high: what follows a break lies below the drawing.
    const qreal height = metrics.height();
    // Measured in the element's own font, before any run changes it, with 5 units to spare so that
    // rounding does not wrap the last word.
    const qreal width = metrics.horizontalAdvance(allText(element)) + 5;
    {
        // The block ends the painting before addDrawing reads the temporary file. The painter is
        // declared after the generator it draws on, so it is destroyed first.
        std::unique_ptr<QSvgGenerator> generator = createSvgGenerator(width, height);
        QPainter painter(generator.get());
        painter.setFont(style.font());
        painter.setPen(style.color);
        style.leading = metrics.leading();
        QRectF lastRun;
        qreal runX = 0;
        qreal runY = 0;
        drawTextRuns(element, painter, style, lastRun, runX, runY, width, height);
    }
    // A text is moved by its own transform only, and not turned.
    const QTransform translation = style.transform;
    // The translation is added to the place here, so the transform is passed on empty, or the move
    // would count twice. A text at x 10 with "translate(5,0)" lands at 15.
    return finishItem(element, addDrawing(), width, height, x + translation.dx(), y + translation.dy(), QString());
}

void OvIwbContentReader::readTextBlockFormat(const QDomElement &element, QTextBlockFormat &format)
{
    // Has to come before text-align: the mere presence of font-stretch justifies the block, and an
    // alignment the element states then overrides it.
    if (element.hasAttribute(fontStretchAttribute))
        format.setAlignment(Qt::AlignJustify);
    const int alignment = alignmentOf(element.attribute(textAlignAttribute), true);
    if (alignment >= 0)
        format.setAlignment(Qt::Alignment(alignment));
}

void OvIwbContentReader::readTextCharFormat(const QDomElement &element, QTextCharFormat &format)
{
    if (element.hasAttribute(fontSizeAttribute)) {
        // Taken as points as it stands, without the conversion from pixels that drawn texts need:
        // "18pt" and "18" both give 18. Text that is no number gives 0, and the size in force
        // stays.
        QString size = element.attribute(fontSizeAttribute);
        const qreal points = boundedNumber(size.remove(QStringLiteral("pt")).toDouble());
        // A size of no points is none the toolkit keeps.
        if (points > 0)
            format.setFontPointSize(points);
    }
    if (element.hasAttribute(fillAttribute)) {
        const QColor color = colorFromString(element.attribute(fillAttribute));
        // An unreadable colour leaves the one in force instead of replacing it with an invalid
        // brush.
        if (color.isValid())
            format.setForeground(QBrush(color));
    }
    if (element.hasAttribute(fontFamilyAttribute))
        format.setFontFamily(element.attribute(fontFamilyAttribute));
    if (element.hasAttribute(fontStyleAttribute))
        format.setFontItalic(element.attribute(fontStyleAttribute) == QLatin1String("italic"));
    const int weight = weightOf(element.attribute(fontWeightAttribute));
    if (weight >= 0)
        format.setFontWeight(weight);
}

// The counterpart of drawTextRuns for a text document. Both formats are references, so what a
// tspan sets stays in force for the text after it, at the outer levels too.
void OvIwbContentReader::insertTextRuns(const QDomNode &element, QTextCursor &cursor, QTextBlockFormat &blockFormat,
                                        QTextCharFormat &charFormat)
{
    for (QDomNode child = element.firstChild(); !child.isNull(); child = child.nextSibling()) {
        if (child.isElement() && child.toElement().localName() == tspanElement) {
            readTextBlockFormat(child.toElement(), blockFormat);
            readTextCharFormat(child.toElement(), charFormat);
            // A block format belongs to the whole paragraph, so the alignment of a tspan also
            // applies to the text already inserted in the same paragraph.
            cursor.setBlockFormat(blockFormat);
            cursor.setCharFormat(charFormat);
            insertTextRuns(child, cursor, blockFormat, charFormat);
        } else if (child.isText() || child.isCDATASection()) {
            // Trimmed because insertText makes a new paragraph of a line break, and the layout of
            // the XML may leave some at either end of a run.
            cursor.insertText(child.nodeValue().trimmed(), charFormat);
        } else if (child.isElement() && child.toElement().localName() == tbreakElement) {
            // The new paragraph takes over the current block and character formats, so the
            // alignment survives the break.
            cursor.insertBlock();
        }
    }
}

// Builds the text in a temporary document, whose HTML carries the formats of its runs to the
// scene's text item.
bool OvIwbContentReader::parseTextArea(const QDomElement &element)
{
    const qreal x = OvIwbContentReader::numberOf(element, xAttribute);
    const qreal y = OvIwbContentReader::numberOf(element, yAttribute);
    const qreal width = OvIwbContentReader::numberOf(element, widthAttribute);
    const qreal height = OvIwbContentReader::numberOf(element, heightAttribute);
    // Defaults first, then the element's own attributes, then those of its runs, each overriding
    // only what it states.
    QTextBlockFormat blockFormat;
    blockFormat.setAlignment(Qt::AlignLeft);
    QTextCharFormat charFormat;
    charFormat.setFontPointSize(12);
    charFormat.setForeground(QBrush(QGuiApplication::palette().color(QPalette::WindowText)));
    charFormat.setFontFamily(QStringLiteral("Arial"));
    charFormat.setFontItalic(false);
    charFormat.setFontWeight(50);
    readTextBlockFormat(element, blockFormat);
    readTextCharFormat(element, charFormat);

    QTextDocument document;
    document.setPlainText(QString());
    QTextCursor cursor(&document);
    cursor.setBlockFormat(blockFormat);
    cursor.setCharFormat(charFormat);
    insertTextRuns(element, cursor, blockFormat, charFormat);

    OvGraphicsTextItem *item = mCurrentScene->addHtmlText(document.toHtml(), QPointF(0, 0));
    item->resize(width, height);
    // Read-only until a record says otherwise.
    if (auto *delegate = qobject_cast<OvGraphicsTextItemDelegate *>(item->delegate()))
        delegate->setEditable(false);
    return finishItem(element, item, width, height, x, y, element.attribute(transformAttribute));
}

// Without an href it answers true and does not touch path, so a caller must pass in an empty one
// and decide itself what an element without a file means.
bool OvIwbContentReader::referencedFile(const QDomElement &element, QString *path)
{
    if (!element.hasAttribute(hrefAttribute))
        return true;
    *path = packageFile(element.attribute(hrefAttribute));
    // A file out of the package's folder counts as missing.
    if (path->isEmpty() || !QFileInfo(*path).isFile()) {
        qCDebug(lcIwb) << "can't load file" << mContentFolder + QLatin1Char('/') + element.attribute(hrefAttribute)
                 << "maybe file corrupted";
        path->clear();
        // Set before the false, so that a caller can return at once without giving a reason of its
        // own.
        mRefusal = tr("its file is missing from the package or lies outside it");
        return false;
    }
    return true;
}

// Decodes a picture at its first use and takes it from mPictures for every later element with the
// same path. An element without an href gets an item with an empty picture and an empty stored
// name.
bool OvIwbContentReader::parseImage(const QDomElement &element)
{
    QPixmap picture;
    QString path;
    if (!referencedFile(element, &path))
        return false;
    if (!path.isEmpty()) {
        if (!mPictures.contains(path)) {
            QString why;
            const QImage read = readPicture(path, maximumPicturePixels, &why);
            if (read.isNull()) {
                qCDebug(lcIwb) << "can't create pixmap for file" << path << "maybe format does not supported";
                // Leaves out this element alone. Nothing is remembered of the failure, so another
                // element naming the file tries it again.
                return refuse(why);
            }
            // Counts each file once, however many items show it. Four pictures of 8192 x 8192 just
            // reach the limit of 268435456 pixels; anything more ends the whole import, not just
            // this element.
            mDecodedPixels += qint64(read.width()) * read.height();
            if (mDecodedPixels > maximumImportPixels)
                return refuseImport(tr("The pictures of the package take more than %L1 pixels once decoded, more "
                                       "than one import may hold.")
                                        .arg(maximumImportPixels));
            mPictures.insert(path, QPixmap::fromImage(read));
            // Every item showing it names the one file the document stores.
            mPictureFiles.insert(path, OvDocumentFolderNames::imagesFolder + QLatin1Char('/')
                                           + QUuid::createUuid().toString() + QStringLiteral(".png"));
            // Counts the size of the file in the package, once for each picture.
            mStoredPictureBytes += QFileInfo(path).size();
            if (mStoredPictureBytes > maximumStoredPictureBytes)
                return refuseImport(tr("The pictures of the package would take more than %1 MB in the document.")
                                        .arg(maximumStoredPictureBytes / (1024 * 1024)));
        }
        // A copied QPixmap shares its pixels, so repeated use of a picture costs no further
        // decoded memory.
        picture = mPictures.value(path);
    }
    // The item holds the picture's pixels: the file is not copied.
    OvGraphicsPixmapItem *item = mCurrentScene->addPixmap(picture, nullptr, QPointF(0, 0), 1, false);
    item->setStoredFile(mPictureFiles.value(path));
    return finishItem(element, item, OvIwbContentReader::numberOf(element, widthAttribute), OvIwbContentReader::numberOf(element, heightAttribute),
                      OvIwbContentReader::numberOf(element, xAttribute), OvIwbContentReader::numberOf(element, yAttribute), element.attribute(transformAttribute));
}

// Wraps the Flash file in a widget written to the temporary folder and shows that widget on the
// page. Each step that fails leaves out this element only.
bool OvIwbContentReader::parseFlash(const QDomElement &element)
{
    QString path;
    if (!referencedFile(element, &path))
        return false;
    const QUrl source = path.isEmpty() ? QUrl() : QUrl::fromLocalFile(path);
    if (!mTempFlashFolder.exists()) {
        qCDebug(lcIwb) << "Can't create temporary directory to put flash";
        return refuse(tr("no temporary folder could be made for it"));
    }
    const QString package = OvGraphicsW3CWidgetItem::writePluginWrapperWidget(
        path, mTempFlashFolder, flashMimeType, QSize(int(mViewBox.width()), int(mViewBox.height())), QString());
    // Without a wrapper for the kind there is no widget to show: the element
    // is passed by.
    if (package.isEmpty()) {
        qCDebug(lcIwb) << "no widget wrapper for" << flashMimeType;
        return refuse(tr("the program has no player for Flash"));
    }
    OvGraphicsW3CWidgetItem *item = mCurrentScene->addW3CWidget(QUrl::fromLocalFile(package), QPointF(0, 0));
    if (!item)
        return refuse(tr("no widget could be made of it"));
    // The widget is loaded from its wrapper, so the file of the package it came from is recorded
    // separately.
    item->setSourceUrl(source);
    return finishItem(element, item, OvIwbContentReader::numberOf(element, widthAttribute), OvIwbContentReader::numberOf(element, heightAttribute),
                      OvIwbContentReader::numberOf(element, xAttribute), OvIwbContentReader::numberOf(element, yAttribute), element.attribute(transformAttribute));
}

// The element names the file and is the one finishItem registers, while placed gives the position
// and the transform. They differ for a sound, which lies where its picture does.
bool OvIwbContentReader::parseMedia(const QDomElement &element, const QDomElement &placed, const QString &subfolder,
                                    bool video)
{
    QString path;
    if (!referencedFile(element, &path))
        return false;
    // The item bears the uuid under which its file is stored.
    const QUuid uuid = QUuid::createUuid();
    QString stored;
    if (path.isEmpty())
        return refuse(tr("it names no file"));
    // Copied before the item is made, because the item plays the document's copy and not the file
    // in the package.
    if (!OvPersistenceManager::instance()->copyFileIntoDocument(mCurrentScene->document(), path, subfolder, uuid,
                                                                stored))
        return refuse(tr("its file could not be copied into the document"));
    const QUrl url = QUrl::fromLocalFile(stored);
    OvGraphicsMediaItem *item = video ? mCurrentScene->addVideo(url, false, QPointF(0, 0))
                                      : mCurrentScene->addAudio(url, false, QPointF(0, 0));
    if (!item)
        return refuse(tr("no player could be made of it"));
    // Its own size, scaled as the page is.
    const QRectF natural = item->boundingRect();
    // The uuid must be handed on: without one finishItem would give the item a new uuid, and it
    // would no longer match its stored file.
    return finishItem(element, item, natural.width(), natural.height(), OvIwbContentReader::numberOf(placed, xAttribute),
                      OvIwbContentReader::numberOf(placed, yAttribute), placed.attribute(transformAttribute), uuid);
}

bool OvIwbContentReader::parseAudioLink(const QDomElement &element)
{
    // The link takes the place of the picture it holds.
    return parseMedia(element, element.firstChild().toElement(), OvDocumentFolderNames::audiosFolder, false);
}

bool OvIwbContentReader::parseVideo(const QDomElement &element)
{
    const QString href = element.attribute(hrefAttribute);
    // Flash comes as a video element too and is told apart by its reference alone, case included:
    // "flash/a.swf" becomes a widget, "videos/a.mp4" a player.
    if (href.startsWith(QLatin1String("flash/")) && href.endsWith(QLatin1String(".swf")))
        return parseFlash(element);
    return parseMedia(element, element, OvDocumentFolderNames::videosFolder, true);
}
