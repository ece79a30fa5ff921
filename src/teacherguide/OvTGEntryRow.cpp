/*
 * Makes and deletes entry rows and gathers requests for a new layout. A property on the tree marks
 * a waiting layout, so further requests return at once.
 */
#include "teacherguide/OvTGEntryRow.h"

#include "teacherguide/eOvTGAddItemType.h"

#include <QTimer>

namespace {

// Set on a tree while its layout waits for the next turn.
const char *const relayoutPending = "ovTGRelayoutPending";

} // namespace

QTreeWidgetItem *OvTGEntryRow::create(QTreeWidgetItem *addRow)
{
    auto *row = new QTreeWidgetItem(addRow);
    row->setData(0, Qt::UserRole, int(eOvTGAddItemType_None));
    row->setData(1, Qt::UserRole, int(eOvTGAddItemType_None));
    return row;
}

void OvTGEntryRow::remove(QTreeWidgetItem *row)
{
    if (QTreeWidgetItem *parent = row->parent())
        parent->takeChild(parent->indexOfChild(row));
    delete row;
}

void OvTGEntryRow::relayout(QTreeWidget *tree)
{
    if (!tree || tree->property(relayoutPending).toBool())
        return;
    tree->setProperty(relayoutPending, true);
    // The tree is the timer's context, so nothing runs if it is deleted first.
    QTimer::singleShot(0, tree, [tree] {
        // Cleared before the layout, so that a request made during it is queued again.
        tree->setProperty(relayoutPending, false);
        tree->doItemsLayout();
    });
}
