#pragma once

#include "documents/OvRowTextCache.h"

#include <QStringList>
#include <QStyledItemDelegate>

// Edits the name of a row of the documents tree in place. A name holding
// a character a file name may not hold (/ : ? * | < > ") or already taken
// by a sibling turns the field pink and is not written; the row's own
// current name is accepted. Rows are painted as the style paints them, from
// names laid out once.
class OvDocumentTreeItemDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit OvDocumentTreeItemDelegate(QObject *parent = nullptr);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;

    bool validateString(const QString &text) const;

    static const QString validStyleSheet;
    static const QString invalidStyleSheet;

private slots:
    void commitAndCloseEditor();
    void processChangedText(const QString &text) const;

private:
    // Filled for each editor: the names the edited row may not take.
    mutable QStringList mExistingNames;
    OvRowTextCache mRowTexts;
};
