#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

// Base of every importer: one file format read into a document. A page-based
// importer makes board items that the document manager puts one per new
// page; a document-based one builds or extends a document itself. An
// importer of neither kind (the set importer) is constructed as not
// document based and is never asked for either.
class OvImportAdaptor : public QObject
{
    Q_OBJECT

public:
    OvImportAdaptor(bool documentBased, QObject *parent);

    bool isDocumentBased() const { return mDocumentBased; }

    // The lower-case extensions read, without dot; the first names the
    // importer in the document manager's filters.
    virtual QStringList fileExtensions() const = 0;
    // The filter of the open-file dialog, "" for none.
    virtual QString fileFilter() const = 0;

private:
    const bool mDocumentBased;
};
