/*
 * Unpacks a ZIP archive entry by entry through QuaZip and stops at the first thing that goes
 * wrong. The shorter unpack overloads pass control on to the longest one, filling in the size
 * limit and an empty callback. That one walks the archive's directory, asks for a target path for
 * each entry, makes the folders needed and has copyEntry stream the data. One running total of
 * unpacked bytes spans the whole archive, so many small entries count against the limit just as
 * one big one does.
 */
#include "importexport/OvArchiveReader.h"

#include "app/OvFileSystemUtils.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <quazip/quazipfileinfo.h>

namespace {

enum class CopyResult { Done, ReadFailed, WriteFailed, TooLarge };

// Copies the entry in chunks, at most budget bytes: the sizes an archive
// states may lie.
CopyResult copyEntry(QuaZipFile &entry, QFile &target, qint64 budget, qint64 &written,
                     const OvArchiveReader::Written &told)
{
    // One buffer serves the whole entry, so memory use stays at 256 KiB however large the entry
    // unpacks.
    QByteArray chunk(256 * 1024, Qt::Uninitialized);
    written = 0;
    for (;;) {
        const qint64 n = entry.read(chunk.data(), chunk.size());
        if (n < 0)
            return CopyResult::ReadFailed;
        if (n == 0)
            return CopyResult::Done;
        // Checked before the write, so the file never goes over the budget. With 100 bytes allowed
        // and 90 written, a piece of 20 ends the copy with written still 90, while a piece of 10
        // fits exactly.
        if (written + n > budget)
            return CopyResult::TooLarge;
        // QFile buffers its writes. The flush hands the piece to the system before told hears of
        // it, so the reported bytes can really be read; without a listener that cost is spared.
        if (target.write(chunk.constData(), n) != n || (told && !target.flush()))
            return CopyResult::WriteFailed;
        written += n;
        if (told)
            told(target.fileName(), written);
    }
}

} // namespace

// Opening reads the archive's directory, not the entries' data, so true does not promise that
// unpack will succeed. On success error is left untouched.
bool OvArchiveReader::isArchive(const QString &zipPath, int *error)
{
    QuaZip zip(zipPath);
    if (!zip.open(QuaZip::mdUnzip)) {
        if (error)
            *error = zip.getZipError();
        return false;
    }
    zip.close();
    return true;
}

bool OvArchiveReader::unpack(const QString &zipPath, const QString &folder)
{
    return unpack(zipPath, folder, OvFileSystemUtils::maximumUnzipSize());
}

bool OvArchiveReader::unpack(const QString &zipPath, const QString &folder, qint64 maximum)
{
    return unpack(zipPath, folder, maximum, Written());
}

bool OvArchiveReader::unpack(const QString &zipPath, const QString &folder, qint64 maximum, const Written &written)
{
    QuaZip zip(zipPath);
    if (!zip.open(QuaZip::mdUnzip)) {
        qWarning() << "Import failed. Cause zip.open(): " << zip.getZipError();
        return false;
    }
    zip.setFileNameCodec("UTF-8");

    qint64 total = 0;
    // The walk returns false both after the last entry and on an error; QuaZip reports the plain
    // end as UNZ_OK, which lets the check after the loop tell them apart.
    for (bool more = zip.goToFirstFile(); more; more = zip.goToNextFile()) {
        QuaZipFileInfo64 info;
        if (!zip.getCurrentFileInfo(&info)) {
            qWarning() << "Import failed. Cause: getCurrentFileInfo(): " << zip.getZipError();
            return false;
        }
        QuaZipFile entry(&zip);
        if (!entry.open(QIODevice::ReadOnly)) {
            qWarning() << "Import failed. Cause: file.open(): " << entry.getZipError();
            return false;
        }
        entry.getActualFileName();
        if (entry.getZipError() != UNZ_OK) {
            qWarning() << "Import failed. Cause: file.getFileName(): " << entry.getZipError();
            return false;
        }

        const QString target = OvFileSystemUtils::zipEntryTarget(folder, info.name);
        if (target.isEmpty()) {
            qWarning() << "Import failed. Cause: entry outside the folder: " << info.name;
            return false;
        }
        // Folder entries, as ZIP tools write them, only make their folder.
        if (info.name.endsWith(QLatin1Char('/')) || info.name.endsWith(QLatin1Char('\\'))) {
            if (!QDir().mkpath(target))
                return false;
            entry.close();
            continue;
        }
        // An archive need not list a folder before the files in it, or at all.
        if (!QDir().mkpath(QFileInfo(target).path()))
            return false;
        QFile out(target);
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return false;
        if (written)
            written(target, 0);

        qint64 copiedBytes = 0;
        // Each entry gets what the earlier ones left: with a maximum of 1000 and 600 bytes
        // unpacked, the next may take 400.
        const CopyResult copied = copyEntry(entry, out, maximum - total, copiedBytes, written);
        // Closing writes out what is still buffered, so a full disk may show only here;
        // out.error() has to be read afterwards.
        out.close();
        total += copiedBytes;
        if (copied == CopyResult::WriteFailed || out.error() != QFileDevice::NoError) {
            qWarning() << "Import failed. Cause: Unable to write file";
            return false;
        }
        if (copied == CopyResult::TooLarge) {
            qWarning().noquote() << QStringLiteral("Import failed. Cause: unpacked size over %1 bytes").arg(maximum);
            return false;
        }
        if (copied == CopyResult::ReadFailed || entry.getZipError() != UNZ_OK) {
            qWarning() << "Import failed. Cause: " << entry.getZipError();
            return false;
        }
        if (!entry.atEnd()) {
            qWarning() << "Import failed. Cause: read all but not EOF";
            return false;
        }
        // Closing the entry checks its CRC.
        entry.close();
        if (entry.getZipError() != UNZ_OK) {
            qWarning() << "Import failed. Cause: file.close(): " << entry.getZipError();
            return false;
        }
    }
    // A damaged central directory ends the walk early; that is no success.
    if (zip.getZipError() != UNZ_OK) {
        qWarning() << "Import failed. Cause: goToNextFile(): " << zip.getZipError();
        return false;
    }
    zip.close();
    if (zip.getZipError() != UNZ_OK) {
        qWarning() << "Import failed. Cause: zip.close(): " << zip.getZipError();
        return false;
    }
    return true;
}
