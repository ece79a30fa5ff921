#pragma once

#include <QString>

#include <functional>

// The reader of the archives that are imported as documents (zipped
// documents, document sets and IWB packages): unpacks every entry below one
// folder with the import's own warnings. Each entry's place comes from the
// shared entry check of the file-system utilities, and a refused entry fails
// the import; an entry ending in "/" makes its folder. What was written
// before a failure stays: the caller removes the folder it made.
class OvArchiveReader
{
public:
    OvArchiveReader() = delete;

    // True when the file opens as a ZIP archive; error gets the ZIP
    // library's code otherwise.
    static bool isArchive(const QString &zipPath, int *error = nullptr);
    static bool unpack(const QString &zipPath, const QString &folder);
    // The same within that many unpacked bytes, for a thread other than the
    // one of the settings that bound them.
    static bool unpack(const QString &zipPath, const QString &folder, qint64 maximum);
    // The same, telling written of each file as it goes: with 0 bytes once
    // the file is made empty, then with the bytes it holds on the disk after
    // each piece, so that another thread can read the file as it is made.
    using Written = std::function<void(const QString &file, qint64 bytes)>;
    static bool unpack(const QString &zipPath, const QString &folder, qint64 maximum, const Written &written);
};
