#pragma once

#include "documents/OvDocumentContainer.h"

#include <QModelIndex>
#include <QPointer>
#include <QString>

class QAction;
class QGraphicsItem;
class QItemSelection;
class QItemSelectionModel;
class QWidget;
class Ui_documents;
class OvBoardController;
class OvDocumentProxy;
class OvDocumentToolsPalette;
class OvDocumentTreeModel;
class OvMainWindow;
class OvMessageWindow;
class OvSortFilterProxyModel;

// Documents mode: every stored document as a tree of folders, the pages of
// the selected document as thumbnails, the documents toolbar's buttons
// enabled by what is selected, sorting, zoom and status messages, and the
// way back to the board at a chosen page. The document shown with its
// thumbnails is the container's current document.
class OvDocumentController : public OvDocumentContainer
{
    Q_OBJECT

public:
    enum LastSelectedElementType { NoneSelected = 0, FolderSelected, DocumentSelected, PageSelected };
    Q_ENUM(LastSelectedElementType)

    enum DeletionType { MoveToTrash = 0, CompleteDelete, EmptyFolder, EmptyTrash, DeletePage, NoDeletion };
    Q_ENUM(DeletionType)

    explicit OvDocumentController(OvMainWindow *mainWindow);
    ~OvDocumentController() override;

    QWidget *controlView() const { return mDocumentWidget; }
    Ui_documents *form() const { return mDocumentUI; }
    OvSortFilterProxyModel *sortProxy() const { return mSortFilterProxyModel; }
    OvMessageWindow *messageWindow() const;
    OvDocumentToolsPalette *toolsPalette() const { return mToolsPalette; }
    LastSelectedElementType lastSelectedElementType() const { return mSelectionType; }

    void setDocument(OvDocumentProxy *document, bool forceReload = false) override;

    // The first selected row of the documents tree, in the tree model;
    // invalid when none.
    QModelIndex firstSelectedTreeIndex() const;
    QModelIndexList selectedTreeIndexes() const;
    // The document of the first selected row; null for a folder or nothing.
    OvDocumentProxy *selectedDocument() const;
    OvDocumentProxy *firstSelectedTreeDocument() const;
    QModelIndex toSourceIndex(const QModelIndex &index) const;
    QModelIndexList toSourceIndexes(const QModelIndexList &indexes) const;

    // What the delete button does for that selection.
    DeletionType selectionDeletionType(LastSelectedElementType type, const QModelIndex &index,
                                       const OvDocumentTreeModel *model) const;
    bool firstPageSelected() const;
    int firstSelectedPageIndex() const;
    // Whether a document may open: written by this version or the user agrees.
    bool confirmDocumentVersion(OvDocumentProxy *document);
    // Asks for a file ("Open Supported File") and adds its pages to the end
    // of the document; true when pages were added.
    bool addFileToDocument(OvDocumentProxy *document);
    // Removes the pages of the selected thumbnails after a question.
    void removeThumbnailPages(const QList<QGraphicsItem *> &items);
    // Moves the rows into the Trash. When the tree's current document goes
    // with them, the nearest unselected document above (else below) takes
    // its mark, or a new untitled document is made and shown.
    void sendIndexesToTrash(const QModelIndexList &indexes, OvDocumentTreeModel *model);
    void sendIndexToTrash(const QModelIndex &index, OvDocumentTreeModel *model);
    // View indexes: the nearest row above (below) that has no children and
    // is not part of the selection; invalid when none.
    QModelIndex previousUnselectedLeaf(const QModelIndex &index, const QItemSelectionModel *selection) const;
    QModelIndex nextUnselectedLeaf(const QModelIndex &index, const QItemSelectionModel *selection) const;
    static bool hasSelectedAncestor(const QModelIndex &index, const QItemSelectionModel *selection);

    // Page rules by page number (OvDocumentContainer::pageFromSceneIndex):
    // while page 0 is the title page it is never deleted, duplicated or
    // moved, and no page moves above it; the first page never moves up and
    // the last never down. They read the title-page setting at every call.
    static bool canDeletePage(int page);
    static bool canDuplicatePage(int page);
    static bool canMovePageUp(int page);
    // Against the current document's page count.
    bool canMovePageDown(int page) const;
    static bool canMovePageDown(int page, int pageCount);
    // "All Images ( *.jpg ...)": the filter of the picture dialog.
    static QString imagesFilter();

public slots:
    void selectDocument(OvDocumentProxy *document, bool setAsCurrentDocument = true, bool onImport = false);
    void show();
    void hide();
    void showMessage(const QString &message, bool showSpinningWheel = false);
    void hideMessage();
    void toggleDocumentToolsPalette();
    // The documents mode has nothing to cut, copy or paste.
    void cut();
    void copy();
    void paste();
    void focusChanged(QWidget *old, QWidget *now);
    void updateActions();
    void updateExportSubActions(const QModelIndex &index);
    void currentIndexMoved(const QModelIndex &newIndex, const QModelIndex &previous);
    void onSortKindChanged(int kind);
    void onSortOrderChanged(int order);
    void collapseAll();
    void expandAll();
    void TreeViewSelectionChanged(const QItemSelection &selected, const QItemSelection &deselected);
    void TreeViewSelectionChanged(const QModelIndex &current, const QModelIndex &previous);
    void itemSelectionChanged(LastSelectedElementType type);
    void documentZoomSliderValueChanged(int value);
    void thumbnailViewResized();
    void pageSelectionChanged();
    void pageClicked(QGraphicsItem *item, int index);
    void documentSceneChanged(OvDocumentProxy *document, int pageIndex);
    void thumbnailPageDoubleClicked(QGraphicsItem *item, int pageIndex);
    void openSelectedItem();
    void refreshDocumentThumbnailsView(OvDocumentContainer *container);
    void renameSelectedItem();
    void exportDocument();
    void exportDocumentSet();
    void createNewDocument();
    void createNewDocumentInUntitledFolder();
    void createNewDocumentGroup();
    void duplicateSelectedItem();
    void deleteSelectedItem();
    void emptyFolder(const QModelIndex &folder, DeletionType type = MoveToTrash);
    // Deletes the row and everything below it for good.
    void deleteIndexAndAssociatedData(const QModelIndex &index);
    void moveSceneToIndex(OvDocumentProxy *document, int source, int target);
    void addToDocument();
    void importFile();
    void addFileToDocument();
    void addFolderOfImages();
    void addImages();

signals:
    void exportDone();

protected:
    virtual void setupViews();
    virtual void setupToolbar();

private:
    // The grid's cell width, and the width its pictures are read at.
    void setGridThumbnailWidth(int width);
    void applySort(int kind, int order);
    void createToolsPalette();
    // Shows the page of the document on the board under the wait cursor,
    // once its version is accepted.
    void openOnBoard(OvDocumentProxy *document, int pageIndex);
    OvDocumentTreeModel *treeModel() const;
    void createDocumentIn(const QString &folderPath);
    void duplicateSelectedPages();
    // The board shows that page of its document and reloads its thumbnails.
    void showOnBoard(int pageIndex);
    // "UpdatedAt" becomes now, in the proxy and its metadata file.
    static void stamp(OvDocumentProxy *document);
    // The dialogs and imports below run with the wait cursor, processing
    // the events waiting before a long import without the user's input.
    static void processPendingEvents();
    // Before the board's document is deleted for good the board shows the
    // tree's current document, or a new untitled one.
    void releaseFromBoard(OvDocumentProxy *document);

    LastSelectedElementType mSelectionType = NoneSelected;
    QWidget *mParentWidget;
    OvBoardController *mBoardController;
    Ui_documents *mDocumentUI = nullptr;
    OvMainWindow *mMainWindow;
    QWidget *mDocumentWidget = nullptr;
    QPointer<OvMessageWindow> mMessageWindow;
    // The delete button's icon as last set, after its file.
    QString mDeleteButtonIcon;
    QAction *mAddFolderOfImagesAction = nullptr;
    QAction *mAddFileToDocumentAction = nullptr;
    QAction *mAddImagesAction = nullptr;
    OvDocumentToolsPalette *mToolsPalette = nullptr;
    bool mToolsPalettePositioned = false;
    // The tree moved the document shown: its next selection reloads its
    // thumbnails (the same proxy is kept).
    bool mCurrentIndexMoved = false;
    OvSortFilterProxyModel *mSortFilterProxyModel = nullptr;
    bool mUserHasChosenSortOrder = false;
};
