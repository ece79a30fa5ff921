// Files stored in a document's media folders and the listings of library
// folders.

#include "app/OvLogging.h"
#include "storage/OvPersistenceManager.h"

#include "app/OvFileSystemUtils.h"
#include "app/OvSettings.h"
#include "documents/OvDocumentFolderNames.h"
#include "documents/OvDocumentProxy.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

namespace {

// Writes the bytes, or the content of the source file, beside the
// destination and renames the finished file into place: a failed copy
// leaves nothing behind, and an existing file is never replaced.
bool storeAside(const QString &destination, const QByteArray *data, const QString &sourcePath)
{
    // The temporary file goes in the destination's own folder, so the final rename stays on one
    // filesystem and need not copy. That folder must exist already, otherwise the open fails. On
    // every early return the destructor removes the partial file.
    QTemporaryFile aside(QFileInfo(destination).absolutePath() + QStringLiteral("/.store-XXXXXX"));
    if (!aside.open())
        return false;
    if (data) {
        if (aside.write(*data) != data->size())
            return false;
    } else {
        QFile source(sourcePath);
        if (!source.open(QIODevice::ReadOnly))
            return false;
        // The source is copied in pieces of 64 KiB, so memory use does not grow with the size of
        // the file.
        char buffer[64 * 1024];
        for (;;) {
            const qint64 read = source.read(buffer, sizeof buffer);
            // A negative count is a read error and zero is the end of the file, so only zero
            // leaves the loop as a success. An empty source is stored as an empty file.
            if (read < 0)
                return false;
            if (read == 0)
                break;
            if (aside.write(buffer, read) != read)
                return false;
        }
    }
    // Buffered bytes may only fail to reach the disk here, for example when it is full. The result
    // must be tested before the rename, since close() returns nothing.
    if (!aside.flush())
        return false;
    // A temporary file is created for its owner alone and the rename keeps its permissions, so
    // they are widened first to read and write for the owner and read for the others.
    aside.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                         | QFileDevice::ReadOther);
    aside.close();
    // The rename refuses an existing destination; a file not renamed goes
    // with the temporary object.
    return QFile::rename(aside.fileName(), destination);
}

} // namespace

bool OvPersistenceManager::copyFileIntoDocument(const OvDocumentProxy *document, const QString &sourcePath,
                                                const QString &subfolder, const QUuid &objectUuid,
                                                QString &destinationPath, const QByteArray *data)
{
    if (!document)
        return false;
    return copyFileIntoDocumentFolder(document->persistencePath(), sourcePath, subfolder, objectUuid,
                                      destinationPath, data);
}

bool OvPersistenceManager::copyFileIntoDocumentFolder(const QString &documentFolder, const QString &sourcePath,
                                                      const QString &subfolder, const QUuid &objectUuid,
                                                      QString &destinationPath, const QByteArray *data)
{
    // A null uuid would give every such object the same name, so the second one would collide with
    // the first.
    if (documentFolder.isEmpty() || objectUuid.isNull())
        return false;
    // When data is given the source need not exist: its path then only supplies the suffix.
    if (!data && !QFileInfo(sourcePath).isFile())
        return false;

    // The suffix in lower case: readers and exporters look for "<uuid>.pdf"
    // whatever the imported file was called.
    const QString suffix = QFileInfo(sourcePath).suffix().toLower();
    qCDebug(lcStorage) << "storing a file of suffix" << suffix;
    const QString folder = documentFolder + QLatin1Char('/') + subfolder;
    // With the subfolder "images", "Photo.JPG" becomes "images/{uuid}.jpg" in the document folder.
    // The path is set before the remaining checks, so after a failure it may name a file that was
    // not stored.
    destinationPath = folder + QLatin1Char('/') + objectUuid.toString() + QLatin1Char('.') + suffix;
    if (QFileInfo::exists(destinationPath))
        return false;

    // The result of mkdir is ignored because it is also false when the folder exists; the isDir
    // test decides. Only one level is made, so the document folder itself must exist.
    QDir().mkdir(folder);
    if (!QFileInfo(folder).isDir())
        return false;
    return storeAside(destinationPath, data, sourcePath);
}

bool OvPersistenceManager::addWidgetToDocument(const OvDocumentProxy *document, const QString &widgetPath,
                                               const QUuid &objectUuid, QString &destinationPath)
{
    if (!QFileInfo::exists(widgetPath) || !document || objectUuid.isNull())
        return false;
    // The suffix keeps its case here, unlike that of a file stored by copyFileIntoDocumentFolder.
    destinationPath = document->persistencePath() + QLatin1Char('/') + OvDocumentFolderNames::widgetsFolder
        + QLatin1Char('/') + objectUuid.toString() + QLatin1Char('.') + QFileInfo(widgetPath).suffix();
    // This test also protects the cleanup below: deleteDir can only reach a folder that this call
    // has made, not a widget stored earlier.
    if (QFileInfo::exists(destinationPath))
        return false;
    if (!QDir().mkpath(destinationPath))
        return false;
    if (OvFileSystemUtils::copyDir(widgetPath, destinationPath))
        return true;
    // No half-copied widget stays under the name.
    OvFileSystemUtils::deleteDir(destinationPath);
    return false;
}

QString OvPersistenceManager::teacherGuideObjectsPath(const OvDocumentProxy *document) const
{
    // The document is dereferenced untested, so callers must rule out null first, as both methods
    // below do.
    return document->persistencePath() + QLatin1Char('/') + OvDocumentFolderNames::teacherGuideObjectsFolder;
}

QString OvPersistenceManager::addFileToTeacherGuideObjects(const OvDocumentProxy *document, const QString &filePath)
{
    const QString path = OvFileSystemUtils::removeLocalFilePrefix(filePath);
    if (!document || !QFileInfo(path).isFile())
        return QString();
    // Each call draws a new uuid, so adding the same file twice stores two separate copies.
    const QString target = teacherGuideObjectsPath(document) + QLatin1Char('/') + QUuid::createUuid().toString()
        + QLatin1Char('.') + QFileInfo(path).suffix();
    if (!QFileInfo::exists(target)) {
        // A failed mkdir needs no test of its own: storeAside then cannot open its temporary file,
        // and the empty string is returned.
        QDir().mkdir(teacherGuideObjectsPath(document));
        if (!storeAside(target, nullptr, path))
            return QString();
    }
    return target;
}

QString OvPersistenceManager::addDirectoryToTeacherGuideObjects(const OvDocumentProxy *document,
                                                                const QString &folderPath)
{
    const QString path = OvFileSystemUtils::removeLocalFilePrefix(folderPath);
    if (!document || !QFileInfo(path).isDir())
        return QString();
    // The extension comes from the folder's own name, so that a "." further
    // up the path cannot put "/" or ".." into the stored name.
    const QString name = QFileInfo(QDir::cleanPath(path)).fileName();
    // cleanPath has dropped any trailing slash, which would have left the name empty. For
    // "clock.wgt" the dot is at 5 and the extension is ".wgt", dot included; a name without a dot
    // gets none.
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    const QString extension = dot < 0 ? QString() : name.mid(dot);
    const QString target =
        teacherGuideObjectsPath(document) + QLatin1Char('/') + QUuid::createUuid().toString() + extension;
    if (!QFileInfo::exists(target)) {
        QDir().mkdir(teacherGuideObjectsPath(document));
        if (!OvFileSystemUtils::copyDir(path, target)) {
            OvFileSystemUtils::deleteDir(target);
            return QString();
        }
    }
    return target;
}

QStringList OvPersistenceManager::shapeFiles()
{
    const QString path = OvSettings::applicationShapeLibraryDirectory();
    QDir().mkpath(path);
    return OvFileSystemUtils::entriesOf(QDir(path), false, false, false);
}

QStringList OvPersistenceManager::gipFiles()
{
    // Unlike the shape, image and video listings, this one does not create its folder first.
    return OvFileSystemUtils::entriesOf(QDir(OvSettings::userGipLibraryDirectory()), true, false, true);
}

QStringList OvPersistenceManager::imageFiles(const QDir &folder)
{
    QDir().mkpath(folder.path());
    return OvFileSystemUtils::entriesOf(folder, false, true, false);
}

QStringList OvPersistenceManager::videoFiles(const QDir &folder)
{
    QDir().mkpath(folder.path());
    return OvFileSystemUtils::entriesOf(folder, false, false, false);
}

QStringList OvPersistenceManager::widgetFolders(const QDir &folder)
{
    return OvFileSystemUtils::widgetFolders(folder);
}
