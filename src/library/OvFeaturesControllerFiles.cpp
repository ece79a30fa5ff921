/*
 * Brings new content into the library's folders and removes files from them. Each way in follows
 * the same order: find the category, take its folder, reduce the outside name to a plain file
 * name, write the file, and call addElement last, so a failed write lists nothing. Bookmarks,
 * links, pictures and downloads get a numbered name when theirs is taken, whereas a dropped file
 * is refused. Downloads split in two: pictures are decoded and pass through importImage and
 * savePicture, the rest goes through storeDownload.
 */
#include "app/OvLogging.h"
#include "library/OvFeaturesController.h"

#include "library/OvFeaturesModel.h"

#include "app/OvApplication.h"
#include "app/OvApplicationController.h"
#include "app/OvFileSystemUtils.h"
#include "app/OvSettings.h"
#include "board/OvBoardController.h"
#include "desktop/OvDesktopAnnotationController.h"
#include "web/OvWebController.h"

#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QSize>
#include <QTemporaryDir>
#include <QXmlStreamWriter>

namespace {

// The first free name in the folder: the name and the suffix, or the name
// followed by "-1", "-2" ... and the suffix.
QString freeNumberedPath(const QString &folder, const QString &name, const QString &suffix)
{
    const QDir dir(folder);
    QString path = dir.filePath(name + suffix);
    // QFileInfo::exists follows links and is false for one whose target is gone, so the link
    // itself is tested too and its name counts as taken. With "Link.lnk" and "Link-1.lnk" there,
    // the result is "Link-2.lnk".
    for (int i = 1; QFileInfo::exists(path) || QFileInfo(path).isSymLink(); ++i)
        path = dir.filePath(name + QStringLiteral("-%1").arg(i) + suffix);
    return path;
}

// A free name in the folder: the name, else the name with "-1", "-2" ...
// before its extension.
QString freeFilePath(const QString &folder, const QString &name)
{
    const QDir dir(folder);
    const QFileInfo info(name);
    // Only the last suffix counts: "a.tar.gz" becomes "a.tar-1.gz", and "README", which has none,
    // becomes "README-1".
    const QString suffix = info.suffix().isEmpty() ? QString() : QLatin1Char('.') + info.suffix();
    const QString base = name.left(name.size() - suffix.size());
    QString path = dir.filePath(name);
    for (int i = 1; QFileInfo::exists(path) || QFileInfo(path).isSymLink(); ++i)
        path = dir.filePath(base + QStringLiteral("-%1").arg(i) + suffix);
    return path;
}

// Writes a new file; never one that exists (it might have appeared since
// its name was chosen).
bool writeNewFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // NewOnly makes the open fail when the file exists. Nothing is removed in that case, because
    // the file there is not one this call made.
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        qWarning().noquote() << "The library could not write" << path << ":" << file.errorString();
        return false;
    }
    // QFile buffers what it is given, so a full disk may show only at the flush. The partial file
    // is then removed, or a later scan could list it.
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        qWarning().noquote() << "The library could not write" << path << ":" << file.errorString();
        file.close();
        file.remove();
        return false;
    }
    return true;
}

} // namespace

bool OvFeaturesController::addBookmark(const QString &name, const QString &url)
{
    // Bookmarks are written to the category's application folder, while links, pictures and
    // downloads use a user folder.
    const QString folder = mCategories[Bookmarks].localFolder(sFeatureCategory::ApplicationFolder);
    if (folder.isEmpty())
        return false;
    // The name comes from a web page: without separators it stays in the folder.
    const QString path = freeNumberedPath(folder, listedName(OvFileSystemUtils::cleanName(name), tr("Bookmark")),
                                          QStringLiteral(".bkm"));
    // The address in UTF-8 is the whole content of the file.
    if (!writeNewFile(path, url.toUtf8()))
        return false;
    // Read back from the path, since the name may have gained a number on the way.
    const QString fileName = QFileInfo(path).fileName();
    addElement(OvFeature(bookmarksElement().fullVirtualPath() + QLatin1Char('/') + fileName, fileThumbnail(path),
                         fileName, QUrl::fromLocalFile(path), OvFeatureElementType::Bookmark,
                         OvFeature::AllPermissions));
    const QString message = tr("Bookmark added succesfuly.");
    showBoardMessage(message);
    if (OvApplication::webController)
        OvApplication::webController->showMessage(message, false);
    return true;
}

bool OvFeaturesController::addLink(const QString &name, const QString &sourceUrl, const QSize &size,
                                   const QString &mimeType, const QString &html)
{
    QString baseName = listedName(OvFileSystemUtils::cleanName(name), tr("Link"));
    // Cut at the first dot, so "video.final.mp4" gives "video". listedName has already taken
    // leading dots away, so the cut cannot leave an empty name.
    if (baseName.contains(QLatin1Char('.')))
        baseName.truncate(baseName.indexOf(QLatin1Char('.')));
    // Only a null type is worked out from the address; an empty string that is not null is used as
    // given.
    const QString type = mimeType.isNull() ? OvFileSystemUtils::mimeTypeFromFileName(sourceUrl) : mimeType;
    // No address is passed along, so the choice of category rests on the type.
    const sFeatureCategory record = destinationForMimeType(type, QUrl());
    const QString folder = record.localFolder(sFeatureCategory::UserFolder);
    if (record.empty || folder.isEmpty()) {
        qWarning().noquote() << "The library has no folder of its own for a link to content of the type" << type;
        return false;
    }
    const QString path = freeNumberedPath(folder, baseName, QStringLiteral(".lnk"));

    // The XML is built in memory, so that writeNewFile can store it whole or leave nothing behind.
    // The writer escapes text: markup in the embedding HTML is kept as the text of one element,
    // "<b>" as "&lt;b&gt;". A default QSize is written as -1 for both width and height.
    QByteArray bytes;
    QXmlStreamWriter writer(&bytes);
    writer.writeStartDocument();
    writer.writeStartElement(QStringLiteral("link"));
    writer.writeTextElement(QStringLiteral("src"), sourceUrl);
    writer.writeTextElement(QStringLiteral("width"), QStringLiteral("%1").arg(size.width()));
    writer.writeTextElement(QStringLiteral("height"), QStringLiteral("%1").arg(size.height()));
    writer.writeTextElement(QStringLiteral("html"), html);
    writer.writeEndElement();
    writer.writeEndDocument();
    if (!writeNewFile(path, bytes))
        return false;

    const QString fileName = QFileInfo(path).fileName();
    addElement(OvFeature(record.element.fullVirtualPath() + QLatin1Char('/') + fileName, fileThumbnail(path), fileName,
                         QUrl::fromLocalFile(path), OvFeatureElementType::Link, OvFeature::AllPermissions));
    return true;
}

void OvFeaturesController::unregisterTrashedItem(const OvFeature &element)
{
    // The register is keyed by the element's name alone. It is saved at once, so the removal does
    // not depend on a later save.
    mTrashRegister.removeEntry(element.name());
    mTrashRegister.save();
}

void OvFeaturesController::showBoardMessage(const QString &message) const
{
    // Without a board the message is dropped silently.
    if (OvApplication::boardController)
        OvApplication::boardController->showMessage(message, false);
}

void OvFeaturesController::showFileExistsMessage() const
{
    const QString message = tr("File already exist in library");
    // Over the desktop the board's message window is out of sight.
    if (const OvApplicationController *application = OvApplication::applicationController) {
        if (OvDesktopAnnotationController *desktop = application->desktopAnnotationController())
            desktop->showMessage(message, false);
    }
    showBoardMessage(message);
}

QString OvFeaturesController::importFile(const QUrl &sourceUrl, const OvFeature &destination)
{
    qCDebug(lcLibrary) << "sourcePath" << sourceUrl;
    const QString source = sourceUrl.toLocalFile();
    // The category is looked up even for a drop on the trash, so a kind that no category takes is
    // refused there as well.
    const sFeatureCategory record = destinationForUrl(sourceUrl);
    if (record.empty || source.isEmpty())
        return QString();
    // Dropped anywhere but on the trash, a file goes to its category.
    const bool intoTrash = destination.type() == OvFeatureElementType::Trash;
    // An element with neither a file path nor a virtual directory is no place to drop on.
    if (!intoTrash && destination.fullPath().isEmpty() && destination.virtualDirectory().isEmpty())
        return QString();
    // The folder the user dropped on does not decide the place: a picture dropped on a folder of
    // sounds still goes to the category found for it.
    const OvFeature target = intoTrash ? destination : record.element;
    const OvFeatureElementType type = fileElementType(source);
    if (type == OvFeatureElementType::Folder)
        return QString();

    // For a category this gives the folder of the user's files, for the trash its own folder, so
    // both cases share the copy below.
    const QString folder = placeOnDisk(target);
    if (folder.isEmpty()) {
        qWarning().noquote() << "The library has no folder to copy" << source << "into.";
        return QString();
    }
    const QString fileName = listedName(QFileInfo(source).fileName(), tr("ImportedFile"));
    const QString targetPath = QDir(folder).filePath(fileName);
    // No number is added here: a name already taken ends the import with a message. The paths are
    // cleaned before they are compared, so "/a/./b.png" is recognised as "/a/b.png" when a library
    // file is dropped back onto its own folder.
    if (QDir::cleanPath(source) == QDir::cleanPath(targetPath) || QFileInfo::exists(targetPath)) {
        showFileExistsMessage();
        return QString();
    }
    if (!OvFileSystemUtils::copy(source, targetPath, false)) {
        qWarning().noquote() << "The library could not copy" << source << "to" << targetPath;
        showBoardMessage(tr("The file could not be copied into the library."));
        return QString();
    }
    // The type was read from the source before the copy, and it selects both the thumbnail and the
    // kind of the new element.
    addElement(OvFeature(target.fullVirtualPath() + QLatin1Char('/') + fileName, thumbnailForType(targetPath, type),
                         fileName, QUrl::fromLocalFile(targetPath), type, OvFeature::AllPermissions));
    return targetPath;
}

bool OvFeaturesController::addDownloadedFile(const QUrl &sourceUrl, const QByteArray &data, const QString &contentType,
                                             const QString &title)
{
    const sFeatureCategory record = destinationForMimeType(contentType, sourceUrl);
    // A record whose element has the virtual path "/" is turned down just like an empty one.
    if (record.empty || record.element.fullVirtualPath() == QLatin1String("/")) {
        qWarning().noquote() << "The library takes no download of the type" << contentType << "from" << sourceUrl;
        return false;
    }
    // Pictures are decoded and encoded again as JPEG, whatever format was downloaded. A title
    // "Sunset" gives "Sunset.jpg", or "Sunset_0.jpg" when the folder has that element already.
    if (record.element == mCategories[Pictures].element) {
        const QString proposed = listedName(cleanedFileName(title), QString());
        QString name = proposed.isEmpty() ? QString() : uniqueFileName(record.element, proposed, QStringLiteral(".jpg"));
        // Null covers two cases: a title that leaves no usable name, and uniqueFileName finding no
        // free number. The date and time then make the name.
        if (name.isNull()) {
            name = tr("ImportedImage") + QLatin1Char('-')
                + QDateTime::currentDateTime().toString(QStringLiteral("dd-MM-yyyy hh-mm-ss")) + QStringLiteral(".jpg");
        }
        // Bytes that are no readable picture give a null image here, which savePicture refuses
        // before it creates a file.
        return importImage(QImage::fromData(data), name);
    }

    // The name comes from the web: a plain name of the target folder, never
    // a path, and free there.
    const QString address = sourceUrl.toString();
    // Without a title the last part of the address is used, with the query cut off first:
    // "clip.mp4?id=7" gives "clip.mp4". When there is no "?", indexOf returns -1 and left(-1)
    // keeps the whole address.
    QString name = title.isEmpty() ? QUrl(address.left(address.indexOf(QLatin1Char('?')))).fileName() : title;
    // fileName drops leading folders, so a title "a/b.mp3" becomes "b.mp3". The null fallback lets
    // an unusable name reach the test below as empty.
    name = listedName(OvFileSystemUtils::cleanName(QFileInfo(name).fileName()), QString());
    const QString folder = record.localFolder(sFeatureCategory::UserFolder);
    if (name.isEmpty() || folder.isEmpty()) {
        qWarning().noquote() << "The library has no name or no folder for the download from" << sourceUrl;
        showBoardMessage(tr("The downloaded file could not be added to the library."));
        return false;
    }
    // Only the bytes of a zip archive of an application type are a package
    // to unpack; anything else is kept as the file it is.
    const bool package = contentType.contains(QLatin1String("application")) && data.startsWith("PK\x03\x04");
    const QString target = storeDownload(folder, name, data, package);
    if (target.isEmpty()) {
        showBoardMessage(tr("The downloaded file could not be added to the library."));
        return false;
    }
    // The stored name can differ from the one asked for, as storeDownload numbers it when it is
    // taken.
    const QString stored = QFileInfo(target).fileName();
    // The element is listed as Item whatever was stored; the kind of the stored path only selects
    // its picture.
    addElement(OvFeature(record.element.fullVirtualPath() + QLatin1Char('/') + stored,
                         thumbnailForType(target, fileElementType(target)), stored, QUrl::fromLocalFile(target),
                         OvFeatureElementType::Item, OvFeature::AllPermissions));
    return true;
}

QString OvFeaturesController::storeDownload(const QString &folder, const QString &name, const QByteArray &data,
                                            bool unpackPackage) const
{
    // Creates the user folder when it is not there yet and does nothing otherwise.
    QDir().mkpath(folder);
    if (!unpackPackage) {
        const QString path = freeFilePath(folder, name);
        return writeNewFile(path, data) ? path : QString();
    }
    // Unpacked apart, with the archive checks of every reader of the
    // program; only what came out whole goes into the library.
    QTemporaryDir work;
    // QTemporaryDir deletes its folder when it goes out of scope, so each return below also clears
    // away the archive and what was unpacked.
    if (!work.isValid())
        return QString();
    const QString archive = work.filePath(QStringLiteral("package.zip"));
    const QString unpacked = work.filePath(QStringLiteral("unpacked"));
    if (!writeNewFile(archive, data) || !OvFileSystemUtils::expandZipToDir(archive, unpacked)) {
        qWarning().noquote() << "The library could not unpack the downloaded package" << name;
        return QString();
    }
    // A package of one folder named like a widget is that folder.
    const QStringList folders = QDir(unpacked).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    const QString package = folders.size() == 1 && folders.first().contains(QLatin1String(".wgt"))
        ? unpacked + QLatin1Char('/') + folders.first()
        : unpacked;
    // The folder in the library is named after the download, not after the folder inside the
    // package.
    const QString target = freeFilePath(folder, name);
    if (!OvFileSystemUtils::copyDir(package, target)) {
        // A copy that stopped halfway is removed, or a scan could list it as a widget. The target
        // name was free before the copy, so nothing older is lost.
        OvFileSystemUtils::deletePath(target);
        return QString();
    }
    return target;
}

bool OvFeaturesController::importImage(const QImage &image, const QString &name)
{
    // The current element makes no difference: the overload called here ignores its destination,
    // and both store the picture in the user folder of the pictures category.
    return importImage(image, mCurrentElement, name);
}

bool OvFeaturesController::importImage(const QImage &image, const OvFeature &destination, const QString &name)
{
    Q_UNUSED(destination);
    const QString folder = mCategories[Pictures].localFolder(sFeatureCategory::UserFolder);
    // Folder parts of the name are dropped, so the picture cannot end up outside that folder. An
    // empty result takes the dated name below.
    QString fileName = listedName(QFileInfo(name).fileName(), QString());
    if (fileName.isEmpty()) {
        fileName = tr("ImportedImage") + QLatin1Char('-')
            + QDateTime::currentDateTime().toString(QStringLiteral("dd-MM-yyyy hh-mm-ss")) + QStringLiteral(".png");
    }
    // Never over a picture of the library: the next free "-[n]" name.
    QString path = QDir(folder).filePath(fileName);
    // The number goes before the last suffix: with "Cat.png" there, the new picture is
    // "Cat-[1].png", then "Cat-[2].png".
    if (QFileInfo::exists(path)) {
        const QFileInfo info(path);
        const QString suffix = info.suffix().isEmpty() ? QString() : QLatin1Char('.') + info.suffix();
        const QString base = info.fileName().left(info.fileName().size() - suffix.size());
        for (int n = 1; QFileInfo::exists(path); ++n)
            path = QDir(folder).filePath(base + QStringLiteral("-[%1]").arg(n) + suffix);
    }
    const QString saved = savePicture(image, path);
    if (saved.isEmpty()) {
        showBoardMessage(tr("The picture could not be stored in the library."));
        return false;
    }
    // The picture is listed directly under the pictures category, matching the folder it was saved
    // in, even when another folder is shown.
    const OvFeature &pictures = mCategories[Pictures].element;
    fileName = QFileInfo(saved).fileName();
    addElement(OvFeature(pictures.fullVirtualPath() + QLatin1Char('/') + fileName, fileThumbnail(saved), fileName,
                         QUrl::fromLocalFile(saved), OvFeatureElementType::Item, OvFeature::AllPermissions));
    return true;
}

QString OvFeaturesController::savePicture(const QImage &image, const QString &path)
{
    // Tested before the file is opened, so a null picture leaves no empty file behind.
    if (image.isNull()) {
        qWarning().noquote() << "The library got no picture to store as" << path;
        return QString();
    }
    QFile file(path);
    // The format by the suffix; a name without a known one is stored as PNG.
    const QByteArray format = QFileInfo(path).suffix().toLatin1();
    // What the file system refuses late (a full disk) shows at the flush.
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)
        || !image.save(&file, format.isEmpty() ? "PNG" : format.constData()) || !file.flush()) {
        qWarning().noquote() << "The library could not store the picture" << path << ":" << file.errorString();
        // The file is open only if this call created it. When the open itself failed, for instance
        // because the name is taken, the file at that path is left alone.
        if (file.isOpen()) {
            file.close();
            file.remove();
        }
        return QString();
    }
    return path;
}

bool OvFeaturesController::deleteItemFiles(const QUrl &fullPath)
{
    const QString path = fullPath.toLocalFile();
    // A URL that is not a local file gives an empty path, and nothing is deleted for it.
    if (path.isEmpty())
        return false;
    const QString thumbnail = OvFileSystemUtils::thumbnailPath(path);
    const QFileInfo companion(thumbnail);
    // The companion may be a folder or a single file, and each needs its own way of deletion. One
    // that cannot be removed does not keep the element's own file from being deleted.
    if (!thumbnail.isEmpty() && companion.exists()) {
        if (companion.isDir()) {
            if (!OvFileSystemUtils::deleteDir(thumbnail))
                qCDebug(lcLibrary) << "Not able to delete directory";
        } else {
            QFile::remove(thumbnail);
        }
    }
    if (!OvFileSystemUtils::deletePath(path)) {
        qWarning().noquote() << "The library could not delete" << path;
        return false;
    }
    return true;
}
