#pragma once

#include "LibraryBoardFixture.h"

#include "library/OvFeaturesCentralWidget.h"
#include "library/OvFeaturesListView.h"

// The board with its library's dock page shown by itself over the test's
// folders, and what a user does in its lists.
struct LibraryPage : LibraryBoard
{
    LibraryPage()
    {
        page().resize(420, 700);
        page().show();
    }

    OvFeaturesWidget &page() const { return *board.board.paletteManager()->featuresWidget(); }
    OvFeaturesListView *list() const { return page().centralWidget()->listView(); }
    OvFeaturesListView *pathBar() const { return page().pathList(); }

    // The row of the element at that virtual path in what the view shows.
    static QModelIndex indexOf(const QListView *view, const QString &virtualPath)
    {
        const QAbstractItemModel *model = view->model();
        for (int row = 0; row < model->rowCount(); ++row) {
            const QModelIndex index = model->index(row, 0);
            if (index.data(OvFeaturesModel::FeatureRole).value<OvFeature>().fullVirtualPath() == virtualPath)
                return index;
        }
        return QModelIndex();
    }

    // A click on the element in the view, as the view reports it.
    bool click(OvFeaturesListView *view, const QString &virtualPath) const
    {
        const QModelIndex index = indexOf(view, virtualPath);
        if (!index.isValid()) {
            qWarning().noquote() << virtualPath << "is not in" << view->objectName() << rowsOf(*view->model());
            return false;
        }
        emit view->clicked(index);
        return true;
    }
    bool open(const QString &virtualPath) const { return click(list(), virtualPath); }

    // Selects these elements of the element list, in this order.
    bool select(const QStringList &virtualPaths) const
    {
        list()->clearSelection();
        for (const QString &path : virtualPaths) {
            const QModelIndex index = indexOf(list(), path);
            if (!index.isValid())
                return false;
            list()->selectionModel()->select(index, QItemSelectionModel::Select);
        }
        return true;
    }
};
