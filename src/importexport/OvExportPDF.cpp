/*
 * Prints a document through OvPdfPagePrinter into an OvWholeFileWriter and commits the file at the
 * end. exportDocument asks for the path and passes persistsDocument to runExport as a callback;
 * persistsDocument is static and needs no dialog, so other code can call it with a path of its
 * own. During the print a hook reports progress and switches read-ahead on for the PDF
 * backgrounds' renderers.
 */
#include "importexport/OvExportPDF.h"

#include "app/OvLogging.h"
#include "app/OvWholeFileWriter.h"
#include "board/OvBoardServices.h"
#include "documents/OvDocumentProxy.h"
#include "importexport/OvPdfPagePrinter.h"
#include "pdf/PDFRenderer.h"
#include "scene/OvGraphicsPDFItem.h"
#include "scene/OvGraphicsScene.h"

#include <QDebug>
#include <QPointer>

OvExportPDF::OvExportPDF(QObject *parent)
    : OvExportAdaptor(parent)
{
}

QString OvExportPDF::displayName() const
{
    return tr("Export to PDF");
}

QString OvExportPDF::fileExtension() const
{
    return QStringLiteral(".pdf");
}

void OvExportPDF::exportDocument(OvDocumentProxy *document)
{
    if (!document)
        return;
    const QString filePath = askForFileName(document, tr("Export as PDF File"));
    if (filePath.isEmpty())
        return;
    QStringList problems;
    // The callback holds references to this method's locals, so it must have finished by the time
    // runExport returns.
    runExport([&] { return persistsDocument(document, filePath, &problems); }, &problems, true);
}

bool OvExportPDF::appliesTo(const QModelIndex &index) const
{
    return isDocumentNode(index);
}

bool OvExportPDF::persistsDocument(OvDocumentProxy *document, const QString &filePath, QStringList *problems)
{
    if (!document)
        return false;
    qCDebug(lcImportExport) << "exporting document to PDF" << filePath;
    const int pageCount = document->pageCount();
    // Tested before the writer is opened, so a document without pages never touches the target.
    if (pageCount < 1)
        return false;

    // The file is written aside and takes the place of the old one only once
    // it is complete.
    OvWholeFileWriter file(filePath);
    if (!file.open()) {
        qWarning() << "Export failed. Cause: cannot write the PDF file" << filePath << file.errorText();
        return false;
    }
    OvPdfPagePrinter printer(OvGraphicsScene::Image, false);
    OvBoardServices *services = OvBoardServices::instance();
    // The renderers of the PDF pages draw the next page while this one is
    // written.
    QList<QPointer<PDFRenderer>> renderers;
    // Called with a zero-based index: page 0 of 12 shows as "Exporting page 1 of 12". The scene
    // may be null, and a background that is no PDF item casts to null; both leave the renderers
    // alone.
    printer.setBeforePage([&](int index, OvGraphicsScene *scene, const QRectF &) {
        services->showMessage(tr("Exporting page %1 of %2").arg(index + 1).arg(pageCount));
        const auto *pdfItem = scene ? qgraphicsitem_cast<OvGraphicsPDFItem *>(scene->backgroundObject()) : nullptr;
        if (PDFRenderer *renderer = pdfItem ? pdfItem->renderer() : nullptr) {
            // Pages that share a renderer enter it once.
            if (!renderers.contains(renderer)) {
                renderer->setReadAhead(true);
                renderers << renderer;
            }
        }
    });
    const bool printed = printer.print(document, &file);
    // Runs before the result is looked at, so read-ahead ends after a failed print too. A QPointer
    // turns null when its renderer is deleted meanwhile, hence the test.
    for (const QPointer<PDFRenderer> &renderer : qAsConst(renderers)) {
        if (renderer)
            renderer->setReadAhead(false);
    }
    if (problems)
        *problems << printer.problems();
    // A failed print short-circuits the commit.
    if (!printed || !file.commit()) {
        qWarning() << "Export failed. Cause: cannot write the PDF file" << filePath << file.errorText();
        return false;
    }
    return true;
}
