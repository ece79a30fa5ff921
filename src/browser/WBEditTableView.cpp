/*
 * Turns Delete and Backspace into the removal of the current row, and passes other keys on to
 * QTableView.
 */
#include "browser/WBEditTableView.h"

#include <QKeyEvent>

WBEditTableView::WBEditTableView(QWidget *parent)
    : QTableView(parent)
{
}

void WBEditTableView::keyPressEvent(QKeyEvent *event)
{
    if ((event->key() == Qt::Key_Delete || event->key() == Qt::Key_Backspace) && model()) {
        removeOne();
        return;
    }
    QTableView::keyPressEvent(event);
}

void WBEditTableView::removeOne()
{
    if (!model() || !selectionModel())
        return;
    const int row = currentIndex().row();
    model()->removeRow(row, rootIndex());
    // The following row has moved up to this number; after removing row 3 of 0 to 3 there is none,
    // so row 2 is taken. A row the model kept stays current.
    QModelIndex next = model()->index(row, 0, rootIndex());
    if (!next.isValid())
        next = model()->index(row - 1, 0, rootIndex());
    selectionModel()->setCurrentIndex(next, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void WBEditTableView::removeAll()
{
    if (model())
        model()->removeRows(0, model()->rowCount(rootIndex()), rootIndex());
}
