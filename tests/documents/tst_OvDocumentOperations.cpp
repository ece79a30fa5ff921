/*
 * Drives the documents controller through the calls behind its toolbar and checks the result in
 * the tree, on the board, on the page grid and in the stored files. Qt Test runs init() and
 * cleanup() around each case, so a case gets a new DocumentsFixture, while the repository and the
 * Trash are shared by the whole run. A case makes its documents, selects them through the fixture,
 * sets up an answerer and then calls the controller. The answerer has to exist before that call,
 * because a modal question is answered while the call is still running. The board's document and
 * the tree's current mark are separate states, and many cases check where each one ends up.
 */
#include "DocumentsFixture.h"

#include "../OvModalAnswerer.h"
#include "../OvTypeFileName.h"
#include "documents/OvDocumentNavigator.h"
#include "documents/OvDocumentThumbnailWidget.h"
#include "documents/OvDocumentTreeNode.h"
#include "documents/OvSceneThumbnailNavigPixmap.h"
#include "documents/OvSceneThumbnailPixmap.h"
#include "documents/OvThumbnailEntry.h"
#include "documents/OvDocumentReplaceDialog.h"
#include "importexport/OvExportDocumentSetAdaptor.h"
#include "palettes/OvLineEdit.h"
#include "storage/OvMetadataDcSubsetAdaptor.h"
#include "storage/OvThumbnailAdaptor.h"

#include <QAbstractButton>
#include <QFileDialog>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QMessageBox>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>

// What the documents toolbar does to folders, documents, the Trash and
// pages, on the real tree and repository; the questions are answered as a
// user would.
class tst_OvDocumentOperations : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs the private slots in the order they are declared here, so moving a line changes
    // what the shared repository and Trash hold when a case starts.
    void initTestCase();
    void init();
    void cleanup();
    void newFoldersAndDocumentsLandInTheSelectedFolder();
    void trashingTheCurrentDocumentMovesTheMark();
    void trashingTheLastDocumentMakesANewOne();
    void answeringNoChangesNothing();
    void deletingTheBoardsDocumentForGood();
    void emptyingTheTrashStaysInTheRepository();
    void duplicatingADocument();
    void duplicatingPagesSelectsAfterTheCopies();
    void removingPagesSelectsTheFirstSurvivor();
    void movingAPage();
    void addingPagesToTheBoardsDocument();
    void cancelledDialogsKeepTheRememberedFolders();
    void fileNoImporterTakesChangesNothing();
    void documentSetReplacesTheDocumentOfItsName();
    void secondExportEntryRunsTheSecondExporter();
    void deleteButtonOnPagesAsksTwice();
    void emptyingModelsWithTheCurrentDocument();
    // Last: it empties My documents, which the other cases use.
    void emptyingMyDocumentsLeavesOneNewDocument();

private:
    // Answers the next question with Yes (or No), keeping its text.
    struct Answer
    {
        // The callback captures this and writes into title and text, so an Answer has to stay
        // where it was built until the question has been put. Buttons are found by their English
        // text. If no question comes, title and text stay empty, which is how a case can tell that
        // nothing was asked.
        explicit Answer(bool yes = true)
            : answerer([this, yes](QMessageBox *box) {
                title = box->windowTitle();
                text = box->text();
                for (QAbstractButton *choice : box->buttons()) {
                    if (choice->text() == (yes ? "Yes" : "No"))
                        choice->click();
                }
            })
        {
        }
        QString title;
        QString text;
        // Declared after title and text, so it is built after them and destroyed before them, and
        // its callback cannot write into strings that are gone.
        OvModalAnswerer<QMessageBox> answerer;
    };

    // Looks the index up anew on each call. Cases rely on this after a move, when an index kept
    // from before may no longer point at the document.
    QModelIndex treeIndex(OvDocumentProxy *document) const { return DocumentsFixture::tree()->indexForProxy(document); }
    QStringList childNames(const QModelIndex &folder) const { return DocumentsFixture::tree()->nodeNameList(folder); }
    OvThumbnailWidget *thumbnails() const { return mFixture->documents->form()->thumbnailWidget; }
    void selectPages(OvDocumentProxy *document, const QList<int> &pages);
    // Page indexes count from 0 and come in the order the grid hands out its selection; they are
    // not sorted here. The cases compare it with lists of one page, where the order does not
    // matter.
    QList<int> selectedPages() const;

    std::unique_ptr<DocumentsFixture> mFixture;
};

void tst_OvDocumentOperations::initTestCase()
{
    // Comes before the settings are set up, so that standard paths looked up from here on are the
    // test locations and not the user's own.
    QStandardPaths::setTestModeEnabled(true);
    OvSettings::settings()->init();
}

void tst_OvDocumentOperations::init()
{
    // Set before the fixture is built and again for each case. movingAPage depends on it: with the
    // title page on, page 0 may not be moved.
    OvSettings::settings()->dockPaletteTeacherGuideActivatePageZero->set(true);
    mFixture.reset(new DocumentsFixture);
    mFixture->controller->showDocument();
    // The user works in the tree: what is selected there is what the
    // buttons act on.
    QApplication::setActiveWindow(&mFixture->window);
    mFixture->view()->setFocus();
    QTRY_VERIFY(mFixture->view()->hasFocus());
}

void tst_OvDocumentOperations::cleanup()
{
    // Dropped here rather than left to the next init(): reset(new ...) builds the new fixture
    // before it deletes the old one, whose destructor would then null the
    // OvApplication::documentController the new one had just set.
    mFixture.reset();
}

// Brings the controller into the state where its actions apply to pages: the document is selected
// in the tree, the grid has the focus and the given pages are selected. A failed check in here
// returns only from this helper; the failure is recorded, but the calling case runs on.
void tst_OvDocumentOperations::selectPages(OvDocumentProxy *document, const QList<int> &pages)
{
    mFixture->select({treeIndex(document)});
    // The qualified name calls the version of OvDocumentContainer directly, whatever a derived
    // class may override.
    QCOMPARE(mFixture->documents->OvDocumentContainer::selectedDocument(), document);
    thumbnails()->setFocus();
    QTRY_VERIFY(thumbnails()->hasFocus());
    thumbnails()->scene()->clearSelection();
    for (int page : pages)
        thumbnails()->selectThumbnailAt(page, true);
    // Reports the new selection to the controller directly, so the next line can already expect
    // PageSelected. That state makes deleteSelectedItem() and duplicateSelectedItem() work on
    // pages instead of on the document.
    mFixture->documents->pageSelectionChanged();
    QCOMPARE(mFixture->documents->lastSelectedElementType(), OvDocumentController::PageSelected);
}

QList<int> tst_OvDocumentOperations::selectedPages() const
{
    QList<int> pages;
    for (QGraphicsItem *item : thumbnails()->selectedThumbnails())
        pages << dynamic_cast<OvSceneThumbnailPixmap *>(item)->sceneIndex();
    return pages;
}

void tst_OvDocumentOperations::newFoldersAndDocumentsLandInTheSelectedFolder()
{
    OvDocumentProxy *inside = mFixture->makeDocument("Maths", "Inside");
    const QModelIndex maths = mFixture->folder("Maths");

    // With a document selected, the new folder goes into that document's parent; with the folder
    // itself selected, it goes inside. Both therefore land in Maths, and the second becomes "New
    // Folder 1" because the plain name is taken.
    mFixture->select({treeIndex(inside)});
    mFixture->documents->createNewDocumentGroup();
    mFixture->select({maths});
    mFixture->documents->createNewDocumentGroup();
    QStringList names = childNames(maths);
    QVERIFY2(names.contains("New Folder") && names.contains("New Folder 1"), qPrintable(names.join(',')));

    // A document selected: the new one lands beside it, not inside it.
    mFixture->select({treeIndex(inside)});
    mFixture->documents->createNewDocument();
    // createNewDocument() is not asked for a result: the new document is the one that now carries
    // the tree's current mark.
    OvDocumentProxy *made = DocumentsFixture::tree()->currentNode()->proxyData();
    QVERIFY(made && made != inside);
    QCOMPARE(treeIndex(made).parent(), maths);
    QCOMPARE(mFixture->board.selectedDocument(), made);
    QVERIFY(DocumentsFixture::tree()->newDocuments().contains(made));
    // Page files are numbered from 0 with three digits, so this is the first page. It must be on
    // disk already, not only in the tree.
    QVERIFY(QFileInfo::exists(made->persistencePath() + "/page000.svg"));
}

void tst_OvDocumentOperations::trashingTheCurrentDocumentMovesTheMark()
{
    OvDocumentProxy *above = mFixture->makeDocument("Trashing", "Above");
    OvDocumentProxy *first = mFixture->makeDocument("Trashing", "First");
    OvDocumentProxy *second = mFixture->makeDocument("Trashing", "Second");
    mFixture->board.activateDocumentScene(first, 0);
    // The board's document and the tree's mark are set one by one. Both start at first, so that
    // the checks below can show them parting.
    DocumentsFixture::tree()->setCurrentDocument(first);
    mFixture->select({treeIndex(first), treeIndex(second)});

    Answer answer;
    mFixture->documents->deleteSelectedItem();
    QCOMPARE(answer.title, QString("Move to trash"));
    QCOMPARE(answer.text,
             QString("This is an reversible action!\n\nAre you sure you want to move to trash 2 document(s)?"));
    OvDocumentTreeModel *tree = DocumentsFixture::tree();
    QVERIFY(tree->inTrash(treeIndex(first)));
    QVERIFY(tree->inTrash(treeIndex(second)));
    // second lies next to first but is on its way to the Trash too, so the mark has to pass it
    // over and go to above, the one document left in the folder.
    QCOMPARE(tree->currentNode()->proxyData(), above);
    // Only the mark moves: the board keeps what it shows, and the documents
    // stay on disk.
    QCOMPARE(mFixture->board.selectedDocument(), first);
    QVERIFY(QFileInfo::exists(first->persistencePath()));
    QVERIFY(first->metaData(OvDocumentProxy::subjectKey).toString().contains("_Trash:"));

    // Dragged back out of the Trash it comes back whole.
    tree->moveIndex(treeIndex(first), mFixture->folder("Trashing"));
    QCOMPARE(treeIndex(first).parent(), mFixture->folder("Trashing"));
    QCOMPARE(first->pageCount(), 1);
    // Read back from disk, not from the proxy, to show that the move rewrote the stored metadata.
    // In the fixture named Case 2 the expected subject is "MyDocuments/Case 2/Trashing".
    QCOMPARE(OvMetadataDcSubsetAdaptor::load(first->persistencePath()).value(OvDocumentProxy::subjectKey).toString(),
             "MyDocuments/" + mFixture->path("Trashing"));
}

void tst_OvDocumentOperations::trashingTheLastDocumentMakesANewOne()
{
    // Alone in Models: nothing above or below it qualifies.
    OvDocumentProxy *alone = mFixture->makeDocument("Models", "Alone");
    OvDocumentTreeModel *tree = DocumentsFixture::tree();
    // Counts down because moveIndex() takes rows out: the rows still to be visited keep their
    // numbers. The folder that holds alone is left in place, everything else in Models goes to the
    // Trash.
    for (int row = tree->rowCount(tree->modelsIndex()) - 1; row >= 0; --row) {
        const QModelIndex other = tree->index(row, 0, tree->modelsIndex());
        if (!tree->isDescendantOf(treeIndex(alone), other) && other != treeIndex(alone))
            tree->moveIndex(other, tree->trashIndex());
    }
    mFixture->board.activateDocumentScene(alone, 0);
    tree->setCurrentDocument(alone);
    // The Trash itself would offer its documents: send the folder holding it.
    const QModelIndex folder = treeIndex(alone).parent();
    QVERIFY(folder != tree->modelsIndex());
    // Called directly rather than through deleteSelectedItem(), so no question is expected and no
    // Answer is set up.
    mFixture->documents->sendIndexToTrash(folder, tree);
    OvDocumentProxy *made = tree->currentNode()->proxyData();
    QVERIFY(made && made != alone);
    QVERIFY(tree->inUntitledDocuments(treeIndex(made)));
    // Unlike in trashingTheCurrentDocumentMovesTheMark, the board does not keep the old document
    // here: it changes to the new one together with the mark.
    QCOMPARE(mFixture->board.selectedDocument(), made);
}

void tst_OvDocumentOperations::answeringNoChangesNothing()
{
    OvDocumentProxy *kept = mFixture->makeDocument("Kept", "Kept");
    mFixture->select({treeIndex(kept)});
    Answer answer(false);
    mFixture->documents->deleteSelectedItem();
    // Shows that the question was really put. Without this, a delete that did nothing at all would
    // pass as well.
    QVERIFY(!answer.text.isEmpty());
    QCOMPARE(treeIndex(kept).parent(), mFixture->folder("Kept"));
}

void tst_OvDocumentOperations::deletingTheBoardsDocumentForGood()
{
    OvDocumentTreeModel *tree = DocumentsFixture::tree();
    OvDocumentProxy *shown = mFixture->makeDocument("Gone", "Shown", 3);
    OvDocumentProxy *other = mFixture->makeDocument("Gone", "Other");
    mFixture->board.activateDocumentScene(shown, 1);
    tree->setCurrentDocument(shown);
    // Moved through the tree model, so the board goes on showing page 1 of a document that is now
    // in the Trash. The mark is then set to other, which is where the board has to go once shown
    // is deleted.
    tree->moveIndex(treeIndex(shown), tree->trashIndex());
    tree->setCurrentDocument(other);
    // Taken as a string beforehand, because shown must not be used after it has been deleted for
    // good.
    const QString folder = shown->persistencePath();

    mFixture->select({treeIndex(shown)});
    Answer answer;
    mFixture->documents->deleteSelectedItem();
    QCOMPARE(answer.title, QString("Complete delete"));
    QVERIFY(answer.text.contains("completely delete 1 document(s)?"));
    QVERIFY(!QFileInfo::exists(folder));
    QCOMPARE(mFixture->board.selectedDocument(), other);
    QVERIFY(mFixture->board.activeScene());
    // Carries out pending deleteLater() calls now, which would otherwise wait for an event loop.
    // What follows then runs with those objects really gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Nothing of it is written again once it is gone.
    mFixture->board.activeScene()->setModified(true);
    mFixture->board.saveActiveScene();
    QVERIFY(!QFileInfo::exists(folder));
}

void tst_OvDocumentOperations::emptyingTheTrashStaysInTheRepository()
{
    OvDocumentTreeModel *tree = DocumentsFixture::tree();
    OvDocumentProxy *inFolder = mFixture->makeDocument("Bin/Deep", "In folder");
    OvDocumentProxy *loose = mFixture->makeDocument("Bin", "Loose");
    // A stray document whose folder is outside the repository.
    QTemporaryDir outside;
    QVERIFY(QDir().mkpath(outside.filePath("doc")));
    QFile marker(outside.filePath("doc/keep.txt"));
    QVERIFY(marker.open(QIODevice::WriteOnly));
    marker.close();
    auto *stray = new OvDocumentProxy(outside.filePath("doc"));
    stray->setMetaData(OvDocumentProxy::lessonKey, "Stray");
    // The subject is the document's place in the tree; with "_Trash:" it counts as already thrown
    // away, though its folder was never in the repository.
    stray->setMetaData(OvDocumentProxy::subjectKey, "_Trash:");
    tree->addDocument(stray, QModelIndex());
    // Moving the one folder takes both documents along, "Loose" directly in it and "In folder" one
    // level deeper, so the emptying has to go down through subfolders.
    tree->moveIndex(mFixture->folder("Bin"), tree->trashIndex());
    const QStringList folders{inFolder->persistencePath(), loose->persistencePath()};

    mFixture->select({tree->trashIndex()});
    Answer answer;
    mFixture->documents->deleteSelectedItem();
    QCOMPARE(answer.title, QString("Empty the trash"));
    // The Trash is shared by all cases, so zero rows also means that whatever earlier cases left
    // there is gone.
    QCOMPARE(tree->rowCount(tree->trashIndex()), 0);
    for (const QString &folder : folders)
        QVERIFY2(!QFileInfo::exists(folder), qPrintable(folder));
    // The stray document has left the tree with the others, but its files stay, because they lie
    // outside the repository.
    QVERIFY(QFileInfo::exists(outside.filePath("doc/keep.txt")));
    QVERIFY(QFileInfo::exists(OvPersistenceManager::instance()->documentRepositoryPath()));
}

void tst_OvDocumentOperations::duplicatingADocument()
{
    OvDocumentProxy *source = mFixture->makeDocument("Dup", "Source", 2);
    mFixture->select({treeIndex(source)});
    mFixture->documents->duplicateSelectedItem();
    const QModelIndex folder = mFixture->folder("Dup");
    QCOMPARE(DocumentsFixture::tree()->rowCount(folder), 2);
    QCOMPARE(mFixture->shownMessage(), QString("Document  copied"));
    // Source and copy are not told apart: each of the two rows has to have two pages, and
    // page001.svg, the second page, has to exist for both.
    for (int row = 0; row < 2; ++row) {
        OvDocumentProxy *document = DocumentsFixture::tree()->proxyForIndex(DocumentsFixture::tree()->index(row, 0, folder));
        QCOMPARE(document->pageCount(), 2);
        QVERIFY(QFileInfo::exists(document->persistencePath() + "/page001.svg"));
    }
}

void tst_OvDocumentOperations::duplicatingPagesSelectsAfterTheCopies()
{
    OvDocumentProxy *document = mFixture->makeDocument("Pages", "Dup pages", 6);
    mFixture->board.activateDocumentScene(document, 0);
    // Sets the stored date far back, so that any other value read from disk afterwards proves the
    // operation wrote a new one. The cases that remove and add pages do the same.
    document->setMetaData(OvDocumentProxy::updatedAtKey, "2001-01-01T00:00:00Z");
    OvMetadataDcSubsetAdaptor::persist(document);
    selectPages(document, {2, 4});
    mFixture->documents->duplicateSelectedItem();
    // Six pages and two copies make 8. The single page selected afterwards is 6, the last chosen
    // index 4 plus the 2 copies, and the board goes to the same page.
    QCOMPARE(document->pageCount(), 8);
    QCOMPARE(selectedPages(), QList<int>({6}));
    QCOMPARE(mFixture->board.activeSceneIndex(), 6);
    QCOMPARE(mFixture->shownMessage(), QString("duplicated 2 page"));
    QVERIFY(OvMetadataDcSubsetAdaptor::load(document->persistencePath()).value(OvDocumentProxy::updatedAtKey)
            != QVariant("2001-01-01T00:00:00Z"));
}

void tst_OvDocumentOperations::removingPagesSelectsTheFirstSurvivor()
{
    OvDocumentProxy *document = mFixture->makeDocument("Pages", "Remove pages", 6);
    mFixture->board.activateDocumentScene(document, 3);
    document->setMetaData(OvDocumentProxy::updatedAtKey, "2001-01-01T00:00:00Z");
    OvMetadataDcSubsetAdaptor::persist(document);
    selectPages(document, {3, 5});
    Answer answer;
    // Goes straight to the removal, which asks one question. Through deleteSelectedItem() another
    // question comes first, as deleteButtonOnPagesAsksTwice shows.
    mFixture->documents->removeThumbnailPages(thumbnails()->selectedThumbnails());
    QCOMPARE(answer.title, QString("Remove Page"));
    QVERIFY2(answer.text.contains("remove 2 page(s) from the selected document 'Remove pages'?"),
             qPrintable(answer.text));
    // Of pages 0 to 5, 3 and 5 go, leaving 0, 1, 2 and 4. The files close up to page000 to
    // page003, so page004.svg must be gone, and old page 4, the first survivor after the removed
    // page 3, is now index 3.
    QCOMPARE(document->pageCount(), 4);
    QVERIFY(!QFileInfo::exists(document->persistencePath() + "/page004.svg"));
    QCOMPARE(selectedPages(), QList<int>({3}));
    QCOMPARE(mFixture->board.activeSceneIndex(), 3);
    QVERIFY(OvMetadataDcSubsetAdaptor::load(document->persistencePath()).value(OvDocumentProxy::updatedAtKey)
            != QVariant("2001-01-01T00:00:00Z"));
}

void tst_OvDocumentOperations::movingAPage()
{
    OvDocumentProxy *document = mFixture->makeDocument("Pages", "Move pages", 4);
    mFixture->board.activateDocumentScene(document, 0);
    selectPages(document, {1});
    mFixture->documents->moveSceneToIndex(document, 1, 3);
    // Pages 0 1 2 3 become 0 2 3 1: the moved page ends at index 3, and both the selection and the
    // board follow it there.
    QCOMPARE(selectedPages(), QList<int>({3}));
    QCOMPARE(mFixture->board.activeSceneIndex(), 3);
    // The title page stays where it is while it is on.
    mFixture->documents->moveSceneToIndex(document, 0, 2);
    QCOMPARE(selectedPages(), QList<int>({3}));
}

void tst_OvDocumentOperations::addingPagesToTheBoardsDocument()
{
    OvDocumentProxy *board = mFixture->makeDocument("Adding", "Board", 10);
    OvDocumentProxy *source = mFixture->makeDocument("Adding", "Source", 4);
    mFixture->board.activateDocumentScene(board, 3);
    board->setMetaData(OvDocumentProxy::updatedAtKey, "2001-01-01T00:00:00Z");
    OvMetadataDcSubsetAdaptor::persist(board);
    OvDocumentNavigator strip;
    // strip is a local object, so the board must let go of it before the case ends;
    // setNavigator(nullptr) below does that.
    mFixture->board.setNavigator(&strip);
    selectPages(source, {1, 2});
    mFixture->documents->addToDocument();
    QCOMPARE(board->pageCount(), 12);
    // The page strip shows its pictures as stored, not as the grid read them.
    QCOMPARE(strip.entries().size(), 12);
    for (const OvThumbnailEntry &entry : strip.entries()) {
        // Entries whose thumbnail is missing or of another type are passed over; only the strip's
        // own pictures have their width checked.
        if (auto *picture = dynamic_cast<OvSceneThumbnailNavigPixmap *>(entry.thumbnail()))
            QCOMPARE(picture->pixmap().width(), OvThumbnailAdaptor::thumbnailWidth);
    }
    mFixture->board.setNavigator(nullptr);
    QCOMPARE(mFixture->board.selectedDocument(), board);
    // The board stood on page 3 and the two pages went in behind it, 10 + 2 = 12 in all. The first
    // added page is therefore 4, and it is shown and selected.
    QCOMPARE(mFixture->board.activeSceneIndex(), 4);
    // selectPages() had chosen source in the tree, so the selection has to come back to the
    // document that received the pages.
    QCOMPARE(mFixture->documents->OvDocumentContainer::selectedDocument(), board);
    QCOMPARE(selectedPages(), QList<int>({4}));
    QCOMPARE(mFixture->controller->mainMode(), OvApplicationController::Board);
    QVERIFY(OvMetadataDcSubsetAdaptor::load(board->persistencePath()).value(OvDocumentProxy::updatedAtKey)
            != QVariant("2001-01-01T00:00:00Z"));
}

void tst_OvDocumentOperations::cancelledDialogsKeepTheRememberedFolders()
{
    OvSettings *settings = OvSettings::settings();
    settings->importLastImportFilePath->set("/remembered/files");
    settings->importLastImportFolderPath->set("/remembered/pictures");
    OvDocumentProxy *document = mFixture->makeDocument("Imports", "Target");
    mFixture->select({treeIndex(document)});

    QStringList filters;
    {
        // Each answerer lives in a block of its own, so that it is gone before the next dialog
        // opens. The filters are copied inside the callback, while the dialog is certain to exist.
        OvModalAnswerer<QFileDialog> answerer([&](QFileDialog *dialog) {
            filters = dialog->nameFilters();
            dialog->reject();
        });
        mFixture->documents->addImages();
    }
    QCOMPARE(filters, QStringList({"All Images ( *.jpg *.jpeg *.png *.tiff *.tif *.bmp *.gif *.svg *.svgz)"}));
    QCOMPARE(OvDocumentController::imagesFilter(), filters.first());
    {
        OvModalAnswerer<QFileDialog> answerer([](QFileDialog *dialog) { dialog->reject(); });
        mFixture->documents->importFile();
    }
    {
        OvModalAnswerer<QFileDialog> answerer([](QFileDialog *dialog) { dialog->reject(); });
        mFixture->documents->addFolderOfImages();
    }
    {
        OvModalAnswerer<QFileDialog> answerer([](QFileDialog *dialog) { dialog->reject(); });
        mFixture->documents->addFileToDocument();
    }
    QCOMPARE(settings->importLastImportFilePath->get().toString(), QString("/remembered/files"));
    QCOMPARE(settings->importLastImportFolderPath->get().toString(), QString("/remembered/pictures"));
    // The dialogs were rejected, so the document still has the single page it was made with.
    QCOMPARE(document->pageCount(), 1);
}

void tst_OvDocumentOperations::fileNoImporterTakesChangesNothing()
{
    QTemporaryDir folder;
    const QString notes = folder.filePath("notes.xyz");
    QFile file(notes);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("nothing anyone reads");
    file.close();
    // Sorted by name, so that the lists from before and after can be compared directly. An import
    // that fails must not leave a new document folder behind.
    const auto repositoryFolders = [] {
        return QDir(OvSettings::userDocumentDirectory()).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    };
    const QStringList before = repositoryFolders();

    OvModalAnswerer<QFileDialog> answerer([&](QFileDialog *dialog) {
        typeFileName(dialog, notes);
        // Invoked by name because accept() is protected in QFileDialog and cannot be called from
        // here.
        QMetaObject::invokeMethod(dialog, "accept");
    });
    mFixture->documents->importFile();
    QCOMPARE(mFixture->shownMessage(), QString("Failed to import file ... "));
    QCOMPARE(repositoryFolders(), before);
    // The folder of the chosen file is remembered even though the import failed, unlike after a
    // cancelled dialog.
    QCOMPARE(OvSettings::settings()->importLastImportFilePath->get().toString(), folder.path());
}

void tst_OvDocumentOperations::documentSetReplacesTheDocumentOfItsName()
{
    OvDocumentTreeModel *tree = DocumentsFixture::tree();
    OvDocumentProxy *original = mFixture->makeDocument("Sets", "Set lesson", 2);
    QTemporaryDir folder;
    // The suffix in capitals still takes the road of document sets.
    const QString archive = folder.filePath("LESSONS.OVX");
    OvExportDocumentSetAdaptor exporter;
    // Exports the whole folder Sets as the document set. The original stays in the tree, so the
    // import below meets a document of the same name.
    QVERIFY(exporter.persistIndex(treeIndex(original).parent(), archive));

    QString label;
    QString button;
    OvModalAnswerer<QFileDialog> files([&](QFileDialog *dialog) {
        typeFileName(dialog, archive);
        QMetaObject::invokeMethod(dialog, "accept");
    });
    // Set up next to the first answerer because importFile() opens both dialogs within one call;
    // each answerer reacts to its own dialog type.
    OvModalAnswerer<OvDocumentReplaceDialog> replace([&](OvDocumentReplaceDialog *dialog) {
        label = dialog->findChild<QLabel *>()->text();
        button = dialog->acceptButton()->text();
        dialog->acceptButton()->click();
    });
    mFixture->documents->importFile();
    QVERIFY2(label.startsWith("The name Set lesson is already used.\n"), qPrintable(label));
    QCOMPARE(button, QString("Replace"));
    // One document of that name in the folder, the old one whole in the Trash.
    const QModelIndex sets = mFixture->folder("Sets");
    QCOMPARE(tree->nodeNameList(sets), QStringList({"Set lesson"}));
    OvDocumentProxy *imported = tree->proxyForIndex(tree->index(0, 0, sets));
    QVERIFY(imported != original);
    QCOMPARE(imported->pageCount(), 2);
    QVERIFY(tree->inTrash(treeIndex(original)));
    QVERIFY(QFileInfo::exists(original->persistencePath() + "/page001.svg"));
}

void tst_OvDocumentOperations::secondExportEntryRunsTheSecondExporter()
{
    OvDocumentProxy *document = mFixture->makeDocument("Export", "Exported");
    mFixture->select({treeIndex(document)});
    const QList<OvExportAdaptor *> exporters = OvDocumentManager::instance()->exportAdaptors();
    QVERIFY(exporters.size() > 1);
    QAction *second = exporters.at(1)->associatedAction();
    QVERIFY(second);
    // The action carries its exporter's position in the list as data, and the menu has to keep the
    // same order. With only the first exporter in play, a mix-up of positions would not show.
    QCOMPARE(second->data().toInt(), 1);
    QCOMPARE(mFixture->window.documentExportButton->menu()->actions().at(1), second);
    // The annotated PDF export asks where to write: the dialog shows it ran.
    QString title;
    OvModalAnswerer<QFileDialog> answerer([&](QFileDialog *dialog) {
        title = dialog->windowTitle();
        dialog->reject();
    });
    QSignalSpy done(mFixture->documents, &OvDocumentController::exportDone);
    second->trigger();
    QVERIFY2(!title.isEmpty(), "the second exporter asked for no file");
    // exportDone is expected once even though the file dialog was rejected.
    QCOMPARE(done.count(), 1);
}

void tst_OvDocumentOperations::deleteButtonOnPagesAsksTwice()
{
    OvDocumentProxy *document = mFixture->makeDocument("Pages", "Asked twice", 5);
    mFixture->board.activateDocumentScene(document, 0);
    selectPages(document, {2, 3});
    // Each question answered with Yes as it comes.
    QStringList titles;
    // Two questions come within one call, so a timer polls for them instead of an Answer. It keeps
    // firing while a message box runs its own event loop, which is what lets it press the button.
    QTimer answering;
    connect(&answering, &QTimer::timeout, &answering, [&titles] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        // A box not yet visible is left for a later tick. The property marks a box already dealt
        // with, so that a tick arriving before it closes does not note or click it a second time.
        if (!box || !box->isVisible() || box->property("answered").toBool())
            return;
        box->setProperty("answered", true);
        titles << box->windowTitle() + ": " + box->text();
        for (QAbstractButton *choice : box->buttons()) {
            if (choice->text() == "Yes")
                choice->click();
        }
    });
    answering.start(10);
    mFixture->documents->deleteSelectedItem();
    QCOMPARE(titles.size(), 2);
    // The first question speaks of 1 document although two pages are selected; the second is the
    // one removeThumbnailPages() asks. After both, 5 - 2 = 3 pages are left.
    QVERIFY2(titles.at(0).startsWith("Delete page: ") && titles.at(0).endsWith("remove 1 document(s)?"),
             qPrintable(titles.at(0)));
    QVERIFY2(titles.at(1).startsWith("Remove Page: "), qPrintable(titles.at(1)));
    QCOMPARE(document->pageCount(), 3);
}

void tst_OvDocumentOperations::emptyingModelsWithTheCurrentDocument()
{
    OvDocumentTreeModel *tree = DocumentsFixture::tree();
    // The fixture puts its own folder in between: with the root "Case 4" this becomes "Models/Case
    // 4/Lessons". The current document thus lies several levels below the folder being emptied.
    OvDocumentProxy *model = mFixture->makeDocument("Models/Lessons", "Current model");
    tree->setCurrentDocument(model);
    mFixture->select({tree->modelsIndex()});
    Answer answer;
    mFixture->documents->deleteSelectedItem();
    QCOMPARE(answer.title, QString("Empty the folder"));
    // Models itself stays and only its contents move to the Trash. As the current document is
    // among them, a new one is made in the untitled documents.
    QCOMPARE(tree->rowCount(tree->modelsIndex()), 0);
    QVERIFY(tree->inTrash(treeIndex(model)));
    OvDocumentProxy *made = tree->currentNode()->proxyData();
    QVERIFY(made && made != model);
    QVERIFY(tree->inUntitledDocuments(treeIndex(made)));
}

void tst_OvDocumentOperations::emptyingMyDocumentsLeavesOneNewDocument()
{
    OvDocumentTreeModel *tree = DocumentsFixture::tree();
    mFixture->makeDocument("Everything", "Some");
    // Puts a document into the untitled folder beforehand, so that the single document found there
    // at the end shows the old contents were cleared and not merely added to.
    OvPersistenceManager::instance()->createDocument(tree->virtualPathForIndex(tree->untitledDocumentsIndex()),
                                                     "Untitled one", true, QString(), 0, false);
    mFixture->select({tree->myDocumentsIndex()});
    Answer answer;
    mFixture->documents->deleteSelectedItem();
    QCOMPARE(answer.title, QString("Empty the folder"));
    // The untitled documents folder is the one row that survives, and it holds just the newly made
    // document, which also carries the current mark.
    QCOMPARE(tree->rowCount(tree->myDocumentsIndex()), 1);
    QCOMPARE(tree->index(0, 0, tree->myDocumentsIndex()), QModelIndex(tree->untitledDocumentsIndex()));
    QCOMPARE(tree->rowCount(tree->untitledDocumentsIndex()), 1);
    OvDocumentProxy *made = tree->proxyForIndex(tree->index(0, 0, tree->untitledDocumentsIndex()));
    QVERIFY(made);
    QCOMPARE(tree->currentNode()->proxyData(), made);
}

QTEST_MAIN(tst_OvDocumentOperations)
#include "tst_OvDocumentOperations.moc"
