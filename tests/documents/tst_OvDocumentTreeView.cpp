/*
 * Drives the documents tree with synthesised Qt drag events and checks what ends up in the tree
 * model, the document metadata, the stored page scenes and the toolbar. A typical test creates
 * documents through the fixture, selects a row and calls drop(), which builds a payload, finds the
 * target's position, enters the view and sends the drop. The action handed back is what a real
 * drag source would be told, so the tests read the model as well to learn what really happened.
 * Indexes come in two kinds: tree model indexes, and view indexes obtained from them with
 * viewIndex().
 */
#include "DocumentsFixture.h"

#include "app/OvMimeData.h"
#include "documents/OvDocumentTreeItemDelegate.h"
#include "scene/OvGraphicsPixmapItem.h"

#include <QDragMoveEvent>
#include <QDropEvent>
#include <QToolButton>
#include <QLineEdit>
#include <QStandardPaths>

// The documents tree on the documents screen: names edited in place, and
// the drops it makes itself (pages copied into a document, rows moved,
// copied out of Models or sent to the Trash).
class tst_OvDocumentTreeView : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void namesAreChecked_data();
    void namesAreChecked();
    void pageDragOverTrashedDocumentIsRefused();
    void pagesOfTwoDocumentsAreAppendedInOrder();
    void modelsDocumentIsCopiedOrTrashed();
    void buttonsFollowTheSelectionAfterADropOrACopy();
    void dragsFromModelsIntoModelsAreRefused();
    void documentMovesAsTheSameProxy();
    void folderOntoItsOwnSubFolderChangesNothing();
    void documentDroppedOnModelsIsCopied();

private:
    // Drops what is selected in the view on the row of the tree index, with
    // the payload (the view's own when none) and the action proposed.
    Qt::DropAction drop(const QModelIndex &target, QMimeData *payload = nullptr,
                        Qt::DropAction proposed = Qt::MoveAction);
    QPoint centreOf(const QModelIndex &treeIndex) const;
    // A drag comes into the view: the toolkit sends the moves and the drop
    // that follow to the widget that took it.
    void enter(const QPoint &at, QMimeData *payload);
    // The widths of the pictures on each page of the document.
    static QList<int> pictureWidths(OvDocumentProxy *document);

    // Lives for a single test function or data row: init() fills it, cleanup() empties it.
    std::unique_ptr<DocumentsFixture> mFixture;
};

void tst_OvDocumentTreeView::initTestCase()
{
    // Must come before the settings are initialised, so that locations asked of QStandardPaths
    // from then on are the test ones and not the user's own.
    QStandardPaths::setTestModeEnabled(true);
    OvSettings::settings()->init();
}

void tst_OvDocumentTreeView::init()
{
    mFixture.reset(new DocumentsFixture);
}

void tst_OvDocumentTreeView::cleanup()
{
    // Emptied here instead of leaving it to the next init(): reset(new ...) constructs the new
    // object before deleting the old one, so two fixtures would overlap.
    mFixture.reset();
}

// Takes a tree model index and returns a point in viewport coordinates. It changes the view: the
// folders stay expanded and the scroll position may move, so ask for a fresh point after anything
// that alters the rows.
QPoint tst_OvDocumentTreeView::centreOf(const QModelIndex &treeIndex) const
{
    OvDocumentTreeView *view = mFixture->view();
    const QModelIndex index = mFixture->viewIndex(treeIndex);
    // A row inside a collapsed folder has no visual rectangle, hence the expansion. The layout is
    // forced because the view would otherwise postpone it, and scrolling comes before
    // visualRect(), whose result depends on the scroll position.
    view->expandAll();
    view->doItemsLayout();
    view->scrollTo(index);
    return view->visualRect(index).center();
}

void tst_OvDocumentTreeView::enter(const QPoint &at, QMimeData *payload)
{
    QDragEnterEvent event(at, Qt::CopyAction | Qt::MoveAction, payload, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(mFixture->view()->viewport(), &event);
    // QVERIFY returns from this helper alone. After a refused enter the test is marked as failed,
    // but the caller still carries on with its next statement.
    QVERIFY(event.isAccepted());
}

// Without a payload, the selection at the time of the call decides what is dragged, so select
// first. IgnoreAction is ambiguous: it comes back for a refused drop and also for an accepted one
// whose handler set that action.
Qt::DropAction tst_OvDocumentTreeView::drop(const QModelIndex &target, QMimeData *payload, Qt::DropAction proposed)
{
    OvDocumentTreeView *view = mFixture->view();
    // The event merely borrows the payload, so the view's own one is held here until the drop has
    // been handled. A payload passed in remains the caller's.
    std::unique_ptr<QMimeData> own;
    if (!payload) {
        own.reset(view->model()->mimeData(view->selectionModel()->selectedIndexes()));
        payload = own.get();
    }
    const QPoint at = centreOf(target);
    enter(at, payload);
    QDropEvent event(at, Qt::CopyAction | Qt::MoveAction, payload, Qt::LeftButton, Qt::NoModifier);
    // The constructor has already chosen an action from the possible ones and the modifiers. This
    // replaces what dropAction() reports, while proposedAction() keeps the constructor's choice.
    event.setDropAction(proposed);
    QCoreApplication::sendEvent(view->viewport(), &event);
    return event.isAccepted() ? event.dropAction() : Qt::IgnoreAction;
}

// Gives one entry per page, in page order. A page without a picture, or whose scene can't be
// loaded, counts as 0; with several pictures the last one visited decides.
QList<int> tst_OvDocumentTreeView::pictureWidths(OvDocumentProxy *document)
{
    QList<int> widths;
    for (int index = 0; index < document->pageCount(); ++index) {
        OvGraphicsScene *scene = OvPersistenceManager::instance()->loadDocumentScene(document, index);
        int width = 0;
        for (QGraphicsItem *item : scene ? scene->items() : QList<QGraphicsItem *>()) {
            if (auto *picture = dynamic_cast<OvGraphicsPixmapItem *>(item))
                width = picture->pixmap().width();
        }
        widths << width;
    }
    return widths;
}

void tst_OvDocumentTreeView::namesAreChecked_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("accepted");

    // The edited document is "Fractions" and its sibling is "Geometry". Keeping its own name is no
    // clash, and names are compared with case, so "geometry" passes where "Geometry" does not.
    QTest::newRow("a new name") << "Algebra" << true;
    QTest::newRow("its own name") << "Fractions" << true;
    QTest::newRow("a sibling's name") << "Geometry" << false;
    QTest::newRow("a colon") << "Frac:tions" << false;
    QTest::newRow("a slash") << "a/b" << false;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("a sibling's name in other case") << "geometry" << true;
}

void tst_OvDocumentTreeView::namesAreChecked()
{
    QFETCH(QString, typed);
    QFETCH(bool, accepted);

    OvDocumentProxy *document = mFixture->makeDocument("Maths", "Fractions");
    mFixture->makeDocument("Maths", "Geometry");
    const QModelIndex row = DocumentsFixture::tree()->indexForProxy(document);
    OvDocumentTreeView *view = mFixture->view();
    view->scrollTo(mFixture->viewIndex(row));
    view->edit(mFixture->viewIndex(row));
    auto *editor = view->findChild<QLineEdit *>();
    QVERIFY(editor);
    QCOMPARE(editor->text(), QString("Fractions"));
    QCOMPARE(editor->selectedText(), QString("Fractions"));

    // setText() emits textChanged but not textEdited, so the style must not depend on real typing.
    editor->setText(typed);
    QCOMPARE(editor->styleSheet(), accepted ? OvDocumentTreeItemDelegate::validStyleSheet
                                            : OvDocumentTreeItemDelegate::invalidStyleSheet);
    // Emitting the signal by name ends the edit without needing focus or a key press. A refused
    // name such as "Frac:tions" leaves "Fractions" in both the metadata and the row.
    QMetaObject::invokeMethod(editor, "editingFinished");
    QCOMPARE(document->metaData(OvDocumentProxy::lessonKey).toString(), accepted ? typed : QString("Fractions"));
    QCOMPARE(row.data().toString(), accepted ? typed : QString("Fractions"));
}

void tst_OvDocumentTreeView::pageDragOverTrashedDocumentIsRefused()
{
    OvDocumentProxy *source = mFixture->makeDocument("Maths", "Source", 2);
    OvDocumentProxy *trashed = mFixture->makeDocument("_Trash:", "Old");
    OvDocumentProxy *kept = mFixture->makeDocument("Maths", "Kept");
    OvDocumentTreeModel *tree = DocumentsFixture::tree();
    OvMimeData pages({OvMimeDataItem(source, 1)});
    OvDocumentTreeView *view = mFixture->view();

    // The enter is accepted even above the trashed document; the refusal is made per position, by
    // the move that follows.
    enter(centreOf(tree->indexForProxy(trashed)), &pages);
    {
        QDragMoveEvent over(centreOf(tree->indexForProxy(trashed)), Qt::CopyAction | Qt::MoveAction, &pages,
                            Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(view->viewport(), &over);
        QVERIFY(!over.isAccepted());
        QVERIFY(!tree->highLighted().isValid());
    }
    // Same payload, other row: this shows that the refusal above came from the target and not from
    // the pages dragged.
    QDragMoveEvent over(centreOf(tree->indexForProxy(kept)), Qt::CopyAction | Qt::MoveAction, &pages,
                        Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(view->viewport(), &over);
    QVERIFY(over.isAccepted());
    QCOMPARE(QModelIndex(tree->highLighted()), tree->indexForProxy(kept));
}

void tst_OvDocumentTreeView::pagesOfTwoDocumentsAreAppendedInOrder()
{
    OvPersistenceManager *persistence = OvPersistenceManager::instance();
    // Each page carries a picture of its own width.
    const auto withPictures = [&](const QString &name, const QList<int> &widths) {
        // The width identifies the page: 22 is the second page of "Second", 31 the sole page of
        // "Target".
        OvDocumentProxy *document = mFixture->makeDocument("Maths", name, widths.size());
        for (int index = 0; index < widths.size(); ++index) {
            OvGraphicsScene *scene = persistence->loadDocumentScene(document, index);
            QPixmap picture(widths.at(index), 10);
            picture.fill(Qt::blue);
            scene->addPixmap(picture, nullptr);
            scene->setModified(true);
            persistence->persistDocumentScene(document, scene, index);
        }
        return document;
    };
    OvDocumentProxy *first = withPictures("First", {11, 12});
    OvDocumentProxy *second = withPictures("Second", {21, 22, 23});
    OvDocumentProxy *target = withPictures("Target", {31});
    mFixture->controller->showDocument();

    // The payload is deliberately out of page order and mixes the documents: widths 23, 11, 21.
    // Appended after the target's 31 they must give 31, 23, 11, 21, so sorting or grouping by
    // document would fail.
    OvMimeData pages({OvMimeDataItem(second, 2), OvMimeDataItem(first, 0), OvMimeDataItem(second, 0)});
    QCOMPARE(drop(DocumentsFixture::tree()->indexForProxy(target), &pages, Qt::CopyAction), Qt::IgnoreAction);
    QCOMPARE(pictureWidths(target), QList<int>({31, 23, 11, 21}));
    QCOMPARE(pictureWidths(first), QList<int>({11, 12}));
    QCOMPARE(mFixture->shownMessage(), QString("3 pages copied"));
}

void tst_OvDocumentTreeView::modelsDocumentIsCopiedOrTrashed()
{
    OvDocumentTreeModel *tree = DocumentsFixture::tree();
    OvDocumentProxy *model = mFixture->makeDocument("Models/Lessons", "Model");
    const QModelIndex folder = mFixture->folder("Maths");
    OvDocumentProxy *inFolder = mFixture->makeDocument("Maths", "Beside");

    // Onto a folder, and onto a document of another folder: a copy there.
    mFixture->select({tree->indexForProxy(model)});
    QCOMPARE(drop(folder), Qt::IgnoreAction);
    QCOMPARE(tree->nodeNameList(folder), QStringList({"Beside", "Model"}));
    // Selected again, since drop() takes its payload from the current selection.
    mFixture->select({tree->indexForProxy(model)});
    drop(tree->indexForProxy(inFolder));
    // "Beside", the first copy and now a second one: a repeated copy is added and doesn't replace
    // the earlier one.
    QCOMPARE(tree->rowCount(folder), 3);
    QVERIFY(tree->inModel(tree->indexForProxy(model)));
    // The copies have proxies of their own; the original proxy still belongs to the row under
    // Models.
    for (int row = 0; row < tree->rowCount(folder); ++row)
        QVERIFY(tree->proxyForIndex(tree->index(row, 0, folder)) != model);

    // Onto the Trash: the model itself goes there.
    mFixture->select({tree->indexForProxy(model)});
    drop(tree->trashIndex());
    QVERIFY(tree->inTrash(tree->indexForProxy(model)));
}

// The documents toolbar shows what the selection allows after a document
// was dragged out of the Trash or duplicated, as after a click.
void tst_OvDocumentTreeView::buttonsFollowTheSelectionAfterADropOrACopy()
{
    OvDocumentTreeModel *tree = DocumentsFixture::tree();
    OvDocumentProxy *old = mFixture->makeDocument("_Trash:", "Old");
    const QModelIndex folder = mFixture->folder("Maths");
    OvMainWindow &window = mFixture->window;
    // Has a fixed place for each of the four buttons, empty when disabled, so two lists are equal
    // just when the same buttons are enabled.
    const auto shown = [&]() {
        QStringList on;
        for (QToolButton *button : {window.documentDuplicateButton, window.documentOpenButton,
                                    window.documentExportButton, window.documentDeleteButton})
            on << (button->isEnabled() ? button->objectName() : QString());
        return on;
    };
    // The reference state: selects the first selected row anew through the fixture, or clears the
    // selection if there is none. Rows are mapped back from the sorted model to the tree, which
    // select() expects.
    const auto afterAClick = [&]() {
        const QModelIndexList rows = mFixture->view()->selectionModel()->selectedRows();
        mFixture->select(rows.isEmpty() ? QModelIndexList() : QModelIndexList{mFixture->sorted()->mapToSource(rows.first())});
        return shown();
    };

    mFixture->select({tree->indexForProxy(old)});
    QVERIFY(!window.documentOpenButton->isEnabled());
    drop(folder);
    QVERIFY(!tree->inTrash(tree->indexForProxy(old)));
    // Read into a variable first, because afterAClick() changes the selection and the order in
    // which arguments are evaluated is not fixed.
    const QStringList dropped = shown();
    QCOMPARE(dropped, afterAClick());

    mFixture->select({tree->indexForProxy(old)});
    mFixture->documents->duplicateSelectedItem();
    const QStringList copied = shown();
    QCOMPARE(copied, afterAClick());
}

void tst_OvDocumentTreeView::dragsFromModelsIntoModelsAreRefused()
{
    OvDocumentTreeModel *tree = DocumentsFixture::tree();
    const QModelIndex model = tree->indexForProxy(mFixture->makeDocument("Models/Lessons", "Model"));
    const QModelIndex mine = tree->indexForProxy(mFixture->makeDocument("Maths", "Mine"));
    OvDocumentTreeView *view = mFixture->view();
    // The dragged index comes first, the target second. A model is refused on the Models root and
    // in its own folder, yet may go to the Trash; an invalid dragged index is refused too.
    QVERIFY(!view->isAcceptable(mFixture->viewIndex(model), mFixture->viewIndex(tree->modelsIndex())));
    QVERIFY(!view->isAcceptable(mFixture->viewIndex(model), mFixture->viewIndex(model.parent())));
    QVERIFY(view->isAcceptable(mFixture->viewIndex(model), mFixture->viewIndex(tree->trashIndex())));
    QVERIFY(view->isAcceptable(mFixture->viewIndex(mine), mFixture->viewIndex(tree->modelsIndex())));
    QVERIFY(!view->isAcceptable(QModelIndex(), mFixture->viewIndex(tree->modelsIndex())));
}

void tst_OvDocumentTreeView::documentMovesAsTheSameProxy()
{
    OvDocumentTreeModel *tree = DocumentsFixture::tree();
    OvDocumentProxy *document = mFixture->makeDocument("Maths", "Lesson");
    // Persistent, so that it still points at History after rows have moved.
    const QPersistentModelIndex history(mFixture->folder("History"));

    // Whatever the drag proposes, it learns of no move, so it removes nothing.
    mFixture->select({tree->indexForProxy(document)});
    // QAbstractItemView removes the dragged rows itself when a drag ends as a move. The drop has
    // already moved the document, so reporting a move would risk a second removal.
    QCOMPARE(drop(history, nullptr, Qt::MoveAction), Qt::IgnoreAction);
    const QModelIndex moved = tree->indexForProxy(document);
    QCOMPARE(moved.parent(), QModelIndex(history));
    QCOMPARE(tree->rowCount(history), 1);
    QCOMPARE(tree->rowCount(mFixture->folder("Maths")), 0);
    // The folder is also recorded in the document's metadata, as a path under "MyDocuments/", and
    // must follow the move.
    QCOMPARE(document->metaData(OvDocumentProxy::subjectKey).toString(), "MyDocuments/" + mFixture->path("History"));
    QVERIFY(mFixture->view()->isExpanded(mFixture->viewIndex(history)));
}

void tst_OvDocumentTreeView::folderOntoItsOwnSubFolderChangesNothing()
{
    OvDocumentTreeModel *tree = DocumentsFixture::tree();
    mFixture->makeDocument("Maths/Algebra", "Lesson");
    const QPersistentModelIndex maths(mFixture->folder("Maths"));
    const QPersistentModelIndex algebra(mFixture->folder("Maths/Algebra"));
    mFixture->view()->expandAll();

    mFixture->select({maths});
    // Accepting this would make Maths a descendant of itself. The checks cover both levels and the
    // document inside, so a partial move would show as well.
    drop(algebra);
    QCOMPARE(maths.parent(), tree->goTo(mFixture->root));
    QCOMPARE(algebra.parent(), QModelIndex(maths));
    QCOMPARE(tree->nodeNameList(algebra), QStringList({"Lesson"}));
}

void tst_OvDocumentTreeView::documentDroppedOnModelsIsCopied()
{
    OvDocumentTreeModel *tree = DocumentsFixture::tree();
    OvDocumentProxy *document = mFixture->makeDocument("Maths", "Lesson");
    const QModelIndex row = tree->indexForProxy(document);
    mFixture->select({row});
    // Here the proposed move is answered with a copy, so a drag source would keep its row, as the
    // next check expects of the original.
    QCOMPARE(drop(tree->modelsIndex(), nullptr, Qt::MoveAction), Qt::CopyAction);
    QCOMPARE(tree->indexForProxy(document), row);
    QVERIFY(tree->nodeNameList(tree->modelsIndex()).contains("Lesson"));
}

// The moc output is included below because the Q_OBJECT class is declared in this source and not
// in a header.
QTEST_MAIN(tst_OvDocumentTreeView)
#include "tst_OvDocumentTreeView.moc"
