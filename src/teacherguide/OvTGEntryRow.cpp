#include "teacherguide/OvTGEntryRow.h"

#include "teacherguide/eOvTGAddItemType.h"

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
