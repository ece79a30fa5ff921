#pragma once

#include "importexport/OvExportAdaptor.h"

class QuaZipFile;
class OvDocumentTreeModel;

// Writes a zipped document set (".ovx"): the document of a node of the
// documents tree and every document below it, each file's entry named by its
// document folder's name, "/" and its path inside that folder. The tree's
// folders are not stored: each document's "Subject" places it again.
// Nothing in the program makes this exporter; it is not registered.
class OvExportDocumentSetAdaptor : public OvExportAdaptor
{
    Q_OBJECT

public:
    explicit OvExportDocumentSetAdaptor(QObject *parent = nullptr);

    QString displayName() const override;
    QString fileExtension() const override;
    // The node of the document, or without one the node selected in
    // documents mode, with everything below it.
    void exportDocument(OvDocumentProxy *document) override;
    // True for folders.
    bool appliesTo(const QModelIndex &index) const override;

    // The archive of the node at filePath; false when it could not be
    // written completely (what was at the path then stays).
    bool persistIndex(const QModelIndex &index, const QString &filePath);
    bool addDocumentsToZip(const QModelIndex &index, const OvDocumentTreeModel *model, QuaZipFile &entryWriter);
};
