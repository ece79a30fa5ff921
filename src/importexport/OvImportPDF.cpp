/*
 * Makes one item per page of a PDF file and sets each as the background of its own scene.
 * importAsItems fetches the renderer by uuid, sets its resolution once and hands that same
 * renderer to all the items. placeItem later centres an item and derives the scene's size from the
 * item's bounds.
 */
#include "importexport/OvImportPDF.h"

#include "app/OvPlatformUtils.h"
#include "board/OvBoardServices.h"
#include "documents/OvDocumentFolderNames.h"
#include "pdf/PDFRenderer.h"
#include "scene/OvGraphicsPDFItem.h"
#include "scene/OvGraphicsScene.h"

OvImportPDF::OvImportPDF(QObject *parent)
    : OvPageBasedImportAdaptor(parent)
    , mResolution(OvPlatformUtils::meanPhysicalDpi())
{
}

QStringList OvImportPDF::fileExtensions() const
{
    return {QStringLiteral("pdf")};
}

QString OvImportPDF::fileFilter() const
{
    return tr("Portable Document Format (*.pdf)");
}

const QString &OvImportPDF::mediaFolder() const
{
    return OvDocumentFolderNames::objectsFolder;
}

QList<OvGraphicsItem *> OvImportPDF::importAsItems(const QUuid &uuid, const QString &filePath)
{
    QList<OvGraphicsItem *> items;
    PDFRenderer *renderer = PDFRenderer::rendererForUuid(uuid, filePath);
    OvBoardServices *services = OvBoardServices::instance();
    if (!renderer->isValid()) {
        services->showMessage(tr("PDF import failed."));
        return items;
    }
    renderer->setDPI(mResolution);
    const int pages = renderer->pageCount();
    // Pages are numbered from 1, so the last one is the page count itself; a count of 0 gives an
    // empty list.
    for (int page = 1; page <= pages; ++page) {
        services->showMessage(tr("Importing page %1 of %2").arg(page).arg(pages), true);
        items << new OvGraphicsPDFItem(renderer, page);
    }
    return items;
}

void OvImportPDF::placeItem(OvGraphicsScene *scene, OvGraphicsItem *item)
{
    auto *page = dynamic_cast<OvGraphicsPDFItem *>(item);
    // The item is this method's to dispose of, so one of another type is deleted and the scene
    // stays as it was.
    if (!page) {
        delete item;
        return;
    }
    const QRectF bounds = page->boundingRect();
    // Half the size is taken off each way: a page of 600 by 800 goes to (-300, -400).
    page->setPos(-bounds.width() / 2, -bounds.height() / 2);
    scene->setAsBackgroundObject(page, false, false, 0);
    // The conversion cuts fractions off, so a width of 595.8 becomes 595.
    scene->setNominalSize(int(bounds.width()), int(bounds.height()));
}
