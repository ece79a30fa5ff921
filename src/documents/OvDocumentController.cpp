#include "documents/OvDocumentController.h"

#include "app/OvSetting.h"
#include "app/OvSettings.h"
#include "documents/OvDocumentProxy.h"
#include "documents/OvDocumentTreeModel.h"
#include "importexport/OvDocumentManager.h"
#include "mainwindow/OvMainWindow.h"
#include "storage/OvPersistenceManager.h"

#include <QApplication>
#include <QDateTime>
#include <QFileDialog>
#include <QFileInfo>
#include <QWidget>

#include "app/OvStringUtils.h"

// Deleted by the application's clean-up, not by the window.
OvDocumentController::OvDocumentController(OvMainWindow *mainWindow)
    : mMainWindow(mainWindow)
{
    mainWindow->addDocumentsWidget(new QWidget(mainWindow));
}

void OvDocumentController::show() {}

void OvDocumentController::setDocument(OvDocumentProxy *document, bool forceReload)
{
    Q_UNUSED(document);
    Q_UNUSED(forceReload);
}

void OvDocumentController::selectDocument(OvDocumentProxy *document, bool setAsCurrentDocument)
{
    Q_UNUSED(document);
    Q_UNUSED(setAsCurrentDocument);
}

QModelIndex OvDocumentController::firstSelectedTreeIndex() const
{
    const OvDocumentTreeModel *model = OvPersistenceManager::instance()->documentTreeModel();
    OvDocumentTreeNode *node = model->currentNode();
    return node ? model->indexForNode(node) : QModelIndex();
}

void OvDocumentController::showMessage(const QString &message, bool showSpinningWheel)
{
    Q_UNUSED(message);
    Q_UNUSED(showSpinningWheel);
}

void OvDocumentController::hideMessage() {}

bool OvDocumentController::addFileToDocument(OvDocumentProxy *document)
{
    if (!document)
        return false;
    OvSetting *lastFolder = OvSettings::settings()->importLastImportFilePath;
    OvDocumentManager *manager = OvDocumentManager::instance();
    const QString file = QFileDialog::getOpenFileName(mMainWindow, tr("Open Supported File"),
                                                      lastFolder->get().toString(), manager->importFileFilter(true));
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QApplication::processEvents();
    if (!file.isEmpty())
        lastFolder->set(QFileInfo(file).absolutePath());
    bool added = false;
    if (!file.isEmpty()) {
        showMessage(tr("Importing file %1...").arg(QFileInfo(file).baseName()), true);
        added = manager->addFilesToDocument(document, {file}) > 0;
        if (added)
            document->setMetaData(OvDocumentProxy::updatedAtKey, toUtcIsoDateTime(QDateTime::currentDateTime()));
        else
            showMessage(tr("Failed to import file ... "), false);
    }
    QApplication::restoreOverrideCursor();
    return added;
}

bool OvDocumentController::canDeletePage(int page)
{
    return page != 0;
}

bool OvDocumentController::canDuplicatePage(int page)
{
    return page != 0;
}

bool OvDocumentController::canMovePageUp(int page)
{
    // Judged by the page's place: the first page has nothing above it, and
    // the page after a title page may not go above the title page.
    return sceneIndexFromPage(page) > (titlePageActive() ? 1 : 0);
}

bool OvDocumentController::canMovePageDown(int page) const
{
    const OvDocumentProxy *document = selectedDocument();
    return canMovePageDown(page, document ? document->pageCount() : 0);
}

bool OvDocumentController::canMovePageDown(int page, int pageCount)
{
    const int index = sceneIndexFromPage(page);
    if (titlePageActive() && index == 0)
        return false;
    return index >= 0 && index < pageCount - 1;
}

void OvDocumentController::cut() {}
void OvDocumentController::copy() {}
void OvDocumentController::paste() {}

void OvDocumentController::focusChanged(QWidget *old, QWidget *now)
{
    Q_UNUSED(old);
    Q_UNUSED(now);
}
