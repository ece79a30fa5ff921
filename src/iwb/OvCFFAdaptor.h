#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class OvDocumentToIwbConverter;
class QuaZipFile;

// Converts a stored document, a folder or a zipped document (".ovz"), into
// an IWB package. It does the file work around the content converter: a
// zipped document is expanded into a work folder, the content file is
// deflated into the package while the pages are converted, and the media
// the converter puts into a second work folder follow it into the package. Work folders live in the
// system's temporary folder, private to the user, and are gone once a
// conversion ends, whatever its outcome; the target is written only by a
// conversion that succeeds, and replaces an older file only once complete.
//
// The class is offered to other modules: every member is exported from the
// program's libraries.
class OvCFFAdaptor
{
public:
    OvCFFAdaptor();
    // Removes any work folder still there.
    ~OvCFFAdaptor();
    OvCFFAdaptor(const OvCFFAdaptor &) = delete;
    OvCFFAdaptor &operator=(const OvCFFAdaptor &) = delete;

    // True when the package was written.
    bool convertOVZToIWB(const QString &from, const QString &to);
    // Told after each page converted, with the pages done and the page
    // count, on the thread that converts.
    void setPageProgress(const std::function<void(int done, int total)> &progress) { mPageProgress = progress; }
    // Deletes the folder and everything below it; a link is removed, never
    // followed.
    bool deleteDir(const QString &dir) const;
    // For the user, in order: what the conversions so far left out, and why
    // a failed one failed.
    QList<QString> getConversionMessages() const;

private:
    // The work folder the archive was expanded into; "" on failure.
    QString uncompressZip(const QString &zipFile);
    // The package: the converter's content file and the media folder.
    // convertible is false when the conversion itself failed.
    bool writePackage(OvDocumentToIwbConverter &converter, const QString &mediaFolder, const QString &zipFile,
                      bool *convertible);
    bool compressDir(const QString &dir, const QString &prefix, QuaZipFile *zipFile);
    // A new work folder, "CFF_adaptor_filedata_store" with the minute and a
    // try number 0 to 9; "" when none could be made.
    QString createNewTmpDir();
    bool freeDir(const QString &dir);
    void freeTmpDirs();

    QStringList mWorkFolders;
    QStringList mConversionMessages;
    std::function<void(int, int)> mPageProgress;
};
