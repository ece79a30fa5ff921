// The board controller's intake of media, Flash animations, packaged
// simulations and PDF files: media are kept in the document, Flash content
// goes into a generated plug-in widget, PDF files become pages.

#include "board/OvBoardController.h"

#include "app/OvFileSystemUtils.h"
#include "documents/OvDocumentFolderNames.h"
#include "documents/OvDocumentProxy.h"
#include "importexport/OvDocumentManager.h"
#include "scene/OvGraphicsMediaItem.h"
#include "scene/OvGraphicsScene.h"
#include "storage/OvPersistenceManager.h"
#include "web/OvGraphicsW3CWidgetItem.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTemporaryFile>

namespace {

// The outside site whose simulations come as zipped packages with their
// Flash file in an entry's "contents" folder.
const QString simulationHost = QStringLiteral("phet.colorado.edu");
const QString simulationPackageTemplate = QStringLiteral("/XXXXXX.jar");
const QString simulationFolderTemplate = QStringLiteral("olvaneSimulation");
const QString flashMimeType = QStringLiteral("application/x-shockwave-flash");
// Part of the page that Flash content of no given size takes.
constexpr qreal flashPageShare = 0.8;

// The local file an address names: a file URL's path, or a plain path.
QString localPathOf(const QUrl &url)
{
    return url.isLocalFile() ? url.toLocalFile() : url.toString();
}

// A media file stored in the document is named by a braced uuid; the item
// playing it takes that uuid, by which its page's files are found again.
QUuid storedFileUuid(const QUrl &mediaUrl)
{
    return QUuid(QFileInfo(mediaUrl.toLocalFile()).completeBaseName());
}

} // namespace

bool OvBoardController::isSimulationAddress(const QString &url)
{
    return url.contains(simulationHost);
}

OvGraphicsMediaItem *OvBoardController::addVideo(const QUrl &pUrl, bool startPlay, const QPointF &pos,
                                                 bool bUseSource)
{
    return addMediaFile(pUrl, startPlay, pos, bUseSource, OvDocumentFolderNames::videosFolder);
}

OvGraphicsMediaItem *OvBoardController::addAudio(const QUrl &pUrl, bool startPlay, const QPointF &pos,
                                                 bool bUseSource)
{
    return addMediaFile(pUrl, startPlay, pos, bUseSource, OvDocumentFolderNames::audiosFolder);
}

OvGraphicsMediaItem *OvBoardController::addMediaFile(const QUrl &pUrl, bool startPlay, const QPointF &pos,
                                                     bool bUseSource, const QString &subfolder)
{
    if (!mActiveScene)
        return nullptr;
    const QUuid uuid = QUuid::createUuid();
    QUrl mediaUrl = pUrl;
    if (bUseSource) {
        QString stored;
        if (!OvPersistenceManager::instance()->copyFileIntoDocument(selectedDocument(), pUrl.toLocalFile(), subfolder,
                                                                    uuid, stored)) {
            showMessage(tr("Add file operation failed: file copying error"));
            return nullptr;
        }
        mediaUrl = QUrl::fromLocalFile(stored);
    }
    OvGraphicsMediaItem *item = mActiveScene->addMedia(mediaUrl, startPlay, pos);
    stampDocument();
    if (item) {
        item->setUuid(uuid);
        item->setSourceUrl(pUrl);
    }
    return item;
}

OvItem *OvBoardController::placeMedia(OvMimeType kind, const QUrl &sourceUrl, const QUrl &contentUrl,
                                      const QByteArray &data, const QPointF &pos, bool isSyncOperation)
{
    const QString subfolder =
        kind == OvMimeType::Video ? OvDocumentFolderNames::videosFolder : OvDocumentFolderNames::audiosFolder;
    const QUuid uuid = QUuid::createUuid();
    OvGraphicsMediaItem *item = nullptr;
    if (data.isEmpty()) {
        // A local file given here is copied into the document; the download
        // queue's copy is there already.
        item = kind == OvMimeType::Video ? addVideo(sourceUrl, false, pos, isSyncOperation)
                                         : addAudio(sourceUrl, false, pos, isSyncOperation);
    } else {
        QString stored;
        if (!OvPersistenceManager::instance()->copyFileIntoDocument(selectedDocument(), sourceUrl.toString(), subfolder,
                                                                    uuid, stored, &data)) {
            showMessage(tr("Add file operation failed: file copying error"));
            return nullptr;
        }
        item = mActiveScene->addMedia(QUrl::fromLocalFile(stored), false, pos);
    }
    if (item) {
        item->setSourceUrl(contentUrl.isEmpty() ? sourceUrl : contentUrl);
        // Pausing on another page: the page's media follow the board through
        // the board services, to which every media item is connected.
        const QUuid fileUuid = storedFileUuid(item->mediaFileUrl());
        item->setUuid(fileUuid.isNull() ? uuid : fileUuid);
    }
    selectorStep();
    return item;
}

QSize OvBoardController::flashSize(const QSize &size) const
{
    if (size.width() >= 1 && size.height() >= 1)
        return size;
    const QSize page = mActiveScene ? mActiveScene->nominalSize() : QSize();
    return QSize(qRound(page.width() * flashPageShare), qRound(page.height() * flashPageShare));
}

OvItem *OvBoardController::placeFlash(const QUrl &sourceUrl, const QString &mimeType, const QByteArray &data,
                                      const QPointF &pos, const QSize &size)
{
    const QString sourceText = sourceUrl.toString();
    QString contentPath = sourceText.startsWith(QLatin1String("file://")) || sourceText.startsWith(QLatin1Char('/'))
                              ? localPathOf(sourceUrl)
                              : sourceText;
    QString received;
    if (!data.isEmpty()) {
        // Received bytes wait in a folder of this run, removed at exit; the
        // wrapper keeps a copy of its own.
        const QString folder = OvFileSystemUtils::createTempDir(QCoreApplication::applicationName(), true);
        QTemporaryFile file(folder + QStringLiteral("/XXXXXX.swf"));
        file.setAutoRemove(false);
        if (!folder.isEmpty() && file.open()) {
            file.write(data);
            file.close();
            received = QFileInfo(file).absoluteFilePath();
            contentPath = received;
        }
    }
    const QSize wrapperSize = flashSize(size);
    const QString package =
        OvGraphicsW3CWidgetItem::createPluginWrapperWidget(contentPath, mimeType, wrapperSize, QString());
    emit npapiWidgetCreated(package);
    if (package.isEmpty()) {
        if (!received.isEmpty())
            QFile::remove(received);
        return nullptr;
    }
    OvGraphicsW3CWidgetItem *item = mActiveScene->addW3CWidget(QUrl::fromLocalFile(package), pos);
    item->setUuid(QUuid::createUuid());
    item->setSourceUrl(QUrl::fromLocalFile(package));
    item->resize(QSizeF(wrapperSize));
    selectorStep();
    return item;
}

OvItem *OvBoardController::placeSimulation(const QUrl &sourceUrl, const QByteArray &data, const QPointF &pos,
                                           const QSize &size)
{
    QTemporaryFile archive(QDir::tempPath() + simulationPackageTemplate);
    if (!archive.open())
        return nullptr;
    archive.write(data);
    archive.close();

    const QString folder = OvFileSystemUtils::createTempDir(simulationFolderTemplate, true);
    if (folder.isEmpty() || !OvFileSystemUtils::expandZipToDir(archive.fileName(), folder)) {
        qWarning() << "simulation package" << sourceUrl.toString(QUrl::RemoveUserInfo) << "cannot be unpacked";
        return nullptr;
    }
    // Only the unpacked entries: "." and ".." would lead beside the folder.
    const QStringList entries = QDir(folder).entryList(QDir::AllDirs | QDir::NoDotAndDotDot);
    for (const QString &entry : entries) {
        const QString contents = folder + QLatin1Char('/') + entry + QStringLiteral("/contents");
        const QStringList files = QDir(contents).entryList(QDir::Files);
        for (const QString &file : files) {
            if (!file.toLower().endsWith(QLatin1String(".swf")))
                continue;
            const QString package = OvGraphicsW3CWidgetItem::createPluginWrapperWidget(
                contents + QLatin1Char('/') + file, flashMimeType, flashSize(size), QString());
            if (package.isEmpty())
                continue;
            OvGraphicsW3CWidgetItem *item = mActiveScene->addW3CWidget(QUrl::fromLocalFile(package), pos);
            item->setSourceUrl(sourceUrl);
            selectorStep();
            return item;
        }
    }
    return nullptr;
}

void OvBoardController::importPdf(const QUrl &sourceUrl, const QByteArray &data)
{
    OvDocumentProxy *document = selectedDocument();
    if (!document)
        return;
    const int pages = document->pageCount();
    int added = 0;
    if (sourceUrl.isLocalFile()) {
        added = OvDocumentManager::instance()->addFilesToDocument(document, {sourceUrl.toLocalFile()});
    } else if (!data.isEmpty()) {
        // A PDF from the web is imported from a file of its own, gone after,
        // named as the address names it: the import's messages show that name.
        QTemporaryDir folder;
        QString name = OvFileSystemUtils::cleanName(QFileInfo(sourceUrl.path()).fileName());
        if (!name.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
            name += QStringLiteral(".pdf");
        QFile pdf(folder.filePath(name));
        if (folder.isValid() && pdf.open(QIODevice::WriteOnly) && pdf.write(data) == data.size() && pdf.flush())
            added = OvDocumentManager::instance()->addFilesToDocument(document, {pdf.fileName()});
    }
    if (added <= 0)
        return;
    stampDocument();
    // The user added the PDF to see it: the strip lists its pages at once
    // and the board turns to the first of them.
    reloadThumbnails();
    if (document->pageCount() > pages) {
        turnToPage(pages);
        updateActionStates();
        emit pageChanged();
    }
}
