#pragma once

#include <QTreeWidget>

// The tree of the guide's presentations: a dragged row carries the one
// address its first column holds under Qt::UserRole + 50.
class OvTGDraggableTreeItem : public QTreeWidget
{
    Q_OBJECT

public:
    explicit OvTGDraggableTreeItem(QWidget *parent = nullptr, const char *name = "OvTGDraggableTreeItem");

    static constexpr int dragUrlRole = Qt::UserRole + 50;

protected:
    QMimeData *mimeData(const QList<QTreeWidgetItem *> items) const override;
};
