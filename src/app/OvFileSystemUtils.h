#pragma once

#include <QFileInfo>
#include <QList>
#include <QString>
#include <QStringList>

#include "app/OvMimeType.h"

class QDir;
class QFile;
class QImage;
class QUrl;
class QuaZipFile;
class OvProcessingProgressListener;

// File, folder and path operations shared by the whole program. Every
// operation reports failure through its result; none throws.
//
// The tree operations (copyDir, deleteDir, allFiles, compressDirInZip) never
// follow a symbolic link out of the tree they work on: a link is deleted
// itself, never descended into, and read only when it names a file inside
// the tree.
class OvFileSystemUtils
{
public:
    OvFileSystemUtils() = delete;

    // Path texts
    static QString removeLocalFilePrefix(const QString &path);
    static QString normalizeFilePath(const QString &path);
    static QString cleanName(const QString &name);
    static QString extension(const QString &path);
    static QString thumbnailPath(const QString &path);
    // "page%1.svg" and a page number give the file name of that page,
    // the number written with at least three digits.
    static QString digitFileFormat(const QString &pattern, int page);

    // Copying, renaming, deleting
    static bool copyFile(const QString &source, const QString &destination, bool overwrite = false);
    static bool copyDir(const QString &sourceDir, const QString &targetDir);
    static bool copy(const QString &source, const QString &destination, bool overwrite = false);
    static bool deleteFile(const QString &path);
    static bool deleteDir(const QString &path);
    static bool deletePath(const QString &path);
    static void renameFileOrDirectory(const QString &path, const QString &newName);

    // A folder readable by the user alone, made when missing: for the web
    // engine's databases and the network cache, whose files (visited
    // addresses, site data) their makers create readable by all. A link the
    // user made in the folder's place is left as it is.
    static bool makePrivateFolder(const QString &path);

    // Temporary folders and free names. A temporary folder is always a new
    // folder of this process, private to the user; "" when none could be made.
    static QString createTempDir(const QString &templateName, bool autoDelete = true);
    // A new folder of this process, private to the user: base followed by
    // the first number free.
    static QString createOwnFolder(const QString &base);
    // Folders a run makes for work that may be cut short name the run:
    // prefix, its process id and "-". A later run removes those of
    // processes that have ended (removeLeftProcessFolders).
    static QString processFolderPrefix(const QString &prefix);
    static void removeLeftProcessFolders(const QString &parent, const QString &prefix);
    // A temporary folder to unpack an archive being imported into, named
    // after this run; a later start removes what a killed run left
    // (removeLeftUnpackDirs).
    static QString createUnpackDir();
    static void removeLeftUnpackDirs();
    // The application's own temporary folder: the system's temporary folder
    // and the application name (not made here).
    static QString defaultTempDirPath();
    static void deleteRecordedTempDirs();
    static QString nextAvailableFileName(const QString &path, const QString &separator = QString());
    static QString nextAvailableDirName(const QString &path, const QString &separator = QString());

    // Listings and reading
    static QStringList allFiles(const QString &dir, bool recursive = true);
    static QList<QFileInfo> allElementsInDirectory(const QString &dir);
    static QString firstExistingFileFromList(const QString &dir, const QStringList &names);
    // The paths of the folders (else files) of a folder, by name, hidden ones
    // when asked; widgetsOnly keeps the widget packages only.
    static QStringList entriesOf(const QDir &folder, bool folders, bool hidden, bool widgetsOnly);
    // The widget packages of a folder, which is made when missing.
    static QStringList widgetFolders(const QDir &folder);
    static QString readTextFile(const QString &path);
    // A file of a document as bytes: only a regular file (a link is followed
    // to one), never a device, a FIFO or a socket, and at most maxBytes long.
    // False, with the reason in error, otherwise; the check and the read are
    // made on one open descriptor, so nothing can be swapped in between.
    static bool readRegularFile(const QString &path, qint64 maxBytes, QByteArray &bytes,
                                QString *error = nullptr);
    // The same file opened for reading, for a reader that takes it piece by
    // piece; it may still grow beyond maxBytes after the check.
    static bool openRegularFile(const QString &path, qint64 maxBytes, QFile &file, QString *error = nullptr);
    // True when the path names a regular file (a link is followed), without
    // opening it: the test before a file is handed to a library that opens it.
    static bool isRegularFile(const QString &path);
    // Far larger than any photograph; a larger picture file of a document is
    // not read.
    static constexpr qint64 maximumPictureBytes = 256 * 1024 * 1024;
    // A picture file of a document, read as readRegularFile reads it; a null
    // image when it cannot be read or decoded.
    static QImage readPicture(const QString &path);
    // The same, null as well for a picture of more pixels than that: its
    // size is read before it is decoded.
    static QImage readPicture(const QString &path, qint64 maximumPixels);

    // Zip archives of folder trees. compressDirInZip writes into an archive
    // the caller has opened and closes; expandZipToDir does everything itself.
    static bool compressDirInZip(const QDir &dir, const QString &entryPrefix, QuaZipFile &entryWriter,
                                 bool pageMode, OvProcessingProgressListener *listener = nullptr);
    // One file as the entry of that name, Deflate-compressed and dated with
    // the file's modification time.
    static bool compressFileInZip(const QString &filePath, const QString &entryName, QuaZipFile &entryWriter);
    static bool expandZipToDir(const QString &zipFile, const QString &targetDir);
    // The one check of every archive reader: the path an entry of that name
    // is written to below the target folder, or "" when it must not be
    // written ("\" separates folders as "/" does; an absolute name, a drive
    // letter, a ".." that leads out or a link on the way refuses the entry).
    static QString zipEntryTarget(const QString &targetDir, const QString &entryName);
    // The most bytes one archive may unpack to (App/MaxUnzipSize, 4 GiB by default).
    static qint64 maximumUnzipSize();

    // MIME types by file-name extension, from the program's own table.
    static QString mimeTypeFromFileName(const QString &fileName);
    static QString fileExtensionFromMimeType(const QString &mimeType);
    static OvMimeType mimeTypeClass(const QString &mimeType);
    static OvMimeType mimeTypeClassFromUrl(const QUrl &url);
};

// True when path is parentPath or lies below it; both are compared as
// cleaned absolute paths, so ".." segments cannot lead out of the parent.
bool isSubPathOf(const QString &path, const QString &parentPath);

// The absolute path that a reference read from a document names inside the
// document folder, or "" when the reference would lead out of it: an empty,
// absolute or scheme-carrying reference, a ".." step, or a symbolic link on
// the way that points elsewhere.
QString documentFilePath(const QString &documentFolder, const QString &reference);
