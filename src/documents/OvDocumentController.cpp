/*
 * Runs the documents screen: a sortable tree of folders and documents, a grid with the pages of
 * one document, and toolbar buttons that follow the selection. Selecting a single tree row hands
 * its document to the base container, which reads the thumbnails and signals; that signal rebuilds
 * the grid. The selection handlers record in mSelectionType whether a page, a document or a folder
 * was chosen last, and updateActions() sets the buttons from it. The tree view works with indexes
 * of the sorting proxy and the tree model with source indexes, so they must be converted at each
 * crossing. Page edits change the document first, then stamp its update time, then bring the grid
 * selection and the board along.
 */
#include "documents/OvDocumentController.h"

#include "app/OvApplication.h"
#include "app/OvApplicationController.h"
#include "app/OvFileSystemUtils.h"
#include "app/OvLogging.h"
#include "app/OvMimeFormats.h"
#include "app/OvSetting.h"
#include "app/OvSettings.h"
#include "app/OvStringUtils.h"
#include "board/OvBoardController.h"
#include "documents/OvDocumentNavigator.h"
#include "documents/OvDocumentProxy.h"
#include "documents/OvDocumentTreeItemDelegate.h"
#include "documents/OvDocumentTreeModel.h"
#include "documents/OvDocumentTreeNode.h"
#include "documents/OvSceneThumbnailPixmap.h"
#include "documents/OvSortFilterProxyModel.h"
#include "importexport/OvDocumentManager.h"
#include "importexport/OvExportAdaptor.h"
#include "mainwindow/OvMainWindow.h"
#include "palettes/OvDocumentToolsPalette.h"
#include "palettes/OvMessageWindow.h"
#include "storage/OvMetadataDcSubsetAdaptor.h"
#include "storage/OvPersistenceManager.h"
#include "storage/OvThumbnailAdaptor.h"

#include "ui_documents.h"

#include <QApplication>
#include <QDateTime>
#include <QDebug>
#include <QFileDialog>
#include <QFileInfo>
#include <QGraphicsScene>
#include <QHeaderView>
#include <QMenu>
#include <QToolButton>
#include <QUrl>

namespace {

// The column the tree sorts by for each sort kind, and the role of its data.
enum SortKind { NoSort = 0, CreationDate = 1, UpdateDate = 2, Alphabetical = 3 };

void giveButtonMenu(QToolButton *button, QMenu *menu)
{
    // A missing button is accepted, and one that already has a menu keeps it.
    if (!button || button->menu())
        return;
    button->setObjectName(QStringLiteral("ovButtonMenu"));
    // With InstantPopup a press opens the menu at once, so the button has no action of its own.
    button->setPopupMode(QToolButton::InstantPopup);
    menu->setStyleSheet(QStringLiteral("color: #EBEBEB"));
    button->setMenu(menu);
}

// Accepts null, so that updateActions() can pass toolbar buttons without checking each one.
void setButtonEnabled(QToolButton *button, bool enabled)
{
    if (button)
        button->setEnabled(enabled);
}

// Documents written by versions 4.1 to 4.7 of the program open without a
// question; an absent version is taken for one of them.
bool isKnownVersion(const QString &version)
{
    if (version.isEmpty())
        return true;
    // Only the first two parts count: "4.7.2" passes, while "4.10" has minor 10 and leads to the
    // question. A lone "4" has no minor part and is not accepted either.
    const QStringList parts = version.split(QLatin1Char('.'));
    if (parts.size() < 2)
        return false;
    bool majorOk = false;
    bool minorOk = false;
    const int major = parts.at(0).toInt(&majorOk);
    const int minor = parts.at(1).toInt(&minorOk);
    return majorOk && minorOk && major == 4 && minor >= 1 && minor <= 7;
}

// The page thumbnails among the items that still have their document.
QList<const OvSceneThumbnailPixmap *> pageThumbnails(const QList<QGraphicsItem *> &items)
{
    // The items still belong to the grid. Callers copy out document and scene index before they
    // change pages, since a rebuild of the grid replaces its items.
    QList<const OvSceneThumbnailPixmap *> pages;
    for (QGraphicsItem *item : items) {
        const auto *page = dynamic_cast<const OvSceneThumbnailPixmap *>(item);
        if (page && page->documentProxy())
            pages << page;
    }
    return pages;
}

} // namespace

// Deleted by the application's clean-up, not by the window.
OvDocumentController::OvDocumentController(OvMainWindow *mainWindow)
    : OvDocumentContainer(mainWindow->centralWidget())
    , mParentWidget(mainWindow->centralWidget())
    , mBoardController(OvApplication::boardController)
    , mMainWindow(mainWindow)
{
    // The views come first: setupViews() creates mDocumentUI, which the refresh slot connected
    // below uses as soon as thumbnails change.
    setupViews();
    setupToolbar();
    connect(this, &OvDocumentController::exportDone, mMainWindow, &OvMainWindow::onExportDone);
    connect(this, &OvDocumentContainer::documentThumbnailsUpdated, this,
            &OvDocumentController::refreshDocumentThumbnailsView);
}

OvDocumentController::~OvDocumentController()
{
    // Ui_documents just holds pointers to the widgets. The widgets themselves are children of
    // mDocumentWidget and go with it.
    delete mDocumentUI;
}

OvDocumentTreeModel *OvDocumentController::treeModel() const
{
    return OvPersistenceManager::instance()->documentTreeModel();
}

void OvDocumentController::setupViews()
{
    // A second call would build the widgets and connections twice.
    if (mDocumentWidget)
        return;

    mDocumentWidget = new QWidget(mMainWindow->centralWidget());
    mMainWindow->addDocumentsWidget(mDocumentWidget);
    mDocumentUI = new Ui_documents;
    mDocumentUI->setupUi(mDocumentWidget);

    // The stored width is put on the slider before the slider is connected, so restoring it does
    // not write the setting back. That is why the grid is given its width by a direct call.
    const int thumbnailWidth = OvSettings::settings()->documentThumbnailWidth->get().toInt();
    mDocumentUI->documentZoomSlider->setValue(thumbnailWidth);
    setGridThumbnailWidth(thumbnailWidth);
    connect(mDocumentUI->documentZoomSlider, &QSlider::valueChanged, this,
            &OvDocumentController::documentZoomSliderValueChanged);

    // Takes slots without parameters; the checked flag of clicked() is dropped. Buttons that are
    // absent are passed over.
    const auto connectButton = [this](QToolButton *button, void (OvDocumentController::*slot)()) {
        if (button)
            connect(button, &QToolButton::clicked, this, slot);
    };
    connectButton(mMainWindow->documentOpenButton, &OvDocumentController::openSelectedItem);
    connectButton(mMainWindow->documentNewDocumentButton, &OvDocumentController::createNewDocument);
    connectButton(mMainWindow->documentNewFolderButton, &OvDocumentController::createNewDocumentGroup);
    connectButton(mMainWindow->documentDuplicateButton, &OvDocumentController::duplicateSelectedItem);
    connectButton(mMainWindow->documentDeleteButton, &OvDocumentController::deleteSelectedItem);
    connectButton(mMainWindow->documentImportButton, &OvDocumentController::importFile);
    connectButton(mMainWindow->documentAddToWorkingDocumentButton, &OvDocumentController::addToDocument);

    // This menu owns the three actions. The button gets a second menu that lists the same ones,
    // made only if the button exists and has no menu yet.
    auto *addMenu = new QMenu(mDocumentWidget);
    mAddFolderOfImagesAction = addMenu->addAction(tr("Add Folder of Images"));
    mAddImagesAction = addMenu->addAction(tr("Add Images"));
    mAddFileToDocumentAction = addMenu->addAction(tr("Add Pages from File"));
    connect(mAddFolderOfImagesAction, &QAction::triggered, this, &OvDocumentController::addFolderOfImages);
    connect(mAddImagesAction, &QAction::triggered, this, &OvDocumentController::addImages);
    // addFileToDocument() has two overloads; QOverload<> picks the one without a parameter, which
    // takes its document from the tree selection.
    connect(mAddFileToDocumentAction, &QAction::triggered, this,
            QOverload<>::of(&OvDocumentController::addFileToDocument));
    if (mMainWindow->documentAddButton && !mMainWindow->documentAddButton->menu()) {
        auto *menu = new QMenu(mDocumentWidget);
        menu->addActions({mAddFolderOfImagesAction, mAddImagesAction, mAddFileToDocumentAction});
        giveButtonMenu(mMainWindow->documentAddButton, menu);
    }

    auto *exportMenu = new QMenu(mDocumentWidget);
    const QList<OvExportAdaptor *> exporters = OvDocumentManager::instance()->exportAdaptors();
    for (int i = 0; i < exporters.size(); ++i) {
        QAction *action = exportMenu->addAction(exporters.at(i)->displayName());
        // The position in the exporter list is what exportDocument() uses to find the exporter
        // again, so the order of exportAdaptors() must stay the same between the two calls.
        action->setData(i);
        connect(action, &QAction::triggered, this, &OvDocumentController::exportDocument);
        // updateExportSubActions() reaches the action through its exporter to enable or disable
        // it.
        exporters.at(i)->setAssociatedAction(action);
    }
    giveButtonMenu(mMainWindow->documentExportButton, exportMenu);

    if (QToolButton *rename = mMainWindow->documentRenameButton)
        connect(rename, &QToolButton::clicked, this, &OvDocumentController::renameSelectedItem);

    OvDocumentTreeView *tree = mDocumentUI->documentTreeView;
    mSortFilterProxyModel = new OvSortFilterProxyModel;
    mSortFilterProxyModel->setParent(this);
    mSortFilterProxyModel->setSourceModel(treeModel());
    // The tree starts sorted by name. Order 0 is ascending, the same as the default for names, so
    // the combo box and the tree agree from the start.
    applySort(Alphabetical, 0);
    tree->setModel(mSortFilterProxyModel);
    tree->setItemDelegate(new OvDocumentTreeItemDelegate(this));
    tree->setDragEnabled(true);
    tree->setAcceptDrops(true);
    tree->viewport()->setAcceptDrops(true);
    tree->setDropIndicatorShown(true);
    tree->header()->setStretchLastSection(false);
    tree->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    tree->header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    tree->header()->setSectionResizeMode(2, QHeaderView::ResizeToContents);
    // applySort() above ran before the tree had a model with these columns, so the two date
    // columns are hidden here once it has one.
    tree->hideColumn(1);
    tree->hideColumn(2);
    tree->setStyleSheet(QStringLiteral("background: #a3a3a3"));

    // The order box stays out of sight until onSortKindChanged() gets a kind other than NoSort.
    mDocumentUI->sortOrder->hide();
    connect(mDocumentUI->sortKind, QOverload<int>::of(&QComboBox::activated), this,
            &OvDocumentController::onSortKindChanged);
    connect(mDocumentUI->sortOrder, QOverload<int>::of(&QComboBox::activated), this,
            &OvDocumentController::onSortOrderChanged);
    connect(mDocumentUI->collapseAll, &QPushButton::clicked, this, &OvDocumentController::collapseAll);
    connect(mDocumentUI->expandAll, &QPushButton::clicked, this, &OvDocumentController::expandAll);

    // Connected after setModel(), because that call gives the view a new selection model; a
    // connection made earlier would not see this one's changes.
    connect(tree->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            QOverload<const QItemSelection &, const QItemSelection &>::of(
                &OvDocumentController::TreeViewSelectionChanged));
    connect(treeModel(), &OvDocumentTreeModel::indexChanged, tree, &OvDocumentTreeView::onModelIndexChanged);
    // A moved row is noted by the slot and dealt with at the next selection in the tree.
    connect(treeModel(), &OvDocumentTreeModel::currentIndexMoved, this, &OvDocumentController::currentIndexMoved);

    OvDocumentThumbnailWidget *thumbnails = mDocumentUI->thumbnailWidget;
    connect(thumbnails, &OvThumbnailWidget::resized, this, &OvDocumentController::thumbnailViewResized);
    connect(thumbnails, &OvThumbnailWidget::mouseDoubleClick, this,
            &OvDocumentController::thumbnailPageDoubleClicked);
    connect(thumbnails, &OvThumbnailWidget::mouseClick, this, &OvDocumentController::pageClicked);
    connect(thumbnails, &OvDocumentThumbnailWidget::sceneDropped, this, &OvDocumentController::moveSceneToIndex);
    // refreshDocumentThumbnailsView() breaks and restores this same connection around a selection
    // of its own, so both places must name the same signal and slot.
    connect(thumbnails->scene(), &QGraphicsScene::selectionChanged, this,
            &OvDocumentController::pageSelectionChanged);

    OvPersistenceManager *persistence = OvPersistenceManager::instance();
    connect(persistence, &OvPersistenceManager::documentSceneCreated, this,
            &OvDocumentController::documentSceneChanged);
    connect(persistence, &OvPersistenceManager::documentSceneWillBeDeleted, this,
            &OvDocumentController::documentSceneChanged);

    thumbnails->setBackgroundBrush(QColor(255, 255, 255));

    // A child of the grid, so showMessage() can place it in the grid's own coordinates.
    mMessageWindow = new OvMessageWindow(thumbnails);
    mMessageWindow->setCustomPosition(true);
    mMessageWindow->hide();
}

void OvDocumentController::setupToolbar()
{
    OvApplication::insertSpaceToToolbarBeforeAction(mMainWindow->documentToolBar,
                                                    mMainWindow->documentPresentationAction, -1);
    if (QToolButton *tools = mMainWindow->documentToolsButton)
        connect(tools, &QToolButton::clicked, this, &OvDocumentController::toggleDocumentToolsPalette);
}

void OvDocumentController::setDocument(OvDocumentProxy *document, bool forceReload)
{
    OvDocumentContainer::setDocument(document, forceReload);
}

// Sorting ---------------------------------------------------------------

void OvDocumentController::applySort(int kind, int order)
{
    Qt::SortOrder sortOrder;
    // Until the user picks an order, dates sort newest first and names from A to Z, and the combo
    // box is set to match. setCurrentIndex() does not emit activated(), so this is not mistaken
    // for a choice by the user.
    if (!mUserHasChosenSortOrder) {
        const bool byDate = kind == CreationDate || kind == UpdateDate;
        sortOrder = byDate ? Qt::DescendingOrder : Qt::AscendingOrder;
        if (mDocumentUI)
            mDocumentUI->sortOrder->setCurrentIndex(byDate ? 1 : 0);
    } else {
        sortOrder = order == 1 ? Qt::DescendingOrder : Qt::AscendingOrder;
    }

    OvDocumentTreeView *tree = mDocumentUI->documentTreeView;
    // Column 0 and the display text serve for names, and also for NoSort or any other kind without
    // a branch below.
    int column = 0;
    int role = Qt::DisplayRole;
    if (kind == CreationDate) {
        column = 1;
        role = OvDocumentTreeModel::CreationDateRole;
    } else if (kind == UpdateDate) {
        column = 2;
        role = OvDocumentTreeModel::UpdateDateRole;
    }
    // The role is set first so that sort() compares the dates by their own role and not by the
    // displayed text.
    mSortFilterProxyModel->setSortRole(role);
    mSortFilterProxyModel->sort(column, sortOrder);
    // At most one date column is shown, the one sorted by: UpdateDate shows column 2 and hides
    // column 1, and sorting by name hides both.
    tree->setColumnHidden(1, column != 1);
    tree->setColumnHidden(2, column != 2);
}

void OvDocumentController::onSortKindChanged(int kind)
{
    // The row of the combo box is used directly as a SortKind, so its entries must keep the order
    // of that enum: row 1 is CreationDate, row 3 is Alphabetical.
    const int order = mDocumentUI->sortOrder->currentIndex();
    mDocumentUI->sortOrder->setVisible(kind != -1 && kind != NoSort);
    applySort(kind, order);
}

void OvDocumentController::onSortOrderChanged(int order)
{
    const int kind = mDocumentUI->sortKind->currentIndex();
    // Set before applySort(), which would otherwise replace the chosen order with the default of
    // the kind. It stays set, so a later change of kind keeps the user's order.
    mUserHasChosenSortOrder = true;
    applySort(kind, order);
}

void OvDocumentController::expandAll()
{
    OvDocumentTreeView *tree = mDocumentUI->documentTreeView;
    // Animation is off while all rows change together and is turned on again for folders opened
    // one by one.
    tree->setAnimated(false);
    tree->expandAll();
    tree->setAnimated(true);
}

void OvDocumentController::collapseAll()
{
    OvDocumentTreeView *tree = mDocumentUI->documentTreeView;
    tree->setAnimated(false);
    tree->collapseAll();
    // My documents and the untitled folder inside it are opened again, so collapsing still leaves
    // the usual working place in view. The model gives source indexes, which the view cannot use
    // unmapped.
    tree->expand(mSortFilterProxyModel->mapFromSource(treeModel()->myDocumentsIndex()));
    tree->expand(mSortFilterProxyModel->mapFromSource(treeModel()->untitledDocumentsIndex()));
    tree->setAnimated(true);
}

// Selection ---------------------------------------------------------------

QModelIndex OvDocumentController::toSourceIndex(const QModelIndex &index) const
{
    return mDocumentUI->documentTreeView->toSourceIndex(index);
}

QModelIndexList OvDocumentController::toSourceIndexes(const QModelIndexList &indexes) const
{
    return mDocumentUI->documentTreeView->toSourceIndexes(indexes);
}

QModelIndexList OvDocumentController::selectedTreeIndexes() const
{
    QModelIndexList rows;
    // The selection lists a cell for each column of a row; keeping column 0 gives one entry per
    // row. The results are source indexes, ready for the tree model.
    for (const QModelIndex &index : mDocumentUI->documentTreeView->selectionModel()->selectedIndexes()) {
        if (index.column() == 0)
            rows.append(toSourceIndex(index));
    }
    return rows;
}

QModelIndex OvDocumentController::firstSelectedTreeIndex() const
{
    // value(0) gives an invalid index when nothing is selected, so callers test isValid() instead
    // of a count.
    return selectedTreeIndexes().value(0);
}

OvDocumentProxy *OvDocumentController::selectedDocument() const
{
    // Hides the base method of the same name instead of overriding it. This one asks the tree's
    // selection, while OvDocumentContainer::selectedDocument() gives the document whose thumbnails
    // are loaded. With several rows selected the two can differ, so code that means the loaded one
    // has to name the base class.
    const QModelIndexList indexes = toSourceIndexes(mDocumentUI->documentTreeView->selectionModel()->selectedIndexes());
    return indexes.isEmpty() ? nullptr : treeModel()->proxyForIndex(indexes.first());
}

OvDocumentProxy *OvDocumentController::firstSelectedTreeDocument() const
{
    return treeModel()->proxyForIndex(firstSelectedTreeIndex());
}

void OvDocumentController::TreeViewSelectionChanged(const QItemSelection &selected, const QItemSelection &)
{
    const QModelIndexList newlySelected = selected.indexes();
    OvDocumentTreeView *tree = mDocumentUI->documentTreeView;
    QItemSelectionModel *selection = tree->selectionModel();
    if (newlySelected.isEmpty()) {
        // A selection that only lost rows (a drop, a copy, a row gone) still
        // decides the buttons, as a click does.
        const QModelIndex index = toSourceIndex(selection->selectedRows().value(0));
        itemSelectionChanged(!index.isValid()                 ? NoneSelected
                             : treeModel()->isFolder(index) ? FolderSelected
                                                            : DocumentSelected);
        return;
    }

    const OvDocumentTreeModel *model = treeModel();
    const QModelIndexList rows = selection->selectedRows();
    // Rows selected together must come from the same area: models, trash or My documents. The last
    // two are compared, and if they do not match, only the last row stays selected.
    // deleteSelectedItem() builds on this, as it picks one kind of deletion for all rows.
    if (rows.size() > 1) {
        const QModelIndex last = toSourceIndex(rows.at(rows.size() - 1));
        const QModelIndex previous = toSourceIndex(rows.at(rows.size() - 2));
        const bool together = (model->inModel(last) && model->inModel(previous))
                              || (model->inTrash(last) && model->inTrash(previous))
                              || (model->inMyDocuments(last) && model->inMyDocuments(previous));
        if (!together) {
            // Both calls emit selectionChanged, so this slot runs again inside them before it goes
            // on below.
            selection->clearSelection();
            selection->select(rows.last(), QItemSelectionModel::Select | QItemSelectionModel::Rows);
        }
    }

    const QModelIndex first = newlySelected.first();
    const QModelIndexList selectedNow = selection->selectedRows();
    // A row inside a selected folder is already covered by that folder and is deselected again.
    // Taking it out emits a change that only lost rows, which the branch at the top uses to set
    // the buttons.
    for (QModelIndex ancestor = first.parent(); ancestor.isValid(); ancestor = ancestor.parent()) {
        if (selectedNow.contains(ancestor.siblingAtColumn(0))) {
            selection->select(first, QItemSelectionModel::Deselect | QItemSelectionModel::Rows);
            return;
        }
    }
    // The view index is passed on as it is, since the overload converts it to a source index
    // itself.
    TreeViewSelectionChanged(first, QModelIndex());
}

void OvDocumentController::TreeViewSelectionChanged(const QModelIndex &current, const QModelIndex &)
{
    const QModelIndex index = toSourceIndex(current);
    OvDocumentTreeModel *model = treeModel();
    OvDocumentProxy *document = nullptr;
    // The grid follows the tree only while exactly one row is selected. With several rows, or
    // none, it goes on showing the document it had.
    if (index.isValid() && mDocumentUI->documentTreeView->selectionModel()->selectedRows().size() == 1) {
        document = model->proxyForIndex(index);
        // After the tree moved the document shown, its thumbnails are read anew.
        setDocument(document, mCurrentIndexMoved);
    }
    // The model's current document is set anew after a move, or cleared when the row is no
    // document. Dropping the flag limits the forced reload to this one selection.
    if (mCurrentIndexMoved) {
        if (model->isDocument(index))
            model->setCurrentDocument(document);
        else
            model->setCurrentDocument(nullptr);
        mCurrentIndexMoved = false;
    }
    itemSelectionChanged(model->isFolder(index) ? FolderSelected : DocumentSelected);
}

void OvDocumentController::itemSelectionChanged(LastSelectedElementType type)
{
    // Stored before updateActions(), which reads the type to decide between page, document and
    // folder.
    mSelectionType = type;
    updateActions();
}

void OvDocumentController::pageSelectionChanged()
{
    // An empty grid selection counts as nothing selected, even while a tree row is still marked.
    itemSelectionChanged(mDocumentUI->thumbnailWidget->selectedThumbnails().isEmpty() ? NoneSelected : PageSelected);
    updateActions();
}

void OvDocumentController::pageClicked(QGraphicsItem *, int)
{
    // Clicking a page that is already selected changes no selection, so the scene sends no signal.
    // This call still turns the buttons from the tree row back to the page.
    pageSelectionChanged();
}

void OvDocumentController::focusChanged(QWidget *old, QWidget *now)
{
    QWidget *thumbnails = mDocumentUI->thumbnailWidget;
    QWidget *slider = mDocumentUI->documentZoomSlider;
    QWidget *tree = mDocumentUI->documentTreeView;
    // The zoom slider counts as part of the grid, so using it does not give up the page selection.
    if (now && (now == thumbnails || now == slider)) {
        mSelectionType = mDocumentUI->thumbnailWidget->selectedThumbnails().isEmpty() ? NoneSelected : PageSelected;
    } else if (now && now == tree) {
        // Focus on the tree brings back the type of its first selected row, which replaces a page
        // selection made in the grid.
        const QModelIndex index = firstSelectedTreeIndex();
        if (treeModel()->isDocument(index))
            mSelectionType = DocumentSelected;
        else if (treeModel()->isFolder(index))
            mSelectionType = FolderSelected;
        else
            mSelectionType = NoneSelected;
    } else if (!old || (old != thumbnails && old != tree && old != slider)) {
        // Reached when focus neither arrives at nor leaves the grid, the slider or the tree. When
        // it leaves one of them for a button, the type stays, so the button still acts on what was
        // selected.
        mSelectionType = NoneSelected;
    }
}

void OvDocumentController::currentIndexMoved(const QModelIndex &newIndex, const QModelIndex &)
{
    // The document keeps its one proxy: the board and this screen go on
    // showing it, and its next selection reloads its thumbnails.
    if (OvDocumentProxy *document = treeModel()->proxyForIndex(newIndex)) {
        setDocumentWithoutReload(document);
        if (mBoardController)
            mBoardController->setDocumentWithoutReload(document);
    }
    // Set for folders too, which have no document to hand over. TreeViewSelectionChanged() reads
    // it to force a reload and then clears it.
    mCurrentIndexMoved = true;
}

void OvDocumentController::documentSceneChanged(OvDocumentProxy *document, int)
{
    if (document && document == firstSelectedTreeDocument())
        reloadThumbnails();
    // The row already selected is run through the handler once more, because buttons such as
    // Duplicate depend on the page count. It also turns the selection type from a page back to the
    // tree row.
    const QModelIndexList rows = mDocumentUI->documentTreeView->selectionModel()->selectedRows();
    TreeViewSelectionChanged(rows.value(0), QModelIndex());
}

// Buttons ---------------------------------------------------------------

OvDocumentController::DeletionType
OvDocumentController::selectionDeletionType(LastSelectedElementType type, const QModelIndex &index,
                                            const OvDocumentTreeModel *model) const
{
    const OvDocumentTreeNode *node = model->nodeFromIndex(index);
    qCDebug(lcDocuments) << "Parent2: " << node << (node ? node->parentNode() : nullptr);

    // A selected page is judged before the tree row, which stays selected behind it. The first
    // page cannot be deleted, so a selection that contains it offers no deletion at all.
    if (type == PageSelected)
        return firstPageSelected() ? NoDeletion : DeletePage;
    // The fixed folders can be emptied but not removed. They are tested before NoneSelected, so
    // emptying is offered even when the type says that nothing is selected.
    if (model->isConstant(index))
        return index == model->trashIndex() ? EmptyTrash : EmptyFolder;
    if (type == NoneSelected)
        return NoDeletion;
    // Deleting takes two steps: a row outside the trash moves there, and a row already in it is
    // deleted for good.
    return model->inTrash(index) ? CompleteDelete : MoveToTrash;
}

bool OvDocumentController::firstPageSelected() const
{
    // Goes by scene index, so the first page counts whether or not it is shown as a title page.
    for (QGraphicsItem *item : mDocumentUI->thumbnailWidget->selectedThumbnails()) {
        const auto *page = dynamic_cast<OvSceneThumbnailPixmap *>(item);
        if (page && page->sceneIndex() == 0)
            return true;
    }
    return false;
}

int OvDocumentController::firstSelectedPageIndex() const
{
    const QList<QGraphicsItem *> selected = mDocumentUI->thumbnailWidget->selectedThumbnails();
    const auto *page = selected.isEmpty() ? nullptr : dynamic_cast<OvSceneThumbnailPixmap *>(selected.first());
    // -1 stands for no page: either nothing is selected or the first selected item is no page
    // thumbnail.
    return page ? page->sceneIndex() : -1;
}

void OvDocumentController::updateActions()
{
    OvMainWindow *w = mMainWindow;
    const QList<QToolButton *> buttons = {w->documentNewDocumentButton, w->documentNewFolderButton,
                                          w->documentExportButton,      w->documentDuplicateButton,
                                          w->documentOpenButton,        w->documentRenameButton,
                                          w->documentAddToWorkingDocumentButton, w->documentAddButton,
                                          w->documentImportButton};
    // With several rows selected, deletion is the one thing offered; the delete button is left out
    // of the list above for that reason.
    if (mDocumentUI->documentTreeView->selectionModel()->selectedRows().size() > 1) {
        for (QToolButton *button : buttons)
            setButtonEnabled(button, false);
        setButtonEnabled(w->documentDeleteButton, true);
        return;
    }

    OvDocumentTreeModel *model = treeModel();
    const QModelIndex index = firstSelectedTreeIndex();
    OvDocumentProxy *document = model->proxyForIndex(index);
    const int pages = document ? document->pageCount() : -1;
    // At most one of the three is true. A page wins over the tree row behind it, and a document is
    // tested before a folder.
    const bool pageSelected = mSelectionType == PageSelected;
    const bool documentSelected = !pageSelected && model->isDocument(index);
    const bool folderSelected = !pageSelected && !documentSelected && model->isFolder(index);
    // The fixed folder itself is compared separately, so that it gets the same treatment as the
    // rows inside it. The next line does the same for the models.
    const bool trashed = index == model->trashIndex() || model->inTrash(index);
    const bool modeled = index == model->modelsIndex() || model->inModel(index);
    const DeletionType deletion = selectionDeletionType(mSelectionType, index, model);

    setButtonEnabled(w->documentNewDocumentButton, model->isOutsideTrash(index) && !modeled);
    setButtonEnabled(w->documentNewFolderButton, model->isOutsideTrash(index));
    setButtonEnabled(w->documentExportButton, (documentSelected || pageSelected || folderSelected) && !trashed);
    updateExportSubActions(index);

    bool duplicate = false;
    if (documentSelected) {
        duplicate = !trashed && !modeled;
    } else if (pageSelected) {
        duplicate = !trashed;
        // The first page may be copied only if it is no title page. pageFromSceneIndex(0) gives 0
        // with a title page, which canDuplicatePage() refuses, and 1 without, which it allows.
        // With a single page, the selected page must be the first.
        if (duplicate && (pages == 1 || firstPageSelected()))
            duplicate = canDuplicatePage(pageFromSceneIndex(0));
    }
    setButtonEnabled(w->documentDuplicateButton, duplicate);
    setButtonEnabled(w->documentOpenButton, (documentSelected || pageSelected) && !trashed && !modeled);
    // Follows the same flag by which the view decides whether a row can be edited in place, and
    // renameSelectedItem() starts just that editing.
    setButtonEnabled(w->documentRenameButton, model->flags(index).testFlag(Qt::ItemIsEditable));
    const OvDocumentProxy *boardDocument = mBoardController ? mBoardController->selectedDocument() : nullptr;
    // Pages are taken over from another document, so the button is off while the board shows this
    // very one.
    setButtonEnabled(w->documentAddToWorkingDocumentButton, pageSelected && document != boardDocument && !trashed);
    setButtonEnabled(w->documentDeleteButton, deletion != NoDeletion);
    setButtonEnabled(w->documentAddButton, (documentSelected || pageSelected) && !trashed && !modeled);
    setButtonEnabled(w->documentImportButton, !trashed);

    if (QToolButton *button = w->documentDeleteButton) {
        // Made from its file only when it changes: every selection comes here.
        const auto showIcon = [this, button](const QString &path) {
            if (path == mDeleteButtonIcon)
                return;
            mDeleteButtonIcon = path;
            button->setIcon(QIcon(path));
        };
        // The text is set on each pass, whereas the icon goes through the check above. EmptyFolder
        // shares the trash icon because its contents are moved to the trash, and EmptyTrash shares
        // the delete icon because they are gone afterwards.
        switch (deletion) {
        case CompleteDelete:
            showIcon(QStringLiteral(":/images/toolbar/deleteDocument.png"));
            button->setText(tr("Delete"));
            break;
        case EmptyFolder:
            showIcon(QStringLiteral(":/images/trash.png"));
            button->setText(tr("Empty"));
            break;
        case EmptyTrash:
            showIcon(QStringLiteral(":/images/toolbar/deleteDocument.png"));
            button->setText(tr("Empty"));
            break;
        case MoveToTrash:
        case DeletePage:
            showIcon(QStringLiteral(":/images/trash.png"));
            button->setText(tr("Trash"));
            break;
        // The button is disabled in this case and keeps the icon and text it had.
        case NoDeletion:
            break;
        }
    }
}

void OvDocumentController::updateExportSubActions(const QModelIndex &index)
{
    for (OvExportAdaptor *exporter : OvDocumentManager::instance()->exportAdaptors()) {
        if (QAction *action = exporter->associatedAction())
            action->setEnabled(exporter->appliesTo(index));
    }
}

// The mode ----------------------------------------------------------------

void OvDocumentController::show()
{
    // The tree shows every document, in the order of a full start.
    OvPersistenceManager::instance()->finishRepositoryScan();
    OvDocumentProxy *shownBefore = selectedDocument();
    selectDocument(mBoardController ? mBoardController->selectedDocument() : nullptr, true, false);
    // The board may have changed the pages since this screen last showed
    // them. A document newly selected has just read its thumbnails; the one
    // shown before reads them again, once.
    if (selectedDocument() && selectedDocument() == shownBefore)
        reloadThumbnails();
    updateActions();
    // The palette is made at the first show and kept for later ones.
    if (!mToolsPalette)
        createToolsPalette();
}

void OvDocumentController::hide() {}

void OvDocumentController::createToolsPalette()
{
    mToolsPalette = new OvDocumentToolsPalette(mDocumentWidget);
    mToolsPalette->show();
    mToolsPalette->updateMargins();
    // Hidden before the click below, because that click toggles: it would hide a palette that is
    // still visible.
    mToolsPalette->hide();
    if (QToolButton *tools = mMainWindow->documentToolsButton) {
        tools->setVisible(!mToolsPalette->isEmpty());
        // The click runs toggleDocumentToolsPalette(), which places the palette and shows it. It
        // works because mToolsPalette is already set; without it the slot returns at once.
        if (!mToolsPalette->isEmpty())
            tools->click();
    }
}

void OvDocumentController::toggleDocumentToolsPalette()
{
    if (!mToolsPalette)
        return;
    // The place is worked out at the first showing only. In an area of 1000 by 600, a palette of
    // 60 by 200 goes to x = 1000 - 20 - 60 = 920 and y = (600 - 200) / 2 = 200.
    if (!mToolsPalette->isVisible() && !mToolsPalettePositioned) {
        mToolsPalette->adjustSizeAndPosition(true, true);
        mToolsPalette->setCustomPosition(true);
        mToolsPalette->move(mDocumentWidget->width() - 20 - mToolsPalette->width(),
                            (mDocumentWidget->height() - mToolsPalette->height()) / 2);
        mToolsPalettePositioned = true;
    }
    mToolsPalette->setVisible(!mToolsPalette->isVisible());
}

void OvDocumentController::selectDocument(OvDocumentProxy *document, bool setAsCurrentDocument, bool onImport)
{
    // Null empties the grid and leaves the tree's selection and the board as they are.
    if (!document) {
        setDocument(nullptr);
        return;
    }
    if (setAsCurrentDocument) {
        OvDocumentTreeModel *model = treeModel();
        model->setCurrentDocument(document);
        // Selecting the row runs the selection handler, which may already set the document. The
        // setDocument() at the end then finds it unchanged and does not read the thumbnails twice.
        mDocumentUI->documentTreeView->setSelectedAndExpanded(model->indexForProxy(document), true);
        // A board that already shows this document is left alone; activating it again would take
        // it back to page 0.
        if (mBoardController && mBoardController->selectedDocument() != document)
            mBoardController->activateDocumentScene(document, 0, false, onImport);
    }
    // Set directly, without updateActions(); a caller that needs the buttons refreshed at this
    // point must call it, as show() does.
    mSelectionType = DocumentSelected;
    setDocument(document);
}

// Opening on the board ----------------------------------------------------

bool OvDocumentController::confirmDocumentVersion(OvDocumentProxy *document)
{
    const QString version = document->metaData(OvDocumentProxy::versionKey).toString();
    if (isKnownVersion(version))
        return true;
    return mMainWindow->yesNoQuestion(
        tr("Open Document"),
        tr("The document '%1' has been generated with a newer version of Tremando (%2). By opening it, you may "
           "lose some information. Do you want to proceed?")
            .arg(document->metaData(OvDocumentProxy::lessonKey).toString(), version));
}

void OvDocumentController::openOnBoard(OvDocumentProxy *document, int pageIndex)
{
    // The version question comes before any change, so a refusal leaves both board and mode as
    // they were.
    if (!document || !confirmDocumentVersion(document))
        return;
    // The page is activated before the mode changes, so the board comes up on it.
    if (mBoardController)
        mBoardController->activateDocumentScene(document, pageIndex, false, false);
    if (OvApplicationController *application = OvApplication::applicationController)
        application->showBoard();
}

void OvDocumentController::openSelectedItem()
{
    // Override cursors stack up, so each way out of a method that sets one must restore it exactly
    // once.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const QList<QGraphicsItem *> selected = mDocumentUI->thumbnailWidget->selectedThumbnails();
    // Selected pages win over the tree row. Of several pages the first in the list is opened, and
    // without any the tree's document opens at its first page.
    if (selected.isEmpty()) {
        openOnBoard(firstSelectedTreeDocument(), 0);
    } else if (auto *page = dynamic_cast<OvSceneThumbnailPixmap *>(selected.first())) {
        openOnBoard(page->documentProxy(), page->sceneIndex());
    }
    QApplication::restoreOverrideCursor();
}

void OvDocumentController::thumbnailPageDoubleClicked(QGraphicsItem *item, int pageIndex)
{
    const QModelIndex index = firstSelectedTreeIndex();
    // Models get an explanation and trashed documents are ignored without one. These are the rows
    // for which updateActions() turns the Open button off, but a double click does not pass
    // through that button.
    if (index.isValid() && treeModel()->inModel(index)) {
        OvApplication::showMessage(tr("The model documents are not editable. Copy it to \"My documents\" to be "
                                      "able to work with"));
        return;
    }
    if (index.isValid() && treeModel()->inTrash(index))
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    if (auto *page = dynamic_cast<OvSceneThumbnailPixmap *>(item))
        openOnBoard(page->documentProxy(), pageIndex);
    QApplication::restoreOverrideCursor();
}

// The thumbnails ----------------------------------------------------------

void OvDocumentController::refreshDocumentThumbnailsView(OvDocumentContainer *)
{
    // The loaded document is wanted here, not the tree's, because pageCount() and pageAt()
    // describe the loaded one.
    OvDocumentProxy *document = OvDocumentContainer::selectedDocument();
    OvDocumentTreeModel *model = treeModel();
    const QModelIndex index = model->indexForProxy(document);
    OvDocumentThumbnailWidget *view = mDocumentUI->thumbnailWidget;
    // Without a document, or with one that the tree does not hold, the grid is emptied.
    if (!index.isValid()) {
        view->setGraphicsItems({}, {}, {}, OvMimeFormats::mimeTypeOlvanePage);
        return;
    }

    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The container has just read the page thumbnails from storage.
    const bool onBoard = mBoardController && mBoardController->selectedDocument() == document;
    QList<QGraphicsItem *> items;
    QList<QUrl> urls;
    QStringList labels;
    OvSceneThumbnailPixmap *highlighted = nullptr;
    for (int i = 0; i < pageCount(); ++i) {
        const QPixmap *pixmap = pageAt(i);
        // The item is given a QPixmap of its own, which shares the image data, so it outlasts the
        // container's pointer. A page without a picture still gets an item, which keeps items,
        // labels and paths in step with the scene indexes.
        auto *item = new OvSceneThumbnailPixmap(pixmap ? *pixmap : QPixmap(), document, i);
        if (onBoard && i == mBoardController->activeSceneIndex())
            highlighted = item;
        labels << pageName(i);
        // The path is built from the page number, not the scene index: scene 0 gives pages/0 with
        // a title page and pages/1 without.
        urls << QUrl::fromLocalFile(document->persistencePath() + QStringLiteral("/pages/%1").arg(pageFromSceneIndex(i)));
        items << item;
    }
    view->setGraphicsItems(items, urls, labels, OvMimeFormats::mimeTypeOlvanePage);
    // Pages of trashed and model documents cannot be dragged out or rearranged.
    view->setDragEnabled(!model->inTrash(index) && !model->inModel(index));
    // Scrolls a newly filled grid back to its top left corner.
    view->ensureVisible(0, 0, 10, 10, 50, 50);

    if (highlighted) {
        // The board's page is shown selected without being the user's choice.
        disconnect(view->scene(), &QGraphicsScene::selectionChanged, this,
                   &OvDocumentController::pageSelectionChanged);
        view->selectThumbnailAt(highlighted->sceneIndex());
        connect(view->scene(), &QGraphicsScene::selectionChanged, this,
                &OvDocumentController::pageSelectionChanged);
    }
    QApplication::restoreOverrideCursor();
}

void OvDocumentController::documentZoomSliderValueChanged(int value)
{
    setGridThumbnailWidth(value);
    OvSettings::settings()->documentThumbnailWidth->set(value);
}

void OvDocumentController::setGridThumbnailWidth(int width)
{
    OvDocumentThumbnailWidget *view = mDocumentUI->thumbnailWidget;
    view->setThumbnailWidth(width);
    // Pictures read at half their stored width look the same as whole ones
    // shown that small, and take a fraction of the time to decode; past that
    // size they are read whole, so a zoom reads them again at most once.
    const int half = OvThumbnailAdaptor::thumbnailWidth / 2;
    // Reading them whole builds the grid again: the pages the user had
    // chosen stay chosen.
    QList<int> chosen;
    for (QGraphicsItem *item : view->selectedThumbnails()) {
        if (const auto *page = dynamic_cast<const OvSceneThumbnailPixmap *>(item))
            chosen << page->sceneIndex();
    }
    // The slider counts logical pixels and the pictures have real ones, so the width is scaled
    // first: 100 on a screen with ratio 2 needs 200. The base class reads again only if the result
    // is larger than what it holds.
    OvDocumentContainer::showThumbnailsAt(width * view->devicePixelRatioF() <= half ? half : 0);
    for (int i = 0; i < chosen.size(); ++i)
        view->selectThumbnailAt(chosen.at(i), i > 0);
}

void OvDocumentController::thumbnailViewResized()
{
    // A thumbnail should be no wider than its stored picture or the grid. If the slider stands
    // above the new maximum, Qt lowers it and emits valueChanged, so narrowing the window can also
    // change the stored width.
    mDocumentUI->documentZoomSlider->setMaximum(
        qMin(OvThumbnailAdaptor::thumbnailWidth, mDocumentUI->thumbnailWidget->width()));
}

// Messages ------------------------------------------------------------------

void OvDocumentController::showMessage(const QString &message, bool showSpinningWheel)
{
    if (!mMessageWindow)
        return;
    const int viewHeight = mDocumentUI->thumbnailWidget->height();
    // Worked out at each message because the grid may have been resized. The window sits 10 pixels
    // from the left and bottom edges: in a grid 500 high, a window of 40 goes to y = 450.
    mMessageWindow->move(10, viewHeight - mMessageWindow->height() - 10);
    mMessageWindow->showMessage(message, showSpinningWheel);
}

OvMessageWindow *OvDocumentController::messageWindow() const
{
    return mMessageWindow;
}

void OvDocumentController::hideMessage()
{
    if (mMessageWindow)
        mMessageWindow->hideMessage();
}

// Rows ----------------------------------------------------------------------

void OvDocumentController::renameSelectedItem()
{
    // These stay view indexes, as edit() belongs to the view.
    const QModelIndexList rows = mDocumentUI->documentTreeView->selectionModel()->selectedRows();
    if (!rows.isEmpty())
        mDocumentUI->documentTreeView->edit(rows.first());
}

void OvDocumentController::exportDocument()
{
    // sender() is the menu action that was triggered. Called in any other way there is none, the
    // position becomes -1 and nothing is exported.
    const auto *action = qobject_cast<QAction *>(sender());
    const QList<OvExportAdaptor *> exporters = OvDocumentManager::instance()->exportAdaptors();
    const int position = action ? action->data().toInt() : -1;
    if (position >= 0 && position < exporters.size())
        exporters.at(position)->exportDocument(selectedDocument());
    // Sent in each case, also when no exporter was found, so it tells that the call is over and
    // not that it succeeded.
    emit exportDone();
}

void OvDocumentController::processPendingEvents()
{
    // Lets the screen repaint during long work while clicks and keys wait, so the user cannot
    // start another action in the middle of it.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void OvDocumentController::addToDocument()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const QList<QGraphicsItem *> selected = mDocumentUI->thumbnailWidget->selectedThumbnails();
    OvDocumentProxy *board = mBoardController ? mBoardController->selectedDocument() : nullptr;
    // Both are needed: pages to take and a board document to receive them. The wait cursor is
    // already on, so this exit has to restore it.
    if (selected.isEmpty() || !board) {
        QApplication::restoreOverrideCursor();
        return;
    }
    // Read before the additions, which may change the board's active page.
    const int active = mBoardController->activeSceneIndex();
    // Document and index are copied out first, since adding scenes may rebuild the grid and
    // invalidate the selected items.
    QList<QPair<OvDocumentProxy *, int>> pages;
    for (const OvSceneThumbnailPixmap *page : pageThumbnails(selected))
        pages << qMakePair(page->documentProxy(), page->sceneIndex());
    for (const auto &page : pages)
        mBoardController->addScene(page.first, page.second, false);
    // Counted after the additions. If the board has just as many pages as were selected, the first
    // page is shown; otherwise the one after the page that was active, so an active index of 2
    // gives 3.
    const int target = selected.size() == board->pageCount() ? 0 : active + 1;
    // The board's document is shown first: its grid would otherwise mark
    // the page the additions left the board on.
    selectDocument(board, true, false);
    mDocumentUI->thumbnailWidget->selectThumbnailAt(target, false);
    stamp(board);
    mBoardController->reloadThumbnails();
    if (OvDocumentNavigator *navigator = mBoardController->navigator())
        // From the board's own pictures: the grid's may be read narrower
        // than the page strip shows them.
        navigator->generateThumbnails(mBoardController);
    if (OvApplicationController *application = OvApplication::applicationController)
        application->showBoard();
    mBoardController->activateScene(target);
    QApplication::restoreOverrideCursor();
}

void OvDocumentController::importFile()
{
    OvSetting *lastFolder = OvSettings::settings()->importLastImportFilePath;
    QString start = lastFolder->get().toString();
    if (start.isEmpty())
        start = OvSettings::userDocumentDirectory();
    OvDocumentManager *manager = OvDocumentManager::instance();
    const QString file =
        QFileDialog::getOpenFileName(mParentWidget, tr("Open Supported File"), start, manager->importFileFilter(false));
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Lets the closed file dialog disappear and the wait cursor show before the import blocks the
    // event loop.
    processPendingEvents();
    const QFileInfo info(file);
    // An ovx file holds a set of documents and is unpacked straight into the user's document
    // folder. Other files become one document. The suffix is compared in lower case, so "OVX"
    // works too.
    if (!file.isEmpty() && info.suffix().toLower() == QLatin1String("ovx")) {
        const QString destination = OvSettings::userDocumentDirectory();
        QFileInfoList folders;
        // Only what was unpacked into the repository becomes a document.
        for (const QFileInfo &folder : manager->importDocumentSet(file, destination)) {
            if (isSubPathOf(folder.absoluteFilePath(), destination))
                folders << folder;
        }
        // The unpacked folders are not documents of the tree yet; this call makes their proxies
        // from them.
        OvPersistenceManager::instance()->createDocumentProxiesStructure(folders, true);
    } else if (!file.isEmpty()) {
        lastFolder->set(info.absolutePath());
        processPendingEvents();
        showMessage(tr("Importing file %1...").arg(info.baseName()), true);
        // Null means that the import failed; the message then replaces the one with the spinning
        // wheel.
        OvDocumentProxy *document = manager->addFileToDocument(QFile(file), QString(), true);
        if (document)
            selectDocument(document, true, true);
        else
            showMessage(tr("Failed to import file ... "), false);
    }
    QApplication::restoreOverrideCursor();
}

void OvDocumentController::addFileToDocument()
{
    OvDocumentProxy *document = firstSelectedTreeDocument();
    if (!document)
        return;
    addFileToDocument(document);
    reloadThumbnails();
}

void OvDocumentController::addFolderOfImages()
{
    OvDocumentProxy *document = firstSelectedTreeDocument();
    if (!document)
        return;
    OvSetting *lastFolder = OvSettings::settings()->importLastImportFolderPath;
    const QString folder = QFileDialog::getExistingDirectory(mParentWidget, tr("Import all Images from Folder"),
                                                             lastFolder->get().toString(),
                                                             QFileDialog::ShowDirsOnly);
    if (folder.isEmpty())
        return;
    // The parent is remembered, so the next dialog opens beside the chosen folder and not inside
    // it: choosing /a/b/c stores /a/b.
    QDir parent(folder);
    parent.cdUp();
    lastFolder->set(parent.absolutePath());
    // The result is the number of pages added. The update time is stamped and the grid reloaded
    // only if there were some.
    if (OvDocumentManager::instance()->addImageDirToDocument(QDir(folder), document) > 0) {
        stamp(document);
        reloadThumbnails();
    } else {
        showMessage(tr("Folder does not contain any image files"), false);
        if (OvApplicationController *application = OvApplication::applicationController)
            application->showDocument();
    }
}

QString OvDocumentController::imagesFilter()
{
    QString patterns;
    // Each extension adds " *.ext", so png and jpg give the filter "All Images ( *.png *.jpg)".
    // The file dialog takes the patterns from the brackets, separated by spaces.
    for (const QString &extension : OvSettings::imageFileExtensions())
        patterns += QStringLiteral(" *.") + extension;
    return tr("All Images (%1)").arg(patterns);
}

void OvDocumentController::addImages()
{
    OvDocumentProxy *document = firstSelectedTreeDocument();
    if (!document)
        return;
    OvSetting *lastFolder = OvSettings::settings()->importLastImportFolderPath;
    const QStringList files = QFileDialog::getOpenFileNames(mParentWidget, tr("Add all Images to Document"),
                                                            lastFolder->get().toString(), imagesFilter());
    if (files.isEmpty())
        return;
    // Shares its setting with addFolderOfImages(), but stores the folder that holds the images, so
    // the next dialog opens right in it.
    lastFolder->set(QFileInfo(files.first()).absolutePath());
    if (OvDocumentManager::instance()->addFilesToDocument(document, files) > 0) {
        stamp(document);
        reloadThumbnails();
    } else {
        OvApplication::showMessage(tr("Selection does not contain any image files!"), false);
        if (OvApplicationController *application = OvApplication::applicationController)
            application->showDocument();
    }
}

bool OvDocumentController::addFileToDocument(OvDocumentProxy *document)
{
    if (!document)
        return false;
    OvSetting *lastFolder = OvSettings::settings()->importLastImportFilePath;
    OvDocumentManager *manager = OvDocumentManager::instance();
    const QString file = QFileDialog::getOpenFileName(mParentWidget, tr("Open Supported File"),
                                                      lastFolder->get().toString(), manager->importFileFilter(true));
    QApplication::setOverrideCursor(Qt::WaitCursor);
    processPendingEvents();
    // An empty name means that the dialog was cancelled. The remembered folder then stays, and the
    // method returns false without a message.
    if (!file.isEmpty())
        lastFolder->set(QFileInfo(file).absolutePath());
    bool added = false;
    if (!file.isEmpty()) {
        processPendingEvents();
        showMessage(tr("Importing file %1...").arg(QFileInfo(file).baseName()), true);
        // True only if at least one page came in; the update time is stamped on the same
        // condition.
        added = manager->addFilesToDocument(document, {file}) > 0;
        if (added)
            stamp(document);
        else
            showMessage(tr("Failed to import file ... "), false);
    }
    QApplication::restoreOverrideCursor();
    return added;
}

void OvDocumentController::exportDocumentSet() {}

// Pages ---------------------------------------------------------------------

void OvDocumentController::stamp(OvDocumentProxy *document)
{
    if (!document)
        return;
    // Changes the value in memory, and the next call writes it to storage; the new time would be
    // lost without that. The time is in UTC, so stamps from different time zones compare
    // correctly.
    document->setMetaData(OvDocumentProxy::updatedAtKey, toUtcIsoDateTime(QDateTime::currentDateTimeUtc()));
    OvMetadataDcSubsetAdaptor::persist(document);
}

void OvDocumentController::showOnBoard(int pageIndex)
{
    if (!mBoardController)
        return;
    // The board keeps a thumbnail list of its own, which has to be read again after pages changed
    // here. The program stays in documents mode.
    mBoardController->activateScene(pageIndex);
    mBoardController->reloadThumbnails();
}

void OvDocumentController::duplicateSelectedPages()
{
    QList<int> indexes;
    for (const OvSceneThumbnailPixmap *page : pageThumbnails(mDocumentUI->thumbnailWidget->selectedThumbnails()))
        indexes << page->sceneIndex();
    if (indexes.isEmpty())
        return;
    // Copies the stored pages but leaves the thumbnail list as it was, hence the reload that
    // follows.
    duplicatePages(indexes);
    reloadThumbnails();
    stamp(OvDocumentContainer::selectedDocument());
    // The copy of the last page is selected. For pages 1 and 3 the copies land at 2 and 5, and 3 +
    // 2 = 5.
    const int target = indexes.last() + indexes.size();
    mDocumentUI->thumbnailWidget->selectThumbnailAt(target, false);
    showMessage(tr("duplicated %1 page", "duplicated %1 pages", indexes.size()).arg(indexes.size()), false);
    showOnBoard(target);
}

void OvDocumentController::removeThumbnailPages(const QList<QGraphicsItem *> &items)
{
    const QList<const OvSceneThumbnailPixmap *> pages = pageThumbnails(items);
    if (pages.isEmpty())
        return;
    // Indexes and document are read now, as the items will not outlast the deletion. The grid
    // shows one document at a time, so the document of the last item stands for all.
    QList<int> indexes;
    for (const OvSceneThumbnailPixmap *page : pages)
        indexes << page->sceneIndex();
    OvDocumentProxy *document = pages.last()->documentProxy();
    const QString text = tr("This is an irreversible action!") + QStringLiteral("\n\n")
                         + tr("Are you sure you want to remove %n page(s) from the selected document '%1'?", "",
                              indexes.size())
                               .arg(document->metaData(OvDocumentProxy::lessonKey).toString());
    if (!mMainWindow->yesNoQuestion(tr("Remove Page"), text))
        return;
    // deletePages() needs ascending indexes, and each only once: for 2 and 2 the second pass would
    // remove thumbnail 2 - 1 = 1, a page that was not chosen.
    std::sort(indexes.begin(), indexes.end());
    indexes.erase(std::unique(indexes.begin(), indexes.end()), indexes.end());
    const int smallest = indexes.first();
    // The board leaves a page that is going before it is removed.
    if (mBoardController && mBoardController->selectedDocument() == document
        && indexes.contains(mBoardController->activeSceneIndex())) {
        // Looks for the first page that stays: with 0 and 1 going it is 2. If all pages go there
        // is none, and the board is not moved.
        int survivor = -1;
        for (int index = 0; index < document->pageCount() && survivor < 0; ++index) {
            if (!indexes.contains(index))
                survivor = index;
        }
        if (survivor >= 0)
            mBoardController->activateScene(survivor);
    }
    deletePages(indexes);
    // The board's own list still has the old pages and is rebuilt to match the document.
    if (mBoardController)
        mBoardController->regenerateThumbnails();
    stamp(document);
    // Selects the page that moved up into the first gap, or the last page if the gap was at the
    // end. Of 5 pages, removing 1 selects 1; removing 3 and 4 leaves 3 pages and selects min(2, 3)
    // = 2.
    const int target = qMax(0, qMin(document->pageCount() - 1, smallest));
    mDocumentUI->thumbnailWidget->selectThumbnailAt(target, false);
    showOnBoard(target);
}

void OvDocumentController::moveSceneToIndex(OvDocumentProxy *document, int source, int target)
{
    // A refused move, such as one of the title page, changes neither the update time nor the
    // selection.
    if (!movePageToIndex(source, target))
        return;
    stamp(document);
    mDocumentUI->thumbnailWidget->selectThumbnailAt(target, false);
    showOnBoard(target);
}

void OvDocumentController::createDocumentIn(const QString &folderPath)
{
    OvDocumentProxy *document =
        OvPersistenceManager::instance()->createDocument(folderPath, QString(), true, QString(), 0, false);
    // Selecting with setAsCurrentDocument also puts the new document on the board. If none was
    // made, the call gets null and empties the grid.
    selectDocument(document, true, false);
    if (document)
        treeModel()->rememberDocument(document);
}

void OvDocumentController::createNewDocument()
{
    const QModelIndex index = firstSelectedTreeIndex();
    if (!index.isValid())
        return;
    OvDocumentTreeModel *model = treeModel();
    // A selected folder receives the new document; for a selected document, its own folder does.
    createDocumentIn(model->isFolder(index) ? model->virtualPathForIndex(index) : model->virtualDirForIndex(index));
}

void OvDocumentController::createNewDocumentInUntitledFolder()
{
    // The fallback when the current document goes away and nothing can take its place: it leaves a
    // fresh document selected in the tree and open on the board.
    OvDocumentTreeModel *model = treeModel();
    createDocumentIn(model->virtualPathForIndex(model->untitledDocumentsIndex()));
}

void OvDocumentController::createNewDocumentGroup()
{
    const QModelIndex index = firstSelectedTreeIndex();
    if (!index.isValid())
        return;
    OvDocumentTreeModel *model = treeModel();
    // The new folder goes into a selected folder, or beside a selected document.
    const QModelIndex parent = model->isFolder(index) ? index : index.parent();
    model->addFolder(model->adjustNameForParentIndex(tr("New Folder"), parent), parent);
}

void OvDocumentController::duplicateSelectedItem()
{
    // Works in documents mode only, as the selection it acts on belongs to this screen.
    if (!OvApplication::applicationController
        || OvApplication::applicationController->mainMode() != OvApplicationController::Document)
        return;
    // The type decides, as a tree row stays selected while pages are being chosen.
    if (mSelectionType == PageSelected) {
        duplicateSelectedPages();
        return;
    }
    const QModelIndex index = firstSelectedTreeIndex();
    if (!index.isValid())
        return;
    showMessage(tr("Duplicating Document %1").arg(QString()), true);
    // The copy goes under the same parent, next to its original.
    treeModel()->copyIndexToNewParent(index, index.parent(), OvDocumentTreeModel::Copy);
    showMessage(tr("Document %1 copied").arg(QString()), false);
}

void OvDocumentController::deleteSelectedItem()
{
    const QModelIndexList indexes = selectedTreeIndexes();
    if (indexes.isEmpty())
        return;
    OvDocumentTreeModel *model = treeModel();
    // Judged by the first row and applied to all. That fits because TreeViewSelectionChanged()
    // does not let rows of different areas stay selected together.
    const DeletionType type = selectionDeletionType(mSelectionType, indexes.first(), model);
    const int count = indexes.size();

    QString title;
    QString informative;
    QString question;
    switch (type) {
    case MoveToTrash:
        title = tr("Move to trash");
        informative = tr("This is an reversible action!");
        question = tr("Are you sure you want to move to trash %n document(s)?", "", count);
        break;
    case CompleteDelete:
        title = tr("Complete delete");
        informative = tr("This is an irreversible action!");
        question = tr("Are you sure you want to completely delete %n document(s)?", "", count);
        break;
    case EmptyFolder:
        title = tr("Empty the folder");
        informative = tr("This is an reversible action!");
        question = tr("Are you sure you want to empty the folder?");
        break;
    case EmptyTrash:
        title = tr("Empty the trash");
        informative = tr("This is an irreversible action!");
        question = tr("Are you sure you want to empty the trash?");
        break;
    case DeletePage:
        title = tr("Delete page");
        informative = tr("This is an irreversible action!");
        question = tr("Are you sure you want to remove %n document(s)?", "", count);
        break;
    case NoDeletion:
        title = QStringLiteral("Delete");
        informative = QStringLiteral("Warning!");
        question = QStringLiteral("Delete?");
        break;
    }

    if (mMainWindow->yesNoQuestion(title, informative + QStringLiteral("\n\n") + question)) {
        for (int i = indexes.size() - 1; i >= 0; --i) {
            const QModelIndex &index = indexes.at(i);
            qCDebug(lcDocuments) << "Parent?: " << model->nodeFromIndex(index) << model->nodeFromIndex(index.parent());
        }
        // Persistent, as each step may move or remove rows before the others;
        // a row whose parent is selected goes with its parent. Both are
        // judged before the first step changes the selection.
        const QItemSelectionModel *selection = mDocumentUI->documentTreeView->selectionModel();
        QList<QPersistentModelIndex> rows;
        for (const QModelIndex &index : indexes) {
            // The selection model knows view indexes, so the source parent is mapped first. A
            // top-level row has no valid parent and stands for itself.
            const QModelIndex parent = mSortFilterProxyModel->mapFromSource(index.parent());
            const bool parentSelected = parent.isValid() && selection->isRowSelected(parent.row(), parent.parent());
            // An empty index marks a row that its parent takes along.
            rows << (parentSelected ? QPersistentModelIndex() : QPersistentModelIndex(index));
        }
        for (int i = rows.size() - 1; i >= 0; --i) {
            const QModelIndex index = rows.at(i);
            // Skips the rows marked above, and also any that an earlier step has removed in the
            // meantime.
            if (!index.isValid())
                continue;
            switch (type) {
            case MoveToTrash:
                sendIndexToTrash(index, model);
                break;
            case CompleteDelete:
                deleteIndexAndAssociatedData(index);
                break;
            case EmptyFolder:
                if (index == model->myDocumentsIndex()) {
                    // The row advances only past the untitled folder, which is emptied but stays;
                    // after any other child is moved, the next one slides into the same row. With
                    // A, Untitled, B: A leaves row 0, Untitled is emptied there, then B leaves row
                    // 1, and no child is found at row 1, which ends the loop.
                    int row = 0;
                    while (model->rowCount(index) > 0) {
                        const QModelIndex child = model->index(row, 0, index);
                        if (!child.isValid())
                            break;
                        if (child == model->untitledDocumentsIndex()) {
                            emptyFolder(child, MoveToTrash);
                            ++row;
                        } else {
                            model->moveIndex(child, model->trashIndex());
                        }
                    }
                    // All documents of My documents have gone to the trash, so a new one is made
                    // for the tree and the board to show.
                    createNewDocumentInUntitledFolder();
                } else {
                    // Found out before the folder is emptied, since afterwards the current
                    // document is no longer below it. Only if it was there is a new document
                    // needed.
                    OvDocumentTreeNode *current = model->currentNode();
                    const QModelIndex currentIndex = current ? model->indexForNode(current) : QModelIndex();
                    const bool heldCurrent = currentIndex.isValid() && model->isDescendantOf(currentIndex, index);
                    emptyFolder(index, MoveToTrash);
                    if (heldCurrent)
                        createNewDocumentInUntitledFolder();
                }
                break;
            case EmptyTrash:
                emptyFolder(index, CompleteDelete);
                break;
            case DeletePage:
                removeThumbnailPages(mDocumentUI->thumbnailWidget->selectedThumbnails());
                break;
            case NoDeletion:
                break;
            }
        }
    }
    // Runs after a refusal as well, so the buttons fit the selection in either case.
    updateActions();
}

void OvDocumentController::emptyFolder(const QModelIndex &folder, DeletionType type)
{
    OvDocumentTreeModel *model = treeModel();
    // The type says what happens to each child, and the other types have no meaning for one, so
    // they do nothing here.
    if (!model->isFolder(folder) || (type != MoveToTrash && type != CompleteDelete))
        return;
    // Moving or deleting children can shift rows elsewhere in the tree; a persistent index keeps
    // pointing at this folder.
    const QPersistentModelIndex kept(folder);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    while (model->rowCount(kept) > 0) {
        const int before = model->rowCount(kept);
        // Row 0 is taken each time because the remaining rows move up after it.
        const QModelIndex row = model->index(0, 0, kept);
        if (type == MoveToTrash)
            model->moveIndex(row, model->trashIndex());
        else
            deleteIndexAndAssociatedData(row);
        // A row that cannot leave would keep the loop going for ever.
        if (model->rowCount(kept) >= before)
            break;
    }
    QApplication::restoreOverrideCursor();
}

void OvDocumentController::releaseFromBoard(OvDocumentProxy *document)
{
    // Called before a document is deleted, so the board must be showing something else when this
    // returns. If it shows another document there is nothing to do.
    if (!mBoardController || mBoardController->selectedDocument() != document)
        return;
    OvDocumentTreeModel *model = treeModel();
    OvDocumentTreeNode *current = model->currentNode();
    OvDocumentProxy *replacement = current ? current->proxyData() : nullptr;
    // The model's current document takes over, unless it is the one being deleted or lies in the
    // trash. Otherwise a new untitled document is made.
    if (replacement && replacement != document && !model->inTrash(model->indexForProxy(replacement))) {
        mBoardController->activateDocumentScene(replacement, 0, false, false);
        return;
    }
    createNewDocumentInUntitledFolder();
}

void OvDocumentController::deleteIndexAndAssociatedData(const QModelIndex &index)
{
    OvDocumentTreeModel *model = treeModel();
    const QPersistentModelIndex kept(index);
    // Works from the bottom up: the children go first, each with everything below it, and then the
    // row itself. The loop gives up when a pass removes nothing.
    while (model->rowCount(kept) > 0) {
        const int before = model->rowCount(kept);
        deleteIndexAndAssociatedData(model->index(0, 0, kept));
        if (model->rowCount(kept) >= before)
            break;
    }
    // Removing the children may have taken this row along.
    if (!kept.isValid())
        return;
    if (kept.column() == 0 && model->isDocument(kept)) {
        if (OvDocumentProxy *document = model->proxyForIndex(kept)) {
            // The order matters: the board and then the grid let go of the document before it is
            // deleted, so neither is left using it.
            releaseFromBoard(document);
            if (OvDocumentContainer::selectedDocument() == document)
                setDocument(nullptr);
            OvPersistenceManager::instance()->deleteDocument(document);
        }
    }
    // Tested again because deleting the document may already have removed its row.
    if (kept.isValid())
        model->removeRows(kept.row(), 1, kept.parent());
}

bool OvDocumentController::hasSelectedAncestor(const QModelIndex &index, const QItemSelectionModel *selection)
{
    // Each ancestor is tested in column 0, whichever column the index itself is in. Both the index
    // and the selection belong to the view.
    for (QModelIndex parent = index.parent(); parent.isValid(); parent = parent.parent()) {
        if (selection->isSelected(parent.sibling(parent.row(), 0)))
            return true;
    }
    return false;
}

QModelIndex OvDocumentController::previousUnselectedLeaf(const QModelIndex &index,
                                                         const QItemSelectionModel *selection) const
{
    // Walks upwards from the row and takes the first one that is unselected, not below a selected
    // row and without children. Rows with children are passed over, not entered. At the top of a
    // level the search goes on from the parent, and it ends with an invalid index at the top of
    // the tree.
    const QModelIndex sibling = index.sibling(index.row() - 1, 0);
    if (sibling.isValid()) {
        if (!hasSelectedAncestor(sibling, selection) && !selection->isSelected(sibling)
            && !sibling.model()->hasChildren(sibling))
            return sibling;
        return previousUnselectedLeaf(sibling, selection);
    }
    if (index.parent().isValid())
        return previousUnselectedLeaf(index.parent(), selection);
    return QModelIndex();
}

QModelIndex OvDocumentController::nextUnselectedLeaf(const QModelIndex &index,
                                                     const QItemSelectionModel *selection) const
{
    // The mirror of previousUnselectedLeaf(), walking downwards, with one more condition on where
    // the step came from.
    const QModelIndex sibling = index.sibling(index.row() + 1, 0);
    if (sibling.isValid()) {
        if (!hasSelectedAncestor(sibling, selection) && !selection->isSelected(sibling)
            && !sibling.model()->hasChildren(sibling)) {
            // A leaf right after a folder is not taken, so a search that climbed out of its folder
            // or passed another one ends without a result. sendIndexesToTrash() then makes a new
            // document.
            if (treeModel()->isFolder(toSourceIndex(index)))
                return QModelIndex();
            return sibling;
        }
        return nextUnselectedLeaf(sibling, selection);
    }
    if (index.parent().isValid())
        return nextUnselectedLeaf(index.parent(), selection);
    return QModelIndex();
}

void OvDocumentController::sendIndexToTrash(const QModelIndex &index, OvDocumentTreeModel *model)
{
    sendIndexesToTrash({index}, model);
}

void OvDocumentController::sendIndexesToTrash(const QModelIndexList &indexes, OvDocumentTreeModel *model)
{
    QItemSelectionModel *selection = mDocumentUI->documentTreeView->selectionModel();
    OvDocumentTreeNode *currentNode = model->currentNode();
    const QModelIndex current = currentNode ? model->indexForNode(currentNode) : QModelIndex();
    const QModelIndex currentView = mSortFilterProxyModel->mapFromSource(current);

    // The current document goes if its row is selected, if it is one of the indexes, or if it lies
    // in a folder that is one of them.
    bool currentGoes = false;
    if (current.isValid()) {
        currentGoes = selection->isSelected(currentView);
        for (const QModelIndex &index : indexes)
            currentGoes = currentGoes || index == current || model->isDescendantOf(current, index);
    }
    if (currentGoes) {
        // Looked for while the rows are still in place, as the neighbours cannot be found once
        // they have moved. The row above is preferred to the one below, and both searches use view
        // indexes.
        QModelIndex replacement = previousUnselectedLeaf(currentView, selection);
        if (!replacement.isValid())
            replacement = nextUnselectedLeaf(currentView, selection);
        if (replacement.isValid()) {
            // The replacement becomes current and is the only row selected before anything moves.
            // Clearing the flag then keeps the fallback below from making a new document.
            model->setCurrentDocument(model->proxyForIndex(toSourceIndex(replacement)));
            selection->clearSelection();
            selection->select(replacement, QItemSelectionModel::Select | QItemSelectionModel::Rows);
            currentGoes = false;
        }
    }

    QModelIndexList moved;
    for (const QModelIndex &index : indexes)
        moved << QPersistentModelIndex(index);
    model->moveIndexes(moved, model->trashIndex());
    // No neighbour could take over, so a new document does. It is made after the move, when the
    // old current one has left its place.
    if (currentGoes)
        createNewDocumentInUntitledFolder();
    // Leaves no row selected, not even the replacement; if one was, the handler runs and sets the
    // buttons for an empty selection.
    selection->clearSelection();
}

// Page rules ------------------------------------------------------------------

bool OvDocumentController::canDeletePage(int page)
{
    // Takes a page number, not a scene index. Number 0 exists only with a title page, so without
    // one the first page is 1 and passes this rule.
    return page != 0;
}

bool OvDocumentController::canDuplicatePage(int page)
{
    return page != 0;
}

// With a title page, page 2 may go up but page 1 may not. Without one, page 1 has index 0 and may
// not, while page 2 has index 1 and may.
bool OvDocumentController::canMovePageUp(int page)
{
    // Judged by the page's place: the first page has nothing above it, and
    // the page after a title page may not go above the title page.
    return sceneIndexFromPage(page) > (titlePageActive() ? 1 : 0);
}

bool OvDocumentController::canMovePageDown(int page) const
{
    const OvDocumentProxy *document = OvDocumentContainer::selectedDocument();
    // Without a document the count is 0, so no page can move.
    return canMovePageDown(page, document ? document->pageCount() : 0);
}

bool OvDocumentController::canMovePageDown(int page, int pageCount)
{
    // The last page has nothing below it: of 4 pages, the one at index 3 fails 3 < 3. That is page
    // 3 with a title page and page 4 without. Page 0 without a title page gives index -1 and is
    // refused.
    const int index = sceneIndexFromPage(page);
    if (titlePageActive() && index == 0)
        return false;
    return index >= 0 && index < pageCount - 1;
}

void OvDocumentController::cut() {}
void OvDocumentController::copy() {}
void OvDocumentController::paste() {}
