#include "importexport/OvExportPDF.h"

#include "app/OvPlatformUtils.h"
#include "board/OvBoardServices.h"
#include "documents/OvDocumentProxy.h"
#include "importexport/OvPrintedPage.h"
#include "scene/OvGraphicsScene.h"
#include "storage/OvPersistenceManager.h"

#include <QDebug>
#include <QFileInfo>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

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
    runExport([&] { return persistsDocument(document, filePath); }, true);
}

bool OvExportPDF::appliesTo(const QModelIndex &index) const
{
    return isDocumentNode(index);
}

bool OvExportPDF::persistsDocument(OvDocumentProxy *document, const QString &filePath)
{
    if (!document)
        return false;
    qDebug() << "exporting document to PDF" << filePath;
    const int pageCount = document->pageCount();
    if (pageCount < 1)
        return false;

    // The file is written aside and takes the place of the old one only once
    // it is complete.
    QSaveFile file(filePath);
    if (!file.open(QIODevice::WriteOnly)) {
        qWarning() << "cannot write the PDF file" << filePath << file.errorString();
        return false;
    }
    QPdfWriter writer(&file);
    writer.setResolution(OvPrintedPage::printResolution());
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    // Scene units are screen pixels.
    const qreal pointsPerPixel = 72.0 / OvPlatformUtils::meanPhysicalDpi();

    OvPersistenceManager *persistence = OvPersistenceManager::instance();
    OvBoardServices *services = OvBoardServices::instance();
    QPainter painter;
    for (int index = 0; index < pageCount; ++index) {
        OvGraphicsScene *scene = persistence->loadDocumentScene(document, index);
        services->showMessage(tr("Exporting page %1 of %2").arg(index + 1).arg(pageCount));
        if (!scene) {
            qWarning() << "page" << index << "of" << document->persistencePath() << "cannot be read: not exported";
            continue;
        }
        const OvPrintedPage printed(scene, OvGraphicsScene::Image);
        // The whole page is printed, not only the part a screen shows: a
        // tall PDF page would otherwise lose its foot.
        const QRectF source = OvPrintedPage::pageRect(scene);
        // A page takes the size the writer has when it is started.
        writer.setPageSize(
            QPageSize(source.size() * pointsPerPixel, QPageSize::Point, QString(), QPageSize::ExactMatch));
        if (painter.isActive()) {
            writer.newPage();
        } else if (!painter.begin(&writer)) {
            qWarning() << "cannot print into the PDF file" << filePath;
            return false;
        }
        scene->render(&painter, QRectF(), source, Qt::KeepAspectRatio);
    }
    if (!painter.isActive())
        return false;
    painter.end();
    if (!file.commit()) {
        qWarning() << "cannot write the PDF file" << filePath << file.errorString();
        return false;
    }
    return QFileInfo(filePath).size() > 0;
}
