#include "OvFileSystemUtils.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTextStream>

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <quazip/quazipfileinfo.h>
#include <quazip/quazipnewinfo.h>
#include <zlib.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <csignal>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

#include "app/OvLogging.h"
#include "app/OvProcessingProgressListener.h"
#include "app/OvSaveFile.h"
#include "app/OvSettings.h"

namespace {

// The unpack folders of imports: "Tremando IWB unpack 4242-1".
QString unpackFolderPrefix()
{
    return QCoreApplication::applicationName() + QStringLiteral(" unpack ");
}

// Folders made by createTempDir for deletion at exit; main thread only.
QStringList &recordedTempDirs()
{
    static QStringList dirs;
    return dirs;
}

// "", "." and ".." would silently turn into the working folder.
bool isGuardedFolderArgument(const QString &dir)
{
    return dir.isEmpty() || dir == QLatin1String(".") || dir == QLatin1String("..");
}

// A path is taken when anything is there, a dangling link included: writing
// through a dangling link would create a file wherever the link points.
bool isOccupied(const QString &path)
{
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

// Whether a listed entry may be used by a tree operation. Plain entries may;
// a link only when it names a file inside the tree. Links to folders are
// never entered, so a link to a parent cannot loop either.
bool staysInTree(const QFileInfo &entry, const QString &canonicalRoot)
{
    if (!entry.isSymLink())
        return true;
    const QString target = entry.canonicalFilePath();
    return !target.isEmpty() && QFileInfo(target).isFile() && isSubPathOf(target, canonicalRoot);
}

enum class StreamResult { Done, ReadFailed, WriteFailed, TooLarge };

// Moves the whole content of one device into another in chunks, so that no
// file has to fit into memory. A negative maxBytes means no limit.
StreamResult streamData(QIODevice &from, QIODevice &to, qint64 maxBytes, qint64 &written)
{
    written = 0;
    QByteArray chunk(64 * 1024, Qt::Uninitialized);
    for (;;) {
        const qint64 n = from.read(chunk.data(), chunk.size());
        if (n < 0)
            return StreamResult::ReadFailed;
        if (n == 0)
            return StreamResult::Done;
        if (maxBytes >= 0 && written + n > maxBytes)
            return StreamResult::TooLarge;
        if (to.write(chunk.constData(), n) != n)
            return StreamResult::WriteFailed;
        written += n;
    }
}

// Replaces an existing file by a copy of another, atomically: the old
// content stays until the new one is complete.
bool replaceFile(const QString &source, const QString &destination)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    OvSaveFile out(destination);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    qint64 written = 0;
    if (streamData(in, out, -1, written) != StreamResult::Done) {
        out.cancelWriting();
        return false;
    }
    if (!out.commit())
        return false;
    QFile::setPermissions(destination, in.permissions());
    return true;
}

bool copyTree(const QString &sourceDir, const QString &targetDir, const QString &canonicalRoot)
{
    if (!QDir().mkpath(targetDir))
        return false;
    const QFileInfoList entries = QDir(sourceDir).entryInfoList(
        QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo &entry : entries) {
        if (!staysInTree(entry, canonicalRoot)) {
            qCDebug(lcApp) << "not copying the link" << entry.filePath();
            continue;
        }
        const QString target = targetDir + "/" + entry.fileName();
        const bool ok = entry.isDir() ? copyTree(entry.filePath(), target, canonicalRoot)
                                      : QFile::copy(entry.filePath(), target);
        if (!ok)
            return false;
    }
    return true;
}

void listFiles(const QString &dir, bool recursive, const QString &canonicalRoot, QStringList &result)
{
    const QFileInfoList entries = QDir(dir).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo &entry : entries) {
        if (!staysInTree(entry, canonicalRoot))
            continue;
        if (recursive && entry.isDir())
            listFiles(entry.filePath(), recursive, canonicalRoot, result);
        else
            result << entry.absoluteFilePath();
    }
}

// Ends writing a file: a save file replaces its target, a plain file is closed.
bool finishWriting(QIODevice &out)
{
    if (auto *saveFile = qobject_cast<OvSaveFile *>(&out))
        return saveFile->commit();
    auto *file = qobject_cast<QFile *>(&out);
    file->close();
    return file->error() == QFileDevice::NoError;
}

// Upper bound of the bytes one archive may unpack to, so that a small
// crafted archive cannot fill the disk; a setting that is no positive
// number gives the default of 4 GiB.
qint64 maxUnzipSize()
{
    const qint64 fallback = qint64(4) << 30;
    bool ok = false;
    const qint64 size =
        OvSettings::settings()->value(QStringLiteral("App/MaxUnzipSize"), qlonglong(fallback)).toLongLong(&ok);
    return ok && size > 0 ? size : fallback;
}

} // namespace

bool isSubPathOf(const QString &path, const QString &parentPath)
{
    // An empty text names no folder, least of all one that holds everything.
    if (path.isEmpty() || parentPath.isEmpty())
        return false;
    const QString child = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    const QString parent = QDir::cleanPath(QFileInfo(parentPath).absoluteFilePath());
    if (child == parent)
        return true;
    const QString prefix = parent.endsWith('/') ? parent : parent + '/';
    return child.startsWith(prefix);
}

QString documentFilePath(const QString &documentFolder, const QString &reference)
{
    const QString relative = OvFileSystemUtils::normalizeFilePath(reference);
    if (documentFolder.isEmpty() || relative.isEmpty() || relative.startsWith(QLatin1Char('/'))
        || relative.contains(QLatin1Char(':')))
        return QString();
    const QStringList steps = relative.split(QLatin1Char('/'));
    if (steps.contains(QStringLiteral("..")))
        return QString();
    const QString folder = QDir::cleanPath(QFileInfo(documentFolder).absoluteFilePath());
    const QString path = QDir::cleanPath(folder + QLatin1Char('/') + relative);
    if (path == folder || !isSubPathOf(path, folder))
        return QString();

    // The nearest part of the path that exists must stay inside the folder
    // once links are resolved.
    const QString canonicalFolder = QFileInfo(folder).canonicalFilePath();
    QString existing = path;
    while (existing != folder && !QFileInfo(existing).exists() && !QFileInfo(existing).isSymLink())
        existing = QFileInfo(existing).path();
    if (existing != folder) {
        const QString canonical = QFileInfo(existing).canonicalFilePath();
        if (canonical.isEmpty() || canonical == canonicalFolder || !isSubPathOf(canonical, canonicalFolder))
            return QString();
    }
    return path;
}

QString OvFileSystemUtils::removeLocalFilePrefix(const QString &path)
{
    // "file:///home/x" names "/home/x": only the scheme and the empty host
    // go, the root of the absolute path stays.
    if (path.startsWith(QLatin1String("file:///")))
        return path.mid(7);
    return path;
}

QString OvFileSystemUtils::normalizeFilePath(const QString &path)
{
    QString result = path;
    return result.replace('\\', '/');
}

QString OvFileSystemUtils::cleanName(const QString &name)
{
    QString result = name;
    for (const QChar c : QStringLiteral("/:?*\\<>|"))
        result.remove(c);
    return result;
}

QString OvFileSystemUtils::extension(const QString &path)
{
    const int dot = path.lastIndexOf('.');
    if (dot <= 0)
        return QString();
    QString ext = path.mid(dot + 1).toLower();
    // A package folder written with a trailing separator keeps its type.
    if (ext.endsWith('/') || ext.endsWith('\\'))
        ext.chop(1);
    return ext;
}

QString OvFileSystemUtils::thumbnailPath(const QString &path)
{
    const QFileInfo info(path);
    return info.absolutePath() + "/" + info.completeBaseName() + ".thumbnail.png";
}

QString OvFileSystemUtils::digitFileFormat(const QString &pattern, int page)
{
    return pattern.arg(page, 3, 10, QLatin1Char('0'));
}

bool OvFileSystemUtils::copyFile(const QString &source, const QString &destination, bool overwrite)
{
    if (!QFile::exists(source)) {
        qCDebug(lcApp) << "file" << source << "does not present in fs";
        return false;
    }
    const QFileInfo existing(destination);
    if (existing.exists() || existing.isSymLink()) {
        // An existing file is replaced only when asked, never a folder.
        if (!overwrite || !existing.isFile())
            return false;
        if (!existing.isSymLink())
            return replaceFile(source, destination);
        // A link is replaced itself; what it points to stays untouched.
        if (!QFile::remove(destination))
            return false;
    }
    const QString target = normalizeFilePath(destination);
    const int slash = target.lastIndexOf('/');
    if (slash > 0) {
        const QString folder = target.left(slash);
        if (!QDir().mkpath(folder))
            qCDebug(lcApp) << "can't create a new path at " << folder;
    }
    return QFile::copy(source, target);
}

bool OvFileSystemUtils::copyDir(const QString &sourceDir, const QString &targetDir)
{
    if (isGuardedFolderArgument(sourceDir))
        return false;
    // A copy into the tree itself would grow while it is being copied.
    if (isSubPathOf(targetDir, sourceDir)) {
        qCDebug(lcApp) << "refusing to copy" << sourceDir << "into itself:" << targetDir;
        return false;
    }
    return copyTree(sourceDir, targetDir, QFileInfo(sourceDir).canonicalFilePath());
}

bool OvFileSystemUtils::copy(const QString &source, const QString &destination, bool overwrite)
{
    if (QFileInfo(source).isDir())
        return copyDir(source, destination);
    return copyFile(source, destination, overwrite);
}

bool OvFileSystemUtils::deleteFile(const QString &path)
{
    // Permissions of a link are those of its target, which is not ours to change.
    if (!QFileInfo(path).isSymLink())
        QFile::setPermissions(path, QFile::permissions(path) | QFile::ReadOwner | QFile::WriteOwner);
    return QFile::remove(path);
}

bool OvFileSystemUtils::deleteDir(const QString &path)
{
    if (isGuardedFolderArgument(path))
        return false;
    const QString dir = QDir::cleanPath(path);
    // A link to a folder is removed as a link; the folder it names stays.
    if (QFileInfo(dir).isSymLink())
        return QFile::remove(dir);
    const QDir folder(dir);
    if (folder.exists()) {
        const QFileInfoList entries = folder.entryInfoList(
            QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
        for (const QFileInfo &entry : entries) {
            if (entry.isDir() && !entry.isSymLink())
                deleteDir(entry.filePath());
            else if (!QFile::remove(entry.filePath()))
                return false;
        }
    }
    return QDir().rmdir(dir);
}

bool OvFileSystemUtils::deletePath(const QString &path)
{
    const QFileInfo info(path);
    if (info.isDir())
        return deleteDir(path);
    if (info.isFile())
        return QFile::remove(path);
    return false;
}

void OvFileSystemUtils::renameFileOrDirectory(const QString &path, const QString &newName)
{
    const QString newPath = path.left(path.lastIndexOf('/') + 1) + newName;
    const QFileInfo info(path);
    if (info.isDir())
        QDir().rename(path, newPath);
    else if (info.isFile())
        QFile::rename(path, newPath + "." + extension(info.fileName()));
}

bool OvFileSystemUtils::makePrivateFolder(const QString &path)
{
    if (isGuardedFolderArgument(path) || !QDir().mkpath(path))
        return false;
    const int descriptor = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (descriptor < 0)
        return QFileInfo(path).isDir();
    const bool closed = ::fchmod(descriptor, 0700) == 0;
    ::close(descriptor);
    return closed;
}

QString OvFileSystemUtils::createTempDir(const QString &templateName, bool autoDelete)
{
    const QString folder = createOwnFolder(QStandardPaths::writableLocation(QStandardPaths::TempLocation) + "/"
                                           + templateName);
    if (autoDelete && !folder.isEmpty())
        recordedTempDirs() << folder;
    return folder;
}

QString OvFileSystemUtils::createOwnFolder(const QString &base)
{
    if (!QDir().mkpath(QFileInfo(base).absolutePath()))
        return QString();
    for (int n = 1; n <= 10000; ++n) {
        const QString candidate = base + QString::number(n);
        const QByteArray native = QFile::encodeName(candidate);
        // One exclusive mkdir: a folder or link planted under this name makes
        // it fail, so only a folder this process made is ever returned.
        if (::mkdir(native.constData(), 0700) != 0) {
            if (errno == EEXIST)
                continue;
            qCDebug(lcApp) << "can't create a temporary folder at" << candidate;
            return QString();
        }
        struct stat st;
        if (::lstat(native.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid())
            return QString();
        return candidate;
    }
    return QString();
}

QString OvFileSystemUtils::processFolderPrefix(const QString &prefix)
{
    return prefix + QString::number(QCoreApplication::applicationPid()) + QLatin1Char('-');
}

QString OvFileSystemUtils::createUnpackDir()
{
    return createTempDir(processFolderPrefix(unpackFolderPrefix()), true);
}

void OvFileSystemUtils::removeLeftProcessFolders(const QString &parent, const QString &prefix)
{
    const QFileInfoList entries =
        QDir(parent).entryInfoList(QDir::Dirs | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo &entry : entries) {
        const QString name = entry.fileName();
        if (!name.startsWith(prefix))
            continue;
        bool isNumber = false;
        const qint64 pid = name.mid(prefix.size()).section(QLatin1Char('-'), 0, 0).toLongLong(&isNumber);
        // Only what an ended process of this user left: a folder of a
        // program still running is its work in progress.
        if (!isNumber || pid <= 0 || pid == QCoreApplication::applicationPid())
            continue;
        if (::kill(pid_t(pid), 0) == 0 || errno != ESRCH)
            continue;
        struct stat st;
        const QByteArray native = QFile::encodeName(entry.absoluteFilePath());
        if (::lstat(native.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid())
            continue;
        qWarning() << "removing" << entry.absoluteFilePath() << "left by an ended run";
        deleteDir(entry.absoluteFilePath());
    }
}

void OvFileSystemUtils::removeLeftUnpackDirs()
{
    removeLeftProcessFolders(QStandardPaths::writableLocation(QStandardPaths::TempLocation), unpackFolderPrefix());
}

QString OvFileSystemUtils::defaultTempDirPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::TempLocation) + QLatin1Char('/')
           + QCoreApplication::applicationName();
}

void OvFileSystemUtils::deleteRecordedTempDirs()
{
    const QStringList dirs = recordedTempDirs();
    recordedTempDirs().clear();
    for (const QString &dir : dirs) {
        qWarning() << "will delete" << dir;
        deleteDir(dir);
    }
}

QString OvFileSystemUtils::nextAvailableFileName(const QString &path, const QString &separator)
{
    if (!isOccupied(path))
        return path;
    const QFileInfo info(path);
    const QString base = info.path() + "/" + info.baseName();
    const QString suffix = info.suffix();
    for (int n = 1;; ++n) {
        const QString candidate = base + separator + QString::number(n) + "." + suffix;
        if (!isOccupied(candidate))
            return candidate;
    }
}

QString OvFileSystemUtils::nextAvailableDirName(const QString &path, const QString &separator)
{
    if (!isOccupied(path))
        return path;
    const QFileInfo info(path);
    const QString base = info.path() + "/" + info.baseName();
    for (int n = 1;; ++n) {
        const QString candidate = base + separator + QString::number(n);
        if (!isOccupied(candidate))
            return candidate;
    }
}

QStringList OvFileSystemUtils::allFiles(const QString &dir, bool recursive)
{
    QStringList result;
    if (isGuardedFolderArgument(dir))
        return result;
    listFiles(dir, recursive, QFileInfo(dir).canonicalFilePath(), result);
    return result;
}

QList<QFileInfo> OvFileSystemUtils::allElementsInDirectory(const QString &dir)
{
    return QDir(dir).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::NoSymLinks,
                                   QDir::DirsFirst | QDir::Name);
}

QStringList OvFileSystemUtils::entriesOf(const QDir &folder, bool folders, bool hidden, bool widgetsOnly)
{
    QDir::Filters filters = (folders ? QDir::Dirs : QDir::Files) | QDir::NoDotAndDotDot;
    if (hidden)
        filters |= QDir::Hidden;
    QStringList paths;
    const QFileInfoList entries = folder.entryInfoList(filters, QDir::Name);
    for (const QFileInfo &entry : entries) {
        if (widgetsOnly && !OvSettings::widgetPackageExtensions.contains(entry.suffix()))
            continue;
        paths << folder.path() + QLatin1Char('/') + entry.fileName();
    }
    return paths;
}

QStringList OvFileSystemUtils::widgetFolders(const QDir &folder)
{
    QDir().mkpath(folder.path());
    return entriesOf(folder, true, false, true);
}

QString OvFileSystemUtils::firstExistingFileFromList(const QString &dir, const QStringList &names)
{
    const QString folder = dir.endsWith('/') ? dir : dir + '/';
    for (const QString &name : names) {
        if (QFile::exists(folder + name))
            return folder + name;
    }
    return QString();
}

QString OvFileSystemUtils::readTextFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return QString();
    // The stream decodes with the locale's encoding unless a byte-order mark says otherwise.
    QTextStream stream(&file);
    return stream.readAll();
}

bool OvFileSystemUtils::openRegularFile(const QString &path, qint64 maxBytes, QFile &file, QString *error)
{
    const auto fail = [&file, error](const QString &reason) {
        file.close();
        if (error)
            *error = reason;
        return false;
    };
    // Opening a FIFO for reading would wait for a writer: the descriptor is
    // opened without waiting, and only a regular file is read from it.
    const QByteArray name = QFile::encodeName(path);
    const int descriptor = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (descriptor < 0)
        return fail(QString::fromLocal8Bit(strerror(errno)));
    if (!file.open(descriptor, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(descriptor);
        return fail(file.errorString());
    }
    struct stat status {};
    if (::fstat(descriptor, &status) != 0)
        return fail(QString::fromLocal8Bit(strerror(errno)));
    if (!S_ISREG(status.st_mode))
        return fail(QStringLiteral("not a regular file"));
    if (status.st_size > maxBytes)
        return fail(QStringLiteral("larger than %1 bytes").arg(maxBytes));
    return true;
}

bool OvFileSystemUtils::readRegularFile(const QString &path, qint64 maxBytes, QByteArray &bytes, QString *error)
{
    bytes.clear();
    const auto fail = [error](const QString &reason) {
        if (error)
            *error = reason;
        return false;
    };
    QFile file;
    if (!openRegularFile(path, maxBytes, file, error))
        return false;
    // The file may still grow while it is read: one byte more than allowed
    // is asked for, and its arrival refuses the file.
    QByteArray data = file.read(qMin<qint64>(file.size(), maxBytes) + 1);
    while (data.size() <= maxBytes && !file.atEnd()) {
        const QByteArray more = file.read(maxBytes + 1 - data.size());
        if (more.isEmpty())
            break;
        data += more;
    }
    if (file.error() != QFileDevice::NoError)
        return fail(file.errorString());
    if (data.size() > maxBytes)
        return fail(QStringLiteral("larger than %1 bytes").arg(maxBytes));
    bytes = data;
    return true;
}

QImage OvFileSystemUtils::readPicture(const QString &path)
{
    QByteArray bytes;
    QImage image;
    if (readRegularFile(path, maximumPictureBytes, bytes))
        image.loadFromData(bytes);
    return image;
}

QImage OvFileSystemUtils::readPicture(const QString &path, qint64 maximumPixels)
{
    QByteArray bytes;
    if (!readRegularFile(path, maximumPictureBytes, bytes))
        return QImage();
    QBuffer buffer(&bytes);
    QImageReader reader(&buffer);
    const QSize size = reader.size();
    if (!size.isValid() || qint64(size.width()) * size.height() > maximumPixels) {
        qWarning() << "picture" << path << "not read: its size" << size << "is unknown or too large";
        return QImage();
    }
    return reader.read();
}

bool OvFileSystemUtils::isRegularFile(const QString &path)
{
    struct stat status {};
    return !path.isEmpty() && ::stat(QFile::encodeName(path).constData(), &status) == 0 && S_ISREG(status.st_mode);
}

namespace {

bool compressTree(const QDir &dir, const QString &entryPrefix, QuaZipFile &entryWriter, bool pageMode,
                  OvProcessingProgressListener *listener, const QString &canonicalRoot)
{
    const QFileInfoList entries =
        dir.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    // Only numbers the progress of page files.
    QStringList pageFiles;
    for (const QFileInfo &entry : entries) {
        if (entry.isFile() && entry.fileName().endsWith(QLatin1String(".svg"), Qt::CaseInsensitive))
            pageFiles << entry.fileName();
    }

    for (int i = 0; i < entries.size(); ++i) {
        const QFileInfo &entry = entries.at(i);
        const QString filePath = entry.filePath();
        if (!staysInTree(entry, canonicalRoot)) {
            qCDebug(lcApp) << "not packing the link" << filePath;
            continue;
        }
        if (entry.isDir()) {
            if (!compressTree(QDir(filePath), entryPrefix + entry.fileName() + "/", entryWriter, false,
                              nullptr, canonicalRoot))
                return false;
            continue;
        }
        if (!entry.isFile())
            continue;

        if (listener) {
            if (!pageMode)
                listener->reportProgress(dir.dirName(), i, entries.size());
            else if (entry.suffix() == QLatin1String("svg"))
                listener->reportProgress(QStringLiteral("Page"),
                                         pageFiles.indexOf(entry.fileName()), pageFiles.size());
        }

        if (!OvFileSystemUtils::compressFileInZip(filePath, entryPrefix + entry.fileName(), entryWriter))
            return false;
    }
    return true;
}

// Where an archive entry goes below the target folder, or "" when the entry
// must not be written: an absolute name or one with a drive letter, a name
// that leads out of the target, or a path through an existing link. Archives
// made on Windows may separate folders with "\", so that is a separator too.
QString entryOutputPath(const QString &target, const QString &entryName)
{
    const QString name = QString(entryName).replace(QLatin1Char('\\'), QLatin1Char('/'));
    static const QRegularExpression drive(QStringLiteral("^[A-Za-z]:"));
    if (name.isEmpty() || QDir::isAbsolutePath(name) || drive.match(name).hasMatch())
        return QString();
    const QString output = QDir::cleanPath(target + "/" + name);
    if (!isSubPathOf(output, target))
        return QString();
    QString step = target;
    const QStringList parts = output.mid(target.size()).split('/', Qt::SkipEmptyParts);
    for (const QString &part : parts) {
        step += "/" + part;
        if (QFileInfo(step).isSymLink())
            return QString();
    }
    return output;
}

} // namespace

QString OvFileSystemUtils::zipEntryTarget(const QString &targetDir, const QString &entryName)
{
    return entryOutputPath(QDir::cleanPath(QFileInfo(targetDir).absoluteFilePath()), entryName);
}

qint64 OvFileSystemUtils::maximumUnzipSize()
{
    return maxUnzipSize();
}

bool OvFileSystemUtils::compressDirInZip(const QDir &dir, const QString &entryPrefix, QuaZipFile &entryWriter,
                                         bool pageMode, OvProcessingProgressListener *listener)
{
    return compressTree(dir, entryPrefix, entryWriter, pageMode, listener,
                        QFileInfo(dir.absolutePath()).canonicalFilePath());
}

bool OvFileSystemUtils::compressFileInZip(const QString &filePath, const QString &entryName, QuaZipFile &entryWriter)
{
    QFile inFile(filePath);
    if (!inFile.open(QIODevice::ReadOnly)) {
        qWarning() << "Compression of file" << filePath << " failed. Cause: inFile.open(): " << inFile.errorString();
        return false;
    }
    qCDebug(lcApp) << "will open" << entryName << filePath;
    const QuaZipNewInfo info(entryName, filePath);
    if (!entryWriter.open(QIODevice::WriteOnly, info, nullptr, 0, Z_DEFLATED, Z_DEFAULT_COMPRESSION, false, -MAX_WBITS,
                          8, Z_DEFAULT_STRATEGY)) {
        qWarning() << "Compression of file" << filePath << " failed. Cause: outFile.open(): "
                   << entryWriter.getZipError();
        return false;
    }
    qint64 written = 0;
    const StreamResult result = streamData(inFile, entryWriter, -1, written);
    if (result == StreamResult::ReadFailed) {
        qWarning() << "Compression of file" << filePath << " failed. Cause: inFile.read(): " << inFile.errorString();
        entryWriter.close();
        return false;
    }
    if (result != StreamResult::Done || entryWriter.getZipError() != UNZ_OK) {
        qWarning() << "Compression of file" << filePath << " failed. Cause: outFile.write(): "
                   << entryWriter.getZipError();
        entryWriter.close();
        return false;
    }
    entryWriter.close();
    if (entryWriter.getZipError() != UNZ_OK) {
        qWarning() << "Compression of file" << filePath << " failed. Cause: outFile.close(): "
                   << entryWriter.getZipError();
        return false;
    }
    return true;
}

namespace {

// A folder made beside the one an archive unpacks into: hidden, so the
// repository scan passes it by, and removed unless it takes the target's name.
class UnpackFolder
{
public:
    explicit UnpackFolder(const QString &target)
        : mTarget(target)
    {
        const QFileInfo info(target);
        if (!QDir().mkpath(info.absolutePath()))
            return;
        const QString base = info.absolutePath() + "/." + info.fileName() + ".unpacking-";
        for (int n = 1; n <= 10000 && mPath.isEmpty(); ++n) {
            // An exclusive mkdir, with the mode a folder made by mkpath gets.
            const QString candidate = base + QString::number(n);
            if (::mkdir(QFile::encodeName(candidate).constData(), 0777) == 0)
                mPath = candidate;
            else if (errno != EEXIST)
                return;
        }
    }
    ~UnpackFolder()
    {
        if (!mPath.isEmpty())
            QDir(mPath).removeRecursively();
    }
    UnpackFolder(const UnpackFolder &) = delete;
    UnpackFolder &operator=(const UnpackFolder &) = delete;

    QString path() const { return mPath; }

    // Gives the folder the target's name, unless something took it meanwhile.
    bool commit()
    {
        if (!QDir().rename(mPath, mTarget))
            return false;
        mPath.clear();
        return true;
    }

private:
    QString mTarget;
    QString mPath;
};

// The entries of an open archive written below folder. In a folder that holds
// files already, each file replaces the one of its name only once its entry
// has passed its checksum; in a new folder that nobody sees yet the files are
// written straight away.
bool unpackEntries(QuaZip &zip, const QString &folder, bool replaceFiles)
{
    const qint64 maxSize = maxUnzipSize();
    qint64 total = 0;
    QString madeFolder;

    for (bool more = zip.goToFirstFile(); more; more = zip.goToNextFile()) {
        QuaZipFileInfo64 info;
        if (!zip.getCurrentFileInfo(&info)) {
            qWarning() << "ZIP expand failed. Cause: getCurrentFileInfo(): " << zip.getZipError();
            return false;
        }
        QuaZipFile file(&zip);
        if (!file.open(QIODevice::ReadOnly)) {
            qWarning() << "ZIP expand failed. Cause: file.open(): " << file.getZipError();
            return false;
        }
        file.getActualFileName();
        if (file.getZipError() != UNZ_OK) {
            qWarning() << "ZIP expand failed. Cause: file.getFileName(): " << file.getZipError();
            return false;
        }
        const QString output = entryOutputPath(folder, info.name);
        if (output.isEmpty()) {
            qWarning() << "ZIP expand failed. Cause: entry outside the target folder: " << info.name;
            return false;
        }
        // The stated size may lie; the streaming below counts the real bytes.
        if (info.uncompressedSize > quint64(maxSize - total)) {
            qWarning().noquote() << QStringLiteral("ZIP expand failed. Cause: unpacked size over %1 bytes").arg(maxSize);
            return false;
        }
        const bool folderOnly = info.name.endsWith('/') || info.name.endsWith('\\');
        const QString entryFolder = folderOnly ? output : QFileInfo(output).path();
        if (entryFolder != madeFolder) {
            if (!QDir().mkpath(entryFolder)) {
                qWarning() << "ZIP expand failed. Cause: cannot create " << entryFolder;
                return false;
            }
            madeFolder = entryFolder;
        }
        std::unique_ptr<QIODevice> out;
        qint64 written = 0;
        if (!folderOnly) {
            if (replaceFiles)
                out.reset(new OvSaveFile(output));
            else
                out.reset(new QFile(output));
            if (!out->open(QIODevice::WriteOnly)) {
                qWarning() << "ZIP expand failed. Cause: cannot open " << output;
                return false;
            }
            switch (streamData(file, *out, maxSize - total, written)) {
            case StreamResult::Done:
                break;
            case StreamResult::ReadFailed:
                qWarning() << "ZIP expand failed. Cause: " << file.getZipError();
                return false;
            case StreamResult::WriteFailed:
                qWarning() << "ZIP expand failed. Cause: cannot write " << output;
                return false;
            case StreamResult::TooLarge:
                qWarning().noquote() << QStringLiteral("ZIP expand failed. Cause: unpacked size over %1 bytes").arg(maxSize);
                return false;
            }
            if (!file.atEnd()) {
                qWarning() << "ZIP expand failed. Cause: read all but not EOF";
                return false;
            }
        }
        file.close();
        if (file.getZipError() != UNZ_OK) {
            qWarning() << "ZIP expand failed. Cause: file.close(): " << file.getZipError();
            return false;
        }
        // Only an entry that passed its checksum replaces what was there.
        if (out && !finishWriting(*out)) {
            qWarning() << "ZIP expand failed. Cause: cannot write " << output;
            return false;
        }
        total += written;
    }
    // A damaged central directory ends the walk early; that is no success.
    if (zip.getZipError() != UNZ_OK) {
        qWarning() << "ZIP expand failed. Cause: goToNextFile(): " << zip.getZipError();
        return false;
    }
    zip.close();
    if (zip.getZipError() != UNZ_OK) {
        qWarning() << "ZIP expand failed. Cause: zip.close(): " << zip.getZipError();
        return false;
    }
    return true;
}

} // namespace

bool OvFileSystemUtils::expandZipToDir(const QString &zipFile, const QString &targetDir)
{
    QuaZip zip(zipFile);
    if (!zip.open(QuaZip::mdUnzip)) {
        qWarning() << "ZIP expand failed. Cause zip.open(): " << zip.getZipError();
        return false;
    }
    zip.setFileNameCodec("UTF-8");

    const QString target = QDir::cleanPath(QFileInfo(targetDir).absoluteFilePath());
    // A new folder is filled under another name and takes its own at the end:
    // a failure leaves nothing under the target's name.
    if (!isOccupied(target)) {
        UnpackFolder fresh(target);
        if (fresh.path().isEmpty()) {
            qWarning() << "ZIP expand failed. Cause: cannot create " << target;
            return false;
        }
        if (!unpackEntries(zip, fresh.path(), false))
            return false;
        if (!fresh.commit()) {
            qWarning() << "ZIP expand failed. Cause: cannot create " << target;
            return false;
        }
        return true;
    }
    if (!QDir().mkpath(target)) {
        qWarning() << "ZIP expand failed. Cause: cannot create " << target;
        return false;
    }
    return unpackEntries(zip, target, true);
}
