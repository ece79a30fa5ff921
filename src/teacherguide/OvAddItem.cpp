/*
 * Builds a row whose text, icon and font sit in column 0, while both columns carry the kind under
 * Qt::UserRole, so either one can tell it.
 */
#include "teacherguide/OvAddItem.h"

#include <QApplication>
#include <QColor>
#include <QFont>
#include <QIcon>

OvAddItem::OvAddItem(const QString &text, eOvTGAddItemType kind, QTreeWidget *tree)
    : QTreeWidgetItem(tree)
{
    setText(0, text);
    setIcon(0, QIcon(QStringLiteral(":images/increase.svg")));
    const QColor grey(200, 200, 200, 255);
    for (int column = 0; column < 2; ++column) {
        setData(column, Qt::UserRole, int(kind));
        setData(column, Qt::BackgroundRole, grey);
    }
    setData(0, Qt::FontRole, QFont(QApplication::font().family(), 12));
}
