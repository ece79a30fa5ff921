#pragma once

#include "teacherguide/OvTGActionColumn.h"

#include <QString>
#include <QTreeWidget>
#include <QTreeWidgetItem>

// What the entries of the guide trees share: their row below an add row,
// the button column beside them, their moves and their removal. An entry
// widget (Entry) has the slots onUpButton(), onDownButton() and onClose().
class OvTGEntryRow
{
public:
    OvTGEntryRow() = delete;

    // A new entry row at the end of an add row's entries.
    static QTreeWidgetItem *create(QTreeWidgetItem *addRow);

    // Sets the entry as the row's first column and a new button column as
    // its second, whose buttons move and close the entry.
    template<typename Entry>
    static void place(QTreeWidgetItem *row, Entry *entry)
    {
        QTreeWidget *tree = row->treeWidget();
        tree->setItemWidget(row, 0, entry);
        auto *column = new OvTGActionColumn(row);
        tree->setItemWidget(row, 1, column);
        QObject::connect(column, qOverload<>(&OvTGActionColumn::clickOnUp), entry, &Entry::onUpButton);
        QObject::connect(column, qOverload<>(&OvTGActionColumn::clickOnDown), entry, &Entry::onDownButton);
        QObject::connect(column, qOverload<>(&OvTGActionColumn::clickOnClose), entry, &Entry::onClose);
    }

    // Moves the row one place up or down among its siblings (the first
    // stays first, the last stays last). Taking the row out deletes its
    // widgets, so the row gets the copy of its entry, made beforehand, and a
    // new button column.
    template<typename Entry>
    static void move(QTreeWidgetItem *row, Entry *copy, bool up)
    {
        QTreeWidgetItem *parent = row->parent();
        if (!parent || !row->treeWidget()) {
            delete copy;
            return;
        }
        const int index = parent->indexOfChild(row);
        parent->takeChild(index);
        parent->insertChild(up ? qMax(0, index - 1) : qMin(index + 1, parent->childCount()), row);
        place(row, copy);
        row->setExpanded(true);
        relayout(row->treeWidget());
    }

    // Takes the row out of its tree and deletes it with its widgets.
    static void remove(QTreeWidgetItem *row);

    // Lays the tree's rows out again on the event loop's next turn, once for
    // any number of calls until then. A tree keeps a row as high as its
    // widget was when the row was laid out, and an entry's widgets find their
    // height only as they are shown: a row left so would be covered by the
    // entry above it.
    static void relayout(QTreeWidget *tree);
};
