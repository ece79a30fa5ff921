#pragma once

#include "importexport/OvExportAdaptor.h"

#include <QString>
#include <QUuid>

class OvGraphicsScene;

// Writes a document as one PDF file whose pages keep the PDF pages they
// show, text and vector drawing as they were, with the board's drawing laid
// over them: every board page is printed into an overlay PDF beside the
// target, and the merge library lays each printed page onto its source
// page. Pages without a PDF page carry their print alone. When the merge
// fails the document is printed as a plain PDF instead.
class OvExportFullPDF : public OvExportAdaptor
{
    Q_OBJECT

public:
    explicit OvExportFullPDF(QObject *parent = nullptr);

    QString displayName() const override;
    QString fileExtension() const override;
    void exportDocument(OvDocumentProxy *document) override;
    bool appliesTo(const QModelIndex &index) const override;

    // True when filePath holds the exported document afterwards. The file
    // is replaced only by a complete export; the overlay is removed unless
    // the program runs verbose.
    virtual bool exportDocumentToFile(OvDocumentProxy *document, const QString &filePath);
    // Prints every page of the document into overlayPath; false when
    // nothing could be printed.
    bool saveOverlayPdf(OvDocumentProxy *document, const QString &overlayPath);

    // Beside the target: its final ".pdf" becomes "_overlay.pdf".
    static QString overlayPathFor(const QString &filePath);
    // The copy of the PDF file the document stores under that uuid.
    static QString basePdfPath(const QString &documentFolder, const QUuid &fileUuid);

private:
    // Merges the overlay with the PDF pages the board pages show into
    // filePath; throws the merge library's errors.
    void mergeWithBasePages(OvDocumentProxy *document, const QString &overlayPath, const QString &filePath);

    // Points per scene unit: the scene's units are the desktop's pixels.
    const qreal mScaleFactor;
    bool mHasPDFBackground = false;
};
