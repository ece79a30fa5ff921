/*
 * Drives documents mode through its real tree, form and toolbar, on a fixture built anew for every
 * test. Tests make documents in named folders, select their rows, and read the result from the
 * buttons, the thumbnail grid or the board. Tree indexes belong to the source model, while the
 * view shows a sorted proxy, so they pass through viewIndex() before the view is asked about them.
 * Selecting a document's row loads its pages into the container behind the controller, and the
 * container's documentThumbnailsUpdated signal serves to count those reads. Settings outlive the
 * fixture, so tests that zoom reset the stored width.
 */
#include "DocumentsFixture.h"

#include "../OvModalAnswerer.h"
#include "documents/OvDocumentThumbnailWidget.h"
#include "documents/OvSceneThumbnailPixmap.h"
#include "documents/OvThumbnailTextItem.h"
#include "storage/OvThumbnailAdaptor.h"

#include <QComboBox>
#include <QGraphicsRectItem>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>
#include <QStandardPaths>
#include <QToolButton>

// Documents mode on the real tree: the form, sorting, which toolbar buttons
// a selection enables, the pages of the selected document, and opening a
// document or a page on the board.
class tst_OvDocumentController : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void formHasItsControls();
    void sortingKeepsTheFixedFolders_data();
    void sortingKeepsTheFixedFolders();
    void dateSortsNewestFirstUntilTheUserChooses();
    void buttonsFollowTheSelection_data();
    void buttonsFollowTheSelection();
    void selectionStaysInOneTopFolder();
    void pagesOfTheBoardsDocumentAreShown();
    void enteringReadsThePagesOnce();
    void gridReadsPicturesAtTheWidthShown();
    void versionDecidesWhetherToAsk_data();
    void versionDecidesWhetherToAsk();
    void modelPageIsNotOpened();
    void movedDocumentReloadsAtItsNextSelection();
    void foldingAndZoom();
    void exportMenuFollowsTheExporters();

private:
    QToolButton *button(const char *name) const;
    OvThumbnailWidget *thumbnails() const { return mFixture->documents->form()->thumbnailWidget; }

    std::unique_ptr<DocumentsFixture> mFixture;
};

void tst_OvDocumentController::initTestCase()
{
    // Comes before the settings are set up, because a standard path asked for earlier would be the
    // user's own.
    QStandardPaths::setTestModeEnabled(true);
    OvSettings::settings()->init();
}

void tst_OvDocumentController::init()
{
    mFixture.reset(new DocumentsFixture);
}

void tst_OvDocumentController::cleanup()
{
    // reset() in init() builds the new fixture before it deletes an old one. Emptying the pointer
    // here keeps two fixtures from ever existing side by side.
    mFixture.reset();
}

// Turns the names used in the test tables into the window's buttons. A name missing from the list
// gives null, so a name has to be added here before a test can use it.
QToolButton *tst_OvDocumentController::button(const char *name) const
{
    const OvMainWindow &w = mFixture->window;
    const QHash<QString, QToolButton *> buttons = {
        {"new document", w.documentNewDocumentButton}, {"new folder", w.documentNewFolderButton},
        {"import", w.documentImportButton},            {"export", w.documentExportButton},
        {"rename", w.documentRenameButton},            {"duplicate", w.documentDuplicateButton},
        {"delete", w.documentDeleteButton},            {"open", w.documentOpenButton},
        {"add to working", w.documentAddToWorkingDocumentButton}, {"add", w.documentAddButton}};
    return buttons.value(name);
}

void tst_OvDocumentController::formHasItsControls()
{
    Ui_documents *form = mFixture->documents->form();
    QWidget *screen = mFixture->documents->controlView();
    // The widgets are found by object name, so renaming one in the form fails here, with the
    // missing name as the message.
    for (const char *name : {"topWidget", "splitter", "topLeftWidget", "collapseAll", "expandAll", "sortKind",
                             "sortOrder", "documentTreeView", "topRightFrame", "thumbnailWidget",
                             "bottomRightFrame", "documentZoomSlider"})
        QVERIFY2(screen->findChild<QWidget *>(name), name);
    QCOMPARE(screen->windowTitle(), QString("Olvane Documents"));
    QStringList kinds;
    for (int i = 0; i < form->sortKind->count(); ++i)
        kinds << form->sortKind->itemText(i);
    // The positions matter as well as the texts: the sorting tests pass them as the kind, so 0
    // means no sort and 2 the update date.
    QCOMPARE(kinds, QStringList({"Select a sort", "Creation date", "Update date", "Alphabetical order"}));
    QCOMPARE(form->sortOrder->itemText(1), QString("Descending order"));
    QCOMPARE(form->documentZoomSlider->minimum(), 50);
    QCOMPARE(form->documentZoomSlider->singleStep(), 10);
    QCOMPARE(form->documentZoomSlider->value(), 150);
    // Slider and grid must agree from the start, before any slider movement has passed a value on.
    QCOMPARE(form->thumbnailWidget->thumbnailWidth(), 150.0);
    QVERIFY(!form->collapseAll->icon().isNull());
    QVERIFY(!form->expandAll->icon().isNull());
    // No sort is chosen yet, so there is no order to offer.
    QVERIFY(form->sortOrder->isHidden());
}

void tst_OvDocumentController::sortingKeepsTheFixedFolders_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("order");
    for (int kind = 0; kind < 4; ++kind) {
        for (int order = 0; order < 2; ++order)
            QTest::addRow("kind %d order %d", kind, order) << kind << order;
    }
}

void tst_OvDocumentController::sortingKeepsTheFixedFolders()
{
    QFETCH(int, kind);
    QFETCH(int, order);
    mFixture->makeDocument("Zebra", "z");
    mFixture->makeDocument("Apple", "a");
    // The order is set before the kind, so choosing the kind has to cope with an order that is
    // already there.
    mFixture->documents->onSortOrderChanged(order);
    mFixture->documents->onSortKindChanged(kind);
    OvSortFilterProxyModel *sorted = mFixture->sorted();
    QStringList top;
    for (int row = 0; row < sorted->rowCount(); ++row)
        top << sorted->mapToSource(sorted->index(row, 0)).data().toString();
    // A plain sort would break this order: by name, Models comes before My documents, and
    // descending would put the Trash first. The new folders do not appear, as they lie below My
    // documents.
    QCOMPARE(top, QStringList({"My documents", "Models", "Trash"}));
    QCOMPARE(!mFixture->documents->form()->sortOrder->isHidden(), kind != 0);
}

void tst_OvDocumentController::dateSortsNewestFirstUntilTheUserChooses()
{
    OvDocumentProxy *old = mFixture->makeDocument("Dates", "Old");
    OvDocumentProxy *recent = mFixture->makeDocument("Dates", "Recent");
    // Both documents were made moments apart, so the dates are written by hand to put them clearly
    // in order.
    old->setMetaData(OvDocumentProxy::updatedAtKey, "2001-01-01T10:00:00Z");
    recent->setMetaData(OvDocumentProxy::updatedAtKey, "2020-01-01T10:00:00Z");
    const QModelIndex folder = mFixture->viewIndex(mFixture->folder("Dates"));
    OvSortFilterProxyModel *sorted = mFixture->sorted();
    Ui_documents *form = mFixture->documents->form();
    // Reads the rows afresh at each call, so the same lambda shows the order after every change of
    // sort.
    const auto names = [&] {
        QStringList list;
        for (int row = 0; row < sorted->rowCount(folder); ++row)
            list << sorted->index(row, 0, folder).data().toString();
        return list;
    };

    // No order has been chosen yet, so a date kind brings its own: descending, with 2020 ahead of
    // 2001.
    mFixture->documents->onSortKindChanged(2);
    QCOMPARE(form->sortOrder->currentText(), QString("Descending order"));
    QCOMPARE(names(), QStringList({"Recent", "Old"}));
    // The date column sorted by is shown and the other one stays hidden.
    QVERIFY(!mFixture->view()->isColumnHidden(2));
    QVERIFY(mFixture->view()->isColumnHidden(1));

    // The box is set and the handler then called directly, which together stand for a choice by
    // the user.
    form->sortOrder->setCurrentIndex(0);
    mFixture->documents->onSortOrderChanged(0);
    QCOMPARE(names(), QStringList({"Old", "Recent"}));
    // The user's order holds for a later kind.
    form->sortKind->setCurrentIndex(1);
    // The first date sort switched to descending by itself. After the user's choice this one must
    // not, so the order stays ascending.
    mFixture->documents->onSortKindChanged(1);
    QCOMPARE(form->sortOrder->currentText(), QString("Ascending order"));
    QCOMPARE(mFixture->sorted()->sortOrder(), Qt::AscendingOrder);

    mFixture->documents->onSortKindChanged(0);
    QVERIFY(form->sortOrder->isHidden());
    // Going back to no sort also returns to the first column, so the date column no longer decides
    // the order.
    QCOMPARE(sorted->sortColumn(), 0);
}

// Each row names a selection, the buttons it enables, and the text and icon the delete button then
// shows. Buttons not listed must be disabled, so a button that becomes available has to be added
// to every row it applies to.
void tst_OvDocumentController::buttonsFollowTheSelection_data()
{
    QTest::addColumn<QString>("selection");
    QTest::addColumn<QStringList>("enabled");
    QTest::addColumn<QString>("deleteText");
    QTest::addColumn<QString>("deleteIcon");

    const QString trashIcon = ":/images/trash.png";
    const QString deleteIcon = ":/images/toolbar/deleteDocument.png";
    // An empty face: the delete button keeps the one it had.
    QTest::newRow("two documents") << "two documents" << QStringList({"delete"}) << "Trash" << trashIcon;
    QTest::newRow("the Trash") << "trash" << QStringList({"delete"}) << "Empty" << deleteIcon;
    // Delete is offered for this fixed folder, but it empties it; rename stays off.
    QTest::newRow("Untitled documents")
        << "untitled" << QStringList({"new document", "new folder", "export", "delete", "import"}) << "Empty"
        << trashIcon;
    QTest::newRow("a document of My documents")
        << "my document"
        << QStringList({"new document", "new folder", "export", "rename", "duplicate", "delete", "open", "add",
                        "import"})
        << "Trash" << trashIcon;
    // Compared with one's own document, a model can be neither duplicated, opened nor added, and
    // no new document can be made beside it.
    QTest::newRow("a document of Models")
        << "model" << QStringList({"new folder", "export", "rename", "delete", "import"}) << "Trash" << trashIcon;
    QTest::newRow("a document in the Trash") << "trashed" << QStringList({"delete"}) << "Delete" << deleteIcon;
    QTest::newRow("a folder") << "folder"
                              << QStringList({"new document", "new folder", "export", "rename", "delete", "import"})
                              << "Trash" << trashIcon;
    // Pages 1 and 2 are selected here too. The title page among them is enough to switch off
    // duplicate and delete, which the next row has on.
    QTest::newRow("pages with the title page")
        << "title page"
        << QStringList({"new document", "new folder", "export", "rename", "open", "add to working", "add", "import"})
        << "Trash" << trashIcon;
    QTest::newRow("pages after the title page")
        << "pages"
        << QStringList({"new document", "new folder", "export", "rename", "duplicate", "delete", "open",
                        "add to working", "add", "import"})
        << "Trash" << trashIcon;
}

void tst_OvDocumentController::buttonsFollowTheSelection()
{
    QFETCH(QString, selection);
    QFETCH(QStringList, enabled);
    QFETCH(QString, deleteText);
    QFETCH(QString, deleteIcon);

    // Scene index 0 is a title page only while this is on; without it the "title page" row would
    // select three ordinary pages.
    OvSettings::settings()->dockPaletteTeacherGuideActivatePageZero->set(true);
    OvDocumentTreeModel *tree = DocumentsFixture::tree();
    OvDocumentProxy *mine = mFixture->makeDocument("Maths", "Mine", 3);
    OvDocumentProxy *other = mFixture->makeDocument("Maths", "Other");
    OvDocumentProxy *model = mFixture->makeDocument("Models/Lessons", "Model");
    OvDocumentProxy *trashed = mFixture->makeDocument("_Trash:", "Old");
    // Puts another document on the board, so that "Mine" is not the one being worked on when its
    // pages are selected.
    mFixture->board.activateDocumentScene(other, 0);
    QToolButton *remove = button("delete");
    // A face the two-row selection must leave alone.
    remove->setText("Trash");
    remove->setIcon(QIcon(":/images/trash.png"));

    OvDocumentController *documents = mFixture->documents;
    // The indexes are taken after all documents are made, because a plain QModelIndex is not kept
    // up to date when rows are inserted.
    const QHash<QString, QModelIndex> rows = {
        {"trash", tree->trashIndex()}, {"untitled", tree->untitledDocumentsIndex()},
        {"my document", tree->indexForProxy(mine)}, {"model", tree->indexForProxy(model)},
        {"trashed", tree->indexForProxy(trashed)}, {"folder", mFixture->folder("Maths")}};
    if (selection == "two documents") {
        mFixture->select({tree->indexForProxy(mine), tree->indexForProxy(other)});
    } else if (selection == "title page" || selection == "pages") {
        mFixture->select({tree->indexForProxy(mine)});
        QCOMPARE(thumbnails()->graphicsItems().size(), 3);
        if (selection == "title page")
            thumbnails()->selectThumbnailAt(0);
        // The second argument adds to the selection instead of replacing it. The "title page" row
        // ends with pages 0, 1 and 2 selected, the "pages" row with 1 and 2.
        thumbnails()->selectThumbnailAt(1, selection == "title page");
        thumbnails()->selectThumbnailAt(2, true);
        // The buttons depend on whether a tree row or a page was selected last, so this must hold
        // before the page rows mean anything.
        QCOMPARE(documents->lastSelectedElementType(), OvDocumentController::PageSelected);
    } else {
        mFixture->select({rows.value(selection)});
    }
    documents->updateActions();

    QStringList on;
    for (const char *name : {"new document", "new folder", "import", "export", "rename", "duplicate", "delete",
                             "open", "add to working", "add"}) {
        if (button(name)->isEnabled())
            on << name;
    }
    // The tables list the buttons in another order than the loop above, so both lists are sorted
    // and only their contents count.
    std::sort(on.begin(), on.end());
    std::sort(enabled.begin(), enabled.end());
    QCOMPARE(on, enabled);
    QCOMPARE(remove->text(), deleteText);
    QCOMPARE(remove->icon().cacheKey() != 0, true);
    // QIcon has no comparison of its own, and two icons made from one file have different cache
    // keys, so the drawn images are compared.
    QCOMPARE(remove->icon().pixmap(16).toImage(), QIcon(deleteIcon).pixmap(16).toImage());
}

void tst_OvDocumentController::selectionStaysInOneTopFolder()
{
    OvDocumentTreeModel *tree = DocumentsFixture::tree();
    const QModelIndex mine = tree->indexForProxy(mFixture->makeDocument("Maths", "Mine"));
    const QModelIndex model = tree->indexForProxy(mFixture->makeDocument("Models/Lessons", "Model"));
    const QModelIndex folder = mFixture->folder("Maths");

    // The two rows lie under different top folders. The one selected last stays and the earlier
    // one is dropped.
    mFixture->select({mine, model});
    QCOMPARE(mFixture->documents->selectedTreeIndexes(), QModelIndexList({model}));
    // The qualified call reads the container's document, which must follow the row that is left.
    QCOMPARE(mFixture->documents->OvDocumentContainer::selectedDocument(), tree->proxyForIndex(model));
    QVERIFY(!mFixture->view()->selectionModel()->isSelected(mFixture->viewIndex(mine)));
    // A folder and something inside it are never selected together.
    mFixture->select({folder, mine});
    // Here the later row loses: the folder already covers the document inside it.
    QCOMPARE(mFixture->documents->selectedTreeIndexes(), QModelIndexList({folder}));
}

void tst_OvDocumentController::pagesOfTheBoardsDocumentAreShown()
{
    OvSettings::settings()->dockPaletteTeacherGuideActivatePageZero->set(true);
    OvDocumentProxy *document = mFixture->makeDocument("Maths", "Shown", 4);
    // The board shows the third page, so a selection that merely fell on the first page would be
    // noticed.
    mFixture->board.activateDocumentScene(document, 2);
    mFixture->controller->showDocument();

    OvDocumentController *documents = mFixture->documents;
    QCOMPARE(documents->firstSelectedTreeDocument(), document);
    QCOMPARE(mFixture->view()->currentIndex(), mFixture->viewIndex(DocumentsFixture::tree()->indexForProxy(document)));
    QStringList labels;
    // Pictures and labels share the scene, so the cast picks out the labels; ascending order lists
    // the items from the bottom of the stack up.
    for (QGraphicsItem *item : thumbnails()->scene()->items(Qt::AscendingOrder)) {
        if (auto *label = dynamic_cast<OvThumbnailTextItem *>(item))
            labels << label->toPlainText();
    }
    // With the title page on, numbers follow the scene index, so four pages end at "Page 3".
    QCOMPARE(labels, QStringList({"Title page", "Page 1", "Page 2", "Page 3"}));
    const QList<QGraphicsItem *> selected = thumbnails()->selectedThumbnails();
    QCOMPARE(selected.size(), 1);
    QCOMPARE(dynamic_cast<OvSceneThumbnailPixmap *>(selected.first())->sceneIndex(), 2);
    // Showing the board's page is no choice of the user's.
    QVERIFY(documents->lastSelectedElementType() != OvDocumentController::PageSelected);
}

// Every entry into the mode reads the pictures of the document's pages once,
// and afresh: a page changed on the board in between shows as changed.
// Shown at most half as wide as stored, the pictures are read half as wide;
// a zoom past that reads them again whole, once.
void tst_OvDocumentController::gridReadsPicturesAtTheWidthShown()
{
    OvDocumentProxy *document = mFixture->makeDocument("Maths", "Narrow", 2);
    OvDocumentController *documents = mFixture->documents;
    QSlider *slider = documents->form()->documentZoomSlider;
    thumbnails()->resize(900, 300);
    // Brings the slider's maximum in line with the new width. At 900 it reaches 400, so the 200
    // and 300 set below are not cut down.
    documents->thumbnailViewResized();
    // Set before the document is loaded, because the width shown at that time decides how wide the
    // pictures are read.
    slider->setValue(150);
    documents->setDocument(document);
    QCOMPARE(documents->pageAt(1)->width(), OvThumbnailAdaptor::thumbnailWidth / 2);
    // Created after the first load, so it counts only the reads that zooming causes.
    QSignalSpy reads(documents, &OvDocumentContainer::documentThumbnailsUpdated);
    slider->setValue(200);
    QCOMPARE(reads.count(), 0);
    thumbnails()->selectThumbnailAt(1);
    // 200 still fitted within half the stored width; 300 does not, so the narrow pictures no
    // longer suffice.
    slider->setValue(300);
    QCOMPARE(reads.count(), 1);
    QCOMPARE(documents->pageAt(1)->width(), OvThumbnailAdaptor::thumbnailWidth);
    QCOMPARE(thumbnails()->graphicsItems().size(), 2);
    // The grid built again keeps the page the user had chosen.
    QCOMPARE(thumbnails()->selectedThumbnails(), QList<QGraphicsItem *>{thumbnails()->graphicsItems().at(1)});
    // Zooming back out keeps the full pictures, so moving the slider to and fro costs no further
    // reads.
    slider->setValue(150);
    QCOMPARE(reads.count(), 1);
    OvSettings::settings()->documentThumbnailWidth->reset();
}

void tst_OvDocumentController::enteringReadsThePagesOnce()
{
    OvDocumentProxy *document = mFixture->makeDocument("Maths", "Entered", 3);
    mFixture->board.activateDocumentScene(document, 1);
    OvDocumentController *documents = mFixture->documents;
    QImage firstPicture;
    // The first round keeps a picture of the page and then changes the page on the board; the
    // second must read it again.
    for (int entry = 0; entry < 2; ++entry) {
        QSignalSpy reads(documents, &OvDocumentContainer::documentThumbnailsUpdated);
        mFixture->controller->showDocument();
        // Entering both selects the document and shows its pages, yet these steps together may
        // cause only one read.
        QCOMPARE(reads.count(), 1);
        QCOMPARE(documents->selectedDocument(), document);
        QCOMPARE(documents->pageCount(), 3);
        QCOMPARE(thumbnails()->graphicsItems().size(), 3);
        if (entry == 0) {
            // Kept as an image of its own, since the next entry replaces the container's pixmaps.
            firstPicture = documents->pageAt(1)->toImage();
            mFixture->controller->showBoard();
            // Large and black, centred on the scene's origin, so the thumbnail must differ even at
            // a small size.
            auto *mark = new QGraphicsRectItem(-200, -150, 400, 300);
            mark->setBrush(Qt::black);
            mFixture->board.activeScene()->addItem(mark, true);
            // Nothing here saves the page, so entering the mode must itself see to an up-to-date
            // picture.
            mFixture->board.activeScene()->setModified(true);
        }
    }
    QVERIFY(documents->pageAt(1)->toImage() != firstPicture);
}

// The rule is no simple comparison of size: 4.0 asks although 4.1 does not. A document without a
// version opens without a question, while a version that cannot be read as numbers asks.
void tst_OvDocumentController::versionDecidesWhetherToAsk_data()
{
    QTest::addColumn<QString>("version");
    QTest::addColumn<bool>("asks");
    QTest::newRow("none") << "" << false;
    QTest::newRow("4.7.0") << "4.7.0" << false;
    QTest::newRow("4.1") << "4.1" << false;
    // Guards against matching by the first characters, which would take 4.10 for 4.1.
    QTest::newRow("4.10") << "4.10" << true;
    QTest::newRow("4.0") << "4.0" << true;
    QTest::newRow("5.1") << "5.1" << true;
    QTest::newRow("not a number") << "4.x" << true;
}

void tst_OvDocumentController::versionDecidesWhetherToAsk()
{
    QFETCH(QString, version);
    QFETCH(bool, asks);
    OvDocumentProxy *board = mFixture->makeDocument("Maths", "Board");
    OvDocumentProxy *document = mFixture->makeDocument("Maths", "Versioned");
    document->setMetaData(OvDocumentProxy::versionKey, version);
    // Another document is opened first, so that a refusal has something to leave in place on the
    // board.
    mFixture->board.activateDocumentScene(board, 0);
    mFixture->controller->showDocument();
    mFixture->select({DocumentsFixture::tree()->indexForProxy(document)});

    QString asked;
    // Must exist before openSelectedItem() is called, since that call does not return until the
    // message box is answered. The text is kept first, and stays empty if no box appears.
    OvModalAnswerer<QMessageBox> answerer([&](QMessageBox *box) {
        asked = box->text();
        for (QAbstractButton *choice : box->buttons()) {
            // The button is found by its exact caption, so a changed caption would leave the box
            // unanswered.
            if (choice->text() == "No")
                choice->click();
        }
    });
    mFixture->documents->openSelectedItem();
    QCOMPARE(!asked.isEmpty(), asks);
    if (asks) {
        QVERIFY2(asked.contains("a newer version of Tremando (" + version + ")"), qPrintable(asked));
        QVERIFY(asked.contains("'Versioned'"));
        // Answering No leaves everything as it was: the same document on the board, and still
        // documents mode.
        QCOMPARE(mFixture->board.selectedDocument(), board);
        QCOMPARE(mFixture->controller->mainMode(), OvApplicationController::Document);
    } else {
        QCOMPARE(mFixture->board.selectedDocument(), document);
        QCOMPARE(mFixture->controller->mainMode(), OvApplicationController::Board);
    }
}

void tst_OvDocumentController::modelPageIsNotOpened()
{
    OvDocumentProxy *board = mFixture->makeDocument("Maths", "Board");
    OvDocumentProxy *model = mFixture->makeDocument("Models/Lessons", "Model", 2);
    mFixture->board.activateDocumentScene(board, 0);
    mFixture->controller->showDocument();
    mFixture->select({DocumentsFixture::tree()->indexForProxy(model)});
    // The pages of a model are shown like any others; only opening them is refused.
    QCOMPARE(thumbnails()->graphicsItems().size(), 2);

    QGraphicsItem *page = thumbnails()->graphicsItems().at(1);
    // The handler is called directly with the item and its scene index, which must belong
    // together.
    mFixture->documents->thumbnailPageDoubleClicked(page, 1);
    QCOMPARE(mFixture->shownMessage(), QString("The model documents are not editable. Copy it to \"My documents\" "
                                               "to be able to work with"));
    QCOMPARE(mFixture->board.selectedDocument(), board);
    QCOMPARE(mFixture->controller->mainMode(), OvApplicationController::Document);

    // A page of one's own opens at that page.
    OvDocumentProxy *mine = mFixture->makeDocument("Maths", "Mine", 3);
    mFixture->select({DocumentsFixture::tree()->indexForProxy(mine)});
    mFixture->documents->thumbnailPageDoubleClicked(thumbnails()->graphicsItems().at(2), 2);
    QCOMPARE(mFixture->board.selectedDocument(), mine);
    // Opening goes to the page that was double-clicked, not to the document's first page.
    QCOMPARE(mFixture->board.activeSceneIndex(), 2);
    QCOMPARE(mFixture->controller->mainMode(), OvApplicationController::Board);
}

void tst_OvDocumentController::movedDocumentReloadsAtItsNextSelection()
{
    OvDocumentProxy *document = mFixture->makeDocument("Maths", "Moved", 2);
    const QModelIndex row = DocumentsFixture::tree()->indexForProxy(document);
    mFixture->select({row});
    OvDocumentController *documents = mFixture->documents;
    QCOMPARE(documents->OvDocumentContainer::selectedDocument(), document);

    QSignalSpy reloads(documents, &OvDocumentContainer::documentThumbnailsUpdated);
    // Selecting the document already shown reads nothing, which gives the baseline for the move
    // below.
    mFixture->select({row});
    QCOMPARE(reloads.count(), 0);
    // The same index serves as old and new place, so nothing really moves and the notice alone
    // must cause the later reload.
    documents->currentIndexMoved(row, row);
    // The very same proxy stays current.
    QCOMPARE(documents->OvDocumentContainer::selectedDocument(), document);
    mFixture->select({row});
    QCOMPARE(reloads.count(), 1);
    // The pending reload is used up by one selection; this one is again without effect.
    mFixture->select({row});
    QCOMPARE(reloads.count(), 1);
}

void tst_OvDocumentController::foldingAndZoom()
{
    OvDocumentTreeModel *tree = DocumentsFixture::tree();
    // Nested two folders deep, so that expanding has to reach below the first level.
    mFixture->makeDocument("Maths/Algebra", "Deep");
    mFixture->makeDocument("Models/Lessons", "Model");
    OvDocumentTreeView *view = mFixture->view();
    mFixture->documents->expandAll();
    QVERIFY(view->isExpanded(mFixture->viewIndex(mFixture->folder("Maths/Algebra"))));
    QVERIFY(view->isExpanded(mFixture->viewIndex(tree->modelsIndex())));
    mFixture->documents->collapseAll();
    // Folding everything still leaves My documents and Untitled documents open, while the folders
    // beside and below them close.
    QVERIFY(view->isExpanded(mFixture->viewIndex(tree->myDocumentsIndex())));
    QVERIFY(view->isExpanded(mFixture->viewIndex(tree->untitledDocumentsIndex())));
    QVERIFY(!view->isExpanded(mFixture->viewIndex(mFixture->folder("Maths"))));
    QVERIFY(!view->isExpanded(mFixture->viewIndex(tree->modelsIndex())));
    // Animation must be on once the folding is done, whatever expandAll() and collapseAll() do
    // with it meanwhile.
    QVERIFY(view->isAnimated());

    QSlider *slider = mFixture->documents->form()->documentZoomSlider;
    thumbnails()->resize(300, 300);
    mFixture->documents->thumbnailViewResized();
    // The maximum follows the grid's width, so a thumbnail cannot be wider than its view, but
    // stops at 400: a width of 300 gives 300, while 900 gives 400.
    QCOMPARE(slider->maximum(), 300);
    thumbnails()->resize(900, 300);
    mFixture->documents->thumbnailViewResized();
    QCOMPARE(slider->maximum(), 400);
    // Moving the slider reaches both the grid and the stored setting at once, without a separate
    // save.
    slider->setValue(220);
    QCOMPARE(thumbnails()->thumbnailWidth(), 220.0);
    QCOMPARE(OvSettings::settings()->documentThumbnailWidth->get().toInt(), 220);
    OvSettings::settings()->documentThumbnailWidth->reset();
}

void tst_OvDocumentController::exportMenuFollowsTheExporters()
{
    QToolButton *exportButton = button("export");
    QVERIFY(exportButton->menu());
    // The button has no action of its own: a click opens the menu straight away.
    QCOMPARE(exportButton->popupMode(), QToolButton::InstantPopup);
    QCOMPARE(exportButton->objectName(), QString("ovButtonMenu"));
    // The actions are fetched once and used for both rows below, so updateActions() may only
    // switch them on or off, not build the menu again.
    const QList<QAction *> entries = exportButton->menu()->actions();
    const QList<OvExportAdaptor *> exporters = OvDocumentManager::instance()->exportAdaptors();
    // Entries and exporters are matched by position in the loop below, so the counts must agree
    // first.
    QCOMPARE(entries.size(), exporters.size());
    QVERIFY(!entries.isEmpty());

    // An exporter of one document refuses a folder.
    OvDocumentTreeModel *tree = DocumentsFixture::tree();
    OvDocumentProxy *document = mFixture->makeDocument("Maths", "Lesson");
    for (const QModelIndex &row : {mFixture->folder("Maths"), tree->indexForProxy(document)}) {
        mFixture->select({row});
        mFixture->documents->updateActions();
        for (int i = 0; i < entries.size(); ++i) {
            QCOMPARE(entries.at(i)->text(), exporters.at(i)->displayName());
            QCOMPARE(exporters.at(i)->associatedAction(), entries.at(i));
            // The exporter itself decides whether it applies to the row, and the menu must give
            // the same answer for the folder and for the document.
            QCOMPARE(entries.at(i)->isEnabled(), exporters.at(i)->appliesTo(row));
        }
    }
}

QTEST_MAIN(tst_OvDocumentController)
#include "tst_OvDocumentController.moc"
