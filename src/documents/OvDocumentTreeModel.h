#pragma once

#include <QAbstractItemModel>
#include <QIcon>
#include <QList>
#include <QPersistentModelIndex>
#include <QSet>
#include <QStringList>

class OvDocumentProxy;
class OvDocumentTreeNode;

// Every stored document as a tree of folders under three fixed folders, "My
// documents" (holding "Untitled documents"), "Models" and "Trash". Keeps each
// document's folder path ("Subject") and name ("Lesson") in step with its
// place and name in the tree. One per process, kept by the persistence manager.
class OvDocumentTreeModel : public QAbstractItemModel
{
    Q_OBJECT

public:
    enum Roles {
        NodeRole = Qt::UserRole + 1,
        CreationDateRole,
        UpdateDateRole
    };

    enum CopyMode { Clone = 0, Copy = 1 };

    explicit OvDocumentTreeModel(QObject *parent = nullptr);
    ~OvDocumentTreeModel() override;

    QModelIndex index(int row, int column, const QModelIndex &parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QStringList mimeTypes() const override;
    QMimeData *mimeData(const QModelIndexList &indexes) const override;
    bool dropMimeData(const QMimeData *data, Qt::DropAction action, int row, int column,
                      const QModelIndex &parent) override;
    Qt::DropActions supportedDropActions() const override;
    bool removeRows(int row, int count, const QModelIndex &parent = QModelIndex()) override;

    OvDocumentTreeNode *nodeFromIndex(const QModelIndex &index) const;
    OvDocumentProxy *proxyForIndex(const QModelIndex &index) const;
    OvDocumentProxy *documentProxyForIndex(const QModelIndex &index) const { return proxyForIndex(index); }
    bool isFolder(const QModelIndex &index) const;
    bool isDocument(const QModelIndex &index) const;
    bool isCatalog(const QModelIndex &index) const;
    bool isConstant(const QModelIndex &index) const;
    QModelIndex indexForNode(OvDocumentTreeNode *node) const;
    QPersistentModelIndex pIndexForNode(OvDocumentTreeNode *node) const;
    QModelIndex indexForProxy(OvDocumentProxy *proxy) const;
    QPersistentModelIndex myDocumentsIndex() const { return mMyDocuments; }
    QPersistentModelIndex modelsIndex() const { return mModels; }
    QPersistentModelIndex trashIndex() const { return mTrash; }
    QPersistentModelIndex untitledDocumentsIndex() const { return mUntitledDocuments; }
    bool isDescendantOf(const QModelIndex &index, const QModelIndex &ancestor) const;
    bool inTrash(const QModelIndex &index) const;
    bool inModel(const QModelIndex &index) const;
    bool inMyDocuments(const QModelIndex &index) const;
    bool inUntitledDocuments(const QModelIndex &index) const;
    bool isOutsideTrash(const QModelIndex &index) const;
    QStringList nodeNameList(const QModelIndex &folder) const;
    QString virtualDirForIndex(const QModelIndex &index) const;
    QString virtualPathForIndex(const QModelIndex &index) const;

    void setRootNode(OvDocumentTreeNode *root);
    OvDocumentTreeNode *currentNode() const { return mCurrentNode; }
    void setCurrentNode(OvDocumentTreeNode *node);
    void setCurrentDocument(OvDocumentProxy *document);
    QModelIndex highLighted() const { return mHighlighted; }
    void setHighLighted(const QModelIndex &index);
    QList<OvDocumentProxy *> newDocuments() const { return mNewDocuments; }

    // Folder paths and names come from documents and from "folders.xml":
    // deeper paths are cut to this many folders (the fixed folder included),
    // longer names to this many characters.
    static constexpr int maximumFolderDepth = 64;
    static constexpr int maximumFolderNameLength = 255;
    // The name without the characters an XML file cannot hold (control
    // characters, lone surrogates), cut to maximumFolderNameLength: the
    // folder tree is saved in XML, and one such name would fail every save.
    static QString writableFolderName(const QString &name);
    // The document name with only what XML holds; "" when nothing but blanks
    // remains, which the tree cannot show as a row.
    static QString showableDocumentName(const QString &name);
    // Whether the "/"-separated folder path lies in "My documents", as goTo
    // would place it (neither in "Models" nor in "Trash").
    static bool isPathInMyDocuments(const QString &path);

    // The folder of the "/"-separated path, made where missing; a path that
    // does not start with a fixed folder lies in "My documents".
    QModelIndex goTo(const QString &path);
    // The folder of that name inside the folder parent, made when missing;
    // invalid when parent is no folder or the name holds nothing writable.
    QModelIndex folderIndex(const QModelIndex &parent, const QString &name);
    // How many folders the path from the root to the index has, the fixed
    // folder included; 0 for the root.
    int folderDepth(const QModelIndex &index) const;
    void addDocument(OvDocumentProxy *proxy, const QModelIndex &parent = QModelIndex());
    void addNewDocument(OvDocumentProxy *proxy, const QModelIndex &parent = QModelIndex());
    void rememberDocument(OvDocumentProxy *proxy);
    // Moves the document's row to where adding it now would put it: after
    // the documents of its folder that are not older.
    void settleDocument(OvDocumentProxy *proxy);
    // The documents below the index (in the whole tree for the root), depth first.
    QList<OvDocumentProxy *> documentsBelow(const QModelIndex &parent) const;
    // The document with pages in "My documents" (below it too) updated
    // last, the first in row order among equals: what the board opens on.
    // Models and the Trash are not what a user works on.
    OvDocumentProxy *lastUsedDocument() const;
    // Drops the row of a document that is being deleted; the document
    // itself is left to its caller.
    void removeDocument(OvDocumentProxy *proxy);
    void addFolder(const QString &name, const QModelIndex &parent);
    QModelIndex addNode(OvDocumentTreeNode *node, const QModelIndex &parent, bool sorted = true);
    void setNewName(const QModelIndex &index, const QString &name);
    QString adjustNameForParentIndex(const QString &name, const QModelIndex &parent) const;
    QPersistentModelIndex copyIndexToNewParent(const QModelIndex &index, const QModelIndex &newParent,
                                               CopyMode mode);
    void copyIndexesToNewParent(const QModelIndexList &indexes, const QModelIndex &newParent, CopyMode mode);
    void moveIndexes(const QModelIndexList &indexes, const QModelIndex &destination);
    void moveIndex(const QModelIndex &index, const QModelIndex &destination);

    // Folders first in code-unit order of their names, then documents newest first.
    static bool compareNodes(const OvDocumentTreeNode *a, const OvDocumentTreeNode *b);

signals:
    void indexChanged(const QModelIndex &newIndex, const QModelIndex &oldIndex);
    void currentIndexMoved(const QModelIndex &newIndex, const QModelIndex &previous);

private:
    void buildFixedTree();
    int positionForParent(const OvDocumentTreeNode *node, const OvDocumentTreeNode *parent) const;
    // The rows of parent that hold folders come first; true when their
    // names are in order, so that a name is found by halving.
    bool foldersInOrder(const OvDocumentTreeNode *parent) const;
    // Marks the folder's parent unordered when the folder's name no longer
    // fits between its neighbours.
    void noteFolderOrder(const OvDocumentTreeNode *node);
    int folderRowCount(const OvDocumentTreeNode *parent) const;
    void updateIndexNameBindings(OvDocumentTreeNode *node);
    void forgetSubtree(OvDocumentTreeNode *node);
    QDateTime nodeDate(const OvDocumentTreeNode *node, const QString &key) const;
    void notifyCurrentChanged(OvDocumentTreeNode *previous);
    bool dropPages(const QMimeData *data, int row, const QModelIndex &parent);
    enum RowIcon { CurrentDocumentIcon, TrashIcon, FixedFolderIcon, FolderIcon, DocumentIcon, RowIconCount };
    const QIcon &rowIcon(RowIcon kind) const;

    OvDocumentTreeNode *mRootNode = nullptr;
    OvDocumentTreeNode *mCurrentNode = nullptr;
    QPersistentModelIndex mRoot;
    QPersistentModelIndex mMyDocuments;
    QPersistentModelIndex mModels;
    QPersistentModelIndex mTrash;
    QPersistentModelIndex mUntitledDocuments;
    QList<OvDocumentProxy *> mNewDocuments;
    QPersistentModelIndex mHighlighted;
    bool mAscendingOrder = true;
    // Folders whose sub-folders a rename has put out of name order; their
    // sub-folders are searched one by one. The root's fixed folders are.
    QSet<const OvDocumentTreeNode *> mUnorderedFolders;
    // Read from their files at first use: the view asks for a row's icon
    // whenever it paints or measures the row.
    mutable QIcon mRowIcons[RowIconCount];
};
