#include "importexport/OvPdfPagePrinter.h"

#include "app/OvPlatformUtils.h"
#include "documents/OvDocumentContainer.h"
#include "documents/OvDocumentProxy.h"
#include "importexport/OvPrintedPage.h"
#include "storage/OvPersistenceManager.h"

#include <QDebug>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <memory>

OvPdfPagePrinter::OvPdfPagePrinter(OvGraphicsScene::RenderTarget target, bool drawingMode)
    : mTarget(target)
    , mDrawingMode(drawingMode)
{
}

void OvPdfPagePrinter::setBeforePage(const std::function<void(int, OvGraphicsScene *, const QRectF &)> &beforePage)
{
    mBeforePage = beforePage;
}

bool OvPdfPagePrinter::print(OvDocumentProxy *document, QIODevice *device)
{
    mProblems.clear();
    if (!document || !device || document->pageCount() < 1)
        return false;
    QPdfWriter writer(device);
    writer.setResolution(OvPrintedPage::printResolution());
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    // Scene units are the desktop's pixels.
    const qreal pointsPerPixel = 72.0 / OvPlatformUtils::meanPhysicalDpi();
    OvPersistenceManager *persistence = OvPersistenceManager::instance();
    QSizeF pageSize = QSizeF(document->defaultDocumentSize());
    QPainter painter;
    // A page that is not in the cache is read for the print alone: the
    // cache keeps the pages the user worked on, and the print holds no more
    // than two pages at a time, however long the document. The page before
    // goes only once the next one is read, so that the PDF files they share
    // stay open (a file's renderer lives while a page uses it).
    std::unique_ptr<OvGraphicsScene> readApart;
    for (int index = 0; index < document->pageCount(); ++index) {
        std::unique_ptr<OvGraphicsScene> read;
        if (!persistence->isSceneCached(document, index))
            read = persistence->readDocumentSceneApart(document, index);
        // A page that is cached, or has no readable file (a missing title
        // page is made), comes through the cache.
        OvGraphicsScene *scene = read ? read.get() : persistence->loadDocumentScene(document, index);
        readApart = std::move(read);
        if (scene) {
            // The whole page is printed, not only the part a screen shows: a
            // tall PDF page would otherwise lose its foot.
            pageSize = OvPrintedPage::pageRect(scene).size();
        } else {
            qWarning() << "page" << index << "of" << document->persistencePath() << "cannot be read: left blank";
            mProblems << tr("%1 could not be read: it is left blank.").arg(OvDocumentContainer::pageName(index));
        }
        if (pageSize.isEmpty())
            pageSize = QSizeF(800, 600);
        if (mBeforePage)
            mBeforePage(index, scene,
                        scene ? OvPrintedPage::pageRect(scene)
                              : QRectF(QPointF(-pageSize.width() / 2, -pageSize.height() / 2), pageSize));
        // A page takes the size the writer has when it is started.
        writer.setPageSize(QPageSize(pageSize * pointsPerPixel, QPageSize::Point, QString(), QPageSize::ExactMatch));
        if (painter.isActive()) {
            writer.newPage();
        } else if (!painter.begin(&writer)) {
            qWarning() << "cannot print into the PDF file";
            return false;
        }
        if (scene) {
            const OvPrintedPage printed(scene, mTarget, mDrawingMode);
            scene->render(&painter, QRectF(), OvPrintedPage::pageRect(scene), Qt::KeepAspectRatio);
        }
    }
    // Whether the device took all of it is the device's to tell.
    return painter.end();
}
