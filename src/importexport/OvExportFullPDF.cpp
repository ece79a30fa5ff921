#include "importexport/OvExportFullPDF.h"

#include "app/OvFileSystemUtils.h"
#include "app/OvLogging.h"
#include "app/OvPlatformUtils.h"
#include "app/OvWholeFileWriter.h"
#include "board/OvBoardServices.h"
#include "documents/OvDocumentFolderNames.h"
#include "documents/OvDocumentProxy.h"
#include "importexport/OvExportPDF.h"
#include "importexport/OvPdfPagePrinter.h"
#include "pdf/PDFRenderer.h"
#include "pdf/merge_lib/Exception.h"
#include "pdf/merge_lib/PdfMerger.h"
#include "scene/OvGraphicsPDFItem.h"
#include "scene/OvGraphicsScene.h"

#include <QDebug>
#include <QDir>
#include <QFile>

#include <fstream>
#include <vector>

namespace {

const QString pdfSuffix = QStringLiteral(".pdf");
const QString overlaySuffix = QStringLiteral("_overlay.pdf");

std::string localPath(const QString &path)
{
    return QFile::encodeName(path).toStdString();
}

} // namespace

OvExportFullPDF::OvExportFullPDF(QObject *parent)
    : OvExportAdaptor(parent)
    , mScaleFactor(72.0 / OvPlatformUtils::meanPhysicalDpi())
{
}

QString OvExportFullPDF::displayName() const
{
    return tr("Export to PDF");
}

QString OvExportFullPDF::fileExtension() const
{
    return pdfSuffix;
}

void OvExportFullPDF::exportDocument(OvDocumentProxy *document)
{
    if (!document)
        return;
    const QString filePath = askForFileName(document, tr("Export as PDF File"));
    if (filePath.isEmpty())
        return;
    runExport([&] { return exportDocumentToFile(document, filePath); }, &mProblems);
}

bool OvExportFullPDF::appliesTo(const QModelIndex &index) const
{
    return isDocumentNode(index);
}

QString OvExportFullPDF::overlayPathFor(const QString &filePath)
{
    const QString stem = filePath.endsWith(pdfSuffix) ? filePath.left(filePath.size() - pdfSuffix.size()) : filePath;
    return stem + overlaySuffix;
}

QString OvExportFullPDF::basePdfPath(const QString &documentFolder, const QUuid &fileUuid)
{
    const QDir objects(documentFolder + QLatin1Char('/') + OvDocumentFolderNames::objectsFolder);
    const QString name = fileUuid.toString() + pdfSuffix;
    if (objects.exists(name))
        return objects.filePath(name);
    // An import keeps the suffix as the file had it ("Lesson.PDF").
    for (const QString &copy : objects.entryList(QDir::Files)) {
        if (copy.compare(name, Qt::CaseInsensitive) == 0)
            return objects.filePath(copy);
    }
    return objects.filePath(name);
}

bool OvExportFullPDF::exportDocumentToFile(OvDocumentProxy *document, const QString &filePath)
{
    mProblems.clear();
    if (!document || filePath.isEmpty())
        return false;
    // The overlay is printed into an unfinished save of the target: it has
    // no name of its own, so it never takes the place of a file of the
    // user's, and nothing of it stays whatever ends the export. Only a
    // document without PDF pages commits it as the export itself.
    OvWholeFileWriter overlay(filePath);
    if (!overlay.open()) {
        qWarning() << "Export failed. Cause: cannot write" << filePath << overlay.errorText();
        return false;
    }
    mHasPDFBackground = false;
    if (!saveOverlayPdf(document, &overlay) || !overlay.isWhole()) {
        qWarning() << "Export failed. Cause: cannot print the overlay for" << filePath << overlay.errorText();
        return false;
    }
    const QString overlayPath = overlay.readablePath();
    if (OvBoardServices::instance()->isVerbose())
        keepOverlayForInspection(overlayPath, filePath);
    if (!mHasPDFBackground) {
        if (overlay.commit())
            return true;
        qWarning() << "Export failed. Cause: cannot write" << filePath << overlay.errorText();
        return false;
    }
    try {
        if (mergeWithBasePages(overlayPath, filePath))
            return true;
        qWarning() << "Export failed. Cause: cannot write" << filePath;
        return false;
    } catch (const merge_lib::Exception &e) {
        qCDebug(lcImportExport).noquote() << "PdfMerger failed to merge documents to " + filePath + " - Exception : " + e.what();
    }
    // The pages as the board draws them: what the user reads is the same,
    // but a PDF page's text can no longer be selected or searched.
    mProblems.clear();
    const bool printed = OvExportPDF::persistsDocument(document, filePath, &mProblems);
    if (printed)
        mProblems.prepend(tr("The document's PDF pages could not be merged into the export: "
                             "its pages were exported as pictures."));
    return printed;
}

void OvExportFullPDF::keepOverlayForInspection(const QString &overlayPath, const QString &filePath)
{
    const QString kept = OvFileSystemUtils::nextAvailableFileName(overlayPathFor(filePath), QStringLiteral("-"));
    if (QFile::copy(overlayPath, kept))
        qCDebug(lcImportExport) << "overlay of the export kept as" << kept;
}

bool OvExportFullPDF::mergeWithBasePages(const QString &overlayPath, const QString &filePath)
{
    PdfMerger merger;
    const std::string overlay = localPath(overlayPath);
    merger.loadOverlayDocument(overlay.c_str());
    for (const PageMergeDescription &description : mDescriptions) {
        if (!description.skipBasePage)
            merger.loadBaseDocument(description.baseDocumentName.c_str());
    }
    std::vector<PageMergeDescription> descriptions = mDescriptions;
    merger.mergePages(overlay.c_str(), descriptions);

    // Written beside the target, checked whole and read back, and only then
    // in the target's place.
    OvWholeFileWriter merged(filePath);
    if (!merged.open())
        return false;
    // The merge library, which opens files by name, writes the file aside
    // and reads it back through its path.
    const std::string mergedPath = localPath(merged.readablePath());
    std::ofstream out(mergedPath, std::ios::binary | std::ios::trunc);
    const std::size_t bytes = merger.writeMerged(out);
    out.flush();
    const bool written = static_cast<bool>(out);
    out.close();
    if (!written || out.fail())
        return false;
    merger.checkMerged(mergedPath.c_str());
    return merged.commit(qint64(bytes));
}

PageMergeDescription OvExportFullPDF::describePage(OvDocumentProxy *document, int index, OvGraphicsScene *scene,
                                                   const QRectF &page) const
{
    const qreal s = mScaleFactor;
    const auto *pdfItem = scene ? qgraphicsitem_cast<OvGraphicsPDFItem *>(scene->backgroundObject()) : nullptr;
    const PDFRenderer *renderer = pdfItem ? pdfItem->renderer() : nullptr;
    const QSizeF rendered = renderer ? renderer->pageSize(pdfItem->pageNumber()) : QSizeF();
    if (!pdfItem || rendered.isEmpty() || renderer->dpi() <= 0)
        return PageMergeDescription(page.width() * s, page.height() * s, 0, std::string(),
                                    merge_lib::TransformationDescription(), index + 1,
                                    merge_lib::TransformationDescription(), false, true);
    // The PDF page lies where the print puts its item: the print maps the
    // page rectangle onto the paper, s points per scene unit, and PDF
    // coordinates run up from the paper's lower left corner. Its size in
    // points is its rendered size at the renderer's resolution.
    const QRectF item = pdfItem->sceneBoundingRect();
    const qreal pointsWide = rendered.width() * 72.0 / renderer->dpi();
    const qreal scale = item.width() * s / pointsWide;
    const qreal x = s * (item.left() - page.left());
    const qreal y = s * (page.bottom() - item.bottom());
    return PageMergeDescription(page.width() * s, page.height() * s, pdfItem->pageNumber(),
                                localPath(basePdfPath(document->persistencePath(), pdfItem->fileUuid())),
                                merge_lib::TransformationDescription(x, y, scale, 0), index + 1,
                                merge_lib::TransformationDescription(), false, false);
}

bool OvExportFullPDF::saveOverlayPdf(OvDocumentProxy *document, QIODevice *overlay)
{
    if (!document || !overlay || document->pageCount() < 1)
        return false;
    qCDebug(lcImportExport) << "exporting document to PDF Merger";
    OvPdfPagePrinter printer(OvGraphicsScene::PdfExport, true);
    // Each page is loaded once: where its PDF page lies is read while it
    // is printed.
    mDescriptions.clear();
    printer.setBeforePage([this, document](int index, OvGraphicsScene *scene, const QRectF &page) {
        mDescriptions.push_back(describePage(document, index, scene, page));
        if (!mDescriptions.back().skipBasePage)
            mHasPDFBackground = true;
    });
    const bool printed = printer.print(document, overlay);
    mProblems << printer.problems();
    return printed;
}

bool OvExportFullPDF::saveOverlayPdf(OvDocumentProxy *document, const QString &overlayPath)
{
    if (overlayPath.isEmpty())
        return false;
    OvWholeFileWriter file(overlayPath);
    return file.open() && saveOverlayPdf(document, &file) && file.commit();
}
