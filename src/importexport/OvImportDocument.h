#pragma once

#include "importexport/OvDocumentBasedImportAdaptor.h"

// Reads zipped documents (".ovz"): unpacks the archive straight into a new
// folder of the document repository and makes it a document, or unpacks it
// aside and appends its pages to an open document.
class OvImportDocument : public OvDocumentBasedImportAdaptor
{
    Q_OBJECT

public:
    explicit OvImportDocument(QObject *parent = nullptr);

    QStringList fileExtensions() const override;
    QString fileFilter() const override;
    OvDocumentProxy *importAsDocument(const QFile &file, const QString &group) override;
    bool appendToDocument(OvDocumentProxy *document, const QFile &file) override;

    // Unpacks the archive into a new document folder below baseFolder, named
    // in documentFolder. On failure the new folder is gone again.
    bool extractFileToDir(const QFile &file, const QString &baseFolder, QString &documentFolder);
};
