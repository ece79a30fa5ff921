#include "importexport/OvExportFullPDF.h"

#include "app/OvPlatformUtils.h"
#include "board/OvBoardServices.h"
#include "documents/OvDocumentFolderNames.h"
#include "documents/OvDocumentProxy.h"
#include "importexport/OvExportPDF.h"
#include "importexport/OvPrintedPage.h"
#include "pdf/PDFRenderer.h"
#include "pdf/merge_lib/Exception.h"
#include "pdf/merge_lib/PdfMerger.h"
#include "scene/OvGraphicsPDFItem.h"
#include "scene/OvGraphicsScene.h"
#include "storage/OvPersistenceManager.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <cstdio>
#include <vector>

namespace {

const QString pdfSuffix = QStringLiteral(".pdf");
const QString overlaySuffix = QStringLiteral("_overlay.pdf");

std::string localPath(const QString &path)
{
    return QFile::encodeName(path).toStdString();
}

// The file takes the target's place at once, replacing it whole.
bool replaceFile(const QString &from, const QString &to)
{
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

bool isWritten(const QString &filePath)
{
    const QFileInfo file(filePath);
    return file.isFile() && file.size() > 0;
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
    runExport([&] { return exportDocumentToFile(document, filePath); });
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
    if (!document || filePath.isEmpty())
        return false;
    const QString overlayPath = overlayPathFor(filePath);
    QFile::remove(overlayPath);

    mHasPDFBackground = false;
    bool written = false;
    if (saveOverlayPdf(document, overlayPath) && !mHasPDFBackground) {
        written = replaceFile(overlayPath, filePath);
    } else if (mHasPDFBackground) {
        try {
            mergeWithBasePages(document, overlayPath, filePath);
            written = true;
        } catch (const merge_lib::Exception &e) {
            qDebug().noquote() << "PdfMerger failed to merge documents to " + filePath + " - Exception : " + e.what();
            written = OvExportPDF::persistsDocument(document, filePath);
        }
    }
    if (!OvBoardServices::instance()->isVerbose())
        QFile::remove(overlayPath);
    if (!written)
        qWarning() << "Export failed. Cause: cannot write" << filePath;
    return written && isWritten(filePath);
}

void OvExportFullPDF::mergeWithBasePages(OvDocumentProxy *document, const QString &overlayPath,
                                         const QString &filePath)
{
    PdfMerger merger;
    const std::string overlay = localPath(overlayPath);
    merger.loadOverlayDocument(overlay.c_str());
    OvPersistenceManager *persistence = OvPersistenceManager::instance();
    const qreal s = mScaleFactor;
    std::vector<PageMergeDescription> descriptions;
    for (int index = 0; index < document->pageCount(); ++index) {
        OvGraphicsScene *scene = persistence->loadDocumentScene(document, index);
        const QRectF page = scene ? OvPrintedPage::pageRect(scene) : QRectF();
        const auto *pdfItem = scene ? qgraphicsitem_cast<OvGraphicsPDFItem *>(scene->backgroundObject()) : nullptr;
        const PDFRenderer *renderer = pdfItem ? pdfItem->renderer() : nullptr;
        const QSizeF rendered = renderer ? renderer->pageSize(pdfItem->pageNumber()) : QSizeF();
        if (!pdfItem || rendered.isEmpty() || renderer->dpi() <= 0) {
            descriptions.emplace_back(page.width() * s, page.height() * s, 0, std::string(),
                                      merge_lib::TransformationDescription(), index + 1,
                                      merge_lib::TransformationDescription(), false, true);
            continue;
        }
        // The PDF page lies where the print puts its item: the print maps
        // the page rectangle onto the paper, s points per scene unit, and
        // PDF coordinates run up from the paper's lower left corner. Its
        // size in points is its rendered size at the renderer's resolution.
        const QRectF item = pdfItem->sceneBoundingRect();
        const qreal pointsWide = rendered.width() * 72.0 / renderer->dpi();
        const qreal scale = item.width() * s / pointsWide;
        const qreal x = s * (item.left() - page.left());
        const qreal y = s * (page.bottom() - item.bottom());
        const std::string basePath = localPath(basePdfPath(document->persistencePath(), pdfItem->fileUuid()));
        descriptions.emplace_back(page.width() * s, page.height() * s, pdfItem->pageNumber(), basePath,
                                  merge_lib::TransformationDescription(x, y, scale, 0), index + 1,
                                  merge_lib::TransformationDescription(), false, false);
        merger.loadBaseDocument(basePath.c_str());
    }
    merger.mergePages(overlay.c_str(), descriptions);
    merger.saveMerged(localPath(filePath).c_str());
}

bool OvExportFullPDF::saveOverlayPdf(OvDocumentProxy *document, const QString &overlayPath)
{
    if (!document || overlayPath.isEmpty() || document->pageCount() < 1)
        return false;
    qDebug() << "exporting document to PDF Merger" << overlayPath;
    QPdfWriter writer(overlayPath);
    writer.setResolution(OvPrintedPage::printResolution());
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    OvPersistenceManager *persistence = OvPersistenceManager::instance();
    QPainter painter;
    for (int index = 0; index < document->pageCount(); ++index) {
        OvGraphicsScene *scene = persistence->loadDocumentScene(document, index);
        if (!scene) {
            // Every board page needs its printed page for the merge.
            qWarning() << "page" << index << "of" << document->persistencePath() << "cannot be read";
            return false;
        }
        const OvPrintedPage printed(scene, OvGraphicsScene::PdfExport, true);
        if (qgraphicsitem_cast<OvGraphicsPDFItem *>(scene->backgroundObject()))
            mHasPDFBackground = true;
        const QRectF source = OvPrintedPage::pageRect(scene);
        writer.setPageSize(
            QPageSize(source.size() * mScaleFactor, QPageSize::Point, QString(), QPageSize::ExactMatch));
        if (painter.isActive()) {
            writer.newPage();
        } else if (!painter.begin(&writer)) {
            qWarning() << "cannot print into the PDF file" << overlayPath;
            return false;
        }
        scene->render(&painter, QRectF(), source, Qt::KeepAspectRatio);
    }
    return painter.end();
}
