#pragma once

#include "importexport/OvExportAdaptor.h"

#include <QString>
#include <QStringList>

// Prints a document into a PDF file, one PDF page per board page at the
// page's size, everything on it drawn as the board draws it (PDF page
// backgrounds through their renderer, at the file's resolution). Also what
// the annotated PDF export falls back on.
class OvExportPDF : public OvExportAdaptor
{
    Q_OBJECT

public:
    explicit OvExportPDF(QObject *parent = nullptr);

    QString displayName() const override;
    QString fileExtension() const override;
    // Shows its status texts whatever the status-message flag says.
    void exportDocument(OvDocumentProxy *document) override;
    bool appliesTo(const QModelIndex &index) const override;

    // Prints every page whole, light and without grid. The file is replaced
    // only by a complete print: false (and the file as it was) when it
    // cannot be written whole or the document has no page. A page that
    // cannot be read is left blank, and problems says which.
    static bool persistsDocument(OvDocumentProxy *document, const QString &filePath,
                                 QStringList *problems = nullptr);
};
