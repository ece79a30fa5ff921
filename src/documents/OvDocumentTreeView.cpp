#include "documents/OvDocumentTreeView.h"

#include "app/OvApplication.h"
#include "app/OvMimeData.h"
#include "app/OvMimeFormats.h"
#include "documents/OvDocumentController.h"
#include "documents/OvDocumentTreeModel.h"

#include <QApplication>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QScrollBar>
#include <QSortFilterProxyModel>

OvDocumentTreeView::OvDocumentTreeView(QWidget *parent)
    : QTreeView(parent)
{
    setObjectName(QStringLiteral("OvDocumentTreeView"));
    setRootIsDecorated(true);
}

QSortFilterProxyModel *OvDocumentTreeView::sortProxy() const
{
    return qobject_cast<QSortFilterProxyModel *>(model());
}

OvDocumentTreeModel *OvDocumentTreeView::treeModel() const
{
    QSortFilterProxyModel *proxy = sortProxy();
    // Null without a sort proxy too, even if the view shows the tree model directly.
    return proxy ? qobject_cast<OvDocumentTreeModel *>(proxy->sourceModel()) : nullptr;
}

QModelIndex OvDocumentTreeView::toSourceIndex(const QModelIndex &index) const
{
    QSortFilterProxyModel *proxy = sortProxy();
    // The model check lets an index that is already the tree's pass unchanged, since a proxy can
    // map only its own indexes.
    return proxy && index.model() == proxy ? proxy->mapToSource(index) : index;
}

QModelIndexList OvDocumentTreeView::toSourceIndexes(const QModelIndexList &indexes) const
{
    QModelIndexList result;
    for (const QModelIndex &index : indexes)
        result.append(toSourceIndex(index));
    return result;
}

QModelIndex OvDocumentTreeView::fromSourceIndex(const QModelIndex &index) const
{
    QSortFilterProxyModel *proxy = sortProxy();
    return proxy && index.model() == proxy->sourceModel() ? proxy->mapFromSource(index) : index;
}

void OvDocumentTreeView::setSelectedAndExpanded(const QModelIndex &index, bool expand)
{
    if (!index.isValid())
        return;
    // Callers give tree-model indexes, while selection and expansion work on the view's.
    const QModelIndex viewIndex = fromSourceIndex(index);
    selectionModel()->clear();
    selectionModel()->select(viewIndex, (expand ? QItemSelectionModel::Select : QItemSelectionModel::Deselect)
                                            | QItemSelectionModel::Rows);
    // NoUpdate sets the current row without touching the selection made just above.
    if (expand)
        selectionModel()->setCurrentIndex(viewIndex, QItemSelectionModel::NoUpdate);
    else
        selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
    for (QModelIndex ancestor = viewIndex.parent(); ancestor.isValid(); ancestor = ancestor.parent())
        setExpanded(ancestor, expand);
    scrollTo(viewIndex, QAbstractItemView::PositionAtCenter);
}

void OvDocumentTreeView::onModelIndexChanged(const QModelIndex &index, const QModelIndex &)
{
    setSelectedAndExpanded(toSourceIndex(index));
}

void OvDocumentTreeView::hSliderRangeChanged(int, int maximum)
{
    // Keeps the view scrolled to its right end whenever the range changes.
    horizontalScrollBar()->setValue(maximum);
}

bool OvDocumentTreeView::isAcceptable(const QModelIndex &dragged, const QModelIndex &atCursor) const
{
    const OvDocumentTreeModel *tree = treeModel();
    const QModelIndex source = toSourceIndex(dragged);
    if (!source.isValid())
        return false;
    if (!tree)
        return true;
    const QModelIndex target = toSourceIndex(atCursor);
    // The Models folder itself is tested beside inModel(), so a drop on the folder counts as a
    // drop into it.
    return !(tree->inModel(source) && (target == tree->modelsIndex() || tree->inModel(target)));
}

void OvDocumentTreeView::updateIndexEnvirons(const QModelIndex &index)
{
    const QRect row = visualRect(index);
    // For a row 20 high the band is 60, so 140 are repainted, starting 60 above its top. With no
    // row under the cursor the height is 0, and qMax keeps the band at 3.
    const int band = 3 * qMax(row.height(), 1);
    viewport()->update(QRect(0, row.top() - band, viewport()->width(), row.height() + 2 * band));
}

void OvDocumentTreeView::drawBranches(QPainter *painter, const QRect &rect, const QModelIndex &index) const
{
    // The application's style draws a branch only as the arrow of a row
    // with children, and nothing beside the rows of documents: asking it
    // for each of their levels was a good part of painting a long tree.
    if (model()->hasChildren(index))
        QTreeView::drawBranches(painter, rect, index);
}

void OvDocumentTreeView::dragEnterEvent(QDragEnterEvent *event)
{
    QTreeView::dragEnterEvent(event);
    // Qt sends move and drop events only after an accepted enter event, so every drag is let in
    // here and dragMoveEvent() judges the position.
    event->accept();
    event->acceptProposedAction();
}

void OvDocumentTreeView::dragMoveEvent(QDragMoveEvent *event)
{
    const QModelIndexList selected = selectedIndexes();
    const QModelIndex atCursor = indexAt(event->pos());
    // With nothing selected, value(0) is an invalid index and the drag is refused, unless it
    // carries pages.
    bool acceptable = isAcceptable(selected.value(0), atCursor);

    // Pages are judged by their target alone, which replaces the answer above: only a document
    // outside the Trash takes them.
    if (event->mimeData()->hasFormat(OvMimeFormats::mimeTypeOlvanePage)) {
        OvDocumentTreeModel *tree = treeModel();
        const QModelIndex target = toSourceIndex(atCursor);
        if (tree && tree->isDocument(target) && !tree->inTrash(target)) {
            tree->setHighLighted(target);
            acceptable = true;
        } else {
            event->ignore();
            event->setDropAction(Qt::IgnoreAction);
            if (tree)
                tree->setHighLighted(QModelIndex());
            acceptable = false;
        }
        updateIndexEnvirons(atCursor);
    }

    QTreeView::dragMoveEvent(event);
    // The toolkit's handler sets the accepted state by its own rules, so the answer is written
    // after it.
    event->setAccepted(acceptable);
}

void OvDocumentTreeView::dragLeaveEvent(QDragLeaveEvent *event)
{
    // A drag that leaves brings no drop to clear the highlight, so it is cleared here.
    if (OvDocumentTreeModel *tree = treeModel())
        tree->setHighLighted(QModelIndex());
    QTreeView::dragLeaveEvent(event);
    viewport()->update();
}

void OvDocumentTreeView::dropEvent(QDropEvent *event)
{
    // Ignore is the starting answer, and only the copy into Models changes it. If the drag ended
    // as a move, the toolkit would remove the source rows by itself.
    event->setDropAction(Qt::IgnoreAction);
    event->ignore();

    OvDocumentTreeModel *tree = treeModel();
    const QModelIndex target = toSourceIndex(indexAt(event->pos()));
    QModelIndexList dropped;
    for (const QModelIndex &index : selectedIndexes()) {
        // A selected row gives one index for each column. Column 0 stands for the row, so a row is
        // taken once.
        if (index.column() == 0)
            dropped.append(toSourceIndex(index));
    }
    if (!tree) {
        QTreeView::dropEvent(event);
        return;
    }
    // Rows turn into persistent indexes so that moves do not shift them.
    QList<QPersistentModelIndex> persistent(dropped.begin(), dropped.end());
    selectionModel()->clearSelection();
    dropped.clear();
    for (const QPersistentModelIndex &index : persistent)
        dropped.append(index);

    const bool pages = event->mimeData()->hasFormat(OvMimeFormats::mimeTypeOlvanePage);
    const bool targetInModels = target == tree->modelsIndex() || tree->inModel(target);
    // The first row answers for the whole selection.
    const bool draggedFromModels = !dropped.isEmpty() && tree->inModel(dropped.first());
    const bool targetInTrash = target == tree->trashIndex() || tree->inTrash(target);

    if (pages) {
        // The tree copies the pages to the end of the document under the
        // drop and says how many; with the ignore action left on the event
        // the toolkit's handling below does nothing more.
        tree->dropMimeData(event->mimeData(), Qt::CopyAction, -1, 0, target);
        tree->setHighLighted(QModelIndex());
    } else if (draggedFromModels) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        if (targetInTrash) {
            if (OvDocumentController *documents = OvApplication::documentController)
                documents->sendIndexesToTrash(dropped, tree);
        } else {
            // A document under the cursor stands for the folder it lies in.
            const QModelIndex folder = tree->isDocument(target) ? target.parent() : target;
            tree->copyIndexesToNewParent(dropped, folder, OvDocumentTreeModel::Copy);
            tree->setHighLighted(QModelIndex());
        }
        QApplication::restoreOverrideCursor();
    } else if (!targetInModels) {
        if (targetInTrash) {
            if (OvDocumentController *documents = OvApplication::documentController)
                documents->sendIndexesToTrash(dropped, tree);
        } else {
            tree->moveIndexes(dropped, target);
            // The rows moved stay selected where they went, as a click
            // there would select them: the toolbar offers what they allow
            // now (out of the Trash: Trash instead of Delete, Rename, Open).
            for (const QPersistentModelIndex &index : persistent) {
                // A row that no longer exists leaves an invalid persistent index and is passed
                // over.
                if (index.isValid())
                    selectionModel()->select(fromSourceIndex(index),
                                             QItemSelectionModel::Select | QItemSelectionModel::Rows);
            }
        }
        expand(fromSourceIndex(target));
    } else {
        // Into Models: the dragged rows are copied there, whatever action
        // the drag proposed, and the drag learns it was a copy.
        const QModelIndex folder = tree->isDocument(target) ? target.parent() : target;
        tree->dropMimeData(event->mimeData(), Qt::CopyAction, -1, 0, folder);
        // The toolkit's handler leaves an accepted drop alone, and after a copy the drag keeps its
        // source rows.
        event->setDropAction(Qt::CopyAction);
        event->accept();
    }
    // The toolkit ends the drag's auto-scroll and state; an accepted or
    // ignored event gets nothing else from it.
    QTreeView::dropEvent(event);
}
