#pragma once

#include "teacherguide/eOvTGAddItemType.h"

#include <QTreeWidgetItem>

// A top-level row of a guide tree that adds an entry of its kind below it
// when clicked ("Add an action", "Add a link", ...).
class OvAddItem : public QTreeWidgetItem
{
public:
    OvAddItem(const QString &text, eOvTGAddItemType kind, QTreeWidget *tree);
};
