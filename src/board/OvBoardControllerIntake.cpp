// The board controller's content intake: the road of every address that
// reaches the board, and the placing of what arrives by its kind: pictures,
// drawings, widgets, tools, link descriptions, web pages and bookmarks. Media,
// Flash, simulations and PDF files are placed by OvBoardControllerMedia.cpp.

#include "board/OvBoardController.h"

#include "app/OvApplication.h"
#include "app/OvApplicationController.h"
#include "app/OvBoundedXml.h"
#include "app/OvFileSystemUtils.h"
#include "board/OvDrawingController.h"
#include "board/OvStylusTool.h"
#include "browser/OvDownloadManager.h"
#include "documents/OvDocumentFolderNames.h"
#include "documents/OvDocumentProxy.h"
#include "palettes/OvMagnifier.h"
#include "scene/OvGraphicsItemUndoCommand.h"
#include "scene/OvGraphicsPixmapItem.h"
#include "scene/OvGraphicsScene.h"
#include "scene/OvGraphicsSvgItem.h"
#include "storage/OvPersistenceManager.h"
#include "tools/OvToolIds.h"
#include "web/OvGraphicsAppleWidgetItem.h"
#include "web/OvGraphicsW3CWidgetItem.h"
#include "web/OvWebKitUtils.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QDomDocument>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>
#include <QTemporaryFile>
#include <QUndoStack>

#include <algorithm>

namespace {

// Tool identifiers are written "olvaneTool://"; a URL holds its scheme in
// lower case, so a tool's address is known by the scheme whatever its case.
const QString toolScheme = QStringLiteral("olvanetool://");
// Handed to downloadFinished in place of a content type, since a tool's address names no file to
// tell one from.
const QString toolMimeType = QStringLiteral("application/vnd.ferrolis-olvane-tool");
constexpr int pageMargin = 100;
// Mosaic is the one disposition carried out here, by tiledOver; the others go on to the scene as
// they are. The number must stay equal to what callers pass for a mosaic.
constexpr int mosaicDisposition = 2;
const QSize bookmarkSize(640, 480);
// Room for any address a bookmark file holds.
constexpr qint64 maximumBookmarkBytes = 1024 * 1024;

// Image-search results name their picture in the query: those addresses keep it.
const QStringList imageSearchAddresses = {QStringLiteral("gstatic.com/images"), QStringLiteral("mm.bing.net/th"),
                                          QStringLiteral("images.search.yahoo.com")};

// A bare absolute path counts as local too: it has no scheme, so downloadURL would otherwise
// refuse it as not being of the web.
bool isLocalText(const QString &text)
{
    return text.startsWith(QLatin1String("file://")) || text.startsWith(QLatin1Char('/'));
}

bool isWebScheme(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

// The content of these kinds is small and read at once; the download queue
// copies everything else into the document in its own thread.
bool isReadAtOnce(const QString &mimeType)
{
    // Prefixes are compared, so image/png and image/svg+xml both match, while video/mp4 goes to
    // the queue.
    return mimeType.startsWith(QLatin1String("image")) || mimeType.startsWith(QLatin1String("application/widget"))
           || mimeType.startsWith(QLatin1String("application/vnd.apple-widget"))
           || mimeType.startsWith(QLatin1String("internal/link"));
}

// The picture repeated from the top left over the whole page, the last
// column and row clipped; a null image for a picture without extent.
QImage tiledOver(const QImage &picture, const QSize &pageSize)
{
    // This also protects the loops below, where a step of zero would never end. A picture that
    // could not be decoded has no width, so it comes out null as well and callers need only one
    // test.
    if (picture.width() <= 0 || picture.height() <= 0 || pageSize.isEmpty())
        return QImage();
    QImage tiled(pageSize, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, which would show through the transparent parts of the
    // picture.
    tiled.fill(Qt::transparent);
    QPainter painter(&tiled);
    // On a page of 1000 by 700, a picture of 300 by 200 is drawn at x 0, 300, 600, 900 and y 0,
    // 200, 400, 600: sixteen times, with 100 pixels of width left for the last column.
    for (int y = 0; y < pageSize.height(); y += picture.height()) {
        for (int x = 0; x < pageSize.width(); x += picture.width())
            painter.drawImage(x, y, picture);
    }
    return tiled;
}

// The HTML a link widget shows for an address of that kind: the medium
// itself, else a page that goes on to the address. The address is put into
// attributes escaped, so that it cannot close them.
QString linkPageFor(const QString &url, OvMimeType kind)
{
    // A double quote becomes an entity here. Each page below takes a single arg() call, so a
    // sequence such as %20 inside the address is not mistaken for another place to fill.
    const QString escaped = url.toHtmlEscaped();
    switch (kind) {
    case OvMimeType::Video:
        return QStringLiteral("     <video src=\"%1\" controls=\"controls\">\n").arg(escaped);
    case OvMimeType::Audio:
        return QStringLiteral("     <audio src=\"%1\" controls=\"controls\">\n").arg(escaped);
    case OvMimeType::RasterImage:
    case OvMimeType::VectorImage:
        return QStringLiteral("     <img src=\"%1\">\n").arg(escaped);
    default:
        break;
    }
    if (!QUrl(url).isValid())
        return QString();
    return OvWebKitUtils::redirectPage(url);
}

// Addresses a widget page must never go on to by itself.
bool isRefusedRedirect(const QString &url)
{
    const QString scheme = QUrl(url).scheme().toLower();
    return scheme == QLatin1String("javascript") || scheme == QLatin1String("data");
}

} // namespace

// Sends an address down one of four roads: a tool, a local file, a refused scheme or the web.
// Tools and small local content go through downloadFinished before this returns; other files wait
// in the download queue, so their item does not exist yet when the caller goes on.
void OvBoardController::downloadURL(const QUrl &url, const QString &contentSourceUrl, const QPointF &position,
                                    const QSize &size, bool isBackground, bool internalData, int disposition)
{
    // Taken before anything is placed, as the end of the method compares it with the background
    // found then.
    QGraphicsItem *oldBackground = isBackground && mActiveScene ? mActiveScene->backgroundObject() : nullptr;
    const QString text = url.toString();

    if (text.startsWith(toolScheme, Qt::CaseInsensitive)) {
        downloadFinished(true, url, QUrl(), toolMimeType, QByteArray(), position, size);
        return;
    }

    sDownloadFileDesc desc;
    desc.position = position;
    desc.size = size;
    desc.isBackground = isBackground;
    if (isLocalText(text)) {
        // A bare path is turned into a file URL, because toLocalFile() gives an empty path for a
        // URL without the file scheme.
        const QUrl localUrl = text.startsWith(QLatin1String("file://")) ? url : QUrl::fromLocalFile(text);
        const QString path = localUrl.toLocalFile();
        const QString mimeType = OvFileSystemUtils::mimeTypeFromFileName(path);
        if (isBackground && mActiveScene)
            mActiveScene->setUndoRecording(false);
        if (isReadAtOnce(mimeType)) {
            // A folder (an unpacked widget) or an unreadable file gives no bytes.
            QByteArray data;
            // The result is not needed: with no bytes, the placing methods turn to the address
            // itself, as placePicture does with readPicture and placeAppleWidget with the folder.
            OvFileSystemUtils::readRegularFile(path, OvFileSystemUtils::maximumPictureBytes, data);
            downloadFinished(true, localUrl, QUrl(), mimeType, data, position, size, true, isBackground, internalData,
                             eItemActionType_None, disposition);
        } else {
            desc.name = QFileInfo(text).fileName();
            desc.sourceUrl = text;
            desc.contentSourceUrl = contentSourceUrl;
            desc.modal = false;
            OvDownloadManager::downloadManager()->addFileToDownload(desc);
        }
    } else if (!isWebScheme(url)) {
        // Only the web is fetched: another scheme is never opened.
        qWarning() << "address of scheme" << url.scheme() << "not fetched:" << url.toString(QUrl::RemoveUserInfo);
        // User name and password are taken out of the address before it is shown.
        showMessage(tr("Unknown content type %1").arg(url.toString(QUrl::RemoveUserInfo)));
    } else {
        QString source = text;
        const bool keepsQuery = std::any_of(imageSearchAddresses.cbegin(), imageSearchAddresses.cend(),
                                            [&text](const QString &address) { return text.contains(address); });
        // From "photo.png?w=200" only "photo.png" stays, both for the fetched address and for the
        // file name taken from it.
        if (!keepsQuery && source.contains(QLatin1Char('?')))
            source.truncate(source.indexOf(QLatin1Char('?')));
        desc.name = QFileInfo(source).fileName();
        desc.sourceUrl = source;
        desc.modal = true;
        OvDownloadManager::downloadManager()->addFileToDownload(desc);
    }

    if (isBackground && mActiveScene) {
        // Recording was switched off for a local background, so that the exchange can be recorded
        // as one command here. It must be on again before the test below, which would otherwise
        // fail.
        mActiveScene->setUndoRecording(true);
        QGraphicsItem *newBackground = mActiveScene->backgroundObject();
        QUndoStack *stack = OvApplication::undoStack.data();
        // A queued download or a failed picture leaves the background as it was, so no command is
        // pushed for it.
        if (newBackground != oldBackground && mActiveScene->isUndoRecording() && stack)
            stack->push(new OvGraphicsItemUndoCommand(mActiveScene, oldBackground, newBackground));
    }
}

// Settles the kind of what arrived and hands it to the method that places it. The content type
// decides first, then the file name. The result is the placed item, but null does not always mean
// failure: PDF files, tools, links, web pages and bookmarks give null too.
OvItem *OvBoardController::downloadFinished(bool pSuccess, QUrl sourceUrl, QUrl contentUrl, QString pHeader,
                                            QByteArray pData, QPointF pPos, QSize pSize, bool isSyncOperation,
                                            bool isBackground, bool internalData, eItemActionType actionType,
                                            int disposition)
{
    Q_UNUSED(internalData);
    const QString sourceText = sourceUrl.toString();
    QString mimeType = pHeader.isEmpty() ? OvFileSystemUtils::mimeTypeFromFileName(sourceText) : pHeader;
    // Parameters are cut off: "text/html; charset=utf-8" is looked up as "text/html".
    if (mimeType.contains(QLatin1Char(';')))
        mimeType.truncate(mimeType.indexOf(QLatin1Char(';')));
    OvMimeType kind = OvFileSystemUtils::mimeTypeClass(mimeType);
    // An uninformative content type: the address's file name tells.
    if (kind == OvMimeType::Unknown)
        kind = OvFileSystemUtils::mimeTypeClass(OvFileSystemUtils::mimeTypeFromFileName(sourceText));

    // Copies made on the board report neither success nor failure to the user.
    const bool quiet = actionType == eItemActionType_Duplicate || actionType == eItemActionType_Paste;
    // Tested before the scene, so a failed download is reported even when no page is active.
    if (!pSuccess) {
        if (!quiet)
            showContentFailed(sourceUrl);
        return nullptr;
    }
    if (!mActiveScene)
        return nullptr;

    // The old selection goes only once there is content to place. The scene is known to exist from
    // here on, which the placing methods rely on without testing it again.
    mActiveScene->deselectAllItems(4);
    if (!sourceText.startsWith(QLatin1String("file://")) && !sourceText.startsWith(toolScheme, Qt::CaseInsensitive)
        && !quiet)
        showMessage(tr("Download finished"));

    switch (kind) {
    case OvMimeType::RasterImage:
        return placePicture(sourceUrl, pData, pPos, isBackground, actionType, disposition);
    case OvMimeType::VectorImage:
        return placeVectorPicture(sourceUrl, pData, pPos, isBackground, actionType, disposition);
    case OvMimeType::AppleWidget:
        return placeAppleWidget(sourceUrl, pData, pPos, isBackground, actionType, disposition);
    case OvMimeType::W3CWidget:
        return placeW3CWidget(sourceUrl, pData, pPos, isBackground, actionType, disposition);
    case OvMimeType::Video:
    case OvMimeType::Audio:
        return placeMedia(kind, sourceUrl, contentUrl, pData, pPos, isSyncOperation);
    case OvMimeType::Flash:
        return placeFlash(sourceUrl, mimeType, pData, pPos, pSize);
    case OvMimeType::PDF:
        importPdf(sourceUrl, pData);
        return nullptr;
    case OvMimeType::OvTool:
        placeTool(sourceUrl, pPos);
        return nullptr;
    default:
        break;
    }
    // Simulations are known by address and not by type. The test stands between the two switches,
    // so such an address is not taken for an ordinary web page, yet pictures and media keep their
    // own handling.
    if (isSimulationAddress(sourceText))
        return placeSimulation(sourceUrl, pData, pPos, pSize);
    switch (kind) {
    case OvMimeType::Link:
        placeLinkDescription(pData, pPos);
        break;
    case OvMimeType::Html:
        addLinkToPage(sourceText, pSize, pPos, QString());
        break;
    case OvMimeType::Bookmark:
        placeBookmark(sourceUrl, pPos);
        break;
    default:
        showMessage(tr("Unknown content type %1").arg(pHeader));
        qWarning() << "ignoring mime type" << pHeader;
        break;
    }
    return nullptr;
}

// Changes the tool of user 0 alone. Callers set the item's selection after this step, so the
// selection they want holds whatever the change of tool does to it.
void OvBoardController::selectorStep()
{
    OvDrawingController::drawingController(0)->setStylusTool(OvStylusTool::Selector);
}

// Needs an active scene. The address stored here is the one setImageBackground reads when the same
// background is placed again with another disposition.
void OvBoardController::backgroundStep(QGraphicsItem *item, const QUrl &sourceUrl, int disposition)
{
    mActiveScene->setBackgroundObjectUrl(sourceUrl);
    mActiveScene->setAsBackgroundObject(item, true, false, disposition);
}

OvItem *OvBoardController::placePicture(const QUrl &sourceUrl, const QByteArray &data, const QPointF &pos,
                                        bool isBackground, eItemActionType actionType, int disposition)
{
    QImage picture;
    // Without bytes the picture is read from the local file; with bytes the address serves only as
    // a label.
    if (data.isEmpty()) {
        picture = OvFileSystemUtils::readPicture(sourceUrl.toLocalFile());
    } else {
        // Bytes that cannot be decoded leave the picture null, and tiledOver keeps it null, so the
        // test below covers both steps.
        picture.loadFromData(data);
        if (disposition == mosaicDisposition)
            picture = tiledOver(picture, mActiveScene->nominalSize());
    }
    // A copy is made of whatever comes and takes the original's picture
    // afterwards; content from outside that shows nothing is refused.
    if (picture.isNull() && actionType == eItemActionType_None) {
        qWarning() << "picture" << sourceUrl.toString(QUrl::RemoveUserInfo) << "cannot be read";
        showContentFailed(sourceUrl);
        return nullptr;
    }

    OvGraphicsPixmapItem *item = mActiveScene->addPixmap(QPixmap::fromImage(picture), nullptr, pos, 1.0, false);
    item->setSourceUrl(sourceUrl);
    settlePicture(item, sourceUrl, isBackground, disposition);
    return item;
}

// The common end for pictures and drawings. A background is neither fitted, nor selected, nor does
// it change the tool; other content is fitted to the page inside the margin and left selected
// under the selector.
void OvBoardController::settlePicture(QGraphicsItem *item, const QUrl &sourceUrl, bool isBackground, int disposition)
{
    if (isBackground) {
        backgroundStep(item, sourceUrl, disposition);
        return;
    }
    mActiveScene->fitToPage(item, false, pageMargin, false, 0);
    selectorStep();
    item->setSelected(true);
}

void OvBoardController::showContentFailed(const QUrl &sourceUrl)
{
    showMessage(tr("Downloading content %1 failed").arg(sourceUrl.toString(QUrl::RemoveUserInfo)));
}

OvItem *OvBoardController::placeVectorPicture(const QUrl &sourceUrl, const QByteArray &data, const QPointF &pos,
                                              bool isBackground, eItemActionType actionType, int disposition)
{
    const QString shown = sourceUrl.toString(QUrl::RemoveUserInfo);
    QGraphicsItem *placed = nullptr;
    if (disposition == mosaicDisposition) {
        // A tiled drawing becomes pixels: QImage renders it once, tiledOver repeats it, and a
        // pixmap item is placed instead of a drawing item. A null result ends here for copies as
        // well.
        const QImage tiled = tiledOver(QImage::fromData(data), mActiveScene->nominalSize());
        if (tiled.isNull()) {
            showContentFailed(sourceUrl);
            return nullptr;
        }
        OvGraphicsPixmapItem *item = mActiveScene->addPixmap(QPixmap::fromImage(tiled), nullptr, pos, 1.0, false);
        item->setSourceUrl(sourceUrl);
        placed = item;
    } else {
        // These renderers only test whether the drawing can be parsed and are dropped at once. A
        // copy goes on even when the test fails.
        const bool readable = data.isEmpty() ? QSvgRenderer(sourceUrl.toLocalFile()).isValid()
                                             : QSvgRenderer(data).isValid();
        if (!readable && actionType == eItemActionType_None) {
            qWarning() << "drawing" << shown << "cannot be read";
            showContentFailed(sourceUrl);
            return nullptr;
        }
        OvGraphicsSvgItem *item = mActiveScene->addSvg(sourceUrl, pos, data.isEmpty() ? QByteArray() : data);
        item->setSourceUrl(sourceUrl);
        placed = item;
    }
    settlePicture(placed, sourceUrl, isBackground, disposition);
    // The two item classes meet here only as QGraphicsItem, from which OvItem cannot be reached by
    // a static cast.
    return dynamic_cast<OvItem *>(placed);
}

// Places a widget straight from its folder when no bytes came; otherwise unpacks the bytes, stores
// the result in the document and places the stored copy. The item keeps the original address as
// its source in both cases.
OvItem *OvBoardController::placeAppleWidget(const QUrl &sourceUrl, const QByteArray &data, const QPointF &pos,
                                            bool isBackground, eItemActionType actionType, int disposition)
{
    QUrl package = sourceUrl;
    if (!data.isEmpty()) {
        // An unpacked package lies in a folder removed at exit: the document
        // keeps a copy of its own.
        const QUrl unpacked = expandWidgetToTempDir(data, QStringLiteral("wdgt"));
        QString stored;
        // The order matters: when unpacking fails, the second half is not run and nothing is added
        // to the document. The stored path is used only after both have succeeded.
        if (unpacked.isEmpty()
            || !OvPersistenceManager::instance()->addWidgetToDocument(selectedDocument(), unpacked.toLocalFile(),
                                                                     QUuid::createUuid(), stored)) {
            if (actionType == eItemActionType_None)
                showContentFailed(sourceUrl);
            return nullptr;
        }
        package = QUrl::fromLocalFile(stored);
    }
    OvGraphicsAppleWidgetItem *item = mActiveScene->addAppleWidget(package, pos);
    item->setSourceUrl(sourceUrl);
    if (isBackground)
        backgroundStep(item, sourceUrl, disposition);
    else
        selectorStep();
    item->setSelected(false);
    return item;
}

// Unlike an Apple widget, a W3C widget is copied into the document even when it came as a folder,
// because addW3cWidget does the storing for both cases.
OvItem *OvBoardController::placeW3CWidget(const QUrl &sourceUrl, const QByteArray &data, const QPointF &pos,
                                          bool isBackground, eItemActionType actionType, int disposition)
{
    const QUrl package = data.isEmpty() ? sourceUrl : expandWidgetToTempDir(data, QStringLiteral("wgt"));
    OvGraphicsWidgetItem *item = addW3cWidget(package, pos);
    if (!item) {
        if (actionType == eItemActionType_None)
            showContentFailed(sourceUrl);
        return nullptr;
    }
    if (isBackground)
        backgroundStep(item, sourceUrl, disposition);
    else
        selectorStep();
    item->setSelected(true);
    return item;
}

// Copies the package into the document and places an item that runs from the copy. Gives null,
// with no item made, when there is no scene, no document or the copying fails.
OvGraphicsWidgetItem *OvBoardController::addW3cWidget(const QUrl &pUrl, const QPointF &pos)
{
    OvDocumentProxy *document = selectedDocument();
    if (!mActiveScene || !document)
        return nullptr;
    // One identifier ties the parts together: it goes to the stored package, to the item and into
    // the name of the snapshot file.
    const QUuid uuid = QUuid::createUuid();
    QString stored;
    if (!OvPersistenceManager::instance()->addWidgetToDocument(document, pUrl.toLocalFile(), uuid, stored))
        return nullptr;
    OvGraphicsW3CWidgetItem *item = mActiveScene->addW3CWidget(QUrl::fromLocalFile(stored), pos);
    item->setUuid(uuid);
    item->setStorageFolderUrl(QUrl::fromLocalFile(stored));
    item->setSourceUrl(pUrl);
    // Only the place of the snapshot is set, in the document's widgets folder; this method writes
    // no picture there.
    item->setSnapshotFileUrl(QUrl::fromLocalFile(document->persistencePath() + QLatin1Char('/')
                                                 + OvDocumentFolderNames::widgetsFolder + QLatin1Char('/')
                                                 + uuid.toString(QUuid::WithoutBraces) + QStringLiteral(".png")));
    return item;
}

void OvBoardController::placeTool(const QUrl &sourceUrl, const QPointF &pos)
{
    // Tools belong to the whole board: none while users share it.
    if (OvApplicationController::splitMode != 0)
        return;
    // Both sides are compared as URLs and not as text, since QUrl puts the scheme in lower case:
    // "olvaneTool" in an identifier then equals "olvanetool" in the address.
    const auto is = [&sourceUrl](const QString &id) { return QUrl(id) == sourceUrl; };
    if (is(OvToolIds::compass)) {
        mActiveScene->addCompass(pos);
    } else if (is(OvToolIds::ruler)) {
        mActiveScene->addRuler(pos);
    } else if (is(OvToolIds::protractor)) {
        mActiveScene->addProtractor(pos);
    } else if (is(OvToolIds::triangle)) {
        mActiveScene->addTriangle(pos);
    } else if (is(OvToolIds::cache)) {
        mActiveScene->addCache();
    } else if (is(OvToolIds::magnifier)) {
        // The magnifier starts in the middle of the control container: 1200 by 800 gives 600, 400.
        // Without a container the empty rectangle gives 0, 0.
        const QRect geometry = mControlContainer ? mControlContainer->geometry() : QRect();
        OvMagnifierParams params;
        params.x = geometry.width() / 2;
        params.y = geometry.height() / 2;
        params.zoom = 2.0;
        params.sizePercentFromScene = 20.0;
        mActiveScene->addMagnifier(params);
    } else if (is(OvToolIds::mask)) {
        mActiveScene->addMask(pos);
    } else if (is(OvToolIds::aristo)) {
        mActiveScene->addAristo(pos);
    } else {
        // An unknown tool leaves the current tool chosen, as it returns before the selector step.
        showMessage(tr("Unknown tool type %1").arg(sourceUrl.toString()));
        return;
    }
    selectorStep();
}

// Reads address, size and page text from a small XML text and passes them to addLinkToPage. A text
// that cannot be parsed places nothing.
void OvBoardController::placeLinkDescription(const QByteArray &data, const QPointF &pos)
{
    QDomDocument description;
    if (!setBoundedDomContent(description, QString::fromUtf8(data), false)) {
        qWarning() << "link description cannot be read";
        return;
    }
    QDomElement element = description.documentElement();
    // The fields are the children of a link element. With another root the walk begins at the root
    // itself, which has no siblings, so at most one field is read.
    if (element.tagName().toLower() == QLatin1String("link"))
        element = element.firstChildElement();
    QString address;
    QString html;
    // Without width and height elements the size stays -1 by -1, which Qt counts as invalid. Text
    // that is not a number gives 0.
    int width = -1;
    int height = -1;
    // Tag names match in any case, unknown ones are passed over, and of two equal tags the later
    // one wins.
    for (; !element.isNull(); element = element.nextSiblingElement()) {
        const QString tag = element.tagName().toLower();
        if (tag == QLatin1String("src"))
            address = element.text();
        else if (tag == QLatin1String("html"))
            html = element.text();
        else if (tag == QLatin1String("width"))
            width = element.text().toInt();
        else if (tag == QLatin1String("height"))
            height = element.text().toInt();
    }
    addLinkToPage(address, QSize(width, height), pos, html);
}

// The whole content of the file is taken as the address; addLinkToPage removes its line breaks. A
// bookmark carries no size, so a fixed one is used.
void OvBoardController::placeBookmark(const QUrl &sourceUrl, const QPointF &pos)
{
    QByteArray bytes;
    if (!OvFileSystemUtils::readRegularFile(sourceUrl.toLocalFile(), maximumBookmarkBytes, bytes)) {
        qWarning() << "bookmark" << sourceUrl.toString(QUrl::RemoveUserInfo) << "cannot be read";
        return;
    }
    addLinkToPage(QString::fromUtf8(bytes), bookmarkSize, pos, QString());
}

// Wraps an address in a small widget package in a temporary folder and places that widget. Flash
// gets a plugin wrapper; otherwise the page is the given HTML or, without any, one built from the
// address by linkPageFor.
void OvBoardController::addLinkToPage(QString url, const QSize &size, const QPointF &pos, const QString &html)
{
    if (!mActiveScene)
        return;
    // The line break that usually ends a text file would otherwise become part of the address and
    // spoil the recognition of its kind.
    url.remove(QLatin1Char('\n'));
    url.remove(QLatin1Char('\r'));
    const OvMimeType kind = OvFileSystemUtils::mimeTypeClassFromUrl(QUrl(url));
    const QString folder = OvFileSystemUtils::createTempDir(QCoreApplication::applicationName(), true);
    if (folder.isEmpty())
        return;
    const QString name = QUuid::createUuid().toString();
    QString package;
    if (kind == OvMimeType::Flash) {
        package = OvGraphicsW3CWidgetItem::writePluginWrapperWidget(
            url, QDir(folder), OvFileSystemUtils::mimeTypeFromFileName(url), QSize(300, 150), name);
    } else {
        // Only a page built from the address would go on to it; given HTML is used as it is, so
        // the address is not tested then.
        if (html.isEmpty() && isRefusedRedirect(url)) {
            qWarning() << "link to" << QUrl(url).scheme() << "address refused";
            return;
        }
        const QString page = html.isEmpty() ? linkPageFor(url, kind) : html;
        package = OvGraphicsW3CWidgetItem::writeHtmlWrapperWidget(page, QDir(folder), size, name);
    }
    if (package.isEmpty())
        return;
    OvGraphicsW3CWidgetItem *item = mActiveScene->addW3CWidget(QUrl::fromLocalFile(package), pos);
    item->setUuid(QUuid::createUuid());
    // The source is the wrapper package, not the linked address, which from here on is found only
    // inside the page.
    item->setSourceUrl(QUrl::fromLocalFile(package));
    selectorStep();
    item->setSelected(false);
}

// Writes the bytes to a temporary archive, unpacks it and gives the folder that holds the widget.
// Failure at any step gives an empty URL, which placeAppleWidget tests for.
QUrl OvBoardController::expandWidgetToTempDir(const QByteArray &data, const QString &extension)
{
    // The file is deleted when this object goes, so the object must live until the unpacking is
    // done.
    QTemporaryFile archive;
    if (!archive.open())
        return QUrl();
    // A short write, as on a full disk, counts as failure. The flush brings buffered bytes to the
    // file before it is opened by name.
    if (archive.write(data) != data.size() || !archive.flush())
        return QUrl();
    archive.close();

    // Unpacked below a folder of this run, which goes at exit with it.
    const QString folder = OvFileSystemUtils::createTempDir(QCoreApplication::applicationName(), true);
    if (folder.isEmpty())
        return QUrl();
    // The folder's own name is used again: "abc" with extension "wgt" is unpacked to
    // "abc/abc.wgt".
    const QString unpacked = folder + QLatin1Char('/') + QFileInfo(folder).fileName() + QLatin1Char('.') + extension;
    if (!OvFileSystemUtils::expandZipToDir(archive.fileName(), unpacked)) {
        qWarning() << "widget package cannot be unpacked";
        return QUrl();
    }
    // An archive may hold the widget in a folder of its own. A single folder such as "clock.wgt"
    // is then the package; files beside it are not counted, and with two folders the outer one is
    // given.
    const QStringList folders = QDir(unpacked).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    if (folders.size() == 1 && folders.first().contains(QLatin1String(".wgt")))
        return QUrl::fromLocalFile(unpacked + QLatin1Char('/') + folders.first());
    return QUrl::fromLocalFile(unpacked);
}
