#include "importexport/OvPdfPagePrinter.h"

#include "app/OvPlatformUtils.h"
#include "documents/OvDocumentProxy.h"
#include "importexport/OvPrintedPage.h"
#include "storage/OvPersistenceManager.h"

#include <QDebug>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPointer>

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
    // The pages this print read into the cache. The cache lets the oldest
    // go as later ones come and deletes them only once the event loop runs
    // again, which it does not before the whole document is printed: the
    // print deletes those it read itself as soon as the cache lets them go,
    // so that a long document does not stay in memory whole.
    QList<QPointer<OvGraphicsScene>> readHere;
    const auto deleteLetGo = [&](const OvGraphicsScene *current) {
        for (auto it = readHere.begin(); it != readHere.end();) {
            if (*it && (*it == current || persistence->sceneCache().holds(*it))) {
                ++it;
                continue;
            }
            delete it->data();
            it = readHere.erase(it);
        }
    };
    for (int index = 0; index < document->pageCount(); ++index) {
        const bool cached = persistence->isSceneCached(document, index);
        OvGraphicsScene *scene = persistence->loadDocumentScene(document, index);
        if (scene && !cached)
            readHere << scene;
        deleteLetGo(scene);
        if (scene) {
            // The whole page is printed, not only the part a screen shows: a
            // tall PDF page would otherwise lose its foot.
            pageSize = OvPrintedPage::pageRect(scene).size();
        } else {
            qWarning() << "page" << index << "of" << document->persistencePath() << "cannot be read: left blank";
            mProblems << tr("Page %1 could not be read: it is left blank.").arg(index + 1);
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
