/*
 * Creates a ZIP through a file writer that holds it aside until commit(). open() comes first, the
 * caller then fills entries through entryWriter(), and finish() closes and commits; an archive
 * left unfinished is closed uncommitted by the destructor.
 */
#include "importexport/OvArchiveWriter.h"

#include "app/OvPlatformUtils.h"

#include <QDebug>

OvArchiveWriter::OvArchiveWriter(const QString &filePath)
    : mFilePath(filePath)
    , mFile(filePath)
    , mZip(&mFile)
    , mEntry(&mZip)
{
}

OvArchiveWriter::~OvArchiveWriter()
{
    if (mOpen)
        finish(false);
}

bool OvArchiveWriter::open()
{
    mZip.setFileNameCodec("UTF-8");
    mZip.setUtf8Enabled(true);
    if (!mZip.open(QuaZip::mdCreate)) {
        qWarning("Export failed. Cause: zip.open(): %d", mZip.getZipError());
        return false;
    }
    mOpen = true;
    return true;
}

bool OvArchiveWriter::finish(bool complete)
{
    if (!mOpen)
        return false;
    // Cleared first, so a second finish(), such as the destructor's, does nothing.
    mOpen = false;
    bool ok = complete;
    // Read before close(), which sets the code anew, so an error left by the entries is not lost.
    if (mZip.getZipError() != UNZ_OK) {
        qWarning("Export failed. Cause: zip.close(): %d", mZip.getZipError());
        ok = false;
    }
    mZip.close();
    if (ok && mZip.getZipError() != UNZ_OK) {
        qWarning("Export failed. Cause: zip.close(): %d", mZip.getZipError());
        ok = false;
    }
    // Only a complete archive that is whole on disk takes the file's place.
    if (ok && !mFile.commit()) {
        qWarning() << "Export failed. Cause:" << mFilePath << mFile.errorText();
        ok = false;
    }
    if (ok)
        OvPlatformUtils::setFileType(mFilePath, QStringLiteral("OVdz"));
    return ok;
}
