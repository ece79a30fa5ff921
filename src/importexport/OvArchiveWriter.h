#pragma once

#include "app/OvWholeFileWriter.h"

#include <QString>

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>

// The ZIP archive an exporter writes: entry names in UTF-8 and flagged as
// such, so outside tools read them right. The archive is written aside and
// replaces the file at its path only once it is complete and whole on disk,
// so a failed export, a full disk among others, leaves what was there before.
class OvArchiveWriter
{
public:
    explicit OvArchiveWriter(const QString &filePath);
    ~OvArchiveWriter();
    OvArchiveWriter(const OvArchiveWriter &) = delete;
    OvArchiveWriter &operator=(const OvArchiveWriter &) = delete;

    // False, with the export's warning, when the archive cannot be created.
    bool open();
    // Writes the entries, one at a time.
    QuaZipFile &entryWriter() { return mEntry; }
    // Closes the archive; it takes the place of the file at the path when
    // complete is true and the archive reports no error. False otherwise,
    // with the export's warning for an error of the archive.
    bool finish(bool complete);

private:
    QString mFilePath;
    OvWholeFileWriter mFile;
    QuaZip mZip;
    QuaZipFile mEntry;
    bool mOpen = false;
};
