/*
 * Builds the foldable rows of the guide's presentations and carries out clicks on them. Each row
 * made here gets its kind, and link and file rows also their target, as item data at creation. A
 * click later goes through activate, which reads that data back and calls OvTGOpener or folds the
 * row, so no other record of the rows is kept.
 */
#include "teacherguide/OvTGPresentationRows.h"

#include "app/OvLogging.h"
#include "teacherguide/OvTGOpener.h"

#include <QApplication>
#include <QColor>
#include <QDebug>
#include <QHeaderView>
#include <QIcon>
#include <QTreeWidget>

// The header writes the role as a plain number; this stops the build if it ever differs from Qt's
// value.
static_assert(OvTGPresentationRows::targetRole == Qt::UserRole + 1, "rows keep their target beside their kind");

void OvTGPresentationRows::prepareTree(QTreeWidget *tree)
{
    tree->setDragEnabled(true);
    tree->setRootIsDecorated(false);
    tree->setIndentation(0);
    tree->setDropIndicatorShown(false);
    tree->header()->close();
    tree->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    tree->setStyleSheet(QStringLiteral("selection-background-color:transparent; padding-bottom:5px; padding-top:5px; "));
    tree->setIconSize(QSize(24, 24));
}

QTreeWidgetItem *OvTGPresentationRows::createGroupRow(QTreeWidget *tree)
{
    auto *group = new QTreeWidgetItem(tree);
    group->setText(0, QStringLiteral("+"));
    group->setExpanded(false);
    group->setData(0, Qt::UserRole, int(GroupRow));
    group->setData(0, Qt::BackgroundRole, QColor(200, 200, 200, 255));
    group->setData(0, Qt::FontRole, guideFont(16));
    group->setTextAlignment(0, Qt::AlignHCenter | Qt::AlignVCenter);
    return group;
}

// The text is chosen after the state has changed, so it shows the new state: a folded "+" row
// becomes unfolded and reads "-".
void OvTGPresentationRows::toggleGroupRow(QTreeWidgetItem *group)
{
    group->setExpanded(!group->isExpanded());
    group->setText(0, group->isExpanded() ? QStringLiteral("-") : QStringLiteral("+"));
}

namespace {

QTreeWidgetItem *addRow(QTreeWidgetItem *group, OvTGPresentationRows::Kind kind, const QString &icon,
                        const QString &title, const QString &target)
{
    auto *row = new QTreeWidgetItem(group);
    row->setIcon(0, QIcon(icon));
    row->setText(0, title);
    row->setData(0, Qt::UserRole, int(kind));
    row->setData(0, OvTGPresentationRows::targetRole, target);
    row->setData(0, Qt::FontRole, OvTGPresentationRows::guideFont(11));
    // Replaces the default flags and leaves out dragging, so link and file rows stay put although
    // prepareTree enables drags for the tree.
    row->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    return row;
}

} // namespace

QTreeWidgetItem *OvTGPresentationRows::addLinkRow(QTreeWidgetItem *group, const QString &title, const QString &url)
{
    return addRow(group, LinkRow, QStringLiteral(":images/teacherGuide/link_24x24.svg"), title, url);
}

QTreeWidgetItem *OvTGPresentationRows::addFileRow(QTreeWidgetItem *group, const QString &title, const QString &path)
{
    // An empty path changes only the picture. The row is still a FileRow, and a click on it passes
    // the empty path to OvTGOpener::openFile.
    return addRow(group, FileRow,
                  path.isEmpty() ? QStringLiteral(":images/teacherGuide/document_large_warning.gif")
                                 : QStringLiteral(":images/teacherGuide/document_large.gif"),
                  title, path);
}

void OvTGPresentationRows::activate(QTreeWidgetItem *row, int column, QWidget *cursorWidget)
{
    const int kind = row->data(column, Qt::UserRole).toInt();
    if (column != 0 || kind == NoRow)
        return;
    switch (kind) {
    case LinkRow:
        OvTGOpener::openLink(row->data(0, targetRole).toString());
        break;
    case MediaRow:
        row->setExpanded(!row->isExpanded());
        break;
    case GroupRow:
        toggleGroupRow(row);
        break;
    case FileRow:
        OvTGOpener::openFile(row->data(0, targetRole).toString(), cursorWidget);
        break;
    default:
        // Reached only by a number that is not one of the kinds, for example 7; it is logged and
        // the click has no effect.
        qCDebug(lcTeacherGuide) << "associateAction no action set " << kind;
        break;
    }
}

QFont OvTGPresentationRows::guideFont(int pointSize)
{
    return QFont(QApplication::font().family(), pointSize);
}
