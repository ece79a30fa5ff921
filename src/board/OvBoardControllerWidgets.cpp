// The board controller's smaller moves of content between the page and its
// surroundings: captures of the page, web widgets taken into a tool window
// and back, the "Add Item" dialog, pages imported from a file and frozen
// widgets.

#include "board/OvBoardController.h"

#include "app/OvApplication.h"
#include "app/OvSetting.h"
#include "app/OvSettings.h"
#include "board/OvBoardPaletteManager.h"
#include "board/OvBoardView.h"
#include "documents/OvDocumentController.h"
#include "documents/OvDocumentProxy.h"
#include "palettes/OvToolWidget.h"
#include "scene/OvGraphicsScene.h"
#include "web/OvGraphicsW3CWidgetItem.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QPixmap>

// The page area is rendered into a picture of its size in whole units, so 300.7 by 200.2 becomes
// 300 by 200. The picture goes to the palette manager, which asks the user where to put it;
// nothing is added to a page here.
void OvBoardController::grabScene(const QRectF &sceneRect)
{
    if (!mActiveScene)
        return;
    QImage picture(int(sceneRect.width()), int(sceneRect.height()), QImage::Format_ARGB32);
    // A new QImage holds undefined pixels; cleared first, what the page leaves unpainted stays
    // transparent.
    picture.fill(Qt::transparent);
    {
        // The block ends the painter before the picture is read.
        QPainter painter(&picture);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.setRenderHint(QPainter::Antialiasing);
        mActiveScene->setRenderingQuality(OvItem::RenderingQualityHigh);
        mActiveScene->render(&painter, QRectF(0, 0, sceneRect.width(), sceneRect.height()), sceneRect,
                             Qt::KeepAspectRatio);
        mActiveScene->setRenderingQuality(OvItem::RenderingQualityNormal);
    }
    if (mPaletteManager)
        mPaletteManager->addItem(QPixmap::fromImage(picture), QPointF(0, 0), 1.0, QUrl());
    stampDocument();
}

// Undo recording is off for the whole move and put back on both ways out, so the copy and the
// removal are not recorded as steps to undo.
void OvBoardController::moveGraphicsWidgetToControlView(OvGraphicsWidgetItem *item)
{
    // The copy made below is put on the page and sent here again: it stays.
    if (!item || !mActiveScene || mMovingWidgetToControlView)
        return;
    const bool recording = mActiveScene->isUndoRecording();
    mActiveScene->setUndoRecording(false);
    mMovingWidgetToControlView = true;
    auto *copy = dynamic_cast<OvGraphicsWidgetItem *>(duplicateItem(item, true, eItemActionType_None));
    mMovingWidgetToControlView = false;
    if (!copy) {
        // Without a copy to show, the widget is not taken off its page.
        mActiveScene->setUndoRecording(recording);
        return;
    }
    // The tool window takes the copy off the page and holds it from now on.
    auto *toolWidget = new OvToolWidget(copy, mControlView);

    // Taken while the item is still on the page; the tool window is centred on it after the item
    // has gone.
    const QRectF bounds = item->sceneBoundingRect();
    item->remove(false);
    mActiveScene->addItemToDeletion(item);
    mActiveScene->setUndoRecording(recording);

    toolWidget->centerOn(mControlView->mapFromScene(bounds.center()));
    toolWidget->show();
}

void OvBoardController::moveToolWidgetToScene(OvToolWidget *toolWidget)
{
    if (!toolWidget)
        return;
    OvGraphicsWidgetItem *widget = toolWidget->graphicsWidget();
    if (widget && mActiveScene && mControlView) {
        widget->setTransform(QTransform());
        // A window of 301 by 200 has its middle at (151, 100).
        const QPoint centre(qRound(toolWidget->width() / 2.0), qRound(toolWidget->height() / 2.0));
        // The middle goes from the window's own coordinates to the screen, to the view and to the
        // page, so the widget lands where the window stood.
        const QPointF scenePoint = mControlView->mapToScene(mControlView->mapFromGlobal(toolWidget->mapToGlobal(centre)));
        mActiveScene->addGraphicsWidget(widget, scenePoint);
    }
    toolWidget->remove();
}

void OvBoardController::removeTool(OvToolWidget *toolWidget)
{
    if (!toolWidget)
        return;
    toolWidget->hide();
    // Deletion waits for the event loop, so the tool window may ask for its own removal from one
    // of its handlers.
    toolWidget->deleteLater();
}

void OvBoardController::addItem()
{
    OvSetting *lastFolder = OvSettings::settings()->libraryLastImportToLibraryPath;
    QString patterns;
    // Each pattern is led by a space; with png and jpg the list would read " *.png *.jpg".
    for (const QString &extension : qAsConst(OvSettings::pictureExtensions))
        patterns += QStringLiteral(" *.") + extension;
    const QString file =
        QFileDialog::getOpenFileName(mControlContainer, tr("Add Item"), lastFolder->get().toString(),
                                     tr("All Supported (%1)").arg(patterns), nullptr, QFileDialog::DontUseNativeDialog);
    if (file.isEmpty())
        return;
    if (mPaletteManager)
        mPaletteManager->addItem(QUrl::fromLocalFile(file));
    // Remembered only after a file was chosen; a cancelled dialog leaves the folder as it was.
    lastFolder->set(QFileInfo(file).absolutePath());
}

void OvBoardController::importPage()
{
    OvDocumentProxy *document = selectedDocument();
    OvDocumentController *documents = OvApplication::documentController;
    if (!document || !documents)
        return;
    // The count before the import is the index of the first page added at the end: with 5 pages,
    // indexes 0 to 4, it is 5.
    const int firstNewPage = document->pageCount();
    if (documents->addFileToDocument(document))
        activateDocumentScene(document, firstNewPage, true, false);
}

// A frozen widget shows a fixed local page in place of its own; thawing loads its main HTML again,
// so nothing here carries its running state over.
void OvBoardController::freezeW3CWidget(QGraphicsItem *item, bool freeze)
{
    if (!item || item->type() != OvGraphicsItemType::W3CWidgetItemType)
        return;
    auto *widget = dynamic_cast<OvGraphicsW3CWidgetItem *>(item);
    if (!widget)
        return;
    if (freeze)
        widget->load(QUrl::fromLocalFile(OvGraphicsWidgetItem::freezedWidgetFilePath()));
    else
        widget->loadMainHtml();
}

void OvBoardController::onDownloadModalFinished() {}
