/*
 * Turns a document, given as a folder or as a zip file, into an IWB package. convertOVZToIWB()
 * unpacks a zip into a work folder, makes another folder for the media, and lets the converter
 * write the content straight into the package; the media folder is packed afterwards. A work
 * folder is listed in mWorkFolders from its creation until freeDir() takes it off. The conversion
 * deletes only such folders, so a document folder handed in by the caller stays. Problems reach
 * the user through mConversionMessages.
 */
#include "iwb/OvCFFAdaptor.h"

#include "app/OvBackgroundWriter.h"
#include "app/OvFileSystemUtils.h"
#include "app/OvLogging.h"
#include "importexport/OvArchiveReader.h"
#include "importexport/OvArchiveWriter.h"
#include "iwb/OvDocumentToIwbConverter.h"
#include "iwb/OvIwbNames.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <sys/stat.h>

namespace {

constexpr int workFolderTries = 10;

QString tr(const char *text)
{
    return QCoreApplication::translate("OvCFFAdaptor", text);
}

// Why a conversion failed, in the user's words.
QString failureMessage(const QString &errorCode)
{
    if (errorCode == OvDocumentToIwbConverter::noContentFileError)
        return tr("The document has no pages.");
    if (errorCode == OvDocumentToIwbConverter::contentParsingError)
        return tr("A page of the document is empty or could not be read.");
    if (errorCode == OvDocumentToIwbConverter::emptyExtendedSectionError)
        return tr("The document holds nothing that can be converted.");
    if (errorCode == OvDocumentToIwbConverter::sizeError)
        return tr("The page size of the document could not be read.");
    if (errorCode == OvDocumentToIwbConverter::outputFileError)
        return tr("The content of the package could not be written.");
    // An unlisted code, an empty one too, is shown as it came.
    return tr("The document could not be read: %1").arg(errorCode);
}

} // namespace

OvCFFAdaptor::OvCFFAdaptor() = default;

OvCFFAdaptor::~OvCFFAdaptor()
{
    freeTmpDirs();
}

bool OvCFFAdaptor::convertOVZToIWB(const QString &from, const QString &to)
{
    qCDebug(lcIwb) << "starting converion from" << from << "to" << to;
    const bool fromFolder = QFileInfo(from).isDir();
    QString source;
    if (fromFolder) {
        source = from;
        qCDebug(lcIwb) << "File specified is dir, continuing convertion";
    } else {
        source = uncompressZip(from);
        if (!source.isEmpty())
            qCDebug(lcIwb) << "File specified is zip file. Uncompressed to tmp dir, continuing convertion";
    }
    // Whatever happens below, no work folder outlives the conversion.
    const auto failed = [this](const QString &message) {
        mConversionMessages << message;
        freeTmpDirs();
        return false;
    };
    if (source.isEmpty()) {
        qCDebug(lcIwb) << "File specified is not a dir or a zip file, stopping covretion";
        return failed(tr("%1 is neither a document folder nor a zipped document.").arg(from));
    }

    const QString destination = createNewTmpDir();
    if (destination.isEmpty()) {
        qCDebug(lcIwb) << "can't create temp destination folder. Stopping parsing...";
        return failed(tr("No temporary folder could be made for the conversion."));
    }

    OvDocumentToIwbConverter converter(source, destination);
    if (!converter.isValid()) {
        qCDebug(lcIwb).noquote() << "The convertrer class is invalid, stopping conversion. Error message"
                           << converter.lastErrorString();
        return failed(failureMessage(converter.lastErrorString()));
    }
    converter.setPageProgress(mPageProgress);
    bool convertible = true;
    // Two results come back: convertible is false when the document itself could not be converted,
    // while a false compressed with convertible still true means that the package could not be
    // written. Each case has its own message.
    const bool compressed = writePackage(converter, destination, to, &convertible);
    mConversionMessages << converter.messages();
    if (!convertible)
        return failed(failureMessage(converter.lastErrorString()));

    if (!compressed) {
        qCDebug(lcIwb) << "error in compression";
        mConversionMessages << tr("The package %1 could not be written.").arg(to);
    }
    // The first place is empty when the source is the caller's own folder, which must not be
    // deleted.
    for (const QString &folder : {fromFolder ? QString() : source, destination}) {
        if (!folder.isEmpty() && !freeDir(folder))
            qCDebug(lcIwb).noquote() << "can't delete tmp directory" << QFileInfo(folder).absoluteFilePath()
                               << "try to delete them manually";
    }
    return compressed;
}

bool OvCFFAdaptor::deleteDir(const QString &dir) const
{
    return OvFileSystemUtils::deleteDir(dir);
}

QList<QString> OvCFFAdaptor::getConversionMessages() const
{
    return mConversionMessages;
}

// Gives an empty string on failure. When unpacking fails, the folder may be partly filled and
// stays listed in mWorkFolders; the caller's failed() then removes it.
QString OvCFFAdaptor::uncompressZip(const QString &zipFile)
{
    int error = 0;
    if (!OvArchiveReader::isArchive(zipFile, &error)) {
        qWarning() << "Import failed. Cause zip.open(): " << error;
        return QString();
    }
    const QString folder = createNewTmpDir();
    if (folder.isEmpty()) {
        qCDebug(lcIwb) << "can't create tmp directory for zip file" << zipFile;
        return QString();
    }
    // Entry names are checked as for every archive the program reads, and
    // only regular files are written.
    return OvArchiveReader::unpack(zipFile, folder) ? folder : QString();
}

// True only when the content and the media were both written and finish() reported success. Once
// the archive is open, each way out passes through finish(), with false for an incomplete package.
// convertible must not be null.
bool OvCFFAdaptor::writePackage(OvDocumentToIwbConverter &converter, const QString &mediaFolder,
                                const QString &zipFile, bool *convertible)
{
    // A package that cannot even be begun is no fault of the document.
    *convertible = true;
    const QString folder = QFileInfo(zipFile).absolutePath();
    if (!QDir().mkpath(folder)) {
        qCDebug(lcIwb) << "can't create destination folder to uncompress file";
        return false;
    }
    OvArchiveWriter archive(zipFile);
    if (!archive.open())
        return false;
    QuaZipFile &entry = archive.entryWriter();
    QuaZipNewInfo info(OvIwbNames::contentFile);
    info.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    // Negative window bits ask zlib for raw deflate data without a header of its own, which is
    // what a zip entry holds.
    if (!entry.open(QIODevice::WriteOnly, info, nullptr, 0, Z_DEFLATED, Z_DEFAULT_COMPRESSION, false, -MAX_WBITS, 8,
                    Z_DEFAULT_STRATEGY))
        return archive.finish(false);
    // The content file is deflated on a thread of its own while the next
    // pages are converted.
    OvBackgroundWriter deflating(&entry);
    if (!deflating.open()) {
        entry.close();
        return archive.finish(false);
    }
    *convertible = converter.parse(deflating);
    // The background writer works on the entry, so it is closed and asked for its result before
    // the entry is closed.
    deflating.close();
    bool packed = *convertible && deflating.isWhole() && entry.getZipError() == UNZ_OK;
    entry.close();
    // Closing the entry can fail by itself, so the error is read once more. The entry must also be
    // closed before compressDir() uses the same QuaZipFile for further files.
    packed = packed && entry.getZipError() == UNZ_OK;
    // The pictures and sounds the pages use, copied or rendered meanwhile.
    if (packed)
        packed = compressDir(QFileInfo(mediaFolder).absoluteFilePath(), QString(), &entry);
    return archive.finish(packed);
}

bool OvCFFAdaptor::compressDir(const QString &dir, const QString &prefix, QuaZipFile *zipFile)
{
    // Files only, no folder entries and no hidden files; a link is packed
    // only when it names a file inside the folder.
    if (OvFileSystemUtils::compressDirInZip(QDir(dir), prefix, *zipFile, false))
        return true;
    qCDebug(lcIwb) << "error at compressing dir" << QFileInfo(dir).absoluteFilePath();
    return false;
}

QString OvCFFAdaptor::createNewTmpDir()
{
    // The name goes down to the minute, so folders made within one minute differ by the number
    // after the dot: with no name taken, a zipped document gets .0 for its unpacked source and .1
    // for the media.
    const QString base = QDir::cleanPath(QDir::tempPath()) + QStringLiteral("/CFF_adaptor_filedata_store")
                         + QDateTime::currentDateTime().toString(QStringLiteral("dd_MM_yyyy_HH-mm"));
    for (int attempt = 0; attempt < workFolderTries; ++attempt) {
        const QString candidate = base + QLatin1Char('.') + QString::number(attempt);
        // One exclusive mkdir, private to the user: a name anybody else
        // took, even by a link, is passed by.
        if (::mkdir(QFile::encodeName(candidate).constData(), 0700) == 0) {
            mWorkFolders << candidate;
            return candidate;
        }
        // A taken name is worth another try; a different error, such as a missing parent folder,
        // would meet the later names as well.
        if (errno != EEXIST) {
            qCDebug(lcIwb) << "Can't create temporary dir maybe due to permissions";
            return QString();
        }
    }
    qWarning() << "Import failed. Failed to create temporary file ";
    return QString();
}

bool OvCFFAdaptor::freeDir(const QString &dir)
{
    const bool deleted = deleteDir(dir);
    // The folder leaves the list even when its deletion failed, so freeTmpDirs() does not try it
    // again. Paths are matched as text and have to be spelled as createNewTmpDir() listed them.
    mWorkFolders.removeAll(QFileInfo(dir).absoluteFilePath());
    return deleted;
}

void OvCFFAdaptor::freeTmpDirs()
{
    // A copy, because freeDir() removes entries from mWorkFolders during the loop.
    const QStringList folders = mWorkFolders;
    for (const QString &folder : folders)
        freeDir(folder);
}
