/*
 * Turns the elements of a stored page that stand for pictures, drawings, PDF pages, media,
 * widgets, texts and groups into items of the scene being read. Each element method works from the
 * start tag under the shared stream reader, builds its item, and hands it to placeItem, which adds
 * it to the scene and lists it by uuid. Groups are read from that list, so their members must have
 * been read before the "groups" element; finished groups wait in a queue until all are read and
 * are then placed together. The widget read last is remembered, because its preferences and
 * datastore entries arrive as elements of their own. What cannot be used is passed over, mostly
 * with a warning, and the rest of the page is still read.
 */
#include "app/OvLogging.h"
#include "storage/OvSvgSubsetReader.h"

#include "app/OvFileSystemUtils.h"
#include "app/OvSetting.h"
#include "app/OvSettings.h"
#include "app/OvStringUtils.h"
#include "app/OvTextFunctions.h"
#include "board/OvBoardServices.h"
#include "delegates/OvGraphicsItemDelegate.h"
#include "documents/OvDocumentFolderNames.h"
#include "documents/OvDocumentProxy.h"
#include "pdf/PDFRenderer.h"
#include "palettes/OvGraphicsItemAction.h"
#include "scene/OvGraphicsGroupContainerItem.h"
#include "scene/OvGraphicsItem.h"
#include "scene/OvGraphicsMediaItem.h"
#include "scene/OvGraphicsPDFItem.h"
#include "scene/OvGraphicsPixmapItem.h"
#include "scene/OvGraphicsScene.h"
#include "scene/OvGraphicsStrokesGroup.h"
#include "scene/OvGraphicsSvgItem.h"
#include "scene/OvGraphicsTextItem.h"
#include "scene/OvGraphicsTextItemDelegate.h"
#include "scene/OvZLayerController.h"
#include "storage/OvDocumentFolderUtils.h"
#include "storage/OvSvgSubsetNames.h"
#include "web/OvGraphicsAppleWidgetItem.h"
#include "web/OvGraphicsW3CWidgetItem.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QTextCharFormat>
#include <QTextCursor>

#include <phonon/MediaObject>

#include <cmath>

using namespace OvSvgSubsetNames;

namespace {


// readGroup calls itself once for each level of nesting, so this bounds the depth of its
// recursion.
constexpr int maxGroupDepth = 64;

// Reads a width or height that is always finite: "120.5" gives 120.5, while an empty text, "12px",
// "nan" or "inf" gives 0. Without the finite test, "nan" would parse successfully and reach the
// resize calls.
float numberOf(const QStringRef &text)
{
    bool ok = false;
    const float value = text.toFloat(&ok);
    return ok && std::isfinite(value) ? value : 0.0f;
}

// The result is above zero in every case, which pageScale relies on when it divides by it.
int desktopMeanDpi()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return 96;
    // Each axis is cut to a whole number before the mean is taken, and the mean is cut again: 96.9
    // and 95.2 become 96 and 95, whose mean is 95.
    const int mean = (int(screen->physicalDotsPerInchX()) + int(screen->physicalDotsPerInchY())) / 2;
    return mean > 0 ? mean : 96;
}

// The folders outside a document from which a page may run a widget: the
// program's and the user's widget libraries.
QStringList libraryWidgetFolders()
{
    return {OvSettings::applicationInteractivesDirectory(), OvSettings::applicationApplicationsLibraryDirectory(),
            OvSettings::userInteractiveDirectory(), OvSettings::userApplicationDirectory(),
            OvSettings::userInteractiveFavoritesDirectory()};
}

} // namespace

// Puts a finished item on the page and makes it findable for the groups. It uses mScene without a
// test, so callers check for a scene first.
void OvSvgSubsetAdaptor::OvSvgSubsetReader::placeItem(QGraphicsItem *item, qreal zValue, const QUuid &uuid,
                                                     bool movable)
{
    // False leaves the movable flag as the item already has it; it does not clear it.
    if (movable)
        item->setFlag(QGraphicsItem::ItemIsMovable, true);
    item->setFlag(QGraphicsItem::ItemIsSelectable, true);
    mScene->addItem(item, true);
    // This count sets what placing the groups costs in the page's read budget.
    ++mItemsOnPage;
    if (zValue != OvZLayerController::invalidZValue())
        OvGraphicsItem::assignZValue(item, zValue);
    // Done before the uuid is read back below, so that the item is listed under the uuid of its
    // element. An element without a uuid leaves the item with its own, and it is listed under that
    // one if it is not null.
    if (!uuid.isNull()) {
        if (auto *ovItem = dynamic_cast<OvItem *>(item))
            ovItem->setUuid(uuid);
    }
    // The members of the page's groups are found here, not by searching
    // the whole page once per member. The first item of a uuid stays.
    const QUuid placed = OvGraphicsItem::ownUuid(item);
    if (!placed.isNull() && !mItemsByUuid.contains(placed))
        mItemsByUuid.insert(placed, item);
}

// The factor from the dots per inch set for the board page to those of this screen: a setting of
// 96 on a screen of 192 gives 0.5. The setting is read as a double, so the division keeps its
// fraction.
qreal OvSvgSubsetAdaptor::OvSvgSubsetReader::pageScale() const
{
    return OvSettings::settings()->boardPageDpi->get().toDouble() / desktopMeanDpi();
}

// Chooses by the text of the href between a pixmap and an SVG drawing. The reader still stands on
// the start tag when readPixmap or readSvgDrawing is called, as both read the same attributes
// again.
void OvSvgSubsetAdaptor::OvSvgSubsetReader::readImageElement(qreal zValue, const QUuid &uuid)
{
    if (!mScene)
        return;
    const QXmlStreamAttributes attributes = mReader.attributes();
    if (!attributes.hasAttribute(xlinkNamespaceUri, hrefAttribute))
        return;
    const QString href = attributes.value(xlinkNamespaceUri, hrefAttribute).toString();
    const bool background = itemAttribute(backgroundAttribute) == QLatin1String("true");
    if (href.contains(QLatin1String("png"))) {
        OvGraphicsPixmapItem *item = readPixmap();
        if (!item)
            return;
        placeItem(item, zValue, uuid, true);
        if (background) {
            // A stored disposition is taken as it is. Without one, a picture larger than the
            // nominal page in either direction gets 1, any other 0: on a page of 1280 by 960, a
            // width of 1600 gives 1, and 1024 by 768 gives 0.
            int disposition = 0;
            if (hasItemAttribute(dispositionAttribute)) {
                disposition = itemAttribute(dispositionAttribute).toInt();
            } else {
                const QSize nominal = mScene->nominalSize();
                if (attributes.value(widthAttribute).toInt() > nominal.width()
                    || attributes.value(heightAttribute).toInt() > nominal.height())
                    disposition = 1;
            }
            mScene->setAsBackgroundObject(item, true, false, disposition);
        }
        item->show();
    } else if (href.contains(svgElement)) {
        OvGraphicsSvgItem *item = readSvgDrawing();
        if (!item)
            return;
        placeItem(item, zValue, uuid, true);
        if (background)
            mScene->setAsBackgroundObject(item, false, false, 0);
        item->show();
    } else {
        qWarning().noquote() << "don't know what to do with href value " + href;
    }
}

// Returns null only when there is no href. A picture whose path is refused still gives an item,
// without a pixmap but with its href and its common attributes, so it keeps its place on the page.
// The caller owns the item until it is placed.
OvGraphicsPixmapItem *OvSvgSubsetAdaptor::OvSvgSubsetReader::readPixmap()
{
    const QXmlStreamAttributes attributes = mReader.attributes();
    if (!attributes.hasAttribute(xlinkNamespaceUri, hrefAttribute)) {
        qWarning() << "cannot make sens of image href value";
        return nullptr;
    }
    const QString href = attributes.value(xlinkNamespaceUri, hrefAttribute).toString();
    auto *item = new OvGraphicsPixmapItem();
    const QString path = documentFilePath(mDocumentPath, href);
    if (path.isEmpty())
        qWarning() << "picture outside the document" << href;
    else
        item->setPixmap(QPixmap::fromImage(OvFileSystemUtils::readPicture(path)));
    // Stored again in the same file, which other items may show too.
    item->setStoredFile(href);
    readCommonItemAttributes(item);
    item->delegate()->setAction(readItemAction());
    return item;
}

// As with pixmaps, a file that is refused does not drop the item: it is built on an empty path and
// still takes its attributes and action.
OvGraphicsSvgItem *OvSvgSubsetAdaptor::OvSvgSubsetReader::readSvgDrawing()
{
    const QXmlStreamAttributes attributes = mReader.attributes();
    if (!attributes.hasAttribute(xlinkNamespaceUri, hrefAttribute)) {
        qWarning() << "cannot make sens of image href value";
        return nullptr;
    }
    const QString href = attributes.value(xlinkNamespaceUri, hrefAttribute).toString();
    QString path = documentFilePath(mDocumentPath, href);
    if (path.isEmpty()) {
        // The path is empty here already, so the item below is built without a file.
        qWarning() << "drawing outside the document" << href;
    } else if (!OvFileSystemUtils::isRegularFile(path)
               || QFileInfo(path).size() > OvFileSystemUtils::maximumPictureBytes) {
        // Something other than a regular file, or a file over the size limit, is turned down
        // before the item gets to open it.
        qWarning() << "drawing not readable" << href;
        path.clear();
    }
    // Opened by its name, so that the pictures it names beside it are found.
    auto *item = new OvGraphicsSvgItem(path);
    readCommonItemAttributes(item);
    item->delegate()->setAction(readItemAction());
    return item;
}

// Sorts the element by three tests in this order: a PDF named in the href, a widget package named
// in the source attribute, then the type "text". Whatever matches none of them is logged and gives
// no item.
void OvSvgSubsetAdaptor::OvSvgSubsetReader::readForeignObjectElement(qreal zValue, const QUuid &uuid)
{
    if (!mScene)
        return;
    // The attributes are taken out before any item is read, because readTextItem moves the reader
    // on and the start tag is then gone.
    const QXmlStreamAttributes attributes = mReader.attributes();
    const QString href = attributes.value(xlinkNamespaceUri, hrefAttribute).toString();
    const QString source = itemAttribute(srcAttribute).toString();
    const QString type = itemAttribute(typeAttribute).toString();
    const bool background = itemAttribute(backgroundAttribute) == QLatin1String("true");
    const float width = numberOf(attributes.value(widthAttribute));
    const float height = numberOf(attributes.value(heightAttribute));

    if (href.contains(QLatin1String(".pdf"))) {
        if (OvGraphicsPDFItem *item = readPdfPage()) {
            // Set after the common attributes have been read, so this scale is the one that stays
            // on the item.
            item->setScale(pageScale());
            placeItem(item, zValue, uuid, true);
            if (background)
                mScene->setAsBackgroundObject(item, false, false, 0);
            item->show();
        }
        // A PDF page ends the run of the widget before it, so that preference elements which
        // follow are not given to that widget.
        mCurrentWidget = nullptr;
        return;
    }
    if (source.contains(QLatin1String(".wdgt")) || source.contains(QLatin1String(".wgt"))) {
        OvGraphicsWidgetItem *widget = nullptr;
        if (source.contains(QLatin1String(".wdgt")))
            widget = readAppleWidget();
        else
            widget = readW3CWidget();
        // Stored even when it is null: the preferences that follow an unreadable widget are then
        // dropped instead of going to the widget before it.
        mCurrentWidget = widget;
        if (!widget)
            return;
        widget->resize(width, height);
        // Widgets are placed without asking for the movable flag, unlike the other items read
        // here.
        placeItem(widget, zValue, uuid, false);
        widget->show();
        return;
    }
    if (type == QLatin1String("text")) {
        OvGraphicsTextItem *item = readTextItem();
        if (!item)
            return;
        // Only texts held in a foreignObject have their size adapted to the screen;
        // readTextElement places its item without this step.
        if (auto *delegate = dynamic_cast<OvGraphicsTextItemDelegate *>(item->delegate()))
            delegate->scaleTextSize(pageScale());
        placeItem(item, zValue, uuid, true);
        item->show();
        return;
    }
    qWarning().noquote() << "Ignoring unknown foreignObject:" << href;
}

// Splits an href such as "folder/{uuid}.pdf#page=3" into the file and page 3; the base name of the
// file gives the uuid under which the renderer is asked for. An href with no page mark, or with
// more than one, gives null.
OvGraphicsPDFItem *OvSvgSubsetAdaptor::OvSvgSubsetReader::readPdfPage()
{
    const QString href = mReader.attributes().value(xlinkNamespaceUri, hrefAttribute).toString();
    const QStringList parts = href.split(QStringLiteral("#page="));
    if (parts.size() != 2) {
        qWarning().noquote() << "invalid pdf href value" << href;
        return nullptr;
    }
    const QString file = parts.at(0);
    const QUuid fileUuid(QFileInfo(file).baseName());
    // Text that is not a number gives page 0.
    const int pageNumber = parts.at(1).toInt();
    const QString path = documentFilePath(mDocumentPath, file);
    if (path.isEmpty())
        qWarning() << "PDF file outside the document" << file;
    PDFRenderer *renderer = PDFRenderer::rendererForUuid(fileUuid, path);
    auto *item = new OvGraphicsPDFItem(renderer, pageNumber);
    readCommonItemAttributes(item);
    return item;
}

void OvSvgSubsetAdaptor::OvSvgSubsetReader::readAudioElement(qreal zValue, const QUuid &uuid)
{
    if (mScene)
        placeMediaItem(readAudio(), zValue, uuid);
}

void OvSvgSubsetAdaptor::OvSvgSubsetReader::readVideoElement(qreal zValue, const QUuid &uuid)
{
    if (mScene)
        placeMediaItem(readVideo(), zValue, uuid);
}

// Common end of audio and video. It takes the null that readMedia returns for an unusable href and
// then places nothing.
void OvSvgSubsetAdaptor::OvSvgSubsetReader::placeMediaItem(OvGraphicsMediaItem *item, qreal zValue,
                                                          const QUuid &uuid)
{
    if (!item)
        return;
    placeItem(item, zValue, uuid, true);
    item->show();
    // Started and paused at once, so that the media is left in pause when the page opens rather
    // than playing.
    if (Phonon::MediaObject *media = item->mediaObject()) {
        media->play();
        media->pause();
    }
}

OvGraphicsMediaItem *OvSvgSubsetAdaptor::OvSvgSubsetReader::readAudio()
{
    return readMedia(OvDocumentFolderNames::audiosFolder);
}

OvGraphicsMediaItem *OvSvgSubsetAdaptor::OvSvgSubsetReader::readVideo()
{
    return readMedia(OvDocumentFolderNames::videosFolder);
}

// Audio and video differ only in the media folder they are looked for in. Unlike a picture, a
// media element whose path is refused gives no item at all.
OvGraphicsMediaItem *OvSvgSubsetAdaptor::OvSvgSubsetReader::readMedia(const QString &folderName)
{
    const QXmlStreamAttributes attributes = mReader.attributes();
    if (!attributes.hasAttribute(xlinkNamespaceUri, hrefAttribute)) {
        qWarning().noquote() << QStringLiteral("cannot make sens of %1 href value")
                                    .arg(folderName == OvDocumentFolderNames::videosFolder ? videoElement
                                                                               : audioElement);
        return nullptr;
    }
    const QString href = attributes.value(xlinkNamespaceUri, hrefAttribute).toString();
    // The file is taken from this document's media folder, also when the
    // href names the media folder of another document folder.
    const QString joined = mDocumentPath + QLatin1Char('/') + href;
    // The last occurrence counts, so that a folder of the same name higher up in the document's
    // own path is not taken. With a folder named "videos", document "/docs/A" and href
    // "../B/videos/x.mp4", the relative path becomes "videos/x.mp4" and is looked up in A. When
    // the folder name does not occur, the href is used unchanged.
    const int folderAt = joined.lastIndexOf(folderName);
    const QString relative = folderAt >= 0 ? joined.mid(folderAt) : href;
    const QString path = documentFilePath(mDocumentPath, relative);
    if (path.isEmpty()) {
        qWarning() << "media file outside the document" << href;
        return nullptr;
    }
    auto *item = new OvGraphicsMediaItem(QUrl::fromLocalFile(path));
    // The item is the receiver, so Qt drops the connection when the item is destroyed.
    QObject::connect(OvBoardServices::instance(), &OvBoardServices::activeSceneChanged, item,
                     &OvGraphicsMediaItem::activeSceneChanged);
    readCommonItemAttributes(item);
    // A missing or unreadable position gives 0, the start of the media.
    item->setInitialPosition(itemAttribute(positionAttribute).toLongLong());
    return item;
}

// Gives the local path of a widget package, or an empty string when it may not be run from there.
// A relative source is resolved in the document; a path from the root or a file URL must lie
// within one of the widget libraries.
QString OvSvgSubsetAdaptor::OvSvgSubsetReader::widgetPackagePath(const QString &source) const
{
    const QString normalized = OvFileSystemUtils::normalizeFilePath(source);
    const QUrl url(normalized);
    // A path such as "/lib/x.wgt" has no scheme, so QUrl calls it relative; the test for the
    // leading slash keeps it out of the branch for the document.
    if (url.isRelative() && !normalized.startsWith(QLatin1Char('/'))) {
        const QString path = documentFilePath(mDocumentPath, normalized);
        if (path.isEmpty())
            qWarning() << "widget outside the document" << source;
        return path;
    }
    // An absolute package runs its pages with the board's bridge: only the
    // widget libraries are trusted, never a remote address.
    const QString path = QDir::cleanPath(url.isLocalFile() ? url.toLocalFile() : normalized);
    // A source with any other scheme, such as http, skips the folder search and ends at the
    // warning.
    if (url.isLocalFile() || url.isRelative()) {
        // The canonical path has links and ".." resolved, so the comparison is between real places
        // on disk. It is empty for a package that does not exist, which then matches no folder.
        const QString canonical = QFileInfo(path).canonicalFilePath();
        const QStringList folders = libraryWidgetFolders();
        for (const QString &folder : folders) {
            const QString canonicalFolder = QFileInfo(folder).canonicalFilePath();
            // A library folder that does not exist has an empty canonical path and is passed over.
            // The folder itself is no package; only what lies below it matches.
            if (!canonical.isEmpty() && !canonicalFolder.isEmpty() && canonical != canonicalFolder
                && isSubPathOf(canonical, canonicalFolder))
                return canonical;
        }
    }
    qWarning() << "widget outside the document and the widget libraries" << source;
    return QString();
}

QString OvSvgSubsetAdaptor::OvSvgSubsetReader::readWidgetPackagePath()
{
    if (!hasItemAttribute(srcAttribute)) {
        qWarning() << "cannot make sens of widget src value";
        return QString();
    }
    return widgetPackagePath(itemAttribute(srcAttribute).toString());
}

OvGraphicsAppleWidgetItem *OvSvgSubsetAdaptor::OvSvgSubsetReader::readAppleWidget()
{
    const QString path = readWidgetPackagePath();
    if (path.isEmpty())
        return nullptr;
    auto *item = new OvGraphicsAppleWidgetItem(QUrl::fromLocalFile(path));
    readCommonItemAttributes(item);
    return item;
}

// The package path is settled first, so a refused widget costs no snapshot read. The snapshot is a
// picture named after the widget's uuid in the document's widget folder.
OvGraphicsW3CWidgetItem *OvSvgSubsetAdaptor::OvSvgSubsetReader::readW3CWidget()
{
    const QString path = readWidgetPackagePath();
    if (path.isEmpty())
        return nullptr;
    auto *item = new OvGraphicsW3CWidgetItem(QUrl::fromLocalFile(path));
    // The snapshot name is made from the parsed uuid, never the raw text.
    const QUuid widgetUuid(itemAttribute(uuidAttribute).toString());
    // Text that is no uuid parses as null, and then no file is looked for.
    if (!widgetUuid.isNull()) {
        const QPixmap snapshot = QPixmap::fromImage(OvFileSystemUtils::readPicture(
            mDocumentPath + QLatin1Char('/') + OvDocumentFolderNames::widgetsFolder + QLatin1Char('/')
                + toCanonicalUuid(widgetUuid) + QStringLiteral(".png"),
            OvGraphicsWidgetItem::maximumSnapshotPixels));
        // A widget is frozen only when its snapshot could be read, since the picture has to be set
        // before freezing. If the file is gone, the widget stays live even when the page says it
        // was frozen.
        if (!snapshot.isNull()) {
            item->setSnapshot(snapshot);
            if (itemAttribute(frozenAttribute) == QLatin1String("true"))
                item->freeze();
        }
    }
    readCommonItemAttributes(item);
    return item;
}

// The entry goes to the widget of the last widget element, so preferences must follow their widget
// in the page. With no current widget they are ignored.
void OvSvgSubsetAdaptor::OvSvgSubsetReader::readPreferenceElement(qreal, const QUuid &)
{
    if (mCurrentWidget)
        mCurrentWidget->setPreference(mReader.attributes().value(keyAttribute).toString(),
                                      mReader.attributes().value(valueAttribute).toString());
}

void OvSvgSubsetAdaptor::OvSvgSubsetReader::readDatastoreEntryElement(qreal, const QUuid &)
{
    if (mCurrentWidget)
        mCurrentWidget->setDatastoreEntry(mReader.attributes().value(keyAttribute).toString(),
                                          mReader.attributes().value(valueAttribute).toString());
}

void OvSvgSubsetAdaptor::OvSvgSubsetReader::readTextElement(qreal zValue, const QUuid &uuid)
{
    if (!mScene)
        return;
    if (OvGraphicsTextItem *item = readTextItem()) {
        placeItem(item, zValue, uuid, true);
        item->show();
    }
}

// Reads the text in one of two forms, chosen by the file version, and moves the reader past the
// start tag as it goes. Returns null for a text without characters or a stream that ends early.
// The item belongs to nobody until the caller places it, so each such exit deletes it.
OvGraphicsTextItem *OvSvgSubsetAdaptor::OvSvgSubsetReader::readTextItem()
{
    const QXmlStreamAttributes attributes = mReader.attributes();
    // Kept because the reader leaves the start tag: the method serves both "text" and
    // "foreignObject", and the loop has to recognise the end of whichever it began in.
    const QString startName = mReader.name().toString();
    const float width = numberOf(attributes.value(widthAttribute));
    const float height = numberOf(attributes.value(heightAttribute));

    auto *item = new OvGraphicsTextItem();
    readCommonItemAttributes(item);
    item->activateTextEditor(false);
    item->delegate()->setAction(readItemAction());
    if (hasItemAttribute(fillOnDarkBackgroundAttribute)) {
        QColor color(itemAttribute(fillOnDarkBackgroundAttribute).toString());
        // A color that cannot be parsed falls back to white on a dark background, and below to
        // black on a light one; a background color that cannot be parsed is left unset.
        item->setColorOnDarkBackground(color.isValid() ? color : QColor(Qt::white));
    }
    if (hasItemAttribute(fillOnLightBackgroundAttribute)) {
        QColor color(itemAttribute(fillOnLightBackgroundAttribute).toString());
        item->setColorOnLightBackground(color.isValid() ? color : QColor(Qt::black));
    }
    if (hasItemAttribute(backgroundColorAttribute)) {
        const QColor color(itemAttribute(backgroundColorAttribute).toString());
        if (color.isValid())
            item->setBackgroundColor(color);
    }

    QString text;
    for (;;) {
        // False on the first pass, when the reader still stands on the start tag. Later it is met
        // by the end of the element itself or by the closing "font" on which the inner loop stops.
        if (mReader.isEndElement() && (mReader.name() == startName || mReader.name() == QLatin1String("font"))) {
            if (text.isEmpty()) {
                delete item;
                return nullptr;
            }
            item->setPlainText(text);
            item->resize(width, height);
            return item;
        }
        // A stream that breaks off drops the item, even when some text was already gathered.
        if (mReader.hasError() || mReader.atEnd()) {
            delete item;
            return nullptr;
        }
        mReader.readNext();
        if (!mReader.isStartElement())
            continue;
        // 40500 is version 4.5.0 by the numbering of namespaceForVersion. From there on everything
        // before "itemTextContent" is passed over; older pages are searched for a "font" element
        // instead.
        if (mFileVersion >= 40500) {
            if (mReader.name() == QLatin1String("itemTextContent"))
                break;
            continue;
        }
        if (mReader.name() != QLatin1String("font"))
            continue;

        legacyFontSizes = true;
        const QXmlStreamAttributes fontAttributes = mReader.attributes();
        QFont font = item->font();
        if (fontAttributes.hasAttribute(QStringLiteral("face")))
            font.setFamily(fontAttributes.value(QStringLiteral("face")).toString());
        if (fontAttributes.hasAttribute(styleAttribute)) {
            const QStringList declarations = fontAttributes.value(styleAttribute).toString().split(
                QLatin1Char(';'));
            for (QString declaration : declarations) {
                declaration = declaration.trimmed();
                if (declaration.startsWith(QLatin1String("font-size:")) && declaration.endsWith(QLatin1String("px"))) {
                    // 10 is the length of "font-size:" and 12 adds the "px" at the end: for
                    // "font-size:16px", 14 characters long, two characters from position 10 give
                    // 16. Zero, negative or unreadable sizes leave the font's size alone.
                    const int size = declaration.mid(10, declaration.size() - 12).toInt();
                    if (size > 0)
                        font.setPixelSize(size);
                } else if (declaration.startsWith(QLatin1String("font-weight:"))) {
                    font.setBold(declaration.mid(12).contains(QLatin1String("bold")));
                } else if (declaration.startsWith(QLatin1String("font-style:"))) {
                    font.setItalic(declaration.mid(11).contains(QLatin1String("italic")));
                }
            }
        }
        QTextCharFormat format;
        format.setFont(font);
        QTextCursor cursor = item->textCursor();
        cursor.mergeCharFormat(format);
        item->setTextCursor(cursor);
        item->setFont(font);
        if (fontAttributes.hasAttribute(QStringLiteral("color")))
            item->setDefaultTextColor(QColor(fontAttributes.value(QStringLiteral("color")).toString()));

        // Gathers the characters at any depth inside the font element, with each "br" as a line
        // break: "A", "br", "B" gives two lines. It stops on the closing "font" without stepping
        // past it, because the outer loop needs that token to finish the item.
        while (!mReader.hasError() && !mReader.atEnd()) {
            mReader.readNext();
            if (mReader.isEndElement() && mReader.name() == QLatin1String("font"))
                break;
            if (mReader.isCharacters())
                text += mReader.text();
            else if (mReader.isStartElement() && mReader.name() == QLatin1String("br"))
                text += QLatin1Char('\n');
        }
    }

    // The newer form: the HTML of the whole text. Its pictures are files of
    // the document: the item's text document looks them up there only.
    bool flattened = false;
    // Child elements are skipped, so the HTML has to be stored as the escaped text of the element
    // and not as nested markup.
    const QString html =
        limitTableNesting(mReader.readElementText(QXmlStreamReader::SkipChildElements), &flattened);
    if (flattened) {
        qWarning() << "text with tables nested deeper than" << maximumTableNesting
                   << "levels: the deeper tables are shown as plain text";
        OvBoardServices::instance()->showMessage(
            QCoreApplication::translate("OvSvgSubsetReader",
                                        "A text of this page nests tables too deep; the deepest are shown as plain text."));
    }
    // Set before the HTML, so that the folder is known when the text document comes to look up its
    // pictures.
    item->setResourceFolder(mDocumentPath);
    item->setHtml(html);
    item->resize(width, height);
    if (item->toPlainText().isEmpty()) {
        delete item;
        return nullptr;
    }
    return item;
}

void OvSvgSubsetAdaptor::OvSvgSubsetReader::readGroupsElement(qreal, const QUuid &)
{
    if (mScene)
        readGroupRoot();
}

// Reads the groups directly under "groups", and places them only when the loop is over. When the
// budget gives out, the loop stops early and the groups finished until then are still placed.
void OvSvgSubsetAdaptor::OvSvgSubsetReader::readGroupRoot()
{
    // Steps off the start tag of "groups" itself; the loop would otherwise take it for an unknown
    // element and skip all that is in it.
    mReader.readNext();
    while (!mReader.atEnd()) {
        // The end of "groups": the page loop reads on from the next token.
        if (mReader.isEndElement())
            break;
        if (mReader.isStartElement() && mReader.name() == itemGroupElement) {
            if (!spend(OvPageReadBudget::itemGroupCost))
                break;
            // The action, the lock and the id are read now, since readGroup moves the reader past
            // this start tag.
            OvGraphicsItemAction *action = readItemAction();
            const QXmlStreamAttributes attributes = mReader.attributes();
            const QString locked = attributes.value(OvDocumentProxy::documentNamespaceUri, lockedAttribute)
                                       .toString();
            const QString id = attributes.value(idAttribute).toString();
            // The cast holds because readGroup returns either the container it made or null.
            auto *group = static_cast<OvGraphicsGroupContainerItem *>(readGroup(action, id));
            // A group of fewer than two members is none: its member stays on
            // the page by itself.
            if (group) {
                if (!locked.isEmpty())
                    group->delegate()->setLocked(locked.contains(QLatin1String("true")));
                mGroupsToPlace.append({group, true});
            }
        } else if (mReader.isStartElement()) {
            mReader.skipCurrentElement();
            // skipCurrentElement stops on the end tag of what it skipped. Without this step the
            // loop would take that tag for the end of "groups".
            mReader.readNext();
        } else {
            mReader.readNext();
        }
    }
    // The groups read so far go on the page, whose budget they may spend.
    spend(OvPageReadBudget::groupPlacingCost(mItemsOnPage));
    placeGroups();
}

void OvSvgSubsetAdaptor::OvSvgSubsetReader::placeGroups()
{
    // The groups go on the page only once all of them took their members
    // off it: the toolkit sorts the page's items again whenever an item
    // comes after one has left, which made each group cost the whole page.
    for (const PendingGroup &pending : qAsConst(mGroupsToPlace)) {
        // A group read as a whole goes in through addGroup; one left over from an outer group that
        // was dissolved goes in as a plain item.
        if (pending.wholeGroup)
            mScene->addGroup(static_cast<OvGraphicsGroupContainerItem *>(pending.group));
        else
            mScene->addItem(pending.group, true);
        ++mItemsOnPage;
        // The groups inside it came with it; each gets its height above its
        // fellow members, and its members leave the page's own lists.
        QList<QGraphicsItem *> inner = pending.group->childItems();
        // The list grows while it is walked, so it is walked by index. If group A holds B and B
        // holds C, B is found first, its children are appended, and C is reached later in the same
        // loop.
        for (int i = 0; i < inner.size(); ++i) {
            if (inner.at(i)->type() != OvGraphicsItemType::GroupContainerItemType)
                continue;
            mScene->addItem(inner.at(i), false);
            inner += inner.at(i)->childItems();
        }
    }
    // Emptied so that a later call does not place the same groups again.
    mGroupsToPlace.clear();
}

// Collects the members up to the end tag of the group, steps past that tag, and returns the group,
// not yet on the page, or null when fewer than two members were found. It takes over the action in
// every case: the group gets it, or it is deleted here.
QGraphicsItem *OvSvgSubsetAdaptor::OvSvgSubsetReader::readGroup(OvGraphicsItemAction *action, const QString &uuid)
{
    auto *group = new OvGraphicsGroupContainerItem();
    QList<QGraphicsItem *> members;
    // Holds the same items as the member list, for a quick test against duplicates: an item named
    // twice joins the group once.
    QSet<QGraphicsItem *> listed;
    bool listsItself = false;
    // Leaves the group's own start tag, which the loop would otherwise read as a group nested in
    // itself.
    mReader.readNext();
    while (!mReader.atEnd()) {
        if (mReader.isEndElement()) {
            mReader.readNext();
            break;
        }
        if (mReader.isStartElement() && mReader.name() == itemGroupElement) {
            if (!spend(OvPageReadBudget::itemGroupCost))
                break;
            // A damaged page may nest groups without end; past a depth no
            // page makes, the rest is passed over instead of read.
            QGraphicsItem *nested = nullptr;
            if (mGroupDepth < maxGroupDepth) {
                // Counted up only around the nested read, so groups side by side do not add up;
                // only depth does.
                ++mGroupDepth;
                nested = readGroup(nullptr, QString());
                --mGroupDepth;
            } else {
                mReader.skipCurrentElement();
                mReader.readNext();
            }
            // Null means that the nested group was passed over or had fewer than two members.
            if (nested && !nested->childItems().isEmpty()) {
                members.append(nested);
                listed.insert(nested);
            }
            else
                qCDebug(lcStorage) << "this is an error if readGroup(OvGraphicsItemAction* action, QString uuid)";
        } else if (mReader.isStartElement() && mReader.name() == teacherGuideDataElement) {
            // When the budget is spent the loop ends, and the group is built from the members
            // found so far.
            if (!spend(OvPageReadBudget::groupMemberCost))
                break;
            const QString id = mReader.attributes().value(idAttribute).toString();
            // A group that names its own id among its members is marked here and later does
            // without its action. Nested groups are read with an empty id and are never marked.
            if (!uuid.isEmpty() && id == uuid)
                listsItself = true;
            QGraphicsItem *member = readElementFromGroup();
            // The whole id is tested here, while readElementFromGroup looks only at its end. An id
            // holding two braced uuids is therefore refused, even though its last uuid may name an
            // item.
            if (member && id.count(QLatin1Char('{')) <= 1 && member != group && !listed.contains(member)) {
                members.append(member);
                listed.insert(member);
            } else
                qCDebug(lcStorage) << "this is an error if readGroup(OvGraphicsItemAction* action, QString uuid)";
        } else if (mReader.isStartElement()) {
            mReader.skipCurrentElement();
            mReader.readNext();
        } else {
            mReader.readNext();
        }
    }

    // The members are joined to the group only after this test, so deleting the group leaves a
    // single member untouched.
    if (members.size() < 2) {
        // A group of one is no group: its member stays on the page by
        // itself, a group inside it as a group of the page.
        if (!members.isEmpty() && members.first()->type() == OvGraphicsItemType::GroupContainerItemType
            && !members.first()->scene())
            mGroupsToPlace.append({members.first(), false});
        delete action;
        delete group;
        return nullptr;
    }
    for (QGraphicsItem *member : qAsConst(members))
        group->addToGroup(member, false);
    // The action was made for this group only; nobody else holds it.
    if (action && !listsItself)
        group->delegate()->setAction(action);
    else
        delete action;
    return group;
}

// Finds the item that a member element names, first among the placed items by uuid, then among the
// strokes groups. Null when neither knows it, such as for an item that was not read before the
// groups. In every case the reader ends up past the element.
QGraphicsItem *OvSvgSubsetAdaptor::OvSvgSubsetReader::readElementFromGroup()
{
    // A uuid in braces is 38 characters long, so any text in front of it is cut off.
    const QString id = mReader.attributes().value(idAttribute).toString().right(38);
    const QUuid uuid(id);
    QGraphicsItem *member = uuid.isNull() ? nullptr : mItemsByUuid.value(uuid);
    if (!member) {
        // Strokes groups are listed under their id without braces, so "{1a2b}" is looked up as
        // "1a2b".
        QString key = id;
        key.remove(QLatin1Char('{')).remove(QLatin1Char('}'));
        if (OvGraphicsStrokesGroup *strokes = mStrokesGroups.value(key)) {
            // It goes on the page with its group, not with the other strokes
            // groups at the end of the read.
            mStrokesGroupsInGroups.insert(key);
            mScene->addItem(strokes, true);
            member = strokes;
        }
    }
    mReader.skipCurrentElement();
    // Steps past the member's end tag, which readGroup would otherwise take for the end of the
    // group.
    mReader.readNext();
    return member;
}
