#pragma once

#include "importexport/OvExportAdaptor.h"

#include <QString>
#include <QStringList>
#include <QUuid>

#include "pdf/merge_lib/PageMergeDescription.h"

#include <vector>

class QIODevice;
class OvGraphicsScene;

// Writes a document as one PDF file whose pages keep the PDF pages they
// show, text and vector drawing as they were, with the board's drawing laid
// over them: every board page is printed into an overlay PDF, and the merge
// library lays each printed page onto its source page. Pages without a PDF
// page carry their print alone. When the merge fails, or the merged file
// would not draw all of a base page, the document is printed as a plain PDF
// instead.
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
    // is replaced only by a complete export and stays as it was otherwise;
    // the overlay leaves nothing behind. Run verbose, a copy of the overlay
    // stays beside the target, under a name no file has.
    virtual bool exportDocumentToFile(OvDocumentProxy *document, const QString &filePath);
    // Prints every page of the document into overlay; false when nothing
    // could be printed.
    bool saveOverlayPdf(OvDocumentProxy *document, QIODevice *overlay);
    // The same into a file, replaced only by a complete print.
    bool saveOverlayPdf(OvDocumentProxy *document, const QString &overlayPath);
    // What the user is told after the last export: pages left blank.
    const QStringList &problems() const { return mProblems; }

    // The name the overlay would have beside the target: its final ".pdf"
    // becomes "_overlay.pdf".
    static QString overlayPathFor(const QString &filePath);
    // The copy of the PDF file the document stores under that uuid.
    static QString basePdfPath(const QString &documentFolder, const QUuid &fileUuid);

private:
    // Merges the overlay with the PDF pages the board pages show, as the
    // print described them, into filePath; false when the merged file
    // cannot be written whole. Throws the merge library's errors, among them
    // a merged file that lost part of a base page.
    bool mergeWithBasePages(const QString &overlayPath, const QString &filePath);
    // How the merge lays the page's PDF page, if any, under its print of the
    // scene's rectangle page.
    PageMergeDescription describePage(OvDocumentProxy *document, int index, OvGraphicsScene *scene,
                                      const QRectF &page) const;
    static void keepOverlayForInspection(const QString &overlayPath, const QString &filePath);

    // Points per scene unit: the scene's units are the desktop's pixels.
    const qreal mScaleFactor;
    bool mHasPDFBackground = false;
    QStringList mProblems;
    // One per page of the last overlay printed.
    std::vector<PageMergeDescription> mDescriptions;
};
