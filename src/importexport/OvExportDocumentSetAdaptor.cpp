/*
 * Packs a branch of the documents tree into one archive, with a folder for each document in it.
 * exportDocument() finds the branch and the target file, persistIndex() opens and finishes the
 * archive, and addDocumentsToZip() walks the branch between the two. The first document that
 * cannot be packed ends the walk, and the failure is passed to finish() and on to the status text.
 */
#include "importexport/OvExportDocumentSetAdaptor.h"

#include "app/OvFileSystemUtils.h"
#include "app/OvLogging.h"
#include "board/OvBoardServices.h"
#include "documents/OvDocumentProxy.h"
#include "documents/OvDocumentTreeModel.h"
#include "documents/OvDocumentTreeNode.h"
#include "importexport/OvArchiveWriter.h"
#include "storage/OlvanePelorinTransition.h"
#include "storage/OvPersistenceManager.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>

OvExportDocumentSetAdaptor::OvExportDocumentSetAdaptor(QObject *parent)
    : OvExportAdaptor(parent)
{
}

QString OvExportDocumentSetAdaptor::displayName() const
{
    return tr("Export to Tremando OVX Format");
}

QString OvExportDocumentSetAdaptor::fileExtension() const
{
    return QStringLiteral(".ovx");
}

// Accepts the nodes of the tree that are not documents; an index of another model is refused.
bool OvExportDocumentSetAdaptor::appliesTo(const QModelIndex &index) const
{
    const OvDocumentTreeModel *model = treeModelOf(index);
    return model && !model->isDocument(index);
}

// A null document is a valid call here: it means the first selected node of the tree.
void OvExportDocumentSetAdaptor::exportDocument(OvDocumentProxy *document)
{
    OvPersistenceManager *persistence = OvPersistenceManager::instance();
    // A set holds every document of its folders.
    persistence->finishRepositoryScan();
    OvDocumentTreeModel *model = persistence->documentTreeModel();
    // Looked up after the scan, since a plain QModelIndex is not kept up to date when its model
    // changes.
    const QModelIndex index =
        document ? model->indexForProxy(document) : OvBoardServices::instance()->firstSelectedTreeIndex();
    if (!index.isValid()) {
        qCDebug(lcImportExport) << "failed to export";
        showStatus(tr("Failed to export..."));
        return;
    }

    QString filePath;
    if (document) {
        filePath = askForFileName(document, tr("Export as OVX File"));
    } else {
        // The folder's name is proposed for the file.
        const OvDocumentTreeNode *node = model->nodeFromIndex(index);
        qCDebug(lcImportExport) << "node: " << (node ? node->nodeName() : QString());
        // askForFileName() takes its proposal from a document, so a temporary one carries the
        // node's name. It has no part in the export itself.
        OvDocumentProxy namedAfterNode;
        namedAfterNode.setMetaData(OvDocumentProxy::lessonKey, node ? node->nodeName() : QString());
        filePath = askForFileName(&namedAfterNode, tr("Export as OVX File"));
    }
    if (filePath.isEmpty())
        return;

    runExport([&] { return persistIndex(index, filePath); });
}

// The index is checked before the archive is opened, so a bad one never gets as far as the target
// file.
bool OvExportDocumentSetAdaptor::persistIndex(const QModelIndex &index, const QString &filePath)
{
    const auto *model = qobject_cast<const OvDocumentTreeModel *>(index.model());
    if (!index.isValid() || !model)
        return false;
    OvArchiveWriter archive(filePath);
    if (!archive.open())
        return false;
    const bool added = addDocumentsToZip(index, model, archive.entryWriter());
    return archive.finish(added);
}

// Calls itself for the children, with one entry writer shared by the whole walk; the archive must
// be open already. A folder without documents adds no entry and still counts as success.
bool OvExportDocumentSetAdaptor::addDocumentsToZip(const QModelIndex &index, const OvDocumentTreeModel *model,
                                                   QuaZipFile &entryWriter)
{
    if (!index.isValid())
        return false;
    if (OvDocumentProxy *document = model->proxyForIndex(index)) {
        const QString folder = document->persistencePath();
        OlvanePelorinTransition().checkDocumentDirectory(folder);
        // The prefix is the last part of the folder's path: for a folder ending in "/doc1", the
        // file "a.svg" is stored as "doc1/a.svg". As it is not the document's title, two documents
        // with the same title stay apart when their folders' names differ.
        const QString prefix = QFileInfo(folder).fileName() + QLatin1Char('/');
        if (!OvFileSystemUtils::compressDirInZip(QDir(folder), prefix, entryWriter, false))
            return false;
    }
    // Runs for documents and folders alike; a node without children ends the descent.
    for (int row = 0; row < model->rowCount(index); ++row) {
        if (!addDocumentsToZip(model->index(row, 0, index), model, entryWriter))
            return false;
    }
    return true;
}
