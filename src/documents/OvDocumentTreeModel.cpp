/*
 * Presents folders and documents to Qt's views as a tree and keeps each document's stored path and
 * name in step with its place. An index carries its node's address; an invalid index stands for
 * the hidden root. New nodes enter through addNode, at the row positionForParent chooses: folders
 * first, by name, then documents, newest first. Searches halve the range by relying on that order,
 * except for the folders of parents listed in mUnorderedFolders. Renames and moves end in
 * updateIndexNameBindings, which saves the documents concerned. Nodes change only between the
 * matching begin and end calls, so that views and persistent indexes follow.
 */
#include "documents/OvDocumentTreeModel.h"

#include "app/OvLogging.h"
#include "app/OvMimeData.h"
#include "app/OvMimeFormats.h"
#include "app/OvStringUtils.h"
#include "board/OvBoardServices.h"
#include "documents/OvDocumentProxy.h"
#include "documents/OvDocumentTreeMimeData.h"
#include "documents/OvDocumentTreeNode.h"
#include "storage/OvPersistenceManager.h"

#include <QApplication>
#include <QBrush>
#include <QColor>
#include <QDateTime>
#include <QDebug>
#include <QFont>
#include <QIcon>
#include <QUrl>

#include <algorithm>
#include <limits>

namespace {

// These names are elements of stored paths and goTo compares against them, so they are not
// translated; the translated texts are passed to the nodes separately as display names.
const QString myDocumentsName = QStringLiteral("MyDocuments");
const QString modelsName = QStringLiteral("Models");
const QString trashName = QStringLiteral("_Trash:");
const QString untitledDocumentsName = QStringLiteral("UntitledDocuments");

QDateTime isoDateOf(const OvDocumentProxy *proxy, const QString &key)
{
    return QDateTime::fromString(proxy->metaDatas().value(key).toString(), Qt::ISODate);
}

// Folder names are elements of the documents' folder paths, and the tree
// is saved as XML.
bool isValidFolderName(const QString &name)
{
    // A name passes if writableFolderName would return it unchanged, that is if it is short enough
    // and holds nothing XML cannot keep. A slash would split it into two steps of a path.
    return !name.isEmpty() && !name.contains(QLatin1Char('/'))
           && OvDocumentTreeModel::writableFolderName(name) == name;
}

bool isFolderNode(const OvDocumentTreeNode *node)
{
    return node->nodeType() == OvDocumentTreeNode::Folder;
}

} // namespace

OvDocumentTreeModel::OvDocumentTreeModel(QObject *parent)
    : QAbstractItemModel(parent)
{
    buildFixedTree();
}

OvDocumentTreeModel::~OvDocumentTreeModel()
{
    delete mRootNode;
}

void OvDocumentTreeModel::buildFixedTree()
{
    // The order of these folders matters: setRootNode finds them by row, My documents at 0, Models
    // at 1, Trash at 2, and the untitled documents at row 0 below the first.
    auto *root = new OvDocumentTreeNode(OvDocumentTreeNode::Folder, QStringLiteral("root"), tr("root"));
    auto *myDocuments = new OvDocumentTreeNode(OvDocumentTreeNode::Folder, myDocumentsName, tr("My documents"));
    myDocuments->addChild(new OvDocumentTreeNode(OvDocumentTreeNode::Folder, untitledDocumentsName,
                                                 tr("Untitled documents")));
    root->addChild(myDocuments);
    root->addChild(new OvDocumentTreeNode(OvDocumentTreeNode::Folder, modelsName, tr("Models")));
    root->addChild(new OvDocumentTreeNode(OvDocumentTreeNode::Folder, trashName, tr("Trash")));
    setRootNode(root);
}

// Takes over the given root, which must hold the fixed folders in the rows buildFixedTree gives
// them. The old tree is deleted inside the reset, and the current node and the list of new
// documents are emptied with it because both point into that tree.
void OvDocumentTreeModel::setRootNode(OvDocumentTreeNode *root)
{
    beginResetModel();
    delete mRootNode;
    mRootNode = root;
    mCurrentNode = nullptr;
    mNewDocuments.clear();
    endResetModel();

    // The fixed folders stand in their own order, not in that of their names.
    mUnorderedFolders = {mRootNode};
    // Taken only after endResetModel, since a reset makes earlier persistent indexes invalid.
    mMyDocuments = index(0, 0);
    mRoot = mMyDocuments;
    mModels = index(1, 0);
    mTrash = index(2, 0);
    mUntitledDocuments = index(0, 0, mMyDocuments);
}

QModelIndex OvDocumentTreeModel::index(int row, int column, const QModelIndex &parent) const
{
    if (row < 0 || column < 0 || column >= columnCount(parent))
        return QModelIndex();
    if (parent.isValid() && parent.column() != 0)
        return QModelIndex();
    const OvDocumentTreeNode *parentNode = nodeFromIndex(parent);
    if (!parentNode || row >= parentNode->children().size())
        return QModelIndex();
    return createIndex(row, column, parentNode->children().at(row));
}

// The root has no index of its own, so the fixed top folders report an invalid parent. The result
// lies in column 0, the one column that has children.
QModelIndex OvDocumentTreeModel::parent(const QModelIndex &child) const
{
    if (!child.isValid())
        return QModelIndex();
    const OvDocumentTreeNode *node = nodeFromIndex(child);
    OvDocumentTreeNode *parentNode = node->parentNode();
    if (!parentNode || parentNode->isRoot())
        return QModelIndex();
    const int row = parentNode->parentNode()->children().indexOf(parentNode);
    return createIndex(row, 0, parentNode);
}

int OvDocumentTreeModel::rowCount(const QModelIndex &parent) const
{
    if (parent.column() > 0)
        return 0;
    const OvDocumentTreeNode *node = nodeFromIndex(parent);
    return node ? node->children().size() : 0;
}

int OvDocumentTreeModel::columnCount(const QModelIndex &) const
{
    return 3;
}

QVariant OvDocumentTreeModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return QVariant();
    // The node and date roles and the background are answered for each column. The other roles
    // below, apart from the display text, belong to column 0.
    OvDocumentTreeNode *node = nodeFromIndex(index);
    const OvDocumentProxy *proxy = node->proxyData();
    const bool folder = node->nodeType() == OvDocumentTreeNode::Folder;

    switch (role) {
    case NodeRole:
        return QVariant::fromValue(node);
    case CreationDateRole:
        return nodeDate(node, OvDocumentProxy::dateKey);
    case UpdateDateRole:
        return nodeDate(node, OvDocumentProxy::updatedAtKey);
    case Qt::BackgroundRole:
        if (folder)
            return QBrush(QColor(0xD9, 0xDF, 0xEB));
        // Compared by node, not by index, so that the whole row is coloured whichever of its
        // columns was highlighted.
        if (mHighlighted.isValid() && mHighlighted.internalPointer() == node)
            return QBrush(QColor(0x66, 0x82, 0xB5));
        return QVariant();
    default:
        break;
    }

    if (role == Qt::DisplayRole) {
        // Dates are shown as stored, in UTC.
        if (index.column() == 0)
            return node->displayName();
        if (index.column() == 1 || index.column() == 2) {
            if (!proxy)
                return QString();
            const QString &key = index.column() == 1 ? OvDocumentProxy::dateKey : OvDocumentProxy::updatedAtKey;
            return isoDateOf(proxy, key).toString(QStringLiteral("dd/MM/yyyy hh:mm"));
        }
        return QVariant();
    }
    if (index.column() != 0)
        return QVariant();

    switch (role) {
    case Qt::DecorationRole:
        // The order of the tests decides: the current node's icon goes before the others, and the
        // trash is asked for before isConstant, which is true for it as well.
        if (node == mCurrentNode)
            return rowIcon(CurrentDocumentIcon);
        if (index == mTrash)
            return rowIcon(TrashIcon);
        if (isConstant(index))
            return rowIcon(FixedFolderIcon);
        if (folder)
            return rowIcon(FolderIcon);
        return rowIcon(DocumentIcon);
    case Qt::FontRole:
        if (isConstant(index)) {
            QFont font = QApplication::font();
            font.setBold(true);
            return font;
        }
        return QVariant();
    case Qt::ForegroundRole:
        if (isConstant(index))
            return QBrush(Qt::darkGray);
        return QVariant();
    default:
        return QVariant();
    }
}

const QIcon &OvDocumentTreeModel::rowIcon(RowIcon kind) const
{
    static const QString files[RowIconCount] = {
        QStringLiteral(":images/currentDocument.png"), QStringLiteral(":images/trash.png"),
        QStringLiteral(":images/libpalette/ApplicationsCategory.svg"), QStringLiteral(":images/folder.png"),
        QStringLiteral(":images/toolbar/board.png")};
    // Each icon is loaded at its first use and kept. The kind is the position in the list above,
    // so the files must stand in the order of the RowIcon values.
    QIcon &icon = mRowIcons[kind];
    if (icon.isNull())
        icon = QIcon(files[kind]);
    return icon;
}

QDateTime OvDocumentTreeModel::nodeDate(const OvDocumentTreeNode *node, const QString &key) const
{
    if (node->nodeType() == OvDocumentTreeNode::Document)
        return node->proxyData() ? isoDateOf(node->proxyData(), key) : QDateTime();

    // A folder shows the earliest date found below it.
    QDateTime result;
    for (const OvDocumentTreeNode *child : node->children()) {
        const QDateTime date = nodeDate(child, key);
        if (!date.isValid())
            continue;
        // With mAscendingOrder the earliest date wins, otherwise the latest: for documents of 3
        // and 7 May a folder gives 3 May in ascending order and 7 May in descending. A folder
        // without a readable date below it gives an invalid one.
        if (!result.isValid() || (mAscendingOrder ? date < result : date > result))
            result = date;
    }
    return result;
}

bool OvDocumentTreeModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::EditRole)
        return QAbstractItemModel::setData(index, value, role);
    const QString name = value.toString();
    if (!index.isValid() || name.isEmpty() || isConstant(index))
        return false;
    if (isFolder(index) && !isValidFolderName(name))
        return false;
    setNewName(index, name);
    emit dataChanged(index.siblingAtColumn(0), index.siblingAtColumn(0));
    return true;
}

void OvDocumentTreeModel::setNewName(const QModelIndex &index, const QString &name)
{
    // The name is taken literally: it never changes where a document lies.
    OvDocumentTreeNode *node = nodeFromIndex(index);
    if (!index.isValid() || !node)
        return;
    // The name comes first because the two calls after it read it: one compares it with the
    // neighbouring rows, the other writes it to the documents.
    node->setName(name);
    noteFolderOrder(node);
    updateIndexNameBindings(node);
}

// A renamed folder stays in its row, so the names below its parent may no longer be sorted. With
// folders A, C and E, renaming C to D keeps the order, while renaming it to F puts it after E and
// marks the parent. From then on folderIndex and positionForParent look through that parent's
// folders one by one, because a halving search could miss one and folderIndex would make it a
// second time. The mark stays until setRootNode.
void OvDocumentTreeModel::noteFolderOrder(const OvDocumentTreeNode *node)
{
    const OvDocumentTreeNode *parentNode = node->parentNode();
    if (!parentNode || !isFolderNode(node))
        return;
    // Folders come first, so a folder's neighbours above are folders too.
    const QList<OvDocumentTreeNode *> siblings = parentNode->children();
    const int row = siblings.indexOf(const_cast<OvDocumentTreeNode *>(node));
    const bool afterPrevious = row <= 0 || !(node->nodeName() < siblings.at(row - 1)->nodeName());
    const bool beforeNext = row + 1 >= siblings.size() || !isFolderNode(siblings.at(row + 1))
                            || !(siblings.at(row + 1)->nodeName() < node->nodeName());
    if (!afterPrevious || !beforeNext)
        mUnorderedFolders.insert(parentNode);
}

// Writes the new path and name of each document at or below the node and saves its metadata. The
// path is read from the parent node, so after a move this must run once the node hangs in its new
// place. Renaming a folder saves all the documents below it, since their stored paths contain its
// name.
void OvDocumentTreeModel::updateIndexNameBindings(OvDocumentTreeNode *node)
{
    if (node->nodeType() == OvDocumentTreeNode::Folder) {
        for (OvDocumentTreeNode *child : node->children())
            updateIndexNameBindings(child);
        return;
    }
    OvDocumentProxy *proxy = node->proxyData();
    if (!proxy)
        return;
    proxy->setMetaData(OvDocumentProxy::subjectKey, virtualPathForIndex(indexForNode(node->parentNode())));
    proxy->setMetaData(OvDocumentProxy::lessonKey, node->nodeName());
    OvPersistenceManager::instance()->persistDocumentMetadata(proxy);
}

Qt::ItemFlags OvDocumentTreeModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags result = QAbstractItemModel::flags(index);
    if (!index.isValid())
        return result;
    // The fixed folders can be neither renamed nor dragged. What lies in the trash cannot be
    // renamed but can still be dragged out.
    if (!isConstant(index)) {
        if (!inTrash(index))
            result |= Qt::ItemIsEditable;
        result |= Qt::ItemIsDragEnabled;
    }
    if (isFolder(index))
        result |= Qt::ItemIsDropEnabled;
    return result;
}

QStringList OvDocumentTreeModel::mimeTypes() const
{
    return {QStringLiteral("text/uri-list"), QStringLiteral("image/png"), QStringLiteral("image/tiff"),
            QStringLiteral("image/gif"), QStringLiteral("image/jpeg")};
}

QMimeData *OvDocumentTreeModel::mimeData(const QModelIndexList &indexes) const
{
    auto *data = new OvDocumentTreeMimeData;
    QList<QModelIndex> valid;
    QList<QUrl> urls;
    for (const QModelIndex &index : indexes) {
        if (!index.isValid())
            continue;
        valid.append(index);
        // The empty addresses give the payload the text/uri-list format that mimeTypes names. The
        // rows themselves travel as indexes.
        urls.append(QUrl());
    }
    data->setIndexes(valid);
    data->setUrls(urls);
    return data;
}

Qt::DropActions OvDocumentTreeModel::supportedDropActions() const
{
    return Qt::CopyAction | Qt::MoveAction;
}

bool OvDocumentTreeModel::dropMimeData(const QMimeData *data, Qt::DropAction action, int row, int,
                                       const QModelIndex &parent)
{
    if (action == Qt::IgnoreAction)
        return false;
    if (data->hasFormat(OvMimeFormats::mimeTypeOlvanePage))
        return dropPages(data, row, parent);

    const auto *treeData = qobject_cast<const OvDocumentTreeMimeData *>(data);
    if (!treeData) {
        qCDebug(lcDocuments) << "Incorrect mimeData, only internal one supported";
        return false;
    }
    if (!parent.isValid())
        return false;
    if (!nodeFromIndex(parent)) {
        qCDebug(lcDocuments) << "incorrect incoming parent node;";
        return false;
    }

    // Each copy inserts rows and may shift others, so target and sources are held as persistent
    // indexes, which follow.
    const QPersistentModelIndex target(parent);
    QList<QPersistentModelIndex> sources;
    for (const QModelIndex &index : treeData->indexes()) {
        // A selected row may deliver one index per column; without this test it would be copied
        // once for each.
        if (index.column() == 0)
            sources.append(index);
    }
    // For a move the source rows are not removed here. Qt's item views by default remove them
    // through removeRows once a move drag has ended, so the clone has to take over the document
    // beforehand.
    const CopyMode mode = action == Qt::MoveAction ? Clone : Copy;
    for (const QPersistentModelIndex &source : sources) {
        const bool wasCurrent = mCurrentNode && nodeFromIndex(source) == mCurrentNode;
        const QPersistentModelIndex copy = copyIndexToNewParent(source, target, mode);
        if (wasCurrent && action == Qt::MoveAction && copy.isValid())
            emit currentIndexMoved(copy, source);
    }
    return true;
}

bool OvDocumentTreeModel::removeRows(int row, int count, const QModelIndex &parent)
{
    OvDocumentTreeNode *parentNode = nodeFromIndex(parent);
    if (row < 0 || count < 1 || row + count > rowCount(parent))
        return false;

    beginRemoveRows(parent, row, row + count - 1);
    for (int i = 0; i < count; ++i) {
        // The row stays the same through the loop because the rows after it close up. The node is
        // forgotten before it goes, while its documents can still be found through it.
        forgetSubtree(parentNode->children().at(row));
        parentNode->removeChild(row);
    }
    endRemoveRows();
    return true;
}

// Removes the row but leaves the proxy alive for the caller. indexForProxy also matches another
// proxy of the same document, hence the comparison of the pointers. forgetSubtree must come before
// takeProxy, because it finds the entry in mNewDocuments through the node's proxy.
void OvDocumentTreeModel::removeDocument(OvDocumentProxy *proxy)
{
    const QModelIndex index = indexForProxy(proxy);
    if (!index.isValid())
        return;
    OvDocumentTreeNode *node = nodeFromIndex(index);
    if (node->proxyData() != proxy)
        return;
    forgetSubtree(node);
    node->takeProxy();
    removeRows(index.row(), 1, index.parent());
}

void OvDocumentTreeModel::forgetSubtree(OvDocumentTreeNode *node)
{
    for (OvDocumentTreeNode *child : node->children())
        forgetSubtree(child);
    if (node->proxyData())
        mNewDocuments.removeAll(node->proxyData());
    if (node == mCurrentNode)
        mCurrentNode = nullptr;
}

// An invalid index gives the root, as Qt's models treat it. Callers that mean a real row must test
// isValid() themselves.
OvDocumentTreeNode *OvDocumentTreeModel::nodeFromIndex(const QModelIndex &index) const
{
    if (!index.isValid())
        return mRootNode;
    return static_cast<OvDocumentTreeNode *>(index.internalPointer());
}

OvDocumentProxy *OvDocumentTreeModel::proxyForIndex(const QModelIndex &index) const
{
    const OvDocumentTreeNode *node = nodeFromIndex(index);
    return node ? node->proxyData() : nullptr;
}

bool OvDocumentTreeModel::isFolder(const QModelIndex &index) const
{
    const OvDocumentTreeNode *node = nodeFromIndex(index);
    return node && node->nodeType() == OvDocumentTreeNode::Folder;
}

bool OvDocumentTreeModel::isDocument(const QModelIndex &index) const
{
    const OvDocumentTreeNode *node = nodeFromIndex(index);
    return node && node->nodeType() == OvDocumentTreeNode::Document;
}

bool OvDocumentTreeModel::isCatalog(const QModelIndex &index) const
{
    const OvDocumentTreeNode *node = nodeFromIndex(index);
    return index.isValid() && node->isTopLevel();
}

bool OvDocumentTreeModel::isConstant(const QModelIndex &index) const
{
    // The untitled documents folder lies one level below the top and is compared by node, so that
    // each column of its row counts.
    return isCatalog(index)
        || (index.isValid() && index.internalPointer() == mUntitledDocuments.internalPointer());
}

QModelIndex OvDocumentTreeModel::indexForNode(OvDocumentTreeNode *node) const
{
    if (!node || node->isRoot())
        return QModelIndex();
    // The node must hang from this model's root.
    const OvDocumentTreeNode *top = node;
    while (top->parentNode())
        top = top->parentNode();
    // A null node, the root or a node of a detached tree has no row here and gives an invalid
    // index; notifyCurrentChanged relies on this when there is no current node.
    if (top != mRootNode)
        return QModelIndex();
    return createIndex(node->parentNode()->children().indexOf(node), 0, node);
}

QPersistentModelIndex OvDocumentTreeModel::pIndexForNode(OvDocumentTreeNode *node) const
{
    return QPersistentModelIndex(indexForNode(node));
}

QModelIndex OvDocumentTreeModel::indexForProxy(OvDocumentProxy *proxy) const
{
    // Depth first, in row order: children are stacked last row first.
    QList<OvDocumentTreeNode *> stack{mRootNode};
    while (!stack.isEmpty()) {
        OvDocumentTreeNode *node = stack.takeLast();
        if (node->nodeType() == OvDocumentTreeNode::Document && node->proxyData()
            && node->proxyData()->isSameDocument(proxy))
            return indexForNode(node);
        const QList<OvDocumentTreeNode *> children = node->children();
        for (auto it = children.crbegin(); it != children.crend(); ++it)
            stack.append(*it);
    }
    return QModelIndex();
}

// An index is not its own descendant, which is why isOutsideTrash tests the trash folder
// separately. An invalid ancestor stands for the root and so contains every valid index. The
// ancestor must be in column 0, as the parents it is compared with are.
bool OvDocumentTreeModel::isDescendantOf(const QModelIndex &index, const QModelIndex &ancestor) const
{
    if (!index.isValid())
        return false;
    for (QModelIndex i = index.parent(); i.isValid(); i = i.parent()) {
        if (i == ancestor)
            return true;
    }
    return !ancestor.isValid();
}

bool OvDocumentTreeModel::inTrash(const QModelIndex &index) const
{
    return isDescendantOf(index, mTrash);
}

bool OvDocumentTreeModel::inModel(const QModelIndex &index) const
{
    return isDescendantOf(index, mModels);
}

bool OvDocumentTreeModel::inMyDocuments(const QModelIndex &index) const
{
    return isDescendantOf(index, mMyDocuments);
}

bool OvDocumentTreeModel::inUntitledDocuments(const QModelIndex &index) const
{
    return isDescendantOf(index, mUntitledDocuments);
}

bool OvDocumentTreeModel::isOutsideTrash(const QModelIndex &index) const
{
    return index.isValid() && index != mTrash && !inTrash(index);
}

QStringList OvDocumentTreeModel::nodeNameList(const QModelIndex &folder) const
{
    QStringList names;
    const OvDocumentTreeNode *node = nodeFromIndex(folder);
    if (!node || node->nodeType() != OvDocumentTreeNode::Folder)
        return names;
    for (const OvDocumentTreeNode *child : node->children())
        names.append(child->nodeName());
    return names;
}

QString OvDocumentTreeModel::virtualDirForIndex(const QModelIndex &index) const
{
    const OvDocumentTreeNode *node = nodeFromIndex(index);
    return node ? node->dirPathInHierarchy() : QString();
}

QString OvDocumentTreeModel::virtualPathForIndex(const QModelIndex &index) const
{
    const OvDocumentTreeNode *node = nodeFromIndex(index);
    return virtualDirForIndex(index) + QLatin1Char('/') + (node ? node->nodeName() : QString());
}

void OvDocumentTreeModel::setCurrentNode(OvDocumentTreeNode *node)
{
    OvDocumentTreeNode *previous = mCurrentNode;
    mCurrentNode = node;
    notifyCurrentChanged(previous);
}

void OvDocumentTreeModel::setCurrentDocument(OvDocumentProxy *document)
{
    const QModelIndex index = indexForProxy(document);
    if (index.isValid())
        setCurrentNode(nodeFromIndex(index));
}

void OvDocumentTreeModel::notifyCurrentChanged(OvDocumentTreeNode *previous)
{
    // The current document carries its own icon.
    for (OvDocumentTreeNode *node : {previous, mCurrentNode}) {
        const QModelIndex index = indexForNode(node);
        if (index.isValid())
            emit dataChanged(index, index, {Qt::DecorationRole});
    }
}

void OvDocumentTreeModel::setHighLighted(const QModelIndex &index)
{
    mHighlighted = index;
}

// Finds the folder of a path and makes the folders that are missing. A path that does not begin
// with a fixed top folder is taken to lie in My documents: "Maths/Algebra" becomes
// MyDocuments/Maths/Algebra, while "Models/Maths" stays as it is. Repeated slashes and parts with
// no writable character are skipped, and a path with nothing left leads to the untitled documents.
QModelIndex OvDocumentTreeModel::goTo(const QString &path)
{
    QStringList parts;
    for (const QString &part : path.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        const QString name = writableFolderName(part);
        if (!name.isEmpty())
            parts.append(name);
    }
    if (parts.isEmpty())
        return mUntitledDocuments;
    if (parts.first() != myDocumentsName && parts.first() != trashName && parts.first() != modelsName)
        parts.prepend(myDocumentsName);
    // A document may name any path; the tree takes as much of it as it can
    // show and save.
    if (parts.size() > maximumFolderDepth)
        parts.erase(parts.begin() + maximumFolderDepth, parts.end());

    // The walk starts at the root, whose fixed folders are found by name. None can be added there,
    // since addNode refuses an invalid parent.
    QModelIndex current;
    for (const QString &part : qAsConst(parts)) {
        current = folderIndex(current, part);
        if (!current.isValid())
            return QModelIndex();
    }
    return current;
}

QModelIndex OvDocumentTreeModel::folderIndex(const QModelIndex &parent, const QString &name)
{
    OvDocumentTreeNode *parentNode = nodeFromIndex(parent);
    const QString folderName = writableFolderName(name);
    if (!parentNode || !isFolderNode(parentNode) || folderName.isEmpty())
        return QModelIndex();
    const QModelIndex parentIndex = parent.siblingAtColumn(0);

    // Only folders make up a path; a document of the same name is no step of it.
    int row = -1;
    {
        // The copy of the list goes before a folder is added: while it
        // lives, each insertion copies the whole list.
        const QList<OvDocumentTreeNode *> children = parentNode->children();
        if (foldersInOrder(parentNode)) {
            // Searches only the folder rows. lower_bound gives the first folder whose name is not
            // smaller, which still has to be compared: looking for "B" among "A" and "C" stops at
            // "C", and a new folder is made.
            const auto folders = children.cbegin() + folderRowCount(parentNode);
            const auto found = std::lower_bound(children.cbegin(), folders, folderName,
                                                [](const OvDocumentTreeNode *node, const QString &text) {
                                                    return node->nodeName() < text;
                                                });
            if (found != folders && (*found)->nodeName() == folderName)
                row = int(found - children.cbegin());
        } else {
            for (int i = 0; i < children.size() && row < 0; ++i) {
                if (isFolderNode(children.at(i)) && children.at(i)->nodeName() == folderName)
                    row = i;
            }
        }
    }
    if (row >= 0)
        return index(row, 0, parentIndex);

    auto *folder = new OvDocumentTreeNode(OvDocumentTreeNode::Folder, folderName);
    const QModelIndex added = addNode(folder, parentIndex, true);
    // addNode has refused the folder, so it still belongs to this method.
    if (!added.isValid())
        delete folder;
    return added;
}

// Counts the steps up to the root: 0 for the root itself, 1 for a fixed top folder, 2 for a folder
// inside it. goTo counts the parts of a path the same way.
int OvDocumentTreeModel::folderDepth(const QModelIndex &index) const
{
    int depth = 0;
    for (const OvDocumentTreeNode *node = nodeFromIndex(index); node && !node->isRoot(); node = node->parentNode())
        ++depth;
    return depth;
}

namespace {

// The characters of the text that XML can hold, at most maximumLength of them.
QString xmlCharacters(const QString &text, int maximumLength)
{
    QString result;
    // The limit may be the largest int, as showableDocumentName passes it, so the text's own
    // length bounds the memory.
    result.reserve(qMin(text.size(), maximumLength));
    // Counted in characters, so that a pair of surrogates is never cut apart.
    int characters = 0;
    for (int i = 0; i < text.size() && characters < maximumLength; ++i) {
        const QChar c = text.at(i);
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            result += c;
            result += text.at(++i);
            ++characters;
            continue;
        }
        const ushort code = c.unicode();
        // Tab, line feed and carriage return are kept, other control characters and half surrogate
        // pairs are dropped. A complete pair was handled above as one character: with a limit of
        // 2, "a", an emoji and "b" give "a" and the emoji, three QChars long.
        const bool xmlCharacter = code == 0x9 || code == 0xA || code == 0xD
                                  || (code >= 0x20 && code <= 0xFFFD && !c.isSurrogate());
        if (xmlCharacter) {
            result += c;
            ++characters;
        }
    }
    return result;
}

} // namespace

QString OvDocumentTreeModel::writableFolderName(const QString &name)
{
    return xmlCharacters(name, maximumFolderNameLength);
}

QString OvDocumentTreeModel::showableDocumentName(const QString &name)
{
    // A name of blanks, or of what the metadata file cannot keep, would be
    // a document that no row shows, now or after the next start.
    const QString kept = xmlCharacters(name, std::numeric_limits<int>::max());
    return kept.trimmed().isEmpty() ? QString() : kept;
}

// Answers without making folders and agrees with goTo: "Maths" and an empty path are in My
// documents, "/Models/Maths" is not.
bool OvDocumentTreeModel::isPathInMyDocuments(const QString &path)
{
    // The first folder of the path that goTo keeps decides.
    for (const QString &part : path.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        const QString name = writableFolderName(part);
        if (!name.isEmpty())
            return name != trashName && name != modelsName;
    }
    return true;
}

void OvDocumentTreeModel::addDocument(OvDocumentProxy *proxy, const QModelIndex &parent)
{
    if (!proxy)
        return;
    const QString name = proxy->metaData(OvDocumentProxy::lessonKey).toString();
    if (name.isEmpty())
        return;
    // Without a parent the document's own stored path decides, and its missing folders are made.
    // The target is checked to be a valid folder before the node is created, so addNode cannot
    // refuse it.
    const QModelIndex target = parent.isValid() ? parent : goTo(proxy->groupName());
    if (!target.isValid() || !isFolder(target))
        return;
    addNode(new OvDocumentTreeNode(OvDocumentTreeNode::Document, name, QString(), proxy), target, true);
}

void OvDocumentTreeModel::addNewDocument(OvDocumentProxy *proxy, const QModelIndex &parent)
{
    addDocument(proxy, parent);
    mNewDocuments.append(proxy);
}

void OvDocumentTreeModel::rememberDocument(OvDocumentProxy *proxy)
{
    if (indexForProxy(proxy).isValid())
        mNewDocuments.append(proxy);
}

// Puts a document back in order after its date has changed. Its siblings must still be in order,
// so it is taken out of a copy of the list and its place is searched among the others; documents
// of the same date stay before it.
void OvDocumentTreeModel::settleDocument(OvDocumentProxy *proxy)
{
    const QModelIndex index = indexForProxy(proxy);
    if (!index.isValid())
        return;
    OvDocumentTreeNode *node = nodeFromIndex(index);
    OvDocumentTreeNode *parentNode = node->parentNode();
    QList<OvDocumentTreeNode *> others = parentNode->children();
    const int from = others.indexOf(node);
    others.removeAt(from);
    const auto documents = others.cbegin() + folderRowCount(parentNode);
    const auto notOlder = [node](const OvDocumentTreeNode *child) { return !compareNodes(node, child); };
    const int to = int(std::partition_point(documents, others.cend(), notOlder) - others.cbegin());
    // Example without folders: the first of four documents becomes the oldest, so from is 0 and to
    // is 3 among the other three. beginMoveRows wants the row it goes in front of, counted with
    // the document still in place, hence 4. Moving up needs no such step.
    if (to == from)
        return;
    // Both count rows as they stand before the move.
    const int destination = to > from ? to + 1 : to;
    const QModelIndex parentIndex = index.parent();
    if (!beginMoveRows(parentIndex, from, from, parentIndex, destination))
        return;
    parentNode->moveChild(node, destination, parentNode);
    endMoveRows();
}

QList<OvDocumentProxy *> OvDocumentTreeModel::documentsBelow(const QModelIndex &parent) const
{
    QList<OvDocumentProxy *> found;
    for (int row = 0; row < rowCount(parent); ++row) {
        const QModelIndex child = index(row, 0, parent);
        if (OvDocumentProxy *document = proxyForIndex(child))
            found << document;
        found << documentsBelow(child);
    }
    return found;
}

OvDocumentProxy *OvDocumentTreeModel::lastUsedDocument() const
{
    const QList<OvDocumentProxy *> documents = documentsBelow(myDocumentsIndex());
    // Each document's date read once: every reading parses it and looks up
    // the time zone.
    OvDocumentProxy *latest = nullptr;
    QDateTime latestUpdate;
    // Documents without pages are passed over. Of two with the same date the one higher in the
    // tree is kept, and null is returned if no document has a page.
    for (OvDocumentProxy *document : qAsConst(documents)) {
        if (document->pageCount() <= 0)
            continue;
        const QDateTime update = document->lastUpdate();
        if (!latest || update > latestUpdate) {
            latest = document;
            latestUpdate = update;
        }
    }
    return latest;
}

void OvDocumentTreeModel::addFolder(const QString &name, const QModelIndex &parent)
{
    // A new folder lies one level below its parent, so a parent already at the greatest depth
    // takes none.
    if (!isValidFolderName(name) || !parent.isValid() || folderDepth(parent) >= maximumFolderDepth)
        return;
    auto *folder = new OvDocumentTreeNode(OvDocumentTreeNode::Folder, name);
    if (!addNode(folder, parent, true).isValid())
        delete folder;
}

// Inserts the node and returns its index. An invalid result means that nothing was inserted and
// the caller still has to delete the node. The row is worked out before beginInsertRows, which has
// to announce it.
QModelIndex OvDocumentTreeModel::addNode(OvDocumentTreeNode *node, const QModelIndex &parent, bool sorted)
{
    OvDocumentTreeNode *parentNode = nodeFromIndex(parent);
    // The root holds only the fixed folders, documents hold nothing; the node stays the caller's.
    if (!parent.isValid() || !parentNode || parentNode->nodeType() != OvDocumentTreeNode::Folder)
        return QModelIndex();
    const QModelIndex parentIndex = parent.siblingAtColumn(0);
    const int row = sorted ? positionForParent(node, parentNode) : parentNode->children().size();
    beginInsertRows(parentIndex, row, row);
    parentNode->insertChild(row, node);
    endInsertRows();
    return index(row, 0, parentIndex);
}

int OvDocumentTreeModel::positionForParent(const OvDocumentTreeNode *node, const OvDocumentTreeNode *parent) const
{
    const QList<OvDocumentTreeNode *> children = parent->children();
    // A folder goes among the folders, in the order of their names.
    if (isFolderNode(node) && foldersInOrder(parent)) {
        const auto folders = children.cbegin() + folderRowCount(parent);
        // A folder with the same name as others goes after them.
        return int(std::upper_bound(children.cbegin(), folders, node, compareNodes) - children.cbegin());
    }
    // Every insertion keeps a folder's documents newest first, so the place of
    // a document, after the last that is not older, is found by halving.
    if (!isFolderNode(node)) {
        const auto documents = children.cbegin() + folderRowCount(parent);
        // For documents of the 9th, 7th, 7th and 3rd, one of the 7th goes after the second 7th, in
        // front of the 3rd.
        const auto notOlder = [node](const OvDocumentTreeNode *child) { return !compareNodes(node, child); };
        return int(std::partition_point(documents, children.cend(), notOlder) - children.cbegin());
    }
    // Reached by a folder whose siblings are not in order: it goes before the first row it should
    // precede, at the latest before the first document. Among D, A and F, a folder C lands before
    // D.
    for (int row = 0; row < children.size(); ++row) {
        if (compareNodes(node, children.at(row)))
            return row;
    }
    return children.size();
}

bool OvDocumentTreeModel::foldersInOrder(const OvDocumentTreeNode *parent) const
{
    return !mUnorderedFolders.contains(parent);
}

int OvDocumentTreeModel::folderRowCount(const OvDocumentTreeNode *parent) const
{
    const QList<OvDocumentTreeNode *> children = parent->children();
    // The boundary is found by halving, which needs all folders to stand before the documents.
    return int(std::partition_point(children.cbegin(), children.cend(), isFolderNode) - children.cbegin());
}

// Tells whether a belongs before b; equal nodes give false both ways, as the searches of the
// standard library require. Folder names are compared by character code, so "Zoo" comes before
// "apple". A document node without a proxy gets the smallest number and goes last.
bool OvDocumentTreeModel::compareNodes(const OvDocumentTreeNode *a, const OvDocumentTreeNode *b)
{
    const bool aFolder = a->nodeType() == OvDocumentTreeNode::Folder;
    const bool bFolder = b->nodeType() == OvDocumentTreeNode::Folder;
    if (aFolder != bFolder)
        return aFolder;
    if (aFolder)
        return a->nodeName() < b->nodeName();
    const qint64 unreadable = std::numeric_limits<qint64>::min();
    const qint64 aDate = a->proxyData() ? a->proxyData()->documentDateOrder() : unreadable;
    const qint64 bDate = b->proxyData() ? b->proxyData()->documentDateOrder() : unreadable;
    return aDate > bDate;
}

QString OvDocumentTreeModel::adjustNameForParentIndex(const QString &name, const QModelIndex &parent) const
{
    const QStringList names = nodeNameList(parent);
    QString candidate = name;
    // The number is added to the given name each time: if "Maths" and "Maths 1" are taken the
    // result is "Maths 2", not "Maths 1 1".
    for (int n = 1; names.contains(candidate); ++n)
        candidate = name + QLatin1Char(' ') + QString::number(n);
    return candidate;
}

// Adds a copy of the node and all below it to another folder and leaves the source in place. Clone
// serves moves: the copied proxy stands for the same stored document and takes over its cached
// scenes. Copy has the persistence manager make a second document. An invalid result means that
// nothing was added for this node.
QPersistentModelIndex OvDocumentTreeModel::copyIndexToNewParent(const QModelIndex &index,
                                                                const QModelIndex &newParent, CopyMode mode)
{
    OvDocumentTreeNode *node = index.isValid() ? nodeFromIndex(index) : nullptr;
    OvDocumentTreeNode *parentNode = newParent.isValid() ? nodeFromIndex(newParent) : nullptr;
    if (!node || !parentNode || parentNode->nodeType() != OvDocumentTreeNode::Folder)
        return QPersistentModelIndex();
    // A folder copied into itself or below itself would never stop copying.
    if (node == parentNode || node->isAncestorOf(parentNode))
        return QPersistentModelIndex();

    OvDocumentTreeNode *copy = nullptr;
    OvDocumentProxy *oldProxy = node->proxyData();
    if (mode == Clone) {
        copy = node->clone();
        if (oldProxy && copy->proxyData()) {
            // The copy joins the list of new documents here; the old proxy leaves it in
            // forgetSubtree, when the source row is removed.
            if (mNewDocuments.contains(oldProxy))
                mNewDocuments.append(copy->proxyData());
            OvPersistenceManager::instance()->reassignCachedScenes(copy->proxyData(), oldProxy);
        }
    } else {
        OvDocumentProxy *duplicate = nullptr;
        if (node->nodeType() == OvDocumentTreeNode::Document && oldProxy) {
            // Duplicated before any node exists, so a failure leaves the tree as it was.
            duplicate = OvPersistenceManager::instance()->duplicateDocument(oldProxy);
            if (!duplicate)
                return QPersistentModelIndex();
            duplicate->setMetaData(OvDocumentProxy::updatedAtKey,
                                   toUtcIsoDateTime(QDateTime::currentDateTime()));
            OvPersistenceManager::instance()->persistDocumentMetadata(duplicate);
        }
        copy = new OvDocumentTreeNode(node->nodeType(), node->nodeName(), node->displayName(), duplicate);
    }

    // A clone made within the same folder keeps its name, because the sibling that bears it is the
    // source of the move. In other cases a number is added if the name is taken.
    if (node->parentNode() != parentNode || mode == Copy)
        copy->setName(adjustNameForParentIndex(copy->nodeName(), newParent));

    if (OvDocumentProxy *proxy = copy->proxyData()) {
        // The copy has no parent yet, so the path is built from the new folder.
        proxy->setMetaData(OvDocumentProxy::subjectKey, virtualPathForIndex(newParent));
        proxy->setMetaData(OvDocumentProxy::lessonKey, copy->nodeName());
        OvPersistenceManager::instance()->persistDocumentMetadata(proxy);
    }

    const QPersistentModelIndex source(index);
    // The copy must be in the tree before its children, since its index is their parent. Inserting
    // it may shift the source row, which is therefore held as a persistent index.
    const QPersistentModelIndex copyIndex(addNode(copy, newParent, true));
    const int childCount = node->children().size();
    for (int row = 0; row < childCount; ++row)
        copyIndexToNewParent(this->index(row, 0, source), copyIndex, mode);
    return copyIndex;
}

void OvDocumentTreeModel::copyIndexesToNewParent(const QModelIndexList &indexes, const QModelIndex &newParent,
                                                 CopyMode mode)
{
    qCDebug(lcDocuments) << "LIST" << indexes << indexes.size();
    QList<QPersistentModelIndex> sources;
    for (const QModelIndex &index : indexes) {
        if (index.column() == 0)
            sources.append(index);
    }
    for (const QPersistentModelIndex &source : sources)
        copyIndexToNewParent(source, newParent, mode);
}

void OvDocumentTreeModel::moveIndexes(const QModelIndexList &indexes, const QModelIndex &destination)
{
    // A drop on a document means the folder it lies in.
    QModelIndex folder = destination.siblingAtColumn(0);
    while (folder.isValid() && !isFolder(folder))
        folder = folder.parent();
    // The root holds only the fixed folders.
    if (!folder.isValid())
        return;
    const QPersistentModelIndex target(folder);
    OvDocumentTreeNode *targetNode = nodeFromIndex(folder);

    QList<QPersistentModelIndex> sources;
    for (const QModelIndex &index : indexes)
        sources.append(index.siblingAtColumn(0));

    for (const QPersistentModelIndex &source : sources) {
        if (!source.isValid() || isConstant(source))
            continue;
        OvDocumentTreeNode *node = nodeFromIndex(source);
        OvDocumentTreeNode *oldParent = node->parentNode();
        // Passes over a node already in the target, the target itself and folders that contain it.
        // It also absorbs the other columns of a selected row: they became the same source, which
        // after the first move lies in the target.
        if (oldParent == targetNode || node == targetNode || node->isAncestorOf(targetNode))
            continue;

        // Both rows are counted before the move. The two parents differ, so the target row needs
        // no correction as in settleDocument.
        const int targetRow = positionForParent(node, targetNode);
        const int sourceRow = source.row();
        if (!beginMoveRows(source.parent(), sourceRow, sourceRow, target, targetRow))
            continue;
        node->setName(adjustNameForParentIndex(node->nodeName(), target));
        oldParent->moveChild(node, targetRow, targetNode);
        endMoveRows();
        // The row was chosen by the old name. Between "Maths" and "Maths (old)" a second "Maths"
        // fits, but renamed to "Maths 1" it belongs after both, so the order is checked again.
        noteFolderOrder(node);
        updateIndexNameBindings(node);
    }
}

void OvDocumentTreeModel::moveIndex(const QModelIndex &index, const QModelIndex &destination)
{
    moveIndexes({index}, destination);
}

bool OvDocumentTreeModel::dropPages(const QMimeData *data, int row, const QModelIndex &parent)
{
    // Dropped onto a document the row is -1 and the parent is that document;
    // between rows the document above the drop position takes the pages.
    OvDocumentProxy *target = row < 0 ? proxyForIndex(parent) : proxyForIndex(index(row - 1, 0, parent));
    const auto *pages = qobject_cast<const OvMimeData *>(data);
    const QList<OvMimeDataItem> items = pages ? pages->items() : QList<OvMimeDataItem>();
    if (!target || items.isEmpty()) {
        qCDebug(lcDocuments) << "an error ocured while parsing " << OvMimeFormats::mimeTypeOlvanePage;
        return false;
    }

    QApplication::setOverrideCursor(Qt::WaitCursor);
    for (const OvMimeDataItem &item : items) {
        // The page count is read anew for each page, so that each goes to what is then the end of
        // the target.
        OvPersistenceManager::instance()->copyDocumentScene(item.documentProxy(), item.sceneIndex(),
                                                            target, target->pageCount());
    }
    QApplication::restoreOverrideCursor();
    OvBoardServices::instance()->showMessage(tr("%1 pages copied").arg(items.size()));
    return true;
}
