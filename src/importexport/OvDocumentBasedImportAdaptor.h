#pragma once

#include "importexport/OvImportAdaptor.h"

#include <QString>

class QFile;
class OvDocumentProxy;

// An importer that turns a file into a whole document, or appends the pages
// of one to a document, by itself.
class OvDocumentBasedImportAdaptor : public OvImportAdaptor
{
    Q_OBJECT

public:
    explicit OvDocumentBasedImportAdaptor(QObject *parent = nullptr);

    // A new document in the folder path group of the documents tree ("" is
    // the top level); null on failure.
    virtual OvDocumentProxy *importAsDocument(const QFile &file, const QString &group) = 0;
    // Appends the file's pages to the document; true on success.
    virtual bool appendToDocument(OvDocumentProxy *document, const QFile &file) = 0;

protected:
    // The file's name up to its first dot, as the import texts name it.
    static QString shownName(const QFile &file);
};
