#pragma once

#include "app/OvProcessingProgressListener.h"
#include "importexport/OvExportAdaptor.h"

// Writes a document as a zipped document (".ovz"): a ZIP archive of its
// folder, one deflated entry per file that is not hidden, named by its path
// inside the folder with "/" between folders, in UTF-8, without entries for
// folders.
class OvExportDocument : public OvExportAdaptor, public OvProcessingProgressListener
{
    Q_OBJECT

public:
    explicit OvExportDocument(QObject *parent = nullptr);

    QString displayName() const override;
    QString fileExtension() const override;
    // Asks for the file, removes the media no page uses from the document
    // and writes the archive.
    void exportDocument(OvDocumentProxy *document) override;
    bool appliesTo(const QModelIndex &index) const override;
    // The archive without any dialog; false when it could not be written
    // completely (what was at the path then stays).
    virtual bool exportDocumentToFile(OvDocumentProxy *document, const QString &filePath);

    // Counts the page files as they are packed, from 0.
    void reportProgress(const QString &name, int current, int total) override;
};
