#pragma once

#include "importexport/OvExportAdaptor.h"

// Writes a document as an IWB package through the IWB converter, saying
// each page converted, then lists what the converter left out, or why it
// failed.
class OvExportCFF : public OvExportAdaptor
{
    Q_OBJECT

public:
    explicit OvExportCFF(QObject *parent = nullptr);

    QString displayName() const override;
    QString fileExtension() const override;
    void exportDocument(OvDocumentProxy *document) override;
    bool appliesTo(const QModelIndex &index) const override;

protected:
    // Converts the document folder into the package at filePath; messages
    // gets the converter's warnings.
    virtual bool convert(const QString &documentFolder, const QString &filePath, QStringList &messages);
};
