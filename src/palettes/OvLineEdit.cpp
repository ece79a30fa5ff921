/*
 * Ties the on-screen keyboard to the focus of a text field and lets that field stand in for an
 * existing QLineEdit. The base class handles each focus event before the board is told.
 */
#include "palettes/OvLineEdit.h"

#include "board/OvBoardServices.h"

#include <QLayout>

OvLineEdit::OvLineEdit(QWidget *parent)
    : QLineEdit(parent)
{
}

void OvLineEdit::replace(QLineEdit *lineEdit)
{
    if (!lineEdit)
        return;
    QWidget *parent = lineEdit->parentWidget();
    setParent(parent);
    setAlignment(lineEdit->alignment());
    setStyle(lineEdit->style());
    setStyleSheet(lineEdit->styleSheet());
    setGeometry(lineEdit->geometry());
    setPalette(lineEdit->palette());
    // replaceWidget() hands the old layout item to the caller, hence the delete; if nothing was
    // found it returns null, which delete accepts. Nested layouts are searched too.
    if (parent && parent->layout())
        delete parent->layout()->replaceWidget(lineEdit, this, Qt::FindChildrenRecursively);
    lineEdit->hide();
    // setParent() hides a widget, so it has to be shown again.
    setVisible(true);
    setStyleSheet(QStringLiteral("color: black"));
}

void OvLineEdit::focusInEvent(QFocusEvent *event)
{
    QLineEdit::focusInEvent(event);
    OvBoardServices::instance()->autoShowKeyboard(true);
}

void OvLineEdit::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    OvBoardServices::instance()->autoShowKeyboard(false);
}
