#pragma once

#include <QTreeView>

class QSortFilterProxyModel;
class OvDocumentTreeModel;

// The documents tree on the documents screen, over the sort proxy. It makes
// every drop itself: pages dropped on a document are copied to its end,
// documents and folders are moved into the folder under the cursor (the
// same objects, never clones), sent to the Trash, or copied out of and into
// Models. The toolkit's own drop handling only ever sees the ignore or the
// copy action, so no drag removes the rows it started from.
class OvDocumentTreeView : public QTreeView
{
    Q_OBJECT

public:
    explicit OvDocumentTreeView(QWidget *parent = nullptr);

    // Between the view's model and the documents tree: unchanged when the
    // view's model is no sort proxy.
    QModelIndex toSourceIndex(const QModelIndex &index) const;
    QModelIndexList toSourceIndexes(const QModelIndexList &indexes) const;
    QModelIndex fromSourceIndex(const QModelIndex &index) const;

    // Whether the dragged row may go where the cursor is: nothing of Models
    // goes into Models.
    bool isAcceptable(const QModelIndex &dragged, const QModelIndex &atCursor) const;

public slots:
    // Selects (or deselects) the row of a tree-model index with its
    // ancestors expanded (or collapsed) and scrolls it to the middle.
    void setSelectedAndExpanded(const QModelIndex &index, bool expand = true);
    void onModelIndexChanged(const QModelIndex &index, const QModelIndex &previous);
    void hSliderRangeChanged(int minimum, int maximum);

protected:
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void drawBranches(QPainter *painter, const QRect &rect, const QModelIndex &index) const override;

private:
    OvDocumentTreeModel *treeModel() const;
    QSortFilterProxyModel *sortProxy() const;
    // Repaints a band of three rows around the row.
    void updateIndexEnvirons(const QModelIndex &index);
};
