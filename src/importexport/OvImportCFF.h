#pragma once

#include "importexport/OvDocumentBasedImportAdaptor.h"
#include "iwb/OvIwbContentReader.h"

#include <QHash>
#include <QVariant>

#include <memory>

// Reads IWB packages (".iwb", a ZIP holding "content.xml" and media): the
// package is unpacked aside and the IWB content reader builds the pages of a
// new document folder from its content file. A file that is no ZIP archive
// is read as the content file itself.
class OvImportCFF : public OvDocumentBasedImportAdaptor
{
    Q_OBJECT

public:
    explicit OvImportCFF(QObject *parent = nullptr);

    QStringList fileExtensions() const override;
    QString fileFilter() const override;
    OvDocumentProxy *importAsDocument(const QFile &file, const QString &group) override;
    bool appendToDocument(OvDocumentProxy *document, const QFile &file) override;

    // The folder below tempRoot the package was unpacked into; "" when the
    // file is no ZIP archive or could not be unpacked.
    QString expandFileToDir(const QFile &file, const QString &tempRoot);

protected:
    // Builds the pages of the document's folder from the content file;
    // reason gets why it could not.
    virtual bool readContent(const QString &contentFile, OvDocumentProxy *document, QString *reason);

private:
    // expandFileToDir, the first pass of the content read meanwhile when
    // asked for (mFirstPass, for readContent; null when it could not be
    // read from the file the unpacking left).
    QString unpackPackage(const QFile &file, const QString &tempRoot, bool readingFirstPass);
    // The content file of the package unpacked below tempRoot, or the file
    // itself when it is no ZIP archive; "" when the package could not be
    // unpacked.
    QString contentFileOf(const QFile &file, const QString &tempRoot);
    // What becomes of a folder read: placed in the repository as it is, or
    // copied into a document and removed.
    enum class Keeping { Placed, Copied };
    // Reads the content file into a new import folder of the repository
    // (OvPersistenceManager::createImportFolder) whose document has the
    // metadata given; the folder, or "" (and no folder) when no page came
    // of it, reason then saying why. A folder to be placed is all on the
    // disk when it is returned.
    QString readIntoNewFolder(const QString &contentFile, const QHash<QString, QVariant> &metadata,
                              Keeping keeping, QString *reason);
    // What the user reads once an import is over: "Import failed." and why,
    // when that is known, or that it succeeded; what was left out of a
    // successful one is shown in a window of its own as well.
    QString doneText(bool done, const QString &reason) const;

    // Each element the last read left out, its page and why.
    QStringList mLeftOut;
    // Of the package's content file, read while it was unpacked.
    std::shared_ptr<OvIwbContentReader::FirstPass> mFirstPass;
};
