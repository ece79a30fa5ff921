/*
 * Lets the user rename a row in place and paints rows through a text cache, with the style as
 * fallback. Creating an editor collects the sibling names, and each text change then checks the
 * field against them and colours it. Finishing the edit emits the commit, which brings the view to
 * setModelData, where the same check decides whether the model is written. The name list is shared
 * state, so it describes the editor created last.
 */
#include "documents/OvDocumentTreeItemDelegate.h"

#include "documents/OvDocumentTreeModel.h"
#include "palettes/OvLineEdit.h"

#include <QApplication>
#include <QRegularExpression>
#include <QSortFilterProxyModel>

const QString OvDocumentTreeItemDelegate::validStyleSheet = QStringLiteral("background-color: #FFFFFF;");
const QString OvDocumentTreeItemDelegate::invalidStyleSheet = QStringLiteral("background-color: #FFB3C8;");

namespace {

const QRegularExpression &validName()
{
    // One or more allowed characters, so an empty name fails. \A and \z tie the match to the whole
    // text, line breaks included.
    static const QRegularExpression expression(QStringLiteral("\\A[^\\/\\:\\?\\*\\|\\<\\>\\\"]{1,}\\z"));
    return expression;
}

} // namespace

OvDocumentTreeItemDelegate::OvDocumentTreeItemDelegate(QObject *parent)
    : QStyledItemDelegate(parent)
{
}

void OvDocumentTreeItemDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                       const QModelIndex &index) const
{
    QStyleOptionViewItem row = option;
    initStyleOption(&row, index);
    // False means nothing was drawn yet, as for an empty or multi-line text, so the style paints
    // the whole row below.
    if (mRowTexts.paintRow(painter, row))
        return;
    const QStyle *style = row.widget ? row.widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &row, painter, row.widget);
}

QWidget *OvDocumentTreeItemDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &,
                                                  const QModelIndex &index) const
{
    if (index.column() != 0)
        return nullptr;

    mExistingNames.clear();
    const auto *proxy = qobject_cast<const QSortFilterProxyModel *>(index.model());
    const auto *tree = qobject_cast<const OvDocumentTreeModel *>(proxy ? proxy->sourceModel() : index.model());
    if (tree) {
        // The tree knows only its own indexes, so a proxy index is mapped before its parent folder
        // is asked for.
        const QModelIndex source = proxy ? proxy->mapToSource(index) : index;
        mExistingNames = tree->nodeNameList(source.parent());
    }
    // With siblings "A" and "B", editing "A" leaves only "B" refused.
    mExistingNames.removeOne(index.data(Qt::DisplayRole).toString());

    auto *editor = new OvLineEdit(parent);
    connect(editor, &QLineEdit::editingFinished, this, &OvDocumentTreeItemDelegate::commitAndCloseEditor);
    connect(editor, &QLineEdit::textChanged, this, &OvDocumentTreeItemDelegate::processChangedText);
    return editor;
}

void OvDocumentTreeItemDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    if (index.column() != 0)
        return;
    if (auto *line = qobject_cast<QLineEdit *>(editor)) {
        line->setText(index.data(Qt::DisplayRole).toString());
        line->selectAll();
    }
}

void OvDocumentTreeItemDelegate::setModelData(QWidget *editor, QAbstractItemModel *model,
                                              const QModelIndex &index) const
{
    auto *line = qobject_cast<QLineEdit *>(editor);
    // A refused name can still be committed, so it is checked again here; the model then keeps the
    // old name.
    if (line && validateString(line->text()))
        model->setData(index, line->text(), Qt::EditRole);
}

void OvDocumentTreeItemDelegate::commitAndCloseEditor()
{
    if (auto *line = qobject_cast<QLineEdit *>(sender())) {
        // Commit comes first: closing lets the view dispose of the editor whose text is read.
        emit commitData(line);
        emit closeEditor(line, QAbstractItemDelegate::NoHint);
    }
}

void OvDocumentTreeItemDelegate::processChangedText(const QString &text) const
{
    if (auto *line = qobject_cast<QLineEdit *>(sender()))
        line->setStyleSheet(validateString(text) ? validStyleSheet : invalidStyleSheet);
}

bool OvDocumentTreeItemDelegate::validateString(const QString &text) const
{
    return validName().match(text).hasMatch() && !mExistingNames.contains(text);
}
