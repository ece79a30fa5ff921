/*
 * Exercises the documents tree view inside a main window, mostly by sending it Qt events, and
 * checks what became of the tree model, the stored pages and the toolbar. init() builds a fresh
 * fixture for every test function and data row, and the tests take documents and folders from it
 * as tree model indexes, which viewIndex() turns into indexes of the view. Drops go through
 * drop(), which finds a point on the target row, sends a drag enter and then the drop itself. The
 * painting tests keep no reference pictures: they paint the same rows with the plain toolkit
 * classes and compare the images. The style is set once in initTestCase(), before the first
 * fixture exists.
 */
#include "DocumentsFixture.h"

#include "app/OvMimeData.h"
#include "app/OvStyle.h"
#include "documents/OvDocumentTreeItemDelegate.h"
#include "scene/OvGraphicsPixmapItem.h"

#include <QDragMoveEvent>
#include <QDropEvent>
#include <QToolButton>
#include <QLineEdit>
#include <QHeaderView>
#include <QPainter>
#include <QScrollBar>
#include <QStandardPaths>
#include <QStyledItemDelegate>

// The documents tree on the documents screen: names edited in place, and
// the drops it makes itself (pages copied into a document, rows moved,
// copied out of Models or sent to the Trash), and its rows painted as the
// style paints them.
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
    void rowsArePaintedAsTheStylePaintsThem_data();
    void rowsArePaintedAsTheStylePaintsThem();
    void treeIsPaintedAsTheStylePaintsIt_data();
    void treeIsPaintedAsTheStylePaintsIt();
    void rowsWithoutChildrenHaveNoBranchToDraw();

private:
    // Rows of every kind the tree shows, by the names the painting cases use.
    QHash<QString, QPersistentModelIndex> rowsOfEveryKind() const;
    // Drops what is selected in the view on the row of the tree index, with
    // the payload (the view's own when none) and the action proposed.
    Qt::DropAction drop(const QModelIndex &target, QMimeData *payload = nullptr,
                        Qt::DropAction proposed = Qt::MoveAction);
    // Not a pure query: it unfolds the whole tree and scrolls, so a point from an earlier call may
    // no longer lie on its row.
    QPoint centreOf(const QModelIndex &treeIndex) const;
    // A drag comes into the view: the toolkit sends the moves and the drop
    // that follow to the widget that took it.
    void enter(const QPoint &at, QMimeData *payload);
    // The widths of the pictures on each page of the document.
    static QList<int> pictureWidths(OvDocumentProxy *document);

    // Lives for one test function or data row, so no reference to its view or window may be kept
    // longer than that.
    std::unique_ptr<DocumentsFixture> mFixture;
};

void tst_OvDocumentTreeView::initTestCase()
{
    // The program's own style, which the tree's style sheet stands over.
    QApplication::setStyle(new OvStyle);
    // Test mode redirects the writable locations of QStandardPaths. It is switched on before the
    // settings are initialised, so a path looked up from there on is already a redirected one.
    QStandardPaths::setTestModeEnabled(true);
    OvSettings::settings()->init();
}

void tst_OvDocumentTreeView::init()
{
    mFixture.reset(new DocumentsFixture);
}

void tst_OvDocumentTreeView::cleanup()
{
    // Destroyed here and not left to the next init(): reset(new ...) constructs the new fixture
    // before it deletes the old one, so two would be alive at once.
    mFixture.reset();
}

QPoint tst_OvDocumentTreeView::centreOf(const QModelIndex &treeIndex) const
{
    OvDocumentTreeView *view = mFixture->view();
    const QModelIndex index = mFixture->viewIndex(treeIndex);
    // A row in a folded folder has no visible rectangle, so everything is unfolded first. The
    // scroll comes before visualRect() because the rectangle is in viewport coordinates and
    // changes with the scroll position.
    view->expandAll();
    view->doItemsLayout();
    view->scrollTo(index);
    return view->visualRect(index).center();
}

void tst_OvDocumentTreeView::enter(const QPoint &at, QMimeData *payload)
{
    QDragEnterEvent event(at, Qt::CopyAction | Qt::MoveAction, payload, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(mFixture->view()->viewport(), &event);
    // A failure here ends only this helper. The test is marked as failed, but drop() or the test
    // that called it still goes on to its next step.
    QVERIFY(event.isAccepted());
}

// Returns what the drag's source would learn. IgnoreAction does not mean that nothing happened:
// the tests below get it after pages were appended and after a document was moved, while the drop
// on Models answers CopyAction.
Qt::DropAction tst_OvDocumentTreeView::drop(const QModelIndex &target, QMimeData *payload, Qt::DropAction proposed)
{
    OvDocumentTreeView *view = mFixture->view();
    std::unique_ptr<QMimeData> own;
    if (!payload) {
        // The payload is built from whatever is selected now, so a test has to select its rows
        // first. mimeData() hands over a new object, which is kept until both events are done; a
        // payload passed in stays the caller's.
        own.reset(view->model()->mimeData(view->selectionModel()->selectedIndexes()));
        payload = own.get();
    }
    const QPoint at = centreOf(target);
    enter(at, payload);
    QDropEvent event(at, Qt::CopyAction | Qt::MoveAction, payload, Qt::LeftButton, Qt::NoModifier);
    // The event starts with an action of its own, worked out from the offered actions and the
    // modifiers. The caller's choice replaces it, and the view may change it again while it
    // handles the drop, which is why it is read back afterwards.
    event.setDropAction(proposed);
    QCoreApplication::sendEvent(view->viewport(), &event);
    return event.isAccepted() ? event.dropAction() : Qt::IgnoreAction;
}

// Gives one entry for each page, in page order. A page without a scene or without a picture counts
// as 0, so a missing picture shows up in the list instead of shortening it; with several pictures
// on a page the last one visited counts.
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

    QTest::newRow("a new name") << "Algebra" << true;
    // Leaving the name as it is must not count as a clash with the document itself.
    QTest::newRow("its own name") << "Fractions" << true;
    QTest::newRow("a sibling's name") << "Geometry" << false;
    QTest::newRow("a colon") << "Frac:tions" << false;
    QTest::newRow("a slash") << "a/b" << false;
    QTest::newRow("empty") << "" << false;
    // The comparison with the siblings minds case, so this is accepted beside "Geometry".
    QTest::newRow("a sibling's name in other case") << "geometry" << true;
}

void tst_OvDocumentTreeView::namesAreChecked()
{
    QFETCH(QString, typed);
    QFETCH(bool, accepted);

    OvDocumentProxy *document = mFixture->makeDocument("Maths", "Fractions");
    // Needed only so that "Geometry" is taken in the same folder.
    mFixture->makeDocument("Maths", "Geometry");
    const QModelIndex row = DocumentsFixture::tree()->indexForProxy(document);
    OvDocumentTreeView *view = mFixture->view();
    view->scrollTo(mFixture->viewIndex(row));
    view->edit(mFixture->viewIndex(row));
    // edit() has the delegate create its editor at once, as a widget inside the view, so the line
    // edit can be found there without running the event loop.
    auto *editor = view->findChild<QLineEdit *>();
    QVERIFY(editor);
    QCOMPARE(editor->text(), QString("Fractions"));
    // The whole name starts out selected, so that typing replaces it.
    QCOMPARE(editor->selectedText(), QString("Fractions"));

    editor->setText(typed);
    // The name is judged as the text changes, before anything is committed, and the verdict is
    // visible only in the editor's style sheet.
    QCOMPARE(editor->styleSheet(), accepted ? OvDocumentTreeItemDelegate::validStyleSheet
                                            : OvDocumentTreeItemDelegate::invalidStyleSheet);
    // Emits the signal directly, so the test needs neither a key press nor the keyboard focus. A
    // refused name such as "a/b" must then leave both the metadata and the row at "Fractions".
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
    // Page numbers count from 0, so this is the second page of the two-page source. The payload is
    // a local object that has to outlive all the events below.
    OvMimeData pages({OvMimeDataItem(source, 1)});
    OvDocumentTreeView *view = mFixture->view();

    // The enter is accepted even over a row that will take nothing. The row is judged on each
    // move, so a drag that comes in over a bad row can still reach a good one.
    enter(centreOf(tree->indexForProxy(trashed)), &pages);
    {
        QDragMoveEvent over(centreOf(tree->indexForProxy(trashed)), Qt::CopyAction | Qt::MoveAction, &pages,
                            Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(view->viewport(), &over);
        QVERIFY(!over.isAccepted());
        // A refused row must not be marked as the drop target either.
        QVERIFY(!tree->highLighted().isValid());
    }
    // A second event and a freshly computed point: acceptance is stored in the event, and
    // centreOf() may have scrolled since.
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
        // The number of widths is also the number of pages, so page n gets the picture with
        // widths[n].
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
    // The tens tell the document and the units the page: 23 is the third page of Second. A list of
    // widths therefore shows where each page came from.
    OvDocumentProxy *first = withPictures("First", {11, 12});
    OvDocumentProxy *second = withPictures("Second", {21, 22, 23});
    OvDocumentProxy *target = withPictures("Target", {31});
    mFixture->controller->showDocument();

    // Deliberately mixed: the third page of Second, the first of First, then the first of Second.
    OvMimeData pages({OvMimeDataItem(second, 2), OvMimeDataItem(first, 0), OvMimeDataItem(second, 0)});
    QCOMPARE(drop(DocumentsFixture::tree()->indexForProxy(target), &pages, Qt::CopyAction), Qt::IgnoreAction);
    // The target keeps its own page, 31, and the others follow in the order of the payload (23,
    // 11, 21), sorted neither by document nor by page.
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
    // Selected anew before each drop, because drop() carries whatever is selected at that moment.
    mFixture->select({tree->indexForProxy(model)});
    drop(tree->indexForProxy(inFolder));
    // A document as the target stands for the folder it is in: the third row joins "Beside" and
    // the first copy.
    QCOMPARE(tree->rowCount(folder), 3);
    QVERIFY(tree->inModel(tree->indexForProxy(model)));
    // The row count alone could not tell a copy from the original, so each row's proxy is compared
    // with the model's.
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
    // Each button has a fixed place in the list, holding its name when enabled and an empty string
    // otherwise, so two lists can be compared directly and a failure names the button.
    const auto shown = [&]() {
        QStringList on;
        for (QToolButton *button : {window.documentDuplicateButton, window.documentOpenButton,
                                    window.documentExportButton, window.documentDeleteButton})
            on << (button->isEnabled() ? button->objectName() : QString());
        return on;
    };
    // Produces the expected state by selecting the first selected row again through the fixture.
    // The view's selection is in terms of the sorted model, while select() takes tree indexes,
    // hence the mapping back. An empty selection is repeated as an empty one.
    const auto afterAClick = [&]() {
        const QModelIndexList rows = mFixture->view()->selectionModel()->selectedRows();
        mFixture->select(rows.isEmpty() ? QModelIndexList() : QModelIndexList{mFixture->sorted()->mapToSource(rows.first())});
        return shown();
    };

    mFixture->select({tree->indexForProxy(old)});
    // Fixes the state before the drop: Open is off for a selected document in the Trash.
    QVERIFY(!window.documentOpenButton->isEnabled());
    drop(folder);
    QVERIFY(!tree->inTrash(tree->indexForProxy(old)));
    // Recorded before afterAClick() runs, since the new selection there may itself bring the
    // buttons up to date and hide a stale state.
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
    // isAcceptable() takes the dragged index first and the target second, both as indexes of the
    // view. From inside Models, neither the top of Models nor the document's own folder there is a
    // valid target, but the Trash is.
    QVERIFY(!view->isAcceptable(mFixture->viewIndex(model), mFixture->viewIndex(tree->modelsIndex())));
    QVERIFY(!view->isAcceptable(mFixture->viewIndex(model), mFixture->viewIndex(model.parent())));
    QVERIFY(view->isAcceptable(mFixture->viewIndex(model), mFixture->viewIndex(tree->trashIndex())));
    QVERIFY(view->isAcceptable(mFixture->viewIndex(mine), mFixture->viewIndex(tree->modelsIndex())));
    // Without a valid dragged index the answer is no, even for a target that accepted a document
    // of Maths just above.
    QVERIFY(!view->isAcceptable(QModelIndex(), mFixture->viewIndex(tree->modelsIndex())));
}

void tst_OvDocumentTreeView::documentMovesAsTheSameProxy()
{
    OvDocumentTreeModel *tree = DocumentsFixture::tree();
    OvDocumentProxy *document = mFixture->makeDocument("Maths", "Lesson");
    // Persistent, because the index is used after the drop has changed the rows of the tree.
    const QPersistentModelIndex history(mFixture->folder("History"));

    // Whatever the drag proposes, it learns of no move, so it removes nothing.
    mFixture->select({tree->indexForProxy(document)});
    QCOMPARE(drop(history, nullptr, Qt::MoveAction), Qt::IgnoreAction);
    // The lookup goes by the proxy's address, so finding it under History shows that the very same
    // object moved and was not replaced by a copy.
    const QModelIndex moved = tree->indexForProxy(document);
    QCOMPARE(moved.parent(), QModelIndex(history));
    QCOMPARE(tree->rowCount(history), 1);
    QCOMPARE(tree->rowCount(mFixture->folder("Maths")), 0);
    // The folder is also part of the document's metadata, which has to follow the move in the
    // tree.
    QCOMPARE(document->metaData(OvDocumentProxy::subjectKey).toString(), "MyDocuments/" + mFixture->path("History"));
    QVERIFY(mFixture->view()->isExpanded(mFixture->viewIndex(history)));
}

void tst_OvDocumentTreeView::folderOntoItsOwnSubFolderChangesNothing()
{
    OvDocumentTreeModel *tree = DocumentsFixture::tree();
    mFixture->makeDocument("Maths/Algebra", "Lesson");
    // Persistent indexes follow their rows, so after the drop their parents tell where both
    // folders are.
    const QPersistentModelIndex maths(mFixture->folder("Maths"));
    const QPersistentModelIndex algebra(mFixture->folder("Maths/Algebra"));
    mFixture->view()->expandAll();

    mFixture->select({maths});
    // Taking this drop would make Maths a child of its own child and cut both off from the rest of
    // the tree.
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
    // A move is proposed, yet the answer is a copy, so the source has no reason to take its row
    // away. The next check confirms that the original is still at the same index.
    QCOMPARE(drop(tree->modelsIndex(), nullptr, Qt::MoveAction), Qt::CopyAction);
    QCOMPARE(tree->indexForProxy(document), row);
    QVERIFY(tree->nodeNameList(tree->modelsIndex()).contains("Lesson"));
}

// Although const, it changes the fixture: it makes documents, sets the current document and the
// drop highlight in the model, and unfolds the view. A name that is not among the keys yields an
// invalid index.
QHash<QString, QPersistentModelIndex> tst_OvDocumentTreeView::rowsOfEveryKind() const
{
    OvDocumentTreeModel *tree = DocumentsFixture::tree();
    OvDocumentProxy *current = mFixture->makeDocument("Maths", "On the board");
    OvDocumentProxy *target = mFixture->makeDocument("Maths", "Dropped on");
    // Persistent, because each makeDocument() call adds another row to Maths after earlier indexes
    // have been taken.
    QHash<QString, QPersistentModelIndex> rows{
        {"document", tree->indexForProxy(mFixture->makeDocument("Maths", "Fractions"))},
        {"long name", tree->indexForProxy(mFixture->makeDocument(
                          "Maths", "A lesson whose name is far longer than the tree is wide, so that it is cut short "
                                   "with an ellipsis where the row ends"))},
        {"current document", tree->indexForProxy(current)},
        {"drop target", tree->indexForProxy(target)},
        {"folder", mFixture->folder("Maths")},
        {"fixed folder", tree->myDocumentsIndex()},
        {"trash", tree->trashIndex()},
    };
    tree->setCurrentDocument(current);
    tree->setHighLighted(rows.value("drop target"));
    mFixture->view()->expandAll();
    return rows;
}

void tst_OvDocumentTreeView::rowsArePaintedAsTheStylePaintsThem_data()
{
    QTest::addColumn<QString>("row");
    QTest::addColumn<int>("state");

    // A state without State_Active stands for an inactive window, and one without State_Enabled
    // for a disabled row.
    const QList<QPair<const char *, QStyle::State>> states = {
        {"plain", QStyle::State_Enabled | QStyle::State_Active},
        {"selected", QStyle::State_Enabled | QStyle::State_Active | QStyle::State_Selected},
        {"selected in an inactive window", QStyle::State_Enabled | QStyle::State_Selected},
        {"hovered", QStyle::State_Enabled | QStyle::State_Active | QStyle::State_MouseOver},
        {"hovered and selected",
         QStyle::State_Enabled | QStyle::State_Active | QStyle::State_MouseOver | QStyle::State_Selected},
        {"current", QStyle::State_Enabled | QStyle::State_Active | QStyle::State_HasFocus},
        {"current, keyboard focus",
         QStyle::State_Enabled | QStyle::State_Active | QStyle::State_HasFocus | QStyle::State_KeyboardFocusChange},
        {"selected, keyboard focus", QStyle::State_Enabled | QStyle::State_Active | QStyle::State_Selected
                                         | QStyle::State_HasFocus | QStyle::State_KeyboardFocusChange},
        {"disabled", QStyle::State_Active},
        {"disabled and selected", QStyle::State_Active | QStyle::State_Selected},
        {"being renamed", QStyle::State_Enabled | QStyle::State_Active | QStyle::State_Editing},
    };
    // Seven rows in eleven states make 77 cases, and the test paints each of them in 16 variants.
    // The names must match the keys of rowsOfEveryKind().
    for (const char *row : {"document", "long name", "current document", "drop target", "folder", "fixed folder",
                            "trash"}) {
        for (const auto &state : states)
            QTest::addRow("%s, %s", row, state.first) << row << int(state.second);
    }
}

void tst_OvDocumentTreeView::rowsArePaintedAsTheStylePaintsThem()
{
    QFETCH(QString, row);
    QFETCH(int, state);

    OvDocumentTreeView *view = mFixture->view();
    const QModelIndex index = mFixture->viewIndex(rowsOfEveryKind().value(row));
    QVERIFY(index.isValid());
    view->scrollTo(index);

    // The option as the tree gives it to its delegate.
    QStyleOptionViewItem tree;
    tree.initFrom(view);
    tree.widget = view;
    tree.font = view->font();
    // Replaces the state that initFrom() read from the widget, so the case alone decides and not
    // whether the test's window happens to be active.
    tree.state = QStyle::State(state);
    const int icon = view->style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, view);
    // A view without an icon size of its own uses the style's small icon size, which is repeated
    // here so that both delegates lay out the same row.
    tree.decorationSize = view->iconSize().isValid() ? view->iconSize() : QSize(icon, icon);
    tree.decorationPosition = QStyleOptionViewItem::Left;
    tree.decorationAlignment = Qt::AlignCenter;
    tree.displayAlignment = Qt::AlignLeft | Qt::AlignVCenter;
    tree.textElideMode = view->textElideMode();
    tree.showDecorationSelected = true;
    tree.rect = view->visualRect(index);
    // Under a second palette, a delegate that painted with a fixed colour could not match the
    // style in both.
    QPalette dark = tree.palette;
    dark.setColor(QPalette::Base, QColor(0x2b, 0x2b, 0x2b));
    dark.setColor(QPalette::Window, QColor(0x35, 0x35, 0x35));
    dark.setColor(QPalette::Text, QColor(0xe6, 0xe6, 0xe6));
    dark.setColor(QPalette::Highlight, QColor(0x2a, 0x82, 0xda));
    dark.setColor(QPalette::HighlightedText, Qt::black);

    // The reference: the toolkit's delegate, given the same option and index as the tree's own.
    QStyledItemDelegate styles;
    // Both ways of a height: the text is centred on whole pixels.
    for (const int extraHeight : {0, 1}) {
        for (const qreal pixelRatio : {1.0, 2.0}) {
            for (const Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
                for (const bool darkPalette : {false, true}) {
                    QStyleOptionViewItem option = tree;
                    option.rect.adjust(0, 0, 0, extraHeight);
                    option.direction = direction;
                    if (darkPalette)
                        option.palette = dark;
                    auto painted = [&](QAbstractItemDelegate *delegate) {
                        // The image is sized in device pixels while the painter works in logical
                        // ones: a row of 200 by 20 at ratio 2 gives an image of 400 by 40.
                        QImage image(option.rect.size() * pixelRatio, QImage::Format_ARGB32_Premultiplied);
                        image.setDevicePixelRatio(pixelRatio);
                        // A new QImage has undefined content, so pixels that a delegate leaves
                        // alone would differ by chance without this.
                        image.fill(option.palette.color(QPalette::Window));
                        QPainter painter(&image);
                        // The rectangle is where the row lies in the viewport. Moving its corner
                        // to the origin keeps a row further down from being painted outside the
                        // image.
                        painter.translate(-option.rect.topLeft());
                        delegate->paint(&painter, option, index);
                        return image;
                    };
                    const QString variant = QStringLiteral("%1 pixels higher, %2 device pixels a pixel, %3, %4")
                                                .arg(extraHeight)
                                                .arg(pixelRatio)
                                                .arg(direction == Qt::LeftToRight ? "left to right" : "right to left")
                                                .arg(darkPalette ? "dark" : "light");
                    // The variant is put in the message because one data row covers all 16, and
                    // the row's name does not tell which one failed.
                    QVERIFY2(painted(view->itemDelegate()) == painted(&styles), qPrintable(variant));
                }
            }
        }
    }
}

void tst_OvDocumentTreeView::treeIsPaintedAsTheStylePaintsIt_data()
{
    QTest::addColumn<bool>("rightToLeft");
    QTest::newRow("left to right") << false;
    QTest::newRow("right to left") << true;
}

void tst_OvDocumentTreeView::treeIsPaintedAsTheStylePaintsIt()
{
    QFETCH(bool, rightToLeft);

    const QHash<QString, QPersistentModelIndex> rows = rowsOfEveryKind();
    // Gives the tree a second folder with something in it, which is folded below, so that folded
    // and unfolded branches are both in the comparison.
    mFixture->makeDocument("Geography", "Rivers");
    OvDocumentTreeView *view = mFixture->view();
    view->setLayoutDirection(rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
    mFixture->select({rows.value("document"), rows.value("folder")});
    // Folded at once: the fold's animation is no row painting.
    view->setAnimated(false);
    view->collapse(mFixture->viewIndex(mFixture->folder("Geography")));
    // NoUpdate moves the current index without touching the selection, so the current row is a
    // different one from the two selected rows.
    view->selectionModel()->setCurrentIndex(mFixture->viewIndex(rows.value("current document")),
                                            QItemSelectionModel::NoUpdate);
    view->scrollTo(mFixture->viewIndex(rows.value("long name")));

    // The toolkit's own tree with the style's own rows, over the same
    // rows, selection, unfolded folders and place.
    QTreeView plain(view->parentWidget());
    plain.setStyleSheet(view->styleSheet());
    plain.setModel(view->model());
    // Set after the model, because setModel() gives a view a new selection model. Sharing it makes
    // both trees show the same selected and current rows.
    plain.setSelectionModel(view->selectionModel());
    plain.setHeaderHidden(view->isHeaderHidden());
    plain.header()->setStretchLastSection(view->header()->stretchLastSection());
    for (int column = 0; column < view->model()->columnCount(); ++column) {
        plain.setColumnHidden(column, view->isColumnHidden(column));
        plain.header()->setSectionResizeMode(column, view->header()->sectionResizeMode(column));
    }
    plain.setFrameShape(view->frameShape());
    plain.setSelectionBehavior(view->selectionBehavior());
    plain.setRootIsDecorated(view->rootIsDecorated());
    plain.setIndentation(view->indentation());
    plain.setLayoutDirection(view->layoutDirection());
    // The same size and place are needed because the grabbed viewports are compared whole.
    plain.setGeometry(view->geometry());
    // Copies the unfolded state row by row down the tree. It is a std::function because the lambda
    // calls itself by name.
    std::function<void(const QModelIndex &)> unfold = [&](const QModelIndex &parent) {
        for (int row = 0; row < view->model()->rowCount(parent); ++row) {
            const QModelIndex child = view->model()->index(row, 0, parent);
            plain.setExpanded(child, view->isExpanded(child));
            unfold(child);
        }
    };
    unfold(QModelIndex());
    // Shown before the scroll bars are set: their ranges come from the layout, and a value beyond
    // a range that is still empty would be cut back.
    plain.show();
    plain.verticalScrollBar()->setValue(view->verticalScrollBar()->value());
    plain.horizontalScrollBar()->setValue(view->horizontalScrollBar()->value());

    // With the pointer over a folder's row and the keyboard's focus in the
    // tree, as a user who has just come to it with the Tab key.
    const QPoint hovered = view->visualRect(mFixture->viewIndex(rows.value("folder"))).center();
    auto painted = [&](QTreeView *tree) {
        // Only one widget can hold the focus, so each tree takes it just before its own picture is
        // grabbed.
        tree->setFocus(Qt::TabFocusReason);
        QHoverEvent hover(QEvent::HoverMove, hovered, QPoint(-1, -1));
        QCoreApplication::sendEvent(tree->viewport(), &hover);
        return tree->viewport()->grab().toImage();
    };
    QCOMPARE(painted(view), painted(&plain));
}

void tst_OvDocumentTreeView::rowsWithoutChildrenHaveNoBranchToDraw()
{
    // What the tree leaves out: whatever the state of such a row, the style
    // would draw nothing at any of its levels.
    OvDocumentTreeView *view = mFixture->view();
    const QStyle::State always = QStyle::State_Enabled | QStyle::State_Active;
    // None of these states contains State_Children, the flag of a row that has something to
    // unfold. That is the condition under which the branch may be left out.
    const QList<QStyle::State> states = {
        always,
        always | QStyle::State_Item,
        always | QStyle::State_Sibling,
        always | QStyle::State_Item | QStyle::State_Sibling | QStyle::State_Open,
        always | QStyle::State_Item | QStyle::State_Selected,
        always | QStyle::State_Item | QStyle::State_MouseOver,
        always | QStyle::State_Item | QStyle::State_Selected | QStyle::State_MouseOver,
        always | QStyle::State_Item | QStyle::State_HasFocus | QStyle::State_KeyboardFocusChange,
        QStyle::State_Item | QStyle::State_Sibling,
    };
    for (const Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
        for (const QStyle::State state : states) {
            QStyleOptionViewItem branch;
            branch.initFrom(view);
            // One level of the branch area: as wide as one indentation step, with a fixed height.
            branch.rect = QRect(0, 0, view->indentation(), 24);
            branch.state = state;
            branch.direction = direction;
            QImage image(branch.rect.size(), QImage::Format_ARGB32_Premultiplied);
            // On a fully transparent image, whatever the style draws leaves a trace that the
            // comparison with the blank one finds.
            image.fill(Qt::transparent);
            QPainter painter(&image);
            view->style()->drawPrimitive(QStyle::PE_IndicatorBranch, &branch, &painter, view);
            // Painting is finished before the image is read.
            painter.end();
            QImage blank(image.size(), image.format());
            blank.fill(Qt::transparent);
            QVERIFY2(image == blank, qPrintable(QStringLiteral("state %1, direction %2").arg(int(state)).arg(direction)));
        }
    }
}

QTEST_MAIN(tst_OvDocumentTreeView)
#include "tst_OvDocumentTreeView.moc"
