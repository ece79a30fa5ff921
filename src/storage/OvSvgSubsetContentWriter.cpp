/*
 * Writes the pictures, drawings, PDF pages, media, widgets and texts of a page as XML elements and
 * stores the content files that these elements refer to in the document's folder. Entry methods
 * narrow a QGraphicsItem to its concrete type and do nothing when that fails; the typed methods
 * behind them write the element. They share mWriter, so the order of calls matters: the attributes
 * of an element must follow its start, before text or a child element. Pictures, drawings, PDF
 * files and widget packages are stored when their file is absent, whereas a widget's snapshot is
 * written anew on each save.
 */
#include "storage/OvSvgSubsetWriter.h"

#include "app/OvFileSystemUtils.h"
#include "app/OvSaveFile.h"
#include "app/OvStringUtils.h"
#include "app/OvTextFunctions.h"
#include "delegates/OvGraphicsItemDelegate.h"
#include "documents/OvDocumentFolderNames.h"
#include "documents/OvDocumentProxy.h"
#include "scene/OvGraphicsItem.h"
#include "scene/OvGraphicsMediaItem.h"
#include "scene/OvGraphicsPDFItem.h"
#include "scene/OvGraphicsPixmapItem.h"
#include "scene/OvGraphicsScene.h"
#include "scene/OvGraphicsSvgItem.h"
#include "scene/OvGraphicsTextItem.h"
#include "storage/OvDocumentFolderUtils.h"
#include "storage/OvSvgSubsetNames.h"
#include "web/OvGraphicsWidgetItem.h"

#include <QBuffer>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <phonon/MediaObject>

using namespace OvSvgSubsetNames;

namespace {

// The namespace of the iframe that writeWidget nests in its foreignObject.
const QString xhtmlNamespaceUri = QStringLiteral("http://www.w3.org/1999/xhtml");
// The value of requiredExtensions on a PDF page, which sets its foreignObject apart from those of
// widgets and texts.
const QString pdfSchemaUri = QStringLiteral("http://ns.adobe.com/pdf/1.3/");

// The grown height of a widget that the library lists as kind 16.
constexpr int kind16ExtraHeight = 59;

// Stored means that the file could be opened, also when a later write or commit failed and was
// logged. Callers therefore go on to write the element in that case.
enum class StoreResult { Stored, CannotOpen, NothingToStore };

// Writes a media file of the document aside and renames it into place, so
// that a torn write never leaves a damaged file that later saves would keep.
// Empty bytes are never stored: an empty file would block the real content.
StoreResult storeFile(const QString &path, const QByteArray &bytes)
{
    // Tested before the folder is made and the file opened, so that empty bytes leave no trace on
    // disk.
    if (bytes.isEmpty())
        return StoreResult::NothingToStore;
    // On the first save the folder of the file may not exist yet, and the open below would fail
    // without it.
    QDir().mkpath(QFileInfo(path).path());
    OvSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return StoreResult::CannotOpen;
    // The steps run in order and stop at the first failure: a short write or a failed flush skips
    // the commit, which is the step that puts the new content in place.
    if (file.write(bytes) != bytes.size() || !file.flush() || !file.commit()) {
        // The old state stays on disk; the element still names the file.
        qWarning() << "cannot write" << path;
    }
    return StoreResult::Stored;
}

// Encodes in memory, so that a null image and a failed encoding both come out as empty bytes,
// which storeFile refuses.
QByteArray pngBytes(const QImage &image)
{
    QByteArray bytes;
    if (image.isNull())
        return bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // The encoder may have written part of its data before it failed; that part must not pass for
    // a picture.
    if (!image.save(&buffer, "PNG"))
        bytes.clear();
    return bytes;
}

// Stores the bytes of an embedded file the first time its item is written;
// false, after the warning, when the file cannot be created.
bool storeOnce(const QString &path, const QByteArray &bytes, const QString &kind)
{
    // An existing file is taken as it stands, without a comparison of bytes: changed content under
    // the same name is not written again.
    if (QFileInfo::exists(path))
        return true;
    // Empty content is logged and still gives true. The caller then writes the full element, and
    // the next save tries to store the file again, because it is still absent.
    switch (storeFile(path, bytes)) {
    case StoreResult::CannotOpen:
        qWarning().noquote() << QStringLiteral("cannot open file for writing embeded %1 content ").arg(kind) + path;
        return false;
    case StoreResult::NothingToStore:
        qWarning().noquote() << QStringLiteral("no %1 content to store for ").arg(kind) + path;
        return true;
    case StoreResult::Stored:
        break;
    }
    return true;
}

// Copies a widget package beside its place and renames the copy into it, so
// that a torn copy never stands as the package that later saves keep.
void copyPackage(const QString &packagePath, const QString &target)
{
    // The partial copy has the target's folder, so that the last step is a plain rename.
    const QString partial = target + QStringLiteral(".partial");
    // Leftovers of an interrupted copy would otherwise mix with the files copied now.
    if (QFileInfo::exists(partial))
        OvFileSystemUtils::deleteDir(partial);
    // The chain ends at the first step that fails, also when the package path is no folder, and
    // falls through to the warning and the removal of the partial copy. Nothing but a finished
    // rename returns here.
    if (QFileInfo(packagePath).isDir() && QDir().mkpath(partial) && OvFileSystemUtils::copyDir(packagePath, partial)
        && QDir().rename(partial, target))
        return;
    qWarning() << "cannot copy the widget package" << packagePath;
    OvFileSystemUtils::deleteDir(partial);
}

} // namespace

// Passes on whether the scene counts the item as its background, since imageHref takes the
// document's background name for that item alone.
void OvSvgSubsetAdaptor::OvSvgSubsetWriter::writePixmapItem(QGraphicsItem *item)
{
    if (auto *typed = itemAs<OvGraphicsPixmapItem>(item))
        writePixmap(typed, mScene->isBackgroundObject(item));
}

void OvSvgSubsetAdaptor::OvSvgSubsetWriter::writeSvgItem(QGraphicsItem *item)
{
    if (auto *typed = itemAs<OvGraphicsSvgItem>(item))
        writeSvgDrawing(typed, mScene->isBackgroundObject(item));
}

void OvSvgSubsetAdaptor::OvSvgSubsetWriter::writePdfItem(QGraphicsItem *item)
{
    if (auto *typed = itemAs<OvGraphicsPDFItem>(item))
        writePdfPage(typed);
}

// Anything but audio is written as video, so a further media type would need a branch of its own
// here.
void OvSvgSubsetAdaptor::OvSvgSubsetWriter::writeMediaItem(QGraphicsItem *item)
{
    auto *media = itemAs<OvGraphicsMediaItem>(item);
    if (!media)
        return;
    if (media->mediaType() == OvGraphicsMediaItem::Audio)
        writeAudio(media);
    else
        writeVideo(media);
}

void OvSvgSubsetAdaptor::OvSvgSubsetWriter::writeWidgetItem(QGraphicsItem *item)
{
    if (auto *widget = itemAs<OvGraphicsWidgetItem>(item))
        writeWidget(widget);
}

void OvSvgSubsetAdaptor::OvSvgSubsetWriter::writeTextGraphicsItem(QGraphicsItem *item)
{
    if (auto *typed = itemAs<OvGraphicsTextItem>(item))
        writeTextItem(typed);
}

QString OvSvgSubsetAdaptor::OvSvgSubsetWriter::imagesFolderHref(const QString &name) const
{
    const QString href = OvDocumentFolderNames::imagesFolder + QLatin1Char('/') + name;
    if (!name.isEmpty() && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\'))
        && !documentFilePath(mDocumentPath, href).isEmpty())
        return href;
    return QString();
}

// Gives a background the name from the metadata, with whatever suffix that name has. With no
// document, no name or a refused one, and for other items, the file is named after the item's own
// uuid and the given suffix.
QString OvSvgSubsetAdaptor::OvSvgSubsetWriter::imageHref(QGraphicsItem *item, bool isBackground,
                                                         const QString &suffix) const
{
    if (isBackground && mDocument) {
        // The name comes from the document's metadata, which an imported
        // document brings along: only a plain file name of the images
        // folder is taken.
        const QString name = mDocument->metaData(QStringLiteral("defaultBackgroundImage")).toString();
        if (!name.isEmpty()) {
            const QString href = imagesFolderHref(name);
            if (!href.isEmpty())
                return href;
            qWarning() << "ignoring background image name outside the images folder" << name;
        }
    }
    return OvDocumentFolderNames::imagesFolder + QLatin1Char('/') + OvGraphicsItem::ownUuid(item).toString()
        + QLatin1Char('.') + suffix;
}

// Settles the name first, then sees to the file, then writes the reference. An accepted shared
// file wins over both the background name and the item's uuid.
void OvSvgSubsetAdaptor::OvSvgSubsetWriter::writePixmap(OvGraphicsPixmapItem *item, bool isBackground)
{
    mWriter.writeStartElement(imageElement);
    // A picture shown by many items is stored once, in the file they share.
    const QString images = OvDocumentFolderNames::imagesFolder + QLatin1Char('/');
    // Cuts off the folder and its slash and has the rest checked again. Were the folder called
    // images, images/a.png would be shared, while images/b/a.png leaves a slash in the rest, gives
    // an empty string and leads to imageHref.
    const QString shared =
        item->storedFile().startsWith(images) ? imagesFolderHref(item->storedFile().mid(images.size())) : QString();
    const QString href = shared.isEmpty() ? imageHref(item, isBackground, QStringLiteral("png")) : shared;
    const QString path = mDocumentPath + QLatin1Char('/') + href;
    // Asked before pngBytes, so that a picture already on disk is not encoded again.
    if (!QFileInfo::exists(path)) {
        // A picture that could not be loaded has nothing to store.
        if (storeFile(path, pngBytes(item->pixmap().toImage())) == StoreResult::NothingToStore)
            qWarning() << "no picture to store for" << href;
    }
    mWriter.writeAttribute(xlinkNamespaceUri, hrefAttribute, href);
    OvGraphicsItemDelegate *delegate = item->delegate();
    // An item without a delegate has no action, which is passed on as a null pointer.
    writeItemAction(delegate ? delegate->action() : nullptr);
    writeCommonItemAttributes(item);
    mWriter.writeEndElement();
}

// Stores the bytes the drawing was loaded with instead of a rendering.
void OvSvgSubsetAdaptor::OvSvgSubsetWriter::writeSvgDrawing(OvGraphicsSvgItem *item, bool isBackground)
{
    mWriter.writeStartElement(imageElement);
    // The element name svg doubles as the file suffix here and as the kind in the warnings of
    // storeOnce.
    const QString href = imageHref(item, isBackground, svgElement);
    const QString path = mDocumentPath + QLatin1Char('/') + href;
    // The element is open already, so that giving up has to close it; otherwise the items that
    // follow would nest inside it.
    if (!storeOnce(path, item->fileData(), svgElement)) {
        mWriter.writeEndElement();
        return;
    }
    mWriter.writeAttribute(xlinkNamespaceUri, hrefAttribute, href);
    OvGraphicsItemDelegate *delegate = item->delegate();
    writeItemAction(delegate ? delegate->action() : nullptr);
    writeCommonItemAttributes(item);
    mWriter.writeEndElement();
}

// The file is named by fileUuid, not by the item, so that items with the same fileUuid refer to
// one stored file. The fragment tells the pages apart: page 3 gives a reference that ends in
// .pdf#page=3.
void OvSvgSubsetAdaptor::OvSvgSubsetWriter::writePdfPage(OvGraphicsPDFItem *item)
{
    mWriter.writeStartElement(foreignObjectElement);
    mWriter.writeAttribute(QStringLiteral("requiredExtensions"), pdfSchemaUri);
    const QString file =
        OvDocumentFolderNames::objectsFolder + QLatin1Char('/') + item->fileUuid().toString() + QStringLiteral(".pdf");
    const QString path = mDocumentPath + QLatin1Char('/') + file;
    if (!storeOnce(path, item->fileData(), QStringLiteral("pdf"))) {
        mWriter.writeEndElement();
        return;
    }
    mWriter.writeAttribute(xlinkNamespaceUri, hrefAttribute,
                           file + QStringLiteral("#page=") + QString::number(item->pageNumber()));
    writeCommonItemAttributes(item);
    mWriter.writeEndElement();
}

void OvSvgSubsetAdaptor::OvSvgSubsetWriter::writeAudio(OvGraphicsMediaItem *item)
{
    writeMedia(item, audioElement);
}

void OvSvgSubsetAdaptor::OvSvgSubsetWriter::writeVideo(OvGraphicsMediaItem *item)
{
    writeMedia(item, videoElement);
}

void OvSvgSubsetAdaptor::OvSvgSubsetWriter::writeMedia(OvGraphicsMediaItem *item, const QString &elementName)
{
    mWriter.writeStartElement(elementName);
    writeCommonItemAttributes(item);
    const Phonon::MediaObject *media = item->mediaObject();
    // A position is kept for a medium that is paused before its end. It counts in milliseconds.
    if (media && media->state() == Phonon::PausedState && media->remainingTime() > 0)
        mWriter.writeAttribute(OvDocumentProxy::documentNamespaceUri, positionAttribute,
                               QString::number(media->currentTime()));
    // A local file keeps the root of its absolute path, and a relative one
    // stays relative.
    const QUrl url = item->mediaFileUrl();
    QString href = url.isLocalFile() ? url.toLocalFile() : OvFileSystemUtils::removeLocalFilePrefix(url.toString());
    if (!mDocumentPath.isEmpty() && href.startsWith(mDocumentPath))
        href.remove(mDocumentPath + QLatin1Char('/'));
    mWriter.writeAttribute(xlinkNamespaceUri, hrefAttribute, href);
    mWriter.writeEndElement();
}

// Brings a local package into the document, then writes a foreignObject with an iframe, the
// preferences and the datastore entries. A kind 16 widget is larger between the two resize calls,
// so no return may come between them.
void OvSvgSubsetAdaptor::OvSvgSubsetWriter::writeWidget(OvGraphicsWidgetItem *item)
{
    const QString &ov = OvDocumentProxy::documentNamespaceUri;
    const QString uuid = toCanonicalUuid(item->uuid());
    QString url = item->widgetUrl().toString();
    if (url.startsWith(QLatin1String("file://"))) {
        const QString packagePath = item->widgetUrl().toLocalFile();
        // The package takes the widget's uuid in braces and keeps the suffix of the original; the
        // snapshot further down uses the uuid without these added braces.
        const QString relative = OvDocumentFolderNames::widgetsFolder + QStringLiteral("/{") + uuid
                                 + QStringLiteral("}.") + QFileInfo(packagePath).suffix();
        const QString target = mDocumentPath + QLatin1Char('/') + relative;
        // An existing package is kept, so that a widget which already runs from this place is not
        // copied onto itself.
        if (!QFileInfo::exists(target))
            copyPackage(packagePath, target);
        // From here on the address is relative to the document, for the foreignObject as well as
        // for the iframe.
        url = relative;
    }
    mWriter.writeStartElement(foreignObjectElement);
    mWriter.writeAttribute(ov, srcAttribute, url);
    const bool grows = item->isKind16LibraryEntry();
    // A widget 200 high counts as 259 for the common attributes, the snapshot and the iframe, and
    // returns to 200 afterwards.
    if (grows)
        item->resize(item->size().width(), item->size().height() + kind16ExtraHeight);
    writeCommonItemAttributes(item);
    if (item->isFrozen())
        mWriter.writeAttribute(ov, frozenAttribute, QStringLiteral("true"));

    // The snapshot is taken afresh every time; a picture that cannot be
    // painted leaves the stored one.
    storeFile(mDocumentPath + QLatin1Char('/') + OvDocumentFolderNames::widgetsFolder + QLatin1Char('/') + uuid
                  + QStringLiteral(".png"),
              pngBytes(item->takeSnapshot().toImage()));

    // Read while the widget still has its grown size, so that the iframe agrees with the
    // attributes above.
    const QRectF bounds = item->boundingRect();
    mWriter.writeStartElement(xhtmlNamespaceUri, QStringLiteral("iframe"));
    mWriter.writeAttribute(styleAttribute, QStringLiteral("border: none"));
    mWriter.writeAttribute(widthAttribute, toGeneralText(bounds.width()));
    mWriter.writeAttribute(heightAttribute, toGeneralText(bounds.height()));
    if (grows)
        item->resize(item->size().width(), item->size().height() - kind16ExtraHeight);
    const QString startFile = item->startFile();
    // A start file with an http address stands alone. Another name is joined to the widget's
    // address, as in url/index.html.
    mWriter.writeAttribute(srcAttribute, startFile.startsWith(QLatin1String("http://"))
                                                      ? startFile
                                                      : url + QLatin1Char('/') + startFile);
    mWriter.writeEndElement();

    // QMap runs through its keys in sorted order, so that equal preferences give equal text on
    // each save.
    const QMap<QString, QString> preferences = item->preferences();
    for (auto it = preferences.constBegin(); it != preferences.constEnd(); ++it) {
        mWriter.writeStartElement(ov, preferenceElement);
        mWriter.writeAttribute(keyAttribute, it.key());
        mWriter.writeAttribute(valueAttribute, it.value());
        mWriter.writeEndElement();
    }
    const QMap<QString, QString> entries = item->datastoreEntries();
    for (auto it = entries.constBegin(); it != entries.constEnd(); ++it) {
        mWriter.writeStartElement(ov, datastoreEntryElement);
        mWriter.writeAttribute(keyAttribute, it.key());
        mWriter.writeAttribute(valueAttribute, it.value());
        mWriter.writeEndElement();
    }
    mWriter.writeEndElement();
}

void OvSvgSubsetAdaptor::OvSvgSubsetWriter::writeTextItem(OvGraphicsTextItem *item)
{
    const QString &ov = OvDocumentProxy::documentNamespaceUri;
    mWriter.writeStartElement(foreignObjectElement);
    mWriter.writeAttribute(ov, typeAttribute, QStringLiteral("text"));
    OvGraphicsItemDelegate *delegate = item->delegate();
    writeItemAction(delegate ? delegate->action() : nullptr);
    writeCommonItemAttributes(item);
    mWriter.writeAttribute(ov, widthAttribute, QStringLiteral("%1").arg(item->textWidth()));
    mWriter.writeAttribute(ov, heightAttribute, QStringLiteral("%1").arg(item->textHeight()));
    const QColor background = item->backgroundColor();
    // Transparent black stands for no background and writes no attribute.
    if (background != QColor(0, 0, 0, 0))
        mWriter.writeAttribute(ov, backgroundColorAttribute, background.name());
    mWriter.writeAttribute(ov, fillOnDarkBackgroundAttribute, item->colorOnDarkBackground().name());
    mWriter.writeAttribute(ov, fillOnLightBackgroundAttribute, item->colorOnLightBackground().name());

    // Opening the child ends the attributes of the foreignObject; further ones have to be written
    // above this line.
    mWriter.writeStartElement(QStringLiteral("itemTextContent"));
    if (item->isHtmlMode())
        item->changeHTMLMode();
    // XML cannot hold the NUL character, and one left in the text would keep the page from being
    // parsed.
    QString html = stripNulCharacters(item->toHtml());
    if (legacyFontSizes) {
        // Text read from a page of the older font form carries pixel sizes;
        // the point sizes its spans got since would override them.
        static const QRegularExpression pointSizeSpan(QStringLiteral("span style=\"[^\"]*font-size:[^\"]*pt;\""));
        // Matches a style whose last declaration ends in pt; and drops the whole attribute: span
        // style="color:red; font-size:12pt;" becomes plain span.
        html.replace(pointSizeSpan, QStringLiteral("span"));
    }
    // The markup is escaped here, so that the HTML is one text for the XML reader and not a tree
    // of child elements.
    mWriter.writeCharacters(html);
    mWriter.writeEndElement();
    mWriter.writeEndElement();
}
