#include "teacherguide/OvTGDraggableTreeItem.h"

#include <QMimeData>
#include <QUrl>

OvTGDraggableTreeItem::OvTGDraggableTreeItem(QWidget *parent, const char *name)
    : QTreeWidget(parent)
{
    setObjectName(QString::fromLatin1(name));
}

QMimeData *OvTGDraggableTreeItem::mimeData(const QList<QTreeWidgetItem *> items) const
{
    auto *data = new QMimeData;
    // Only the first row goes: one entry is dragged at a time.
    if (!items.isEmpty())
        data->setUrls({QUrl(items.first()->data(0, dragUrlRole).toString())});
    return data;
}
