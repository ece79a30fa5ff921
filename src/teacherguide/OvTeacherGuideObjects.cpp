/*
 * Confines the teacher guide's stored paths to the document's teacherGuideObjects folder, then
 * opens, copies or deletes only what passes. The text of a path is checked first, then the real
 * location behind its links. resolve() does both for the folders on the way and is the base of the
 * rest: containedPath() adds the same test for the last name of the path, and remove() and
 * storeFile() call resolve() before they touch the disk. No state is kept, so every call needs the
 * document folder again.
 */
#include "teacherguide/OvTeacherGuideObjects.h"

#include "app/OvFileSystemUtils.h"
#include "documents/OvDocumentFolderNames.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

namespace {

const QString filesFolder = QStringLiteral("files");

// A comparison of text, so both paths must be cleaned already. The added slash keeps out a sibling
// such as teacherGuideObjects2 and also the folder itself. An empty folder, which
// canonicalFolder() gives for a missing one, would otherwise match every path that starts with a
// slash.
bool isInside(const QString &path, const QString &folder)
{
    return !folder.isEmpty() && path.startsWith(folder + QLatin1Char('/'));
}

// The folder with its links followed; empty when it does not exist.
QString canonicalFolder(const QString &documentFolder)
{
    return QFileInfo(OvTeacherGuideObjects::folder(documentFolder)).canonicalFilePath();
}

} // namespace

QString OvTeacherGuideObjects::folder(const QString &documentFolder)
{
    return QDir::cleanPath(documentFolder + QLatin1Char('/') + OvDocumentFolderNames::teacherGuideObjectsFolder);
}

QString OvTeacherGuideObjects::resolve(const QString &documentFolder, const QString &relativePath)
{
    if (documentFolder.isEmpty() || relativePath.isEmpty() || QDir::isAbsolutePath(relativePath))
        return QString();
    // Cleaning folds the ".." parts before the test: "teacherGuideObjects/../a.svg" becomes a.svg
    // directly in the document folder and is refused.
    const QString path = QDir::cleanPath(documentFolder + QLatin1Char('/') + relativePath);
    if (!isInside(path, folder(documentFolder)))
        return QString();
    // A link on the way must not lead out either: the nearest folder of the
    // path that exists (folders an entry is about to make need not), with
    // its links followed, lies inside the folder's own real path.
    const QString base = canonicalFolder(documentFolder);
    if (base.isEmpty())
        return QString();
    QString existing = QFileInfo(path).absolutePath();
    // Ends at teacherGuideObjects at the latest: the path lies below it, and a non-empty base has
    // shown that it exists.
    while (!QFileInfo::exists(existing))
        existing = QFileInfo(existing).absolutePath();
    const QString real = QFileInfo(existing).canonicalFilePath();
    if (real != base && !isInside(real, base))
        return QString();
    return path;
}

QString OvTeacherGuideObjects::containedPath(const QString &documentFolder, const QString &relativePath)
{
    const QString path = resolve(documentFolder, relativePath);
    // exists() is false for a link whose target is gone, hence isSymLink() as well; its canonical
    // path is empty and fails isInside().
    const QFileInfo info(path);
    // The path itself may be a link: what it points to must be inside too.
    if (path.isEmpty() || ((info.exists() || info.isSymLink())
                           && !isInside(info.canonicalFilePath(), canonicalFolder(documentFolder))))
        return QString();
    return path;
}

QString OvTeacherGuideObjects::existingFile(const QString &documentFolder, const QString &relativePath)
{
    const QString path = containedPath(documentFolder, relativePath);
    return QFileInfo::exists(path) ? path : QString();
}

QString OvTeacherGuideObjects::relativePath(const QString &documentFolder, const QString &absolutePath)
{
    const QString document = QDir::cleanPath(documentFolder);
    const QString path = QDir::cleanPath(absolutePath);
    if (!isInside(path, folder(documentFolder)))
        return QString();
    // Skips the document folder and one slash: with the document /d, /d/teacherGuideObjects/a.png
    // gives teacherGuideObjects/a.png.
    return path.mid(document.size() + 1);
}

bool OvTeacherGuideObjects::remove(const QString &documentFolder, const QString &relativePath)
{
    // resolve() rather than containedPath(), so that a link pointing outside can still be deleted
    // itself.
    const QString path = resolve(documentFolder, relativePath);
    if (path.isEmpty())
        return false;
    const QFileInfo info(path);
    bool removed = false;
    // isDir() follows links; without the second test the content of a linked folder would be
    // deleted instead of the link.
    if (info.isDir() && !info.isSymLink())
        removed = OvFileSystemUtils::deleteDir(path);
    else if (info.exists() || info.isSymLink())
        removed = QFile::remove(path);
    // Emptied folders above it go, the guide's folder itself stays.
    const QString top = folder(documentFolder);
    // rmdir() fails on a folder that still holds something, which ends the climb.
    for (QString parent = info.absolutePath(); isInside(parent, top); parent = QFileInfo(parent).absolutePath()) {
        if (!QDir().rmdir(parent))
            break;
    }
    return removed;
}

QString OvTeacherGuideObjects::storeFile(const QString &documentFolder, const QString &sourcePath, QString *error)
{
    const QFileInfo source(sourcePath);
    if (!source.isFile()) {
        if (error)
            *error = QStringLiteral("%1 is not a file").arg(sourcePath);
        return QString();
    }
    // A new folder for each copy lets files of the same name stand side by side.
    const QString sub = OvDocumentFolderNames::teacherGuideObjectsFolder + QLatin1Char('/') + filesFolder
        + QLatin1Char('/') + QUuid::createUuid().toString();
    const QString stored = sub + QLatin1Char('/') + source.fileName();
    const QString target = documentFolder + QLatin1Char('/') + stored;
    // The folders must be made first: resolve() refuses every path while teacherGuideObjects does
    // not exist.
    if (!QDir().mkpath(documentFolder + QLatin1Char('/') + sub) || resolve(documentFolder, stored).isEmpty()
        || !OvFileSystemUtils::copyFile(source.absoluteFilePath(), target)) {
        // Takes away a partial copy and the empty folders just made.
        remove(documentFolder, stored);
        if (error)
            *error = QStringLiteral("%1 could not be copied into the document").arg(source.fileName());
        return QString();
    }
    return stored;
}
