#pragma once

#include <QFont>
#include <QString>

class QTreeWidget;
class QTreeWidgetItem;
class QWidget;

// The rows the guide's presentations share: the grey "+"/"-" row under
// which their links, files and media are folded, and the link and file rows
// below it. A row's kind is its Qt::UserRole data in column 0; what a link
// or file row opens is under targetRole.
class OvTGPresentationRows
{
public:
    enum Kind { NoRow = 0, LinkRow = 1, MediaRow = 2, GroupRow = 3, FileRow = 4 };
    static constexpr int targetRole = 0x0100 + 1; // Qt::UserRole + 1

    OvTGPresentationRows() = delete;

    // Lays out a presentation's tree: one column, rows that can be dragged
    // (where their flags allow), no decoration.
    static void prepareTree(QTreeWidget *tree);
    // A new collapsed "+" row at the top level of the tree.
    static QTreeWidgetItem *createGroupRow(QTreeWidget *tree);
    // Folds or unfolds the group row; its text follows ("-" unfolded).
    static void toggleGroupRow(QTreeWidgetItem *group);
    static QTreeWidgetItem *addLinkRow(QTreeWidgetItem *group, const QString &title, const QString &url);
    // A file without stored path shows the warning picture.
    static QTreeWidgetItem *addFileRow(QTreeWidgetItem *group, const QString &title, const QString &path);

    // What a click on a row of a presentation does: a link opens as a web
    // address, a stored file with the desktop's own program (the wait cursor
    // on cursorWidget meanwhile), the group row and a media row fold or
    // unfold. Nothing for other columns and for rows of no kind.
    static void activate(QTreeWidgetItem *row, int column, QWidget *cursorWidget);

    // The application's font family at that size.
    static QFont guideFont(int pointSize);
};
